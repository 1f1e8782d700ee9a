#include "app/righe_report.h"

#include <cmath>

#include "app/shared_state.h"
#include "platform/runtime/basic.h"

namespace vestaro {

namespace {

// A whole amount of fewer than 16 digits as the report pattern writes it: digits grouped by "." in
// threes, a "-" before a negative one, nothing for 0. Built straight, since a report writes one or
// two per line; any other value, or another pattern, goes through Format.
QString formato(double importo, const QString& pattern) {
    constexpr double kLimite = 1e15;
    if (pattern != kFormatoImporto || !std::isfinite(importo) || std::abs(importo) >= kLimite ||
        importo != std::floor(importo))
        return basic::Format(importo, pattern);
    auto resto = qint64(std::abs(importo));
    if (resto == 0) return {};
    char cifre[24];
    int fine = int(sizeof cifre);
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
    if (importo < 0) cifre[--fine] = '-';
    return QString::fromLatin1(cifre + fine, int(sizeof cifre) - fine);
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

RigaReport& RigaReport::scrivi(int colonna, const QString& testo) {
    const qsizetype from = qsizetype(colonna) - 1;
    if (from < 0 || from >= riga_.size()) return *this;
    const qsizetype count = std::min(testo.size(), riga_.size() - from);
    riga_.replace(from, count, testo.left(count));
    return *this;
}

RigaReport& RigaReport::a_sinistra(int da, int a, const QString& testo) {
    const int larghezza = a - da + 1;
    if (larghezza <= 0) return *this;
    return scrivi(da, testo.left(larghezza).leftJustified(larghezza, QLatin1Char(' ')));
}

RigaReport& RigaReport::a_destra(int da, int a, const QString& cifra) {
    return scrivi(da, cifra_in_colonna(cifra, a - da + 1));
}

RigaReport& RigaReport::importo(int da, int a, double importo, const QString& pattern) {
    return a_destra(da, a, formato(importo, pattern));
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

}  // namespace vestaro
