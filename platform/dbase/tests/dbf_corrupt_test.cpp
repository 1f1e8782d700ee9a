// Damaged and unusual files: every fault is a DbError naming the file, never a crash.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "platform/dbase/connection.h"
#include "platform/dbase/db_error.h"
#include "platform/dbase/dbf_table.h"
#include "platform/dbase/dbf_values.h"
#include "tests/support/temp_folder.h"

using namespace vestaro;
using namespace vestaro::dbase;

namespace {

void put16(QByteArray& bytes, int at, int value) {
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char(value >> 8);
}

// A table of three fields (A C5, N N4.1, M memo) with two records, the first with a memo.
// Header 129 bytes, records of 20 bytes from offset 129.
struct Files {
    QByteArray dbf;
    QByteArray dbt;
};

Files sample() {
    test::TempFolder folder;
    const QString path = folder.file("t.dbf");
    DbfTable::create(
        path,
        {{"A", FieldType::Character, 5, 0}, {"N", FieldType::Numeric, 4, 1}, {"M", FieldType::Memo, 10, 0}});
    {
        auto table = DbfTable::open(path);
        table->append({"uno", 1.5, "nota"});
        table->append({"due", 2.0});
    }
    return {folder.read("t.dbf"), folder.read("t.dbt")};
}

void put32(QByteArray& bytes, int at, quint32 value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = char((value >> (8 * i)) & 0xFF);
}

// The sample as a dBASE IV table: a memo file of blocks of blockSize, one memo a block from block 1,
// each FF FF 08 00, the length word (8 + the text's bytes, unless given), the text.
void makeDbaseFour(Files& files, int blockSize, const QList<std::pair<QByteArray, quint32>>& memos) {
    const int first = (512 + blockSize - 1) / blockSize;
    files.dbf[0] = char(0x8B);
    QByteArray dbt(first * blockSize, '\0');
    put32(dbt, 0, quint32(first + memos.size()));
    put16(dbt, 20, blockSize);
    for (const auto& [text, length] : memos) {
        QByteArray block("\xFF\xFF\x08\x00", 4);
        block.append(4, '\0').append(text);
        put32(block, 4, length ? length : quint32(8 + text.size()));
        dbt.append(block.leftJustified(blockSize, '\0'));
    }
    files.dbt = dbt;
    files.dbf.replace(129 + 10, 10, QByteArray::number(first).rightJustified(10, ' '));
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
    {"header length smaller than descriptors", [](Files& f) { put16(f.dbf, 8, 97); },
     "minore dei descrittori", false},
    {"header length not a descriptor boundary", [](Files& f) { put16(f.dbf, 8, 113); },
     "minore dei descrittori", false},
    {"header length beyond file", [](Files& f) { put16(f.dbf, 8, 4000); }, "intestazione troncata", false},
    {"header length far beyond descriptors",
     [](Files& f) {
         put16(f.dbf, 8, 129 + 300);
         f.dbf.append(QByteArray(400, ' '));
     },
     "non corrisponde ai descrittori", false},
    {"missing terminator", [](Files& f) { f.dbf[128] = ' '; }, "manca il terminatore", false},
    {"unknown field type", [](Files& f) { f.dbf[64 + 11] = 'X'; }, "tipo sconosciuto", false},
    // Other writers write numbers wider than dBASE III's 19 (GDAL: N(24,15)); 255 is beyond any.
    {"numeric width too large",
     [](Files& f) {
         f.dbf[64 + 16] = char(255);
         put16(f.dbf, 10, 271);
     },
     "larghezza 255", false},
    {"memo width wrong",
     [](Files& f) {
         f.dbf[96 + 16] = char(9);
         put16(f.dbf, 10, 19);
     },
     "larghezza 9", false},
    {"memo file missing", [](Files& f) { f.dbt = QByteArray(); }, "Manca il file memo", false},
    {"memo header truncated", [](Files& f) { f.dbt.truncate(2); }, "intestazione del file memo troncata",
     false},
    {"memo block beyond memo file", [](Files& f) { f.dbf.replace(129 + 10, 10, "        99"); },
     "il blocco memo 99 è oltre la fine del file", true},
    {"memo block number not digits", [](Files& f) { f.dbf.replace(129 + 10, 10, "      1x  "); },
     "numero di blocco memo", true},
    {"number with a comma", [](Files& f) { f.dbf.replace(129 + 6, 4, "12,5"); }, "il numero non valido",
     true},
    // Numbers that read as data before: no dBASE writer puts them in a field.
    {"number nan", [](Files& f) { f.dbf.replace(129 + 6, 4, " nan"); }, "il campo N contiene il numero non",
     true},
    {"number inf", [](Files& f) { f.dbf.replace(129 + 6, 4, "-inf"); }, "il campo N contiene il numero non",
     true},
    {"number beyond its width", [](Files& f) { f.dbf.replace(129 + 6, 4, "1e99"); }, "il numero non valido",
     true},
    // Memos that read the padding or the next memo's text before.
    {"memo without terminator or padding",
     [](Files& f) { f.dbt.replace(512 + 4, 508, QByteArray(508, 'x')); },
     "il memo del blocco 1 non ha il terminatore", true},
    {"dBASE IV memo length into the next memo",
     [](Files& f) {
         makeDbaseFour(f, 512, {{"nota", 600}, {"dopo", 0}});
     },
     "il memo del blocco 1 dichiara 600 byte e invade il memo del blocco 2", true},
    {"dBASE IV memo length beyond the file",
     [](Files& f) {
         makeDbaseFour(f, 512, {{"nota", 5000}});
     },
     "il memo del blocco 1 dichiara 5000 byte, oltre la fine dei suoi blocchi", true},
    {"dBASE IV memo length beyond the header's first free block",
     [](Files& f) {
         makeDbaseFour(f, 512, {{"nota", 600}});
         f.dbt.append(QByteArray(512, 'x'));  // blocks no memo owns yet
     },
     "oltre la fine dei suoi blocchi", true},
    {"dBASE IV memo length shorter than its own header",
     [](Files& f) {
         makeDbaseFour(f, 512, {{"nota", 4}});
     },
     "il memo del blocco 1 ha la lunghezza 4 non valida", true},
    {"dBASE IV block size no writer uses",
     [](Files& f) {
         makeDbaseFour(f, 100, {{"nota", 0}});
     },
     "dimensione dei blocchi memo 100 non valida", false},
    {"dBASE IV block size beyond 32 KB",
     [](Files& f) {
         makeDbaseFour(f, 512, {{"nota", 0}});
         put16(f.dbt, 20, 65472);
     },
     "dimensione dei blocchi memo 65472 non valida", false},
    {"first free block far beyond the memo file", [](Files& f) { put32(f.dbt, 0, 0xFFFFFFFF); },
     "il primo blocco libero (4294967295) è oltre la fine del file memo (ultimo blocco 1)", false},
    {"first free block beyond the memo file by more than a memo", [](Files& f) { put32(f.dbt, 0, 2 + 129); },
     "il primo blocco libero (131)", false},
};

}  // namespace

TEST(DbfCorrupt, EveryDamageIsAnErrorNamingTheFile) {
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
            if (!damage.atRead) {
                ADD_FAILURE() << "opened";  // and the cases after it still run
                continue;
            }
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

// A dBASE III memo whose terminator and padding were overwritten, so that it runs on into the block
// where the next record's memo starts (fixtures/README): damage naming the memo file, never the text
// of the next memo; the other memos read as they are.
TEST(DbfCorrupt, ADbaseThreeMemoRunningIntoTheNextMemoIsDamage) {
    test::TempFolder folder;
    for (const char* suffix : {".dbf", ".dbt"})
        ASSERT_TRUE(QFile::copy(
            QStringLiteral(VESTARO_SOURCE_DIR "/platform/dbase/tests/fixtures/memo_run_on") + suffix,
            folder.file(QStringLiteral("memo_run_on") + suffix)));
    auto table = DbfTable::open(folder.file("memo_run_on.dbf"));
    ASSERT_EQ(table->recordCount(), 3u);
    const int note = table->fieldIndex("note");
    try {
        const QString text = table->value(1, note).toString();
        ADD_FAILURE() << "read " << text.right(40).toStdString();
    } catch (const DbError& error) {
        const QString memoFile = QDir::toNativeSeparators(folder.file("memo_run_on.dbt"));
        EXPECT_EQ(error.message(),
                  QStringLiteral("Il file \"%1\" è danneggiato: il memo del blocco 1 non ha il terminatore "
                                 "e invade il memo del blocco 2.")
                      .arg(memoFile));
    }
    EXPECT_EQ(table->value(2, note), QVariant("seconda nota"));
    EXPECT_EQ(table->value(3, note), QVariant("terza nota"));
    EXPECT_EQ(table->value(1, 0), QVariant("uno"));
}

TEST(DbfCorrupt, FilesOfOtherWritersThatAreSoundOpen) {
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
    {
        SCOPED_TRACE("a memo ended by its block's NUL padding, without terminator");
        Files files = good;
        files.dbt.replace(512 + 4, 2, QByteArray(2, '\0'));
        opensWithTwoRecords(files);
    }
    {
        SCOPED_TRACE("the last memo's block not padded (python-dbf)");
        Files files = good;
        files.dbt.truncate(512 + 6);
        opensWithTwoRecords(files);
    }
    {
        SCOPED_TRACE("first free block 0");
        Files files = good;
        put32(files.dbt, 0, 0);
        opensWithTwoRecords(files);
    }
    {
        SCOPED_TRACE("first free block a memo past the file's end (a writer stopped before the blocks)");
        Files files = good;
        put32(files.dbt, 0, 2 + 128);
        opensWithTwoRecords(files);
    }
}

TEST(DbfCorrupt, DbaseFourMemoBlocksRead) {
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
    EXPECT_EQ(folder.read("quattro.dbt").mid(1024, 13),
              QByteArray("\xFF\xFF\x08\x00\x0D\x00\x00\x00nuova", 13));
}

TEST(DbfCorrupt, DbaseFourMemosReadWithinTheirLengthAndBlockSize) {
    const Files good = sample();
    struct Case {
        const char* what;
        int blockSize;
        QList<std::pair<QByteArray, quint32>> memos;
    };
    const Case cases[] = {
        {"blocks of 1024 bytes", 1024, {{"nota", 0}}},
        {"blocks of 64 bytes (later dBASE versions)", 64, {{"nota", 0}, {"dopo", 0}}},
        {"a length word reaching into its block's padding", 512, {{"nota", 20}}},
        {"a block size left 0, as a dBASE III header leaves it", 0, {{"nota", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolder folder;
        Files files = good;
        makeDbaseFour(files, c.blockSize ? c.blockSize : 512, c.memos);
        if (!c.blockSize) put16(files.dbt, 20, 0);
        folder.write("quattro.dbt", files.dbt);
        auto table = DbfTable::open(folder.write("quattro.dbf", files.dbf));
        EXPECT_EQ(table->value(1, 2), QVariant("nota"));
        table->update(2, {{2, QString(100, u'n')}});  // two blocks of 64
        EXPECT_EQ(table->value(2, 2), QVariant(QString(100, u'n')));
        EXPECT_EQ(table->value(1, 2), QVariant("nota"));
    }
}

TEST(DbfCorrupt, NumbersOfOtherWritersReadAndImpossibleOnesAreDamage) {
    struct Case {
        const char* bytes;  // the field's bytes, its width
        int decimals;
        QVariant expected;  // Null, a number, or a text the error contains
    };
    const Case cases[] = {
        {"     12.50", 2, 12.5},
        {"-3", 0, -3.0},
        {"+7.5", 1, 7.5},
        {"  1.5E+03", 0, 1500.0},           // an exponent form, when its figure fits the field
        {"99999999999999999999", 0, 1e20},  // 20 nines: the widest figure, rounded as a double
        {"**********", 2, QVariant()},      // GDAL and shapelib's Null number
        {"      ****", 0, QVariant()},
        {"          ", 2, QVariant()},
        {"1e308     ", 0, "il numero non valido \"1e308     \""},
        {"1.5E+10", 0, "il numero non valido"},
        {"nan", 0, "il numero non valido"},
        {"  infinity", 0, "il numero non valido"},
        {"1e-999", 0, "il numero non valido"},
        {"1,5", 1, "il numero non valido"},
        {"**.5", 1, "il numero non valido"},
        {"+-5", 0, "il numero non valido"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const FieldDef field{"IMPORTO", FieldType::Numeric, int(strlen(c.bytes)), c.decimals};
        if (c.expected.typeId() != QMetaType::QString) {
            EXPECT_EQ(values::decode(field, c.bytes, "t.dbf"), c.expected);
            continue;
        }
        try {
            values::decode(field, c.bytes, "t.dbf");
            ADD_FAILURE() << "read";
        } catch (const DbError& error) {
            EXPECT_TRUE(error.message().startsWith(
                QStringLiteral("Il file \"t.dbf\" è danneggiato: il campo IMPORTO contiene ") +
                c.expected.toString()))
                << error.message().toStdString();
        }
    }
}

TEST(DbfCorrupt, MemoHeaderPastTheFileIsDamageAndTheFileDoesNotGrow) {
    // A first free block of 0xFFFFFFFF made the next memo go 2 TB into a sparse file.
    test::TempFolder folder;
    Files files = sample();
    put32(files.dbt, 0, 0xFFFFFFFF);
    const QString path = folder.write("rotto.dbf", files.dbf);
    folder.write("rotto.dbt", files.dbt);
    try {
        DbfTable::open(path);
        ADD_FAILURE() << "opened";
    } catch (const DbError& error) {
        EXPECT_TRUE(
            error.message().contains("rotto.dbt\" è danneggiato: il primo blocco libero (4294967295)"))
            << error.message().toStdString();
    }
    EXPECT_THROW(
        Connection::open(folder.path())->execute("insert into rotto (a, m) values ('x', 'nuova nota')"),
        DbError);
    EXPECT_EQ(folder.read("rotto.dbt"), files.dbt);
    EXPECT_EQ(folder.read("rotto.dbf"), files.dbf);
}
