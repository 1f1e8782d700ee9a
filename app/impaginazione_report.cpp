#include "app/impaginazione_report.h"

#include <QPlainTextEdit>
#include <algorithm>

#include "app/busy_pointer.h"
#include "app/families/visore_pagine.h"
#include "app/righe_report.h"
#include "platform/runtime/basic.h"

namespace vestaro {

namespace {
constexpr int kTwipsPerPixel = 15;
// The most lines a page counts: the largest whole number the count is kept in. A box so tall that
// its lines would pass it holds every line of the report on one page.
constexpr double kRigheMassime = 32767;
}  // namespace

impaginazione_report::impaginazione_report(visore_pagine& visore, int divisore) : visore_(visore) {
    puntatore_attesa();
    const int altezza = visore.editor1(0)->height() * kTwipsPerPixel;
    righe_pagina_ = divisore > 0 ? basic::CInt(std::min(double(altezza) / divisore, kRigheMassime)) : 0;
    visore.inizio_pagine();
}

impaginazione_report::~impaginazione_report() {
    if (!finito_) puntatore_normale();
}

void impaginazione_report::conta(int righe) { riga_ += righe; }

void impaginazione_report::aggiungi(const QString& linea) {
    ++riga_;
    testo_pagina_ += linea;
    testo_pagina_ += kCrLf;
}

bool impaginazione_report::aggiungi_con_test(QString& linea, int righe) {
    riga_ += righe;
    bool piena = false;
    pagina_piena(riga_, 1, 1, righe_pagina_, piena);
    if (!piena) {
        testo_pagina_ += linea;
        testo_pagina_ += kCrLf;
        return false;
    }
    visore_.show_page(riga_, testo_pagina_, linea);
    return true;
}

bool impaginazione_report::aggiungi_con_test(const QString& linea, int righe) {
    QString copia = linea;
    return aggiungi_con_test(copia, righe);
}

void impaginazione_report::chiudi_pagina(const QString& linea) {
    QString resto = linea;
    visore_.show_page(riga_, testo_pagina_, resto);
}

void impaginazione_report::fine(const QString& ultima) {
    testo_pagina_ += ultima;
    visore_.fine_pagine(testo_pagina_);
    testo_pagina_.clear();
    riga_ = 0;
    finito_ = true;
    puntatore_normale();
}

}  // namespace vestaro
