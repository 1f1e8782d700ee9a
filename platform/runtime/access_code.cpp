#include "platform/runtime/access_code.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

#include "platform/runtime/cp1252.h"

namespace vestaro {

namespace {

constexpr int kSaltBytes = 12;
constexpr int kKeyBytes = 32;

QByteArray derive(const QString& code, const QByteArray& salt) {
    // The code is hashed as the Windows-1252 bytes it is typed in, the same bytes in every locale.
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256,
                                              toCp1252(normalizedAccessCode(code)), salt,
                                              kAccessCodeIterations, kKeyBytes);
}

// Salt and key of a stored hash; false when the text does not have the hash's form.
bool split(const QString& stored, QByteArray& salt, QByteArray& key) {
    if (!stored.startsWith(QLatin1String(kAccessCodeHashPrefix))) return false;
    const QStringList parts = stored.mid(int(qstrlen(kAccessCodeHashPrefix))).split(QLatin1Char('$'));
    if (parts.size() != 2) return false;
    const auto decode = [](const QString& text, QByteArray& out, int size) {
        const auto result =
            QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!result || result.decoded.size() != size) return false;
        out = result.decoded;
        return true;
    };
    return decode(parts[0], salt, kSaltBytes) && decode(parts[1], key, kKeyBytes);
}

}  // namespace

bool isValidAccessCode(const QString& code) {
    if (code.size() != kAccessCodeLength || !fitsCp1252(code)) return false;
    for (const QChar c : code)
        if (!c.isPrint()) return false;
    return true;
}

// The access window compares codes in lower case (a code typed with capitals opens the program), so
// the hash is made of the lower-cased code and a typed code is lower-cased before it is checked.
QString normalizedAccessCode(const QString& code) { return code.toLower(); }

QString hashAccessCode(const QString& code) {
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltBytes / 4);
    return QLatin1String(kAccessCodeHashPrefix) + QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') +
           QString::fromLatin1(derive(code, salt).toBase64());
}

bool isHashedAccessCode(const QString& stored) {
    QByteArray salt, key;
    return split(stored, salt, key);
}

bool verifyAccessCode(const QString& code, const QString& stored) {
    QByteArray salt, key;
    if (!split(stored, salt, key)) return false;
    const QByteArray typed = derive(code, salt);
    // Every byte is compared, so the time taken does not tell how much of the key matched.
    unsigned char difference = 0;
    for (int i = 0; i < kKeyBytes; ++i) difference |= static_cast<unsigned char>(typed[i] ^ key[i]);
    return difference == 0;
}

}  // namespace vestaro
