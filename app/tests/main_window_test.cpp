/*
 * Drives the main window through start-up, resizing and closing, and checks the disk estimate and
 * the single-instance lock on their own. The window tests share one fixture, which records sounds,
 * messages, media commands and saved window states. The window and the tests also share the global
 * state and tables behind stato() and tabelle(), so a test sets those before the call that reads
 * them. Answers are queued before close(), because the whole dialogue runs inside that call; with
 * nothing queued, questions get Yes and notices OK. The lock tests fork a child process, since a
 * crash or a second login session can't be imitated within one process.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTimer>

#include "app/Inizio.h"
#include "app/floppy.h"
#include "app/instance_lock.h"
#include "app/settings.h"
#include "platform/runtime/ini.h"
#include "tests/support/frame_fixture.h"

namespace vestaro::test {
namespace {

// ---------------------------------------------------------------------------------------------
// Start-up block

using StartUp = Frame;

// The flag segnale guards the block: it goes from 0 to 1 on the first activation, and a second
// activation must then leave the sound list at one entry.
TEST_F(StartUp, FirstActivationOpensTheHolidayTableWritesTheDateLineAndRunsOnce) {
    EXPECT_EQ(stato().segnale, 0);
    window->Activate();
    EXPECT_EQ(stato().segnale, 1);
    ASSERT_TRUE(tabelle().rs_callday);
    EXPECT_EQ(tabelle().rs_callday->recordCount(), 366);
    EXPECT_TRUE(window->panelText("general").startsWith("Lunedi"));
    EXPECT_EQ(soundNames(), QStringList{"Tada"});

    window->Activate();
    EXPECT_EQ(soundNames(), QStringList{"Tada"});
    EXPECT_TRUE(window->tmr_time()->isActive());
    // QTimer intervals are in milliseconds, so the clock timer ticks once a minute.
    EXPECT_EQ(window->tmr_time()->interval(), 60000);
}

TEST_F(StartUp, RerunsWhenTheFlagIsBackToZero) {
    window->Activate();
    stato().segnale = 0;
    // The table is dropped by hand so that finding it open again proves the block really ran; the
    // flag alone would not show that.
    tabelle().rs_callday.reset();
    window->Activate();
    EXPECT_TRUE(tabelle().rs_callday);
    EXPECT_EQ(soundNames(), (QStringList{"Tada", "Tada"}));
}

TEST_F(StartUp, FirstRunWaitsForTheConfigurationAndASecondActivationDoesNotRunTheBlockAgain) {
    stato().setup_qset = "0*";
    int activationsDuringWait = 0;
    // The configuration window keeps Activate() from returning while it waits, so the checks must
    // be queued beforehand. A zero timer fires once that wait processes events. The lambda also
    // has to close the window, or the Activate() call below would never come back.
    QTimer::singleShot(0, window.get(), [&] {
        // Inside a lambda ASSERT_NE leaves the lambda and not the test. The counter checked after
        // Activate() is what shows that the body ran to its end.
        ASSERT_NE(Inizio::aperto(), nullptr);
        EXPECT_FALSE(window->isEnabled());
        // Only the configuration window's own sound: the start sound waits for it to close.
        EXPECT_EQ(soundNames(), QStringList{"clipart"});
        // The main window is activated again while the configuration window is open.
        window->Activate();
        ++activationsDuringWait;
        Inizio::aperto()->close();
    });
    window->Activate();
    EXPECT_EQ(activationsDuringWait, 1);
    EXPECT_EQ(stato().config_chiusa, 1);
    EXPECT_EQ(stato().segnale, 1);
    EXPECT_TRUE(window->isEnabled());
    // One Tada for two activations: the nested one neither ran the block nor played the start
    // sound early, and the outer one finished it after the close.
    EXPECT_EQ(soundNames(), (QStringList{"clipart", "Tada"}));
}

TEST_F(StartUp, IntroductionFollowsTheConfigurationAndPrecedesTheStartSound) {
    stato().setup_qset = "0*";
    stato().intro_attiva = true;
    QStringList order;
    QTimer::singleShot(0, window.get(), [&] {
        order.append("Inizio");
        Inizio::aperto()->close();
        // This second timer is queued after the configuration window closes, so that it runs in
        // the introduction's own event loop. At that moment the introduction is the active modal
        // widget, and accept() is what lets Activate() go on to the start sound.
        QTimer::singleShot(0, window.get(), [&] {
            auto* intro = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(intro, nullptr);
            EXPECT_EQ(intro->windowTitle(), "VESTARO R7 : Introduzione");
            order.append("Introd");
            EXPECT_EQ(soundNames(), QStringList{"clipart"});
            intro->accept();
        });
    });
    window->Activate();
    EXPECT_EQ(order, (QStringList{"Inizio", "Introd"}));
    EXPECT_EQ(soundNames(), (QStringList{"clipart", "Tada"}));
}

TEST_F(StartUp, HistoryRunIsAnnouncedAsASimulation) {
    stato().storico_attivo = true;
    // The date is kept as text and appears in the window title exactly as written here, with no
    // conversion.
    stato().data_salvataggio = "07/06/26";
    window->Activate();
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text,
              "Questa sessione di lavoro è in modalità SIMULAZIONE.\n"
              "Ogni inserimento o modifica dei dati sarà annullata al termine della sessione.");
    EXPECT_EQ(messages.last().style, msg::Information);
    EXPECT_EQ(messages.last().title, "ATTENZIONE : Lavoro con DATABASE STORICO");
    EXPECT_EQ(window->windowTitle(), "VESTARO R7 : DATABASE STORICO del 07/06/26");
    EXPECT_EQ(soundNames(), (QStringList{"Tada", "Signal"}));
}

// ---------------------------------------------------------------------------------------------
// Window size

using WindowSize = Frame;

TEST_F(WindowSize, ResizeSoundsOnlyAfterTheStartUpBlock) {
    window->setWindowState(Qt::WindowMaximized);
    EXPECT_TRUE(sounds.played.isEmpty());
    // The state is stored even before the start-up block has run, with 2 for a maximised window;
    // just the sound waits for the block.
    EXPECT_EQ(desksSaved.last(), 2);
    window->Activate();
    sounds.played.clear();
    window->setWindowState(Qt::WindowNoState);
    EXPECT_EQ(soundNames(), QStringList{"Sound8b"});
}

TEST_F(WindowSize, MinimisingStoresNothing) {
    // The count is compared with its own earlier value and not with zero, since the states saved
    // before this point are not the subject here.
    const qsizetype saved = desksSaved.size();
    window->setWindowState(Qt::WindowMinimized);
    EXPECT_EQ(desksSaved.size(), saved);
}

// ---------------------------------------------------------------------------------------------
// Shut-down

class ShutDown : public Frame {
protected:
    // The base SetUp must come first, as it provides the window and the root folder used here. The
    // start-up block is run and its sounds are cleared, so the lists in these tests begin with the
    // shut-down. The history folder gets a file in it, which means that its removal has to cope
    // with a folder that isn't empty.
    void SetUp() override {
        Frame::SetUp();
        window->Activate();
        window->show();
        QCoreApplication::processEvents();
        sounds.played.clear();
        history = root.file("storico_dati");
        QDir().mkpath(history);
        QFile file(history + "/homebil.dbf");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    QString history;
};

TEST_F(ShutDown, NoAtTheConfirmationLeavesEverythingRunning) {
    apri_rubrica();
    messages.answer(msg::No);
    // close() returns false when the window refuses its close event. The checks that follow make
    // sure the refusal comes before any clean-up: the area, the timer, the table and the program
    // must all be untouched.
    EXPECT_FALSE(window->close());
    EXPECT_EQ(messages.last().text, "Richiesta di Fine Lavoro. Confermi?  ");
    EXPECT_EQ(messages.last().style, msg::YesNo + msg::Question);
    EXPECT_EQ(messages.last().title, "Attenzione");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(openAreas(), QStringList{"Phone"});
    EXPECT_TRUE(window->tmr_time()->isActive());
    EXPECT_TRUE(tabelle().rs_callday);
    EXPECT_EQ(ended, 0);
}

TEST_F(ShutDown, NoToTheSaveEndsNormally) {
    apri_rubrica();
    apri_agenda();
    sounds.played.clear();
    music.command("Play");
    messages.answer(msg::Yes).answer(msg::No);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(messages.texts(), (QStringList{"Richiesta di Fine Lavoro. Confermi?  ",
                                             "Richiesta di salvataggio del Database di Lavoro.\n"
                                             "Vuoi procedere al salvataggio?"}));
    EXPECT_TRUE(openAreas().isEmpty());
    EXPECT_FALSE(tabelle().rs_callday);
    EXPECT_FALSE(window->tmr_time()->isActive());
    // The order is part of the contract: one Beep2 for each of the two open areas as it closes,
    // then the exit sound. The opening sounds were cleared above, so they don't appear in the
    // list.
    EXPECT_EQ(soundNames(), (QStringList{"Beep2", "Beep2", "Sttng"}));
    EXPECT_EQ(sounds.flags.last(), snd::Sync);
    EXPECT_EQ(music.mode(), MediaDevice::kNotOpen);
    EXPECT_FALSE(QFileInfo::exists(history));
    EXPECT_EQ(ended, 1);
}

// Splits the shut-down in two at the exit sound. Before its end the window is hidden but the
// music, the history folder and the program are left alone; the end signal then triggers Stop, the
// removal and the end of the program. With hold_ends set, the sound's end comes only when
// end_held() is called.
TEST_F(ShutDown, TheProgramEndsWhenTheExitSoundSignalsItsEndNotBefore) {
    sounds.hold_ends = true;
    music.commands.clear();
    messages.answer(msg::Yes).answer(msg::No);
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(soundNames(), QStringList{"Sttng"});
    // Nothing waits for the sound meanwhile: events run as ever, and the program is still there.
    QCoreApplication::processEvents();
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(music.commands.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(history));

    sounds.end_held();
    EXPECT_EQ(music.commands, QStringList{"Stop"});
    EXPECT_FALSE(QFileInfo::exists(history));
    EXPECT_EQ(ended, 1);
}

// Refusing at the disk count takes another way out than refusing the save. The program still ends
// once and the exit sound plays, but the history folder stays and the window is left disabled.
TEST_F(ShutDown, DecliningTheDisksEndsAtOnceAndLeavesTheHistoryFolder) {
    messages.answer(msg::Yes).answer(msg::Yes).answer(msg::No);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(messages.last().text,
              QString("Preparare n° %1 dischi floppy formattati a 1.44Mb.\nVuoi proseguire ?")
                  .arg(stima_dischi(stato().dir_dbase)));
    EXPECT_EQ(soundNames(), QStringList{"Sttng"});
    EXPECT_TRUE(QFileInfo::exists(history));
    EXPECT_FALSE(window->isEnabled());
    EXPECT_EQ(ended, 1);
}

// Uses a window with services of its own, so the settings go to a temporary file and ending the
// program does nothing. Only the intro value may change: the snd line, the section and the CRLF
// line ends must come through byte for byte.
TEST_F(ShutDown, IntroFlagIsWrittenToTheSettings) {
    TempFolder config;
    const QString ini = config.write("Vtr9.ini", "[Setup]\r\nintro=1\r\nsnd=1\r\n");
    ServiziPrincipali servizi;
    servizi.file_impostazioni = [ini] { return ini; };
    servizi.fine_programma = [] {};
    MainMDI other(servizi);
    // Set after the window is built, so that the flag differs from the intro=1 in the file at
    // closing time, whether or not building the window reads that file.
    stato().intro_attiva = false;
    messages.answer(msg::Yes).answer(msg::No);
    other.close();
    EXPECT_EQ(config.read("Vtr9.ini"), "[Setup]\r\nintro=0\r\nsnd=1\r\n");
}

TEST_F(ShutDown, HistoryRunIsNotOfferedForSavingAndIsRemoved) {
    stato().storico_attivo = true;
    // In a history run the working tables are the history folder itself, so removing that folder
    // at the end discards the session's changes. A single Yes is enough because no save question
    // follows the confirmation.
    stato().dir_dbase = history;
    messages.answer(msg::Yes);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(messages.texts(), QStringList{"Richiesta di Fine Lavoro. Confermi?  "});
    EXPECT_FALSE(QFileInfo::exists(history));
}

TEST_F(ShutDown, SavedWorkingDatabaseMayBeDeleted) {
    SharedState& s = stato();
    s.dir_dbase = root.file("dbase");
    s.dir_floppy = root.file("floppy");
    QDir().mkpath(s.dir_dbase);
    QDir().mkpath(s.dir_floppy);
    root.write("dbase/homebil.dbf", QByteArray(1000, 'x'));
    root.write("dbase/homebil.dbt", QByteArray(512, 'y'));
    // Every question answered Yes, every notice OK.
    EXPECT_TRUE(window->close());
    const QStringList texts = messages.texts();
    // Three questions open the dialogue and three messages end it, so six is the least that makes
    // index 2 and the last-three slice below valid and distinct.
    ASSERT_GE(texts.size(), 6);
    // The two tables come to 1000 + 512 = 1512 bytes, hence one disk.
    EXPECT_EQ(texts[2], "Preparare n° 1 dischi floppy formattati a 1.44Mb.\nVuoi proseguire ?");
    EXPECT_EQ(texts.mid(texts.size() - 3),
              (QStringList{"Il salvataggio del DataBase di Lavoro è stato eseguito correttamente\n"
                           "Vuoi eliminare il DataBase di Lavoro?",
                           "Sei veramente sicuro di ELIMINARE il Database di Lavoro?",
                           "Database di Lavoro eliminato correttamente!"}));
    EXPECT_EQ(messages.last().title, "VESTARO R7");
    EXPECT_EQ(messages.last().style, msg::OkOnly);
    EXPECT_TRUE(QDir(s.dir_dbase).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(s.dir_floppy + "/homebil.dbf"));
    EXPECT_TRUE(soundNames().contains("Rythm3"));
    EXPECT_TRUE(soundNames().contains("Sound05"));
    EXPECT_TRUE(soundNames().contains("Pausa"));
    EXPECT_EQ(soundNames().last(), "Sttng");
    EXPECT_FALSE(QFileInfo::exists(history));
    EXPECT_EQ(ended, 1);
}

// Ten answers for two failed rounds. Texts 0 to 5 are the confirmation, the save, the disk count,
// the insert request, the missing disk and the retry question. Yes to the retry starts the second
// round at text 6, and No to the next retry question ends the program with the tables still in
// place.
TEST_F(ShutDown, FailedSaveIsOfferedAgain) {
    SharedState& s = stato();
    s.dir_floppy = root.file("no-drive");
    // Confirm, save, disks, insert the disk, cancel at "no disk", retry, disks again, then cancel
    // the retry.
    messages.answer(msg::Yes).answer(msg::Yes).answer(msg::Yes).answer(msg::Ok).answer(msg::Cancel);
    messages.answer(msg::Yes).answer(msg::Yes).answer(msg::Ok).answer(msg::Cancel).answer(msg::No);
    EXPECT_TRUE(window->close());
    const QStringList texts = messages.texts();
    EXPECT_EQ(
        texts.count("Il salvataggio del DataBase di Lavoro non è stato portato a termine\nVuoi riprovare"),
        2);
    EXPECT_TRUE(texts[2].startsWith("Preparare n° "));
    // Text 5 is the retry question, so finding the disk count at 6 shows that a retry resumes
    // there and doesn't ask again whether to save.
    EXPECT_TRUE(texts[6].startsWith("Preparare n° "));
    EXPECT_EQ(window->findChild<QWidget*>("frm_backup"), nullptr);
    EXPECT_FALSE(QDir(s.dir_dbase).isEmpty());
    EXPECT_EQ(ended, 1);
}

// Answers as the scripted messages do, and runs an action when one text is shown.
class MessagesWithAction : public ScriptedMessages {
public:
    MessagesWithAction(QString text, std::function<void()> action)
        : text_(std::move(text)), action_(std::move(action)) {}
    int show(const QString& text, int style, const QString& title) override {
        // The action runs before the base class picks the answer. It can therefore change files
        // while the question is still open, or queue the answer to this very question.
        if (text == text_) action_();
        return ScriptedMessages::show(text, style, title);
    }

private:
    QString text_;
    std::function<void()> action_;
};

// Deletion is tied to what was copied and not to what the folder holds. Of 65 files, t00 to t61
// are saved; the empty table and the text file never are, so they must survive. Rewriting t61 at
// the last confirmation makes it differ from its copy, and it must survive too, leaving 61
// deleted.
TEST_F(ShutDown, DeletionRemovesExactlyTheFilesTheSeriesHolds) {
    // Regression: the save stopped at 60 files and the deletion then removed every file of the folder.
    SharedState& s = stato();
    s.dir_dbase = root.file("dbase");
    s.dir_floppy = root.file("floppy");
    QDir().mkpath(s.dir_floppy);
    QStringList saved;
    for (int i = 0; i < 62; ++i) {
        // Two digits with a leading zero keep the order of names equal to the order of numbers, so
        // this list can be compared directly with a folder listing sorted by name.
        saved.append(QString("t%1.dbf").arg(i, 2, 10, QChar('0')));
        root.write("dbase/" + saved.last(), "x");
    }
    root.write("dbase/empty.dbf", "");
    root.write("dbase/notes.txt", "not a table");
    // A table changed after it was copied is no longer what the series holds.
    MessagesWithAction answers("Sei veramente sicuro di ELIMINARE il Database di Lavoro?",
                               [this] { root.write("dbase/t61.dbf", "changed"); });
    EXPECT_TRUE(window->close());
    EXPECT_EQ(answers.last().text, "Database di Lavoro eliminato correttamente!");
    EXPECT_EQ(QDir(s.dir_dbase).entryList(QDir::Files, QDir::Name),
              QStringList({"empty.dbf", "notes.txt", "t61.dbf"}));
    EXPECT_EQ(QDir(s.dir_floppy).entryList(QDir::Files, QDir::Name), QStringList{"file_id.dat"} + saved);
}

// Sixty files of 24000 bytes make 1440000, and the last one brings the total to 1460000, which no
// longer fits on the first disk. Cancelling at the request for another leaves the save incomplete,
// so no deletion is offered and all 61 files must remain.
TEST_F(ShutDown, SaveThatDoesNotCompleteDeletesNothing) {
    // Regression: a 61st file that did not fit was left out and the save reported success.
    SharedState& s = stato();
    s.dir_dbase = root.file("dbase");
    s.dir_floppy = root.file("floppy");
    QDir().mkpath(s.dir_floppy);
    for (int i = 0; i < 60; ++i)
        root.write(QString("dbase/t%1.dbf").arg(i, 2, 10, QChar('0')), QByteArray(24000, 'x'));
    root.write("dbase/t60.dbf", QByteArray(20000, 'x'));
    // Confirm, save, disks, the first disk; cancel at another disk; do not retry.
    messages.answer(msg::Yes).answer(msg::Yes).answer(msg::Yes).answer(msg::Ok);
    messages.answer(msg::Cancel).answer(msg::No);
    EXPECT_TRUE(window->close());
    const QStringList texts = messages.texts();
    EXPECT_TRUE(texts.contains("Prego inserire un altro disco floppy formattato"));
    EXPECT_EQ(texts.last(),
              "Il salvataggio del DataBase di Lavoro non è stato portato a termine\nVuoi riprovare");
    EXPECT_EQ(QDir(s.dir_dbase).entryList(QDir::Files).size(), 61);
}

// A zero-length .dbf doesn't count as a table to save. The check comes right after the
// confirmation, so neither the save question nor the disk count is asked, nothing is written to
// the drive folder, and the program still ends.
TEST_F(ShutDown, AFolderWithoutTablesIsNeverReportedSaved) {
    // Regression: a save that copied nothing said it was done and offered to delete the database.
    SharedState& s = stato();
    s.dir_dbase = root.file("dbase");
    s.dir_floppy = root.file("floppy");
    QDir().mkpath(s.dir_floppy);
    root.write("dbase/empty.dbf", "");
    root.write("dbase/notes.txt", "not a table");
    // Every question answered Yes, every notice OK.
    EXPECT_TRUE(window->close());
    EXPECT_EQ(messages.texts(), (QStringList{"Richiesta di Fine Lavoro. Confermi?  ",
                                             "La cartella " + QDir::toNativeSeparators(s.dir_dbase) +
                                                 "\nnon contiene tabelle da salvare."}));
    EXPECT_EQ(QDir(s.dir_dbase).entryList(QDir::Files, QDir::Name), QStringList({"empty.dbf", "notes.txt"}));
    EXPECT_TRUE(QDir(s.dir_floppy).isEmpty());
    EXPECT_EQ(soundNames().last(), "Sttng");
    EXPECT_EQ(ended, 1);
}

TEST_F(ShutDown, DriveFolderAmongTheDataIsRefusedBeforeAnyQuestion) {
    // Regression: the refusal came after the save and disk questions, and a retry only repeated it.
    SharedState& s = stato();
    s.dir_dbase = root.file("dbase");
    s.dir_floppy = s.dir_root;
    root.write("dbase/homebil.dbf", QByteArray(1000, 'x'));
    // A retry, were it offered, is declined: it could only meet the same refusal.
    MessagesWithAction answers(
        "Il salvataggio del DataBase di Lavoro non è stato portato a termine\nVuoi riprovare",
        [&answers] { answers.answer(msg::No); });
    EXPECT_TRUE(window->close());
    const QStringList texts = answers.texts();
    // Exactly two texts, the confirmation and the refusal. The assertion stops the test here on
    // any other count, since the lines below index the second text.
    ASSERT_EQ(texts.size(), 2) << texts.join(" | ").toStdString();
    EXPECT_TRUE(
        texts[1].startsWith("La cartella del drive floppy " + QDir::toNativeSeparators(s.dir_root) + "\n"))
        << texts[1].toStdString();
    // Where the folder is set: the key and the settings file.
    EXPECT_TRUE(texts[1].endsWith("nella voce floppy della sezione [Setup] del file di configurazione " +
                                  QDir::toNativeSeparators(file_impostazioni()) + "."))
        << texts[1].toStdString();
    EXPECT_EQ(answers.last().style, msg::Critical);
    EXPECT_EQ(root.read("dbase/homebil.dbf"), QByteArray(1000, 'x'));
    EXPECT_EQ(soundNames().last(), "Sttng");
    EXPECT_EQ(ended, 1);
}

// The expected counts fit a sum that restarts with the file that passed the limit. For three files
// of 1000000, the second makes 2000000 and opens disk 2, where its own 1000000 counts, so the
// third opens disk 3. Restarting from zero would give 2. A sum of 1429999 + 1 = 1430000 already
// opens a second disk, while a single file of 3000000 still counts as one.
TEST(DiskEstimate, CountsDisksAsTheRunningSumPassesTheLimit) {
    struct Case {
        std::vector<int> sizes;
        int disks;
    };
    const Case cases[] = {
        {{1000000, 500000, 100000}, 2},   {{3000000}, 1}, {{}, 1},
        {{1000000, 1000000, 1000000}, 3}, {{1429999}, 1}, {{1429999, 1}, 2},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        for (std::size_t i = 0; i < c.sizes.size(); ++i)
            folder.write(QString("t%1.dbf").arg(i), QByteArray(c.sizes[i], 'x'));
        EXPECT_EQ(stima_dischi(folder.path()), c.disks) << c.sizes.size() << " files";
    }
    // A folder that can't be read counts like an empty one: the estimate is never below one disk.
    EXPECT_EQ(stima_dischi("/nonexistent/vestaro"), 1);
}

// ---------------------------------------------------------------------------------------------
// Second instance

TEST(SecondInstance, IsRefusedWithTheMessage) {
    application();
    TempFolder runtime;
    const IstanzaUnica first(runtime.path());
    ASSERT_TRUE(first.acquisita());
    const IstanzaUnica second(runtime.path());
    EXPECT_FALSE(second.acquisita());

    ScriptedMessages messages;
    EXPECT_FALSE(controlla_istanza(second));
    EXPECT_EQ(messages.last().text, "Vestaro R7 è già attivo nel Sistema !!\nFunzione Annullata");
    EXPECT_EQ(messages.last().style, msg::Exclamation);
    EXPECT_EQ(messages.last().title, "Attenzione");
    // The same check passes for the object that holds the lock, so it is the lock's state that
    // decides and not the mere presence of another object.
    EXPECT_TRUE(controlla_istanza(first));
}

TEST(SecondInstance, LockLeftByACrashedRunDoesNotBlock) {
    TempFolder runtime;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A run that takes the lock and dies without releasing it.
        const IstanzaUnica held(runtime.path());
        // _exit ends the child without running destructors, so the lock object never releases
        // anything, just as in a crash. It also keeps the child from going on with the remaining
        // tests. The exit code tells the parent whether the lock had been taken at all.
        _exit(held.acquisita() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    // Makes sure that something was really left behind; otherwise the last check would pass
    // without testing anything. Hidden files are listed too, as the lock's name may start with a
    // dot.
    ASSERT_FALSE(QDir(runtime.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    const IstanzaUnica next(runtime.path());
    EXPECT_TRUE(next.acquisita());
}

// A Windows folder whose settings file names an installation folder.
QString settingsNaming(const TempFolder& home, const QString& name, const QString& root) {
    // The returned folder is meant for XDG_CONFIG_HOME, so the settings file sits one level below
    // it, in the vestaro folder.
    home.write(name + "/vestaro/Vtr9.ini", ("[Root]\r\ndir=" + root + "\r\n").toUtf8());
    return home.file(name);
}

// A runtime folder of its own, as each login session has.
QString runtimeFolder(const TempFolder& home, const QString& name) {
    QDir().mkpath(home.file(name));
    // Owner-only access, mode 0700, is what the XDG base directory specification requires of a
    // runtime folder.
    QFile::setPermissions(home.file(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return home.file(name);
}

// The lock must follow the installation folder named in the settings. A child holds it for the
// first installation while the parent tries the same one under another runtime folder and another
// spelling, then a different one. Two pipes keep the steps in order: the child reports on one that
// it holds the lock, and waits on the other until the parent has finished.
TEST(SecondInstance, OneCopyRunsOnAnInstallationWhateverTheRuntimeAndWindowsFolders) {
    // Regression: the lock lived in the runtime folder, so a copy started with another one ran on the
    // same tables beside the first.
    application();
    TempFolder home;
    QDir().mkpath(home.file("inst"));
    QDir().mkpath(home.file("other"));
    const QString firstConfig = settingsNaming(home, "config1", home.file("inst"));
    // The same installation, named another way.
    const QString secondConfig = settingsNaming(home, "config2", home.file("other/../inst/"));
    const QString thirdConfig = settingsNaming(home, "config3", home.file("other"));
    const QString firstRuntime = runtimeFolder(home, "run1");
    const QString secondRuntime = runtimeFolder(home, "run2");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");

    int started[2];
    int release[2];
    ASSERT_EQ(pipe(started), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The first copy, in a session of its own.
        qputenv("XDG_CONFIG_HOME", firstConfig.toUtf8());
        qputenv("XDG_RUNTIME_DIR", firstRuntime.toUtf8());
        const IstanzaUnica first;
        const char held = first.acquisita() ? '1' : '0';
        char go = 0;
        // The read blocks, which keeps the lock held while the parent runs its checks. Without it
        // the child could end first and the second copy would be let in.
        const bool talked = write(started[1], &held, 1) == 1 && read(release[0], &go, 1) == 1;
        _exit(talked ? 0 : 1);
    }
    char held = 0;
    ASSERT_EQ(read(started[0], &held, 1), 1);
    EXPECT_EQ(held, '1');

    qputenv("XDG_RUNTIME_DIR", secondRuntime.toUtf8());
    qputenv("XDG_CONFIG_HOME", secondConfig.toUtf8());
    {
        const IstanzaUnica second;
        EXPECT_FALSE(second.acquisita());
        ScriptedMessages messages;
        EXPECT_FALSE(controlla_istanza(second));
        EXPECT_EQ(messages.texts(),
                  QStringList{"Vestaro R7 è già attivo nel Sistema !!\nFunzione Annullata"});
    }
    {
        // Another installation runs beside it, in the same session.
        qputenv("XDG_CONFIG_HOME", thirdConfig.toUtf8());
        const IstanzaUnica another;
        EXPECT_TRUE(another.acquisita());
    }

    ASSERT_EQ(write(release[1], "x", 1), 1);
    int status = 0;
    // The child has to be gone before the last claim, because its lock is held for as long as it
    // lives.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    for (const int fd : {started[0], started[1], release[0], release[1]}) close(fd);
    // Once the first copy has ended the installation is free again.
    qputenv("XDG_CONFIG_HOME", secondConfig.toUtf8());
    // The temporary object lets go of the lock at the end of the statement.
    EXPECT_TRUE(IstanzaUnica().acquisita());
    // The environment belongs to the whole process, so both variables are put back for the tests
    // that run after this one.
    qputenv("XDG_CONFIG_HOME", oldConfig);
    qputenv("XDG_RUNTIME_DIR", oldRuntime);
}

}  // namespace
}  // namespace vestaro::test
