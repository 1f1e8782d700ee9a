#include "budget/vista_mese.h"

#include "app/shared_state.h"
#include "platform/runtime/basic.h"

namespace vestaro {

namespace {

const QString kCriteriMese = QStringLiteral(" and anno = ? and mese = ? order by capitolo");

// A figure in a grid cell: whole, or "*" across the column when it is wider.
QString cifra_cella(const QString& cifra, int capienza) {
    return cifra.size() > capienza ? QString(capienza, QLatin1Char('*')) : cifra;
}

}  // namespace

QueryBudget query_vista(data::BudgetSide side, int anno, int mese) {
    const QString lato = side == data::BudgetSide::Income
                             ? QStringLiteral("select * from budget where segno = 'A'")
                             : QStringLiteral("select * from budget where segno = 'D'");
    return {lato + kCriteriMese, {data::budgetYear(anno), data::budgetMonth(mese)}};
}

QueryBudget query_mese(int anno, int mese) {
    return {QStringLiteral("select * from budget where anno = ? and mese = ? order by capitolo"),
            {data::budgetYear(anno), data::budgetMonth(mese)}};
}

QString titolo_vista(data::BudgetSide side, int anno, int mese) {
    const QStringList& mesi = stato().mesi;
    const QString nome = mese >= 1 && mese <= mesi.size() ? mesi[mese - 1] : QString();
    return (side == data::BudgetSide::Income ? QStringLiteral("Incassi del mese di ")
                                             : QStringLiteral("Spese del mese di ")) +
           nome + QLatin1Char(' ') + QString::number(anno);
}

std::optional<double> importo_di(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return std::nullopt;
    return value.toDouble();
}

std::vector<VoceBudget> leggi_voci(dbase::Dynaset& rs, int massimo) {
    std::vector<VoceBudget> voci;
    if (rs.eof() && rs.bof()) return voci;
    for (rs.moveFirst(); !rs.eof() && int(voci.size()) < massimo; rs.moveNext()) {
        VoceBudget voce;
        voce.record = rs.bookmark();
        voce.capitolo = rs.value(QStringLiteral("capitolo")).toString();
        voce.prevent = importo_di(rs.value(QStringLiteral("prevent")));
        voce.consunt = importo_di(rs.value(QStringLiteral("consunt")));
        voci.push_back(std::move(voce));
    }
    return voci;
}

std::optional<double> scostamento(const std::optional<double>& prevent,
                                  const std::optional<double>& consunt) {
    if (!prevent || !consunt) return std::nullopt;
    if (*prevent == 0) return 0.0;
    return (*consunt - *prevent) / *prevent * 100;
}

std::array<QString, kColonneBudget> intestazioni_budget() {
    return {QStringLiteral("Capitolo"), QStringLiteral("Preventivo"), QStringLiteral("Consuntivo"),
            QStringLiteral("Sc. %")};
}

QString campione_colonna_budget(int colonna) {
    switch (colonna) {
        case 0:
            return QStringLiteral("1234567890123456789012345");
        case 1:
        case 2:
            return QStringLiteral("9.999.999.999");
        case 3:
            return QStringLiteral("99999,");
    }
    return {};
}

int capienza_colonna_budget(int colonna) {
    switch (colonna) {
        case 0:
            return 25;
        case 1:
        case 2:
            return 13;
        case 3:
            return 6;
    }
    return 0;
}

std::array<QString, kColonneBudget> celle_budget(const VoceBudget& voce) {
    const QString formato = QStringLiteral("###,###,###");
    std::array<QString, kColonneBudget> celle;
    celle[0] = voce.capitolo;
    if (voce.prevent)
        celle[1] = cifra_cella(basic::Format(*voce.prevent, formato), capienza_colonna_budget(1));
    if (voce.consunt)
        celle[2] = cifra_cella(basic::Format(*voce.consunt, formato), capienza_colonna_budget(2));
    if (const auto percento = scostamento(voce.prevent, voce.consunt))
        celle[3] = cifra_cella(basic::Format(*percento, QStringLiteral("##.##")), capienza_colonna_budget(3));
    return celle;
}

void TotaliBudget::aggiungi(const QVariant& segno, const QVariant& prevent, const QVariant& consunt) {
    const bool incasso = data::isBudgetIncome(segno);
    if (const auto c = importo_di(consunt)) (incasso ? incassi : spese) += *c;
    if (const auto p = importo_di(prevent)) (incasso ? incassi_prev : spese_prev) += *p;
}

TotaliBudget totali_budget(dbase::Dynaset& rs) {
    TotaliBudget totali;
    if (rs.eof() && rs.bof()) return totali;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        totali.aggiungi(rs.value(QStringLiteral("segno")), rs.value(QStringLiteral("prevent")),
                        rs.value(QStringLiteral("consunt")));
    return totali;
}

QStringList nomi_piano(const data::Db& piano, bool capitoli) {
    const auto rs = dbase::Dynaset::open(
        piano, capitoli ? QStringLiteral("select * from piano where tipo = 'c' order by vox")
                        : QStringLiteral("select * from piano where tipo = 'v' order by vox"));
    QStringList nomi;
    if (rs->eof()) return nomi;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) nomi << rs->value(QStringLiteral("vox")).toString();
    return nomi;
}

}  // namespace vestaro
