// Whether a field can hold a value is exactly whether a write of it would be refused, so that an
// import can leave out a record that would not be written whole.
#include <gtest/gtest.h>

#include <QDate>

#include "platform/dbase/dbf_values.h"

using namespace vestaro::dbase;

namespace {

struct Case {
    const char* what;
    FieldDef field;
    QVariant value;
    bool holds;
};

TEST(FieldHolds, RefusesWhatAWriteRefusesAndNothingElse) {
    const FieldDef amount{"importo", FieldType::Numeric, 16, 0};
    const FieldDef rate{"tasso", FieldType::Numeric, 9, 4};
    const FieldDef text{"argom", FieldType::Character, 5, 0};
    const FieldDef day{"data", FieldType::Date, 8, 0};
    const FieldDef memo{"note", FieldType::Memo, 10, 0};
    const Case cases[] = {
        {"no value", amount, QVariant(), true},
        {"the largest whole amount", amount, 999999999999999.0, true},
        {"a negative one of 15 digits", amount, -999999999999999.0, true},
        {"17 digits", amount, 12345678901234567.0, false},
        {"digits as text", amount, QStringLiteral("1250"), true},
        {"a text that is no number", amount, QStringLiteral("mille"), false},
        {"a rate with its decimals", rate, 12.3456, true},
        {"a rate too large", rate, 123456.0, false},
        {"a text longer than its field is cut", text, QStringLiteral("Bolletta gas"), true},
        {"a number as text", text, 42.0, true},
        {"text Windows-1252 cannot hold", text, QStringLiteral("\u0416"), false},
        {"a date", day, QDate(1996, 2, 29), true},
        {"a date as its digits", day, QStringLiteral("19960229"), true},
        {"a text that is no date", day, QStringLiteral("ieri"), false},
        {"a number for a date", day, 35000.0, false},
        {"a long memo", memo, QString(5000, QLatin1Char('x')), true},
        {"a memo Windows-1252 cannot hold", memo, QStringLiteral("\u4E2D"), false},
    };
    for (const Case& c : cases) EXPECT_EQ(values::holds(c.field, c.value), c.holds) << c.what;
}

}  // namespace
