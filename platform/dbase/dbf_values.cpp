#include "platform/dbase/dbf_values.h"

#include <QDate>
#include <QDir>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/dbase/db_error.h"
#include "platform/dbase/dbf_format.h"
#include "platform/runtime/cp1252.h"

namespace vestaro::dbase::values {

using namespace format;

namespace {

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

quint32 le32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return quint32(u[0]) | (quint32(u[1]) << 8) | (quint32(u[2]) << 16) | (quint32(u[3]) << 24);
}

quint16 le16(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return quint16(u[0] | (u[1] << 8));
}

void put32(char* p, quint32 v) {
    for (int i = 0; i < 4; ++i) p[i] = char((v >> (8 * i)) & 0xFF);
}

bool isBlank(char c) { return c == ' ' || c == '\0'; }

// The field's bytes without blanks on either side; empty when all blank.
std::pair<const char*, const char*> trimmed(const char* bytes, int width) {
    const char* begin = bytes;
    const char* end = bytes + width;
    while (begin < end && isBlank(*begin)) ++begin;
    while (end > begin && isBlank(end[-1])) --end;
    return {begin, end};
}

[[noreturn]] void corrupt(const QString& path, const QString& what) {
    throw DbError(QStringLiteral("Il file \"%1\" è danneggiato: %2.").arg(shown(path), what));
}

[[noreturn]] void badValue(const FieldDef& field, const QString& path, const QString& what) {
    throw DbError(QStringLiteral("Il file \"%1\" è danneggiato: il campo %2 contiene %3.")
                      .arg(shown(path), field.name, what));
}

// Refuses a text with characters Windows-1252 has no byte for, naming them: stored as "?" they
// would be lost without a word.
void checkCp1252(const FieldDef& field, const QString& text, const QString& path) {
    if (fitsCp1252(text)) return;
    QStringList missing;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        i += length - 1;
        if (!fitsCp1252(character) && !missing.contains(character)) missing << character;
    }
    throw DbError(
        QStringLiteral("Il testo per il campo %1 del file \"%2\" contiene caratteri che la codifica "
                       "Windows-1252 non rappresenta: \"%3\".")
            .arg(field.name, shown(path), missing.join(QLatin1String("\", \""))));
}

// 10 to the power of a field's width: no figure that fits it as plain digits passes it (the widest,
// all nines, rounds up to it as a double).
double plainLimit(int width) {
    double limit = 1;
    for (int i = 0; i < width; ++i) limit *= 10;  // exact up to 1e22
    return limit;
}

// The first bytes of a dBASE IV memo block.
constexpr quint8 kMemoIVMark[4] = {0xFF, 0xFF, 0x08, 0x00};

bool startsMemoIV(const char* bytes) { return std::memcmp(bytes, kMemoIVMark, sizeof kMemoIVMark) == 0; }

// The block sizes a dBASE IV memo file may have: dBASE IV sets 512 times 1..32, later dBASE
// versions and memo tools any multiple of 64.
constexpr int kMemoIVBlockGrain = 64;
constexpr int kMemoIVMaxBlockSize = 32768;

// How far a memo file's first free block may lie beyond its end: the blocks of one memo of up to
// 64 KB, which a writer that raises the header before writing the blocks (python-dbf does) leaves
// when it is stopped in between. Farther is damage: the next memo would go that far out.
constexpr qint64 kMemoFreeSlack = 65536;

}  // namespace

QVariant decode(const FieldDef& def, const char* bytes, const QString& path) {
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
            if (const std::optional<double> plain = plainNumber(begin, end)) return *plain;
            // GDAL and shapelib write a Null number as "*" across the field.
            if (std::all_of(begin, end, [](char c) { return c == '*'; })) return {};
            if (*begin == '+' && end - begin > 1 && begin[1] != '-') ++begin;
            double number = 0;
            const auto result = std::from_chars(begin, end, number, std::chars_format::general);
            // An exponent form is taken when its figure fits the field as plain digits; "nan", "inf"
            // and "1e308" are no figure a dBASE writer puts in a field of at most 20 characters.
            if (result.ec != std::errc() || result.ptr != end || !std::isfinite(number) ||
                std::fabs(number) > plainLimit(def.width))
                badValue(def, path,
                         QStringLiteral("il numero non valido \"%1\"").arg(fromCp1252(bytes, def.width)));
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
                badValue(def, path,
                         QStringLiteral("la data non valida \"%1\"").arg(fromCp1252(bytes, def.width)));
            return day;
        }
        case FieldType::Logical:
            switch (*bytes) {
                case 'T':
                case 't':
                case 'Y':
                case 'y':
                    return true;
                case 'F':
                case 'f':
                case 'N':
                case 'n':
                    return false;
                case '?':
                case ' ':
                case '\0':
                    return {};
                default:
                    badValue(def, path,
                             QStringLiteral("il valore logico non valido \"%1\"").arg(fromCp1252(bytes, 1)));
            }
        case FieldType::Memo:
            break;
    }
    return {};
}

void encode(const FieldDef& field, const QVariant& value, char* out, const QString& path) {
    std::memset(out, ' ', size_t(field.width));
    if (!value.isValid() || value.isNull()) return;
    const auto refuse = [&](const QString& what) {
        throw DbError(QStringLiteral("Il valore \"%1\" non è adatto al campo %2 del file \"%3\": %4.")
                          .arg(value.toString(), field.name, shown(path), what));
    };
    switch (field.type) {
        case FieldType::Character: {
            const QString text = value.toString();
            checkCp1252(field, text, path);
            const QByteArray bytes = toCp1252(text);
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
                refuse(QStringLiteral("non sta in %1 cifre con %2 decimali")
                           .arg(field.width)
                           .arg(field.decimals));
            std::memcpy(out + field.width - length, begin, size_t(length));
            return;
        }
        case FieldType::Date: {
            QDate day = value.toDate();
            if (!day.isValid() && value.typeId() == QMetaType::QString)
                day = QDate::fromString(value.toString().trimmed(), QStringLiteral("yyyyMMdd"));
            if (!day.isValid() || day.year() < 1 || day.year() > 9999)
                refuse(QStringLiteral("non è una data"));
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

bool holds(const FieldDef& field, const QVariant& value) {
    // The common values without building their bytes: an import checks every field of every record.
    if (!value.isValid() || value.isNull()) return true;
    const bool text = field.type == FieldType::Character || field.type == FieldType::Memo;
    if (text && value.typeId() == QMetaType::QString) return fitsCp1252(value.toString());
    if (field.type == FieldType::Date && value.typeId() == QMetaType::QDate) {
        const QDate day = value.toDate();
        return day.isValid() && day.year() >= 1 && day.year() <= 9999;
    }
    try {
        if (field.type == FieldType::Memo) {
            memoBytes(field, value, QString());
        } else {
            QByteArray bytes(qsizetype(std::max(field.width, 1)), ' ');
            encode(field, value, bytes.data(), QString());
        }
    } catch (const DbError&) {
        return false;
    }
    return true;
}

MemoLayout memoLayout(const char* header, qint64 headerLength, qint64 fileSize, bool dbase4,
                      const QString& path) {
    if (headerLength < 4 || fileSize < 4)
        corrupt(path, QStringLiteral("intestazione del file memo troncata"));
    MemoLayout layout;
    layout.dbase4 = dbase4;
    // dBASE III always uses 512; its header's bytes 20-21 mean nothing.
    if (dbase4 && headerLength >= kMemoIVBlockSizeOffset + 2) {
        const int blockSize = le16(header + kMemoIVBlockSizeOffset);
        // 0: the bytes left unset, as a dBASE III header leaves them.
        if (blockSize != 0) {
            if (blockSize % kMemoIVBlockGrain != 0 || blockSize > kMemoIVMaxBlockSize)
                corrupt(path, QStringLiteral("dimensione dei blocchi memo %1 non valida").arg(blockSize));
            layout.blockSize = blockSize;
        }
    }
    const quint64 nextFree = le32(header + kMemoNextFreeOffset);
    const quint64 blocks = (quint64(fileSize) + quint64(layout.blockSize) - 1) / quint64(layout.blockSize);
    if (nextFree > blocks + quint64(kMemoFreeSlack / layout.blockSize))
        corrupt(path,
                QStringLiteral("il primo blocco libero (%1) è oltre la fine del file memo (ultimo blocco %2)")
                    .arg(nextFree)
                    .arg(blocks - 1));
    // Block 0 is the header: a first free block of 0 (some writers' empty file) is block 1.
    layout.nextFree = quint32(std::max<quint64>(nextFree, 1));
    return layout;
}

quint64 memoBlock(const char* bytes, const QString& path) {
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

qint64 memoReach(quint64 block, qint64 fileSize, const MemoLayout& layout, const QString& path) {
    // Ten digits of block number times at most 32768 bytes: well within 64 bits.
    const quint64 start = block * quint64(layout.blockSize);
    if (start >= quint64(fileSize))
        corrupt(path, QStringLiteral("il blocco memo %1 è oltre la fine del file").arg(block));
    quint64 end = quint64(fileSize);
    if (block < layout.nextFree) end = std::min(end, quint64(layout.nextFree) * quint64(layout.blockSize));
    return qint64(end - start);
}

std::optional<QString> memoText(const char* first, qint64 available, bool complete, quint64 block,
                                const MemoLayout& layout, const QString& path, quint64 nextMemo) {
    const qint64 blockSize = layout.blockSize;
    const char* text = first;
    const auto damaged = [&](const QString& what) {
        corrupt(path, QStringLiteral("il memo del blocco %1 %2").arg(block).arg(what));
    };

    bool lengthKnown = false;
    if (layout.dbase4 && available < kMemoIVHeaderSize && !complete) return std::nullopt;
    if (layout.dbase4 && available >= kMemoIVHeaderSize && startsMemoIV(text)) {
        const qint64 length = le32(text + 4);
        if (length < kMemoIVHeaderSize) damaged(QStringLiteral("ha la lunghezza %1 non valida").arg(length));
        if (length > available) {
            if (!complete) return std::nullopt;
            damaged(QStringLiteral("dichiara %1 byte, oltre la fine dei suoi blocchi").arg(length));
        }
        // A length that reaches into a block where another memo starts is not this memo's.
        for (qint64 at = blockSize; at < length; at += blockSize)
            if (at + qint64(sizeof kMemoIVMark) <= available && startsMemoIV(text + at))
                damaged(QStringLiteral("dichiara %1 byte e invade il memo del blocco %2")
                            .arg(length)
                            .arg(block + quint64(at / blockSize)));
        text += kMemoIVHeaderSize;
        available = length - kMemoIVHeaderSize;
        lengthKnown = true;
    }
    // The text ends at its terminator, or where its block's NUL padding starts: NUL is no
    // character of a text, and the padding is never part of it.
    const auto* stop = static_cast<const char*>(std::memchr(text, kMemoEnd, size_t(available)));
    qint64 length = stop ? stop - text : available;
    const qint64 offset = text - first;  // of the text in the memo's first block
    for (const char* nul = static_cast<const char*>(std::memchr(text, '\0', size_t(length))); nul;) {
        const qint64 at = nul - text;
        const qint64 blockEnd = ((offset + at) / blockSize + 1) * blockSize - offset;
        // Padding is told only once its whole block is among the bytes given.
        if (blockEnd > available && !complete && !lengthKnown) return std::nullopt;
        const char* end = text + std::min(blockEnd, available);
        const char* other = std::find_if(nul, end, [](char c) { return c != '\0'; });
        if (other == end || other - text >= length) {
            length = at;
            stop = nul;
            break;
        }
        nul = static_cast<const char*>(std::memchr(other, '\0', size_t(length - (other - text))));
    }
    if (!stop && !lengthKnown) {
        if (!complete) return std::nullopt;
        // A dBASE III memo without terminator or padding runs on into whatever follows it.
        if (nextMemo)
            damaged(QStringLiteral("non ha il terminatore e invade il memo del blocco %1").arg(nextMemo));
        damaged(QStringLiteral("non ha il terminatore entro i suoi blocchi"));
    }
    return fromCp1252(text, length);
}

QByteArray memoBytes(const FieldDef& field, const QVariant& value, const QString& path) {
    if (!value.isValid()) return {};
    const QString text = value.toString();
    checkCp1252(field, text, path);
    QByteArray bytes = toCp1252(text);
    bytes.replace(kMemoEnd, QByteArray());
    return bytes;
}

QByteArray memoBlocks(const QByteArray& text, const MemoLayout& layout) {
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
