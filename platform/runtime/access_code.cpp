#include "platform/runtime/access_code.h"

#include <openssl/evp.h>

#include <QByteArray>
#include <QRandomGenerator>
#include <QStringList>
#include <string>

#include "platform/runtime/cp1252.h"
#include "platform/runtime/ini.h"

namespace vestaro {

namespace {

constexpr int kSaltBytes = 12;
constexpr int kKeyBytes = 32;

constexpr int base64Length(int bytes) { return (bytes + 2) / 3 * 4; }
constexpr int digits(int number) { return number < 10 ? 1 : 1 + digits(number / 10); }
constexpr int kMaxRoundDigits = digits(kMaxAccessCodeIterations);
// The longest stored form, with the most rounds read, still reads back whole from the settings.
static_assert(int(std::char_traits<char>::length(kAccessCodeHashPrefix)) + kMaxRoundDigits + 1 +
                  base64Length(kSaltBytes) + 1 + base64Length(kKeyBytes) <=
              kProfileValueLength);

int iterations = kAccessCodeIterations;

// The parts of a stored hash.
struct StoredHash {
    int rounds = 0;
    QByteArray salt;
    QByteArray key;
};

// The derived key; empty when the library could not compute it.
QByteArray derive(const QString& code, const QByteArray& salt, int rounds) {
    // The code is hashed as the Windows-1252 bytes it is typed in, the same bytes in every locale.
    const QByteArray bytes = toCp1252(normalizedAccessCode(code));
    QByteArray key(kKeyBytes, Qt::Uninitialized);
    // OpenSSL rather than Qt's own PBKDF2: several times faster, so the rounds can be many and the
    // login still quick.
    if (PKCS5_PBKDF2_HMAC(bytes.constData(), int(bytes.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()), rounds,
                          EVP_sha256(), kKeyBytes, reinterpret_cast<unsigned char*>(key.data())) != 1)
        return {};
    return key;
}

// A round count as stored: decimal digits without a leading zero, 1 to kMaxAccessCodeIterations;
// 0 otherwise.
int parseRounds(const QString& text) {
    if (text.isEmpty() || text.size() > kMaxRoundDigits || text.front() == QLatin1Char('0')) return 0;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return 0;
    const int rounds = text.toInt();
    return rounds <= kMaxAccessCodeIterations ? rounds : 0;
}

// The parts of a stored hash; false when the text does not have the hash's form.
bool split(const QString& stored, StoredHash& hash) {
    if (!stored.startsWith(QLatin1String(kAccessCodeHashPrefix))) return false;
    const QStringList parts = stored.mid(int(qstrlen(kAccessCodeHashPrefix))).split(QLatin1Char('$'));
    if (parts.size() == 2) {
        hash.rounds = kLegacyAccessCodeIterations;
    } else if (parts.size() == 3) {
        hash.rounds = parseRounds(parts[0]);
        if (hash.rounds == 0) return false;
    } else {
        return false;
    }
    const auto decode = [](const QString& text, QByteArray& out, int size) {
        const auto result =
            QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!result || result.decoded.size() != size) return false;
        out = result.decoded;
        return true;
    };
    return decode(parts[parts.size() - 2], hash.salt, kSaltBytes) &&
           decode(parts[parts.size() - 1], hash.key, kKeyBytes);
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

int accessCodeIterations() { return iterations; }

int setAccessCodeIterationsForTesting(int rounds) {
    const int before = iterations;
    iterations = rounds > 0 ? rounds : kAccessCodeIterations;
    return before;
}

QString hashAccessCode(const QString& code) {
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltBytes / 4);
    const int rounds = accessCodeIterations();
    const QByteArray key = derive(code, salt, rounds);
    if (key.isEmpty()) return {};
    return QLatin1String(kAccessCodeHashPrefix) + QString::number(rounds) + QLatin1Char('$') +
           QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') + QString::fromLatin1(key.toBase64());
}

bool isHashedAccessCode(const QString& stored) { return accessCodeHashRounds(stored) != 0; }

int accessCodeHashRounds(const QString& stored) {
    StoredHash hash;
    return split(stored, hash) ? hash.rounds : 0;
}

bool verifyAccessCode(const QString& code, const QString& stored) {
    StoredHash hash;
    if (!split(stored, hash)) return false;
    const QByteArray typed = derive(code, hash.salt, hash.rounds);
    if (typed.size() != kKeyBytes) return false;
    // Every byte is compared, so the time taken does not tell how much of the key matched.
    unsigned char difference = 0;
    for (int i = 0; i < kKeyBytes; ++i) difference |= static_cast<unsigned char>(typed[i] ^ hash.key[i]);
    return difference == 0;
}

}  // namespace vestaro
