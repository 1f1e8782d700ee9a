/*
 * Reads the cost holders and counts the records that refer to one of them. The list and the search
 * share one query in code order, so the search finds the lowest code when two holders have the
 * same name. The counts put the code into the statement as plain digits.
 */
#include "data/titolari.h"

#include "platform/dbase/dynaset.h"

namespace vestaro {

using dbase::Dynaset;

namespace {

const QString kHolders = QStringLiteral("select * from titcosto order by tit");

TitolareCosto titolare(const Dynaset& rs) {
    return {rs.value(QStringLiteral("tit")).toDouble(), rs.value(QStringLiteral("nometit")).toString()};
}

// Codes are whole numbers: written so, the query text is the one the table's rules give.
QString codice(double tit) { return QString::number(tit, 'f', 0); }

}  // namespace

QList<TitolareCosto> elenco_titolari(const data::Db& titcosto) {
    QList<TitolareCosto> holders;
    auto rs = Dynaset::open(titcosto, kHolders);
    for (; !rs->eof(); rs->moveNext())
        if (!rs->isNull(QStringLiteral("tit"))) holders.append(titolare(*rs));
    return holders;
}

std::optional<TitolareCosto> cerca_titolare(const data::Db& titcosto, const QString& name) {
    auto rs = Dynaset::open(titcosto, kHolders);
    if (!rs->findFirst(QStringLiteral("lcase(nometit) = lcase(?)"), {name})) return std::nullopt;
    return titolare(*rs);
}

int movimenti_cassa(const data::Db& cassa, double tit) {
    // codice writes the code without exponent or decimals: Qt's default number format would turn
    // 1000000 into 1e+06.
    return Dynaset::open(cassa, QStringLiteral("select * from cassa where tit = ") + codice(tit))
        ->recordCount();
}

int registrazioni_prima_nota(const data::Db& homebil, double tit) {
    return Dynaset::open(homebil, QStringLiteral("select * from homebil where tit = ") + codice(tit))
        ->recordCount();
}

}  // namespace vestaro
