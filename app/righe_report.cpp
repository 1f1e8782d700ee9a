#include "app/righe_report.h"

#include <algorithm>
#include <cmath>

#include "app/shared_state.h"
#include "platform/runtime/basic.h"

namespace vestaro {

namespace {

// A whole amount of fewer than 16 digits as the report pattern writes it: digits grouped by "." in
// threes, a "-" before a negative one, nothing for 0; written backwards into cifre, ending at its end.
// Returns where it starts, or nullptr for any other value or pattern, which go through Format. Built
// straight, since a report writes one or two per line.
constexpr int kCifreImporto = 24;
const char* cifre_importo(double importo, const QString& pattern, char (&cifre)[kCifreImporto]) {
    constexpr double kLimite = 1e15;
    // The pattern is nearly always the constant itself, which needs no comparison.
    if ((pattern.constData() != kFormatoImporto.constData() && pattern != kFormatoImporto) ||
        !std::isfinite(importo) || std::abs(importo) >= kLimite || importo != std::floor(importo))
        return nullptr;
    auto resto = qint64(std::abs(importo));
    int fine = kCifreImporto;
    int nel_gruppo = 0;
    while (resto > 0) {
        if (nel_gruppo == 3) {
            cifre[--fine] = '.';
            nel_gruppo = 0;
        }
        cifre[--fine] = char('0' + resto % 10);
        resto /= 10;
        ++nel_gruppo;
    }
    if (importo < 0 && fine < kCifreImporto) cifre[--fine] = '-';
    return cifre + fine;
}

QString formato(double importo, const QString& pattern) {
    char cifre[kCifreImporto];
    if (const char* inizio = cifre_importo(importo, pattern, cifre))
        return QString::fromLatin1(inizio, cifre + kCifreImporto - inizio);
    return basic::Format(importo, pattern);
}

}  // namespace

QString cifra_in_colonna(const QString& cifra, int larghezza) {
    if (larghezza <= 0) return {};
    if (cifra.size() > larghezza) return QString(larghezza, QLatin1Char('*'));
    return cifra.rightJustified(larghezza, QLatin1Char(' '));
}

QString importo_in_colonna(double importo, int larghezza, const QString& pattern) {
    return cifra_in_colonna(formato(importo, pattern), larghezza);
}

RigaReport::RigaReport(int larghezza) : riga_(std::max(0, larghezza), QLatin1Char(' ')) {}

void RigaReport::svuota() {
    // As plain 16-bit units, which the compiler fills many at a time.
    std::fill_n(reinterpret_cast<char16_t*>(riga_.data()), riga_.size(), u' ');
}

// The line's characters from column da on, as many as the line holds of larghezza; each written
// straight, without a text for the field.
template <typename Carattere>
void RigaReport::scrivi_campo(int da, int larghezza, Carattere carattere) {
    const qsizetype from = qsizetype(da) - 1;
    if (from < 0 || from >= riga_.size() || larghezza <= 0) return;
    const qsizetype count = std::min<qsizetype>(larghezza, riga_.size() - from);
    QChar* out = riga_.data() + from;
    for (qsizetype i = 0; i < count; ++i) out[i] = carattere(i);
}

RigaReport& RigaReport::scrivi(int colonna, QStringView testo) {
    const QChar* in = testo.data();
    scrivi_campo(colonna, int(std::min<qsizetype>(testo.size(), riga_.size())),
                 [in](qsizetype i) { return in[i]; });
    return *this;
}

RigaReport& RigaReport::scrivi(int colonna, QLatin1String testo) {
    const char* in = testo.data();
    scrivi_campo(colonna, int(std::min<qsizetype>(testo.size(), riga_.size())),
                 [in](qsizetype i) { return QChar(QLatin1Char(in[i])); });
    return *this;
}

RigaReport& RigaReport::a_sinistra(int da, int a, const QString& testo) {
    const QChar* in = testo.constData();
    const qsizetype n = testo.size();
    scrivi_campo(da, a - da + 1, [in, n](qsizetype i) { return i < n ? in[i] : QLatin1Char(' '); });
    return *this;
}

// As cifra_in_colonna, in place: blanks before the figure, or "*" across the column.
template <typename Cifra>
void RigaReport::a_destra_con(int da, int a, qsizetype n, Cifra cifra) {
    const int larghezza = a - da + 1;
    if (n > larghezza) {
        scrivi_campo(da, larghezza, [](qsizetype) { return QLatin1Char('*'); });
        return;
    }
    const qsizetype vuoti = larghezza - n;
    scrivi_campo(da, larghezza,
                 [&](qsizetype i) { return i < vuoti ? QChar(QLatin1Char(' ')) : cifra(i - vuoti); });
}

RigaReport& RigaReport::a_destra(int da, int a, const QString& cifra) {
    const QChar* in = cifra.constData();
    a_destra_con(da, a, cifra.size(), [in](qsizetype i) { return in[i]; });
    return *this;
}

RigaReport& RigaReport::importo(int da, int a, double importo, const QString& pattern) {
    char cifre[kCifreImporto];
    const char* inizio = cifre_importo(importo, pattern, cifre);
    if (!inizio) return a_destra(da, a, basic::Format(importo, pattern));
    a_destra_con(da, a, cifre + kCifreImporto - inizio,
                 [inizio](qsizetype i) { return QChar(QLatin1Char(inizio[i])); });
    return *this;
}

void pagina_piena(int riga, int aggiunta1, int aggiunta2, int righe_pagina, bool& piena) {
    if (righe_pagina < riga + aggiunta1 + aggiunta2) piena = true;
}

void a_capo(const QString& testo, int larghezza, int rientro, double& righe) {
    QString& risultato = stato().testo_a_capo;
    if (testo.isEmpty()) {
        risultato.clear();
        return;
    }
    risultato.clear();
    if (larghezza <= 0) return;
    righe = std::floor(double(testo.size()) / larghezza + 1);
    const QString blanks(std::max(0, rientro), QLatin1Char(' '));
    const int pezzi = int(righe);
    for (int i = 1; i <= pezzi; ++i) {
        risultato += blanks + testo.mid(qsizetype(i - 1) * larghezza, larghezza);
        if (i != pezzi) risultato += kCrLf;
    }
}

QString data_report(const QDate& data, bool anno_intero) {
    // Written straight, then made a text once: a report writes one per line.
    char testo[10];
    const int n = data_report(data, anno_intero, testo);
    if (n < 0)
        return basic::Format(data, anno_intero ? QStringLiteral("dd/mm/yyyy") : QStringLiteral("dd/mm/yy"));
    return QString::fromLatin1(testo, n);
}

int data_report(const QDate& data, bool anno_intero, char (&testo)[10]) {
    if (!data.isValid()) return 0;
    int anno = 0, mese = 0, giorno = 0;
    data.getDate(&anno, &mese, &giorno);
    if (anno < 0 || anno > 9999) return -1;
    int n = 0;
    const auto due = [&](int valore) {
        testo[n++] = char('0' + valore / 10 % 10);
        testo[n++] = char('0' + valore % 10);
    };
    due(giorno);
    testo[n++] = '/';
    due(mese);
    testo[n++] = '/';
    if (anno_intero) due(anno / 100);
    due(anno % 100);
    return n;
}

}  // namespace vestaro
