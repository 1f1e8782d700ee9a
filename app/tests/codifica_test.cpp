#include "app/codifica.h"

#include <gtest/gtest.h>

#include <QSet>

#include "platform/runtime/cp1252.h"

namespace vestaro {
namespace {

const QString kKey = "Orbitable";

TEST(Codifica, OtherModesGiveAnEmptyText) {
    EXPECT_EQ(codifica("X", kKey, "abcdef"), "");
    EXPECT_EQ(codifica("e", kKey, "abcdef"), "");
    EXPECT_EQ(codifica("", kKey, "abcdef"), "");
}

TEST(Codifica, ScramblesWithTheSeedAndTheKey) {
    const struct {
        const char* text;
        int seed;
        const char* scrambled;
    } cases[] = {
        {"abcdef", 42, "2AC455DA56CF57"},
        {"", 42, "2A"},
        {"", 7, "07"},
        // (97 + 255) mod 255 = 97, 97 xor "O" = 46: two hexadecimal digits, upper case.
        {"a", 255, "FF2E"},
        // (1 + 14) mod 255 = 15, 15 xor "O" = 64; then (16 + 64) xor "r" = 34: no blank needed.
        {"\x01\x10", 14, "0E4022"},
    };
    for (const auto& c : cases) EXPECT_EQ(codifica_con_seme(kKey, c.text, c.seed), c.scrambled) << c.text;
}

TEST(Codifica, ValueBelowSixteenGetsABlankBeforeItsDigit) {
    // (1 + 77) mod 255 = 78, 78 xor "O" (79) = 1.
    EXPECT_EQ(codifica_con_seme(kKey, "\x01", 77), "4D 1");
    EXPECT_EQ(codifica("D", kKey, "4D 1"), "\x01");
}

TEST(Codifica, UnscramblesWhatItScrambled) {
    EXPECT_EQ(codifica("D", kKey, "2AC455DA56CF57"), "abcdef");
    EXPECT_EQ(codifica("D", kKey, "2A"), "");
    QByteArray codes;
    for (int code = 1; code <= 254; ++code) codes.append(char(code));
    const QString every = fromCp1252(codes);
    for (int i = 0; i < 20; ++i) {
        const QString stored = codifica("E", kKey, "ab9Zè!" + every.mid(i * 12, 30));
        EXPECT_EQ(codifica("D", kKey, stored), "ab9Zè!" + every.mid(i * 12, 30)) << stored.toStdString();
    }
}

TEST(Codifica, FreshSeedEachTimeWithinItsRange) {
    QSet<QString> seeds;
    for (int i = 0; i < 50; ++i) {
        const QString stored = codifica("E", kKey, "abcdef");
        ASSERT_EQ(stored.size(), 14);
        const int seed = stored.left(2).toInt(nullptr, 16);
        EXPECT_GE(seed, 1);
        EXPECT_LE(seed, 255);
        seeds.insert(stored.left(2));
    }
    EXPECT_GT(seeds.size(), 10);
}

}  // namespace
}  // namespace vestaro
