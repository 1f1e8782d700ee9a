#include "platform/dbase/dbf_values.h"

#include <QDate>
#include <QDir>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/dbase/db_error.h"
#include "platform/dbase/dbf_format.h"
#include "platform/runtime/cp1252.h"

namespace vestaro::dbase::values {

using namespace format;

namespace {

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

quint32 le32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return quint32(u[0]) | (quint32(u[1]) << 8) | (quint32(u[2]) << 16) | (quint32(u[3]) << 24);
}

quint16 le16(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return quint16(u[0] | (u[1] << 8));
}

void put32(char* p, quint32 v)
{
    for (int i = 0; i < 4; ++i) p[i] = char((v >> (8 * i)) & 0xFF);
}

bool isBlank(char c) { return c == ' ' || c == '\0'; }

// The field's bytes without blanks on either side; empty when all blank.
std::pair<const char*, const char*> trimmed(const char* bytes, int width)
{
    const char* begin = bytes;
    const char* end = bytes + width;
    while (begin < end && isBlank(*begin)) ++begin;
    while (end > begin && isBlank(end[-1])) --end;
    return {begin, end};
}

[[noreturn]] void corrupt(const QString& path, const QString& what)
{
    throw DbError(QStringLiteral("Il file \"%1\" è danneggiato: %2.").arg(shown(path), what));
}

[[noreturn]] void badValue(const FieldDef& field, const QString& path, const QString& what)
{
    throw DbError(QStringLiteral("Il file \"%1\" è danneggiato: il campo %2 contiene %3.")
                      .arg(shown(path), field.name, what));
}

}  // namespace

QVariant decode(const FieldDef& def, const char* bytes, const QString& path)
{
    switch (def.type) {
    case FieldType::Character: {
        const char* end = bytes + def.width;
        while (end > bytes && isBlank(end[-1])) --end;
        if (end == bytes) return {};
        return fromCp1252(bytes, end - bytes);
    }
    case FieldType::Numeric: {
        auto [begin, end] = trimmed(bytes, def.width);
        if (begin == end) return {};
        if (*begin == '+') ++begin;
        double number = 0;
        const auto result = std::from_chars(begin, end, number, std::chars_format::general);
        if (result.ec != std::errc() || result.ptr != end)
            badValue(def, path, QStringLiteral("il numero non valido \"%1\"").arg(fromCp1252(bytes, def.width)));
        return number;
    }
    case FieldType::Date: {
        const auto [begin, end] = trimmed(bytes, def.width);
        if (begin == end || std::all_of(begin, end, [](char c) { return c == '0'; })) return {};
        int parts[3] = {0, 0, 0};
        bool digits = end - begin == kDateWidth;
        for (int i = 0; digits && i < kDateWidth; ++i) {
            const char c = begin[i];
            digits = c >= '0' && c <= '9';
            int& part = parts[i < 4 ? 0 : (i < 6 ? 1 : 2)];
            part = part * 10 + (c - '0');
        }
        const QDate day = digits ? QDate(parts[0], parts[1], parts[2]) : QDate();
        if (!day.isValid())
            badValue(def, path, QStringLiteral("la data non valida \"%1\"").arg(fromCp1252(bytes, def.width)));
        return day;
    }
    case FieldType::Logical:
        switch (*bytes) {
        case 'T': case 't': case 'Y': case 'y':
            return true;
        case 'F': case 'f': case 'N': case 'n':
            return false;
        case '?': case ' ': case '\0':
            return {};
        default:
            badValue(def, path, QStringLiteral("il valore logico non valido \"%1\"").arg(fromCp1252(bytes, 1)));
        }
    case FieldType::Memo:
        break;
    }
    return {};
}

void encode(const FieldDef& field, const QVariant& value, char* out, const QString& path)
{
    std::memset(out, ' ', size_t(field.width));
    if (!value.isValid() || value.isNull()) return;
    const auto refuse = [&](const QString& what) {
        throw DbError(QStringLiteral("Il valore \"%1\" non è adatto al campo %2 del file \"%3\": %4.")
                          .arg(value.toString(), field.name, shown(path), what));
    };
    switch (field.type) {
    case FieldType::Character: {
        const QByteArray bytes = toCp1252(value.toString());
        std::memcpy(out, bytes.constData(), size_t(std::min<qsizetype>(bytes.size(), field.width)));
        return;
    }
    case FieldType::Numeric: {
        if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty()) return;
        bool ok = false;
        double number = value.toDouble(&ok);
        if (!ok || !std::isfinite(number)) refuse(QStringLiteral("non è un numero"));
        char text[400];
        const auto result =
            std::to_chars(text, text + sizeof text, number, std::chars_format::fixed, field.decimals);
        if (result.ec != std::errc()) refuse(QStringLiteral("non è un numero"));
        const char* begin = text;
        if (*begin == '-' && std::all_of(begin + 1, static_cast<const char*>(result.ptr),
                                         [](char c) { return c == '0' || c == '.'; }))
            ++begin;  // no "-0.00"
        const qsizetype length = result.ptr - begin;
        if (length > field.width)
            refuse(QStringLiteral("non sta in %1 cifre con %2 decimali").arg(field.width).arg(field.decimals));
        std::memcpy(out + field.width - length, begin, size_t(length));
        return;
    }
    case FieldType::Date: {
        QDate day = value.toDate();
        if (!day.isValid() && value.typeId() == QMetaType::QString)
            day = QDate::fromString(value.toString().trimmed(), QStringLiteral("yyyyMMdd"));
        if (!day.isValid() || day.year() < 1 || day.year() > 9999) refuse(QStringLiteral("non è una data"));
        const QByteArray digits = day.toString(QStringLiteral("yyyyMMdd")).toLatin1();
        std::memcpy(out, digits.constData(), kDateWidth);
        return;
    }
    case FieldType::Logical: {
        bool truth = false;
        if (value.typeId() == QMetaType::QString) {
            const QString text = value.toString().trimmed();
            if (text.isEmpty() || text == QLatin1String("?")) return;
            const QChar first = text[0].toUpper();
            if (first == QLatin1Char('T') || first == QLatin1Char('Y'))
                truth = true;
            else if (first == QLatin1Char('F') || first == QLatin1Char('N'))
                truth = false;
            else
                refuse(QStringLiteral("non è un valore logico"));
        } else {
            truth = value.toBool();
        }
        *out = truth ? 'T' : 'F';
        return;
    }
    case FieldType::Memo:
        return;
    }
}

MemoLayout memoLayout(const char* header, qint64 headerLength, qint64 fileSize, bool dbase4, const QString& path)
{
    if (headerLength < 4 || fileSize < 4) corrupt(path, QStringLiteral("intestazione del file memo troncata"));
    MemoLayout layout;
    layout.dbase4 = dbase4;
    layout.nextFree = le32(header + kMemoNextFreeOffset);
    if (dbase4 && headerLength >= kMemoIVBlockSizeOffset + 2) {
        const int blockSize = le16(header + kMemoIVBlockSizeOffset);
        if (blockSize >= 32) layout.blockSize = blockSize;
    }
    return layout;
}

quint64 memoBlock(const char* bytes, const QString& path)
{
    const auto [begin, end] = trimmed(bytes, kMemoWidth);
    quint64 block = 0;
    for (const char* p = begin; p < end; ++p) {
        if (*p < '0' || *p > '9')
            corrupt(path, QStringLiteral("numero di blocco memo \"%1\" non valido")
                              .arg(QString::fromLatin1(begin, end - begin)));
        block = block * 10 + quint64(*p - '0');
    }
    return block;
}

QString memoText(const char* text, qint64 available, const MemoLayout& layout, const QString&)
{
    if (layout.dbase4 && available >= kMemoIVHeaderSize && quint8(text[0]) == 0xFF && quint8(text[1]) == 0xFF &&
        text[2] == 0x08 && text[3] == 0x00) {
        const qint64 length = qint64(le32(text + 4)) - kMemoIVHeaderSize;
        text += kMemoIVHeaderSize;
        available = std::clamp<qint64>(length, 0, available - kMemoIVHeaderSize);
    }
    const void* stop = std::memchr(text, kMemoEnd, size_t(available));
    const qint64 length = stop ? static_cast<const char*>(stop) - text : available;
    return fromCp1252(text, length);
}

QByteArray memoBytes(const QVariant& value)
{
    QByteArray text = value.isValid() ? toCp1252(value.toString()) : QByteArray();
    text.replace(kMemoEnd, QByteArray());
    return text;
}

QByteArray memoBlocks(const QByteArray& text, const MemoLayout& layout)
{
    QByteArray blocks;
    if (layout.dbase4) {
        blocks.append("\xFF\xFF\x08\x00", 4);
        char length[4];
        put32(length, quint32(text.size() + kMemoIVHeaderSize));
        blocks.append(length, 4);
        blocks.append(text);
    } else {
        blocks.append(text);
        blocks.append(kMemoEnd);
        blocks.append(kMemoEnd);
    }
    const qsizetype padded = (blocks.size() + layout.blockSize - 1) / layout.blockSize * layout.blockSize;
    blocks.append(padded - blocks.size(), '\0');
    return blocks;
}

}  // namespace vestaro::dbase::values
