#include "app/db_utils.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/shared_state.h"
#include "platform/dbase/db_error.h"
#include "platform/runtime/clock.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/temp_folder.h"

namespace vestaro {
namespace {

TEST(PathParts, SplitAtTheLastBackslashOrSlash) {
    struct Case {
        QString path, folder, name;
    };
    const Case cases[] = {
        {"c:\\a\\b.wav", "c:\\a", "b.wav"},
        {"/home/u/suoni/b.wav", "/home/u/suoni", "b.wav"},
        {"c:\\a/b\\c.wav", "c:\\a/b", "c.wav"},
        {"c:\\musica\\", "c:\\musica", ""},
        {"b.wav", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cartella_di(c.path), c.folder) << c.path.toStdString();
        EXPECT_EQ(nome_file_di(c.path), c.name) << c.path.toStdString();
    }
}

TEST(PathParts, NameWithoutItsLastExtension) {
    EXPECT_EQ(senza_estensione("b.x.wav"), "b.x");
    EXPECT_EQ(senza_estensione("b.wav"), "b");
    EXPECT_EQ(senza_estensione("senza"), "");
}

TEST(TypedAmount, DotsGroupThousandsAndACommaMakesItZero) {
    struct Case {
        QString typed;
        double amount;
        QString left;  // the caller's text afterwards
    };
    const Case cases[] = {
        {"1.250.000", 1250000, "1 250 000"},
        {"1250000", 1250000, "1250000"},
        {"1.000", 1000, "1 000"},
        {"1..2", 12, "1  2"},
        {"12,50", 0, " "},
        {"1,000", 0, " "},
        {".", 0, " "},
        {"", 0, ""},
        {"abc", 0, "abc"},
    };
    for (const Case& c : cases) {
        QString text = c.typed;
        stato().importo_letto = -1;
        valore_importo(text);
        EXPECT_EQ(stato().importo_letto, c.amount) << c.typed.toStdString();
        EXPECT_EQ(text, c.left) << c.typed.toStdString();
    }
}

// Files of a test installation.
class InstallationFiles : public ::testing::Test {
protected:
    void SetUp() override {
        azzera_stato();
        QDir(temp.path()).mkpath("inst/dbase");
        stato().dir_root = temp.file("inst");
        Clock::set(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
    }
    void TearDown() override {
        Clock::reset();
        azzera_stato();
    }
    QString inst(const QString& name) const { return temp.file("inst/" + name); }
    QString root() const { return temp.file("inst"); }

    test::TempFolder temp;
};

TEST_F(InstallationFiles, OnlyPathsInsideTheInstallationMayBeWritten) {
    EXPECT_TRUE(inside_installation(inst("dbase/homebil.dbf"), root()));
    EXPECT_TRUE(inside_installation(inst("nuova/cartella/file.dbf"), root()));
    EXPECT_FALSE(inside_installation(inst("dbase/../../fuori.dbf"), root()));
    EXPECT_FALSE(inside_installation(temp.file("inst2/file.dbf"), root()));
    EXPECT_FALSE(inside_installation("/etc/passwd", root()));
    ASSERT_TRUE(QFile::link(temp.path(), inst("dbase/link")));
    EXPECT_FALSE(inside_installation(inst("dbase/link/fuori.dbf"), root()));
    EXPECT_FALSE(inside_installation(inst("dbase/homebil.dbf"), ""));
    // Regression: a floppy drive folder holding the installation made everything in it writable.
    stato().dir_floppy = temp.path();
    EXPECT_FALSE(inside_installation(temp.file("fuori.dbf"), root()));
}

TEST_F(InstallationFiles, FileExistsFindsTheNameIgnoringCase) {
    temp.write("inst/dbase/Budget.dbf", "x");
    EXPECT_TRUE(file_esiste(inst("dbase/budget.DBF")));
    EXPECT_FALSE(file_esiste(inst("dbase/budget.dbt")));
    EXPECT_FALSE(file_esiste(inst("manca/budget.dbf")));
    EXPECT_EQ(trova_file(inst("dbase/BUDGET.dbf")), inst("dbase/Budget.dbf"));
}

TEST_F(InstallationFiles, CopyReportsItsFailure) {
    test::ScriptedMessages messages;
    temp.write("inst/dbase/a.dbf", "tabella");
    temp.write("inst/backup/a.dbf", "vecchia");

    EXPECT_TRUE(copia_file(inst("dbase/a.dbf"), inst("backup/a.dbf"), root()));
    EXPECT_EQ(temp.read("inst/backup/a.dbf"), "tabella");
    EXPECT_TRUE(messages.shown().empty());

    EXPECT_FALSE(copia_file(inst("dbase/manca.dbf"), inst("backup/manca.dbf"), root()));
    EXPECT_FALSE(QFile::exists(inst("backup/manca.dbf")));
    EXPECT_EQ(messages.last().text, "DataBase in uso. Terminare il lavoro e riprovare.");
    EXPECT_EQ(messages.last().style, msg::Critical);
    EXPECT_EQ(messages.last().title, "ATTENZIONE ! Backup non effettuabile");

    EXPECT_FALSE(copia_file(inst("dbase/a.dbf"), temp.file("fuori.dbf"), root()));
    EXPECT_FALSE(QFile::exists(temp.file("fuori.dbf")));
}

TEST_F(InstallationFiles, AFolderIsEmptiedOnlyInsideTheInstallation) {
    temp.write("inst/park/a.dbf", "a");
    temp.write("inst/park/.nascosto", "h");
    temp.write("inst/park/sotto/b.dbf", "b");
    temp.write("fuori/c.dbf", "c");
    ASSERT_TRUE(QFile::link(temp.file("fuori"), inst("collegata")));
    // Outside, also behind a link: nothing deleted.
    EXPECT_FALSE(svuota_cartella(temp.file("fuori"), root()));
    EXPECT_FALSE(svuota_cartella(inst("collegata"), root()));
    EXPECT_FALSE(elimina_cartella(inst("collegata"), root()));
    EXPECT_EQ(temp.read("fuori/c.dbf"), "c");
    // Its files go, hidden ones too; a sub-folder stays, and so the folder.
    EXPECT_TRUE(svuota_cartella(inst("park"), root()));
    EXPECT_EQ(QDir(inst("park")).entryList(QDir::Files | QDir::Hidden), QStringList{});
    EXPECT_FALSE(elimina_cartella(inst("park"), root()));
    EXPECT_TRUE(QFileInfo(inst("park/sotto/b.dbf")).exists());
    QDir(inst("park/sotto")).removeRecursively();
    EXPECT_TRUE(elimina_cartella(inst("park"), root()));
    EXPECT_FALSE(QFileInfo::exists(inst("park")));
    // A folder that is not there is gone already; an empty one empties.
    EXPECT_TRUE(elimina_cartella(inst("park"), root()));
    EXPECT_TRUE(svuota_cartella(inst("manca"), root()));
}

// A table header as dBASE writes it: version, date, count, lengths, reserved bytes, descriptors.
QByteArray header(char version, const QList<QPair<QByteArray, char>>& fields, int extra) {
    QByteArray h(32, '\0');
    h[0] = version;
    h[1] = 97;
    h[2] = 12;
    h[3] = 31;
    h[4] = 7;  // seven records
    const int length = 32 + 32 * int(fields.size()) + 1 + extra;
    h[8] = char(length & 0xFF);
    h[9] = char(length >> 8);
    h[10] = 21;
    for (int i = 12; i < 32; ++i) h[i] = char(0xEE);  // reserved bytes, not to be copied
    int record = 1;
    for (const auto& [name, type] : fields) {
        const int width = type == 'D' ? 8 : (type == 'L' ? 1 : 10);
        QByteArray d = name.leftJustified(11, '\0');
        d.append(type);
        d.append(QByteArray(4, '\0'));
        d.append(char(width));
        d.append(char(type == 'N' ? 2 : 0));
        d.append(QByteArray(14, '\x11'));  // reserved bytes of the descriptor, copied as they are
        h.append(d);
        record += width;
    }
    h[10] = char(record);
    h.append('\x0D');
    h.append(QByteArray(extra, '\0'));
    return h;
}

// The copy: the source's header with today's date (years since 1900), no records, the reserved
// bytes cleared but for the Windows-1252 mark, everything after them as it was; then the end mark.
QByteArray expectedCopy(const QByteArray& source, int fields, int extra = 0) {
    QByteArray e = source.left(12);
    e[1] = 126;
    e[2] = 3;
    e[3] = 5;
    e[4] = 0;
    e.append(QByteArray(20, '\0'));
    e[29] = 0x03;
    e.append(source.mid(32, 32 * fields + 1 + extra));
    e.append('\x1A');
    return e;
}

TEST_F(InstallationFiles, EmptyCopyWithoutMemo) {
    const QByteArray source =
        header(0x03, {{"NOME", 'C'}, {"IMPORTO", 'N'}}, 0) + QByteArray(7 * 21, ' ') + "\x1A";
    temp.write("inst/dbase/rubrica.dbf", source);
    crea_vuoto(inst("dbase/rubrica.dbf"), inst("dbase/pack.dbf"), root());
    EXPECT_EQ(temp.read("inst/dbase/pack.dbf"), expectedCopy(source, 2));
    EXPECT_EQ(QDir(inst("dbase")).entryList(QDir::Files), QStringList({"pack.dbf", "rubrica.dbf"}));
}

TEST_F(InstallationFiles, EmptyCopyWithTwoMemosWritesOneMemoFile) {
    // A folder name with a dot: the memo file still goes next to the table file.
    const QByteArray source =
        header('\x83', {{"NOTE", 'M'}, {"DATA", 'D'}, {"ALTRO", 'M'}}, 0) + QByteArray(7 * 29, ' ') + "\x1A";
    temp.write("inst/la.cartella/ageapp.dbf", source);
    crea_vuoto(inst("la.cartella/ageapp.dbf"), inst("la.cartella/pack.dbf"), root());

    EXPECT_EQ(temp.read("inst/la.cartella/pack.dbf"), expectedCopy(source, 3));
    QByteArray memo(512, '\0');
    memo[0] = 1;   // the next free block
    memo[16] = 3;  // dBASE III
    EXPECT_EQ(temp.read("inst/la.cartella/pack.DBT"), memo);
}

TEST_F(InstallationFiles, EmptyCopyOfAHeaderWithOneExtraByteKeepsItsFields) {
    const QByteArray source = header(0x03, {{"A", 'C'}, {"B", 'L'}}, 1) + QByteArray(7 * 12, ' ') + "\x1A";
    temp.write("inst/dbase/t.dbf", source);
    crea_vuoto(inst("dbase/t.dbf"), inst("dbase/pack.dbf"), root());
    const QByteArray copy = temp.read("inst/dbase/pack.dbf");
    EXPECT_EQ(copy, expectedCopy(source, 2, 1));
    EXPECT_EQ(quint8(copy[8]), 32 * 2 + 34);
}

TEST_F(InstallationFiles, EmptyCopyRefusesATargetOutsideTheInstallation) {
    temp.write("inst/dbase/t.dbf", header(0x03, {{"A", 'C'}}, 0) + QByteArray(7 * 11, ' ') + "\x1A");
    EXPECT_THROW(crea_vuoto(inst("dbase/t.dbf"), temp.file("pack.dbf"), root()), dbase::DbError);
    EXPECT_FALSE(QFile::exists(temp.file("pack.dbf")));
    EXPECT_THROW(crea_vuoto(inst("dbase/manca.dbf"), inst("dbase/pack.dbf"), root()), dbase::DbError);
}

}  // namespace
}  // namespace vestaro
