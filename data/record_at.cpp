#include "data/record_at.h"

#include "platform/dbase/db_error.h"

namespace vestaro::data {

std::unique_ptr<dbase::Dynaset> recordAt(const Db& db, const char* table, dbase::Dynaset::Bookmark record) {
    auto rs = dbase::Dynaset::open(db, QLatin1String(table));
    try {
        rs->setBookmark(record);
    } catch (const dbase::DbError&) {
        // No record of that number to move to: deleted meanwhile or never written. The table itself
        // was read by the open above, which throws when it cannot be.
        return nullptr;
    }
    return rs;
}

}  // namespace vestaro::data
