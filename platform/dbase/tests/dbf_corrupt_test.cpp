// Damaged and unusual files: every fault is a DbError naming the file, never a crash.
#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "platform/dbase/db_error.h"
#include "platform/dbase/dbf_table.h"
#include "tests/support/temp_folder.h"

using namespace vestaro;
using namespace vestaro::dbase;

namespace {

void put16(QByteArray& bytes, int at, int value)
{
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char(value >> 8);
}

// A table of three fields (A C5, N N4.1, M memo) with two records, the first with a memo.
// Header 129 bytes, records of 20 bytes from offset 129.
struct Files {
    QByteArray dbf;
    QByteArray dbt;
};

Files sample()
{
    test::TempFolder folder;
    const QString path = folder.file("t.dbf");
    DbfTable::create(path, {{"A", FieldType::Character, 5, 0},
                            {"N", FieldType::Numeric, 4, 1},
                            {"M", FieldType::Memo, 10, 0}});
    {
        auto table = DbfTable::open(path);
        table->append({"uno", 1.5, "nota"});
        table->append({"due", 2.0});
    }
    return {folder.read("t.dbf"), folder.read("t.dbt")};
}

struct Damage {
    const char* what;
    std::function<void(Files&)> apply;
    const char* message;  // part of the error's text
    bool atRead;          // found when reading record 1, not at open
};

const Damage kDamages[] = {
    {"zero-length file", [](Files& f) { f.dbf.clear(); }, "il file è vuoto", false},
    {"truncated header", [](Files& f) { f.dbf.truncate(20); }, "intestazione troncata", false},
    {"truncated descriptors", [](Files& f) { f.dbf.truncate(60); }, "intestazione troncata", false},
    {"bad version", [](Files& f) { f.dbf[0] = char(0x30); }, "versione 0x30 non riconosciuta", false},
    {"bad record length", [](Files& f) { put16(f.dbf, 10, 21); }, "lunghezza del record (21)", false},
    {"count beyond file", [](Files& f) { f.dbf[4] = 3; }, "il numero di record (3) supera", false},
    {"count beyond file by a byte", [](Files& f) { f.dbf.truncate(129 + 2 * 20 - 1); }, "supera", false},
    {"header length smaller than descriptors", [](Files& f) { put16(f.dbf, 8, 97); }, "minore dei descrittori",
     false},
    {"header length not a descriptor boundary", [](Files& f) { put16(f.dbf, 8, 113); }, "minore dei descrittori",
     false},
    {"header length beyond file", [](Files& f) { put16(f.dbf, 8, 4000); }, "intestazione troncata", false},
    {"header length far beyond descriptors",
     [](Files& f) {
         put16(f.dbf, 8, 129 + 300);
         f.dbf.append(QByteArray(400, ' '));
     },
     "non corrisponde ai descrittori", false},
    {"missing terminator", [](Files& f) { f.dbf[128] = ' '; }, "manca il terminatore", false},
    {"unknown field type", [](Files& f) { f.dbf[64 + 11] = 'X'; }, "tipo sconosciuto", false},
    {"numeric width too large",
     [](Files& f) {
         f.dbf[64 + 16] = char(25);
         put16(f.dbf, 10, 41);
     },
     "larghezza 25", false},
    {"memo width wrong",
     [](Files& f) {
         f.dbf[96 + 16] = char(9);
         put16(f.dbf, 10, 19);
     },
     "larghezza 9", false},
    {"memo file missing", [](Files& f) { f.dbt = QByteArray(); }, "Manca il file memo", false},
    {"memo header truncated", [](Files& f) { f.dbt.truncate(2); }, "intestazione del file memo troncata", false},
    {"memo block beyond memo file", [](Files& f) { f.dbf.replace(129 + 10, 10, "        99"); },
     "il blocco memo 99 è oltre la fine del file", true},
    {"memo block number not digits", [](Files& f) { f.dbf.replace(129 + 10, 10, "      1x  "); },
     "numero di blocco memo", true},
    {"number with a comma", [](Files& f) { f.dbf.replace(129 + 6, 4, "12,5"); }, "il numero non valido", true},
};

}  // namespace

TEST(DbfCorrupt, EveryDamageIsAnErrorNamingTheFile)
{
    const Files good = sample();
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.what);
        test::TempFolder folder;
        Files files = good;
        damage.apply(files);
        const QString path = folder.write("rotto.dbf", files.dbf);
        if (!files.dbt.isNull()) folder.write("rotto.dbt", files.dbt);
        try {
            auto table = DbfTable::open(path);
            ASSERT_TRUE(damage.atRead) << "opened";
            table->value(1, 0);
            table->value(1, 1);
            table->value(1, 2);
            ADD_FAILURE() << "read";
        } catch (const DbError& error) {
            EXPECT_TRUE(error.message().contains(damage.message)) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains("rotto.db")) << error.message().toStdString();
        }
    }
}

TEST(DbfCorrupt, FilesOfOtherWritersThatAreSoundOpen)
{
    const Files good = sample();
    const auto opensWithTwoRecords = [](const Files& files) {
        test::TempFolder folder;
        folder.write("ALTRO.dbt", files.dbt);  // memo found ignoring case
        auto table = DbfTable::open(folder.write("Altro.DBF", files.dbf));
        EXPECT_EQ(table->recordCount(), 2u);
        EXPECT_EQ(table->value(1, 0), QVariant("uno"));
        EXPECT_EQ(table->value(1, 2), QVariant("nota"));
        EXPECT_EQ(table->value(2, 1), QVariant(2.0));
        table->append({"tre", 3.0, "altra"});
        EXPECT_EQ(table->value(3, 2), QVariant("altra"));
    };
    {
        SCOPED_TRACE("extra bytes after the end of file mark");
        Files files = good;
        files.dbf.append(QByteArray(300, '\0'));
        opensWithTwoRecords(files);
    }
    {
        SCOPED_TRACE("a byte after the terminator (header length 32n+34)");
        Files files = good;
        files.dbf.insert(129, '\0');
        put16(files.dbf, 8, 130);
        opensWithTwoRecords(files);
    }
    {
        SCOPED_TRACE("no end of file mark");
        Files files = good;
        files.dbf.chop(1);
        opensWithTwoRecords(files);
    }
}

TEST(DbfCorrupt, DbaseFourMemoBlocksRead)
{
    // Version 0x8B: a memo block holds FF FF 08 00, its length (header included), then the text.
    test::TempFolder folder;
    Files files = sample();
    files.dbf[0] = char(0x8B);
    QByteArray dbt(512, '\0');
    dbt[0] = 2;
    dbt[20] = 0;  // block size 512 at bytes 20-21
    dbt[21] = 2;
    QByteArray block("\xFF\xFF\x08\x00", 4);
    block.append(char(8 + 4)).append(3, '\0').append("nota");
    dbt.append(block.leftJustified(512, '\0'));
    folder.write("quattro.dbt", dbt);
    auto table = DbfTable::open(folder.write("quattro.dbf", files.dbf));
    EXPECT_EQ(table->value(1, 2), QVariant("nota"));
    table->update(2, {{2, "nuova"}});
    EXPECT_EQ(table->value(2, 2), QVariant("nuova"));
    table->flush();
    EXPECT_EQ(folder.read("quattro.dbt").mid(1024, 13), QByteArray("\xFF\xFF\x08\x00\x0D\x00\x00\x00nuova", 13));
}
