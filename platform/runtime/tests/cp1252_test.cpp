#include "platform/runtime/cp1252.h"

#include <gtest/gtest.h>

using namespace vestaro;

TEST(Cp1252, EveryByteRoundTrips) {
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(static_cast<char>(b));
    EXPECT_EQ(toCp1252(fromCp1252(all)), all);
}

TEST(Cp1252, AccentsAndEuroMapBothWays) {
    const QString text = QString::fromUtf8("Però è già € – “sì”");
    const QByteArray bytes = toCp1252(text);
    EXPECT_EQ(bytes, QByteArray("Per\xF2 \xE8 gi\xE0 \x80 \x96 \x93s\xEC\x94"));
    EXPECT_EQ(fromCp1252(bytes), text);
}

TEST(Cp1252, CharacterOutsideThePageBecomesQuestionMark) {
    const QString text = QString::fromUtf8("a\u4E2Db");
    EXPECT_FALSE(fitsCp1252(text));
    EXPECT_EQ(toCp1252(text), QByteArray("a?b"));
    EXPECT_TRUE(fitsCp1252(QString::fromUtf8("àèìòù")));
}
