#pragma once

// The one way the record-access modules reach a record by its number.

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <utility>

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

// A record's values by field name, as an import of another program's table brings them (an invalid
// QVariant for no value).
using FieldValues = QList<std::pair<const char*, QVariant>>;

// Whether each field of the dynaset can hold its value as the engine writes it (dbase::holds: text
// cut to its width, numbers within the field's digits, dates, text Windows-1252 holds). Throws
// dbase::DbError for a field the dynaset lacks.
bool holdsAll(const dbase::Dynaset& rs, const FieldValues& values);

// Appends records of another program's values to a table, each whole or not at all, through one
// dynaset for appending (forAppending) kept for every record.
class WholeAppender {
public:
    // Throws dbase::DbError when the table cannot be opened.
    WholeAppender(const Db& db, const char* table);
    // Appends a record of those values (the other fields without value) only when each field can
    // hold its value (as holdsAll): none, writing nothing, when one cannot. Returns its record number.
    // Throws dbase::DbError when the write fails (nothing is then written) or a field is missing.
    std::optional<dbase::Dynaset::Bookmark> append(const FieldValues& values);

private:
    int field(const char* name);
    std::unique_ptr<dbase::Dynaset> rs_;
    QHash<const char*, int> fields_;  // by the names' own pointers: the callers pass literals
};

// The record of that number given those values, only when holdsAll; false, writing nothing, when a
// value cannot be held or the record is no longer there. Throws dbase::DbError when the write fails.
bool rewriteWhole(const Db& db, const char* table, dbase::Dynaset::Bookmark record,
                  const FieldValues& values);

}  // namespace vestaro::data
