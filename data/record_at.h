#pragma once

// The one way the record-access modules reach a record by its number.

#include <memory>

#include "platform/dbase/connection.h"
#include "platform/dbase/dynaset.h"

namespace vestaro::data {

using Db = std::shared_ptr<dbase::Connection>;

// A dynaset over the whole table with the record of that number current, ready to be read, edited or
// deleted; null when the record is no longer there (deleted, or never written). Throws dbase::DbError
// when the table cannot be read.
std::unique_ptr<dbase::Dynaset> recordAt(const Db& db, const char* table, dbase::Dynaset::Bookmark record);

}  // namespace vestaro::data
