#include "platform/runtime/text_buffer.h"

#include <gtest/gtest.h>

using namespace vestaro;

TEST(TextBuffer, KeepsEveryCharacterAcrossItsGrowthIntoHugePages) {
    // Far past the first room and past a huge page: each growth copies what was written.
    TextBuffer buffer;
    QString atteso;
    for (int i = 0; i < 100000; ++i) {
        const QString riga = QStringLiteral("riga %1 è €\r\n").arg(i);
        buffer.append(riga);
        atteso += riga;
    }
    ASSERT_EQ(buffer.size(), atteso.size());
    EXPECT_GT(buffer.size() * 2, 2 << 20);
    EXPECT_EQ(buffer.view(0, buffer.size()), atteso);
    EXPECT_EQ(buffer.view(6, 4), QStringLiteral(" è €"));
}

TEST(TextBuffer, ViewsStayInsideTheTextAndClearingStartsItAgain) {
    TextBuffer buffer;
    EXPECT_TRUE(buffer.view(0, 10).isEmpty());
    buffer.append(u"abcdef");
    EXPECT_EQ(buffer.view(4, 10), QStringLiteral("ef"));
    EXPECT_EQ(buffer.view(-3, 2), QStringLiteral("ab"));
    EXPECT_TRUE(buffer.view(9, 2).isEmpty());
    buffer.clear();
    EXPECT_EQ(buffer.size(), 0);
    buffer.append(u"xy");
    EXPECT_EQ(buffer.view(0, 6), QStringLiteral("xy"));
}
