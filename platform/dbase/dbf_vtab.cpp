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
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/dbase/db_error.h"
#include "platform/dbase/dbf_format.h"
#include "platform/dbase/dbf_table.h"
#include "platform/dbase/dbf_values.h"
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

// An equality of the WHERE clause between a field and a value, or a date field's comparison with a
// date, tested on the records' bytes while scanning: a record that fails it is never handed to
// SQLite, which tests every record handed to it again. So it only ever leaves out records SQLite
// would leave out: Null fields, numbers read plainly that differ, texts whose characters fold apart
// as the collation folds them, dates outside the bound; bytes it does not read so (a damaged field,
// an exponent) go to SQLite.
struct Prefilter {
    enum class Kind { Number, Text, Date };
    Kind kind = Kind::Number;
    int column = 0;
    int offset = 0;  // of the field in the record
    int width = 0;
    // The module's test is the statement's own: SQLite does not test the constraint again, so bytes
    // the quick reading does not take are read in full here (a damaged field fails the statement).
    bool exact = false;
    double number = 0;      // a number field's value
    std::u32string folded;  // a text field's value, folded
    // A date field: the bound's yyyymmdd and the signs of the comparison of the field's bytes with
    // it that pass (-1, 0, 1: below, equal, above).
    char bound[kDateWidth] = {};
    bool passesSign[3] = {false, true, false};

    // Whether a date ordering so against the bound (<0, 0, >0) passes.
    bool passesOrder(int order) const { return passesSign[order < 0 ? 0 : order == 0 ? 1 : 2]; }
};

// A scan over one table.
struct DbfCursor : sqlite3_vtab_cursor {
    std::shared_ptr<DbfTable> table;  // the vtab's table
    quint32 recno = 0;                // current record; past `last` at EOF
    quint32 last = 0;                 // last record of the scan
    std::string text;                 // conversion buffer for C fields
    // A grouped scan (GROUP BY, DISTINCT: the live records, those of one group next to each other)
    // or a sorted one (ORDER BY): the records in `order` rather than by number.
    bool grouped = false;
    std::vector<quint32> order;
    size_t at = 0;  // of the current record in order
    std::vector<Prefilter> filters;
    // A scan in file order reads the records it finds on disk through a room of its own.
    bool inFileOrder = false;
    DbfTable::Pass pass;

    const char* record() { return inFileOrder ? table->passRecord(recno, pass) : table->record(recno); }
};

// The index numbers xBestIndex hands xFilter.
constexpr int kScan = 0;         // every live record in record order
constexpr int kOneRecord = 1;    // rowid = ?
constexpr int kGroupedScan = 2;  // idxStr lists the columns whose equal values must come together
constexpr int kSortedScan = 3;   // idxStr lists the columns of the ORDER BY, which the module sorts
// idxStr of a scan: the columns of the prefilters, in the order of their values in argv, each
// followed by its comparison when it is not an equality (<, {, >, } for <, <=, >, >=), then ";"
// and, for a grouped or sorted scan, its columns (-1 for the record number): "3,5>;2a,4d".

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
    const std::optional<double> number = values::plainNumber(begin, end);
    if (!number) return false;
    sqlite3_result_double(context, *number);
    return true;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// What a date field's bytes hold as the scan reads them: blanks (Null), the digits of a valid date,
// or anything else (left to the full reading).
enum class DateBytes { Blank, Valid, Other };

DateBytes dateBytes(const char* bytes) {
    bool blank = true;
    bool digits = true;
    for (int i = 0; i < kDateWidth; ++i) {
        blank = blank && (bytes[i] == ' ' || bytes[i] == '\0');
        digits = digits && isDigit(bytes[i]);
    }
    if (blank) return DateBytes::Blank;
    if (!digits) return DateBytes::Other;
    const int year =
        (bytes[0] - '0') * 1000 + (bytes[1] - '0') * 100 + (bytes[2] - '0') * 10 + (bytes[3] - '0');
    const int month = (bytes[4] - '0') * 10 + (bytes[5] - '0');
    const int day = (bytes[6] - '0') * 10 + (bytes[7] - '0');
    return QDate::isValid(year, month, day) ? DateBytes::Valid : DateBytes::Other;
}

bool resultDate(sqlite3_context* context, const char* bytes) {
    const DateBytes held = dateBytes(bytes);
    if (held == DateBytes::Blank) {
        sqlite3_result_null(context);
        return true;
    }
    if (held == DateBytes::Other) return false;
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

// A number a number field's prefilter compares with: an integer a double holds exactly, or a
// double. nullopt for any other value (SQLite compares it).
std::optional<double> numberBound(sqlite3_value* value) {
    switch (sqlite3_value_type(value)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 integer = sqlite3_value_int64(value);
            constexpr sqlite3_int64 kExact = sqlite3_int64(1) << 53;
            if (integer > kExact || integer < -kExact) return std::nullopt;
            return double(integer);
        }
        case SQLITE_FLOAT:
            return sqlite3_value_double(value);
        default:
            return std::nullopt;
    }
}

// A date field's prefilter compares with a text of a date's form only: it stays a text beside the
// field's value, and compares with it as their digits do (a number would come before every text).
struct DateBound {
    char digits[kDateWidth];  // yyyymmdd
};
std::optional<DateBound> dateBound(sqlite3_value* value) {
    if (sqlite3_value_type(value) != SQLITE_TEXT || sqlite3_value_bytes(value) != 10) return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    if (text[4] != '-' || text[7] != '-') return std::nullopt;
    DateBound bound{{text[0], text[1], text[2], text[3], text[5], text[6], text[8], text[9]}};
    if (!std::all_of(std::begin(bound.digits), std::end(bound.digits), isDigit)) return std::nullopt;
    return bound;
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
        // The cost of a whole scan whatever the prefilters: the plan stays the one SQLite would
        // choose without them.
        info->estimatedCost = rows;
        info->estimatedRows = static_cast<sqlite3_int64>(rows);
        QStringList filters;
        for (int i = 0; i < info->nConstraint && i < 32; ++i) {
            const auto& constraint = info->aConstraint[i];
            if (!constraint.usable || constraint.iColumn < 0 || constraint.iColumn >= vtab->fields.size())
                continue;
            const FieldDef& field = vtab->fields[constraint.iColumn];
            // A date field's comparison, its texts compared byte by byte as SQLite does by default.
            const char* comparison = nullptr;
            if (field.type == FieldType::Date && field.width == kDateWidth &&
                sqlite3_stricmp(sqlite3_vtab_collation(info, i), "BINARY") == 0) {
                switch (constraint.op) {
                    case SQLITE_INDEX_CONSTRAINT_LT:
                        comparison = "<";
                        break;
                    case SQLITE_INDEX_CONSTRAINT_LE:
                        comparison = "{";
                        break;
                    case SQLITE_INDEX_CONSTRAINT_GT:
                        comparison = ">";
                        break;
                    case SQLITE_INDEX_CONSTRAINT_GE:
                        comparison = "}";
                        break;
                    case SQLITE_INDEX_CONSTRAINT_EQ:
                        comparison = "";
                        break;
                    default:
                        break;
                }
            }
            if (constraint.op != SQLITE_INDEX_CONSTRAINT_EQ && !comparison) continue;
            // An IN list used so would come value by value, its records in the order of the list.
            if (constraint.op == SQLITE_INDEX_CONSTRAINT_EQ && sqlite3_vtab_in(info, i, -1)) continue;
            const bool number = field.type == FieldType::Numeric;
            const bool text = field.type == FieldType::Character &&
                              sqlite3_stricmp(sqlite3_vtab_collation(info, i), kTextCollation) == 0;
            if (!number && !text && !comparison) continue;
            info->aConstraintUsage[i].argvIndex = int(filters.size()) + 1;
            // A number or a date bound that SQLite knows now (a literal) is tested by the module
            // alone, as SQLite would test it.
            sqlite3_value* bound = nullptr;
            const bool exact = (number || comparison) &&
                               sqlite3_vtab_rhs_value(info, i, &bound) == SQLITE_OK &&
                               (number ? numberBound(bound).has_value() : dateBound(bound).has_value());
            if (exact) info->aConstraintUsage[i].omit = 1;
            filters << QString::number(constraint.iColumn) + QLatin1String(comparison ? comparison : "") +
                           QLatin1String(exact ? "!" : "");
        }
        QStringList groups;
        const int distinct = sqlite3_vtab_distinct(info);
        if (info->nOrderBy == 1 && info->aOrderBy[0].iColumn == -1 && !info->aOrderBy[0].desc) {
            info->orderByConsumed = 1;
        } else if (info->nOrderBy > 0 && (distinct == 0 || distinct == 3)) {
            // The rows in the order asked (a DISTINCT may keep its duplicates): the module sorts the
            // records on their bytes, as SQLite would order the values it is handed (see SortKey),
            // sparing SQLite the copying of every row into its sorter. Not for memos.
            for (int i = 0; i < info->nOrderBy; ++i) {
                const int column = info->aOrderBy[i].iColumn;
                if (column >= int(vtab->fields.size()) ||
                    (column >= 0 && vtab->fields[column].type == FieldType::Memo)) {
                    groups.clear();
                    break;
                }
                groups << QString::number(column) + (info->aOrderBy[i].desc ? u'd' : u'a');
            }
            if (!groups.isEmpty()) {
                info->idxNum = kSortedScan;
                info->orderByConsumed = 1;
            }
        } else if (info->nOrderBy > 0 && (distinct == 1 || distinct == 2)) {
            // GROUP BY and DISTINCT need equal values next to each other: the module groups the
            // records itself, by hashing, and puts the groups in the order asked, sparing SQLite the
            // sort.
            for (int i = 0; i < info->nOrderBy; ++i) {
                if (info->aOrderBy[i].iColumn < 0) {
                    groups.clear();
                    break;
                }
                groups << QString::number(info->aOrderBy[i].iColumn) + (info->aOrderBy[i].desc ? u'd' : u'a');
            }
            if (!groups.isEmpty()) {
                info->idxNum = kGroupedScan;
                info->orderByConsumed = 1;
            }
        }
        if (!filters.isEmpty() || !groups.isEmpty()) {
            const QString plan = filters.join(u',') + u';' + groups.join(u',');
            info->idxStr = sqlite3_mprintf("%s", plan.toUtf8().constData());
            info->needToFreeIdxStr = 1;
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

// What a prefilter's quick reading of a record's bytes says.
enum class Test { Fails, Passes, Unread };
Test quickTest(const Prefilter& filter, const char* record);
bool fullTest(const Prefilter& filter, const DbfTable& table, const char* record);
const std::array<char16_t, 256>& foldedBytes();

// Whether a live record passes every prefilter. What the quick readings leave unread SQLite reads,
// or, for an exact test, the full reading does, once every quick one passed: a damaged field fails
// the statement only where SQLite would have read it.
bool passesAll(const std::vector<Prefilter>& filters, const DbfTable& table, const char* record) {
    bool unread = false;
    for (const Prefilter& filter : filters) {
        const Test test = quickTest(filter, record);
        if (test == Test::Fails) return false;
        unread = unread || (test == Test::Unread && filter.exact);
    }
    if (!unread) return true;
    for (const Prefilter& filter : filters)
        if (filter.exact && quickTest(filter, record) == Test::Unread && !fullTest(filter, table, record))
            return false;
    return true;
}

// Moves to the first live record from cursor->recno on that passes the prefilters.
void skipDeleted(DbfCursor* cursor) {
    for (; cursor->recno <= cursor->last; ++cursor->recno) {
        const char* record = cursor->record();
        if (record[0] != kDeletedMark &&
            (cursor->filters.empty() || passesAll(cursor->filters, *cursor->table, record)))
            return;
    }
}

// The record's field as SQLite would be handed it compared with the prefilter's value, from its
// bytes; Fails only when SQLite would find them different (see Prefilter).
Test quickTest(const Prefilter& filter, const char* record) {
    const char* bytes = record + filter.offset;
    const auto test = [](bool passes) { return passes ? Test::Passes : Test::Fails; };
    if (filter.kind == Prefilter::Kind::Date) {
        // As resultDate reads the field: blanks are Null, which passes no comparison; digits of a
        // valid date are its yyyy-mm-dd, which orders as the digits do.
        const DateBytes held = dateBytes(bytes);
        if (held == DateBytes::Other) return Test::Unread;
        if (held == DateBytes::Blank) return Test::Fails;
        return test(filter.passesOrder(std::memcmp(bytes, filter.bound, kDateWidth)));
    }
    if (filter.kind == Prefilter::Kind::Number) {
        // As resultNumeric reads the field.
        const char* begin = bytes;
        const char* end = bytes + filter.width;
        while (begin < end && *begin == ' ') ++begin;
        while (end > begin && (end[-1] == ' ' || end[-1] == '\0')) --end;
        if (begin == end) return Test::Fails;  // Null equals nothing
        const std::optional<double> number = values::plainNumber(begin, end);
        return number ? test(*number == filter.number) : Test::Unread;
    }
    // As resultCharacter reads it: trailing blanks away, the text up to its first NUL.
    int width = filter.width;
    while (width > 0 && (bytes[width - 1] == ' ' || bytes[width - 1] == '\0')) --width;
    if (width == 0) return Test::Fails;
    if (const void* nul = std::memchr(bytes, '\0', size_t(width)))
        width = int(static_cast<const char*>(nul) - bytes);
    // Each byte is one character.
    if (size_t(width) != filter.folded.size()) return Test::Fails;
    const auto& folded = foldedBytes();
    for (int i = 0; i < width; ++i)
        if (char32_t(folded[static_cast<unsigned char>(bytes[i])]) != filter.folded[size_t(i)])
            return Test::Fails;
    return Test::Passes;
}

// An exact test of what the quick reading left unread: the field read in full, as resultDecoded
// hands it to SQLite, compared as SQLite compares it. Throws DbError for a damaged field.
bool fullTest(const Prefilter& filter, const DbfTable& table, const char* record) {
    const QVariant value = table.decode(filter.column, record + filter.offset);
    if (value.isNull()) return false;
    if (filter.kind == Prefilter::Kind::Number) return value.toDouble() == filter.number;
    // A date: its digits beside the bound's, which order as their 'yyyy-mm-dd' texts do.
    const QByteArray digits = value.toDate().toString(QStringLiteral("yyyyMMdd")).toLatin1();
    if (digits.size() != kDateWidth) return false;  // a field's eight digits give years 1 to 9999 only
    return filter.passesOrder(std::memcmp(digits.constData(), filter.bound, kDateWidth));
}

// The prefilters of a scan from the columns idxStr lists and the values SQLite hands xFilter; a value
// that the field's equality would convert first (a text for a number, a number for a text) or that no
// double holds exactly gets none, unless its column is marked "!" (SQLite left the test to the module),
// which fails the statement.
std::vector<Prefilter> prefilters(const DbfVtab* vtab, const QString& columns, int argc,
                                  sqlite3_value** argv) {
    std::vector<Prefilter> filters;
    int index = 0;
    for (QString column : columns.split(u',', Qt::SkipEmptyParts)) {
        if (index >= argc) break;
        sqlite3_value* value = argv[index++];
        const bool exact = column.endsWith(u'!');
        if (exact) column.chop(1);
        const QChar comparison = column.back().isDigit() ? QChar() : column.back();
        if (!comparison.isNull()) column.chop(1);
        const int c = column.toInt();
        // SQLite left an exact one to the module: it cannot be dropped.
        const auto notTaken = [&] {
            if (exact)
                throw DbError(
                    QStringLiteral("Condizione non applicabile alla tabella \"%1\".").arg(vtab->path));
        };
        if (c < 0 || c >= vtab->fields.size()) {
            notTaken();
            continue;
        }
        const FieldDef& field = vtab->fields[c];
        Prefilter filter;
        filter.column = c;
        filter.exact = exact;
        filter.offset = vtab->offsets[size_t(c)];
        filter.width = field.width;
        filter.kind = field.type == FieldType::Character ? Prefilter::Kind::Text
                      : field.type == FieldType::Date    ? Prefilter::Kind::Date
                                                         : Prefilter::Kind::Number;
        const int type = sqlite3_value_type(value);
        if (filter.kind == Prefilter::Kind::Date) {
            const std::optional<DateBound> bound = dateBound(value);
            if (!bound) {
                notTaken();
                continue;
            }
            std::memcpy(filter.bound, bound->digits, kDateWidth);
            const char16_t op = comparison.unicode();
            filter.passesSign[0] = op == u'<' || op == u'{';
            filter.passesSign[1] = op == 0 || op == u'{' || op == u'}';
            filter.passesSign[2] = op == u'>' || op == u'}';
        } else if (!comparison.isNull()) {
            notTaken();
            continue;
        } else if (filter.kind == Prefilter::Kind::Text) {
            if (type != SQLITE_TEXT) continue;
            filter.folded = foldedText(reinterpret_cast<const char*>(sqlite3_value_text(value)),
                                       sqlite3_value_bytes(value));
        } else if (const std::optional<double> number = numberBound(value)) {
            filter.number = *number;
        } else {
            notTaken();
            continue;
        }
        filters.push_back(std::move(filter));
    }
    return filters;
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
                                    const QList<GroupColumn>& columns,
                                    const std::vector<Prefilter>& filters) {
    std::unordered_map<std::string, quint32> groups;
    std::vector<std::vector<GroupValue>> values;  // of each group, by column
    std::vector<quint32> groupOf;                 // of each live record, in record order
    std::vector<quint32> records;
    std::string key;
    const quint32 count = table.recordCount();
    for (quint32 recno = 1; recno <= count; ++recno) {
        const char* record = table.record(recno);
        if (record[0] == kDeletedMark || !passesAll(filters, table, record)) continue;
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

// The rank of each byte's folded character among the folded characters of all bytes, from 1 (NUL,
// which ends a text, never needs one): texts of ranks compare byte by byte as the collation compares
// the texts.
const std::array<unsigned char, 256>& foldedRanks() {
    static const std::array<unsigned char, 256> ranks = [] {
        const auto& folded = foldedBytes();
        std::vector<char16_t> distinct(folded.begin() + 1, folded.end());
        std::sort(distinct.begin(), distinct.end());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        std::array<unsigned char, 256> table{};
        for (int b = 1; b < 256; ++b)
            table[size_t(b)] = static_cast<unsigned char>(
                1 +
                (std::lower_bound(distinct.begin(), distinct.end(), folded[size_t(b)]) - distinct.begin()));
        return table;
    }();
    return ranks;
}

// Appends the bytes that order a record's column as SQLite orders the value dbfColumn hands it:
// Null (0), then numbers by value (1 and the double's bits made to order as bytes), then texts (2
// and their characters, then 0: a text before those it begins); texts of character fields as the
// collation compares them, dates by their digits. A descending column's bytes are inverted. Throws
// DbError for a field dbfColumn would report as damaged.
void appendSortKey(std::string& key, const DbfVtab* vtab, const DbfTable& table, quint32 recno,
                   const char* record, const GroupColumn& column) {
    const size_t from = key.size();
    const auto number = [&](double value) {
        std::uint64_t bits = 0;
        const double positiveZero = value == 0 ? 0.0 : value;  // -0 equals 0
        std::memcpy(&bits, &positiveZero, sizeof bits);
        bits = (bits >> 63) ? ~bits : bits | (std::uint64_t(1) << 63);
        key.push_back('\1');
        for (int shift = 56; shift >= 0; shift -= 8) key.push_back(static_cast<char>((bits >> shift) & 0xFF));
    };
    const FieldDef* field = column.column >= 0 ? &vtab->fields[column.column] : nullptr;
    const char* bytes = field ? record + vtab->offsets[size_t(column.column)] : nullptr;
    if (!field) {
        number(double(recno));
    } else {
        switch (field->type) {
            case FieldType::Character: {
                int width = field->width;
                while (width > 0 && (bytes[width - 1] == ' ' || bytes[width - 1] == '\0')) --width;
                if (width == 0) {
                    key.push_back('\0');
                    break;
                }
                // The text up to its first NUL, as SQLite takes a terminated text.
                if (const void* nul = std::memchr(bytes, '\0', size_t(width)))
                    width = int(static_cast<const char*>(nul) - bytes);
                const auto& ranks = foldedRanks();
                key.push_back('\2');
                for (int i = 0; i < width; ++i)
                    key.push_back(static_cast<char>(ranks[static_cast<unsigned char>(bytes[i])]));
                key.push_back('\0');
                break;
            }
            case FieldType::Date: {
                bool blank = true;
                bool digits = field->width == kDateWidth;
                for (int i = 0; i < field->width; ++i) {
                    blank = blank && (bytes[i] == ' ' || bytes[i] == '\0');
                    digits = digits && isDigit(bytes[i]);
                }
                if (blank) {
                    key.push_back('\0');
                    break;
                }
                QByteArray decoded;
                if (!digits || !QDate::isValid((bytes[0] - '0') * 1000 + (bytes[1] - '0') * 100 +
                                                   (bytes[2] - '0') * 10 + (bytes[3] - '0'),
                                               (bytes[4] - '0') * 10 + (bytes[5] - '0'),
                                               (bytes[6] - '0') * 10 + (bytes[7] - '0'))) {
                    const QVariant value = table.decode(column.column, bytes);
                    if (value.isNull()) {
                        key.push_back('\0');
                        break;
                    }
                    decoded = value.toDate().toString(QStringLiteral("yyyyMMdd")).toLatin1();
                    bytes = decoded.constData();
                }
                // 'yyyy-mm-dd' texts order as their digits do.
                key.push_back('\2');
                key.append(bytes, kDateWidth);
                key.push_back('\0');
                break;
            }
            case FieldType::Numeric: {
                const char* begin = bytes;
                const char* end = bytes + field->width;
                while (begin < end && *begin == ' ') ++begin;
                while (end > begin && (end[-1] == ' ' || end[-1] == '\0')) --end;
                std::optional<double> value;
                if (begin != end) value = values::plainNumber(begin, end);
                if (begin != end && !value) {
                    const QVariant decoded = table.decode(column.column, bytes);
                    if (!decoded.isNull()) value = decoded.toDouble();
                }
                if (value)
                    number(*value);
                else
                    key.push_back('\0');
                break;
            }
            case FieldType::Logical:
                switch (bytes[0]) {
                    case 'T':
                    case 't':
                    case 'Y':
                    case 'y':
                        number(1);
                        break;
                    case 'F':
                    case 'f':
                    case 'N':
                    case 'n':
                        number(0);
                        break;
                    case ' ':
                    case '?':
                    case '\0':
                        key.push_back('\0');
                        break;
                    default:
                        table.decode(column.column, bytes);  // reports the damage
                        key.push_back('\0');
                        break;
                }
                break;
            case FieldType::Memo:
                key.push_back('\0');
                break;
        }
    }
    if (column.descending)
        for (size_t i = from; i < key.size(); ++i) key[i] = static_cast<char>(~key[i]);
}

// A sort's key of one record: its first bytes beside it, the rest in the keys' buffer.
constexpr quint32 kWords = 3;
constexpr quint32 kPrefix = kWords * 8;
struct SortEntry {
    std::uint64_t prefix[kWords];  // the key's first bytes, the first in the highest of the first word
    quint32 at;                    // where the key starts in the buffer
    quint32 length;
};

// The room of the sorts of this thread, kept from one to the next up to a bound: a result sorted
// again fills no fresh memory.
struct SortRoom {
    static constexpr size_t kKeptBytes = size_t(64) << 20;
    static constexpr size_t kSample = 2048;  // entries after which the rest is reserved
    std::string keys;
    std::vector<SortEntry> entries;

    // Room for the rest of a scan at the pace of its first records (read of count): growing by
    // doubling would copy the keys and touch twice the memory.
    void reserveFor(quint32 read, quint32 count) {
        const double share = double(count) / double(read) * 1.1;
        entries.reserve(size_t(double(entries.size()) * share) + 16);
        keys.reserve(size_t(double(keys.size()) * share) + 256);
    }
    // Empty for the next sort, the memory kept up to the bound.
    void done() {
        if (keys.capacity() > kKeptBytes) keys = std::string();
        if (entries.capacity() * sizeof(SortEntry) > kKeptBytes) entries = std::vector<SortEntry>();
        keys.clear();
        entries.clear();
    }
};

// The live records that pass the prefilters, in the order of the columns, record order among equal
// ones (as SQLite's sorter keeps the order it is fed): each record's key bytes, its number last, in one
// buffer; the first 24 bytes of each beside it, so that most comparisons (a date and a short text, say)
// read no further and touch no key in the buffer.
std::vector<quint32> sortedRecords(const DbfVtab* vtab, const DbfTable& table,
                                   const QList<GroupColumn>& columns, const std::vector<Prefilter>& filters) {
    thread_local SortRoom room;  // empty between sorts
    struct Done {
        SortRoom& room;
        ~Done() { room.done(); }
    } done{room};
    std::string& keys = room.keys;
    std::vector<SortEntry>& entries = room.entries;
    const quint32 count = table.recordCount();
    // Read in file order through a room of its own: the records wanted are kept, and read again
    // from there in the order found, the others fill no memory.
    DbfTable::Pass pass;
    for (quint32 recno = 1; recno <= count; ++recno) {
        const char* record = table.passRecord(recno, pass);
        if (record[0] == kDeletedMark || !passesAll(filters, table, record)) continue;
        table.keep(recno, pass);
        const size_t at = keys.size();
        for (const GroupColumn& column : columns) appendSortKey(keys, vtab, table, recno, record, column);
        for (int shift = 24; shift >= 0; shift -= 8)
            keys.push_back(static_cast<char>((recno >> shift) & 0xFF));
        if (keys.size() > std::numeric_limits<quint32>::max()) throw std::bad_alloc();
        entries.push_back({{}, quint32(at), quint32(keys.size() - at)});
        if (entries.size() == SortRoom::kSample) room.reserveFor(recno, count);
    }
    for (SortEntry& entry : entries) {
        const auto* key = reinterpret_cast<const unsigned char*>(keys.data() + entry.at);
        for (quint32 i = 0; i < kPrefix; ++i)
            entry.prefix[i / 8] = (entry.prefix[i / 8] << 8) | (i < entry.length ? key[i] : 0);
    }
    // Every key ends in its record's number, so no two are equal.
    std::sort(entries.begin(), entries.end(), [&](const SortEntry& a, const SortEntry& b) {
        for (quint32 w = 0; w < kWords; ++w)
            if (a.prefix[w] != b.prefix[w]) return a.prefix[w] < b.prefix[w];
        const quint32 shorter = std::min(a.length, b.length);
        if (shorter <= kPrefix) return a.length < b.length;
        const int order =
            std::memcmp(keys.data() + a.at + kPrefix, keys.data() + b.at + kPrefix, shorter - kPrefix);
        return order != 0 ? order < 0 : a.length < b.length;
    });
    std::vector<quint32> order;
    order.reserve(entries.size());
    for (const SortEntry& entry : entries) {
        const auto* key = reinterpret_cast<const unsigned char*>(keys.data() + entry.at + entry.length - 4);
        order.push_back((quint32(key[0]) << 24) | (quint32(key[1]) << 16) | (quint32(key[2]) << 8) | key[3]);
    }
    return order;
}

int dbfFilter(sqlite3_vtab_cursor* base, int indexNumber, const char* indexText, int argc,
              sqlite3_value** argv) {
    return guarded(base->pVtab, [&] {
        auto* cursor = static_cast<DbfCursor*>(base);
        const quint32 count = cursor->table->recordCount();
        cursor->grouped = false;
        cursor->inFileOrder = false;
        cursor->filters.clear();
        const QString plan = indexText ? QString::fromUtf8(indexText) : QString();
        const qsizetype split = plan.indexOf(u';');
        if (indexNumber != kOneRecord && split >= 0)
            cursor->filters = prefilters(vtabOf(base), plan.left(split), argc, argv);
        if ((indexNumber == kGroupedScan || indexNumber == kSortedScan) && split >= 0) {
            QList<GroupColumn> columns;
            for (const QString& column : plan.mid(split + 1).split(u','))
                columns.append({column.chopped(1).toInt(), column.endsWith(u'd')});
            cursor->grouped = true;
            cursor->order = indexNumber == kSortedScan
                                ? sortedRecords(vtabOf(base), *cursor->table, columns, cursor->filters)
                                : groupedRecords(vtabOf(base), *cursor->table, columns, cursor->filters);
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
        cursor->inFileOrder = true;
        skipDeleted(cursor);
        return SQLITE_OK;
    });
}

int dbfNext(sqlite3_vtab_cursor* base) {
    return guarded(base->pVtab, [&] {
        auto* cursor = static_cast<DbfCursor*>(base);
        if (cursor->grouped) {
            if (++cursor->at < cursor->order.size()) cursor->recno = cursor->order[cursor->at];
            // Records in another order than the file's lie here and there in memory: the one after
            // the next is asked for now, while SQLite reads this one.
            const std::vector<quint32>& order = cursor->order;
            if (cursor->at + 2 < order.size())
                cursor->table->prefetch(order[cursor->at + 2],
                                        cursor->at + 3 < order.size() ? order[cursor->at + 3] : 0);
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
        const char* bytes = cursor->record() + vtab->offsets[column];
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
