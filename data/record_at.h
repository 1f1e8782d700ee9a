#pragma once

// The one way the record-access modules reach a record by its number.

#include <QString>
#include <memory>

#include "platform/dbase/connection.h"
#include "platform/dbase/dynaset.h"

namespace vestaro::data {

using Db = std::shared_ptr<dbase::Connection>;

// A dynaset over the table's record of that number, current, ready to be read, edited or deleted;
// null when the record is no longer there (deleted, or never written). Throws dbase::DbError when the
// table cannot be read. The record is reached by its number, without reading the others.
std::unique_ptr<dbase::Dynaset> recordAt(const Db& db, const char* table, dbase::Dynaset::Bookmark record);

// An updatable dynaset over the table that holds no row, for appending without reading the table's
// records first (a dynaset over the whole table takes in every record number when it opens).
std::unique_ptr<dbase::Dynaset> forAppending(const Db& db, const char* table);

// A new record of a table, its fields set by write, then written; returns its record number. Throws
// dbase::DbError (from write too): nothing is then written.
template <typename Write>
dbase::Dynaset::Bookmark append(const Db& db, const char* table, Write write) {
    auto rs = forAppending(db, table);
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
