#include "platform/dbase/dbf_header.h"

#include <QDir>
#include <algorithm>
#include <cstring>

#include "platform/dbase/db_error.h"
#include "platform/dbase/dbf_format.h"
#include "platform/runtime/cp1252.h"

namespace vestaro::dbase::format {

namespace {

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

[[noreturn]] void corrupt(const QString& path, const QString& what) {
    throw DbError(QStringLiteral("Il file \"%1\" è danneggiato: %2.").arg(shown(path), what));
}

quint16 le16(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return quint16(u[0] | (u[1] << 8));
}

quint32 le32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return quint32(u[0]) | (quint32(u[1]) << 8) | (quint32(u[2]) << 16) | (quint32(u[3]) << 24);
}

void put16(char* p, quint32 v) {
    p[0] = char(v & 0xFF);
    p[1] = char((v >> 8) & 0xFF);
}

void put32(char* p, quint32 v) {
    for (int i = 0; i < 4; ++i) p[i] = char((v >> (8 * i)) & 0xFF);
}

bool knownType(char c) { return c == 'C' || c == 'N' || c == 'D' || c == 'L' || c == 'M'; }

// Checks a field's width and decimals for its type; returns what is wrong, empty when valid. Files
// of other writers may hold a little more than we write.
QString fieldProblem(FieldType type, int width, int decimals, bool reading) {
    bool ok = false;
    switch (type) {
        case FieldType::Character:
            ok = width >= 1 && width <= (reading ? 255 : kMaxCharWidth);
            break;
        case FieldType::Numeric:
            ok = width >= 1 && width <= (reading ? kMaxCharWidth : kMaxNumericWidth) && decimals >= 0 &&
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

void putDate(char* p, const QDate& date) {
    p[0] = char(std::clamp(date.year() - 1900, 0, 255));
    p[1] = char(date.month());
    p[2] = char(date.day());
}

}  // namespace

TableHeader parseHeader(const char* h, qint64 available, qint64 size, const QString& path) {
    if (size == 0) corrupt(path, QStringLiteral("il file è vuoto"));
    if (size < kHeaderSize || available < kHeaderSize) corrupt(path, QStringLiteral("intestazione troncata"));

    TableHeader header;
    header.version = quint8(h[kVersionOffset]);
    if (header.version != kVersionPlain && header.version != kVersionMemo && header.version != kVersionMemoIV)
        corrupt(
            path,
            QStringLiteral("versione 0x%1 non riconosciuta").arg(header.version, 2, 16, QLatin1Char('0')));
    header.count = le32(h + kCountOffset);
    header.headerLength = le16(h + kHeaderLengthOffset);
    header.recordLength = le16(h + kRecordLengthOffset);
    header.date =
        QDate(1900 + quint8(h[kDateOffset]), quint8(h[kDateOffset + 1]), quint8(h[kDateOffset + 2]));

    const int headerLength = header.headerLength;
    if (headerLength < kHeaderSize + kDescriptorSize + 1)
        corrupt(path, QStringLiteral("lunghezza dell'intestazione %1 non valida").arg(headerLength));
    if (headerLength > size || headerLength > available)
        corrupt(path, QStringLiteral("intestazione troncata"));

    int at = kHeaderSize;
    int sum = 1;
    for (;;) {
        if (at < headerLength && h[at] == kFieldTerminator) break;
        if (at + kDescriptorSize > headerLength) {
            // Past the header's length without a terminator: is it further on, or missing?
            for (qint64 next = at; next < available; next += kDescriptorSize)
                if (h[next] == kFieldTerminator)
                    corrupt(path,
                            QStringLiteral(
                                "la lunghezza dell'intestazione (%1) è minore dei descrittori dei campi")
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
        if (const QString problem = fieldProblem(field.type, field.width, field.decimals, true);
            !problem.isEmpty())
            corrupt(path, QStringLiteral("il campo %1 (%2) ha %3").arg(field.name, QChar(type), problem));
        header.hasMemo = header.hasMemo || field.type == FieldType::Memo;
        header.offsets.append(sum);
        sum += field.width;
        header.fields.append(field);
        at += kDescriptorSize;
    }
    if (header.fields.isEmpty()) corrupt(path, QStringLiteral("la tabella non ha campi"));
    // Other writers leave a byte (or a FoxPro-style block) after the terminator; more is damage.
    if (headerLength > at + 1 + kMaxHeaderExtra)
        corrupt(path,
                QStringLiteral("la lunghezza dell'intestazione (%1) non corrisponde ai descrittori dei campi")
                    .arg(headerLength));
    if (header.recordLength != sum)
        corrupt(path,
                QStringLiteral("la lunghezza del record (%1) non è la somma delle larghezze dei campi (%2)")
                    .arg(header.recordLength)
                    .arg(sum));
    if (qint64(headerLength) + qint64(header.count) * header.recordLength > size)
        corrupt(path,
                QStringLiteral("il numero di record (%1) supera la dimensione del file").arg(header.count));
    return header;
}

QString fieldsProblem(const FieldList& fields) {
    if (fields.isEmpty()) return QStringLiteral("nessun campo");
    qint64 recordLength = 1;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const FieldDef& field = fields[i];
        if (field.name.isEmpty() || field.name.size() > kMaxNameLength || !fitsCp1252(field.name) ||
            field.name.contains(QChar(0)))
            return QStringLiteral("nome di campo \"%1\" non valido").arg(field.name);
        for (qsizetype j = 0; j < i; ++j)
            if (fields[j].name.compare(field.name, Qt::CaseInsensitive) == 0)
                return QStringLiteral("il campo %1 è ripetuto").arg(field.name);
        if (!knownType(char(field.type)))
            return QStringLiteral("il campo %1 ha un tipo sconosciuto").arg(field.name);
        const int decimals = field.type == FieldType::Numeric ? field.decimals : 0;
        if (const QString problem = fieldProblem(field.type, field.width, decimals, false);
            !problem.isEmpty())
            return QStringLiteral("il campo %1 ha %2").arg(field.name, problem);
        recordLength += field.width;
    }
    const qint64 headerLength = kHeaderSize + qint64(fields.size()) * kDescriptorSize + 1;
    if (recordLength > kMaxRecordLength || headerLength > 0xFFFF) return QStringLiteral("troppi campi");
    return {};
}

QByteArray newTable(const FieldList& fields, const QDate& today) {
    bool memo = false;
    int recordLength = 1;
    for (const FieldDef& field : fields) {
        memo = memo || field.type == FieldType::Memo;
        recordLength += field.width;
    }
    const qsizetype headerLength = kHeaderSize + fields.size() * kDescriptorSize + 1;
    QByteArray header(headerLength + 1, '\0');
    char* h = header.data();
    h[kVersionOffset] = char(memo ? kVersionMemo : kVersionPlain);
    putDate(h + kDateOffset, today);
    put16(h + kHeaderLengthOffset, quint32(headerLength));
    put16(h + kRecordLengthOffset, quint32(recordLength));
    h[kCodePageOffset] = char(kCodePageWindows1252);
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
    return header;
}

QByteArray emptyCopy(const QByteArray& source, const TableHeader& header, const QDate& today) {
    QByteArray copy = source.left(header.headerLength);
    char* h = copy.data();
    putDate(h + kDateOffset, today);
    put32(h + kCountOffset, 0);
    // The reserved bytes say nothing true of the copy (a pending transaction, an index file).
    std::memset(h + kReservedOffset, 0, kHeaderSize - kReservedOffset);
    h[kCodePageOffset] = char(kCodePageWindows1252);
    copy.append(kEndOfFile);
    return copy;
}

QByteArray dateAndCount(const QDate& date, quint32 count) {
    QByteArray bytes(7, '\0');
    putDate(bytes.data(), date);
    put32(bytes.data() + 3, count);
    return bytes;
}

QByteArray newMemoFile() {
    QByteArray block(kMemoBlockSize, '\0');
    put32(block.data() + kMemoNextFreeOffset, 1);
    block[kMemoVersionOffset] = char(kVersionPlain);
    return block;
}

}  // namespace vestaro::dbase::format
