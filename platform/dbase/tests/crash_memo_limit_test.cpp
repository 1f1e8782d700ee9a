// A memo file at the end of its block numbers (32 bits of 512-byte blocks: a sparse file of 2 TB):
// a memo that would pass block 0xFFFFFFFF is refused, and nothing is written over earlier memos.
#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "platform/dbase/connection.h"
#include "platform/dbase/db_error.h"
#include "platform/dbase/dbf_table.h"
#include "platform/dbase/dynaset.h"
#include "platform/dbase/tests/sql_fixture.h"
#include "tests/support/temp_folder.h"

using namespace vestaro;
using namespace vestaro::dbase;

namespace {

constexpr qint64 kBlock = 512;
constexpr quint32 kLastFree = 0xFFFFFFFE;  // the next free block: one block left

// t.dbf with one row whose memo is "prima", and t.dbt grown (sparse) to end where block kLastFree
// begins, its header saying so.
void makeFullTable(const vestaro::test::TempFolder& folder) {
    DbfTable::create(folder.file("t.dbf"), {{"N", FieldType::Numeric, 4, 0}, {"M", FieldType::Memo, 10, 0}});
    {
        auto table = DbfTable::open(folder.file("t.dbf"));
        table->append({1.0, "prima"});
        table->flush();
    }
    QFile memo(folder.file("t.dbt"));
    ASSERT_TRUE(memo.open(QIODevice::ReadWrite));
    ASSERT_TRUE(memo.resize(qint64(kLastFree) * kBlock));
    const char header[4] = {char(kLastFree & 0xFF), char((kLastFree >> 8) & 0xFF),
                            char((kLastFree >> 16) & 0xFF), char(kLastFree >> 24)};
    memo.write(header, 4);
}

// What can be compared of the files: the table whole, the memo file's size, first and last blocks.
QList<QByteArray> stateOf(const vestaro::test::TempFolder& folder) {
    QFile memo(folder.file("t.dbt"));
    memo.open(QIODevice::ReadOnly);
    const QByteArray head = memo.read(kBlock);
    memo.seek(memo.size() - kBlock);
    return {folder.read("t.dbf"), QByteArray::number(memo.size()), head, memo.read(kBlock)};
}

QString twoBlocks() { return QString(600, QLatin1Char('x')); }

struct Write {
    const char* name;
    std::function<void(const vestaro::test::TempFolder&)> run;
};

const QList<Write> kWrites = {
    {"append",
     [](const vestaro::test::TempFolder& folder) {
         auto table = DbfTable::open(folder.file("t.dbf"));
         table->append({2.0, twoBlocks()});
         table->flush();
     }},
    {"SQL insert",
     [](const vestaro::test::TempFolder& folder) {
         Connection::open(folder.path())->execute("INSERT INTO t (n, m) VALUES (2, ?)", {twoBlocks()});
     }},
    {"SQL update",
     [](const vestaro::test::TempFolder& folder) {
         Connection::open(folder.path())->execute("UPDATE t SET m = ?", {twoBlocks()});
     }},
    {"dynaset",
     [](const vestaro::test::TempFolder& folder) {
         auto rows = Dynaset::open(Connection::open(folder.path()), "t");
         rows->addNew();
         rows->setValue("M", twoBlocks());
         rows->update();
     }},
};

}  // namespace

TEST(MemoLimit, AMemoPastTheLastBlockNumberIsRefusedNamingTheMemoFile) {
    // With 32-bit offsets the memo went to block 0xFFFFFFFE * 512 modulo 4 GB, over the first memos.
    for (const Write& write : kWrites) {
        SCOPED_TRACE(write.name);
        vestaro::test::TempFolder folder;
        makeFullTable(folder);
        const QList<QByteArray> before = stateOf(folder);
        try {
            write.run(folder);
            ADD_FAILURE() << "written";
        } catch (const DbError& error) {
            EXPECT_TRUE(error.message().contains("t.dbt")) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(QString::fromUtf8("non può crescere oltre")))
                << error.message().toStdString();
        }
        EXPECT_EQ(stateOf(folder), before);
        auto table = DbfTable::open(folder.file("t.dbf"));
        EXPECT_EQ(table->recordCount(), 1u);
        EXPECT_EQ(table->value(1, 1), QVariant("prima"));
    }
}

TEST(MemoLimit, TheLastBlockTakesOneMoreMemoAndTheEarlierOnesStay) {
    vestaro::test::TempFolder folder;
    makeFullTable(folder);
    auto connection = Connection::open(folder.path());
    connection->execute("INSERT INTO t (n, m) VALUES (2, ?)", {"ultima"});
    EXPECT_THROW(connection->execute("INSERT INTO t (n, m) VALUES (3, ?)", {"troppo"}), DbError);
    connection->close();
    auto table = DbfTable::open(folder.file("t.dbf"));
    ASSERT_EQ(table->recordCount(), 2u);
    EXPECT_EQ(QByteArray(table->record(2) + table->fieldOffset(1), 10), "4294967294");
    EXPECT_EQ(table->value(2, 1), QVariant("ultima"));
    EXPECT_EQ(table->value(1, 1), QVariant("prima"));
    QFile memo(folder.file("t.dbt"));
    EXPECT_EQ(memo.size(), qint64(0xFFFFFFFFull) * kBlock);
    memo.open(QIODevice::ReadOnly);
    EXPECT_EQ(memo.read(4), QByteArray("\xFF\xFF\xFF\xFF", 4));
}
