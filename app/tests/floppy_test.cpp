/*
 * Runs salva_floppy() and carica_floppy() on a pretend drive: a folder, with disks that are
 * folders too, swapped while scripted message boxes are answered. A save spreads a folder's
 * non-empty tables over disks and labels them in file_id.dat; a restore follows the labels back,
 * in order and within one series. Paths reach the code through the shared stato(), which the
 * fixture resets around each test. Many tests check the exact prompts as well as the bytes,
 * because a prompt is also the moment when the disk changes.
 */
#include "app/floppy.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <map>
#include <string>

#include "app/shared_state.h"
#include "platform/runtime/floppy_drive.h"
#include "platform/ui/messages.h"
#include "tests/support/floppy_disks.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/scripted_sound.h"
#include "tests/support/temp_folder.h"

namespace vestaro {
namespace {

// The tests compare whole lists of shown texts for equality, so these strings must match the
// program's messages letter for letter, capitals and line breaks included.
const QString kFirstPrompt = "Prego inserire il disco floppy non protetto da scrittura";
const QString kAnotherDisk = "Prego inserire un altro disco floppy formattato";
const QString kNoDisk = "inserisci il disco floppy nel Drive";
const QString kFirstDisk = "Inserire il primo disco floppy nel drive";
const QString kNotFirst = "Il disco floppy inserito non è il primo della serie";
// The date comes from the label, turned into day/month/year: #2026-06-07# is shown as 07/06/26.
const QString kQuestion =
    "Il disco floppy inserito contiene il DataBase del salvataggio\neseguito in data: 07/06/26\nVuoi "
    "proseguire ?";
const QString kNextDisk = "Inserire il disco floppy successivo";
const QString kOutOfSequence = "disco floppy non in sequenza";
const QString kForeign = "Il disco floppy inserito non è utilizzato da VESTARO R7";
const QString kOldSeries =
    "Il disco floppy inserito contiene un salvataggio di una versione precedente, che non elenca i "
    "propri file.\nSvuotarlo o inserire un altro disco floppy formattato";
// Uses kAnotherDisk, which has to be defined above it: objects of one source file are initialised
// in the order of their definitions.
const QString kForeignLabel =
    "Il disco floppy inserito ha un file file_id.dat che non è di VESTARO R7.\n" + kAnotherDisk;
const QString kThisSeries = "Il disco floppy inserito fa già parte di questo salvataggio.\n" + kAnotherDisk;

using test::DiskScript;

// Every file under a folder, by its path there, with a digest of its bytes.
std::map<std::string, std::string> contents(const QString& folder) {
    // Comparing two such maps shows added, removed and changed files at once. Folders have no
    // entry, so an empty one that appears or vanishes goes unnoticed.
    std::map<std::string, std::string> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        // A file that can't be opened still gets an entry, with the digest of this word, and so
        // isn't taken for a missing one.
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : "unreadable";
        files[QDir(folder).relativeFilePath(file.fileName()).toStdString()] =
            QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().toStdString();
    }
    return files;
}

// An installation with a working database, and a box of disks that go in and out of the drive.
class FloppySeries : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset has to come first, or it would undo the settings below.
        azzera_stato();
        QDir(temp.path()).mkpath("inst/dbase");
        QDir(temp.path()).mkpath("box");
        stato().dir_root = temp.file("inst");
        stato().dir_dbase = temp.file("inst/dbase");
        // The path is set but the folder is not created: as long as it doesn't exist, the program
        // sees a drive without a disk.
        stato().dir_floppy = temp.file("drive");
        stato().dir_suoni = temp.file("inst/suoni");
        stato().suoni_attivi = 1;
    }
    void TearDown() override { azzera_stato(); }

    // Without a name this is the tables' folder itself, written with a slash at the end.
    QString dbase(const QString& name = {}) const { return temp.file("inst/dbase/" + name); }
    void writeFile(const QString& path, const QByteArray& bytes) const {
        QFile f(path);
        // A failed assertion here leaves only this helper; the failure is recorded, but the
        // calling test goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Missing and empty files give the same result, so a test for absence needs QFile::exists() or
    // a listing.
    QByteArray readFile(const QString& path) const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A disk of the box, created blank when new.
    QString disk(int n) const { return disks.disk(n); }
    // Puts the disk in the drive back in the box and inserts disk n (0: leaves the drive empty).
    void insert(int n) { disks.insert(n); }
    QByteArray onDisk(int n, const QString& name) { return disks.read(n, name); }
    QStringList filesOn(int n) { return disks.files(n); }
    // The label of disk n as earlier editions read it and with the names of its files: all but its
    // last line, which names the series.
    QByteArray labelOf(int n) {
        const QByteArray label = onDisk(n, "file_id.dat");
        EXPECT_FALSE(seriesOf(n).isEmpty()) << label.toStdString();
        return label.left(label.lastIndexOf("serie="));
    }
    // The label's last line: "serie=" and the series' identifier; empty when it has none.
    QByteArray seriesOf(int n) {
        const QByteArray label = onDisk(n, "file_id.dat");
        const QByteArray last = label.mid(label.lastIndexOf("serie="));
        // Without a "serie=" line lastIndexOf() gives -1, and the text taken then doesn't have
        // this form, so the result is empty.
        static const QRegularExpression form("^serie=[0-9a-f]{32}\\r\\n$");
        return form.match(QString::fromLatin1(last)).hasMatch() ? last : QByteArray();
    }

    // Three table files that take two disks, a file of length 0, and a file that is no table.
    void fillDatabase() {
        // The sizes decide the layout: 800000 and 700000 bytes don't fit together, so b.dbt opens
        // a second disk and c.DBF follows it there. An upper-case extension still counts as a
        // table; the empty file and the text file are left out of the series.
        writeFile(dbase("a.dbf"), QByteArray(800000, 'a'));
        writeFile(dbase("b.dbt"), QByteArray(700000, 'b'));
        writeFile(dbase("c.DBF"), QByteArray(1000, 'c'));
        writeFile(dbase("empty.dbf"), QByteArray());
        writeFile(dbase("notes.txt"), "x");
    }
    // cartelle_floppy() is called anew for each save, so a test can change the folders in stato()
    // in between. The fixed date is the one that kQuestion and the expected labels contain.
    bool save() { return salva_floppy(dbase(), cartelle_floppy(), QDate(2026, 6, 7)).completo; }
    bool restore() { return carica_floppy(dbase(), cartelle_floppy()); }
    // Saves the database on disks first and first + 1; returns the result.
    bool saveOnTwoDisks(int first = 1) {
        // The script ends with this function, so the caller can set up another one for the restore
        // that follows.
        DiskScript script;
        script.expect(kFirstPrompt, [this, first] { insert(first); });
        // Comes when b.dbt finds no room beside a.dbf.
        script.expect(kAnotherDisk, [this, first] { insert(first + 1); });
        const bool ok = save();
        EXPECT_EQ(script.texts(), QStringList({kFirstPrompt, kAnotherDisk}));
        // Puts the last disk back in the box, so that a later restore starts with an empty drive.
        insert(0);
        return ok;
    }

    test::TempFolder temp;
    test::ScriptedSound sounds;
    // Must stay below temp, whose paths it needs while it is being constructed.
    test::DiskBox disks{temp.file("box"), temp.file("drive")};
};

TEST_F(FloppySeries, SavesAFolderOnTwoLabelledDisks) {
    fillDatabase();
    ASSERT_TRUE(saveOnTwoDisks());

    EXPECT_EQ(filesOn(1), QStringList({"a.dbf", "file_id.dat"}));
    EXPECT_EQ(filesOn(2), QStringList({"b.dbt", "c.DBF", "file_id.dat"}));
    // The three lines restores read, then the names of the disk's files.
    EXPECT_EQ(labelOf(1), QByteArray("#2026-06-07#\r\n1\r\n3\r\na.dbf\r\n"));
    // The third line counts the tables of the whole series, not those of this disk or the disks:
    // it is 3 on both labels, with one table on the first disk and two on the second.
    EXPECT_EQ(labelOf(2), QByteArray("#2026-06-07#\r\n2\r\n3\r\nb.dbt\r\nc.DBF\r\n"));
    EXPECT_EQ(seriesOf(1), seriesOf(2));
    EXPECT_EQ(onDisk(2, "b.dbt"), readFile(dbase("b.dbt")));
    EXPECT_EQ(sounds.played, QStringList({stato().dir_suoni + "/Pausa.Wav"}));
}

TEST_F(FloppySeries, RestoresTheSeriesOverTheFolder) {
    fillDatabase();
    ASSERT_TRUE(saveOnTwoDisks());
    // One table is altered and another deleted, so the restore has to both overwrite and recreate.
    writeFile(dbase("a.dbf"), "changed since the save");
    QFile::remove(dbase("b.dbt"));

    DiskScript script;
    script.expect(kFirstDisk, [this] { insert(1); });
    script.expect(kQuestion, {}, msg::Yes);
    // The last prompt: one table from disk 1 and two from disk 2 make the 3 stated in the labels,
    // so no third disk is asked for.
    script.expect(kNextDisk, [this] { insert(2); });
    ASSERT_TRUE(restore());

    EXPECT_EQ(script.texts(), QStringList({kFirstDisk, kQuestion, kNextDisk}));
    EXPECT_EQ(stato().data_salvataggio, "07/06/26");
    EXPECT_EQ(readFile(dbase("a.dbf")), QByteArray(800000, 'a'));
    EXPECT_EQ(readFile(dbase("b.dbt")), QByteArray(700000, 'b'));
    EXPECT_EQ(readFile(dbase("c.DBF")), QByteArray(1000, 'c'));
    // Any working folder made beside dbase must be gone by the end, hidden ones included.
    EXPECT_EQ(QDir(temp.file("inst")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"dbase"}));
}

TEST_F(FloppySeries, FirstFileTooBigForTheFirstDiskStillStartsAtOne) {
    // Regression: the disk that finally took the first file was numbered 2.
    writeFile(dbase("a.dbf"), QByteArray(800000, 'a'));
    // Leaves too little room for the 800000 bytes of a.dbf. The photo belongs to no series, so it
    // isn't deleted to make space.
    writeFile(disk(1) + "/photo.jpg", QByteArray(1000000, 'p'));

    DiskScript script;
    script.expect(kFirstPrompt, [this] { insert(1); });
    script.expect(kAnotherDisk, [this] { insert(2); });
    ASSERT_TRUE(save());
    insert(0);

    EXPECT_EQ(filesOn(1), QStringList({"photo.jpg"}));
    // The disk that took nothing gets neither a label nor a number, so disk 2 of the box becomes
    // number 1 of a series with 1 table.
    EXPECT_EQ(labelOf(2), QByteArray("#2026-06-07#\r\n1\r\n1\r\na.dbf\r\n"));
}

TEST_F(FloppySeries, ReusedDiskIsEmptiedOfAnOlderSeries) {
    writeFile(dbase("c.dbf"), "new");
    writeFile(disk(1) + "/old.dbf", QByteArray(1400000, 'o'));
    // The names in the label decide what may be deleted. Here old.dbf goes, old.dbt is listed but
    // absent and must not stop the save, and letter.txt stays because it isn't listed.
    writeFile(disk(1) + "/file_id.dat", "#1999-01-01#\r\n2\r\n5\r\nold.dbf\r\nold.dbt\r\n");
    writeFile(disk(1) + "/letter.txt", "keep");

    DiskScript script;
    script.expect(kFirstPrompt, [this] { insert(1); });
    ASSERT_TRUE(save());
    insert(0);

    EXPECT_EQ(script.texts(), QStringList({kFirstPrompt}));
    EXPECT_EQ(filesOn(1), QStringList({"c.dbf", "file_id.dat", "letter.txt"}));
    EXPECT_EQ(labelOf(1), QByteArray("#2026-06-07#\r\n1\r\n1\r\nc.dbf\r\n"));
}

TEST_F(FloppySeries, TheDiskJustWrittenLeftInTheDriveIsNotEmptied) {
    // Pressing OK without changing the disk must not wipe the first disk of the series.
    fillDatabase();
    DiskScript script;
    script.expect(kFirstPrompt, [this] { insert(1); });
    // No action is given, so disk 1 is still in the drive when this prompt is answered and the
    // same prompt has to come back.
    script.expect(kAnotherDisk);
    script.expect(kAnotherDisk, [this] { insert(2); });
    ASSERT_TRUE(save());
    insert(0);

    EXPECT_EQ(script.texts(), QStringList({kFirstPrompt, kAnotherDisk, kAnotherDisk}));
    EXPECT_EQ(filesOn(1), QStringList({"a.dbf", "file_id.dat"}));
    EXPECT_EQ(labelOf(2), QByteArray("#2026-06-07#\r\n2\r\n3\r\nb.dbt\r\nc.DBF\r\n"));
}

TEST_F(FloppySeries, AFileLargerThanADiskIsAskedForUntilCancel) {
    // A table of exactly kCapacity bytes leaves no byte for the label, so not even a blank disk
    // can take it. Only Cancel ends the series of prompts, and the save then counts as incomplete.
    writeFile(dbase("big.dbf"), QByteArray(FloppyDrive::kCapacity, 'b'));
    DiskScript script;
    script.expect(kFirstPrompt, [this] { insert(1); });
    script.expect(kAnotherDisk, [this] { insert(2); });
    script.expect(kAnotherDisk, {}, msg::Cancel);
    EXPECT_FALSE(save());
    EXPECT_EQ(script.texts(), QStringList({kFirstPrompt, kAnotherDisk, kAnotherDisk}));
}

TEST_F(FloppySeries, NoDiskInTheDriveAsksAgain) {
    writeFile(dbase("c.dbf"), "new");
    DiskScript script;
    // The first prompt has no step of its own, so the drive is still empty after it; texts() lists
    // it all the same.
    script.expect(kNoDisk, [this] { insert(1); });
    ASSERT_TRUE(save());
    EXPECT_EQ(script.texts(), QStringList({kFirstPrompt, kNoDisk}));
    EXPECT_EQ(script.shown()[1].style, msg::Critical | msg::OkCancel);
    EXPECT_EQ(sounds.played.last(), stato().dir_suoni + "/MsgInfo.Wav");
}

TEST_F(FloppySeries, RestoreRefusesDisksOutOfOrderOrOfAnotherSeries) {
    fillDatabase();
    ASSERT_TRUE(saveOnTwoDisks());
    // Disk 3 is disk 2 of another day's series.
    writeFile(disk(3) + "/file_id.dat", "#2026-06-08#\r\n2\r\n3\r\n");
    writeFile(disk(3) + "/other.dbf", "other");

    DiskScript script;
    // A refused disk doesn't end the restore; the prompt it answered is shown again. Disk 2 is
    // turned down as a first disk, then disk 3 as a second one, although the number 2 in its label
    // is right.
    script.expect(kFirstDisk, [this] { insert(2); });
    script.expect(kNotFirst);
    script.expect(kFirstDisk, [this] { insert(1); });
    script.expect(kQuestion, {}, msg::Yes);
    script.expect(kNextDisk, [this] { insert(3); });
    script.expect(kOutOfSequence);
    script.expect(kNextDisk, [this] { insert(2); });
    ASSERT_TRUE(restore());

    EXPECT_EQ(script.texts(), QStringList({kFirstDisk, kNotFirst, kFirstDisk, kQuestion, kNextDisk,
                                           kOutOfSequence, kNextDisk}));
    // The label must be checked before anything is copied, so no file of the refused disk may
    // reach the folder.
    EXPECT_FALSE(QFile::exists(dbase("other.dbf")));
    EXPECT_EQ(readFile(dbase("b.dbt")), QByteArray(700000, 'b'));
}

TEST_F(FloppySeries, ARestoreRefusesADiskOfAnotherSeriesOfTheSameDay) {
    // Regression: the labels held only the date, so disk 2 of another save made that day was taken
    // and the restore mixed the two.
    fillDatabase();
    ASSERT_TRUE(saveOnTwoDisks(1));
    // Names, sizes and count stay the same and only the bytes change, so nothing but the
    // identifier can tell the two series' labels apart.
    writeFile(dbase("b.dbt"), QByteArray(700000, 'B'));
    writeFile(dbase("c.DBF"), QByteArray(1000, 'C'));
    ASSERT_TRUE(saveOnTwoDisks(3));
    // As earlier editions read them, disks 2 and 4 look alike; their series do not.
    EXPECT_EQ(labelOf(2), labelOf(4));
    EXPECT_EQ(seriesOf(1), seriesOf(2));
    EXPECT_EQ(seriesOf(3), seriesOf(4));
    EXPECT_NE(seriesOf(1), seriesOf(3));

    DiskScript script;
    script.expect(kFirstDisk, [this] { insert(1); });
    script.expect(kQuestion, {}, msg::Yes);
    // Disk 4 has the expected date, the expected number 2 and the same count of 3. Had it been
    // accepted, b.dbt would end up full of 'B' instead of 'b'.
    script.expect(kNextDisk, [this] { insert(4); });
    script.expect(kOutOfSequence);
    script.expect(kNextDisk, [this] { insert(2); });
    ASSERT_TRUE(restore());
    EXPECT_EQ(script.texts(), QStringList({kFirstDisk, kQuestion, kNextDisk, kOutOfSequence, kNextDisk}));
    EXPECT_EQ(readFile(dbase("b.dbt")), QByteArray(700000, 'b'));
    EXPECT_EQ(readFile(dbase("c.DBF")), QByteArray(1000, 'c'));
}

TEST_F(FloppySeries, AnEarlierEditionsSeriesStillRestores) {
    // Its labels have the three lines only: no file names, no identifier.
    writeFile(disk(1) + "/file_id.dat", "#1999-03-05#\r\n1\r\n2\r\n");
    // With no names in the label, the tables to restore have to be found among the files on the
    // disk. One from each disk makes up the count of 2.
    writeFile(disk(1) + "/homebil.dbf", "old ledger");
    writeFile(disk(2) + "/file_id.dat", "#1999-03-05#\r\n2\r\n2\r\n");
    writeFile(disk(2) + "/piano.dbf", "old chart");
    DiskScript script;
    script.expect(kFirstDisk, [this] { insert(1); });
    script.expect(
        "Il disco floppy inserito contiene il DataBase del salvataggio\neseguito in data: 05/03/99\nVuoi "
        "proseguire ?",
        {}, msg::Yes);
    // Neither label has an identifier, and the restore must take that as a match, or no series of
    // this kind could get past its first disk.
    script.expect(kNextDisk, [this] { insert(2); });
    ASSERT_TRUE(restore());
    EXPECT_EQ(script.texts().size(), 3);
    EXPECT_EQ(readFile(dbase("homebil.dbf")), "old ledger");
    EXPECT_EQ(readFile(dbase("piano.dbf")), "old chart");
}

TEST_F(FloppySeries, CancelledRestoreLeavesTheFolderAsItWas) {
    fillDatabase();
    ASSERT_TRUE(saveOnTwoDisks());
    writeFile(dbase("a.dbf"), "current");
    // A blank disk has no label and is therefore refused as foreign, which gives the test a prompt
    // to cancel after disk 1 was accepted.
    QDir().mkpath(disk(4));

    DiskScript script;
    script.expect(kFirstDisk, [this] { insert(1); });
    script.expect(kQuestion, {}, msg::Yes);
    script.expect(kNextDisk, [this] { insert(4); });
    script.expect(kForeign, {}, msg::Cancel);
    EXPECT_FALSE(restore());

    EXPECT_EQ(script.texts(), QStringList({kFirstDisk, kQuestion, kNextDisk, kForeign}));
    // Disk 1 holds an a.dbf of its own and was already accepted, yet the current one is still
    // here: tables may replace those in the folder only once the whole series has been read.
    EXPECT_EQ(readFile(dbase("a.dbf")), QByteArray("current"));
    EXPECT_EQ(QDir(temp.file("inst")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"dbase"}));
}

TEST_F(FloppySeries, RestoreAnsweredNoCopiesNothing) {
    fillDatabase();
    ASSERT_TRUE(saveOnTwoDisks());
    // Differs from the copy on disk 1, so a restore that copied despite the No would be noticed.
    writeFile(dbase("a.dbf"), "current");

    DiskScript script;
    script.expect(kFirstDisk, [this] { insert(1); });
    script.expect(kQuestion, {}, msg::No);
    EXPECT_FALSE(restore());
    EXPECT_EQ(readFile(dbase("a.dbf")), QByteArray("current"));
}

TEST_F(FloppySeries, DriveFolderAtTheDataIsRefusedAndLosesNothing) {
    // Regression: the drive's folder was trusted; set to the tables' folder, the save deleted them.
    fillDatabase();
    stato().dir_backup = temp.file("inst/backup");
    QDir().mkpath(dbase("sub"));
    QDir().mkpath(stato().dir_backup);
    temp.write("inst/backup/homebil.dbf", "backup");
    // Covers the whole temporary folder, because some of the drives below lie above the tables'
    // folder or beside it.
    const std::map<std::string, std::string> before = contents(temp.path());
    // The tables' folder as written in several ways, a folder inside it, folders holding it, and
    // another data folder.
    const QString drives[] = {
        dbase(),     dbase() + "/",      temp.file("inst/dbase/../dbase"), dbase("sub"), temp.file("inst"),
        temp.path(), stato().dir_backup,
    };
    for (const QString& drive : drives) {
        stato().dir_floppy = drive;
        {
            // The save and the restore each get their own script, so that the messages of each are
            // counted from zero.
            DiskScript script;
            script.declineTheRest();
            EXPECT_FALSE(save()) << drive.toStdString();
            ASSERT_FALSE(script.shown().empty()) << drive.toStdString();
            // The message quotes the setting as it was written, even with "..", while the folders
            // themselves have to be compared by where they lead, not by their text.
            EXPECT_TRUE(script.shown()[0].text.startsWith("La cartella del drive floppy " + drive))
                << script.shown()[0].text.toStdString();
            EXPECT_EQ(script.shown().size(), 1u) << drive.toStdString();
            EXPECT_EQ(script.shown()[0].style, msg::Critical);
        }
        {
            DiskScript script;
            script.declineTheRest();
            EXPECT_FALSE(restore()) << drive.toStdString();
            EXPECT_EQ(script.texts().size(), 1) << drive.toStdString();
        }
        // Checked after each setting, so that a failure names the drive that caused it.
        EXPECT_EQ(contents(temp.path()), before) << drive.toStdString();
    }
}

TEST_F(FloppySeries, AFolderWithoutTablesGivesNoSeriesAndSaysSo) {
    // Regression: a save that wrote no table returned success with an empty list.
    writeFile(dbase("empty.dbf"), QByteArray());
    writeFile(dbase("notes.txt"), "x");
    // A blank disk is ready in the drive. The one message must still be about the missing tables,
    // and the disk must stay empty, so tables are looked for before any disk is asked for or
    // written.
    QDir().mkpath(stato().dir_floppy);
    DiskScript script;
    script.declineTheRest();
    const Salvataggio saved = salva_floppy(dbase(), cartelle_floppy(), QDate(2026, 6, 7));
    EXPECT_FALSE(saved.completo);
    EXPECT_TRUE(saved.file.isEmpty());
    EXPECT_EQ(script.texts(), QStringList{"La cartella " + QDir::toNativeSeparators(dbase()) +
                                          "\nnon contiene tabelle da salvare."});
    EXPECT_TRUE(QDir(stato().dir_floppy).isEmpty());
}

TEST_F(FloppySeries, ForeignFilesOnADiskAreKeptAndNotRestored) {
    // Regression: a disk being prepared lost every "*.db*" file, other programs' (Thumbs.db) too.
    writeFile(dbase("a.dbf"), "ours a");
    writeFile(dbase("c.dbf"), "ours c");
    writeFile(disk(1) + "/Thumbs.db", "thumbnails");
    // Differs from c.dbf only in case, which counts as the same name here even where the file
    // system keeps the two apart.
    writeFile(disk(1) + "/C.DBF", "another program's table");

    DiskScript script;
    script.expect(kFirstPrompt, [this] { insert(1); });
    // c.dbf would replace the other program's C.DBF: it goes on another disk.
    script.expect(kAnotherDisk, [this] { insert(2); });
    ASSERT_TRUE(save());
    insert(0);
    EXPECT_EQ(script.texts(), QStringList({kFirstPrompt, kAnotherDisk}));
    EXPECT_EQ(filesOn(1), QStringList({"C.DBF", "Thumbs.db", "a.dbf", "file_id.dat"}));
    EXPECT_EQ(onDisk(1, "Thumbs.db"), "thumbnails");
    EXPECT_EQ(onDisk(1, "C.DBF"), "another program's table");
    EXPECT_EQ(labelOf(1), "#2026-06-07#\r\n1\r\n2\r\na.dbf\r\n");
    EXPECT_EQ(onDisk(2, "c.dbf"), "ours c");

    // With both tables deleted, the final listing shows just what the restore brought back. Disk 1
    // also holds C.DBF and Thumbs.db, but its label names a.dbf alone, so they must not appear.
    QFile::remove(dbase("a.dbf"));
    QFile::remove(dbase("c.dbf"));
    DiskScript again;
    again.expect(kFirstDisk, [this] { insert(1); });
    again.expect(kQuestion, {}, msg::Yes);
    again.expect(kNextDisk, [this] { insert(2); });
    ASSERT_TRUE(restore());
    EXPECT_EQ(QDir(dbase()).entryList(QDir::Files, QDir::Name), QStringList({"a.dbf", "c.dbf"}));
    EXPECT_EQ(readFile(dbase("c.dbf")), "ours c");
}

TEST_F(FloppySeries, ADiskWhoseLabelListsNoFilesIsRefusedUntouched) {
    // Which files an earlier edition's series wrote is unknown, and a foreign label is not ours.
    const QByteArray labels[] = {"#1999-01-01#\r\n2\r\n5\r\n", "Programma di archivio 2.0\r\n"};
    for (const QByteArray& label : labels) {
        // Each label gets a fresh folder, since this test changes disks by renaming the drive
        // folder instead of using the fixture's box.
        test::TempFolder box;
        stato().dir_floppy = box.file("drive");
        writeFile(dbase("c.dbf"), "new");
        QDir().mkpath(box.file("drive"));
        writeFile(box.file("drive/old.dbf"), "old");
        writeFile(box.file("drive/file_id.dat"), label);
        const std::map<std::string, std::string> before = contents(box.file("drive"));

        DiskScript script;
        // A label starting with '#' is a series label that lacks the names; the other one is no
        // series label at all, and the message differs.
        const QString refusal = label.startsWith('#') ? kOldSeries : kForeignLabel;
        script.expect(kFirstPrompt);
        // Renaming takes the disk out with its files intact for the comparison below. The drive
        // folder is then missing, which brings kNoDisk, and the new empty folder serves as a blank
        // disk.
        script.expect(refusal, [&] { QDir().rename(box.file("drive"), box.file("old")); });
        script.expect(kNoDisk, [&] { QDir().mkpath(box.file("drive")); });
        ASSERT_TRUE(save()) << label.toStdString();
        EXPECT_EQ(script.texts(), QStringList({kFirstPrompt, refusal, kNoDisk}));
        EXPECT_EQ(contents(box.file("old")), before);
        EXPECT_EQ(readFile(box.file("drive/c.dbf")), "new");
    }
}

TEST_F(FloppySeries, ADiskOfThisSeriesInsertedAgainIsNotReused) {
    // Regression: disk 1, inserted again for disk 3, was emptied and the series lost its files.
    writeFile(dbase("a.dbf"), QByteArray(800000, 'a'));
    writeFile(dbase("b.dbf"), QByteArray(800000, 'b'));
    writeFile(dbase("c.dbf"), QByteArray(800000, 'c'));
    DiskScript script;
    script.expect(kFirstPrompt, [this] { insert(1); });
    script.expect(kAnotherDisk, [this] { insert(2); });
    // Disk 1 returns after disk 2 was written, so it is not enough to recognise the disk used
    // last: each earlier disk of the series must be refused too.
    script.expect(kAnotherDisk, [this] { insert(1); });
    script.expect(kThisSeries, [this] { insert(3); });
    ASSERT_TRUE(save());
    insert(0);
    EXPECT_EQ(script.texts(), QStringList({kFirstPrompt, kAnotherDisk, kAnotherDisk, kThisSeries}));
    EXPECT_EQ(filesOn(1), QStringList({"a.dbf", "file_id.dat"}));
    EXPECT_EQ(labelOf(3), "#2026-06-07#\r\n3\r\n3\r\nc.dbf\r\n");
}

TEST_F(FloppySeries, ASaveThatKeepsTheSeriesOfThisRunNamesItsArchiveAndRefusesTheirDisks) {
    writeFile(dbase("c.dbf"), "backup");
    DiskScript script;
    script.expect(kFirstPrompt, [this] { insert(1); });
    const Salvataggio first = salva_floppy(dbase(), cartelle_floppy(), QDate(2026, 6, 7));
    ASSERT_TRUE(first.completo);
    EXPECT_EQ(seriesOf(1), "serie=" + first.serie.toLatin1() + "\r\n");
    EXPECT_TRUE(serie_della_sessione().contains(first.serie));

    writeFile(dbase("c.dbf"), "storico");
    const QString kept =
        "Il disco floppy inserito contiene un salvataggio eseguito in questa sessione, che va "
        "conservato.\n" +
        kAnotherDisk;
    // No action, so disk 1 stays in the drive with the series just saved. Its label names c.dbf,
    // and without the list of series to keep it would qualify for emptying and reuse.
    script.expect(kFirstPrompt + " per l'archivio storico");
    script.expect(kept, [this] { insert(2); });
    // The last argument holds the words added to the first prompt and the series whose disks must
    // not be overwritten. It is read after the first save, so that series is in it.
    const Salvataggio second = salva_floppy(dbase(), cartelle_floppy(), QDate(2026, 6, 7), {},
                                            {"archivio storico", serie_della_sessione()});
    insert(0);
    ASSERT_TRUE(second.completo);
    EXPECT_NE(second.serie, first.serie);
    EXPECT_EQ(onDisk(1, "c.dbf"), "backup");
    EXPECT_EQ(onDisk(2, "c.dbf"), "storico");
    EXPECT_EQ(script.texts(), QStringList({kFirstPrompt, kFirstPrompt + " per l'archivio storico", kept}));
}

TEST_F(FloppySeries, EveryTableFileIsSavedAndReturned) {
    // Regression: only the first 60 files were saved, and the save still reported success.
    for (int i = 0; i < 61; ++i) writeFile(dbase(QString("t%1.dbf").arg(i, 2, 10, QChar('0'))), "x");
    writeFile(dbase("empty.dbf"), QByteArray());
    writeFile(dbase("notes.txt"), "x");
    DiskScript script;
    script.expect(kFirstPrompt, [this] { insert(1); });
    const Salvataggio saved = salva_floppy(dbase(), cartelle_floppy(), QDate(2026, 6, 7));
    insert(0);
    ASSERT_TRUE(saved.completo);
    // The 61 tables and the label; the empty file and the text file are not among them.
    EXPECT_EQ(filesOn(1).size(), 62);
    EXPECT_TRUE(filesOn(1).contains("t60.dbf"));
    ASSERT_EQ(saved.file.size(), 61);
    // Names padded to two digits sort in the order of their numbers, so t60 is last. The returned
    // path is that of the source table, not of its copy on the disk.
    EXPECT_EQ(saved.file.last().path, dbase("t60.dbf"));
    EXPECT_EQ(saved.file.last().size, 1);
    EXPECT_TRUE(onDisk(1, "file_id.dat").startsWith("#2026-06-07#\r\n1\r\n61\r\nt00.dbf\r\n"));
}

}  // namespace
}  // namespace vestaro
