#include "platform/runtime/basic.h"

#include <gtest/gtest.h>

using namespace vestaro::basic;

TEST(BasicDateValue, ReadsEveryDateForm)
{
    struct Case {
        const char* text;
        QDate expected;
    };
    const Case cases[] = {
        {"05-mar-1997", QDate(1997, 3, 5)},
        {"5-MAR-1997", QDate(1997, 3, 5)},
        {"31-Dic-2001", QDate(2001, 12, 31)},
        {"05/03/97", QDate(1997, 3, 5)},
        {"05/03/29", QDate(2029, 3, 5)},
        {"05/03/30", QDate(1930, 3, 5)},
        {"01/01/00", QDate(2000, 1, 1)},
        {"05/03/1997", QDate(1997, 3, 5)},
        {"05/03/1997 14:30:15", QDate(1997, 3, 5)},
        {"05/03/1997 14:30", QDate(1997, 3, 5)},
        {" 5- 3- 1997", QDate(1997, 3, 5)},
        {" 29- 2- 1996 ", QDate(1996, 2, 29)},
        {"1997-03-05", QDate(1997, 3, 5)},
        {"05-03-1997", QDate(1997, 3, 5)},
        {"05.03.1997", QDate(1997, 3, 5)},
    };
    for (const Case& c : cases) {
        const auto date = dateValue(QString::fromUtf8(c.text));
        if (c.expected.isValid()) {
            ASSERT_TRUE(date.has_value()) << c.text;
            EXPECT_EQ(*date, c.expected) << c.text;
        } else {
            EXPECT_FALSE(date.has_value()) << c.text;
        }
    }
}

TEST(BasicDateValue, RejectsTextsThatNameNoDate)
{
    for (const char* text : {"", "   ", "abc", "31/02/1997", "29/02/1997", "00/01/1997", "05/13/1997",
                             "05-xyz-1997", "05/03", "05/03-1997", "05/03/1997 25:00", "05/03/1997 x",
                             "1997-03-1997", "99999999999/01/1997", "5 marzo 1997"})
        EXPECT_FALSE(dateValue(QString::fromUtf8(text)).has_value()) << text;
}

TEST(BasicDateValue, DateValuesPassThroughAndOtherTypesAreNothing)
{
    EXPECT_EQ(dateValue(QVariant(QDate(1997, 3, 5))), QDate(1997, 3, 5));
    EXPECT_EQ(dateValue(QVariant(QDateTime(QDate(1997, 3, 5), QTime(10, 0)))), QDate(1997, 3, 5));
    EXPECT_EQ(dateValue(QVariant(QStringLiteral("05-mar-1997"))), QDate(1997, 3, 5));
    EXPECT_FALSE(dateValue(QVariant()).has_value());
    EXPECT_FALSE(dateValue(QVariant(QDate())).has_value());
    EXPECT_FALSE(dateValue(QVariant(12.0)).has_value());
}
