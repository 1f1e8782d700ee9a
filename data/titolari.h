#pragma once

// The cost holders of titcosto as the ledger, the money flows' cash page and transfers and the
// reports read them, and the counts a holder's deletion asks about.

#include <QList>
#include <QString>
#include <optional>

#include "data/ledger_records.h"

namespace vestaro {

// A cost holder of titcosto.
struct TitolareCosto {
    double tit = 0;
    QString nometit;
};

// The holders with a code, in code order ("select * from titcosto order by tit"): the holder
// selector's list. Throws dbase::DbError.
QList<TitolareCosto> elenco_titolari(const data::Db& titcosto);

// The first holder, in code order, whose name equals the given one ignoring case (a bound
// parameter); none when no holder has it. Throws dbase::DbError.
std::optional<TitolareCosto> cerca_titolare(const data::Db& titcosto, const QString& name);

// What a holder's deletion must ask about: its cash movements and its journal entries, each
// counted by a query of its own. Throws dbase::DbError.
int movimenti_cassa(const data::Db& cassa, double tit);
int registrazioni_prima_nota(const data::Db& homebil, double tit);

}  // namespace vestaro
