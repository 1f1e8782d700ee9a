#include "app/floppy.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <deque>
#include <functional>

#include "app/shared_state.h"
#include "platform/runtime/floppy_drive.h"
#include "platform/ui/messages.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/scripted_sound.h"
#include "tests/support/temp_folder.h"

namespace vestaro {
namespace {

const QString kFirstPrompt = "Prego inserire il disco floppy non protetto da scrittura";
const QString kAnotherDisk = "Prego inserire un altro disco floppy formattato";
const QString kNoDisk = "inserisci il disco floppy nel Drive";
const QString kFirstDisk = "Inserire il primo disco floppy nel drive";
const QString kNotFirst = "Il disco floppy inserito non è il primo della serie";
const QString kQuestion =
    "Il disco floppy inserito contiene il DataBase del salvataggio\neseguito in data: 07/06/26\nVuoi "
    "proseguire ?";
const QString kNextDisk = "Inserire il disco floppy successivo";
const QString kOutOfSequence = "disco floppy non in sequenza";
const QString kForeign = "Il disco floppy inserito non è utilizzato da VESTARO R7";

// Messages answered from a script: each prompt may first change the disk in the drive.
class DiskScript : public test::ScriptedMessages {
public:
    struct Step {
        QString text;                  // the prompt the step answers
        std::function<void()> action;  // run when it is shown (the user changes the disk)
        int answer = msg::Ok;
    };

    void expect(const QString& text, std::function<void()> action = {}, int answer = msg::Ok) {
        steps_.push_back({text, std::move(action), answer});
    }

    int show(const QString& text, int style, const QString& title) override {
        if (!steps_.empty() && steps_.front().text == text) {
            const Step step = steps_.front();
            steps_.pop_front();
            if (step.action) step.action();
            answer(step.answer);
        }
        return ScriptedMessages::show(text, style, title);
    }

private:
    std::deque<Step> steps_;
};

// An installation with a working database, and a box of disks that go in and out of the drive.
class FloppySeries : public ::testing::Test {
protected:
    void SetUp() override {
        azzera_stato();
        QDir(temp.path()).mkpath("inst/dbase");
        QDir(temp.path()).mkpath("box");
        stato().dir_root = temp.file("inst");
        stato().dir_dbase = temp.file("inst/dbase");
        stato().dir_floppy = temp.file("drive");
        stato().dir_suoni = temp.file("inst/suoni");
        stato().suoni_attivi = 1;
    }
    void TearDown() override { azzera_stato(); }

    QString dbase(const QString& name = {}) const { return temp.file("inst/dbase/" + name); }
    void writeFile(const QString& path, const QByteArray& bytes) const {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readFile(const QString& path) const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A disk of the box, created blank when new.
    QString disk(int n) const {
        const QString path = temp.file(QString("box/%1").arg(n));
        QDir().mkpath(path);
        return path;
    }
    // Puts the disk in the drive back in the box and inserts disk n (0: leaves the drive empty).
    void insert(int n) {
        if (inserted_ && QDir(stato().dir_floppy).exists()) {
            ASSERT_TRUE(QDir().rename(stato().dir_floppy, temp.file(QString("box/%1").arg(inserted_))));
        }
        inserted_ = n;
        if (n) {
            ASSERT_TRUE(QDir().rename(disk(n), stato().dir_floppy));
        }
    }
    QByteArray onDisk(int n, const QString& name) {
        return readFile((n == inserted_ ? stato().dir_floppy : disk(n)) + "/" + name);
    }
    QStringList filesOn(int n) {
        return QDir(n == inserted_ ? stato().dir_floppy : disk(n)).entryList(QDir::Files, QDir::Name);
    }

    // Three table files that take two disks, a file of length 0, and a file that is no table.
    void fillDatabase() {
        writeFile(dbase("a.dbf"), QByteArray(800000, 'a'));
        writeFile(dbase("b.dbt"), QByteArray(700000, 'b'));
        writeFile(dbase("c.DBF"), QByteArray(1000, 'c'));
        writeFile(dbase("empty.dbf"), QByteArray());
        writeFile(dbase("notes.txt"), "x");
    }
    // Saves the database on disks 1 and 2; returns the result.
    bool saveOnTwoDisks() {
        DiskScript script;
        script.expect(kFirstPrompt, [this] { insert(1); });
        script.expect(kAnotherDisk, [this] { insert(2); });
        const bool ok = salva_floppy(dbase(), QDate(2026, 6, 7));
        EXPECT_EQ(script.texts(), QStringList({kFirstPrompt, kAnotherDisk}));
        insert(0);
        return ok;
    }

    test::TempFolder temp;
    test::ScriptedSound sounds;
    int inserted_ = 0;
};

TEST_F(FloppySeries, SavesAFolderOnTwoLabelledDisks) {
    fillDatabase();
    ASSERT_TRUE(saveOnTwoDisks());

    EXPECT_EQ(filesOn(1), QStringList({"a.dbf", "file_id.dat"}));
    EXPECT_EQ(filesOn(2), QStringList({"b.dbt", "c.DBF", "file_id.dat"}));
    EXPECT_EQ(onDisk(1, "file_id.dat"), QByteArray("#2026-06-07#\r\n1\r\n3\r\n"));
    EXPECT_EQ(onDisk(2, "file_id.dat"), QByteArray("#2026-06-07#\r\n2\r\n3\r\n"));
    EXPECT_EQ(onDisk(2, "b.dbt"), readFile(dbase("b.dbt")));
    EXPECT_EQ(sounds.played, QStringList({stato().dir_suoni + "/Pausa.Wav"}));
}

TEST_F(FloppySeries, RestoresTheSeriesOverTheFolder) {
    fillDatabase();
    ASSERT_TRUE(saveOnTwoDisks());
    writeFile(dbase("a.dbf"), "changed since the save");
    QFile::remove(dbase("b.dbt"));

    DiskScript script;
    script.expect(kFirstDisk, [this] { insert(1); });
    script.expect(kQuestion, {}, msg::Yes);
    script.expect(kNextDisk, [this] { insert(2); });
    ASSERT_TRUE(carica_floppy(dbase()));

    EXPECT_EQ(script.texts(), QStringList({kFirstDisk, kQuestion, kNextDisk}));
    EXPECT_EQ(stato().data_salvataggio, "07/06/26");
    EXPECT_EQ(readFile(dbase("a.dbf")), QByteArray(800000, 'a'));
    EXPECT_EQ(readFile(dbase("b.dbt")), QByteArray(700000, 'b'));
    EXPECT_EQ(readFile(dbase("c.DBF")), QByteArray(1000, 'c'));
    EXPECT_EQ(QDir(temp.file("inst")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"dbase"}));
}

TEST_F(FloppySeries, FirstFileTooBigForTheFirstDiskStillStartsAtOne) {
    // Regression: the disk that finally took the first file was numbered 2.
    writeFile(dbase("a.dbf"), QByteArray(800000, 'a'));
    writeFile(disk(1) + "/photo.jpg", QByteArray(1000000, 'p'));

    DiskScript script;
    script.expect(kFirstPrompt, [this] { insert(1); });
    script.expect(kAnotherDisk, [this] { insert(2); });
    ASSERT_TRUE(salva_floppy(dbase(), QDate(2026, 6, 7)));
    insert(0);

    EXPECT_EQ(filesOn(1), QStringList({"photo.jpg"}));
    EXPECT_EQ(onDisk(2, "file_id.dat"), QByteArray("#2026-06-07#\r\n1\r\n1\r\n"));
}

TEST_F(FloppySeries, ReusedDiskIsEmptiedOfAnOlderSeries) {
    writeFile(dbase("c.dbf"), "new");
    writeFile(disk(1) + "/old.dbf", QByteArray(1400000, 'o'));
    writeFile(disk(1) + "/file_id.dat", "#1999-01-01#\r\n2\r\n5\r\n");
    writeFile(disk(1) + "/letter.txt", "keep");

    DiskScript script;
    script.expect(kFirstPrompt, [this] { insert(1); });
    ASSERT_TRUE(salva_floppy(dbase(), QDate(2026, 6, 7)));
    insert(0);

    EXPECT_EQ(script.texts(), QStringList({kFirstPrompt}));
    EXPECT_EQ(filesOn(1), QStringList({"c.dbf", "file_id.dat", "letter.txt"}));
    EXPECT_EQ(onDisk(1, "file_id.dat"), QByteArray("#2026-06-07#\r\n1\r\n1\r\n"));
}

TEST_F(FloppySeries, TheDiskJustWrittenLeftInTheDriveIsNotEmptied) {
    // Pressing OK without changing the disk must not wipe the first disk of the series.
    fillDatabase();
    DiskScript script;
    script.expect(kFirstPrompt, [this] { insert(1); });
    script.expect(kAnotherDisk);
    script.expect(kAnotherDisk, [this] { insert(2); });
    ASSERT_TRUE(salva_floppy(dbase(), QDate(2026, 6, 7)));
    insert(0);

    EXPECT_EQ(script.texts(), QStringList({kFirstPrompt, kAnotherDisk, kAnotherDisk}));
    EXPECT_EQ(filesOn(1), QStringList({"a.dbf", "file_id.dat"}));
    EXPECT_EQ(onDisk(2, "file_id.dat"), QByteArray("#2026-06-07#\r\n2\r\n3\r\n"));
}

TEST_F(FloppySeries, AFileLargerThanADiskIsAskedForUntilCancel) {
    writeFile(dbase("big.dbf"), QByteArray(FloppyDrive::kCapacity, 'b'));
    DiskScript script;
    script.expect(kFirstPrompt, [this] { insert(1); });
    script.expect(kAnotherDisk, [this] { insert(2); });
    script.expect(kAnotherDisk, {}, msg::Cancel);
    EXPECT_FALSE(salva_floppy(dbase(), QDate(2026, 6, 7)));
    EXPECT_EQ(script.texts(), QStringList({kFirstPrompt, kAnotherDisk, kAnotherDisk}));
}

TEST_F(FloppySeries, NoDiskInTheDriveAsksAgain) {
    writeFile(dbase("c.dbf"), "new");
    DiskScript script;
    script.expect(kNoDisk, [this] { insert(1); });
    ASSERT_TRUE(salva_floppy(dbase(), QDate(2026, 6, 7)));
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
    script.expect(kFirstDisk, [this] { insert(2); });
    script.expect(kNotFirst);
    script.expect(kFirstDisk, [this] { insert(1); });
    script.expect(kQuestion, {}, msg::Yes);
    script.expect(kNextDisk, [this] { insert(3); });
    script.expect(kOutOfSequence);
    script.expect(kNextDisk, [this] { insert(2); });
    ASSERT_TRUE(carica_floppy(dbase()));

    EXPECT_EQ(script.texts(), QStringList({kFirstDisk, kNotFirst, kFirstDisk, kQuestion, kNextDisk,
                                           kOutOfSequence, kNextDisk}));
    EXPECT_FALSE(QFile::exists(dbase("other.dbf")));
    EXPECT_EQ(readFile(dbase("b.dbt")), QByteArray(700000, 'b'));
}

TEST_F(FloppySeries, CancelledRestoreLeavesTheFolderAsItWas) {
    fillDatabase();
    ASSERT_TRUE(saveOnTwoDisks());
    writeFile(dbase("a.dbf"), "current");
    QDir().mkpath(disk(4));

    DiskScript script;
    script.expect(kFirstDisk, [this] { insert(1); });
    script.expect(kQuestion, {}, msg::Yes);
    script.expect(kNextDisk, [this] { insert(4); });
    script.expect(kForeign, {}, msg::Cancel);
    EXPECT_FALSE(carica_floppy(dbase()));

    EXPECT_EQ(script.texts(), QStringList({kFirstDisk, kQuestion, kNextDisk, kForeign}));
    EXPECT_EQ(readFile(dbase("a.dbf")), QByteArray("current"));
    EXPECT_EQ(QDir(temp.file("inst")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"dbase"}));
}

TEST_F(FloppySeries, RestoreAnsweredNoCopiesNothing) {
    fillDatabase();
    ASSERT_TRUE(saveOnTwoDisks());
    writeFile(dbase("a.dbf"), "current");

    DiskScript script;
    script.expect(kFirstDisk, [this] { insert(1); });
    script.expect(kQuestion, {}, msg::No);
    EXPECT_FALSE(carica_floppy(dbase()));
    EXPECT_EQ(readFile(dbase("a.dbf")), QByteArray("current"));
}

}  // namespace
}  // namespace vestaro
