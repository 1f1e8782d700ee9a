#include "platform/runtime/access_code.h"

#include <gtest/gtest.h>

#include <QPasswordDigestor>

#include "platform/runtime/cp1252.h"
#include "tests/support/access_code_rounds.h"

using namespace vestaro;
using vestaro::test::AccessCodeRounds;

namespace {

const QByteArray kSalt = QByteArray::fromHex("00112233445566778899aabb");

// A stored form made with Qt's PBKDF2, an implementation of its own: with rounds, the current form;
// without, the earlier one of 60,000 rounds.
QString storedByQt(const QString& code, int rounds, bool withRounds) {
    const QByteArray key = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256,
                                                              toCp1252(code.toLower()), kSalt, rounds, 32);
    return "PB2$" + (withRounds ? QString::number(rounds) + "$" : QString()) + kSalt.toBase64() + "$" +
           key.toBase64();
}

}  // namespace

TEST(AccessCode, WrongCodeAndForeignStoredFormsAreRefused) {
    AccessCodeRounds quick;
    const QString stored = hashAccessCode("abc123");
    EXPECT_FALSE(verifyAccessCode("abc124", stored));
    EXPECT_FALSE(verifyAccessCode("abc12", stored));
    // An old scrambled value, an empty key and damaged hashes are not hashes.
    for (const QString& other : {QString("4A 3B1C2D3E4F50"), QString(), QString("PB2$"),
                                 QString(stored).replace(5, 1, "*"), stored.left(stored.size() - 4)}) {
        EXPECT_FALSE(isHashedAccessCode(other)) << other.toStdString();
        EXPECT_FALSE(verifyAccessCode("abc123", other)) << other.toStdString();
    }
}

TEST(AccessCode, DamagedRoundCountsAreNotHashes) {
    const QString tail = storedByQt("abc123", 1000, false).mid(4);
    for (const QString rounds :
         {"0", "-1000", "+1000", "01000", " 1000", "1e3", "", "10000001", "99999999999"}) {
        const QString stored = "PB2$" + rounds + "$" + tail;
        EXPECT_FALSE(isHashedAccessCode(stored)) << stored.toStdString();
        EXPECT_EQ(accessCodeHashRounds(stored), 0) << stored.toStdString();
        EXPECT_FALSE(verifyAccessCode("abc123", stored)) << stored.toStdString();
    }
}

TEST(AccessCode, RightCodeIsAcceptedInAnyCase) {
    AccessCodeRounds quick;
    const QString stored = hashAccessCode("Abc12è");
    EXPECT_TRUE(isHashedAccessCode(stored));
    EXPECT_TRUE(verifyAccessCode("Abc12è", stored));
    EXPECT_TRUE(verifyAccessCode("ABC12È", stored));
    EXPECT_TRUE(verifyAccessCode("abc12è", stored));
}

TEST(AccessCode, EveryHashHasItsOwnSaltAndFitsTheSettingsValue) {
    AccessCodeRounds quick(1000);
    const QString first = hashAccessCode("abc123");
    const QString second = hashAccessCode("abc123");
    EXPECT_NE(first, second);
    EXPECT_NE(first.section('$', 2, 2), second.section('$', 2, 2));
    EXPECT_TRUE(first.startsWith("PB2$"));
    EXPECT_TRUE(verifyAccessCode("abc123", second));
    // The longest count read still leaves the whole value within the 79 characters the reader keeps.
    EXPECT_LE(QString(first).replace("$1000$", "$" + QString::number(kMaxAccessCodeIterations) + "$").size(),
              79);
}

// 60,000 rounds let a 6-character code be found offline in hours.
TEST(AccessCode, NewHashesTakeAtLeast600000RoundsAndNameThem) {
    EXPECT_GE(kAccessCodeIterations, 600000);
    EXPECT_EQ(accessCodeIterations(), kAccessCodeIterations);
    const QString stored = hashAccessCode("abc123");
    EXPECT_EQ(stored.section('$', 1, 1), QString::number(kAccessCodeIterations));
    EXPECT_EQ(accessCodeHashRounds(stored), kAccessCodeIterations);
    EXPECT_EQ(stored.size(), 72);
    EXPECT_TRUE(verifyAccessCode("abc123", stored));
}

TEST(AccessCode, HashesAgreeWithAnotherPbkdf2InBothForms) {
    const QString earlier = storedByQt("Abc12è", kLegacyAccessCodeIterations, false);
    EXPECT_TRUE(isHashedAccessCode(earlier));
    EXPECT_EQ(accessCodeHashRounds(earlier), 60000);
    EXPECT_TRUE(verifyAccessCode("ABC12È", earlier));
    EXPECT_FALSE(verifyAccessCode("abc12e", earlier));
    // The same key under another count is another key: the count stored is the count used.
    EXPECT_FALSE(verifyAccessCode("abc12è", QString(earlier).insert(4, "60001$")));

    const QString current = storedByQt("Abc12è", 1000, true);
    EXPECT_EQ(accessCodeHashRounds(current), 1000);
    EXPECT_TRUE(verifyAccessCode("abc12è", current));

    AccessCodeRounds quick(1000);
    const QString ours = hashAccessCode("abc12è");
    const QByteArray salt = QByteArray::fromBase64(ours.section('$', 2, 2).toLatin1());
    EXPECT_EQ(
        ours.section('$', 3, 3).toLatin1(),
        QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, toCp1252("abc12è"), salt, 1000, 32)
            .toBase64());
}

TEST(AccessCode, ValidCodes) {
    const std::pair<QString, bool> cases[] = {
        {"abc123", true}, {"A b-C!", true},   {"àèìòù€", true},       {"abc12", false},   {"abc1234", false},
        {"", false},      {"abc\t12", false}, {"abc12\u0101", false}, {"ab\ncd1", false},
    };
    for (const auto& [code, valid] : cases) EXPECT_EQ(isValidAccessCode(code), valid) << code.toStdString();
}
