/*
 * Serves a table or a query's result as a cursor that moves, searches and edits one record at a
 * time. Dynaset::open chooses the shape: record numbers of a table or one-table SELECT, whose
 * values are read live, or a read-only copy of any other result. The public methods mostly hand
 * over to Impl, whose moves and finds first drop an unfinished edit, then take in changes by
 * others, then set the position. Edits gather in a buffer from addNew or edit until update writes
 * them under a table lock. The connection lists its open dynasets by plain pointer, so closing
 * must take this one off the list.
 */
#include "platform/dbase/dynaset.h"

#include <sqlite3.h>

#include <QRegularExpression>
#include <algorithm>
#include <optional>
#include <vector>

#include "platform/dbase/connection.h"
#include "platform/dbase/connection_impl.h"
#include "platform/dbase/db_error.h"
#include "platform/dbase/dbf_format.h"
#include "platform/dbase/dbf_table.h"
#include "platform/dbase/dbf_vtab.h"
#include "platform/dbase/jet_dialect.h"
#include "platform/dbase/sql_session.h"
#include "platform/dbase/table_access.h"
#include "platform/dbase/transaction.h"

namespace vestaro::dbase {

namespace {

const QString kNoCurrentRecord = QStringLiteral("Nessun record corrente");
const QString kClosed = QStringLiteral("Oggetto non valido o non più impostato.");
const QString kReadOnly = QStringLiteral("Impossibile aggiornare. Database o oggetto di sola lettura.");
const QString kRecordDeleted = QStringLiteral("Il record è stato eliminato.");
const QString kNoEdit = QStringLiteral("Update o CancelUpdate senza AddNew o Edit.");
const QString kBadBookmark = QStringLiteral("Segnalibro non valido.");

// A bare table name ("homebil", "[tabCAT]") rather than a statement.
std::optional<QString> bareTableName(const QString& source) {
    // Brackets may hold anything but brackets, so "[my table]" gives "my table" in group 1, while
    // "homebil" lands in group 2. "select * from x" has inner spaces and no brackets, so it does
    // not match and is run as SQL.
    static const QRegularExpression name(QStringLiteral(R"(^\s*(?:\[([^\[\]]+)\]|([A-Za-z0-9_$]+))\s*$)"));
    const QRegularExpressionMatch match = name.match(source);
    if (!match.hasMatch()) return std::nullopt;
    // The bracketed group needs at least one character, so an empty group 1 means the plain form
    // matched.
    return match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
}

// Steps a prepared statement to its next row; false at its end. Throws DbError on failure.
bool step(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // SQLite keeps the message per connection, so it is read here, before another call on the
    // handle can replace it.
    throw DbError(QStringLiteral("Errore nell'esecuzione dell'istruzione: %1")
                      .arg(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(statement)))));
}

// Finalizes the statement a variable holds when it goes out of scope.
struct StatementGuard {
    // A reference, so the guard can be made while the variable is still null and covers whatever
    // statement is put there later. Declare it after the variable it watches.
    sqlite3_stmt*& statement;
    ~StatementGuard() {
        if (statement) sqlite3_finalize(statement);
    }
    // Finalizes the statement now.
    void finalize() {
        sqlite3_finalize(statement);
        // Null keeps the destructor from finalizing the same statement twice, and lets open put a
        // second statement in the variable under the same guard.
        statement = nullptr;
    }
};

}  // namespace

// The state behind a Dynaset. A null owner means closed, and open sets it only once the rows are
// loaded. Positions are indexes into the rows, not record numbers, so code that adds or removes
// keys must also keep the position in step.
struct Dynaset::Impl {
    enum class Kind {
        Table,     // every live record of one table, in record order
        Keyset,    // the record numbers of a one-table SELECT, values read live
        Snapshot,  // the rows of any other SELECT, copied when opened
    };
    // With None, value reads the record. With Edit it looks in the buffer first and then in the
    // record; with Add, a field not yet set reads as a null value and no record is touched.
    enum class EditMode { None, Edit, Add };

    // Where the dynaset stands.
    struct Position {
        qsizetype row = -1;        // index into the rows; -1 at BOF, rowCount() at EOF
        bool current = false;      // row holds the current record
        bool bof = true;           // before the first row
        bool eof = true;           // after the last row
        bool afterDelete = false;  // the current record was deleted; row is the index of the next one
    };

    std::shared_ptr<Connection> connection;  // kept open while the dynaset is
    Connection::Impl* owner = nullptr;       // its state, while open
    Kind kind = Kind::Table;
    FieldList fields;

    // Table and Keyset
    std::shared_ptr<DbfTable> table;
    QString tableName;             // as spelled on disk
    std::vector<quint32> keys;     // record numbers in result order
    // Each entry is a real field index: open falls back to a Snapshot when a column is not a field
    // of the table. For a Table it is simply 0, 1, 2 and so on.
    std::vector<int> tableField;   // the table's field index of each result field
    // Kept so that value need not look the offset up at each read; good only while the table's
    // layout version equals layout, which checkFile enforces.
    std::vector<int> fieldOffset;  // where each result field lies in a record of the layout taken
    quint64 layout = 0;            // the table's layout version the fields were taken from
    quint64 file = 0;              // the table's file version the record numbers belong to
    quint64 rollbacks = 0;         // the table's rollback serial the record numbers were checked against
    // Rows this dynaset deleted inside the transaction under way: their index and record number.
    std::vector<std::pair<size_t, quint32>> deletedHere;
    // For a Table, keys holds the records found live among 1 to scanned, in ascending order; the
    // binary searches rely on that order.
    quint32 scanned = 0;  // Table: records examined so far (later appends join the end)

    // Snapshot
    std::vector<QVariant> cells;  // row by row, fields.size() per row
    qsizetype rows = 0;
    QString findTable;     // temporary table of the rows, made by the first find
    FieldList findFields;  // its columns: the fields, a name given twice made unique

    Position at;
    // Changed only by a find that runs to its end; moves and edits leave it alone.
    bool noMatch = false;
    std::optional<quint32> lastModified;

    EditMode editMode = EditMode::None;
    // A record number rather than a row index, so the write reaches the same record even if the
    // rows shift meanwhile.
    quint32 editRecord = 0;                  // Edit: the record being changed
    // Holds a field at most once, because setValue overwrites an entry already there.
    QList<std::pair<int, QVariant>> buffer;  // by result field, in the order set
    Position beforeAdd;                      // Add: where to return after Update

    bool isOpen() const { return owner != nullptr; }

    void ensureOpen() const {
        if (!owner) throw DbError(kClosed);
    }

    // The order matters: a closed dynaset and a Snapshot have no table to ask, so both are turned
    // away before readOnly is called.
    void ensureUpdatable() const {
        ensureOpen();
        if (kind == Kind::Snapshot) throw DbError(kReadOnly);
        if (table->readOnly()) throw readOnlyTableError(tableName);
    }

    qsizetype rowCount() const { return kind == Kind::Snapshot ? rows : qsizetype(keys.size()); }

    // The result fields' places in a record, for the layout checkFile holds the table to.
    void takeOffsets() {
        // Needs table and tableField filled in first, and must go with the layout version recorded
        // beside it.
        fieldOffset.clear();
        for (const int field : tableField) fieldOffset.push_back(table->fieldOffset(field));
    }

    // Throws DbError when another file took the table's place since the record numbers were taken:
    // they would name other records.
    void checkFile() const {
        // The layout counts as well as the file, since fieldOffset would point at the wrong bytes
        // after a change of layout.
        if (table->fileVersion() != file || table->layoutVersion() != layout)
            throw DbError(QStringLiteral("La tabella \"%1\" è stata sostituita: occorre leggerla di nuovo.")
                              .arg(tableName));
    }

    // Takes in what others changed since the last look; a Table also takes in the records appended
    // since, and lets go of records a file put back shorter no longer has.
    void takeChanges() {
        if (kind == Kind::Snapshot) return;
        // The refresh comes first so that the versions and counts compared below are the current
        // ones. A Snapshot has left by now, as it follows no table.
        table->refresh();
        checkFile();
        if (table->rollbackSerial() != rollbacks) {
            // Done before the scan below, because it may lower scanned and so have the numbers
            // above the floor examined again.
            takeRollback();
        } else if (!Transaction::current()) {
            deletedHere.clear();  // the deletions are for good
        }
        // A Keyset keeps the rows its query chose; records appended by others do not join it.
        if (kind != Kind::Table) return;
        const quint32 count = table->recordCount();
        if (count < scanned) {
            // The keys ascend, so the cut is at the first number past the end: with count 8, the
            // keys 2, 5, 9, 10 become 2, 5.
            keys.erase(std::lower_bound(keys.begin(), keys.end(), count + 1), keys.end());
            scanned = count;
        }
        // Record numbers start at 1. The new ones exceed all those held, so appending keeps the
        // order. In open scanned is still 0, and this loop reads the whole table.
        for (quint32 recno = scanned + 1; recno <= count; ++recno) {
            if (!table->isDeleted(recno)) keys.push_back(recno);
        }
        scanned = count;
    }

    // After a rollback: records it took back leave the rows (their numbers may name other records
    // by now), and records this dynaset deleted inside it come back where they were.
    void takeRollback() {
        // The floor is asked for with the serial last seen, so this must come before the next line
        // overwrites it.
        const quint32 floor = table->rollbackFloor(rollbacks);
        rollbacks = table->rollbackSerial();
        // Remembered by number, since the erasing and inserting below shift the indexes.
        const std::optional<quint32> current =
            at.current ? std::optional<quint32>(keys[size_t(at.row)]) : std::nullopt;
        // A full pass rather than a binary search, because a Keyset is in the query's order, not
        // by number.
        keys.erase(std::remove_if(keys.begin(), keys.end(), [&](quint32 recno) { return recno > floor; }),
                   keys.end());
        if (kind == Kind::Table) scanned = std::min(scanned, floor);
        // Newest first, because each index was noted after the earlier deletions had closed up the
        // rows. From A B C D, deleting row 1 twice notes (1, B) and (1, C); putting back C and
        // then B at 1 gives A B C D again.
        for (auto it = deletedHere.rbegin(); it != deletedHere.rend(); ++it) {
            // Skips a record that the rollback did not bring back as a live one.
            if (it->second > table->recordCount() || table->isDeleted(it->second)) continue;
            // A Table must stay sorted by number, so the place is searched for; a Keyset has only
            // the noted index, held within the rows that remain.
            const auto place = kind == Kind::Table ? std::lower_bound(keys.begin(), keys.end(), it->second)
                                                   : keys.begin() + std::min(it->first, keys.size());
            keys.insert(place, it->second);
        }
        deletedHere.clear();
        const auto found = current ? std::find(keys.begin(), keys.end(), *current) : keys.end();
        // A current record that survived stays current at its new index. One that is gone leaves
        // the dynaset as after a delete, so moveNext tries the row that now stands there. A
        // position without a current record is not touched.
        if (found != keys.end())
            setCurrent(found - keys.begin());
        else if (at.current)
            at = Position{std::min(at.row, rowCount()), false, false, false, true};
    }

    bool live(qsizetype row) const {
        if (kind == Kind::Snapshot) return true;
        const quint32 recno = keys[size_t(row)];
        // The range is tested first, so that isDeleted is not asked about a number past the end of
        // the table.
        return recno <= table->recordCount() && !table->isDeleted(recno);
    }

    void setCurrent(qsizetype row) {
        // The row must be a valid index. Callers have checked that it is live, or have just found
        // it among the keys.
        at = Position{row, true, false, false, false};
        // A result in another order than the file's reads its records here and there: the next
        // one is asked for now, while this one is read.
        if (kind == Kind::Keyset && row + 1 < rowCount())
            table->prefetch(keys[size_t(row) + 1], row + 2 < rowCount() ? keys[size_t(row) + 2] : 0);
    }

    void dropBuffer() {
        // Drops unsaved values without an error: any move or find in the middle of an edit
        // abandons it.
        editMode = EditMode::None;
        buffer.clear();
    }

    // The first live row from start going by direction (+1 or -1); -1 when none.
    qsizetype liveFrom(qsizetype start, int direction) const {
        const qsizetype count = rowCount();
        // A start outside the rows gives -1 at once, so callers may pass -1 or rowCount(), as
        // moveLast does on an empty result.
        for (qsizetype row = start; row >= 0 && row < count; row += direction) {
            if (live(row)) return row;
        }
        return -1;
    }

    void moveFirst() {
        ensureOpen();
        dropBuffer();
        takeChanges();
        const qsizetype row = liveFrom(0, +1);
        if (row < 0) {
            // The default position has both bof and eof set, which is how a result without live
            // rows shows itself.
            at = Position{};
            return;
        }
        setCurrent(row);
    }

    void moveLast() {
        ensureOpen();
        dropBuffer();
        takeChanges();
        const qsizetype row = liveFrom(rowCount() - 1, -1);
        if (row < 0) {
            at = Position{};
            return;
        }
        setCurrent(row);
    }

    void moveNext() {
        ensureOpen();
        // Tested before the buffer is dropped, so a move refused at the end leaves an edit under
        // way intact.
        if (at.eof) throw DbError(kNoCurrentRecord);
        dropBuffer();
        takeChanges();
        // After a delete the next record has slid into at.row, so the search starts there; adding
        // 1 would skip it. From BOF, row -1 gives 0.
        const qsizetype start = at.afterDelete ? at.row : at.row + 1;
        const qsizetype row = liveFrom(start, +1);
        if (row < 0) {
            // Row rowCount() lets movePrevious come back to the last row. bof is set too only when
            // there are no rows at all.
            at = Position{rowCount(), false, rowCount() == 0, true, false};
            return;
        }
        setCurrent(row);
    }

    void movePrevious() {
        ensureOpen();
        if (at.bof) throw DbError(kNoCurrentRecord);
        dropBuffer();
        takeChanges();
        // The limit covers rows that have shrunk since the position was set. At the end of 5 rows
        // the search starts at 4; after a delete it starts just before the gap.
        const qsizetype row = liveFrom(std::min(at.row, rowCount()) - 1, -1);
        if (row < 0) {
            at = Position{-1, false, true, rowCount() == 0, false};
            return;
        }
        setCurrent(row);
    }

    // The current row; throws without one or when another dynaset deleted its record.
    qsizetype currentRow() const {
        ensureOpen();
        if (!at.current) throw DbError(kNoCurrentRecord);
        if (!live(at.row)) throw DbError(kRecordDeleted);
        return at.row;
    }

    int checkedField(int index) const {
        ensureOpen();
        if (index < 0 || index >= fields.size()) {
            throw DbError(QStringLiteral("Elemento non trovato in questo insieme: %1").arg(index));
        }
        return index;
    }

    // Ignores case, and the first field wins when a result gives the same name twice.
    int fieldByName(const QString& name) const {
        for (int i = 0; i < fields.size(); ++i) {
            if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
        }
        return -1;
    }

    int checkedField(const QString& name) const {
        ensureOpen();
        const int index = fieldByName(name);
        if (index < 0) throw DbError(QStringLiteral("Elemento non trovato in questo insieme: %1").arg(name));
        return index;
    }

    QVariant value(int index) const {
        checkedField(index);
        // Pending values hide the stored ones, so a caller reads back what it has just set before
        // update.
        if (editMode != EditMode::None) {
            for (const auto& [field, value] : buffer) {
                if (field == index) return value;
            }
            if (editMode == EditMode::Add) return {};
        }
        if (!at.current) throw DbError(kNoCurrentRecord);
        if (kind == Kind::Snapshot) return cells[size_t(at.row * fields.size() + index)];
        // Values are read live, so the table must still be the one the record number and the
        // offsets were taken from.
        checkFile();
        const quint32 recno = keys[size_t(at.row)];
        // The number is checked against the table's end before the record is read, and the mark in
        // its first byte before decoding, as the record may have gone since the move.
        if (recno > table->recordCount()) throw DbError(kRecordDeleted);
        const char* record = table->record(recno);
        if (record[0] == format::kDeletedMark) throw DbError(kRecordDeleted);
        return table->decode(tableField[size_t(index)], record + fieldOffset[size_t(index)]);
    }

    // The rows matching a criteria, as a flag per row of the result.
    std::vector<bool> matches(const QString& criteria, const QVariantList& params) {
        SqlSession& session = owner->sql();
        std::vector<bool> rowMatches(size_t(rowCount()), false);
        sqlite3_stmt* statement = nullptr;
        StatementGuard guard{statement};
        if (kind == Kind::Snapshot) {
            makeFindTable(session);
            const JetStatement find(
                QStringLiteral("select rowid from %1 where (%2)").arg(findTable, criteria));
            statement = session.prepare(find.translate({JetTable{findTable, findFields}}).sql, params);
            while (step(statement)) {
                // The temporary table numbers its rows from 1, the result from 0.
                const qint64 row = sqlite3_column_int64(statement, 0) - 1;
                if (row >= 0 && row < rows) rowMatches[size_t(row)] = true;
            }
            return rowMatches;
        }
        const QString select = QStringLiteral("select * from [%1] where (%2)").arg(tableName, criteria);
        // Lives until the method returns, so the tables stay locked while the statement is
        // stepped.
        TableAccess access;
        owner->lockTables(access, select);
        const TranslatedQuery query = session.translate(select);
        owner->useTables(query.tables);
        statement = session.prepare(query.singleTable ? query.keySql : query.sql, params);
        // One flag per record number; the extra place is there because numbers start at 1 and slot
        // 0 stays unused.
        std::vector<bool> recordMatches(size_t(table->recordCount()) + 1, false);
        while (step(statement)) {
            const qint64 recno = sqlite3_column_int64(statement, 0);
            if (recno > 0 && recno < qint64(recordMatches.size())) recordMatches[size_t(recno)] = true;
        }
        // Carries the flags from record numbers over to rows: with keys 7, 3 and only record 3
        // matching, the flags are false, true. A find thus goes in the result's order, whatever
        // order the statement returned.
        for (size_t row = 0; row < keys.size(); ++row) {
            if (keys[row] < recordMatches.size()) rowMatches[row] = recordMatches[keys[row]];
        }
        return rowMatches;
    }

    // Snapshot: copies the rows into a temporary table, row n as rowid n, columns named as the fields.
    void makeFindTable(SqlSession& session) {
        // Made once and used again by later finds, since a Snapshot's rows never change.
        if (!findTable.isEmpty()) return;
        // Shared by all dynasets, so two Snapshots on one session do not get the same table name.
        static quint64 counter = 0;
        const QString name = QStringLiteral("vestaro_snapshot_%1").arg(++counter);
        QStringList declared, quoted, marks;
        findFields = fields;
        for (qsizetype i = 0; i < findFields.size(); ++i) {
            FieldDef& field = findFields[i];
            // Columns need distinct names: a nameless third one becomes c3, and a second "ID"
            // after "id" becomes "ID_". Only earlier columns are compared, and these already carry
            // their final names.
            QString column = field.name.isEmpty() ? QStringLiteral("c%1").arg(i + 1) : field.name;
            auto taken = [&] {
                for (qsizetype j = 0; j < i; ++j) {
                    if (findFields[j].name.compare(column, Qt::CaseInsensitive) == 0) return true;
                }
                return false;
            };
            while (taken()) column += u'_';
            field.name = column;
            // Text columns get the collation of C and M columns, so a criteria here ignores case
            // and accents as it does on a table.
            const bool text = field.type == FieldType::Character || field.type == FieldType::Memo;
            quoted << quoteName(column);
            declared << quoted.last() +
                            (text ? QStringLiteral(" COLLATE ") + QLatin1String(kTextCollation) : QString());
            marks << QStringLiteral("?");
        }
        auto run = [&](const QString& sql, const QVariantList& params) {
            sqlite3_stmt* statement = session.prepare(sql, params);
            StatementGuard guard{statement};
            step(statement);
        };
        const QString comma = QStringLiteral(", ");
        // The three parts are filled in by one arg call, which does not look for markers inside
        // inserted text, so a "%1" in a column name stays as it is.
        const QString insert = QStringLiteral("INSERT INTO temp.%1 (rowid, %2) VALUES (?, %3)")
                                   .arg(name, quoted.join(comma), marks.join(comma));
        // In one transaction, so that a failure leaves no table behind.
        run(QStringLiteral("BEGIN"), {});
        try {
            run(QStringLiteral("CREATE TEMP TABLE %1 (%2)").arg(name, declared.join(comma)), {});
            for (qsizetype row = 0; row < rows; ++row) {
                QVariantList values{row + 1};
                for (qsizetype field = 0; field < fields.size(); ++field) {
                    values << cells[size_t(row * fields.size() + field)];
                }
                run(insert, values);
            }
            run(QStringLiteral("COMMIT"), {});
        } catch (const DbError&) {
            // Its result is ignored on purpose here, so that the error thrown on is the one that
            // stopped the copy.
            sqlite3_exec(session.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
        // Set only after the commit, so a failed copy is tried afresh by the next find.
        findTable = name;
    }

    bool find(qsizetype start, const QString& criteria, const QVariantList& params) {
        ensureOpen();
        dropBuffer();
        takeChanges();
        // The criteria is evaluated over the whole result at each call; start only decides where
        // the search through the flags begins.
        const std::vector<bool> rowMatches = matches(criteria, params);
        for (qsizetype row = std::max<qsizetype>(start, 0); row < rowCount(); ++row) {
            if (rowMatches[size_t(row)] && live(row)) {
                setCurrent(row);
                noMatch = false;
                return true;
            }
        }
        // Without a match no row is made current, so the position stays as takeChanges left it.
        noMatch = true;
        return false;
    }

    void close() {
        if (!owner) return;
        // The table is dropped through the session, which is reached by owner, so this comes
        // before owner is cleared. Without a session there is nothing to drop it from.
        if (!findTable.isEmpty() && owner->session) {
            sqlite3_exec(owner->session->handle(),
                         QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(findTable).toUtf8(), nullptr,
                         nullptr, nullptr);
        }
        owner = nullptr;
        dropBuffer();
        at = Position{};
        keys = {};
        cells = {};
        table.reset();
    }
};

// Locks the tables, loads the rows, and only then sets owner, moves to the first row and joins the
// connection's list. A failure on the way throws with nothing added to that list.
std::unique_ptr<Dynaset> Dynaset::open(const std::shared_ptr<Connection>& connection, const QString& source,
                                       const QVariantList& params) {
    if (!connection) throw DbError(kClosed);
    Connection::Impl* owner = connection->d.get();
    owner->ensureOpen();
    auto d = std::make_unique<Impl>();
    d->connection = connection;
    QStringList tables;
    // The tables stay locked while their rows are read.
    TableAccess access;

    if (const std::optional<QString> name = bareTableName(source)) {
        d->kind = Impl::Kind::Table;
        tables << *name;
        owner->checkTables(tables);
        d->table = owner->table(*name);
        access.read(d->table);
        d->tableName = d->table->name();
        d->fields = d->table->fields();
        // The versions and the serial must be noted before takeChanges, which compares the table
        // with them and throws on a difference.
        d->layout = d->table->layoutVersion();
        d->file = d->table->fileVersion();
        d->rollbacks = d->table->rollbackSerial();
        for (int i = 0; i < d->fields.size(); ++i) d->tableField.push_back(i);
        d->takeOffsets();
        // Room for each record; the space of deleted ones is given back after the scan.
        d->keys.reserve(d->table->recordCount());
        d->takeChanges();
        d->keys.shrink_to_fit();
    } else {
        SqlSession& session = owner->sql();
        owner->lockTables(access, source);
        const TranslatedQuery query = session.translate(source);
        tables = query.tables;
        owner->checkTables(tables);
        sqlite3_stmt* statement = session.prepare(query.sql, params);
        StatementGuard guard{statement};
        const int columns = sqlite3_column_count(statement);

        // A one-table result keeps record numbers when each of its columns is a field of the table.
        if (query.singleTable && query.tables.size() == 1) {
            auto table = owner->openTable(owner->tableFile(query.tables.first()));
            std::vector<int> tableField;
            // Maps each result column to a table field, "*" standing for all of them: on a table
            // of 3 fields, "*" and then its second field give 0, 1, 2, 1.
            for (const QString& column : query.columns) {
                if (column == QStringLiteral("*")) {
                    for (int i = 0; i < table->fields().size(); ++i) tableField.push_back(i);
                } else {
                    tableField.push_back(table->fieldIndex(column));
                }
            }
            // A -1 marks a column that is no field, and a differing count means the columns could
            // not be paired one to one; either way the rows are copied instead.
            const bool fieldsOnly = int(tableField.size()) == columns &&
                                    std::find(tableField.begin(), tableField.end(), -1) == tableField.end();
            if (fieldsOnly) {
                d->kind = Impl::Kind::Keyset;
                d->table = table;
                d->tableName = table->name();
                d->layout = table->layoutVersion();
                d->file = table->fileVersion();
                d->rollbacks = table->rollbackSerial();
                d->tableField = std::move(tableField);
                d->takeOffsets();
                for (int i = 0; i < columns; ++i) {
                    FieldDef field = table->fields()[d->tableField[size_t(i)]];
                    // Type and size come from the table, but the name from the statement, so an
                    // alias in the SELECT is what callers see.
                    field.name = QString::fromUtf8(sqlite3_column_name(statement, i));
                    d->fields << field;
                }
                // The first statement served only for its columns and was not stepped. The key
                // query takes its place with the same parameters, under the same guard.
                guard.finalize();
                statement = session.prepare(query.keySql, params);
                while (step(statement)) d->keys.push_back(quint32(sqlite3_column_int64(statement, 0)));
                d->keys.shrink_to_fit();
            }
        }
        // Reached with the first statement still waiting to be run.
        if (d->kind != Impl::Kind::Keyset) {
            d->kind = Impl::Kind::Snapshot;
            bool first = true;
            while (step(statement)) {
                if (first) {
                    for (int i = 0; i < columns; ++i) d->fields << SqlSession::columnField(statement, i);
                    first = false;
                }
                for (int i = 0; i < columns; ++i) d->cells.push_back(SqlSession::columnValue(statement, i));
                ++d->rows;
            }
            // A result without rows still needs its field list, which the loop had no chance to
            // take.
            if (first) {
                for (int i = 0; i < columns; ++i) d->fields << SqlSession::columnField(statement, i);
            }
            d->cells.shrink_to_fit();
        }
    }

    owner->useTables(tables);
    // Set before moveFirst, which throws on a dynaset without an owner.
    d->owner = owner;
    d->moveFirst();
    access.commit();
    std::unique_ptr<Dynaset> dynaset(new Dynaset(std::move(d)));
    // A plain pointer, not ownership: close removes it, and the destructor calls close.
    owner->dynasets.push_back(dynaset.get());
    return dynaset;
}

Dynaset::Dynaset(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}

Dynaset::~Dynaset() { close(); }

bool Dynaset::isOpen() const { return d->isOpen(); }

void Dynaset::close() {
    // A second close does nothing, so the destructor may follow an explicit one.
    if (!d->owner) return;
    auto& list = d->owner->dynasets;
    // Must come before d->close(), which clears the owner the list belongs to.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    d->close();
    // The connection may end here when this dynaset held its last reference.
    std::shared_ptr<Connection> connection = std::move(d->connection);
}

bool Dynaset::updatable() const {
    d->ensureOpen();
    return d->kind != Impl::Kind::Snapshot && !d->table->readOnly();
}

void Dynaset::moveFirst() { d->moveFirst(); }

void Dynaset::moveLast() { d->moveLast(); }

void Dynaset::moveNext() { d->moveNext(); }

void Dynaset::movePrevious() { d->movePrevious(); }

bool Dynaset::eof() const {
    d->ensureOpen();
    // After a delete both eof and bof are false although no record is current, even if the last
    // row was deleted; the next move settles it.
    return d->at.eof;
}

bool Dynaset::bof() const {
    d->ensureOpen();
    return d->at.bof;
}

int Dynaset::recordCount() const {
    d->ensureOpen();
    d->takeChanges();
    // Counts the rows held, which may include records deleted elsewhere that the moves pass over.
    return int(d->rowCount());
}

int Dynaset::absolutePosition() const {
    d->ensureOpen();
    return d->at.current ? int(d->at.row) : -1;
}

bool Dynaset::findFirst(const QString& criteria, const QVariantList& params) {
    return d->find(0, criteria, params);
}

bool Dynaset::findNext(const QString& criteria, const QVariantList& params) {
    d->ensureOpen();
    // After a delete the row that slid into place has not been looked at yet, so it is included;
    // otherwise the search starts past the current one.
    const qsizetype start = d->at.afterDelete ? d->at.row : d->at.row + 1;
    return d->find(start, criteria, params);
}

bool Dynaset::noMatch() const {
    d->ensureOpen();
    return d->noMatch;
}

Dynaset::Bookmark Dynaset::bookmark() const {
    const qsizetype row = d->currentRow();
    // Table and Keyset give the record number, which still holds when rows shift; a Snapshot gives
    // the row counted from 1.
    return d->kind == Impl::Kind::Snapshot ? Bookmark(row + 1) : d->keys[size_t(row)];
}

void Dynaset::setBookmark(Bookmark mark) {
    d->ensureOpen();
    qsizetype row = -1;
    if (d->kind == Impl::Kind::Snapshot) {
        if (mark >= 1 && qsizetype(mark) <= d->rows) row = qsizetype(mark) - 1;
    } else if (d->kind == Impl::Kind::Table) {
        // A Table's keys ascend, so a binary search will do; a Keyset below needs a full one.
        const auto found = std::lower_bound(d->keys.begin(), d->keys.end(), mark);
        if (found != d->keys.end() && *found == mark) row = found - d->keys.begin();
    } else {
        const auto found = std::find(d->keys.begin(), d->keys.end(), mark);
        if (found != d->keys.end()) row = found - d->keys.begin();
    }
    // Both checks come before anything changes, so a refused bookmark leaves the position and any
    // edit as they were.
    if (row < 0) throw DbError(kBadBookmark);
    if (!d->live(row)) throw DbError(kRecordDeleted);
    d->dropBuffer();
    d->setCurrent(row);
}

Dynaset::Bookmark Dynaset::lastModified() const {
    d->ensureOpen();
    if (!d->lastModified) throw DbError(kNoCurrentRecord);
    return *d->lastModified;
}

int Dynaset::fieldCount() const {
    d->ensureOpen();
    return int(d->fields.size());
}

const FieldDef& Dynaset::field(int index) const { return d->fields[d->checkedField(index)]; }

int Dynaset::fieldIndex(const QString& name) const {
    d->ensureOpen();
    return d->fieldByName(name);
}

QVariant Dynaset::value(int index) const { return d->value(index); }

QVariant Dynaset::value(const QString& name) const { return d->value(d->checkedField(name)); }

void Dynaset::addNew() {
    d->ensureUpdatable();
    // A second addNew in a row starts again with an empty buffer but keeps the position noted by
    // the first.
    if (d->editMode != Impl::EditMode::Add) d->beforeAdd = d->at;
    d->dropBuffer();
    d->editMode = Impl::EditMode::Add;
}

void Dynaset::edit() {
    d->ensureUpdatable();
    if (d->editMode == Impl::EditMode::Add) d->at = d->beforeAdd;
    d->dropBuffer();
    // The buffer is already dropped when currentRow throws for want of a live record, so a failed
    // edit leaves no edit under way.
    d->editRecord = d->keys[size_t(d->currentRow())];
    d->editMode = Impl::EditMode::Edit;
}

void Dynaset::setValue(int index, const QVariant& value) {
    d->ensureUpdatable();
    d->checkedField(index);
    if (d->editMode == Impl::EditMode::None) throw DbError(kNoEdit);
    for (auto& [field, buffered] : d->buffer) {
        if (field == index) {
            buffered = value;
            return;
        }
    }
    d->buffer.append({index, value});
}

void Dynaset::setValue(const QString& name, const QVariant& value) { setValue(d->checkedField(name), value); }

void Dynaset::update() {
    d->ensureUpdatable();
    if (d->editMode == Impl::EditMode::None) throw DbError(kNoEdit);
    if (d->editMode == Impl::EditMode::Add) {
        // One value per table field, null where nothing was set. With tableField 2, 0, a value set
        // on result field 0 goes to table field 2.
        QList<QVariant> values(d->table->fields().size());
        for (const auto& [field, value] : d->buffer) values[d->tableField[size_t(field)]] = value;
        TableAccess access;
        access.write(d->table);
        // Checked once the write lock is asked for, so the test and the write see the same file.
        // If anything throws, the buffer stays, because it is dropped only at the end.
        d->checkFile();
        const quint32 recno = d->table->append(values);
        access.commit();
        if (d->kind == Impl::Kind::Table) {
            // The scan picks up the new record together with those others appended; adding it by
            // hand would leave scanned behind and list it twice later.
            d->takeChanges();
        } else {
            // A Keyset takes the new record at its end, whether or not it meets the query's
            // condition.
            d->keys.push_back(recno);
        }
        d->lastModified = recno;
        // The new record does not become current; lastModified serves as the bookmark to reach it.
        d->at = d->beforeAdd;
    } else {
        TableAccess access;
        access.write(d->table);
        d->checkFile();
        // Asked again at write time, since another user may have deleted the record after edit was
        // called.
        if (d->editRecord > d->table->recordCount() || d->table->isDeleted(d->editRecord))
            throw DbError(kRecordDeleted);
        QList<std::pair<int, QVariant>> changes;
        for (const auto& [field, value] : d->buffer) changes.append({d->tableField[size_t(field)], value});
        // An edit with nothing set writes nothing, yet still ends normally and sets lastModified.
        if (!changes.isEmpty()) d->table->update(d->editRecord, changes);
        access.commit();
        d->lastModified = d->editRecord;
    }
    d->dropBuffer();
}

void Dynaset::cancelUpdate() {
    d->ensureOpen();
    if (d->editMode == Impl::EditMode::None) throw DbError(kNoEdit);
    if (d->editMode == Impl::EditMode::Add) d->at = d->beforeAdd;
    d->dropBuffer();
}

bool Dynaset::editing() const {
    d->ensureOpen();
    return d->editMode != Impl::EditMode::None;
}

void Dynaset::deleteRecord() {
    d->ensureUpdatable();
    if (d->editMode == Impl::EditMode::Add) d->at = d->beforeAdd;
    d->dropBuffer();
    const qsizetype row = d->currentRow();
    TableAccess access;
    access.write(d->table);
    d->checkFile();
    d->table->markDeleted(d->keys[size_t(row)]);
    access.commit();
    // Noted only inside a transaction, for takeRollback to undo, and before the erase, while the
    // row still holds this record's number.
    if (Transaction::current()) d->deletedHere.emplace_back(size_t(row), d->keys[size_t(row)]);
    d->keys.erase(d->keys.begin() + row);
    // The same index now names the next record: deleting row 3 of 10 leaves 3, where moveNext
    // looks first. After the last row it equals rowCount(), and moveNext goes to the end.
    d->at = Impl::Position{row, false, false, false, true};
}

}  // namespace vestaro::dbase
