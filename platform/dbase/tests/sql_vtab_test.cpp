// The "dbf" module as SQLite sees it: rows, record numbers, types and writes.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <tuple>

#include "platform/dbase/tests/sql_fixture.h"

using namespace vestaro;
using namespace vestaro::dbase;
using namespace vestaro::dbase::test;

namespace {

FieldList conti() {
    return {
        {"NOME", FieldType::Character, 20, 0}, {"IMPORTO", FieldType::Numeric, 10, 2},
        {"DATA", FieldType::Date, 8, 0},       {"PAGATO", FieldType::Logical, 1, 0},
        {"NOTE", FieldType::Memo, 10, 0},
    };
}

class SqlVtab : public ::testing::Test {
protected:
    void SetUp() override {
        makeTable(folder, "Conti.dbf", conti(),
                  {{u8("Città €"), 12.5, day(1997, 3, 5), true, "prima nota"},
                   {"Cancellato", 1, day(1997, 1, 1), false, "via"},
                   {QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
                   {"  rientro", -3, day(2000, 2, 29), false, u8("più righe\r\nseconda")}},
                  {2});
    }
    QString path() const { return folder.file("Conti.dbf"); }
    vestaro::test::TempFolder folder;
};

}  // namespace

TEST_F(SqlVtab, ValuesKeepTheirTypesAndDeletedRecordsAreInvisible) {
    SqlSession session(folder.path());
    const Result result = run(session, "select rowid, * from conti");
    EXPECT_EQ(result.show(),
              (QStringList{u8("1|Città €|12.5|1997-03-05|T|prima nota"), "3|NULL|NULL|NULL|NULL|NULL",
                           u8("4|  rientro|-3|2000-02-29|F|più righe\r\nseconda")}));
    EXPECT_EQ(result.rows[0][3].typeId(), QMetaType::QDate);
    EXPECT_EQ(result.rows[0][4].typeId(), QMetaType::Bool);
    EXPECT_EQ(result.rows[0][2].typeId(), QMetaType::Double);
    EXPECT_EQ(result.rows[0][1].typeId(), QMetaType::QString);
}

TEST_F(SqlVtab, ColumnsDescribeTheirFields) {
    SqlSession session(folder.path());
    const TranslatedQuery query =
        session.translate("select *, importo * 2 as doppio, nome & 'x' as testo from conti");
    sqlite3_stmt* statement = session.prepare(query.sql);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    const FieldList expected = {
        {"NOME", FieldType::Character, 20, 0},   {"IMPORTO", FieldType::Numeric, 10, 2},
        {"DATA", FieldType::Date, 8, 0},         {"PAGATO", FieldType::Logical, 1, 0},
        {"NOTE", FieldType::Memo, 10, 0},        {"doppio", FieldType::Numeric, 19, 0},
        {"testo", FieldType::Character, 254, 0},
    };
    for (int c = 0; c < expected.size(); ++c)
        EXPECT_EQ(SqlSession::columnField(statement, c), expected[c]) << c;
    EXPECT_EQ(SqlSession::columnValue(statement, 5).toDouble(), 25.0);
    sqlite3_finalize(statement);
}

TEST_F(SqlVtab, RecordNumberLookupReadsOneRecord) {
    SqlSession session(folder.path());
    EXPECT_EQ(run(session, "select nome from conti where rowid = ?", {4}).show(), QStringList{"  rientro"});
    EXPECT_TRUE(run(session, "select nome from conti where rowid = ?", {2}).rows.isEmpty());  // deleted
    EXPECT_TRUE(run(session, "select nome from conti where rowid = ?", {99}).rows.isEmpty());
    EXPECT_TRUE(run(session, "select nome from conti where rowid = ?", {"x"}).rows.isEmpty());

    const Result plan = run(session, "explain query plan select * from conti where rowid = 4");
    ASSERT_EQ(plan.rows.size(), 1);
    EXPECT_TRUE(plan.rows[0].last().toString().contains("INDEX 1"))
        << plan.rows[0].last().toString().toStdString();
}

TEST_F(SqlVtab, KeyStatementListsTheRecordNumbersInOrder) {
    SqlSession session(folder.path());
    const TranslatedQuery query =
        session.translate("select * from conti where importo is not null order by importo");
    ASSERT_TRUE(query.singleTable);
    sqlite3_stmt* statement = session.prepare(query.keySql);
    QList<qint64> keys;
    while (sqlite3_step(statement) == SQLITE_ROW) keys.append(sqlite3_column_int64(statement, 0));
    sqlite3_finalize(statement);
    EXPECT_EQ(keys, (QList<qint64>{4, 1}));
}

TEST_F(SqlVtab, InsertUpdateAndDeleteWriteTheFile) {
    {
        SqlSession session(folder.path());
        EXPECT_EQ(run(session, "insert into conti (nome, importo, data, pagato) values (?, ?, ?, ?)",
                      {u8("Però"), 7.25, day(2001, 12, 31), true})
                      .changes,
                  1);
        EXPECT_EQ(run(session, "update conti set importo = importo + 1 where nome = 'citta €'").changes, 1);
        EXPECT_EQ(run(session, "delete from conti where importo < 0").changes, 1);
        EXPECT_EQ(run(session, "insert into conti (nome, data) values ('testo', '05-mar-1997')").changes, 1);
    }
    auto table = DbfTable::open(path());
    ASSERT_EQ(table->recordCount(), 6u);
    EXPECT_EQ(table->value(5, 0).toString(), u8("Però"));
    EXPECT_EQ(table->value(5, 1).toDouble(), 7.25);
    EXPECT_EQ(table->value(5, 2).toDate(), day(2001, 12, 31));
    EXPECT_EQ(table->value(5, 3).toBool(), true);
    EXPECT_FALSE(table->value(5, 4).isValid());
    EXPECT_EQ(table->value(1, 1).toDouble(), 13.5);
    EXPECT_EQ(table->value(1, 4).toString(), "prima nota");  // an update leaves the other fields alone
    EXPECT_TRUE(table->isDeleted(4));
    EXPECT_EQ(table->value(6, 2).toDate(), day(1997, 3, 5));
}

TEST_F(SqlVtab, AStatementLeavesTheHeaderCountRightAtItsEnd) {
    SqlSession session(folder.path());
    const auto headerCount = [&] { return folder.read("Conti.dbf").mid(4, 4); };
    run(session, "insert into conti (nome) values ('uno')");
    EXPECT_EQ(headerCount(), QByteArray("\x05\x00\x00\x00", 4));
    makeTable(folder, "altri.dbf", {{"NOME", FieldType::Character, 20, 0}}, {{"a"}, {"b"}});
    EXPECT_EQ(run(session, "insert into conti (nome) select nome from altri").changes, 2);
    EXPECT_EQ(headerCount(), QByteArray("\x07\x00\x00\x00", 4));
}

TEST_F(SqlVtab, AWriteThatFailsIsAnErrorAndWritesNothing) {
    SqlSession session(folder.path());
    const char* statements[] = {
        "insert into conti (importo) values (123456789)",  // does not fit N(10,2)
        "insert into conti (importo) values ('molto')",   "insert into conti (data) values ('31/02/1997')",
        "insert into conti (pagato) values ('forse')",    "insert into conti (rowid, nome) values (1, 'x')",
        "update conti set rowid = 9 where rowid = 1",
    };
    for (const char* statement : statements) {
        SCOPED_TRACE(statement);
        EXPECT_THROW(run(session, statement), DbError);
    }
    auto table = DbfTable::open(path());
    EXPECT_EQ(table->recordCount(), 4u);
    EXPECT_EQ(table->value(1, 0).toString(), u8("Città €"));
}

TEST_F(SqlVtab, ATableReplacedOnDiskIsReadAfresh) {
    SqlSession session(folder.path());
    EXPECT_EQ(run(session, "select count(*) as n from conti").show(), QStringList{"3"});

    // Packing: the copy is renamed over the table, and a table of another layout takes a name.
    DbfTable::create(folder.file("pack.dbf"), conti());
    run(session, "insert into pack select * from conti");
    ASSERT_TRUE(QFile::remove(folder.file("Conti.dbf")) && QFile::remove(folder.file("Conti.dbt")));
    ASSERT_TRUE(QFile::rename(folder.file("pack.dbf"), folder.file("conti.dbf")) &&
                QFile::rename(folder.file("pack.dbt"), folder.file("conti.dbt")));
    EXPECT_EQ(run(session, "select count(*) as n from conti").show(), QStringList{"3"});
    EXPECT_EQ(run(session, "select note from conti where rowid = 3").show(),
              QStringList{u8("più righe\r\nseconda")});

    makeTable(folder, "altra.dbf", {{"X", FieldType::Numeric, 3, 0}}, {{7}});
    ASSERT_TRUE(QFile::remove(folder.file("conti.dbf")) &&
                QFile::rename(folder.file("altra.dbf"), folder.file("conti.dbf")));
    EXPECT_EQ(run(session, "select x from conti").show(), QStringList{"7"});
}

TEST_F(SqlVtab, ADamagedOrMissingFileIsAnErrorNotACrash) {
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const int headerLength = 32 + 5 * 32 + 1;
        ASSERT_TRUE(file.seek(headerLength + 1 + 20));  // record 1, IMPORTO
        file.write("   12x4   ");
    }
    SqlSession session(folder.path());
    try {
        run(session, "select sum(importo) as s from conti");
        ADD_FAILURE() << "no error";
    } catch (const DbError& error) {
        EXPECT_TRUE(error.message().contains("Conti.dbf")) << error.message().toStdString();
    }
    EXPECT_EQ(run(session, "select nome from conti where rowid = 4").show(), QStringList{"  rientro"});

    ASSERT_TRUE(QFile::remove(path()));
    EXPECT_THROW(run(session, "select nome from conti"), DbError);
}

TEST_F(SqlVtab, TextThatWindows1252CannotHoldIsRefusedNamingTheField) {
    // It was stored as "?rség ?".
    const QByteArray table = folder.read("Conti.dbf");
    const QByteArray memos = folder.read("Conti.dbt");
    SqlSession session(folder.path());
    const std::pair<const char*, const char*> statements[] = {
        {"insert into conti (nome) values (?)", "NOME"},
        {"insert into conti (nome, note) values ('x', ?)", "NOTE"},
        {"update conti set nome = ? where rowid = 1", "NOME"},
        {"update conti set note = ? where rowid = 1", "NOTE"},
    };
    for (const auto& [statement, field] : statements) {
        SCOPED_TRACE(statement);
        try {
            run(session, statement, {u8("Őrség ✓")});
            ADD_FAILURE() << "written";
        } catch (const DbError& error) {
            EXPECT_TRUE(error.message().contains(
                u8("Il testo per il campo %1 del file \"%2\" contiene caratteri che la codifica Windows-1252 "
                   "non rappresenta: \"Ő\", \"✓\".")
                    .arg(field, QDir::toNativeSeparators(path()))))
                << error.message().toStdString();
        }
    }
    EXPECT_EQ(folder.read("Conti.dbf"), table);
    EXPECT_EQ(folder.read("Conti.dbt"), memos);
}

TEST(SqlVtabOtherWriters, NumbersFilledWithAsteriskReadAsNull) {
    // GDAL and shapelib write a Null number as "*" across the field; every query failed as damaged.
    QByteArray dbf(32, '\0');
    dbf[0] = 0x03;
    dbf[1] = char(124);  // 2024-05-17
    dbf[2] = 5;
    dbf[3] = 17;
    dbf[4] = 3;                      // records
    dbf[8] = char(32 + 2 * 32 + 1);  // header length
    dbf[10] = char(1 + 10 + 10);     // record length
    dbf[29] = 0x57;                  // GDAL's code page mark for Windows ANSI
    for (const auto& [name, type, width, decimals] :
         {std::tuple{"NOME", 'C', 10, 0}, std::tuple{"QUOTA", 'N', 10, 2}}) {
        QByteArray descriptor(32, '\0');
        descriptor.replace(0, int(strlen(name)), name);
        descriptor[11] = type;
        descriptor[16] = char(width);
        descriptor[17] = char(decimals);
        dbf.append(descriptor);
    }
    dbf.append('\x0D');
    for (const auto& [nome, quota] : {std::pair{"uno", "12.50"}, {"due", "**********"}, {"tre", "-3.00"}})
        dbf.append(' ')
            .append(QByteArray(nome).leftJustified(10))
            .append(QByteArray(quota).rightJustified(10));
    dbf.append('\x1A');
    vestaro::test::TempFolder folder;
    folder.write("quote.dbf", dbf);
    SqlSession session(folder.path());
    EXPECT_EQ(run(session, "select nome, quota from quote").show(),
              (QStringList{"uno|12.5", "due|NULL", "tre|-3"}));
    EXPECT_EQ(run(session, "select sum(quota) as s, count(quota) as n from quote").show(),
              QStringList{"9.5|2"});
    EXPECT_EQ(run(session, "select nome from quote where quota is null").show(), QStringList{"due"});
}
