#include "platform/dbase/dbf_table.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/dbase/db_error.h"
#include "platform/dbase/dbf_format.h"
#include "platform/dbase/dbf_values.h"
#include "platform/dbase/file_io.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/cp1252.h"

namespace vestaro::dbase {

using namespace format;

namespace {

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

[[noreturn]] void corrupt(const QString& path, const QString& what)
{
    throw DbError(QStringLiteral("Il file \"%1\" è danneggiato: %2.").arg(shown(path), what));
}

quint16 le16(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return quint16(u[0] | (u[1] << 8));
}

quint32 le32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return quint32(u[0]) | (quint32(u[1]) << 8) | (quint32(u[2]) << 16) | (quint32(u[3]) << 24);
}

void put16(char* p, quint32 v)
{
    p[0] = char(v & 0xFF);
    p[1] = char((v >> 8) & 0xFF);
}

void put32(char* p, quint32 v)
{
    for (int i = 0; i < 4; ++i) p[i] = char((v >> (8 * i)) & 0xFF);
}

// An existing file at path, the name's case ignored; empty when there is none.
QString findIgnoringCase(const QString& path)
{
    const QFileInfo info(path);
    if (info.isFile()) return info.absoluteFilePath();
    const QDir dir = info.absoluteDir();
    const QString name = info.fileName();
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.absoluteFilePath(entry);
    return {};
}

bool hasDbfSuffix(const QString& path) { return path.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive); }

// The table file a path names, with or without ".dbf"; empty when there is none.
QString findTable(const QString& path)
{
    if (hasDbfSuffix(path)) return findIgnoringCase(path);
    const QString withSuffix = findIgnoringCase(path + QLatin1String(".dbf"));
    return withSuffix.isEmpty() ? findIgnoringCase(path) : withSuffix;
}

// The memo file's name beside a table: ".dbt" in the case of the table's ".dbf".
QString memoPathFor(const QString& tablePath)
{
    if (hasDbfSuffix(tablePath)) {
        const bool upper = tablePath.endsWith(QLatin1String(".DBF"));
        return tablePath.left(tablePath.size() - 4) + (upper ? QLatin1String(".DBT") : QLatin1String(".dbt"));
    }
    return tablePath + QLatin1String(".dbt");
}

// The bytes of one open file: a view kept current by the page cache, or an own copy of the file
// when it cannot be mapped. Every write goes to the file at once.
class FileImage {
public:
    // Reads the file; throws DbError naming it when it cannot be read.
    FileImage(QString path, std::unique_ptr<FileIo> io) : path_(std::move(path)), io_(std::move(io)) { load(); }

    const char* data() const { return data_; }
    qint64 size() const { return size_; }
    const QString& path() const { return path_; }
    FileStamp stamp() const { return io_->stamp(); }

    // Writes bytes at offset; throws DbError on a failed or incomplete write, after which the image
    // still holds what the file holds.
    void write(qint64 offset, const char* bytes, qint64 length)
    {
        qint64 done = 0;
        while (done < length) {
            const qint64 n = io_->write(offset + done, bytes + done, length - done);
            if (n > 0) {
                absorb(offset + done, bytes + done, n);
                done += n;
                continue;
            }
            const QString why = n < 0 ? io_->errorText() : QStringLiteral("scrittura incompleta");
            throw DbError(QStringLiteral("Errore di scrittura del file \"%1\": %2.").arg(shown(path_), why));
        }
    }

private:
    static qint64 capacityFor(qint64 size)
    {
        constexpr qint64 kGrain = 1 << 16;
        const qint64 wanted = size + std::max<qint64>(size, qint64(1) << 24);
        return (wanted + kGrain - 1) / kGrain * kGrain;
    }

    [[noreturn]] void readFailed(const QString& why) const
    {
        throw DbError(QStringLiteral("Errore di lettura del file \"%1\": %2.").arg(shown(path_), why));
    }

    void load()
    {
        const qint64 size = io_->size();
        if (size < 0) readFailed(io_->errorText());
        const qint64 capacity = capacityFor(size);
        if (const char* view = io_->map(capacity)) {
            data_ = view;
            size_ = size;
            capacity_ = capacity;
            mapped_ = true;
            return;
        }
        mapped_ = false;
        copy_.resize(size);
        qint64 done = 0;
        while (done < size) {
            const qint64 n = io_->read(done, copy_.data() + done, size - done);
            if (n < 0) readFailed(io_->errorText());
            if (n == 0) break;  // the file shrank meanwhile: what was read is the file
            done += n;
        }
        copy_.resize(done);
        data_ = copy_.constData();
        size_ = done;
    }

    // Keeps the image current after bytes reached the file.
    void absorb(qint64 offset, const char* bytes, qint64 length)
    {
        const qint64 end = offset + length;
        if (mapped_) {
            size_ = std::max(size_, end);
            if (size_ > capacity_) load();
            return;
        }
        if (end > copy_.size()) copy_.resize(end, '\0');
        std::memcpy(copy_.data() + offset, bytes, size_t(length));
        data_ = copy_.constData();
        size_ = std::max(size_, end);
    }

    QString path_;                 // as found on disk, for messages
    std::unique_ptr<FileIo> io_;   // the open file
    const char* data_ = nullptr;   // first byte of the view or of copy_
    qint64 size_ = 0;              // bytes of the file
    qint64 capacity_ = 0;          // bytes the view spans (mapped only)
    bool mapped_ = false;          // data_ is io_'s view
    QByteArray copy_;              // the file's bytes when it cannot be mapped
};

std::unique_ptr<FileImage> openImage(const QString& path)
{
    QString why;
    std::unique_ptr<FileIo> io = openFile(path, OpenMode::Existing, &why);
    if (!io) throw DbError(QStringLiteral("Impossibile aprire il file \"%1\": %2.").arg(shown(path), why));
    return std::make_unique<FileImage>(path, std::move(io));
}

// Checks a field's width and decimals for its type; returns what is wrong, empty when valid.
QString fieldProblem(FieldType type, int width, int decimals, bool reading)
{
    bool ok = false;
    switch (type) {
    case FieldType::Character:
        ok = width >= 1 && width <= (reading ? 255 : kMaxCharWidth);
        break;
    case FieldType::Numeric:
        ok = width >= 1 && width <= (reading ? 20 : kMaxNumericWidth) && decimals >= 0 &&
             decimals <= kMaxDecimals && (decimals == 0 || decimals <= width - 2);
        break;
    case FieldType::Date:
        ok = width == kDateWidth;
        break;
    case FieldType::Logical:
        ok = width == kLogicalWidth;
        break;
    case FieldType::Memo:
        ok = width == kMemoWidth;
        break;
    }
    if (ok) return {};
    return type == FieldType::Numeric
               ? QStringLiteral("larghezza %1 con %2 decimali non valida").arg(width).arg(decimals)
               : QStringLiteral("larghezza %1 non valida").arg(width);
}

bool knownType(char c)
{
    return c == 'C' || c == 'N' || c == 'D' || c == 'L' || c == 'M';
}

using Registry = QHash<QString, std::weak_ptr<DbfTable>>;
Registry& registry()
{
    static Registry tables;
    return tables;
}

}  // namespace

struct DbfTable::Impl {
    QString path;             // the table file as found on disk
    QString memoPath;         // the memo file as found on disk; empty without memo fields
    FieldList fields;         // in record order
    QList<int> offsets;       // of each field in the record (the deleted mark is byte 0)
    bool hasMemoField = false; // a field of type M: the memo file is open
    quint8 version = kVersionPlain;  // the header's first byte
    int headerLength = 0;     // bytes before the first record
    int recordLength = 0;     // bytes of one record
    quint32 count = 0;        // records, deleted ones included
    quint32 headerCount = 0;  // the record count the file's header holds: count, or less after appends
    QDate date;               // the header's date of last update
    values::MemoLayout memo;  // how the memo file stores its memos
    std::unique_ptr<FileImage> dbf;  // the table file
    std::unique_ptr<FileImage> dbt;  // the memo file; null without memo fields
    FileStamp stamp;          // of the table file after our last read or write
    FileStamp memoStamp;      // of the memo file likewise
    bool stampsBehind = false; // written since the stamps were taken: restamp before comparing

    // Reads and checks the files at path; throws DbError naming the file and the fault.
    void load();
    // The record's bytes; throws DbError for a number outside 1..count.
    const char* recordAt(quint32 recno) const;
    // The memo text a memo field names; null for no memo; throws DbError for a bad block number.
    QString readMemo(const char* bytes) const;
    // Writes a value into the field's bytes (a memo into the memo file first); throws DbError
    // for a value the field cannot hold.
    void encode(int field, const QVariant& value, char* out);
    // Writes a memo at the memo file's next free block and the block number into out.
    void writeMemo(int field, const QVariant& value, char* out);
    // Writes the header's date (today) and the record count when the file's header differs; throws DbError.
    void writeHeader();
    // Takes the files' stamps after our own writes, so they are not taken for outside changes.
    void restamp();
};

void DbfTable::Impl::load()
{
    stamp = stampOf(path);
    dbf = openImage(path);
    const char* h = dbf->data();
    const qint64 size = dbf->size();
    if (size == 0) corrupt(path, QStringLiteral("il file è vuoto"));
    if (size < kHeaderSize) corrupt(path, QStringLiteral("intestazione troncata"));

    version = quint8(h[kVersionOffset]);
    if (version != kVersionPlain && version != kVersionMemo && version != kVersionMemoIV)
        corrupt(path, QStringLiteral("versione 0x%1 non riconosciuta").arg(version, 2, 16, QLatin1Char('0')));
    count = le32(h + kCountOffset);
    headerCount = count;
    headerLength = le16(h + kHeaderLengthOffset);
    recordLength = le16(h + kRecordLengthOffset);
    date = QDate(1900 + quint8(h[kDateOffset]), quint8(h[kDateOffset + 1]), quint8(h[kDateOffset + 2]));

    if (headerLength < kHeaderSize + kDescriptorSize + 1)
        corrupt(path, QStringLiteral("lunghezza dell'intestazione %1 non valida").arg(headerLength));
    if (headerLength > size) corrupt(path, QStringLiteral("intestazione troncata"));

    int at = kHeaderSize;
    int sum = 1;
    for (;;) {
        if (at < headerLength && h[at] == kFieldTerminator) break;
        if (at + kDescriptorSize > headerLength) {
            // Past the header's length without a terminator: is it further on, or missing?
            for (qint64 next = at; next < size; next += kDescriptorSize)
                if (h[next] == kFieldTerminator)
                    corrupt(path, QStringLiteral("la lunghezza dell'intestazione (%1) è minore dei descrittori dei campi")
                                      .arg(headerLength));
            corrupt(path, QStringLiteral("manca il terminatore dei descrittori dei campi"));
        }
        const char* desc = h + at;
        const int nameLength = int(strnlen(desc, kNameLength));
        FieldDef field;
        field.name = fromCp1252(desc, nameLength).trimmed();
        const char type = desc[kTypeOffset];
        field.width = quint8(desc[kWidthOffset]);
        field.decimals = quint8(desc[kDecimalsOffset]);
        if (field.name.isEmpty()) corrupt(path, QStringLiteral("un campo senza nome"));
        if (!knownType(type))
            corrupt(path, QStringLiteral("il campo %1 ha il tipo sconosciuto \"%2\"")
                              .arg(field.name, fromCp1252(&type, 1)));
        field.type = FieldType(type);
        if (field.type != FieldType::Numeric) field.decimals = 0;
        if (const QString problem = fieldProblem(field.type, field.width, field.decimals, true); !problem.isEmpty())
            corrupt(path, QStringLiteral("il campo %1 (%2) ha %3").arg(field.name, QChar(type), problem));
        hasMemoField = hasMemoField || field.type == FieldType::Memo;
        offsets.append(sum);
        sum += field.width;
        fields.append(field);
        at += kDescriptorSize;
    }
    if (fields.isEmpty()) corrupt(path, QStringLiteral("la tabella non ha campi"));
    // Other writers leave a byte (or a FoxPro-style block) after the terminator; more is damage.
    if (headerLength > at + 1 + kMaxHeaderExtra)
        corrupt(path, QStringLiteral("la lunghezza dell'intestazione (%1) non corrisponde ai descrittori dei campi")
                          .arg(headerLength));
    if (recordLength != sum)
        corrupt(path, QStringLiteral("la lunghezza del record (%1) non è la somma delle larghezze dei campi (%2)")
                          .arg(recordLength)
                          .arg(sum));
    if (qint64(headerLength) + qint64(count) * recordLength > size)
        corrupt(path, QStringLiteral("il numero di record (%1) supera la dimensione del file").arg(count));

    if (!hasMemoField) return;
    memoPath = findIgnoringCase(memoPathFor(path));
    if (memoPath.isEmpty())
        throw DbError(QStringLiteral("Manca il file memo \"%1\".").arg(shown(memoPathFor(path))));
    memoStamp = stampOf(memoPath);
    dbt = openImage(memoPath);
    memo = values::memoLayout(dbt->data(), std::min<qint64>(dbt->size(), kMemoBlockSize), dbt->size(),
                              version == kVersionMemoIV, memoPath);
}

const char* DbfTable::Impl::recordAt(quint32 recno) const
{
    if (recno < 1 || recno > count)
        throw DbError(QStringLiteral("Il record %1 non esiste nel file \"%2\".").arg(recno).arg(shown(path)));
    return dbf->data() + headerLength + qint64(recno - 1) * recordLength;
}

QString DbfTable::Impl::readMemo(const char* bytes) const
{
    const quint64 block = values::memoBlock(bytes, path);
    if (block == 0) return {};
    const qint64 size = dbt->size();
    const quint64 offset = block * quint64(memo.blockSize);
    if (offset >= quint64(size)) corrupt(memoPath, QStringLiteral("il blocco memo %1 è oltre la fine del file").arg(block));
    return values::memoText(dbt->data(), size, block, memo, memoPath);
}

void DbfTable::Impl::writeHeader()
{
    const QDate today = Clock::today();
    if (headerCount == count && today == date) return;
    char bytes[7];
    bytes[0] = char(std::clamp(today.year() - 1900, 0, 255));
    bytes[1] = char(today.month());
    bytes[2] = char(today.day());
    put32(bytes + 3, count);
    stampsBehind = true;
    dbf->write(kDateOffset, bytes, sizeof bytes);
    date = today;
    headerCount = count;
}

void DbfTable::Impl::restamp()
{
    stamp = dbf->stamp();
    if (dbt) memoStamp = dbt->stamp();
    stampsBehind = false;
}

void DbfTable::Impl::writeMemo(int field, const QVariant& value, char* out)
{
    const QByteArray text = values::memoBytes(fields[field], value, path);
    std::memset(out, ' ', kMemoWidth);
    if (text.isEmpty()) return;
    const QByteArray blocks = values::memoBlocks(text, memo);
    stampsBehind = true;
    // A new memo goes after everything the file holds, even if its header says less.
    const qint64 size = dbt->size();
    const quint32 used = quint32((size + memo.blockSize - 1) / memo.blockSize);
    const quint32 block = std::max({le32(dbt->data() + kMemoNextFreeOffset), used, quint32(1)});
    dbt->write(qint64(block) * memo.blockSize, blocks.constData(), blocks.size());
    char next[4];
    put32(next, block + quint32(blocks.size() / memo.blockSize));
    dbt->write(kMemoNextFreeOffset, next, 4);
    const QByteArray digits = QByteArray::number(block).rightJustified(kMemoWidth, ' ');
    std::memcpy(out, digits.constData(), kMemoWidth);
}

void DbfTable::Impl::encode(int index, const QVariant& value, char* out)
{
    if (fields[index].type == FieldType::Memo)
        writeMemo(index, value, out);
    else
        values::encode(fields[index], value, out, path);
}

DbfTable::DbfTable(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}

DbfTable::~DbfTable()
{
    // Records appended since the last flush get their count; a failure leaves them beyond it.
    try {
        if (d->dbf && d->headerCount != d->count) d->writeHeader();
    } catch (...) {
    }
}

std::shared_ptr<DbfTable> DbfTable::open(const QString& path)
{
    const QString found = findTable(path);
    if (found.isEmpty()) throw DbError(QStringLiteral("Il file \"%1\" non esiste.").arg(shown(path)));
    const QString key = QFileInfo(found).canonicalFilePath();
    Registry& tables = registry();
    if (std::shared_ptr<DbfTable> table = tables.value(key).lock()) {
        if (table->d->stampsBehind) table->d->restamp();
        const bool same = stampOf(table->d->path) == table->d->stamp &&
                          (!table->d->dbt || stampOf(table->d->memoPath) == table->d->memoStamp);
        if (same) return table;
    }
    auto impl = std::make_unique<Impl>();
    impl->path = found;
    impl->load();
    std::shared_ptr<DbfTable> table(new DbfTable(std::move(impl)));
    tables.insert(key, table);
    return table;
}

void DbfTable::create(const QString& path, const FieldList& fields)
{
    const QString tablePath = hasDbfSuffix(path) ? path : path + QLatin1String(".dbf");
    const auto refuse = [&](const QString& what) {
        throw DbError(QStringLiteral("Impossibile creare il file \"%1\": %2.").arg(shown(tablePath), what));
    };
    if (fields.isEmpty()) refuse(QStringLiteral("nessun campo"));
    bool memo = false;
    int recordLength = 1;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const FieldDef& field = fields[i];
        if (field.name.isEmpty() || field.name.size() > kMaxNameLength || !fitsCp1252(field.name) ||
            field.name.contains(QChar(0)))
            refuse(QStringLiteral("nome di campo \"%1\" non valido").arg(field.name));
        for (qsizetype j = 0; j < i; ++j)
            if (fields[j].name.compare(field.name, Qt::CaseInsensitive) == 0)
                refuse(QStringLiteral("il campo %1 è ripetuto").arg(field.name));
        if (!knownType(char(field.type))) refuse(QStringLiteral("il campo %1 ha un tipo sconosciuto").arg(field.name));
        const int decimals = field.type == FieldType::Numeric ? field.decimals : 0;
        if (const QString problem = fieldProblem(field.type, field.width, decimals, false); !problem.isEmpty())
            refuse(QStringLiteral("il campo %1 ha %2").arg(field.name, problem));
        memo = memo || field.type == FieldType::Memo;
        recordLength += field.width;
    }
    const qint64 headerLength = kHeaderSize + qint64(fields.size()) * kDescriptorSize + 1;
    if (recordLength > kMaxRecordLength || headerLength > 0xFFFF) refuse(QStringLiteral("troppi campi"));
    if (!findTable(tablePath).isEmpty()) throw DbError(QStringLiteral("Il file \"%1\" esiste già.").arg(shown(tablePath)));
    const QString memoPath = memoPathFor(tablePath);
    if (memo && !findIgnoringCase(memoPath).isEmpty())
        throw DbError(QStringLiteral("Il file \"%1\" esiste già.").arg(shown(memoPath)));

    QByteArray header(headerLength + 1, '\0');
    char* h = header.data();
    const QDate today = Clock::today();
    h[kVersionOffset] = char(memo ? kVersionMemo : kVersionPlain);
    h[kDateOffset] = char(std::clamp(today.year() - 1900, 0, 255));
    h[kDateOffset + 1] = char(today.month());
    h[kDateOffset + 2] = char(today.day());
    put16(h + kHeaderLengthOffset, quint32(headerLength));
    put16(h + kRecordLengthOffset, quint32(recordLength));
    for (qsizetype i = 0; i < fields.size(); ++i) {
        char* desc = h + kHeaderSize + i * kDescriptorSize;
        const QByteArray name = toCp1252(fields[i].name);
        std::memcpy(desc, name.constData(), size_t(name.size()));
        desc[kTypeOffset] = char(fields[i].type);
        desc[kWidthOffset] = char(fields[i].width);
        desc[kDecimalsOffset] = char(fields[i].type == FieldType::Numeric ? fields[i].decimals : 0);
    }
    h[headerLength - 1] = kFieldTerminator;
    h[headerLength] = kEndOfFile;

    // Writes a whole new file; on failure removes it and throws.
    const auto writeNew = [](const QString& file, const QByteArray& bytes) {
        QString why;
        std::unique_ptr<FileIo> io = openFile(file, OpenMode::CreateNew, &why);
        if (!io) throw DbError(QStringLiteral("Impossibile creare il file \"%1\": %2.").arg(shown(file), why));
        qint64 done = 0;
        while (done < bytes.size()) {
            const qint64 n = io->write(done, bytes.constData() + done, bytes.size() - done);
            if (n <= 0) {
                why = n < 0 ? io->errorText() : QStringLiteral("scrittura incompleta");
                io.reset();
                QFile::remove(file);
                throw DbError(QStringLiteral("Errore di scrittura del file \"%1\": %2.").arg(shown(file), why));
            }
            done += n;
        }
    };
    if (memo) {
        QByteArray block(kMemoBlockSize, '\0');
        put32(block.data() + kMemoNextFreeOffset, 1);
        block[kMemoVersionOffset] = char(kVersionPlain);
        writeNew(memoPath, block);
    }
    try {
        writeNew(tablePath, header);
    } catch (const DbError&) {
        if (memo) QFile::remove(memoPath);
        throw;
    }
}

const QString& DbfTable::path() const { return d->path; }

QString DbfTable::name() const { return QFileInfo(d->path).completeBaseName(); }

const FieldList& DbfTable::fields() const { return d->fields; }

int DbfTable::fieldIndex(const QString& name) const
{
    for (qsizetype i = 0; i < d->fields.size(); ++i)
        if (d->fields[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

bool DbfTable::hasMemo() const { return d->hasMemoField; }

quint32 DbfTable::recordCount() const { return d->count; }

bool DbfTable::isDeleted(quint32 recno) const { return d->recordAt(recno)[0] == kDeletedMark; }

QDate DbfTable::lastUpdate() const { return d->date; }

QVariant DbfTable::value(quint32 recno, int field) const
{
    if (field < 0 || field >= d->fields.size())
        throw DbError(QStringLiteral("Il campo %1 non esiste nel file \"%2\".").arg(field).arg(shown(d->path)));
    return decode(field, d->recordAt(recno) + d->offsets[field]);
}

const char* DbfTable::record(quint32 recno) const { return d->recordAt(recno); }

int DbfTable::fieldOffset(int field) const { return d->offsets[field]; }

QVariant DbfTable::decode(int field, const char* bytes) const
{
    const FieldDef& def = d->fields[field];
    if (def.type != FieldType::Memo) return values::decode(def, bytes, d->path);
    QString text = d->readMemo(bytes);
    if (text.isNull()) return {};
    return text;
}

quint32 DbfTable::append(const QList<QVariant>& values)
{
    const int length = d->recordLength;
    QByteArray bytes(length + 1, ' ');
    bytes[0] = kLiveMark;
    bytes[length] = kEndOfFile;
    // Memos last, so a value refused earlier leaves no memo behind.
    for (int pass = 0; pass < 2; ++pass)
        for (qsizetype i = 0; i < d->fields.size(); ++i)
            if ((d->fields[i].type == FieldType::Memo) == (pass == 1))
                d->encode(int(i), values.value(i), bytes.data() + d->offsets[i]);
    const qint64 at = d->headerLength + qint64(d->count) * length;
    // The header's count follows at the next flush, after the record is in the file.
    d->stampsBehind = true;
    d->dbf->write(at, bytes.constData(), bytes.size());
    return ++d->count;
}

void DbfTable::update(quint32 recno, const QList<std::pair<int, QVariant>>& changes)
{
    const char* current = d->recordAt(recno);
    QByteArray bytes(current, d->recordLength);
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& [field, value] : changes) {
            if (field < 0 || field >= d->fields.size())
                throw DbError(QStringLiteral("Il campo %1 non esiste nel file \"%2\".").arg(field).arg(shown(d->path)));
            if ((d->fields[field].type == FieldType::Memo) == (pass == 1))
                d->encode(field, value, bytes.data() + d->offsets[field]);
        }
    d->stampsBehind = true;
    d->dbf->write(d->headerLength + qint64(recno - 1) * d->recordLength, bytes.constData(), bytes.size());
    d->writeHeader();
}

void DbfTable::markDeleted(quint32 recno)
{
    d->recordAt(recno);
    const char mark = kDeletedMark;
    d->stampsBehind = true;
    d->dbf->write(d->headerLength + qint64(recno - 1) * d->recordLength, &mark, 1);
    d->writeHeader();
}

quint32 DbfTable::appendLiveRecords(const DbfTable& source)
{
    if (source.d->fields != d->fields)
        throw DbError(QStringLiteral("I file \"%1\" e \"%2\" non hanno gli stessi campi.")
                          .arg(shown(source.d->path), shown(d->path)));
    constexpr qsizetype kChunk = 1 << 20;  // bytes of records gathered before each write
    const int length = d->recordLength;
    QList<int> memoFields;
    for (qsizetype i = 0; i < d->fields.size(); ++i)
        if (d->fields[i].type == FieldType::Memo) memoFields << int(i);
    QByteArray chunk;
    chunk.reserve(kChunk + length + 1);
    qint64 at = d->headerLength + qint64(d->count) * length;
    // Memos of the gathered records, written before them from block nextBlock on.
    QByteArray memos;
    quint32 nextBlock = 0;
    if (d->dbt) {
        const quint32 used = quint32((d->dbt->size() + d->memo.blockSize - 1) / d->memo.blockSize);
        nextBlock = std::max({le32(d->dbt->data() + kMemoNextFreeOffset), used, quint32(1)});
    }
    quint32 memoBlock = nextBlock;
    quint32 added = 0;
    const auto write = [&] {
        if (!memos.isEmpty()) {
            d->dbt->write(qint64(memoBlock) * d->memo.blockSize, memos.constData(), memos.size());
            char next[4];
            put32(next, nextBlock);
            d->dbt->write(kMemoNextFreeOffset, next, 4);
            memoBlock = nextBlock;
            memos.resize(0);  // keeps the buffer
        }
        chunk.append(kEndOfFile);
        d->dbf->write(at, chunk.constData(), chunk.size());
        at += chunk.size() - 1;
        chunk.resize(0);  // keeps the buffer
    };
    d->stampsBehind = true;
    for (quint32 recno = 1; recno <= source.d->count; ++recno) {
        const char* record = source.d->recordAt(recno);
        if (record[0] == kDeletedMark) continue;
        const qsizetype start = chunk.size();
        chunk.append(record, length);
        for (int field : memoFields) {
            char* out = chunk.data() + start + d->offsets[field];
            QByteArray text = toCp1252(source.d->readMemo(record + d->offsets[field]));
            std::memset(out, ' ', kMemoWidth);
            if (text.contains(kMemoEnd)) text.replace(kMemoEnd, QByteArray());
            if (text.isEmpty()) continue;
            const QByteArray blocks = values::memoBlocks(text, d->memo);
            const QByteArray digits = QByteArray::number(nextBlock).rightJustified(kMemoWidth, ' ');
            std::memcpy(out, digits.constData(), kMemoWidth);
            memos.append(blocks);
            nextBlock += quint32(blocks.size() / d->memo.blockSize);
        }
        ++added;
        if (chunk.size() >= kChunk) write();
    }
    if (!chunk.isEmpty()) write();
    d->count += added;
    d->writeHeader();
    return added;
}

void DbfTable::flush()
{
    // Every record already reached the file; the header's count and date may be behind.
    d->writeHeader();
    d->restamp();
}

}  // namespace vestaro::dbase
