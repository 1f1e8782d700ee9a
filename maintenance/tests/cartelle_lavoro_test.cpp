/*
 * Checks the two copies made of the working database, park and backup: which files belong to each,
 * that the copies match their sources, what a failed copy leaves behind and how the folders are
 * removed. The tests close the connection before copying, so the files on disk are complete. The
 * last test asks for an undo with no park copy and expects the database unchanged.
 */
#include "maintenance/cartelle_lavoro.h"

#include <gtest/gtest.h>

#include "maintenance/tests/manutenzione_fixture.h"

namespace vestaro::test {
namespace {

using CartelleLavoro = Manutenzione;

// Names are lowered because the two lists may differ in case. Sorting keeps duplicates, so a file
// listed twice fails as surely as one left out.
TEST(FileSets, TheBackupSetIsTheWholeWorkingDatabaseAfterTheParkSet) {
    QStringList tutti;
    for (const data::TableLayout& t : data::allTables()) {
        tutti << QString(t.file).toLower();
        // A table without a memo file has a null name here and adds only its data file.
        if (t.memoFile) tutti << QString(t.memoFile).toLower();
    }
    QStringList backup;
    for (const QString& f : file_backup()) backup << f.toLower();
    EXPECT_EQ(file_park().size(), 9);
    // Compared before the sort, as the order matters here: the park files must be the first nine
    // of the backup set.
    EXPECT_EQ(file_backup().mid(0, 9), file_park());
    std::sort(tutti.begin(), tutti.end());
    std::sort(backup.begin(), backup.end());
    EXPECT_EQ(backup, tutti);
}

TEST_F(CartelleLavoro, TheParkAndBackupFoldersGetTheirCopies) {
    aggiungi(db, "homebil", {{"importo", 5}});
    db->close();
    ASSERT_TRUE(back_park());
    EXPECT_EQ(QDir(park()).entryList(QDir::Files).size(), 9);
    EXPECT_EQ(QDir(backup()).entryList(QDir::Files).size(), 31);
    for (const QString& f : file_backup())
        EXPECT_EQ(leggi(QDir(backup()).filePath(f)), leggi(QDir(dbase()).filePath(f))) << f.toStdString();
    EXPECT_EQ(leggi(QDir(park()).filePath("homebil.dbt")), leggi(QDir(dbase()).filePath("homebil.dbt")));
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_TRUE(backup_in_sospeso());

    // A second copy replaces the first.
    db = dbase::Connection::open(dbase());
    // The copy now holds 5 and 6 once each; rows appended to the old copy would give 5 twice.
    aggiungi(db, "homebil", {{"importo", 6}});
    db->close();
    ASSERT_TRUE(back_park());
    EXPECT_EQ(righe(backup(), "select importo from homebil"), (QStringList{"5", "6"}));

    EXPECT_TRUE(del_park());
    EXPECT_TRUE(del_back());
    EXPECT_FALSE(QFileInfo::exists(park()));
    EXPECT_FALSE(QFileInfo::exists(backup()));
    EXPECT_FALSE(backup_in_sospeso());
    // Gone already: no error.
    EXPECT_TRUE(del_park());
}

TEST_F(CartelleLavoro, AFailedCopyStopsTheCopiesAndSaysSo) {
    db->close();
    // Ten files in the backup folder mean the nine park files and one more were copied before this
    // one was reached; they are not removed after the failure.
    QFile::remove(QDir(dbase()).filePath("Callday.dbf"));
    EXPECT_FALSE(back_park());
    EXPECT_EQ(messages.texts(), QStringList{"DataBase in uso. Terminare il lavoro e riprovare."});
    // The park set was copied, the backup set up to the missing file.
    EXPECT_EQ(QDir(park()).entryList(QDir::Files).size(), 9);
    EXPECT_EQ(QDir(backup()).entryList(QDir::Files).size(), 10);
}

TEST_F(CartelleLavoro, ABackupLeftOverIsToldBeforeANewReorganisation) {
    EXPECT_FALSE(backup_in_sospeso());
    // One file is enough to count as a pending backup, even if its content is not a table.
    root.write("backup/homebil.dbf", "x");
    EXPECT_TRUE(backup_in_sospeso());
    const Avviso a = avviso_backup_in_sospeso();
    EXPECT_EQ(a.titolo, "ATTENZIONE : Riorganizzazione DATABASE di Lavoro");
    EXPECT_TRUE(a.righe.join(" ").contains("[Esci]"));
}

TEST_F(CartelleLavoro, AnUndoWithoutItsParkCopyChangesNothing) {
    db->close();
    const QByteArray prima = leggi(QDir(dbase()).filePath("cassa.dbf"));
    const EsitoRipristino esito = ripristina();
    EXPECT_FALSE(esito.riuscito);
    EXPECT_EQ(esito.motivo, "Manca nella cartella PARK il file Agesca3.dbf.");
    EXPECT_EQ(leggi(QDir(dbase()).filePath("cassa.dbf")), prima);
}

}  // namespace
}  // namespace vestaro::test
