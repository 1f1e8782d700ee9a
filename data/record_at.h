#pragma once

// The one way the record-access modules reach a record by its number.

#include <QString>
#include <memory>

#include "platform/dbase/connection.h"
#include "platform/dbase/dynaset.h"

namespace vestaro::data {

using Db = std::shared_ptr<dbase::Connection>;

// A dynaset over the whole table with the record of that number current, ready to be read, edited or
// deleted; null when the record is no longer there (deleted, or never written). Throws dbase::DbError
// when the table cannot be read.
std::unique_ptr<dbase::Dynaset> recordAt(const Db& db, const char* table, dbase::Dynaset::Bookmark record);

// A new record of a table, its fields set by write, then written; returns its record number. Throws
// dbase::DbError (from write too): nothing is then written.
template <typename Write>
dbase::Dynaset::Bookmark append(const Db& db, const char* table, Write write) {
    auto rs = dbase::Dynaset::open(db, QLatin1String(table));
    rs->addNew();
    write(*rs);
    rs->update();
    return rs->lastModified();
}

// The record of that number, its fields set by write, then written. False, writing nothing, when it
// is no longer there. Throws dbase::DbError (from write too): the record is then as it was.
template <typename Write>
bool rewrite(const Db& db, const char* table, dbase::Dynaset::Bookmark record, Write write) {
    const auto rs = recordAt(db, table, record);
    if (!rs) return false;
    rs->edit();
    write(*rs);
    rs->update();
    return true;
}

}  // namespace vestaro::data
