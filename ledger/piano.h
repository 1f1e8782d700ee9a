#pragma once

#include <QString>
#include <QStringList>

#include "data/ledger_records.h"

namespace vestaro {

// The first entries of the filter lists: choosing them clears the filter.
inline const QString kTuttiCapitoli = QStringLiteral("tutti");
inline const QString kTutteVoci = QStringLiteral("tutte");

// The ledger window's four lists of the chart.
struct ListePiano {
    QStringList capitoli;  // the entry frame's chapters (the control keeps them sorted)
    QStringList voci;      // the entry frame's items, in chart order
    QStringList selCap;    // "tutti", then the chapters in chart order
    QStringList selVoc;    // "tutte", then the items in chart order
};

// The lists from the whole chart read in name order ("select * from piano order by vox"): a name
// of kind "c" is a chapter, any other an item; a record without a name is passed over. Throws
// dbase::DbError.
ListePiano leggi_piano(const data::Db& piano);

// Where a name goes in a list the control keeps sorted (ignoring case, as the chart's order).
int posizione_ordinata(const QStringList& sorted, const QString& name);

}  // namespace vestaro
