#include "platform/runtime/basic.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vestaro::basic;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

QString u8(const char* text) { return QString::fromUtf8(text); }

template <typename F>
BasicError::Code errorOf(F&& f) {
    try {
        f();
    } catch (const BasicError& e) {
        EXPECT_FALSE(e.message().isEmpty());
        return e.code();
    }
    ADD_FAILURE() << "no error";
    return BasicError::Code::Overflow;
}

}  // namespace

TEST(BasicStr, WritesBasicNumbers) {
    struct Case {
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {5, " 5"},
        {-5, "-5"},
        {0, " 0"},
        {-0.0, " 0"},
        {0.5, " .5"},
        {-0.5, "-.5"},
        {1250.75, " 1250.75"},
        {0.1 + 0.2, " .3"},
        {1.0 / 3, " .333333333333333"},
        {999999999999999, " 999999999999999"},
        {1e15, " 1E+15"},
        {-1.5e-5, "-1.5E-05"},
        {0.0001, " .0001"},
        {1e300, " 1E+300"},
    };
    for (const Case& c : cases) EXPECT_EQ(Str(c.value), u8(c.expected)) << c.value;
    EXPECT_EQ(errorOf([] { Str(kNaN); }), BasicError::Code::Overflow);
}

TEST(BasicCStr, WritesFifteenDigitsWithItalianDecimalComma) {
    struct Case {
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {0.1 + 0.2, "0,3"}, {1250.5, "1250,5"},   {-0.5, "-0,5"},
        {0, "0"},           {1250000, "1250000"}, {2.0 / 3, "0,666666666666667"},
        {1e15, "1E+15"},    {0.00001, "1E-05"},   {-123456789012345678.0, "-1,23456789012346E+17"},
    };
    for (const Case& c : cases) EXPECT_EQ(CStr(c.value), u8(c.expected)) << c.value;
    EXPECT_EQ(errorOf([] { CStr(kInf); }), BasicError::Code::Overflow);
}

TEST(BasicVal, ReadsTheLeadingNumber) {
    struct Case {
        const char* text;
        double expected;
    };
    const Case cases[] = {
        {"1 2", 12},
        {"  -3.5e2x", -350},
        {"", 0},
        {"abc", 0},
        {"12abc", 12},
        {"\t 4 5 . 5", 45.5},
        {"1,5", 1},
        {"1.2.3", 1.2},
        {".5", 0.5},
        {"-", 0},
        {"+7", 7},
        {"--5", 0},
        {"1e", 1},
        {"2D3", 2000},
        {"1e-400", 0},
        {"&HFF", 255},
        {"&hffff", -1},
        {"&H8000", -32768},
        {"&H10000", 65536},
        {"&HFFFFFFFF", -1},
        {"&O17", 15},
        {"&H", 0},
        {"&X1", 0},
        {"0000127", 127},
        {"1 2 7 lire", 127},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(Val(u8(c.text)), c.expected) << c.text;
    EXPECT_EQ(errorOf([] { Val(QStringLiteral("1e999")); }), BasicError::Code::Overflow);
    EXPECT_EQ(errorOf([] { Val(QStringLiteral("&H123456789")); }), BasicError::Code::Overflow);
}

TEST(BasicCDbl, ReadsItalianSeparatorsAndRejectsOtherText) {
    struct Case {
        const char* text;
        double expected;
    };
    const Case cases[] = {
        {"1.250,5", 1250.5}, {" 1250 ", 1250},
        {"-0,25", -0.25},    {",5", 0.5},
        {"5,", 5},           {"1.250.000", 1250000},
        {"+3", 3},           {"1,5E2", 150},
        {"&H10", 16},        {"999.999.999.999.999", 999999999999999},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(CDbl(u8(c.text)), c.expected) << c.text;
    for (const char* text :
         {"", "  ", "abc", "1.5.", "1,5,0", "12a", "1.", ".5", "1e", "- 5", "&H", "&HZZ", "1 2"})
        EXPECT_EQ(errorOf([&] { CDbl(u8(text)); }), BasicError::Code::TypeMismatch) << text;
    EXPECT_EQ(errorOf([] { CDbl(QStringLiteral("1e999")); }), BasicError::Code::Overflow);
    try {
        CDbl(QStringLiteral("abc"));
    } catch (const BasicError& e) {
        EXPECT_EQ(e.message(), u8("Tipo non corrispondente: \"abc\" non è un numero"));
    }
}

TEST(BasicIntegers, RoundHalvesToEvenAndCheckTheRange) {
    struct Case {
        double value;
        int expected;
    };
    const Case cases[] = {
        {2.5, 2},         {3.5, 4},         {-2.5, -2},         {-3.5, -4}, {0.5, 0},
        {1.5, 2},         {2.4999, 2},      {2.5001, 3},        {-0.4, 0},  {32767, 32767},
        {32767.4, 32767}, {-32768, -32768}, {-32768.5, -32768},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CInt(c.value), c.expected) << c.value;
        EXPECT_EQ(CLng(c.value), c.expected) << c.value;
    }
    for (double bad : {32768.0, 32767.5, -32768.6, -40000.0, kNaN, kInf})
        EXPECT_EQ(errorOf([&] { CInt(bad); }), BasicError::Code::Overflow) << bad;
    EXPECT_EQ(CLng(2147483647.0), 2147483647);
    EXPECT_EQ(CLng(-2147483648.5), -2147483647 - 1);
    EXPECT_EQ(CLng(40000.5), 40000);
    for (double bad : {2147483647.5, -2147483649.0, 1e300, kNaN})
        EXPECT_EQ(errorOf([&] { CLng(bad); }), BasicError::Code::Overflow) << bad;
    EXPECT_EQ(CInt(QStringLiteral(" 2,5")), 2);
    EXPECT_EQ(errorOf([] { CInt(QString()); }), BasicError::Code::TypeMismatch);
    EXPECT_EQ(errorOf([] { CInt(QStringLiteral("40000")); }), BasicError::Code::Overflow);
    EXPECT_EQ(Fix(-2.7), -2);
    EXPECT_EQ(Int(-2.7), -3);
    EXPECT_EQ(Fix(2.7), 2);
    EXPECT_EQ(Int(2.7), 2);
}

TEST(BasicDateValue, ReadsEveryDateForm) {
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

TEST(BasicDateValue, RejectsTextsThatNameNoDate) {
    for (const char* text : {"", "   ", "abc", "31/02/1997", "29/02/1997", "00/01/1997", "05/13/1997",
                             "05-xyz-1997", "05/03", "05/03-1997", "05/03/1997 25:00", "05/03/1997 x",
                             "1997-03-1997", "99999999999/01/1997", "5 marzo 1997"})
        EXPECT_FALSE(dateValue(QString::fromUtf8(text)).has_value()) << text;
}

TEST(BasicDateValue, DateValuesPassThroughAndOtherTypesAreNothing) {
    EXPECT_EQ(dateValue(QVariant(QDate(1997, 3, 5))), QDate(1997, 3, 5));
    EXPECT_EQ(dateValue(QVariant(QDateTime(QDate(1997, 3, 5), QTime(10, 0)))), QDate(1997, 3, 5));
    EXPECT_EQ(dateValue(QVariant(QStringLiteral("05-mar-1997"))), QDate(1997, 3, 5));
    EXPECT_FALSE(dateValue(QVariant()).has_value());
    EXPECT_FALSE(dateValue(QVariant(QDate())).has_value());
    EXPECT_FALSE(dateValue(QVariant(12.0)).has_value());
}

TEST(BasicFormat, NumberPatternsWithItalianSeparators) {
    struct Case {
        double value;
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {0, "###,###,###", ""},
        {0.4, "###,###,###", ""},
        {-0.4, "###,###,###", ""},
        {1250000, "###,###,###", "1.250.000"},
        {-1250000, "###,###,###", "-1.250.000"},
        {999, "###,###,###", "999"},
        {1000, "###,###,###", "1.000"},
        {1234.5, "###,###,###", "1.235"},
        {-1234.5, "###,###,###", "-1.235"},
        {999999999999999, "###,###,###", "999.999.999.999.999"},
        {999999999999999, "###,###,###,###", "999.999.999.999.999"},
        {12345678901, "###,###,###,###", "12.345.678.901"},
        {1250000, "#####,###,###", "1.250.000"},
        {0, "###,###,##0", "0"},
        {1250, "###,###,##0", "1.250"},
        {0, "###,##0", "0"},
        {-75000, "###,##0", "-75.000"},
        {0.5, "##.#0", ",50"},
        {12.345, "##.#0", "12,35"},
        {0.125, "##.#0", ",13"},
        {2.675, "##.#0", "2,68"},
        {-100, "##.##", "-100,"},
        {0, "##.##", ","},
        {12.5, "##.##", "12,5"},
        {-0.001, "##.##", ","},
        {3.25, "##.###", "3,25"},
        {12.3456, "##.###", "12,346"},
        {7, "00", "07"},
        {123, "00", "123"},
        {1234567, "0", "1234567"},
        {5, "(###) ##", "() 5"},
        {1234, "\"L. \"#,##0", "L. 1.234"},
        {1250000, "#,##0,", "1.250"},
        {-5, "0;(0)", "(5)"},
        {0, "0;(0);\"zero\"", "zero"},
        {0.25, "0%", "25%"},
        {1e20, "#,##0", "100.000.000.000.000.000.000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Format(c.value, u8(c.pattern)), u8(c.expected)) << c.value << " " << c.pattern;
}

TEST(BasicFormat, NamedNumberFormats) {
    struct Case {
        double value;
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {1250000, "Currency", "L. 1.250.000"},
        {-1250000, "currency", "-L. 1.250.000"},
        {0, "Currency", "L. 0"},
        {127.5, "Currency", "L. 128"},
        {999999999999999, "Currency", "L. 999.999.999.999.999"},
        {0.125, "Percent", "12,50%"},
        {0.25, "percent", "25,00%"},
        {-0.5, "Percent", "-50,00%"},
        {1250.5, "Fixed", "1250,50"},
        {1250.5, "Standard", "1.250,50"},
        {1250.5, "General Number", "1250,5"},
        {0.1 + 0.2, "", "0,3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Format(c.value, u8(c.pattern)), u8(c.expected)) << c.value << " " << c.pattern;
    EXPECT_EQ(errorOf([] { Format(kNaN, QStringLiteral("###,###,###")); }), BasicError::Code::Overflow);
    EXPECT_EQ(errorOf([] { Format(-kInf, QStringLiteral("Currency")); }), BasicError::Code::Overflow);
}

TEST(BasicFormat, DatePatternsInItalian) {
    const QDateTime afternoon(QDate(1997, 3, 5), QTime(14, 7, 9));
    const QDateTime midnight(QDate(1997, 3, 5), QTime(0, 0));
    struct Case {
        QDateTime value;
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {midnight, "Medium Date", "05-mar-1997"},
        {midnight, "medium date", "05-mar-1997"},
        {midnight, "Short Date", "05/03/97"},
        {midnight, "short date", "05/03/97"},
        {midnight, "General Date", "05/03/1997"},
        {afternoon, "General Date", "05/03/1997 14:07:09"},
        {afternoon, "Medium Time", "14:07"},
        {afternoon, "Long Time", "14:07:09"},
        {midnight, "Long Date", "mercoledì 5 marzo 1997"},
        {midnight, "dd/mm/yyyy", "05/03/1997"},
        {midnight, "dd/mmm/yy", "05/mar/97"},
        {afternoon, "hh:mmAM/PM", "02:07PM"},
        {midnight, "hh:mmAM/PM", "12:00AM"},
        {afternoon, "h:nn am/pm", "2:07 pm"},
        {afternoon, "hh:mm", "14:07"},
        {afternoon, "mm:ss", "07:09"},
        {midnight, "mmmm", "marzo"},
        {midnight, "dddd", "mercoledì"},
        {midnight, "ddd d", "mer 5"},
        {midnight, "yyyy", "1997"},
        {midnight, "d-m-yy", "5-3-97"},
        {midnight, "\"Mese di \"mmmm", "Mese di marzo"},
        {midnight, "q w ww y", "1 4 10 64"},
        {QDateTime(QDate(2001, 12, 31), QTime(0, 0)), "Medium Date", "31-dic-2001"},
        {QDateTime(QDate(2005, 1, 1), QTime(0, 0)), "Short Date", "01/01/05"},
    };
    for (const Case& c : cases) EXPECT_EQ(Format(c.value, u8(c.pattern)), u8(c.expected)) << c.pattern;
    EXPECT_EQ(Format(QDate(1997, 3, 5), QStringLiteral("Medium Date")), u8("05-mar-1997"));
    EXPECT_EQ(Format(QTime(8, 30), QStringLiteral("Medium Time")), u8("08:30"));
    EXPECT_EQ(Format(QTime(8, 30), QStringLiteral("General Date")), u8("08:30:00"));
}

TEST(BasicFormat, MediumDateRoundTripsThroughDateValue) {
    for (QDate d(1999, 12, 25); d <= QDate(2001, 1, 5); d = d.addDays(9)) {
        EXPECT_EQ(dateValue(Format(d, QStringLiteral("Medium Date"))), d);
        EXPECT_EQ(dateValue(Format(d, QStringLiteral("Short Date"))), d);
        EXPECT_EQ(dateValue(Format(d, QStringLiteral("General Date"))), d);
    }
    const QDateTime moment(QDate(1997, 3, 5), QTime(14, 7, 9));
    EXPECT_EQ(dateTimeValue(Format(moment, QStringLiteral("General Date")))->time(), QTime(14, 7, 9));
}

TEST(BasicFormat, VariantsDispatchOnTheirValue) {
    struct Case {
        QVariant value;
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {QVariant(), "###,###,###", ""},
        {QVariant(QDate()), "Medium Date", ""},
        {QVariant(1250000.0), "###,###,###", "1.250.000"},
        {QVariant(1250000), "Currency", "L. 1.250.000"},
        {QVariant(QDate(1997, 3, 5)), "Medium Date", "05-mar-1997"},
        {QVariant(QStringLiteral("01- 4- 1997")), "Medium Date", "01-apr-1997"},
        {QVariant(QStringLiteral("14:30:00")), "hh:mmAM/PM", "02:30PM"},
        {QVariant(QStringLiteral("08:00:00")), "Medium Time", "08:00"},
        {QVariant(QStringLiteral("1.250,5")), "###,###,###", "1.251"},
        {QVariant(QStringLiteral("niente")), "###,###,###", "niente"},
        {QVariant(QStringLiteral("niente")), "Medium Date", "niente"},
        {QVariant(true), "0", "-1"},
        {QVariant(35494.0), "dd/mm/yyyy", "05/03/1997"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Format(c.value, u8(c.pattern)), u8(c.expected))
            << c.value.toString().toStdString() << " " << c.pattern;
    EXPECT_EQ(Format(QDate(1997, 3, 5), QStringLiteral("0")), u8("35494"));
    EXPECT_EQ(errorOf([] { Format(1e10, QStringLiteral("dd/mm/yyyy")); }), BasicError::Code::Overflow);
}

TEST(BasicTimeValue, ReadsTimesAloneOrAfterADate) {
    struct Case {
        const char* text;
        QTime expected;
    };
    const Case cases[] = {
        {"14:30:15", QTime(14, 30, 15)}, {"08:00", QTime(8, 0)},
        {" 2:05 PM", QTime(14, 5)},      {"12:00AM", QTime(0, 0)},
        {"12:10 pm", QTime(12, 10)},     {"05/03/1997 23:59:59", QTime(23, 59, 59)},
        {"05-mar-1997", QTime(0, 0)},
    };
    for (const Case& c : cases) EXPECT_EQ(timeValue(u8(c.text)), c.expected) << c.text;
    for (const char* text : {"", "25:00", "12:60", "13:00 PM", "14", "14:30 XM", "abc", "14:30:"})
        EXPECT_FALSE(timeValue(u8(text)).has_value()) << text;
    EXPECT_EQ(errorOf([] { TimeValue(QStringLiteral("abc")); }), BasicError::Code::TypeMismatch);
    EXPECT_EQ(errorOf([] { DateValue(QStringLiteral("31/02/1997")); }), BasicError::Code::TypeMismatch);
    EXPECT_EQ(DateValue(QStringLiteral("05/03/97")), QDate(1997, 3, 5));
    EXPECT_FALSE(dateValue(QStringLiteral("14:30")).has_value());
}
