// The "dbf" virtual-table module: one dBASE III table file as an SQLite table.
//
// Attaching:   CREATE VIRTUAL TABLE temp."Budget" USING dbf('/folder/Budget.dbf')
//              (the path is one SQL string literal, quotes doubled; see attachDbfStatement).
// Columns:     one per field, named as in the file, in file order:
//                C  TEXT(width) COLLATE VNOCASE    trailing blanks dropped; text converted to UTF-8
//                M  MEMO TEXT COLLATE VNOCASE      the memo's text
//                N  REAL(width,decimals)           a double
//                D  DATE                           'yyyy-mm-dd' text
//                L  BOOLEAN                        1 or 0
//              An all-blank field is Null. rowid is the record number (from 1).
// Rows:        the live records in record order; deleted ones are invisible. "rowid = x" reads one
//              record; any other constraint is left to SQLite over a full scan.
// Writing:     INSERT appends a record (rowid Null or the next number), UPDATE rewrites the changed
//              fields, DELETE marks the record deleted, each into the table's memory; the caller's
//              TableAccess writes the files when the statement ends well, or undoes it.

#include "platform/dbase/dbf_vtab.h"

#include <sqlite3.h>

#include <QDate>
#include <QRegularExpression>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/dbase/db_error.h"
#include "platform/dbase/dbf_format.h"
#include "platform/dbase/dbf_table.h"
#include "platform/dbase/sql_functions.h"
#include "platform/dbase/table_access.h"
#include "platform/runtime/cp1252.h"

namespace vestaro::dbase {

namespace {

using format::kDateWidth;
using format::kDeletedMark;

// One table of the module.
struct DbfVtab : sqlite3_vtab {
    QString path;                     // the file, as found on disk
    FieldList fields;                 // as declared to SQLite
    std::shared_ptr<DbfTable> table;  // the process's one table of the file
    quint64 layout = 0;               // the table's layout version the fields were declared from
    std::vector<int> offsets;         // of each field in the record
    // A statement that writes the table when its caller opened none for it (SQL run straight on
    // the session): begun at xBegin, written at xSync, undone at xRollback.
    std::unique_ptr<TableAccess> own;
};

// A scan over one table.
struct DbfCursor : sqlite3_vtab_cursor {
    std::shared_ptr<DbfTable> table;  // the vtab's table
    quint32 recno = 0;                // current record; past `last` at EOF
    quint32 last = 0;                 // last record of the scan
    std::string text;                 // conversion buffer for C fields
    // A grouped scan (GROUP BY, DISTINCT): the live records, those of one group next to each other.
    bool grouped = false;
    std::vector<quint32> order;
    size_t at = 0;  // of the current record in order
};

// The index numbers xBestIndex hands xFilter.
constexpr int kScan = 0;         // every live record in record order
constexpr int kOneRecord = 1;    // rowid = ?
constexpr int kGroupedScan = 2;  // idxStr lists the columns whose equal values must come together

DbfVtab* vtabOf(sqlite3_vtab_cursor* cursor) { return static_cast<DbfVtab*>(cursor->pVtab); }

void setError(sqlite3_vtab* vtab, const QString& message) {
    sqlite3_free(vtab->zErrMsg);
    vtab->zErrMsg = sqlite3_mprintf("%s", message.toUtf8().constData());
}

// Runs a method body; an exception becomes the vtab's error message and an SQLite code.
template <typename Body>
int guarded(sqlite3_vtab* vtab, Body&& body) {
    try {
        return body();
    } catch (const DbError& error) {
        setError(vtab, error.message());
    } catch (const std::bad_alloc&) {
        return SQLITE_NOMEM;
    } catch (const std::exception& error) {
        setError(vtab, QString::fromLocal8Bit(error.what()));
    } catch (...) {
        setError(vtab, QStringLiteral("Errore imprevisto nella tabella"));
    }
    return SQLITE_ERROR;
}

// UTF-8 of the Windows-1252 bytes 0x80..0xFF.
struct HighBytes {
    std::array<std::array<char, 3>, 128> bytes{};  // the UTF-8 bytes of byte 0x80 + i
    std::array<unsigned char, 128> length{};       // how many of them: 2 or 3
    HighBytes() {
        for (int b = 0x80; b <= 0xFF; ++b) {
            const char byte = static_cast<char>(b);
            const QByteArray utf8 = fromCp1252(&byte, 1).toUtf8();
            length[b - 0x80] = static_cast<unsigned char>(utf8.size());
            std::memcpy(bytes[b - 0x80].data(), utf8.constData(), utf8.size());
        }
    }
};

const HighBytes& highBytes() {
    static const HighBytes table;
    return table;
}

QString dequote(const char* argument) {
    QString text = QString::fromUtf8(argument).trimmed();
    if (text.size() >= 2 && (text.front() == u'\'' || text.front() == u'"') && text.back() == text.front()) {
        const QChar quote = text.front();
        text = text.mid(1, text.size() - 2);
        text.replace(QString(2, quote), QString(quote));
    }
    return text;
}

// Throws DbError when the table's file now holds other fields than those declared to SQLite.
void checkLayout(const DbfVtab* vtab) {
    if (vtab->table->layoutVersion() != vtab->layout)
        throw DbError(QStringLiteral("La struttura della tabella \"%1\" è cambiata").arg(vtab->path));
}

// The value of a C field, its trailing blanks dropped; Null when blank.
void resultCharacter(sqlite3_context* context, DbfCursor* cursor, const char* bytes, int width) {
    while (width > 0 && (bytes[width - 1] == ' ' || bytes[width - 1] == '\0')) --width;
    if (width == 0) {
        sqlite3_result_null(context);
        return;
    }
    // The text goes to SQLite terminated (length -1): SQLite then keeps its copy terminated and
    // functions reading it (length, datevalue, ...) need no second copy.
    int i = 0;
    while (i < width && static_cast<unsigned char>(bytes[i]) < 0x80) ++i;
    std::string& out = cursor->text;
    out.assign(bytes, i);
    if (i < width) {
        const HighBytes& high = highBytes();
        for (; i < width; ++i) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            if (b < 0x80)
                out.push_back(static_cast<char>(b));
            else
                out.append(high.bytes[b - 0x80].data(), high.length[b - 0x80]);
        }
    }
    sqlite3_result_text(context, out.c_str(), -1, SQLITE_TRANSIENT);
}

// The slow path: the table's own decoding of a field.
void resultDecoded(sqlite3_context* context, const DbfTable& table, int field, const char* bytes) {
    const QVariant value = table.decode(field, bytes);
    if (!value.isValid() || value.isNull()) {
        sqlite3_result_null(context);
        return;
    }
    switch (table.fields()[field].type) {
        case FieldType::Numeric:
            sqlite3_result_double(context, value.toDouble());
            break;
        case FieldType::Date:
            sqlite3_result_text(context, value.toDate().toString(Qt::ISODate).toUtf8().constData(), -1,
                                SQLITE_TRANSIENT);
            break;
        case FieldType::Logical:
            sqlite3_result_int(context, value.toBool() ? 1 : 0);
            break;
        case FieldType::Character:
        case FieldType::Memo: {
            const QByteArray utf8 = value.toString().toUtf8();
            sqlite3_result_text(context, utf8.constData(), -1, SQLITE_TRANSIENT);
            break;
        }
    }
}

// The fast paths below set the result and return true, or return false for bytes they do not
// read (the table's own decoding then reads them, or reports the field as damaged).
bool resultNumeric(sqlite3_context* context, const char* bytes, int width) {
    const char* begin = bytes;
    const char* end = bytes + width;
    while (begin < end && *begin == ' ') ++begin;
    while (end > begin && (end[-1] == ' ' || end[-1] == '\0')) --end;
    if (begin == end) {
        sqlite3_result_null(context);
        return true;
    }
    // Plain "-ddd.dd" figures: digits and the power of ten, divided once (exact as a parse is,
    // below 2^53); anything else goes to the table's own decoding.
    const bool negative = *begin == '-';
    const char* p = negative ? begin + 1 : begin;
    std::int64_t digits = 0;
    int count = 0;
    int decimals = -1;
    for (; p < end; ++p) {
        if (*p == '.' && decimals < 0) {
            decimals = 0;
            continue;
        }
        if (*p < '0' || *p > '9' || ++count > 15) return false;
        digits = digits * 10 + (*p - '0');
        if (decimals >= 0) ++decimals;
    }
    if (count == 0) return false;
    static constexpr double kPowers[] = {1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    double number = static_cast<double>(digits);
    if (decimals > 0) number /= kPowers[decimals];
    sqlite3_result_double(context, negative ? -number : number);
    return true;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool resultDate(sqlite3_context* context, const char* bytes) {
    bool blank = true;
    bool digits = true;
    for (int i = 0; i < kDateWidth; ++i) {
        blank = blank && (bytes[i] == ' ' || bytes[i] == '\0');
        digits = digits && isDigit(bytes[i]);
    }
    if (blank) {
        sqlite3_result_null(context);
        return true;
    }
    if (!digits) return false;
    const int year =
        (bytes[0] - '0') * 1000 + (bytes[1] - '0') * 100 + (bytes[2] - '0') * 10 + (bytes[3] - '0');
    const int month = (bytes[4] - '0') * 10 + (bytes[5] - '0');
    const int day = (bytes[6] - '0') * 10 + (bytes[7] - '0');
    if (!QDate::isValid(year, month, day)) return false;
    const char iso[11] = {bytes[0], bytes[1], bytes[2], bytes[3], '-', bytes[4],
                          bytes[5], '-',      bytes[6], bytes[7], '\0'};
    sqlite3_result_text(context, iso, -1, SQLITE_TRANSIENT);
    return true;
}

bool resultLogical(sqlite3_context* context, char byte) {
    switch (byte) {
        case 'T':
        case 't':
        case 'Y':
        case 'y':
            sqlite3_result_int(context, 1);
            return true;
        case 'F':
        case 'f':
        case 'N':
        case 'n':
            sqlite3_result_int(context, 0);
            return true;
        case ' ':
        case '?':
        case '\0':
            sqlite3_result_null(context);
            return true;
        default:
            return false;
    }
}

// An SQL value as the value of a field, for writing. Throws DbError for a value the field cannot
// hold (a text that is no number or no date, a logical that is neither true nor false).
QVariant fieldValue(const DbfVtab* vtab, int field, sqlite3_value* value) {
    const FieldDef& def = vtab->fields[field];
    const auto invalid = [&](const QString& text) {
        return DbError(QStringLiteral("Valore \"%1\" non valido per il campo \"%2\" della tabella \"%3\"")
                           .arg(text, def.name, vtab->path));
    };
    const auto text = [&] {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)),
                                 sqlite3_value_bytes(value));
    };
    if (sqlite3_value_type(value) == SQLITE_NULL) return {};
    switch (def.type) {
        case FieldType::Character:
        case FieldType::Memo:
            return text();
        case FieldType::Numeric: {
            const int type = sqlite3_value_numeric_type(value);
            if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) return sqlite3_value_double(value);
            if (text().trimmed().isEmpty()) return {};
            throw invalid(text());
        }
        case FieldType::Date: {
            if (sqlite3_value_type(value) != SQLITE_TEXT) throw invalid(text());
            const auto date = dateOfText(reinterpret_cast<const char*>(sqlite3_value_text(value)),
                                         sqlite3_value_bytes(value));
            if (date) return *date;
            if (text().trimmed().isEmpty()) return {};
            throw invalid(text());
        }
        case FieldType::Logical: {
            const int type = sqlite3_value_numeric_type(value);
            if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) return sqlite3_value_double(value) != 0;
            const QString word = text().trimmed().toLower();
            if (word.isEmpty()) return {};
            if (word == u"t" || word == u"y" || word == u"true" || word == u"s") return true;
            if (word == u"f" || word == u"n" || word == u"false") return false;
            throw invalid(text());
        }
    }
    return {};
}

// ---- methods, in the order SQLite calls them ----

// The module's client data: this tag for a read-only session, none for a read-write one.
const char kReadOnlyTag = 0;

int dbfCreate(sqlite3* db, void* aux, int argc, const char* const* argv, sqlite3_vtab** result,
              char** error) {
    *result = nullptr;
    try {
        if (argc != 4) {
            *error = sqlite3_mprintf("dbf: one argument expected, the path of the table file");
            return SQLITE_ERROR;
        }
        auto vtab = std::make_unique<DbfVtab>();
        vtab->path = dequote(argv[3]);
        vtab->table =
            DbfTable::open(vtab->path, aux ? DbfTable::Access::ReadOnly : DbfTable::Access::ReadWrite);
        vtab->fields = vtab->table->fields();
        vtab->layout = vtab->table->layoutVersion();
        for (int f = 0; f < vtab->fields.size(); ++f) vtab->offsets.push_back(vtab->table->fieldOffset(f));
        QStringList columns;
        for (const FieldDef& field : vtab->fields) {
            QString column = quoteName(field.name) + u' ' + declaredType(field);
            if (field.type == FieldType::Character || field.type == FieldType::Memo)
                column += QStringLiteral(" COLLATE ") + QLatin1String(kTextCollation);
            columns.append(column);
        }
        const QByteArray schema = QStringLiteral("CREATE TABLE x(%1)").arg(columns.join(u", ")).toUtf8();
        const int rc = sqlite3_declare_vtab(db, schema.constData());
        if (rc != SQLITE_OK) {
            *error = sqlite3_mprintf("%s", sqlite3_errmsg(db));
            return rc;
        }
        *result = vtab.release();
        return SQLITE_OK;
    } catch (const DbError& failure) {
        *error = sqlite3_mprintf("%s", failure.message().toUtf8().constData());
    } catch (const std::bad_alloc&) {
        return SQLITE_NOMEM;
    } catch (const std::exception& failure) {
        *error = sqlite3_mprintf("%s", failure.what());
    } catch (...) {
        *error = sqlite3_mprintf("dbf: unexpected failure");
    }
    return SQLITE_ERROR;
}

int dbfBestIndex(sqlite3_vtab* base, sqlite3_index_info* info) {
    return guarded(base, [&] {
        auto* vtab = static_cast<DbfVtab*>(base);
        for (int i = 0; i < info->nConstraint; ++i) {
            const auto& constraint = info->aConstraint[i];
            if (constraint.usable && constraint.iColumn == -1 &&
                constraint.op == SQLITE_INDEX_CONSTRAINT_EQ) {
                info->aConstraintUsage[i].argvIndex = 1;
                info->aConstraintUsage[i].omit = 1;
                info->idxNum = kOneRecord;
                info->estimatedCost = 1;
                info->estimatedRows = 1;
                info->idxFlags = SQLITE_INDEX_SCAN_UNIQUE;
                return SQLITE_OK;
            }
        }
        const double rows = vtab->table ? std::max<double>(vtab->table->recordCount(), 1) : 1000;
        info->idxNum = kScan;
        info->estimatedCost = rows;
        info->estimatedRows = static_cast<sqlite3_int64>(rows);
        if (info->nOrderBy == 1 && info->aOrderBy[0].iColumn == -1 && !info->aOrderBy[0].desc) {
            info->orderByConsumed = 1;
            return SQLITE_OK;
        }
        // GROUP BY and DISTINCT need equal values next to each other: the module groups the records
        // itself, by hashing, and puts the groups in the order asked, sparing SQLite the sort.
        const int distinct = sqlite3_vtab_distinct(info);
        if (info->nOrderBy > 0 && (distinct == 1 || distinct == 2)) {
            QStringList columns;
            for (int i = 0; i < info->nOrderBy; ++i) {
                if (info->aOrderBy[i].iColumn < 0) return SQLITE_OK;
                columns << QString::number(info->aOrderBy[i].iColumn) +
                               (info->aOrderBy[i].desc ? u'd' : u'a');
            }
            info->idxNum = kGroupedScan;
            info->idxStr = sqlite3_mprintf("%s", columns.join(u',').toUtf8().constData());
            info->needToFreeIdxStr = 1;
            info->orderByConsumed = 1;
        }
        return SQLITE_OK;
    });
}

int dbfDisconnect(sqlite3_vtab* base) {
    auto* vtab = static_cast<DbfVtab*>(base);
    sqlite3_free(vtab->zErrMsg);
    delete vtab;
    return SQLITE_OK;
}

int dbfOpen(sqlite3_vtab* base, sqlite3_vtab_cursor** result) {
    *result = nullptr;
    return guarded(base, [&] {
        auto* vtab = static_cast<DbfVtab*>(base);
        vtab->table->refresh();
        checkLayout(vtab);
        auto cursor = std::make_unique<DbfCursor>();
        cursor->table = vtab->table;
        *result = cursor.release();
        return SQLITE_OK;
    });
}

// Moves to the first live record from cursor->recno on.
void skipDeleted(DbfCursor* cursor) {
    while (cursor->recno <= cursor->last && cursor->table->record(cursor->recno)[0] == kDeletedMark)
        ++cursor->recno;
}

// One column of a grouped scan, and whether its groups come in descending order.
struct GroupColumn {
    int column;
    bool descending;
};

// The collation's folding of each Windows-1252 byte.
const std::array<char16_t, 256>& foldedBytes() {
    static const std::array<char16_t, 256> folded = [] {
        std::array<char16_t, 256> table{};
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            table[b] = static_cast<char16_t>(foldedCharacter(fromCp1252(&byte, 1).at(0).unicode()));
        }
        return table;
    }();
    return folded;
}

// A field's value as a grouped scan compares it: null first; texts as their characters folded,
// numbers, dates and logicals by value.
struct GroupValue {
    bool null = true;
    std::u16string text;
    double number = 0;

    int compare(const GroupValue& other) const {
        if (null || other.null) return int(other.null) - int(null);
        if (text != other.text) return text < other.text ? -1 : 1;
        return number < other.number ? -1 : (number > other.number ? 1 : 0);
    }
};

GroupValue groupValue(const DbfVtab* vtab, const DbfTable& table, const char* record, int column) {
    const FieldDef& field = vtab->fields[column];
    const char* bytes = record + vtab->offsets[column];
    GroupValue value;
    if (field.type == FieldType::Character) {
        int width = field.width;
        while (width > 0 && (bytes[width - 1] == ' ' || bytes[width - 1] == '\0')) --width;
        value.null = width == 0;
        const auto& folded = foldedBytes();
        for (int i = 0; i < width; ++i) value.text.push_back(folded[static_cast<unsigned char>(bytes[i])]);
        return value;
    }
    const QVariant decoded = table.decode(column, bytes);
    value.null = !decoded.isValid() || decoded.isNull();
    if (value.null) return value;
    switch (field.type) {
        case FieldType::Memo:
            for (QChar c : decoded.toString())
                value.text.push_back(static_cast<char16_t>(foldedCharacter(c.unicode())));
            break;
        case FieldType::Date:
            value.number = double(decoded.toDate().toJulianDay());
            break;
        case FieldType::Logical:
            value.number = decoded.toBool() ? 1 : 0;
            break;
        default:
            value.number = decoded.toDouble() + 0.0;  // -0 groups with 0
            break;
    }
    return value;
}

// The live records of the table with those whose columns hold equal values next to each other, the
// groups in the order of their values (as SQL orders them: see GroupValue), records in record order
// within a group.
std::vector<quint32> groupedRecords(const DbfVtab* vtab, const DbfTable& table,
                                    const QList<GroupColumn>& columns) {
    std::unordered_map<std::string, quint32> groups;
    std::vector<std::vector<GroupValue>> values;  // of each group, by column
    std::vector<quint32> groupOf;                 // of each live record, in record order
    std::vector<quint32> records;
    std::string key;
    const quint32 count = table.recordCount();
    for (quint32 recno = 1; recno <= count; ++recno) {
        const char* record = table.record(recno);
        if (record[0] == kDeletedMark) continue;
        key.clear();
        std::vector<GroupValue> row;
        for (const GroupColumn& c : columns) {
            GroupValue value = groupValue(vtab, table, record, c.column);
            const quint32 length = quint32(value.text.size());
            key.push_back(value.null ? '\0' : '\1');
            key.append(reinterpret_cast<const char*>(&length), sizeof length);
            key.append(reinterpret_cast<const char*>(value.text.data()),
                       value.text.size() * sizeof(char16_t));
            key.append(reinterpret_cast<const char*>(&value.number), sizeof value.number);
            row.push_back(std::move(value));
        }
        const auto [found, added] = groups.try_emplace(key, quint32(groups.size()));
        if (added) values.push_back(std::move(row));
        groupOf.push_back(found->second);
        records.push_back(recno);
    }
    std::vector<quint32> ranked(values.size());
    for (quint32 g = 0; g < ranked.size(); ++g) ranked[g] = g;
    std::stable_sort(ranked.begin(), ranked.end(), [&](quint32 a, quint32 b) {
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const int order = values[a][size_t(i)].compare(values[b][size_t(i)]);
            if (order != 0) return columns[i].descending ? order > 0 : order < 0;
        }
        return false;
    });
    // A counting sort by the groups' ranks keeps record order within each group.
    std::vector<size_t> rankOf(values.size());
    for (size_t r = 0; r < ranked.size(); ++r) rankOf[ranked[r]] = r;
    std::vector<size_t> start(values.size() + 1, 0);
    for (quint32 group : groupOf) ++start[rankOf[group] + 1];
    for (size_t g = 1; g < start.size(); ++g) start[g] += start[g - 1];
    std::vector<quint32> order(records.size());
    for (size_t i = 0; i < records.size(); ++i) order[start[rankOf[groupOf[i]]]++] = records[i];
    return order;
}

int dbfFilter(sqlite3_vtab_cursor* base, int indexNumber, const char* indexText, int argc,
              sqlite3_value** argv) {
    return guarded(base->pVtab, [&] {
        auto* cursor = static_cast<DbfCursor*>(base);
        const quint32 count = cursor->table->recordCount();
        cursor->grouped = false;
        if (indexNumber == kGroupedScan && indexText) {
            QList<GroupColumn> columns;
            for (const QString& column : QString::fromUtf8(indexText).split(u','))
                columns.append({column.chopped(1).toInt(), column.endsWith(u'd')});
            cursor->grouped = true;
            cursor->order = groupedRecords(vtabOf(base), *cursor->table, columns);
            cursor->at = 0;
            cursor->recno = cursor->order.empty() ? 0 : cursor->order.front();
            return SQLITE_OK;
        }
        if (indexNumber == kOneRecord && argc == 1) {
            cursor->recno = 1;
            cursor->last = 0;
            const int type = sqlite3_value_numeric_type(argv[0]);
            const double wanted = sqlite3_value_double(argv[0]);
            if ((type == SQLITE_INTEGER || type == SQLITE_FLOAT) && wanted >= 1 && wanted <= count &&
                wanted == static_cast<double>(static_cast<quint32>(wanted))) {
                cursor->recno = cursor->last = static_cast<quint32>(wanted);
                skipDeleted(cursor);
            }
            return SQLITE_OK;
        }
        cursor->recno = 1;
        cursor->last = count;  // rows appended by the statement itself are not read again
        skipDeleted(cursor);
        return SQLITE_OK;
    });
}

int dbfNext(sqlite3_vtab_cursor* base) {
    return guarded(base->pVtab, [&] {
        auto* cursor = static_cast<DbfCursor*>(base);
        if (cursor->grouped) {
            if (++cursor->at < cursor->order.size()) cursor->recno = cursor->order[cursor->at];
            return SQLITE_OK;
        }
        ++cursor->recno;
        skipDeleted(cursor);
        return SQLITE_OK;
    });
}

int dbfEof(sqlite3_vtab_cursor* base) {
    const auto* cursor = static_cast<DbfCursor*>(base);
    if (cursor->grouped) return cursor->at >= cursor->order.size() ? 1 : 0;
    return cursor->recno > cursor->last ? 1 : 0;
}

int dbfColumn(sqlite3_vtab_cursor* base, sqlite3_context* context, int column) {
    // UPDATE asks only for the columns it changes; the others stay as they are.
    if (sqlite3_vtab_nochange(context)) return SQLITE_OK;
    auto* cursor = static_cast<DbfCursor*>(base);
    const DbfVtab* vtab = vtabOf(base);
    try {
        const DbfTable& table = *cursor->table;
        const FieldDef& field = vtab->fields[column];
        const char* bytes = table.record(cursor->recno) + vtab->offsets[column];
        bool done = false;
        switch (field.type) {
            case FieldType::Character:
                resultCharacter(context, cursor, bytes, field.width);
                done = true;
                break;
            case FieldType::Numeric:
                done = resultNumeric(context, bytes, field.width);
                break;
            case FieldType::Date:
                done = field.width == kDateWidth && resultDate(context, bytes);
                break;
            case FieldType::Logical:
                done = resultLogical(context, bytes[0]);
                break;
            case FieldType::Memo:
                break;
        }
        if (!done) resultDecoded(context, table, column, bytes);
        return SQLITE_OK;
    } catch (const DbError& error) {
        sqlite3_result_error(context, error.message().toUtf8().constData(), -1);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(context);
        return SQLITE_NOMEM;
    } catch (const std::exception& error) {
        sqlite3_result_error(context, error.what(), -1);
    } catch (...) {
        sqlite3_result_error(context, "dbf: unexpected failure", -1);
    }
    return SQLITE_ERROR;
}

int dbfRowid(sqlite3_vtab_cursor* base, sqlite3_int64* rowid) {
    *rowid = static_cast<DbfCursor*>(base)->recno;
    return SQLITE_OK;
}

int dbfClose(sqlite3_vtab_cursor* base) {
    delete static_cast<DbfCursor*>(base);
    return SQLITE_OK;
}

int dbfUpdate(sqlite3_vtab* base, int argc, sqlite3_value** argv, sqlite3_int64* rowid) {
    return guarded(base, [&] {
        auto* vtab = static_cast<DbfVtab*>(base);
        checkLayout(vtab);
        DbfTable& table = *vtab->table;
        const int fieldCount = static_cast<int>(vtab->fields.size());
        if (argc == 1) {
            const sqlite3_int64 recno = sqlite3_value_int64(argv[0]);
            if (recno < 1 || recno > table.recordCount()) return SQLITE_OK;
            table.markDeleted(static_cast<quint32>(recno));
            return SQLITE_OK;
        }
        if (argc != fieldCount + 2) {
            setError(base, QStringLiteral("Numero di valori errato per la tabella \"%1\"").arg(vtab->path));
            return SQLITE_ERROR;
        }
        if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
            if (sqlite3_value_type(argv[1]) != SQLITE_NULL &&
                sqlite3_value_int64(argv[1]) != static_cast<sqlite3_int64>(table.recordCount()) + 1) {
                setError(base, QStringLiteral("Il numero di record di un nuovo record non si sceglie"));
                return SQLITE_CONSTRAINT;
            }
            QList<QVariant> values;
            values.reserve(fieldCount);
            for (int f = 0; f < fieldCount; ++f) values.append(fieldValue(vtab, f, argv[f + 2]));
            *rowid = table.append(values);
            return SQLITE_OK;
        }
        const sqlite3_int64 recno = sqlite3_value_int64(argv[0]);
        if (sqlite3_value_int64(argv[1]) != recno) {
            setError(base, QStringLiteral("Il numero di record non si può cambiare"));
            return SQLITE_CONSTRAINT;
        }
        QList<std::pair<int, QVariant>> changes;
        for (int f = 0; f < fieldCount; ++f)
            if (!sqlite3_value_nochange(argv[f + 2])) changes.append({f, fieldValue(vtab, f, argv[f + 2])});
        if (!changes.isEmpty()) table.update(static_cast<quint32>(recno), changes);
        return SQLITE_OK;
    });
}

// A statement's writes are kept and ended by the caller's TableAccess around the whole statement;
// when there is none, the module keeps its own.
int dbfBegin(sqlite3_vtab* base) {
    return guarded(base, [&] {
        auto* vtab = static_cast<DbfVtab*>(base);
        if (!vtab->table->inStatement()) {
            auto access = std::make_unique<TableAccess>();
            access->write(vtab->table);
            checkLayout(vtab);
            vtab->own = std::move(access);
        }
        return SQLITE_OK;
    });
}

int dbfSync(sqlite3_vtab* base) {
    return guarded(base, [&] {
        auto* vtab = static_cast<DbfVtab*>(base);
        if (vtab->own) vtab->own->commit();
        return SQLITE_OK;
    });
}

int dbfCommit(sqlite3_vtab* base) {
    static_cast<DbfVtab*>(base)->own.reset();
    return SQLITE_OK;
}

int dbfRollback(sqlite3_vtab* base) {
    static_cast<DbfVtab*>(base)->own.reset();
    return SQLITE_OK;
}

const sqlite3_module kDbfModule = {
    /* iVersion */ 1,
    /* xCreate */ dbfCreate,
    /* xConnect */ dbfCreate,
    /* xBestIndex */ dbfBestIndex,
    /* xDisconnect */ dbfDisconnect,
    /* xDestroy */ dbfDisconnect,
    /* xOpen */ dbfOpen,
    /* xClose */ dbfClose,
    /* xFilter */ dbfFilter,
    /* xNext */ dbfNext,
    /* xEof */ dbfEof,
    /* xColumn */ dbfColumn,
    /* xRowid */ dbfRowid,
    /* xUpdate */ dbfUpdate,
    /* xBegin */ dbfBegin,
    /* xSync */ dbfSync,
    /* xCommit */ dbfCommit,
    /* xRollback */ dbfRollback,
    /* xFindFunction */ nullptr,
    /* xRename */ nullptr,
    /* xSavepoint */ nullptr,
    /* xRelease */ nullptr,
    /* xRollbackTo */ nullptr,
    /* xShadowName */ nullptr,
};

}  // namespace

QString declaredType(const FieldDef& field) {
    switch (field.type) {
        case FieldType::Character:
            return QStringLiteral("TEXT(%1)").arg(field.width);
        case FieldType::Numeric:
            return QStringLiteral("REAL(%1,%2)").arg(field.width).arg(field.decimals);
        case FieldType::Date:
            return QStringLiteral("DATE");
        case FieldType::Logical:
            return QStringLiteral("BOOLEAN");
        case FieldType::Memo:
            return QStringLiteral("MEMO TEXT");
    }
    return {};
}

std::optional<FieldDef> fieldOfDeclaredType(const char* declared) {
    if (!declared) return std::nullopt;
    const QString type = QString::fromUtf8(declared).trimmed().toUpper();
    FieldDef field;
    if (type == u"DATE") {
        field.type = FieldType::Date;
        field.width = kDateWidth;
        return field;
    }
    if (type == u"BOOLEAN") {
        field.type = FieldType::Logical;
        return field;
    }
    if (type == u"MEMO TEXT") {
        field.type = FieldType::Memo;
        field.width = format::kMemoWidth;
        return field;
    }
    static const QRegularExpression sized(
        QStringLiteral("^(TEXT|REAL)\\s*\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\)$"));
    const auto match = sized.match(type);
    if (!match.hasMatch()) return std::nullopt;
    field.type = match.captured(1) == u"TEXT" ? FieldType::Character : FieldType::Numeric;
    field.width = match.captured(2).toInt();
    field.decimals = match.captured(3).toInt();
    return field;
}

QString quoteName(const QString& name) {
    QString quoted = name;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString attachDbfStatement(const QString& name, const QString& path) {
    QString literal = path;
    literal.replace(u'\'', QStringLiteral("''"));
    return QStringLiteral("CREATE VIRTUAL TABLE temp.%1 USING dbf('%2')").arg(quoteName(name), literal);
}

int registerDbfModule(sqlite3* db, DbfTable::Access access) {
    void* aux = access == DbfTable::Access::ReadOnly ? const_cast<char*>(&kReadOnlyTag) : nullptr;
    return sqlite3_create_module_v2(db, "dbf", &kDbfModule, aux, nullptr);
}

}  // namespace vestaro::dbase
