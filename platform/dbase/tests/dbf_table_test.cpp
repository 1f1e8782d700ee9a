#include "platform/dbase/dbf_table.h"

#include <gtest/gtest.h>

#include <QFile>

#include "platform/dbase/db_error.h"
#include "platform/dbase/table_access.h"
#include "platform/runtime/clock.h"
#include "tests/support/temp_folder.h"

using namespace vestaro;
using namespace vestaro::dbase;

namespace {

FieldList allTypes() {
    return {
        {"NOME", FieldType::Character, 20, 0}, {"IMPORTO", FieldType::Numeric, 10, 2},
        {"QTA", FieldType::Numeric, 5, 0},     {"DATA", FieldType::Date, 8, 0},
        {"PAGATO", FieldType::Logical, 1, 0},  {"NOTE", FieldType::Memo, 10, 0},
    };
}

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

class DbfTableTest : public ::testing::Test {
protected:
    void SetUp() override { Clock::set(QDateTime(QDate(2026, 3, 5), QTime(10, 0))); }
    void TearDown() override { Clock::reset(); }
    test::TempFolder folder;
};

}  // namespace

TEST_F(DbfTableTest, CreateWritesEmptyTableAndMemoFile) {
    const QString path = folder.file("conti.dbf");
    DbfTable::create(path, allTypes());
    const QByteArray dbf = folder.read("conti.dbf");
    ASSERT_EQ(dbf.size(), 32 + 6 * 32 + 1 + 1);
    EXPECT_EQ(quint8(dbf[0]), 0x83);
    EXPECT_EQ(dbf.mid(1, 3), QByteArray("\x7E\x03\x05", 3));  // 2026-03-05
    EXPECT_EQ(dbf.mid(4, 4), QByteArray(4, '\0'));
    EXPECT_EQ(dbf.mid(8, 2), QByteArray("\xE1\x00", 2));   // 225
    EXPECT_EQ(dbf.mid(10, 2), QByteArray("\x37\x00", 2));  // 1+20+10+5+8+1+10 = 55
    EXPECT_EQ(dbf.mid(32, 11), QByteArray("NOME\0\0\0\0\0\0\0", 11));
    EXPECT_EQ(dbf[32 + 11], 'C');
    EXPECT_EQ(dbf[64 + 16], char(10));
    EXPECT_EQ(dbf[64 + 17], char(2));
    EXPECT_EQ(dbf[224], '\x0D');
    EXPECT_EQ(dbf[225], '\x1A');
    const QByteArray dbt = folder.read("conti.dbt");
    ASSERT_EQ(dbt.size(), 512);
    EXPECT_EQ(dbt.left(4), QByteArray("\x01\x00\x00\x00", 4));

    DbfTable::create(folder.file("semplice.dbf"), {{"A", FieldType::Character, 5, 0}});
    EXPECT_EQ(quint8(folder.read("semplice.dbf")[0]), 0x03);
    EXPECT_FALSE(QFile::exists(folder.file("semplice.dbt")));
}

TEST_F(DbfTableTest, CreateRefusesExistingFileAndBadFields) {
    folder.write("Conti.DBF", "x");
    EXPECT_THROW(DbfTable::create(folder.file("conti.dbf"), allTypes()), DbError);
    EXPECT_EQ(folder.read("Conti.DBF"), QByteArray("x"));
    const FieldList bad[] = {
        {},
        {{"NOMETROPPOLUNGO", FieldType::Character, 5, 0}},
        {{"A", FieldType::Character, 0, 0}},
        {{"A", FieldType::Numeric, 20, 0}},
        {{"A", FieldType::Numeric, 5, 4}},
        {{"A", FieldType::Date, 6, 0}},
        {{"A", FieldType::Character, 5, 0}, {"a", FieldType::Character, 5, 0}},
    };
    for (const FieldList& fields : bad) {
        EXPECT_THROW(DbfTable::create(folder.file("nuova.dbf"), fields), DbError);
        EXPECT_FALSE(QFile::exists(folder.file("nuova.dbf")));
    }
}

TEST_F(DbfTableTest, EveryTypeRoundTripsIncludingNull) {
    const QString path = folder.file("conti.dbf");
    DbfTable::create(path, allTypes());
    const QString longMemo =
        text("Prima riga àèìòù €\r\nSeconda riga\n") + QString(1500, QLatin1Char('x')) + "fine";
    {
        auto table = DbfTable::open(path);
        EXPECT_EQ(table->append({text("  Però sì €"), 12.5, 3.0, QDate(1997, 3, 5), true, longMemo}), 1u);
        EXPECT_EQ(table->append({}), 2u);
        EXPECT_EQ(table->append({"x", -0.001, 0.0, QDate(2000, 2, 29), false, "breve"}), 3u);
        EXPECT_EQ(table->append({QString(30, 'y'), 1234567.891, -9999.0}), 4u);
        table->markDeleted(3);
    }
    const QByteArray bytes = folder.read("conti.dbf");
    ASSERT_EQ(bytes.size(), 226 + 4 * 55);
    EXPECT_EQ(bytes.mid(4, 4), QByteArray("\x04\x00\x00\x00", 4));
    EXPECT_EQ(bytes.back(), '\x1A');
    const QByteArray first = bytes.mid(225, 55);
    EXPECT_EQ(first.mid(0, 21), QByteArray("   Per\xF2 s\xEC \x80         ", 21));
    EXPECT_EQ(first.mid(21, 10), QByteArray("     12.50"));
    EXPECT_EQ(first.mid(31, 5), QByteArray("    3"));
    EXPECT_EQ(first.mid(36, 9), QByteArray("19970305T"));
    EXPECT_EQ(first.mid(45, 10), QByteArray("         1"));
    EXPECT_EQ(bytes.mid(225 + 55 + 1, 54), QByteArray(54, ' '));
    EXPECT_EQ(bytes.mid(225 + 2 * 55 + 21, 10), QByteArray("      0.00"));  // no "-0.00"

    auto table = DbfTable::open(path);
    ASSERT_EQ(table->recordCount(), 4u);
    EXPECT_EQ(table->lastUpdate(), QDate(2026, 3, 5));
    EXPECT_EQ(table->value(1, 0), QVariant(text("  Però sì €")));
    EXPECT_EQ(table->value(1, 1), QVariant(12.5));
    EXPECT_EQ(table->value(1, 3), QVariant(QDate(1997, 3, 5)));
    EXPECT_EQ(table->value(1, 4), QVariant(true));
    EXPECT_EQ(table->value(1, 5), QVariant(longMemo));
    for (int f = 0; f < 6; ++f) EXPECT_FALSE(table->value(2, f).isValid()) << f;
    EXPECT_EQ(table->value(3, 4), QVariant(false));
    EXPECT_EQ(table->value(3, 5), QVariant("breve"));
    EXPECT_TRUE(table->isDeleted(3));
    EXPECT_FALSE(table->isDeleted(1));
    EXPECT_EQ(table->value(4, 0), QVariant(QString(20, 'y')));
    EXPECT_EQ(table->value(4, 1), QVariant(1234567.89));
    EXPECT_EQ(table->value(4, 2), QVariant(-9999.0));
    EXPECT_THROW(table->value(5, 0), DbError);
    EXPECT_THROW(table->record(0), DbError);
}

TEST_F(DbfTableTest, NumberThatDoesNotFitIsRefusedAndNothingIsWritten) {
    const QString path = folder.file("n.dbf");
    DbfTable::create(path, {{"V", FieldType::Numeric, 6, 2}, {"M", FieldType::Memo, 10, 0}});
    auto table = DbfTable::open(path);
    const QByteArray before = folder.read("n.dbf");
    EXPECT_THROW(table->append({1000.0, "memo"}), DbError);  // "1000.00" is 7 wide
    EXPECT_THROW(table->append({"abc"}), DbError);
    EXPECT_EQ(table->recordCount(), 0u);
    EXPECT_EQ(folder.read("n.dbf"), before);
    EXPECT_EQ(folder.read("n.dbt").size(), 512);
    EXPECT_EQ(table->append({-99.99}), 1u);
    EXPECT_EQ(table->value(1, 0), QVariant(-99.99));
}

TEST_F(DbfTableTest, DecimalsReadBackExactly) {
    const QString path = folder.file("d.dbf");
    DbfTable::create(path, {{"V", FieldType::Numeric, 15, 3}});
    auto table = DbfTable::open(path);
    const double values[] = {0.001, 0.1, 1.005, 2.675, 123456.789, -0.3, 99999999999.999};
    for (double v : values) table->append({v});
    for (int i = 0; i < 7; ++i) EXPECT_EQ(table->value(i + 1, 0).toDouble(), values[i]) << values[i];
}

TEST_F(DbfTableTest, UpdateRewritesFieldsAndMemoGoesToNextFreeBlock) {
    const QString path = folder.file("u.dbf");
    DbfTable::create(path, allTypes());
    auto table = DbfTable::open(path);
    table->append({"uno", 1.0, {}, {}, {}, "primo"});
    table->update(1, {{0, "due"}, {1, QVariant()}, {5, QString(600, 'z')}, {3, QDate(2024, 12, 31)}});
    EXPECT_EQ(table->value(1, 0), QVariant("due"));
    EXPECT_FALSE(table->value(1, 1).isValid());
    EXPECT_EQ(table->value(1, 3), QVariant(QDate(2024, 12, 31)));
    EXPECT_EQ(table->value(1, 5), QVariant(QString(600, 'z')));
    table->flush();
    const QByteArray dbt = folder.read("u.dbt");
    EXPECT_EQ(dbt.size(), 512 * 4);  // header, "primo", two blocks of z
    EXPECT_EQ(dbt.left(4), QByteArray("\x04\x00\x00\x00", 4));
    EXPECT_EQ(dbt.mid(1024 + 600, 2), QByteArray("\x1A\x1A"));
    Clock::set(QDateTime(QDate(2027, 1, 9), QTime(8, 0)));
    table->update(1, {{5, QVariant()}});
    EXPECT_FALSE(table->value(1, 5).isValid());
    table->flush();
    EXPECT_EQ(table->lastUpdate(), QDate(2027, 1, 9));
    EXPECT_EQ(folder.read("u.dbf").mid(1, 7), QByteArray("\x7F\x01\x09\x01\x00\x00\x00", 7));
    EXPECT_THROW(table->update(2, {{0, "x"}}), DbError);
}

TEST_F(DbfTableTest, OpenSharesOneTableAndIgnoresCase) {
    DbfTable::create(folder.file("Budget.dbf"), {{"A", FieldType::Character, 5, 0}});
    auto one = DbfTable::open(folder.file("budget.DBF"));
    auto two = DbfTable::open(folder.file("BUDGET"));
    EXPECT_EQ(one, two);
    EXPECT_EQ(one->path(), folder.file("Budget.dbf"));
    EXPECT_EQ(one->name(), "Budget");
    EXPECT_EQ(one->fieldIndex("a"), 0);
    EXPECT_EQ(one->fieldIndex("b"), -1);
    one->append({"abc"});
    EXPECT_EQ(DbfTable::open(folder.file("Budget.dbf")), one);  // our own write is no outside change
    EXPECT_EQ(two->value(1, 0), QVariant("abc"));
    EXPECT_THROW(DbfTable::open(folder.file("manca.dbf")), DbError);
}

TEST_F(DbfTableTest, AFileReplacedOnDiskIsTakenUpByItsOneTable) {
    const QString path = folder.file("t.dbf");
    DbfTable::create(path, {{"A", FieldType::Character, 5, 0}});
    auto table = DbfTable::open(path);
    table->append({"uno"});
    table->flush();
    const QByteArray oneRecord = folder.read("t.dbf");
    table->append({"due"});
    table->flush();
    // Another program puts back the one-record file under the same name.
    QFile::remove(path);
    folder.write("t.dbf", oneRecord);
    auto again = DbfTable::open(path);
    EXPECT_EQ(again, table);
    table->refresh();
    EXPECT_EQ(table->recordCount(), 1u);
    table->append({"tre"});
    table->flush();
    EXPECT_EQ(folder.read("t.dbf").mid(4, 4), QByteArray("\x02\x00\x00\x00", 4));
    EXPECT_EQ(table->value(2, 0), QVariant("tre"));
}

TEST_F(DbfTableTest, WritesOutsideAStatementWaitForFlushRecordsBeforeTheirCount) {
    const QString path = folder.file("a.dbf");
    DbfTable::create(path, {{"A", FieldType::Character, 5, 0}});
    const QByteArray empty = folder.read("a.dbf");
    auto table = DbfTable::open(path);
    const auto headerCount = [&] { return folder.read("a.dbf").mid(4, 4); };
    table->append({"uno"});
    table->append({"due"});
    EXPECT_EQ(folder.read("a.dbf"), empty);  // nothing reaches the file before the flush
    EXPECT_EQ(DbfTable::open(path), table);  // but the table reads them at once
    EXPECT_EQ(table->value(2, 0), QVariant("due"));
    table->flush();
    EXPECT_EQ(folder.read("a.dbf").size(), 32 + 32 + 1 + 2 * 6 + 1);
    EXPECT_EQ(headerCount(), QByteArray("\x02\x00\x00\x00", 4));
    table->append({"tre"});
    table.reset();  // the last user writes what is left
    EXPECT_EQ(headerCount(), QByteArray("\x03\x00\x00\x00", 4));
}

TEST_F(DbfTableTest, RecordAndDecodeGiveTheFastPath) {
    const QString path = folder.file("r.dbf");
    DbfTable::create(path, allTypes());
    auto table = DbfTable::open(path);
    table->append({"abc", 2.25, 7.0, QDate(2026, 1, 2), false, "nota"});
    const char* record = table->record(1);
    EXPECT_EQ(record[0], ' ');
    for (int f = 0; f < 6; ++f)
        EXPECT_EQ(table->decode(f, record + table->fieldOffset(f)), table->value(1, f));
    table->markDeleted(1);
    EXPECT_EQ(table->record(1)[0], '*');
}

TEST_F(DbfTableTest, AllBlankAndZeroDateAndLogicalMarksRead) {
    // Written by hand: every logical mark, a zero date, leading blanks in a number.
    const QString path = folder.file("h.dbf");
    DbfTable::create(
        path,
        {{"L", FieldType::Logical, 1, 0}, {"D", FieldType::Date, 8, 0}, {"N", FieldType::Numeric, 6, 1}});
    QByteArray bytes = folder.read("h.dbf");
    bytes.chop(1);
    const char* rows[] = {" t00000000   1.5", " y        -000.5", " f19991231  +2.0",
                          " n        ",       " ?       ",        "  "};
    for (const char* row : rows) bytes.append(QByteArray(row).leftJustified(16, ' '));
    bytes.append('\x1A');
    bytes[4] = char(6);
    QFile::remove(path);
    folder.write("h.dbf", bytes);
    auto table = DbfTable::open(path);
    const QVariant expected[6][3] = {
        {true, {}, 1.5}, {true, {}, -0.5}, {false, QDate(1999, 12, 31), 2.0},
        {false, {}, {}}, {{}, {}, {}},     {{}, {}, {}},
    };
    for (int r = 0; r < 6; ++r)
        for (int f = 0; f < 3; ++f) EXPECT_EQ(table->value(r + 1, f), expected[r][f]) << r << " " << f;
}

TEST_F(DbfTableTest, RecordsAppendedOverManyPagesRead) {
    // 70,000 records of 255 bytes fill some 270 pages of the table's memory.
    const QString path = folder.file("grande.dbf");
    DbfTable::create(path, {{"T", FieldType::Character, 254, 0}});
    auto table = DbfTable::open(path);
    const quint32 count = 70000;
    for (quint32 i = 1; i <= count; ++i) {
        table->append({QString::number(i)});
        if (i % 10000 == 0) {
            EXPECT_EQ(table->value(i / 2, 0), QVariant(QString::number(i / 2)));
        }
    }
    EXPECT_EQ(table->value(count, 0), QVariant(QString::number(count)));
    EXPECT_EQ(table->value(1, 0), QVariant("1"));
    table->flush();
    EXPECT_EQ(folder.read("grande.dbf").size(), 32 + 32 + 1 + qint64(count) * 255 + 1);
    table.reset();
    table = DbfTable::open(path);
    for (quint32 i = 1; i <= count; i += 997) EXPECT_EQ(table->value(i, 0), QVariant(QString::number(i)));
}

TEST_F(DbfTableTest, AStatementOfManyAppendsWritesThemAsItGoesAndUndoesThemAll) {
    // 40,000 records of 255 bytes: past the few megabytes a statement keeps in memory.
    const QString path = folder.file("molti.dbf");
    DbfTable::create(path, {{"T", FieldType::Character, 254, 0}});
    auto table = DbfTable::open(path);
    table->append({"primo"});
    table->flush();
    const QByteArray before = folder.read("molti.dbf");
    const quint32 count = 40000;
    {
        TableAccess access;
        access.write(table);
        for (quint32 i = 2; i <= count; ++i) table->append({QString::number(i)});
        EXPECT_GT(folder.read("molti.dbf").size(), before.size());        // records went ahead
        EXPECT_EQ(folder.read("molti.dbf").mid(4, 4), before.mid(4, 4));  // but nobody counts them
        EXPECT_EQ(table->value(100, 0), QVariant("100"));
    }  // no commit
    EXPECT_EQ(folder.read("molti.dbf"), before);
    EXPECT_EQ(table->recordCount(), 1u);

    {
        TableAccess access;
        access.write(table);
        for (quint32 i = 2; i <= count; ++i) table->append({QString::number(i)});
        table->update(100, {{0, "cento"}});  // a record already written ahead
        access.commit();
    }
    table.reset();
    table = DbfTable::open(path);
    ASSERT_EQ(table->recordCount(), count);
    EXPECT_EQ(table->value(1, 0), QVariant("primo"));
    EXPECT_EQ(table->value(100, 0), QVariant("cento"));
    // Every one: the pages made after the first were written out are in memory given back by those.
    quint32 wrong = 0;
    for (quint32 i = 101; i <= count; ++i) wrong += table->value(i, 0) != QVariant(QString::number(i));
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(folder.read("molti.dbf").size(), 32 + 32 + 1 + qint64(count) * 255 + 1);
}
