/*
 * Opens a table at one record by its number, or with no records for adding, and writes sets of
 * named values. Both writers test every value against its field before they begin to write, so a
 * value that does not fit is told by the return value, while a failed update throws. WholeAppender
 * keeps one dynaset and the field positions it has found across many additions; rewriteWhole opens
 * a dynaset for each call.
 */
#include "data/record_at.h"

#include "platform/dbase/db_error.h"
#include "platform/dbase/dbf_values.h"

namespace vestaro::data {

// The table name becomes part of the query text, unquoted, so it must be a plain identifier; the
// record number is bound.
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

namespace {

int fieldOf(const dbase::Dynaset& rs, const char* name) {
    const int index = rs.fieldIndex(QLatin1String(name));
    if (index < 0) throw dbase::DbError(QStringLiteral("Il campo %1 non esiste.").arg(QLatin1String(name)));
    return index;
}

void setAll(dbase::Dynaset& rs, const FieldValues& values) {
    for (const auto& [name, value] : values) rs.setValue(fieldOf(rs, name), value);
}

}  // namespace

bool holdsAll(const dbase::Dynaset& rs, const FieldValues& values) {
    for (const auto& [name, value] : values)
        if (!dbase::values::holds(rs.field(fieldOf(rs, name)), value)) return false;
    return true;
}

WholeAppender::WholeAppender(const Db& db, const char* table) : rs_(forAppending(db, table)) {}

// The first use of a name looks up its position, later records take it from fields_. An unknown
// name throws before anything is stored there.
int WholeAppender::field(const char* name) {
    auto it = fields_.find(name);
    if (it == fields_.end()) it = fields_.insert(name, fieldOf(*rs_, name));
    return *it;
}

std::optional<dbase::Dynaset::Bookmark> WholeAppender::append(const FieldValues& values) {
    for (const auto& [name, value] : values)
        if (!dbase::values::holds(rs_->field(field(name)), value)) return std::nullopt;
    rs_->addNew();
    try {
        for (const auto& [name, value] : values) rs_->setValue(field(name), value);
        rs_->update();
    } catch (...) {
        // The dynaset stays usable for the next record.
        if (rs_->editing()) rs_->cancelUpdate();
        throw;
    }
    return rs_->lastModified();
}

bool rewriteWhole(const Db& db, const char* table, dbase::Dynaset::Bookmark record,
                  const FieldValues& values) {
    const auto rs = recordAt(db, table, record);
    // False stands for a missing record as well as for a value that does not fit; the caller
    // cannot tell which.
    if (!rs || !holdsAll(*rs, values)) return false;
    rs->edit();
    setAll(*rs, values);
    rs->update();
    return true;
}

}  // namespace vestaro::data
