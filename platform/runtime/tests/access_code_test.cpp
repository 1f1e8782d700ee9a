#include "platform/runtime/access_code.h"

#include <gtest/gtest.h>

using namespace vestaro;

TEST(AccessCode, WrongCodeAndForeignStoredFormsAreRefused) {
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

TEST(AccessCode, RightCodeIsAcceptedInAnyCase) {
    const QString stored = hashAccessCode("Abc12è");
    EXPECT_TRUE(isHashedAccessCode(stored));
    EXPECT_TRUE(verifyAccessCode("Abc12è", stored));
    EXPECT_TRUE(verifyAccessCode("ABC12È", stored));
    EXPECT_TRUE(verifyAccessCode("abc12è", stored));
}

TEST(AccessCode, EveryHashHasItsOwnSaltAndFitsTheSettingsValue) {
    const QString first = hashAccessCode("abc123");
    const QString second = hashAccessCode("abc123");
    EXPECT_NE(first, second);
    EXPECT_NE(first.section('$', 1, 1), second.section('$', 1, 1));
    EXPECT_TRUE(first.startsWith("PB2$"));
    EXPECT_LE(first.size(), 79);
    EXPECT_TRUE(verifyAccessCode("abc123", second));
}

TEST(AccessCode, ValidCodes) {
    const std::pair<QString, bool> cases[] = {
        {"abc123", true}, {"A b-C!", true},   {"àèìòù€", true},       {"abc12", false},   {"abc1234", false},
        {"", false},      {"abc\t12", false}, {"abc12\u0101", false}, {"ab\ncd1", false},
    };
    for (const auto& [code, valid] : cases) EXPECT_EQ(isValidAccessCode(code), valid) << code.toStdString();
}
