#include "statements/estratto_conto.h"

#include <cmath>

#include "app/impaginazione_report.h"
#include "app/righe_report.h"
#include "app/stampa.h"
#include "platform/dbase/dynaset.h"
#include "statements/comuni.h"

namespace vestaro {

using dbase::Dynaset;

namespace {

const QString kFormatoEstratto = QStringLiteral("#####,###,###");
QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

}  // namespace

CondizioniGiorni leggi_condizioni_giorni(const data::Db& open2, const QString& conto) {
    CondizioniGiorni out;
    const auto leggi = [&](const QString& tipo, QVector<CondizioneGiorni>& into) {
        auto rs = Dynaset::open(
            open2, QStringLiteral("select * from open2 where tipo = ? and conto = ? order by data desc"),
            {tipo, conto});
        const int data = rs->fieldIndex(QStringLiteral("data"));
        const int causale = rs->fieldIndex(QStringLiteral("causale"));
        const int giorni = rs->fieldIndex(QStringLiteral("giorni"));
        for (; !rs->eof(); rs->moveNext())
            into.append(
                {rs->value(data).toDate(), rs->value(causale).toString(), rs->value(giorni).toDouble()});
    };
    leggi(QStringLiteral("v"), out.versamenti);
    leggi(QStringLiteral("p"), out.prelievi);
    return out;
}

QString colonna_controllo(const MovimentoEstratto& m, const CondizioniGiorni& condizioni) {
    const QString ignoto = QStringLiteral(" ?");
    if (condizioni.versamenti.isEmpty() && condizioni.prelievi.isEmpty()) return ignoto;
    const QDate datareg = m.datareg.toDate();
    const QDate dataval = m.dataval.toDate();
    if (!datareg.isValid() || !dataval.isValid()) return ignoto;
    const bool versamento = m.daravere.toString() == QLatin1String("A");
    if (versamento ? dataval < datareg : dataval > datareg) return ignoto;
    const QString causale = m.causale.toString();
    for (const CondizioneGiorni& c : versamento ? condizioni.versamenti : condizioni.prelievi) {
        if (!c.data.isValid() || c.data > datareg || c.causale != causale) continue;
        qint64 valore = std::llabs(datareg.daysTo(dataval)) - std::llround(c.giorni);
        if (!versamento) valore = -valore;
        if (valore == 0) return blanks(2);
        const QString testo =
            valore > 0 ? QLatin1Char(' ') + QString::number(valore) : QString::number(valore);
        return testo.size() > 2 ? QStringLiteral("**") : testo;
    }
    return ignoto;
}

void aggiungi_movimento(Estratto& e, const MovimentoEstratto& m, const CondizioniGiorni& condizioni) {
    const bool dare = m.daravere.toString() == QLatin1String("D");
    const double importo = m.importo.toDouble();
    QString linea = data_breve(m.datareg).leftJustified(8) + QLatin1Char(' ') +
                    data_breve(m.dataval).leftJustified(8) + QLatin1Char(' ') +
                    colonna_controllo(m, condizioni);
    const QString cifra = importo_in_colonna(importo, 13, kFormatoEstratto);
    linea += dare ? cifra + QLatin1Char(' ') + blanks(13) : blanks(13) + QLatin1Char(' ') + cifra;
    linea += QLatin1Char(' ') + m.causale.toString().left(20).leftJustified(20);
    e.movimenti << RigaReport().scrivi(1, linea).testo();
    (dare ? e.dare : e.avere) += importo;
}

QString Estratto::totali() const {
    return RigaReport()
        .scrivi(1, blanks(11) + QStringLiteral("TOTALI   ") + importo_in_colonna(dare, 13) +
                       QLatin1Char(' ') + importo_in_colonna(avere, 13))
        .testo();
}

QString Estratto::saldo(const QDate& oggi) const {
    const double differenza = avere - dare;
    const QString cifra = importo_in_colonna(std::abs(differenza), 13);
    const QString testo =
        differenza > 0
            ? data_breve(oggi) + blanks(26) + cifra + QStringLiteral(" SALDO A CREDITO")
            : data_breve(oggi) + blanks(12) + cifra + blanks(15) + QStringLiteral("SALDO A DEBITO");
    return RigaReport().scrivi(1, testo).testo();
}

void pagine_estratto(visore_pagine& visore, const Estratto& e, const QDate& oggi) {
    impaginazione_report p(visore, 200);
    for (const QString& linea : e.movimenti) p.aggiungi_con_test(linea);
    const QString vuota = blanks(kLarghezzaRiga);
    p.aggiungi(vuota);
    p.aggiungi(e.totali());
    p.aggiungi(vuota);
    p.fine(e.saldo(oggi));
}

void stampa_estratto(const IntestazioneConto& h, const Estratto& e, const QDate& oggi) {
    stampa_titoli_conto(QStringLiteral("ESTRATTO del CONTO CORRENTE N° "), h);
    QString intestazione;
    const auto corpo = [&intestazione](const QString& testo, bool ultima = false) {
        stampa_riga(testo, kCourier, 12, false, intestazione, ultima);
    };
    if (e.movimenti.isEmpty()) {
        corpo(kRientro + kRientro + kNessunMovimentoEstratto);
    } else {
        const QString colonne = kRientro + kColonneEstrattoStampa;
        stampa_riga(colonne, kCourier, 12, true, intestazione, false);
        intestazione = colonne;
        stampa_riga(QString(), kCourier, 12, true, intestazione, false);
        for (const QString& linea : e.movimenti) corpo(kRientro + linea);
    }
    corpo(blanks(kLarghezzaRiga));
    corpo(kRientro + e.totali());
    corpo(QString());
    corpo(kRientro + e.saldo(oggi), true);
}

QString query_estratto(bool con_causale) {
    return QStringLiteral(
               "select * from t96mov where conto = ? and datevalue([datareg]) >= datevalue(?) and "
               "datevalue([datareg]) <= datevalue(?)") +
           (con_causale ? QStringLiteral(" and causale = ?") : QString()) +
           QStringLiteral(" order by datareg asc");
}

QVariantList parametri_estratto(const QString& conto, const QDate& dadata, const QDate& adata,
                                const QString& causale) {
    QVariantList out{conto, dadata, adata};
    if (!causale.isEmpty()) out << causale;
    return out;
}

}  // namespace vestaro
