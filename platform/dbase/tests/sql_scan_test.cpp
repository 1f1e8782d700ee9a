// What the module's scan does for SQLite: the equalities it tests on the records' bytes and the
// orders it sorts itself give the rows SQLite gives doing both on its own (an equality inside a
// function and an order by "+column" never reach the module); a count of all rows is the count of
// the live records a scan would hand out.

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "platform/dbase/connection.h"
#include "platform/dbase/dynaset.h"
#include "platform/dbase/tests/sql_fixture.h"
#include "platform/dbase/transaction.h"

using namespace vestaro;
using namespace vestaro::dbase;
using namespace vestaro::dbase::test;

namespace {

FieldList layout() {
    return {
        {"NOME", FieldType::Character, 8, 0},
        {"IMPORTO", FieldType::Numeric, 8, 2},
        {"DATA", FieldType::Date, 8, 0},
        {"PAGATO", FieldType::Logical, 1, 0},
    };
}

constexpr int kHeader = 32 + 4 * 32 + 1;
constexpr int kRecord = 1 + 8 + 8 + 8 + 1;
constexpr int kOffsets[] = {1, 9, 17, 25};

// Records with the values other writers leave and the engine never writes: numbers with blanks,
// zeros and signs of their own, an exponent, stars for Null; a date of zeros; texts that differ in
// case and accents only, that end early with a NUL.
class SqlScan : public ::testing::Test {
protected:
    void SetUp() override {
        const QList<QVariantList> rows = {
            {"Casa", 1, day(2020, 5, 1), true},        {u8("càsa"), 2, day(2019, 1, 1), false},
            {"CASA", -1, day(2020, 5, 1), QVariant()}, {"Auto", 0, QVariant(), true},
            {QVariant(), 3, day(2021, 1, 1), false},   {"auto", 1, day(2019, 1, 1), true},
            {"Zeta", 2, day(2020, 5, 1), false},       {u8("Àuto"), 1, day(2020, 5, 1), true},
            {"Casa", 1, day(2018, 2, 2), false},       {"casa", 1, day(2020, 5, 1), true},
        };
        makeTable(folder, "Voci.dbf", layout(), rows);
        // Bytes of other writers, field by field: record, field, bytes.
        patch(2, 1, "    2.00");
        patch(3, 1, "   -1.0 ");
        patch(4, 1, "   -0.00");
        patch(6, 1, "  1.0e0 ");  // an exponent: only the full reading takes it
        patch(7, 1, "********");  // Null as GDAL writes it
        patch(9, 1, "  +1    ");
        patch(5, 2, "00000000");                   // Null as some writers leave a date
        patch(10, 0, QByteArray("Ca\0sa   ", 8));  // SQLite takes the text up to the NUL: "Ca"
        patch(8, 3, "?");
    }

    void patch(int recno, int field, const QByteArray& bytes) {
        QFile file(folder.file("Voci.dbf"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(kHeader + (recno - 1) * kRecord + kOffsets[field]));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // A value written into the statement: a bound SQLite knows when it plans it, which the module
    // then tests alone.
    static QString literal(const QVariant& value) {
        if (!value.isValid()) return QStringLiteral("NULL");
        if (value.typeId() == QMetaType::QString)
            return u'\'' + value.toString().replace(u'\'', QStringLiteral("''")) + u'\'';
        if (value.typeId() == QMetaType::QDate) return u'\'' + render(value) + u'\'';
        return render(value);
    }

    // The module's rows for a condition, with its value bound and written in, beside SQLite's own.
    void expectSqlitesRows(SqlSession& session, const QString& condition, const QVariant& value) {
        const auto rows = [&](const QString& where, bool bound) {
            QString sql = QStringLiteral("select rowid from voci where ") + where;
            if (bound) return rowids(session, sql, {value});
            return rowids(session, sql.replace(u'?', literal(value)));
        };
        const QString sqlites = QStringLiteral("coalesce(%1, 0)").arg(condition);
        for (const bool bound : {true, false}) {
            SCOPED_TRACE(bound ? "bound" : "written in");
            EXPECT_EQ(rows(condition, bound), rows(sqlites, bound));
        }
    }

    QStringList rowids(SqlSession& session, const QString& sql, const QVariantList& params = {}) {
        return run(session, sql, params).show();
    }

    vestaro::test::TempFolder folder;
};

}  // namespace

TEST_F(SqlScan, OrdersTheModuleSortsAreThoseSqliteSortsByItself) {
    SqlSession session(folder.path());
    for (const char* order : {"nome", "nome desc", "importo", "importo desc", "data desc, nome",
                              "pagato, importo desc, nome", "data, rowid desc", "nome desc, data desc"}) {
        SCOPED_TRACE(order);
        QString own = QStringLiteral("select rowid from voci order by ") + QLatin1String(order);
        QString sqlites = own;
        for (const char* column : {"nome", "importo", "data", "pagato"})
            sqlites.replace(QRegularExpression(QStringLiteral("\\b%1\\b").arg(QLatin1String(column))),
                            QStringLiteral("+") + QLatin1String(column));
        EXPECT_EQ(rowids(session, own), rowids(session, sqlites));
        // The module's order: SQLite makes no sorter of its own.
        EXPECT_FALSE(run(session, "explain query plan " + own).show().join(u' ').contains("ORDER BY"));
    }
}

TEST_F(SqlScan, EqualitiesTheModuleTestsGiveTheRowsSqliteGives) {
    SqlSession session(folder.path());
    const QList<std::pair<const char*, QVariant>> cases = {
        {"importo", 1},   {"importo", 1.0},     {"importo", 2},       {"importo", -1},
        {"importo", 0.0}, {"importo", -0.0},    {"importo", "1"},     {"importo", QVariant()},
        {"nome", "casa"}, {"nome", u8("CÀSA")}, {"nome", "Ca"},       {"nome", "casa "},
        {"nome", 1},      {"nome", QVariant()}, {"nome", u8("AUTO")}, {"data", day(2020, 5, 1)},
    };
    for (const auto& [column, value] : cases) {
        SCOPED_TRACE(QStringLiteral("%1 = %2").arg(QLatin1String(column), render(value)).toStdString());
        expectSqlitesRows(session, QStringLiteral("%1 = ?").arg(QLatin1String(column)), value);
    }
    // With an order and a grouping of the module's too.
    EXPECT_EQ(
        rowids(session, "select rowid from voci where nome = 'casa' order by data desc, importo"),
        rowids(session,
               "select rowid from voci where coalesce(nome = 'casa', 0) order by +data desc, +importo"));
    EXPECT_EQ(
        run(session, "select nome, count(*) from voci where importo = 1 group by nome").show(),
        run(session, "select nome, count(*) from voci where coalesce(importo = 1, 0) group by +nome").show());
}

TEST_F(SqlScan, DateComparisonsTheModuleTestsGiveTheRowsSqliteGives) {
    SqlSession session(folder.path());
    const QList<QVariant> values = {"2020-05-01", "2019-01-01", "2018-02-02",    "2021-01-02", "2021-1-1",
                                    "20200501",   20200501,     day(2020, 5, 1), QVariant()};
    for (const char* op : {"<", "<=", ">", ">=", "="}) {
        for (const QVariant& value : values) {
            SCOPED_TRACE(QStringLiteral("data %1 %2").arg(QLatin1String(op), render(value)).toStdString());
            expectSqlitesRows(session, QStringLiteral("data %1 ?").arg(QLatin1String(op)), value);
        }
    }
    // A range in a sorted scan, as the journals ask for theirs, handed to the module.
    const QString range =
        QStringLiteral("select rowid from voci where data >= ? and data <= ? order by data desc, nome");
    const QVariantList bounds = {"2019-01-01", "2020-05-01"};
    EXPECT_EQ(
        rowids(session, range, bounds),
        rowids(session,
               "select rowid from voci where coalesce(data >= ? and data <= ?, 0) order by +data desc, +nome",
               bounds));
    EXPECT_TRUE(run(session, "explain query plan " + range, bounds).show().join(u' ').contains("2},2{;"));
    // Written in, as the journals write theirs, the bounds are left to the module alone ("!").
    const QString writtenIn = QStringLiteral(
        "select rowid from voci where data >= datevalue('01/01/2019') and data <= '2020-05-01' and importo = "
        "1 "
        "order by data desc, nome");
    EXPECT_EQ(
        rowids(session, writtenIn),
        rowids(session,
               "select rowid from voci where coalesce(data >= '2019-01-01' and data <= '2020-05-01' and "
               "importo = 1, 0) order by +data desc, +nome"));
    EXPECT_TRUE(run(session, "explain query plan " + writtenIn).show().join(u' ').contains("2}!,2{!,1!;"));
}

// A value written in is tested by the module alone; bound, SQLite tests it again. A damaged field
// fails the statement alike, and only where the record passes the other conditions.
TEST_F(SqlScan, ADamagedFieldOfAConditionFailsTheStatementWhetherItsValueIsBoundOrWrittenIn) {
    patch(1, 1, "  12x   ");  // Casa, 2020-05-01
    patch(5, 2, "2020x501");  // no name, 3
    SqlSession session(folder.path());
    const auto failure = [&](const QString& sql, const QVariantList& params) {
        try {
            run(session, sql, params);
        } catch (const DbError& error) {
            return error.message();
        }
        return QString();
    };
    const struct {
        const char* condition;
        QVariant value;
        const char* damaged;  // the field named, or none
    } cases[] = {
        {"importo = ?", 1, "IMPORTO"},
        {"importo = ? and data >= '2019-01-01'", 2, "IMPORTO"},
        {"data >= ?", "2019-01-01", "DATA"},
        {"nome = 'zeta' and importo = ?", 2, nullptr},
        {"data < ? and nome = 'auto'", "2030-01-01", nullptr},
        {"importo = ? and data < '2019-01-01'", 1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        const QString bound =
            QStringLiteral("select rowid from voci where ") + QString::fromUtf8(c.condition);
        const QString writtenIn = QString(bound).replace(u'?', literal(c.value));
        const QString own = failure(writtenIn, {});
        EXPECT_EQ(own, failure(bound, {c.value}));
        if (c.damaged) {
            EXPECT_TRUE(own.contains("Voci.dbf") && own.contains(QLatin1String(c.damaged)))
                << own.toStdString();
        } else {
            EXPECT_TRUE(own.isEmpty()) << own.toStdString();
        }
    }
}

TEST_F(SqlScan, AnInListKeepsTheRecordOrder) {
    SqlSession session(folder.path());
    EXPECT_EQ(rowids(session, "select rowid from voci where importo in (2, 1)"),
              (QStringList{"1", "2", "6", "8", "9", "10"}));
}

TEST_F(SqlScan, ADamagedFieldOfTheOrderFailsTheStatementNamingTheFile) {
    patch(4, 1, "  12x   ");
    SqlSession session(folder.path());
    EXPECT_EQ(rowids(session, "select rowid from voci where nome = 'zeta' order by importo"),
              QStringList{"7"});
    try {
        run(session, "select rowid from voci where nome = 'auto' order by importo");
        FAIL() << "no error";
    } catch (const DbError& error) {
        EXPECT_TRUE(error.message().contains("Voci.dbf")) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(u8("danneggiato"))) << error.message().toStdString();
    }
}

TEST_F(SqlScan, ACountOfAllRowsCountsTheLiveRecordsAsAScanWould) {
    SqlSession session(folder.path());
    // The count of every row goes straight to the records; with a condition it goes through the scan.
    const Result all = run(session, "select count(*) from voci");
    EXPECT_EQ(all.names, QStringList{"count(*)"});
    EXPECT_EQ(all.show(), QStringList{"10"});
    EXPECT_EQ(run(session, "SELECT COUNT(*) FROM [Voci]").names, QStringList{"COUNT(*)"});

    // Deletion marks another program writes are seen at the next count, as by the scan.
    QFile file(folder.file("Voci.dbf"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    for (const int recno : {2, 7}) {
        ASSERT_TRUE(file.seek(kHeader + (recno - 1) * kRecord));
        ASSERT_EQ(file.write("*"), 1);
    }
    file.close();
    EXPECT_EQ(run(session, "select count(*) from voci").show(), QStringList{"8"});
    EXPECT_EQ(run(session, "select count(*) from voci where 1 = 1").show(), QStringList{"8"});
}

TEST_F(SqlScan, ACountOfAllRowsInsideATransactionSeesItsWritesAndNotThoseRolledBack) {
    auto connection = Connection::open(folder.path());
    const auto count = [&] {
        auto rows = Dynaset::open(connection, "select count(*) from voci");
        return rows->value(0).toInt();
    };
    {
        Transaction transaction;
        auto rows = Dynaset::open(connection, "voci");
        rows->deleteRecord();
        for (int i = 0; i < 3; ++i) {
            rows->addNew();
            rows->setValue("NOME", "Nuova");
            rows->update();
        }
        EXPECT_EQ(count(), 12);
        transaction.rollback();
    }
    EXPECT_EQ(count(), 10);
}
