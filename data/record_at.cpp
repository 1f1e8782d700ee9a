#include "data/record_at.h"

#include "platform/dbase/db_error.h"

namespace vestaro::data {

std::unique_ptr<dbase::Dynaset> recordAt(const Db& db, const char* table, dbase::Dynaset::Bookmark record) {
    auto rs = dbase::Dynaset::open(db, QLatin1String(table));
    try {
        rs->setBookmark(record);
    } catch (const dbase::DbError&) {
        return nullptr;
    }
    return rs;
}

}  // namespace vestaro::data
