#include "platform/dbase/dbf_table.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/dbase/db_error.h"
#include "platform/dbase/dbf_format.h"
#include "platform/dbase/dbf_header.h"
#include "platform/dbase/dbf_table_impl.h"
#include "platform/dbase/dbf_values.h"
#include "platform/dbase/file_io.h"
#include "platform/dbase/file_replace.h"
#include "platform/dbase/folder_recovery.h"
#include "platform/dbase/held_file.h"
#include "platform/dbase/table_access.h"
#include "platform/dbase/table_files.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/folders.h"

namespace vestaro::dbase {

using namespace format;

namespace {

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

[[noreturn]] void readFailed(const QString& path, const QString& why) {
    throw DbError(QStringLiteral("Errore di lettura del file \"%1\": %2.").arg(shown(path), why));
}

[[noreturn]] void writeFailed(const QString& path, const QString& why) {
    throw DbError(QStringLiteral("Errore di scrittura del file \"%1\": %2.").arg(shown(path), why));
}

void put32(char* p, quint32 v) {
    for (int i = 0; i < 4; ++i) p[i] = char((v >> (8 * i)) & 0xFF);
}

bool hasDbfSuffix(const QString& path) { return path.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive); }

// The table file a path names, with or without ".dbf"; empty when there is none.
QString findTable(const QString& path) {
    if (hasDbfSuffix(path)) return findFileIgnoringCase(path);
    const QString withSuffix = findFileIgnoringCase(path + QLatin1String(".dbf"));
    return withSuffix.isEmpty() ? findFileIgnoringCase(path) : withSuffix;
}

// The memo file's name beside a table: ".dbt" in the case of the table's ".dbf".
QString memoPathFor(const QString& tablePath) {
    if (hasDbfSuffix(tablePath)) {
        const bool upper = tablePath.endsWith(QLatin1String(".DBF"));
        return tablePath.left(tablePath.size() - 4) + (upper ? QLatin1String(".DBT") : QLatin1String(".dbt"));
    }
    return tablePath + QLatin1String(".dbt");
}

std::unique_ptr<FileIo> openExisting(const QString& path, bool readOnly = false) {
    QString why;
    std::unique_ptr<FileIo> io = openFile(path, readOnly ? OpenMode::ReadOnly : OpenMode::Existing, &why);
    if (!io) throw DbError(QStringLiteral("Impossibile aprire il file \"%1\": %2.").arg(shown(path), why));
    return io;
}

// Bytes at offset, as many as the file holds up to length; throws DbError on a failed read.
QByteArray readAt(FileIo& io, const QString& path, qint64 offset, qint64 length) {
    QByteArray bytes(length, '\0');
    const qint64 n = readFully(io, offset, bytes.data(), length);
    if (n < 0) readFailed(path, io.errorText());
    bytes.resize(n);
    return bytes;
}

using Registry = QHash<QString, std::weak_ptr<DbfTable>>;
Registry& registry() {
    static Registry tables;
    return tables;
}

// A file's place in the register of open tables; a read-only table of it has a place of its own.
QString registryKey(const QString& file, bool readOnly) {
    return readOnly ? QStringLiteral("ro:") + fileKey(file) : fileKey(file);
}

constexpr qint64 kPageBytes = 1 << 16;  // a page holds the records of about this many bytes

}  // namespace

// ---- reading and taking in outside changes ----

void DbfTable::Impl::openFiles() {
    dbf = openExisting(path, readOnly);
    dbt.reset();
    dbfStamp = FileStamp{};
    dbtStamp = FileStamp{};
}

void DbfTable::Impl::readHeader() {
    try {
        readHeaderOnce();
    } catch (const DbError&) {
        // Read without a lock while another process wrote: the file is damaged only if it stays so
        // once no writer is at work, and whatever a writer that died left half done is put back.
        if (lock != LockKind::None) throw;
        if (mayRecover() && recoveryPending(folder)) recoverFolder(folder);
        if (!held::lockWithin(*dbf, LockKind::Shared))
            throw DbError(QStringLiteral("Impossibile utilizzare \"%1\": file già in uso.").arg(name()));
        try {
            readHeaderOnce();
        } catch (...) {
            dbf->tryLock(LockKind::None);
            throw;
        }
        dbf->tryLock(LockKind::None);
    }
}

void DbfTable::Impl::readHeaderOnce() {
    // Each header before its file's size: a writer writes records and memos before the header that
    // counts them, so a size taken after the header holds all it counts.
    const FileStamp stamp = dbf->stamp();
    const QByteArray bytes = readAt(*dbf, path, 0, kMaxHeaderBytes);
    const qint64 size = dbf->size();
    if (size < 0) readFailed(path, dbf->errorText());
    TableHeader read = parseHeader(bytes.constData(), std::min<qint64>(bytes.size(), size), size, path);
    if (!read.sameLayout(header)) {
        if (!header.fields.isEmpty()) ++layoutVersion;
        header = read;
        // A power of two, so that finding a record's page takes no division.
        pageShift = 0;
        while ((qint64(2) << pageShift) * header.recordLength <= kPageBytes) ++pageShift;
        perPage = quint32(1) << pageShift;
        pages.clear();
        memory.setPageBytes(size_t(perPage) * size_t(header.recordLength));
    }
    header.count = read.count;
    header.date = read.date;
    diskCount = count = read.count;
    spilled = 0;
    dropPages();
    // The room of the pages stays for reading them again, as far as the file now goes.
    memory.releaseFrom((diskCount + perPage - 1) / perPage);
    memoStarts.reset();
    dbfStamp = stamp;

    if (!header.hasMemo) {
        dbt.reset();
        memoPath.clear();
        return;
    }
    if (!dbt) {
        memoPath = findFileIgnoringCase(memoPathFor(path));
        if (memoPath.isEmpty())
            throw DbError(QStringLiteral("Manca il file memo \"%1\".").arg(shown(memoPathFor(path))));
        dbt = openExisting(memoPath, readOnly);
    }
    // Taken in only once read whole, so that a damaged memo file is refused at every look, not only the
    // first.
    const FileStamp memoStamp = dbt->stamp();
    const QByteArray first = readAt(*dbt, memoPath, 0, kMemoBlockSize);
    const qint64 memoSize = dbt->size();
    if (memoSize < 0) readFailed(memoPath, dbt->errorText());
    memo = values::memoLayout(first.constData(), std::min<qint64>(first.size(), memoSize), memoSize,
                              header.version == kVersionMemoIV, memoPath);
    dbtStamp = memoStamp;
    dbtSize = memoSize;
}

bool DbfTable::Impl::pending() const {
    return count != diskCount || !dirty.empty() || !memoPending.isEmpty();
}

void DbfTable::Impl::refresh() {
    if (pending()) return;
    // One look at the open file tells whether it changed, or lost its name to another file.
    const FileStamp open = dbf->stamp();
    if (open == dbfStamp && open.links > 0 && !readDuringCommit) return;
    look();
}

void DbfTable::Impl::look() {
    if (pending()) return;
    const FileStamp onDisk = stampOf(path);
    if (onDisk.size < 0) throw DbError(QStringLiteral("Il file \"%1\" non esiste più.").arg(shown(path)));
    const bool memoReplaced = dbt && !stampOf(memoPath).sameFile(dbtStamp);
    if (!onDisk.sameFile(dbfStamp) || memoReplaced) {
        reopen();
        return;
    }
    const bool memoChanged = dbt && dbt->stamp() != dbtStamp;
    const bool changed = dbf->stamp() != dbfStamp || memoChanged;
    if (!changed && !readDuringCommit) return;
    if (lock == LockKind::None && mayRecover() && recoveryPending(folder)) {
        // A writer died half way: the recovery runs under the lock first, then the table is read.
        takeLock(LockKind::Shared);
        dropLock(LockKind::Shared);
        return;
    }
    if (changed) readHeader();
    // Read without a lock while another process commits: what was read may never be committed, so
    // the next look checks again even if the file seems unchanged since.
    readDuringCommit = lock == LockKind::None && mayNeedRecovery(folder);
}

DbfTable::Impl::Page& DbfTable::Impl::page(quint32 recno) const {
    const quint32 index = (recno - 1) >> pageShift;
    if (index >= pages.size()) pages.resize(index + 1);
    Page& page = pages[index];
    const quint32 wanted = ((recno - 1) & (perPage - 1)) + 1;
    if (page.records < wanted && recno <= onDisk()) {
        // Only the records on disk are read; records appended since are already in the page.
        const quint32 first = index * perPage + 1;
        const quint32 fromDisk = std::min(perPage, onDisk() - first + 1);
        if (!page.bytes) page.bytes = pageBytes(index);
        const qint64 length = qint64(fromDisk) * header.recordLength;
        const qint64 n = readFully(*dbf, header.headerLength + qint64(first - 1) * header.recordLength,
                                   page.bytes, length);
        if (n < 0) readFailed(path, dbf->errorText());
        page.records = std::max(page.records, quint32(n / header.recordLength));
    }
    if (page.records < wanted)
        throw DbError(QStringLiteral("Il file \"%1\" è più corto di quanto dice: manca il record %2.")
                          .arg(shown(path))
                          .arg(recno));
    return page;
}

[[noreturn]] [[gnu::noinline]] void DbfTable::Impl::noRecord(quint32 recno) const {
    throw DbError(QStringLiteral("Il record %1 non esiste nel file \"%2\".").arg(recno).arg(shown(path)));
}

char* DbfTable::Impl::recordAt(quint32 recno) const {
    if (recno < 1 || recno > count) [[unlikely]]
        noRecord(recno);
    const quint32 index = (recno - 1) >> pageShift;
    const size_t at = size_t((recno - 1) & (perPage - 1)) * size_t(header.recordLength);
    // Most reads find their page in memory.
    if (index < pages.size()) {
        const Page& p = pages[index];
        if (((recno - 1) & (perPage - 1)) < p.records) [[likely]]
            return p.bytes + at;
    }
    return page(recno).bytes + at;
}

const char* DbfTable::Impl::readRecord(quint32 recno) const {
    if (recno < 1 || recno > count) [[unlikely]]
        noRecord(recno);
    const quint32 index = (recno - 1) >> pageShift;
    const quint32 slot = (recno - 1) & (perPage - 1);
    if (index < pages.size() && slot < pages[index].records) [[likely]]
        return pages[index].bytes + size_t(slot) * size_t(header.recordLength);
    // Kept records are those of the file as it was when the pages were last dropped, and no write of
    // this process changed them: a write reads the record's page first, which then answers.
    if (recno < kept.slotCount) {
        if (const quint32 at = kept.slot[recno])
            return kept.records + size_t(at - 1) * size_t(header.recordLength);
    }
    return page(recno).bytes + size_t(slot) * size_t(header.recordLength);
}

void DbfTable::Impl::Kept::clear() {
    memory.setPageBytes(0);
    index.setPageBytes(0);
    slot = nullptr;
    records = nullptr;
    slotCount = count = held = 0;
}

void DbfTable::Impl::dropPages() {
    pages.clear();
    ++pagesGeneration;
    kept.clear();
}

char* DbfTable::Impl::pageBytes(quint32 index) const {
    return memory.page(index, (onDisk() + perPage - 1) / perPage);
}

QString DbfTable::Impl::readMemo(const char* bytes) const {
    const quint64 block = values::memoBlock(bytes, path);
    if (block == 0) return {};
    const quint64 offset = block * quint64(memo.blockSize);
    const quint64 pendingFrom = memoStart * quint64(memo.blockSize);
    if (!memoPending.isEmpty() && offset >= pendingFrom &&
        offset < pendingFrom + quint64(memoPending.size())) {
        const qint64 at = qint64(offset - pendingFrom);
        return *values::memoText(memoPending.constData() + at, memoPending.size() - at, true, block, memo,
                                 memoPath);
    }
    // Read without a lock, a record may name a memo written since the memo file's size was taken:
    // memos are written before the records that name them, so the file's size now holds it whole.
    qint64 size = dbtSize;
    if (lock == LockKind::None) {
        const qint64 now = dbt->size();
        if (now < 0) readFailed(memoPath, dbt->errorText());
        size = std::max(size, now);
    }
    // Read a block, then more each time, until the memo's end is among the bytes read.
    qint64 reach = values::memoReach(block, size, memo, memoPath);
    qint64 length = std::min<qint64>(reach, memo.blockSize);
    quint64 next = 0;            // the block of the next memo, when it ends the reach
    bool bounded = memo.dbase4;  // a dBASE IV memo's length and mark are checked on their own
    for (;;) {
        const QByteArray text = readAt(*dbt, memoPath, qint64(offset), length);
        const bool complete = length == reach || text.size() < length;
        if (const auto memoText =
                values::memoText(text.constData(), text.size(), complete, block, memo, memoPath, next))
            return *memoText;
        if (!bounded) {
            // A dBASE III memo ends only at its terminator: one that runs past its first block may go
            // no further than the block where another record's memo starts.
            bounded = true;
            if (const quint64 start = nextMemoStart(block)) {
                const qint64 limit = qint64(start - block) * memo.blockSize;
                if (limit < reach) {
                    reach = limit;
                    next = start;
                }
            }
        }
        length = std::min(reach, length * 8);
    }
}

quint64 DbfTable::Impl::nextMemoStart(quint64 block) const {
    if (!memoStarts) {
        std::vector<int> offsets;
        for (qsizetype i = 0; i < header.fields.size(); ++i)
            if (header.fields[i].type == FieldType::Memo) offsets.push_back(header.offsets[i]);
        std::vector<quint64> starts;
        for (quint32 recno = 1; recno <= count; ++recno) {
            const char* record = recordAt(recno);
            for (const int at : offsets) {
                // A field that names no block is no memo's start (reading it says what is wrong).
                try {
                    if (const quint64 start = values::memoBlock(record + at, path)) starts.push_back(start);
                } catch (const DbError&) {
                }
            }
        }
        std::sort(starts.begin(), starts.end());
        starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
        memoStarts = std::move(starts);
    }
    const auto after = std::upper_bound(memoStarts->begin(), memoStarts->end(), block);
    return after == memoStarts->end() ? 0 : *after;
}

// ---- writing into the cache ----

bool DbfTable::Impl::mayRecover() const { return !readOnly && mayNeedRecovery(folder); }

void DbfTable::Impl::ensureWritable() const {
    if (readOnly) throw readOnlyTableError(name());
}

void DbfTable::Impl::needWrite() {
    ensureWritable();
    if (statementOpen) return;
    // A write outside any statement (tools, tests): held under the exclusive lock until flush().
    takeLock(LockKind::Exclusive);
    beginStatement();
    loose = true;
}

char* DbfTable::Impl::changeRecord(quint32 recno) {
    char* record = recordAt(recno);
    memoStarts.reset();
    // A record there before the statement, on disk or added by an earlier statement of the
    // transaction, goes back as it was when the statement fails.
    if (recno <= undo.count && undo.saved.insert(recno).second)
        undo.records.emplace_back(recno, QByteArray(record, header.recordLength));
    // Appended records already written by a spill are rewritten in place too.
    if (recno <= onDisk()) dirty.insert(recno);
    return record;
}

char* DbfTable::Impl::newRecord() {
    if (count == std::numeric_limits<quint32>::max())
        throw DbError(QStringLiteral("Il file \"%1\" ha già il numero massimo di record.").arg(shown(path)));
    const quint32 recno = count + 1;
    const quint32 index = (recno - 1) / perPage;
    if (index >= pages.size()) pages.resize(index + 1);
    Page& p = pages[index];
    // The page's records on disk come in first, so the new one joins them.
    if (recno > 1 && (recno - 1) % perPage != 0 && recno - 1 <= onDisk()) page(recno - 1);
    if (!p.bytes) p.bytes = pageBytes(index);
    ++count;
    memoStarts.reset();
    p.records = (recno - 1) % perPage + 1;
    char* record = p.bytes + size_t((recno - 1) % perPage) * size_t(header.recordLength);
    constexpr qint64 kSpillBytes = 8 << 20;
    if (!inTransaction && (recno - 1) % perPage == 0 &&
        qint64(count - onDisk()) * header.recordLength > kSpillBytes)
        spill();
    return record;
}

void DbfTable::Impl::spill() {
    // Whole pages only, before the one being filled; they stay past the header's count, so no reader
    // counts them before the statement ends well, and an undone statement cuts them off again.
    const quint32 last = ((count - 1) / perPage) * perPage;
    const quint32 first = onDisk() + 1;
    if (last < first) return;
    for (quint32 recno = first; recno <= last;) {
        const quint32 end = std::min(last, ((recno - 1) / perPage + 1) * perPage);
        const qint64 offset = header.headerLength + qint64(recno - 1) * header.recordLength;
        if (!writeAll(*dbf, offset, recordAt(recno), qint64(end - recno + 1) * header.recordLength))
            writeFailed(path, dbf->errorText());
        recno = end + 1;
    }
    spilled = last;
    // Whole pages past the header's count let go of their memory.
    const quint32 from = std::max((first - 1 + perPage - 1) / perPage, (diskCount + perPage - 1) / perPage);
    for (quint32 index = from; index < last / perPage; ++index) pages[index] = Page{};
    if (from < last / perPage) memory.release(from, last / perPage);
}

void DbfTable::Impl::encode(int index, const QVariant& value, char* out) {
    const FieldDef& field = header.fields[index];
    if (field.type != FieldType::Memo) {
        values::encode(field, value, out, path);
        return;
    }
    const QByteArray text = values::memoBytes(field, value, path);
    std::memset(out, ' ', kMemoWidth);
    if (text.isEmpty()) return;
    const QByteArray digits = QByteArray::number(addMemo(text)).rightJustified(kMemoWidth, ' ');
    std::memcpy(out, digits.constData(), kMemoWidth);
}

quint64 DbfTable::Impl::addMemo(const QByteArray& text) {
    if (memoPending.isEmpty()) {
        // A new memo goes after everything the file holds, even if its header says less.
        const quint64 used = (quint64(dbtSize) + memo.blockSize - 1) / memo.blockSize;
        memoStart = std::max<quint64>({memo.nextFree, used, 1});
    }
    const QByteArray blocks = values::memoBlocks(text, memo);
    const quint64 block = memoStart + quint64(memoPending.size()) / memo.blockSize;
    const quint64 next = block + quint64(blocks.size()) / memo.blockSize;
    if (next > 0xFFFFFFFFull || block > 9999999999ull)
        throw DbError(QStringLiteral("Il file memo \"%1\" non può crescere oltre.").arg(shown(memoPath)));
    memoPending.append(blocks);
    return block;
}

// ---- statements ----

void DbfTable::Impl::beginStatement() {
    if (loose) endStatement(true);
    if (statementOpen) throw DbError(QStringLiteral("Il file \"%1\" è già in scrittura.").arg(shown(path)));
    statementOpen = true;
    undo = Undo{};
    undo.count = count;
    undo.memoPending = memoPending.size();
    undo.dirty = dirty;
}

void DbfTable::Impl::undoStatement() {
    memoStarts.reset();
    for (const auto& [recno, bytes] : undo.records)
        std::memcpy(recordAt(recno), bytes.constData(), size_t(bytes.size()));
    dirty = undo.dirty;
    memoPending.truncate(undo.memoPending);
    count = undo.count;
    if (spilled > diskCount) {
        // What a spill wrote past the header's count goes again.
        const qint64 tableEnd = header.headerLength + qint64(diskCount) * header.recordLength;
        dbf->truncate(tableEnd);
        writeAll(*dbf, tableEnd, &kEndOfFile, 1);
    }
    spilled = 0;
    // Pages past the count forget the records appended since.
    for (quint32 index = count / perPage; index < pages.size(); ++index) {
        const qint64 held = qint64(count) - qint64(index) * perPage;
        pages[index].records =
            quint32(std::clamp<qint64>(held, 0, std::min<qint64>(pages[index].records, perPage)));
    }
}

void DbfTable::Impl::endStatement(bool ok) {
    if (!statementOpen) return;
    const bool wasLoose = loose;
    statementOpen = false;
    loose = false;
    try {
        if (!ok) {
            undoStatement();
        } else if (!inTransaction && pending()) {
            writeOut();
        }
    } catch (...) {
        undo = Undo{};
        if (wasLoose) dropLock(LockKind::Exclusive);
        throw;
    }
    undo = Undo{};
    if (wasLoose) dropLock(LockKind::Exclusive);
}

std::vector<DbfTable::Impl::Write> DbfTable::Impl::plannedWrites() {
    std::vector<Write> writes;
    const qint64 length = header.recordLength;
    const auto recordOffset = [&](quint32 recno) { return header.headerLength + qint64(recno - 1) * length; };
    if (!memoPending.isEmpty())
        writes.push_back({dbt.get(), memoPath, qint64(memoStart) * memo.blockSize, memoPending.constData(),
                          memoPending.size()});
    // Records appended, page by page, and the end-of-file mark after them.
    for (quint32 recno = onDisk() + 1; recno <= count;) {
        const quint32 last = std::min(count, ((recno - 1) / perPage + 1) * perPage);
        writes.push_back(
            {dbf.get(), path, recordOffset(recno), recordAt(recno), qint64(last - recno + 1) * length});
        recno = last + 1;
    }
    if (count != diskCount) writes.push_back({dbf.get(), path, recordOffset(count + 1), &kEndOfFile, 1});
    // Records rewritten in place, in runs of neighbours within a page.
    for (auto it = dirty.begin(); it != dirty.end();) {
        const quint32 first = *it;
        quint32 last = first;
        for (++it; it != dirty.end() && *it == last + 1 && (*it - 1) / perPage == (first - 1) / perPage; ++it)
            last = *it;
        writes.push_back(
            {dbf.get(), path, recordOffset(first), recordAt(first), qint64(last - first + 1) * length});
    }
    if (!memoPending.isEmpty()) {
        put32(nextFreeBytes, quint32(memoStart + quint64(memoPending.size()) / memo.blockSize));
        writes.push_back({dbt.get(), memoPath, kMemoNextFreeOffset, nextFreeBytes, 4});
    }
    const QDate today = Clock::today();
    if (count != diskCount || today != header.date || !dirty.empty()) {
        headerBytes = dateAndCount(today, count);
        writes.push_back({dbf.get(), path, kDateOffset, headerBytes.constData(), headerBytes.size()});
    }
    return writes;
}

void DbfTable::Impl::apply(const std::vector<Write>& writes) {
    for (const Write& write : writes)
        if (!writeAll(*write.file, write.offset, write.data, write.length))
            writeFailed(write.path, write.file->errorText());
}

void DbfTable::Impl::written(bool synced) {
    if (synced) {
        if (!dbf->sync()) writeFailed(path, dbf->errorText());
        if (dbt && !memoPending.isEmpty() && !dbt->sync()) writeFailed(memoPath, dbt->errorText());
    }
    if (!memoPending.isEmpty()) {
        memo.nextFree = quint32(memoStart + quint64(memoPending.size()) / memo.blockSize);
        dbtSize = std::max(dbtSize, qint64(memoStart) * memo.blockSize + memoPending.size());
        memoPending.clear();
    }
    diskCount = count;
    spilled = 0;
    header.count = count;
    header.date = Clock::today();
    dirty.clear();
    // Readers in other processes compare times: make sure theirs moves even within the clock's tick.
    for (auto [io, before] : {std::pair{dbf.get(), &dbfStamp}, std::pair{dbt.get(), &dbtStamp}}) {
        if (!io) continue;
        if (io->stamp().modified <= before->modified) io->setModified(before->modified + 1);
        *before = io->stamp();
    }
}

void DbfTable::Impl::ensureNamed() const {
    for (const auto& [io, name] : {std::pair{dbf.get(), &path}, std::pair{dbt.get(), &memoPath}}) {
        if (!io) continue;
        const FileStamp onDisk = stampOf(*name);
        if (onDisk.sameFile(io->stamp())) continue;
        if (onDisk.size < 0)
            throw DbError(
                QStringLiteral("Il file \"%1\" non esiste più: le modifiche non sono state scritte.")
                    .arg(shown(*name)));
        throw DbError(
            QStringLiteral("Il file \"%1\" è stato sostituito da un altro programma: le modifiche non sono "
                           "state scritte.")
                .arg(shown(*name)));
    }
}

void DbfTable::Impl::writeOut() {
    try {
        ensureNamed();
    } catch (const DbError&) {
        // Nothing reaches the files, and memory goes back to what the disk holds.
        undoStatement();
        discard();
        throw;
    }
    const std::vector<Write> writes = plannedWrites();
    const qint64 tableEnd = header.headerLength + qint64(diskCount) * header.recordLength;
    const qint64 memoEnd = dbtSize;
    try {
        apply(writes);
    } catch (const DbError&) {
        // Memory goes back to before the statement, and so, as far as the disk lets it, do the files:
        // the records rewritten, the headers, and what was appended is cut off again.
        undoStatement();
        for (const auto& [recno, bytes] : undo.records)
            if (recno <= diskCount)
                writeAll(*dbf, header.headerLength + qint64(recno - 1) * header.recordLength,
                         bytes.constData(), bytes.size());
        const QByteArray oldHeader = dateAndCount(header.date, diskCount);
        writeAll(*dbf, kDateOffset, oldHeader.constData(), oldHeader.size());
        dbf->truncate(tableEnd);
        writeAll(*dbf, tableEnd, &kEndOfFile, 1);
        if (dbt) {
            put32(nextFreeBytes, memo.nextFree);
            writeAll(*dbt, kMemoNextFreeOffset, nextFreeBytes, 4);
            dbt->truncate(memoEnd);
        }
        discard();
        throw;
    }
    written(false);
}

void DbfTable::Impl::discard() {
    // Record numbers past the count go back for reuse: dynasets holding them learn of it.
    rollbacks.push_back({rollbacks.empty() ? 1 : rollbacks.back().serial + 1, diskCount});
    dirty.clear();
    memoPending.clear();
    count = diskCount;
    spilled = 0;
    dropPages();
    memoStarts.reset();
    // The header is read again at the next look.
    dbfStamp.modified = -1;
    dbtStamp.modified = -1;
}

// ---- locks ----

void DbfTable::Impl::takeLock(LockKind kind) {
    (kind == LockKind::Exclusive ? writers : readers) += 1;
    try {
        applyLock();
    } catch (...) {
        (kind == LockKind::Exclusive ? writers : readers) -= 1;
        // The lock may have been taken before the look under it failed: let go of it again.
        try {
            applyLock();
        } catch (...) {
            // The first failure is the one the caller hears of.
        }
        throw;
    }
}

void DbfTable::Impl::dropLock(LockKind kind) {
    int& depth = kind == LockKind::Exclusive ? writers : readers;
    if (depth > 0) --depth;
    applyLock();
}

void DbfTable::Impl::applyLock() {
    const LockKind wanted =
        writers > 0 ? LockKind::Exclusive : (readers > 0 ? LockKind::Shared : LockKind::None);
    if (wanted == lock) return;
    if (wanted == LockKind::None || (wanted == LockKind::Shared && lock == LockKind::Exclusive)) {
        dbf->tryLock(wanted);
        lock = wanted;
        return;
    }
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(lockWait());
    int pause = 1;
    for (;;) {
        // Never read a folder that a writer who died half way left behind: put it back first.
        if (lock == LockKind::None && mayRecover() && recoveryPending(folder)) recoverFolder(folder);
        if (dbf->tryLock(wanted)) {
            const LockKind had = lock;
            lock = wanted;
            if (had != LockKind::None) return;  // the table was brought up to date under the shared lock
            // The name may lead to another file by now, or a writer may have died just before.
            const bool replaced = !stampOf(path).sameFile(dbf->stamp());
            if (!replaced && !(mayRecover() && recoveryPending(folder))) break;
            dbf->tryLock(LockKind::None);
            lock = LockKind::None;
            if (replaced && !pending()) {
                openFiles();
                readHeader();
                ++fileVersion;
            }
        } else if (wanted == LockKind::Exclusive && !QFileInfo(path).isWritable()) {
            // A file this process may not write is held by no one: say so at once rather than wait.
            writeFailed(path, systemError(EROFS));
        }
        if (Clock::now() >= deadline)
            throw DbError(QStringLiteral("Impossibile utilizzare \"%1\": file già in uso.").arg(name()));
        QThread::msleep(pause);
        pause = std::min(pause * 2, 50);
    }
    look();
}

void DbfTable::Impl::reopen() {
    // Another file took the name: every holder goes on with the new one, under the same lock.
    const LockKind held = lock;
    if (held != LockKind::None) dbf->tryLock(LockKind::None);
    lock = LockKind::None;
    openFiles();
    readHeader();
    ++fileVersion;
    if (held == LockKind::None) return;
    const int savedReaders = readers, savedWriters = writers;
    readers = held == LockKind::Shared ? 1 : 0;
    writers = held == LockKind::Exclusive ? 1 : 0;
    try {
        applyLock();
    } catch (...) {
        readers = savedReaders;
        writers = savedWriters;
        throw;
    }
    readers = savedReaders;
    writers = savedWriters;
}

QString DbfTable::Impl::name() const { return QFileInfo(path).completeBaseName(); }

// ---- the public side ----

DbfTable::DbfTable(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}

DbfTable::~DbfTable() {
    // Writes made outside a statement and never flushed still reach the file.
    // A destructor reports nothing: a flush or an unlock that fails here cannot reach a caller.
    try {
        d->endStatement(true);
    } catch (...) {
    }
    try {
        if (d->lock != LockKind::None) d->dbf->tryLock(LockKind::None);
    } catch (...) {
    }
    registry().remove(d->key);
}

std::shared_ptr<DbfTable> DbfTable::open(const QString& path, Access access) {
    const bool readOnly = access == Access::ReadOnly;
    QString found = findTable(path);
    // A replacement that died half way where links are not allowed left the file under another name.
    if (const QString folder = QFileInfo(path).absolutePath();
        found.isEmpty() && !readOnly && mayNeedRecovery(folder)) {
        recoverFolder(folder);
        found = findTable(path);
    }
    if (found.isEmpty()) throw DbError(QStringLiteral("Il file \"%1\" non esiste.").arg(shown(path)));
    const QString key = registryKey(found, readOnly);
    Registry& tables = registry();
    if (std::shared_ptr<DbfTable> table = tables.value(key).lock()) return table;
    auto impl = std::make_unique<Impl>();
    impl->path = found;
    impl->key = key;
    impl->folder = QFileInfo(found).absolutePath();
    impl->readOnly = readOnly;
    if (impl->mayRecover()) recoverFolder(impl->folder);
    impl->openFiles();
    impl->readHeader();
    std::shared_ptr<DbfTable> table(new DbfTable(std::move(impl)));
    tables.insert(key, table);
    return table;
}

bool DbfTable::isOpen(const QString& path) {
    const QString found = findFileIgnoringCase(path);
    if (found.isEmpty()) return false;
    const auto held = [](const QString& file) {
        return !registry().value(registryKey(file, false)).expired() ||
               !registry().value(registryKey(file, true)).expired();
    };
    if (held(found)) return true;
    if (!found.endsWith(QLatin1String(".dbt"), Qt::CaseInsensitive)) return false;
    const QString table = findFileIgnoringCase(found.left(found.size() - 4) + QLatin1String(".dbf"));
    return !table.isEmpty() && held(table);
}

namespace {

// Writes a whole new file; on failure removes it and throws.
void writeNewFile(const QString& file, const QByteArray& bytes) {
    QString why;
    std::unique_ptr<FileIo> io = openFile(file, OpenMode::CreateNew, &why);
    if (!io) throw DbError(QStringLiteral("Impossibile creare il file \"%1\": %2.").arg(shown(file), why));
    if (!writeAll(*io, 0, bytes.constData(), bytes.size())) {
        why = io->errorText();
        io.reset();
        QFile::remove(file);
        writeFailed(file, why);
    }
}

}  // namespace

void DbfTable::create(const QString& path, const FieldList& fields) {
    const QString tablePath = hasDbfSuffix(path) ? path : path + QLatin1String(".dbf");
    if (const QString problem = fieldsProblem(fields); !problem.isEmpty())
        throw DbError(
            QStringLiteral("Impossibile creare il file \"%1\": %2.").arg(shown(tablePath), problem));
    if (!findTable(tablePath).isEmpty())
        throw DbError(QStringLiteral("Il file \"%1\" esiste già.").arg(shown(tablePath)));
    const bool memo = std::any_of(fields.begin(), fields.end(),
                                  [](const FieldDef& f) { return f.type == FieldType::Memo; });
    const QString memoPath = memoPathFor(tablePath);
    if (memo && !findFileIgnoringCase(memoPath).isEmpty())
        throw DbError(QStringLiteral("Il file \"%1\" esiste già.").arg(shown(memoPath)));
    if (memo) writeNewFile(memoPath, newMemoFile());
    try {
        writeNewFile(tablePath, newTable(fields, Clock::today()));
    } catch (const DbError&) {
        if (memo) QFile::remove(memoPath);
        throw;
    }
}

void DbfTable::createEmptyCopy(const QString& source, const QString& target, const QString& memoTarget) {
    const QString found = findTable(source);
    if (found.isEmpty()) throw DbError(QStringLiteral("Il file \"%1\" non esiste.").arg(shown(source)));
    std::unique_ptr<FileIo> io = openExisting(found);
    // The header before the size, as readHeader reads them: another process may be appending.
    const QByteArray bytes = readAt(*io, found, 0, kMaxHeaderBytes);
    const qint64 size = io->size();
    if (size < 0) readFailed(found, io->errorText());
    const TableHeader header =
        parseHeader(bytes.constData(), std::min<qint64>(bytes.size(), size), size, found);
    io.reset();

    // Written by the replacement itself, under its note: a process killed half way leaves no work
    // file that the next open would not take away.
    QList<FileReplacement> files{{target, {}, false, emptyCopy(bytes, header, Clock::today())}};
    if (header.hasMemo) files.append({memoTarget, {}, false, newMemoFile()});
    replaceFiles(files);
}

const QString& DbfTable::path() const { return d->path; }

bool DbfTable::readOnly() const { return d->readOnly; }

QString DbfTable::name() const { return d->name(); }

const FieldList& DbfTable::fields() const { return d->header.fields; }

int DbfTable::fieldIndex(const QString& name) const {
    for (qsizetype i = 0; i < d->header.fields.size(); ++i)
        if (d->header.fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

bool DbfTable::hasMemo() const { return d->header.hasMemo; }

quint64 DbfTable::layoutVersion() const { return d->layoutVersion; }

quint64 DbfTable::fileVersion() const { return d->fileVersion; }

quint64 DbfTable::rollbackSerial() const { return d->rollbacks.empty() ? 0 : d->rollbacks.back().serial; }

quint32 DbfTable::rollbackFloor(quint64 since) const {
    quint32 floor = std::numeric_limits<quint32>::max();
    for (const auto& rollback : d->rollbacks)
        if (rollback.serial > since) floor = std::min(floor, rollback.count);
    return floor;
}

void DbfTable::refresh() { d->refresh(); }

quint32 DbfTable::recordCount() const { return d->count; }

bool DbfTable::isDeleted(quint32 recno) const { return d->readRecord(recno)[0] == kDeletedMark; }

QDate DbfTable::lastUpdate() const { return d->header.date; }

QVariant DbfTable::value(quint32 recno, int field) const {
    if (field < 0 || field >= d->header.fields.size())
        throw DbError(
            QStringLiteral("Il campo %1 non esiste nel file \"%2\".").arg(field).arg(shown(d->path)));
    return decode(field, d->readRecord(recno) + d->header.offsets.at(field));
}

const char* DbfTable::record(quint32 recno) const { return d->readRecord(recno); }

const char* DbfTable::passRecord(quint32 recno, Pass& pass) const {
    const Impl& t = *d;
    if (recno < 1 || recno > t.count) [[unlikely]]
        t.noRecord(recno);
    const quint32 index = (recno - 1) >> t.pageShift;
    const quint32 slot = (recno - 1) & (t.perPage - 1);
    const size_t length = size_t(t.header.recordLength);
    if (index < t.pages.size() && slot < t.pages[index].records) return t.pages[index].bytes + slot * length;
    if (pass.generation == t.pagesGeneration && recno >= pass.first && recno - pass.first < pass.records)
        return pass.room.get() + size_t(recno - pass.first) * length;
    // Only records on disk are missing from the pages (see page()).
    if (recno > t.onDisk()) return t.recordAt(recno);
    if (!pass.room) pass.room = std::unique_ptr<char[]>(new char[size_t(t.perPage) * length]);
    const quint32 first = index * t.perPage + 1;
    const quint32 fromDisk = std::min(t.perPage, t.onDisk() - first + 1);
    const qint64 n = readFully(*t.dbf, t.header.headerLength + qint64(first - 1) * t.header.recordLength,
                               pass.room.get(), qint64(fromDisk) * t.header.recordLength);
    if (n < 0) readFailed(t.path, t.dbf->errorText());
    pass.first = first;
    pass.records = quint32(n / t.header.recordLength);
    pass.generation = t.pagesGeneration;
    if (recno - first >= pass.records)
        throw DbError(QStringLiteral("Il file \"%1\" è più corto di quanto dice: manca il record %2.")
                          .arg(shown(t.path))
                          .arg(recno));
    return pass.room.get() + size_t(recno - first) * length;
}

void DbfTable::keep(quint32 recno, const Pass& pass) const {
    Impl& t = *d;
    // Only a record the pass read itself: one in the pages is read there.
    if (pass.generation != t.pagesGeneration || recno < pass.first || recno - pass.first >= pass.records)
        return;
    Impl::Kept& kept = t.kept;
    const size_t length = size_t(t.header.recordLength);
    if (!kept.slot) {
        // Sized for the file as it is: records appended later are in the pages.
        kept.slotCount = t.onDisk() + 1;
        kept.held = quint32(std::min<size_t>(t.onDisk(), Impl::Kept::kMaxBytes / length));
        kept.index.setPageBytes(size_t(kept.slotCount) * sizeof(quint32));
        kept.slot = reinterpret_cast<quint32*>(kept.index.page(0, 1));
        std::memset(kept.slot, 0, size_t(kept.slotCount) * sizeof(quint32));
        // One room for them all, of which only what they fill takes memory.
        kept.memory.setPageBytes(size_t(std::max<quint32>(kept.held, 1)) * length);
        kept.records = kept.memory.page(0, 1);
    }
    if (recno >= kept.slotCount || kept.slot[recno] != 0 || kept.count >= kept.held) return;
    std::memcpy(kept.records + size_t(kept.count) * length,
                pass.room.get() + size_t(recno - pass.first) * length, length);
    kept.slot[recno] = ++kept.count;
}

quint32 DbfTable::liveRecordCount() const {
    Pass pass;
    quint32 live = 0;
    for (quint32 recno = 1; recno <= d->count; ++recno)
        if (passRecord(recno, pass)[0] != kDeletedMark) ++live;
    return live;
}

void DbfTable::prefetch(quint32 recno, quint32 after) const {
    if (after < d->kept.slotCount) __builtin_prefetch(d->kept.slot + after);
    if (recno < 1 || recno > d->count) return;
    const quint32 index = (recno - 1) >> d->pageShift;
    const quint32 slot = (recno - 1) & (d->perPage - 1);
    const bool inPage = index < d->pages.size() && slot < d->pages[index].records;
    // Only bytes already in memory: a page not read yet is not read for it.
    if (!inPage && (recno >= d->kept.slotCount || d->kept.slot[recno] == 0)) return;
    const char* record = d->readRecord(recno);
    for (int at = 0; at < d->header.recordLength; at += 64) __builtin_prefetch(record + at);
    __builtin_prefetch(record + d->header.recordLength - 1);
}

int DbfTable::fieldOffset(int field) const { return d->header.offsets.at(field); }

QVariant DbfTable::decode(int field, const char* bytes) const {
    const FieldDef& def = d->header.fields.at(field);
    if (def.type != FieldType::Memo) return values::decode(def, bytes, d->path);
    QString text = d->readMemo(bytes);
    if (text.isNull()) return {};
    return text;
}

quint32 DbfTable::append(const QList<QVariant>& values) {
    d->needWrite();
    const int length = d->header.recordLength;
    QByteArray bytes(length, ' ');
    const qsizetype memoMark = d->memoPending.size();
    try {
        // Memos last, so a value refused earlier leaves no memo behind.
        for (int pass = 0; pass < 2; ++pass)
            for (qsizetype i = 0; i < d->header.fields.size(); ++i)
                if ((d->header.fields[i].type == FieldType::Memo) == (pass == 1))
                    d->encode(int(i), values.value(i), bytes.data() + d->header.offsets[i]);
    } catch (...) {
        d->memoPending.truncate(memoMark);
        throw;
    }
    bytes[0] = kLiveMark;
    std::memcpy(d->newRecord(), bytes.constData(), size_t(length));
    return d->count;
}

void DbfTable::update(quint32 recno, const QList<std::pair<int, QVariant>>& changes) {
    d->needWrite();
    QByteArray bytes(d->recordAt(recno), d->header.recordLength);
    const qsizetype memoMark = d->memoPending.size();
    try {
        for (int pass = 0; pass < 2; ++pass)
            for (const auto& [field, value] : changes) {
                if (field < 0 || field >= d->header.fields.size())
                    throw DbError(QStringLiteral("Il campo %1 non esiste nel file \"%2\".")
                                      .arg(field)
                                      .arg(shown(d->path)));
                if ((d->header.fields[field].type == FieldType::Memo) == (pass == 1))
                    d->encode(field, value, bytes.data() + d->header.offsets[field]);
            }
    } catch (...) {
        d->memoPending.truncate(memoMark);
        throw;
    }
    std::memcpy(d->changeRecord(recno), bytes.constData(), size_t(bytes.size()));
}

void DbfTable::markDeleted(quint32 recno) {
    d->needWrite();
    d->changeRecord(recno)[0] = kDeletedMark;
}

quint32 DbfTable::appendLiveRecords(const DbfTable& source) {
    if (source.d->header.fields != d->header.fields)
        throw DbError(QStringLiteral("I file \"%1\" e \"%2\" non hanno gli stessi campi.")
                          .arg(shown(source.d->path), shown(d->path)));
    d->needWrite();
    const int length = d->header.recordLength;
    QList<int> memoFields;
    for (qsizetype i = 0; i < d->header.fields.size(); ++i)
        if (d->header.fields[i].type == FieldType::Memo) memoFields << int(i);
    quint32 added = 0;
    const auto copy = [&](const char* record) {
        if (record[0] == kDeletedMark) return;
        if (memoFields.isEmpty()) {
            std::memcpy(d->newRecord(), record, size_t(length));
        } else {
            QByteArray bytes(record, length);
            for (int field : memoFields) {
                char* out = bytes.data() + d->header.offsets[field];
                const QString text = source.d->readMemo(record + d->header.offsets[field]);
                d->encode(field, text.isNull() ? QVariant() : QVariant(text), out);
            }
            std::memcpy(d->newRecord(), bytes.constData(), size_t(length));
        }
        ++added;
    };
    const quint32 sourceCount = source.d->count;
    if (source.d->pending()) {
        for (quint32 recno = 1; recno <= sourceCount; ++recno) copy(source.d->recordAt(recno));
        return added;
    }
    // The source as its file holds it, read straight in large pieces rather than through its pages.
    const quint32 perChunk = quint32(std::max(1, (1 << 20) / length));
    QByteArray chunk(qint64(perChunk) * length, '\0');
    for (quint32 first = 1; first <= sourceCount; first += perChunk) {
        const quint32 records = std::min(perChunk, sourceCount - first + 1);
        const qint64 wanted = qint64(records) * length;
        const qint64 read = readFully(
            *source.d->dbf, source.d->header.headerLength + qint64(first - 1) * length, chunk.data(), wanted);
        if (read < 0) readFailed(source.d->path, source.d->dbf->errorText());
        if (read < wanted)
            throw DbError(QStringLiteral("Il file \"%1\" è più corto di quanto dice: manca il record %2.")
                              .arg(shown(source.d->path))
                              .arg(first + quint32(read / length)));
        for (quint32 i = 0; i < records; ++i) copy(chunk.constData() + qint64(i) * length);
    }
    return added;
}

bool DbfTable::inStatement() const { return d->statementOpen && !d->loose; }

void DbfTable::flush() {
    if (d->loose) d->endStatement(true);
}

}  // namespace vestaro::dbase
