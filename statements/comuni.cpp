#include "statements/comuni.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <cstring>

#include "app/MainMDI.h"
#include "app/areas.h"
#include "app/busy_pointer.h"
#include "app/date_picker.h"
#include "app/errori.h"
#include "app/families/aiuto_contestuale.h"
#include "app/families/chiudi_finestre.h"
#include "app/families/formato_finestra.h"
#include "app/families/menu_immagini.h"
#include "app/families/menu_musica.h"
#include "app/families/menu_report.h"
#include "app/families/pannello_periodo.h"
#include "app/families/visore_pagine.h"
#include "app/passo_lungo.h"
#include "app/placeholders.h"
#include "app/righe_report.h"
#include "app/shared_state.h"
#include "app/sound_effects.h"
#include "app/stampa.h"
#include "data/flows_records.h"
#include "platform/dbase/db_error.h"
#include "platform/runtime/basic.h"
#include "platform/ui/messages.h"

namespace vestaro {

namespace {

const QColor kGialloChiaro(0xFF, 0xFF, 0xE0);  // &H00E0FFFF&
const QColor kCianoChiaro(0x00, 0xFF, 0xFF);   // colour 11 of the 16-colour palette
constexpr int kTwipsPerPixel = 15;

}  // namespace

int scrivi_data_breve(const QDate& data, char* testo) {
    char scritto[10];
    const int n = data_report(data, false, scritto);
    if (n >= 0) {
        std::memcpy(testo, scritto, size_t(n));
        return n;
    }
    // A year only the general format writes: its form, cut to the 8 characters of the column.
    const QByteArray forma = data_breve(data).toLatin1().left(8);
    std::memcpy(testo, forma.constData(), size_t(forma.size()));
    return int(forma.size());
}

QString data_breve(const QDate& data) { return data_report(data, false); }

QString data_breve(const QVariant& data) { return data_breve(data.toDate()); }

QString data_media(const QDate& data) {
    return data.isValid() ? basic::Format(data, QStringLiteral("Medium Date")) : QString();
}

QAction* menu_comuni_estratti(QMenuBar* barra, QMdiSubWindow* finestra) {
    QAction* formato = menu_comuni_report(
        barra, finestra, {kBanca, "Soundout", "&Finestra", "Closewin", "Closeall_win", "Options"});
    installa_aiuto_contestuale(finestra);
    return formato;
}

void selettore_estratto(DatePanel* panel, const visore_pagine& visore, int dx, int dy, bool sopra_barra) {
    const QFrame* barra = visore.SSPanel1();
    panel->setPlacement([panel, barra, dx, dy, sopra_barra](const QPoint& press) {
        const int cima =
            barra->mapTo(panel->window(), QPoint(0, 0)).y() - panel->mapTo(panel->window(), QPoint(0, 0)).y();
        const int x = press.x() / kTwipsPerPixel + qRound(double(dx) / kTwipsPerPixel);
        const int y =
            cima + (sopra_barra ? 0 : press.y() / kTwipsPerPixel) + qRound(double(dy) / kTwipsPerPixel);
        return selettore_sullo_schermo(panel, QPoint(x, y));
    });
}

void mostra_estratto(QMdiSubWindow* finestra, QWidget* apertore) {
    mostra_finestra_report(finestra);
    pausa_eventi();
    if (apertore) apertore->hide();
}

PausaEventi::PausaEventi(std::function<bool()> prosegui, QWidget* finestra)
    : prosegui_(std::move(prosegui)), passo_(finestra, kMillisecondi) {}

bool PausaEventi::passo() {
    constexpr int kRighe = 512;
    if (++contatore_ < kRighe) return true;
    contatore_ = 0;
    passo_.pausa();
    return !prosegui_ || prosegui_();
}

void leggi_testate(IntestazioneConto& h, const QString& numero) {
    SharedState& s = stato();
    h.conto = numero;
    try {
        if (const auto found = data::findAccount(tabelle().db_infocc, numero)) {
            s.testata2 = found->value.titolare;
            s.testata3 = found->value.istituto;
            s.testata1 = found->value.agenzia;
        }
    } catch (const dbase::DbError& error) {
        s.testata1.clear();
        s.testata2.clear();
        s.testata3.clear();
        avvisa_errore(error);
    }
    h.titolare = s.testata2;
    h.istituto = s.testata3;
    h.agenzia = s.testata1;
}

bool conti_aperti() {
    QStringList conti;
    try {
        conti = data::accountNumbers(tabelle().db_infocc);
    } catch (const dbase::DbError& error) {
        // A registry that cannot be read is no empty one: the user is told why.
        puntatore_normale();
        avvisa_errore(error);
        return false;
    }
    if (!conti.isEmpty()) return true;
    effetto_sonoro(QStringLiteral("Soundba"));
    msgBox(QStringLiteral("Non esistono conti correnti aperti!"), msg::Critical,
           QStringLiteral(" Attenzione : Procedura annullata"));
    puntatore_normale();
    return false;
}

void carica_conti(QComboBox* conto, IntestazioneConto& h) {
    const TableHandles& t = tabelle();
    QString scelto;
    try {
        scelto = data::lastShown(t.db_tr9fig, data::LastShown::Account);
    } catch (const dbase::DbError&) {
        // The account shown last is only remembered for convenience: without it none is proposed.
    }
    conto->clear();
    try {
        QStringList conti = data::accountNumbers(t.db_infocc);
        conti.sort();
        conto->addItems(conti);
    } catch (const dbase::DbError& error) {
        avvisa_errore(error);
    }
    conto->setCurrentIndex(conto->findText(scelto, Qt::MatchExactly));
    conto->setEditText(scelto);
    leggi_testate(h, scelto);
}

QString testo_periodo(const QDate& dadata, const QDate& adata) {
    return QStringLiteral("Movimenti dal ") + data_media(dadata) + QStringLiteral(" al ") + data_media(adata);
}

void stampa_titoli_conto(const QString& titolo, const IntestazioneConto& h) {
    const auto riga = [](const QString& testo) { stampa_riga(testo, kTimes, 12, true, QString(), false); };
    const QString trenta(30, QLatin1Char(' '));
    riga(QString(40, QLatin1Char(' ')) + titolo + h.conto);
    riga(QString());
    riga(trenta + QStringLiteral("TITOLARE : ") + h.titolare);
    // The branch is a memo: its lines go on one line.
    const QString agenzia = h.agenzia.simplified();
    riga(trenta + QStringLiteral("BANCA  : ") + h.istituto +
         (agenzia.isEmpty() ? QString() : QStringLiteral("  ") + agenzia));
    riga(QString());
    if (!h.periodo.isEmpty()) {
        riga(trenta + h.periodo);
        riga(QString());
    }
}

bool scelta_mancante(const QString& testo) { return testo.isEmpty() || testo.front() == QLatin1Char(' '); }

void colora(QWidget* controllo, bool rifiutato) {
    if (!controllo) return;
    QPalette colori = controllo->palette();
    const QColor colore = rifiutato ? kCianoChiaro : kGialloChiaro;
    colori.setColor(QPalette::Base, colore);
    colori.setColor(QPalette::Button, colore);
    colori.setColor(QPalette::Window, colore);
    controllo->setPalette(colori);
    controllo->setAutoFillBackground(true);
}

void rifiuta_conto(QComboBox* conto) {
    effetto_sonoro(QStringLiteral("MsgInfo"));
    msgBox(QStringLiteral("Selezionare il numero di Conto Corrente voluto"), msg::Information,
           QStringLiteral(" Attenzione : Conto Corrente non assegnato"));
    colora(conto, true);
    conto->setFocus();
}

}  // namespace vestaro
