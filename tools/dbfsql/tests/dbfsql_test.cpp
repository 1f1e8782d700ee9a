#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QProcess>

#include "platform/dbase/dbf_table.h"
#include "tests/support/temp_folder.h"
#include "tools/dbfsql/text_output.h"

namespace vestaro::dbfsql {
namespace {

using dbase::DbfTable;
using dbase::FieldType;

struct Output {
    int code;
    QString out;
    QString err;
};

// The tool runs with glibc writing over freed memory, so that a read of a destroyed object shows.
Output runTool(const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("GLIBC_TUNABLES"), QStringLiteral("glibc.malloc.tcache_count=0"));
    environment.insert(QStringLiteral("MALLOC_PERTURB_"), QStringLiteral("165"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(DBFSQL_PATH), arguments);
    process.waitForFinished(30000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

class DbfsqlTool : public ::testing::Test {
protected:
    void SetUp() override {
        DbfTable::create(folder.file("spese.dbf"), {{"datareg", FieldType::Date, 8, 0},
                                                    {"importo", FieldType::Numeric, 12, 2},
                                                    {"voce", FieldType::Character, 20, 0},
                                                    {"fatto", FieldType::Logical, 1, 0},
                                                    {"note", FieldType::Memo, 10, 0}});
        auto table = DbfTable::open(folder.file("spese.dbf"));
        table->append(
            {QDate(1997, 3, 5), 1250000.0, QStringLiteral("Città"), true, QStringLiteral("due\trighe\nqui")});
        table->append({QVariant(), 5.5, QStringLiteral("Luce"), false, QVariant()});
        table->append({QDate(1997, 1, 2), -0.25, QVariant(), QVariant(), QVariant()});
        table->flush();
    }
    test::TempFolder folder;
};

TEST_F(DbfsqlTool, WrongArgumentsShowTheUsage) {
    const Output output = runTool({folder.path()});
    EXPECT_EQ(output.code, 2);
    EXPECT_TRUE(output.err.startsWith("uso: dbfsql"));
}

TEST_F(DbfsqlTool, AFailureIsReportedOnTheErrorStream) {
    const Output output = runTool({folder.path(), "select * from nessuna"});
    EXPECT_EQ(output.code, 1);
    EXPECT_FALSE(output.err.isEmpty());
    EXPECT_TRUE(output.out.isEmpty());
}

TEST_F(DbfsqlTool, PrintsTheRowsTabSeparatedUnderAHeader) {
    const Output output = runTool({folder.path(), "select * from spese order by importo desc"});
    EXPECT_EQ(output.code, 0) << output.err.toStdString();
    EXPECT_EQ(output.out,
              "datareg\timporto\tvoce\tfatto\tnote\n"
              "1997-03-05\t1250000\tCittà\tT\tdue\\trighe\\nqui\n"
              "\t5.5\tLuce\tF\t\n"
              "1997-01-02\t-0.25\t\t\t\n");
    const Output sum = runTool({folder.path(), "select count(*) as n, sum(importo) as totale from spese"});
    EXPECT_EQ(sum.out, "n\ttotale\n3\t1250005.25\n");
}

TEST_F(DbfsqlTool, PrintsATableLayout) {
    const Output output = runTool({folder.path(), "--schema", "SPESE"});
    EXPECT_EQ(output.code, 0) << output.err.toStdString();
    EXPECT_EQ(output.out,
              "datareg\tD\t8\t0\n"
              "importo\tN\t12\t2\n"
              "voce\tC\t20\t0\n"
              "fatto\tL\t1\t0\n"
              "note\tM\t10\t0\n");
}

// Regression: the layout was read from a table already destroyed, printing NUL bytes for tit and note.
TEST_F(DbfsqlTool, PrintsTheLayoutOfTheTableItNames) {
    DbfTable::create(folder.file("Homebil.dbf"), {{"datareg", FieldType::Date, 8, 0},
                                                  {"importo", FieldType::Numeric, 12, 0},
                                                  {"capitolo", FieldType::Character, 25, 0},
                                                  {"tit", FieldType::Numeric, 5, 0},
                                                  {"note", FieldType::Memo, 10, 0}});
    const Output output = runTool({folder.path(), "--schema", "homebil"});
    EXPECT_EQ(output.code, 0) << output.err.toStdString();
    EXPECT_EQ(output.out,
              "datareg\tD\t8\t0\n"
              "importo\tN\t12\t0\n"
              "capitolo\tC\t25\t0\n"
              "tit\tN\t5\t0\n"
              "note\tM\t10\t0\n");
}

TEST_F(DbfsqlTool, TheLayoutOfAMissingTableOrOneOutsideTheFolderIsAnError) {
    ASSERT_TRUE(QDir().mkpath(folder.file("sotto")));
    for (const QString& table :
         {QStringLiteral("nessuna"), QStringLiteral("../spese"), QStringLiteral("a/b")}) {
        SCOPED_TRACE(table.toStdString());
        const Output output = runTool({folder.file("sotto"), "--schema", table});
        EXPECT_EQ(output.code, 1);
        EXPECT_TRUE(output.err.contains(u'"' + table + u'"')) << output.err.toStdString();
        EXPECT_TRUE(output.out.isEmpty());
    }
}

}  // namespace

// Numbers and dates as the general conversions write them ("-0" as "0"), whole numbers and plain
// dates included, which the tool writes on its own.
TEST(DbfsqlFormat, NumbersAndDatesAreWrittenAsTheGeneralConversionsWriteThem) {
    for (const double number : {0.0,
                                -0.0,
                                1.0,
                                -1.0,
                                1250000.0,
                                -1250000.0,
                                999999999999999.0,
                                -999999999999999.0,
                                1e15,
                                -1e15,
                                1e16,
                                123456789012345678.0,
                                9007199254740993.0,
                                0.5,
                                -0.25,
                                5.5,
                                1e-5,
                                1234567.891,
                                1e300,
                                -1e-300}) {
        const QString general = QString::number(number, 'g', 15);
        EXPECT_EQ(formatValue(number), general == "-0" ? QString("0") : general) << number;
    }
    for (const QDate& date : {QDate(1997, 3, 5), QDate(1, 1, 1), QDate(2030, 12, 31), QDate(999, 10, 9),
                              QDate(10000, 1, 1), QDate(-5, 6, 7)})
        EXPECT_EQ(formatValue(date), date.toString(Qt::ISODate)) << date.toString().toStdString();
    EXPECT_EQ(formatValue(QString("a\\b\tc\nd\re")), "a\\\\b\\tc\\nd\\re");
    EXPECT_EQ(formatValue(QString("piano")), "piano");
}

}  // namespace vestaro::dbfsql
