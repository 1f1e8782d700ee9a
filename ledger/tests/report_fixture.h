#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "app/families/visore_pagine.h"
#include "ledger/registrazioni_report.h"

namespace vestaro::test {

// A line of blanks with texts at columns counted from 1, as the layouts give them.
inline QString colonne(std::initializer_list<std::pair<int, QString>> campi, int larghezza = 80) {
    QString riga(larghezza, QLatin1Char(' '));
    for (const auto& [colonna, testo] : campi) riga.replace(colonna - 1, testo.size(), testo);
    return riga;
}

// An empty report line.
inline const QString kVuota(80, QLatin1Char(' '));

// An entry of the journal as the reports read it.
inline RegistrazioneReport voce(const QDate& datareg, std::optional<double> importo, const QString& daravere,
                                const QString& capitolo, const QString& voce, const QString& fatto = "1",
                                std::optional<double> residuo = {}, const QString& saldacc = {}) {
    RegistrazioneReport r;
    r.datareg = datareg;
    r.importo = importo;
    r.daravere = daravere;
    r.capitolo = capitolo;
    r.voce = voce;
    r.fatto = fatto;
    r.residuo = residuo;
    r.saldacc = saldacc;
    return r;
}

// The lines of a page box's text.
inline QStringList righe(const visore_pagine& visore, int pagina) {
    return visore.testo(pagina).split(QStringLiteral("\r\n"));
}

}  // namespace vestaro::test
