#include "data/record_at.h"

namespace vestaro::data {

std::unique_ptr<dbase::Dynaset> recordAt(const Db& db, const char* table, dbase::Dynaset::Bookmark record) {
    auto rs = dbase::Dynaset::open(
        db, QStringLiteral("select * from %1 where rowid = ?").arg(QLatin1String(table)), {qint64(record)});
    if (rs->eof()) return nullptr;
    rs->moveFirst();
    return rs;
}

std::unique_ptr<dbase::Dynaset> forAppending(const Db& db, const char* table) {
    // Record numbers start at 1: no record has 0.
    return dbase::Dynaset::open(db,
                                QStringLiteral("select * from %1 where rowid = 0").arg(QLatin1String(table)));
}

}  // namespace vestaro::data
