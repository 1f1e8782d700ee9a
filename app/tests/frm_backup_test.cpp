/*
 * Checks the window shown during a save: the path of its moving picture, the sounds and timer tied
 * to its lifetime, and the moment at which a save brings it up. Positions are kept in twips and
 * turned into pixels for the widget. AnimazioneBackup creates the window at the first progress
 * call from salva_floppy() and keeps it until scarica().
 */
#include "app/frm_backup.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTimer>

#include "app/floppy.h"
#include "app/shared_state.h"
#include "tests/support/application.h"
#include "tests/support/floppy_disks.h"
#include "tests/support/scripted_sound.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"

namespace vestaro::test {
namespace {

class FrmBackup : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt needs the application object before any widget is constructed.
        application();
        azzera_stato();
        stato().dir_suoni = temp.file("suoni");
        stato().suoni_attivi = 1;
    }
    void TearDown() override { azzera_stato(); }

    TempFolder temp;
    ScriptedSound sounds;
};

// The place of the picture after so many ticks from the design place, in twips.
struct Posizione {
    int ticks;
    int left;
    int top;
};

TEST_F(FrmBackup, TheFirstCycleRunsAlongTheTopThenDownAndStartsAgainAtTheRight) {
    // Along the top a tick moves the picture 100 to the left, then 200 left and 80 down, until a
    // jump back to 3840, 0. Starting from 3600 that takes 19 + 7 + 1 = 27 ticks; from 3840 it
    // takes 21 + 7 + 1 = 29, so tick 27 is followed by the next jump at 56.
    const Posizione corsa[] = {
        {0, 3600, 0},
        {1, 3500, 0},
        {19, 1700, 0},
        {20, 1500, 80},
        {21, 1300, 160},
        {22, 1100, 240},
        {23, 900, 320},
        {24, 700, 400},
        {25, 500, 480},
        {26, 300, 560},
        {27, 3840, 0},
        {28, 3740, 0},
        // From the right edge a whole cycle takes 29 ticks.
        {49, 1540, 80},
        {55, 340, 560},
        {56, 3840, 0},
    };
    frm_backup window;
    int fatti = 0;
    for (const Posizione& p : corsa) {
        // Ticks add up from row to row on the same window, so the rows must be in ascending order.
        // The handler is called directly, without waiting for the timer.
        for (; fatti < p.ticks; ++fatti) window.tmrBounce_Timer();
        EXPECT_EQ(window.posizioneMain(), QPoint(p.left, p.top)) << p.ticks << " ticks";
        // A pixel is 15 twips and the division drops the remainder: 3500 becomes 233.
        EXPECT_EQ(window.Main->pos(), QPoint(p.left / 15, p.top / 15)) << p.ticks << " ticks";
    }
}

TEST_F(FrmBackup, LoadStartsTheTimerAndTheLoopingSoundUnloadStopsBoth) {
    {
        frm_backup window;
        EXPECT_EQ(window.windowTitle(), "Salvataggio DataBase in corso ...");
        EXPECT_EQ(window.Label1->text(), "Attendere prego ...");
        EXPECT_TRUE(window.tmrBounce->isActive());
        ASSERT_EQ(sounds.played.size(), 1);
        EXPECT_TRUE(sounds.played.last().endsWith("/Rythm3.Wav"));
        // The sound repeats until another replaces it; the one played at unload has no Loop flag
        // and so ends by itself.
        EXPECT_EQ(sounds.flags.last(), unsigned(snd::Async | snd::Loop));
        // The timer moves the picture.
        const QPoint prima = window.posizioneMain();
        EXPECT_TRUE(waitUntil([&] { return window.posizioneMain() != prima; }));
    }
    ASSERT_EQ(sounds.played.size(), 2);
    EXPECT_TRUE(sounds.played.last().endsWith("/Sound05.Wav"));
    EXPECT_EQ(sounds.flags.last(), unsigned(snd::Async | snd::NoDefault));

    // With sounds off, opening and closing a window must leave the count at 2.
    stato().suoni_attivi = 0;
    { frm_backup muta; }
    EXPECT_EQ(sounds.played.size(), 2);
}

TEST_F(FrmBackup, TheSaveShowsItBeforeEachFileItCopiesAndNeverClosesIt) {
    stato().dir_floppy = temp.file("drive");
    const QString vuota = temp.file("vuota");
    QDir().mkpath(vuota);
    // Opening for writing creates the file, and with nothing written it stays at length 0.
    QFile(QDir(vuota).filePath("Cre.dbf")).open(QIODevice::WriteOnly);
    const QString piena = temp.file("piena");
    QDir().mkpath(piena);
    for (const char* nome : {"Cre.dbf", "Deb.dbf"}) {
        QFile f(QDir(piena).filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("dati");
    }
    // The folder exists beforehand, so the save finds a blank disk in the drive.
    QDir().mkpath(temp.file("drive"));
    DiskScript disco;
    disco.declineTheRest();

    // A folder whose table files are all empty saves nothing and never shows the window.
    {
        AnimazioneBackup animazione;
        int mostrata = 0;
        salva_floppy(vuota, cartelle_floppy(), QDate(2026, 3, 2), [&] {
            ++mostrata;
            animazione.mostra();
        });
        EXPECT_EQ(mostrata, 0);
        EXPECT_EQ(animazione.finestra(), nullptr);
    }
    // A new object, so the window found after this save can only come from its own progress calls.
    AnimazioneBackup animazione;
    int mostrata = 0;
    const auto progresso = animazione.progresso();
    ASSERT_TRUE(salva_floppy(piena, cartelle_floppy(), QDate(2026, 3, 2), [&] {
                    ++mostrata;
                    progresso();
                }).completo);
    // One call for each of the two tables.
    EXPECT_EQ(mostrata, 2);
    // Still shown after the save: its caller unloads it.
    ASSERT_NE(animazione.finestra(), nullptr);
    EXPECT_TRUE(animazione.finestra()->isVisible());
    animazione.scarica();
    EXPECT_EQ(animazione.finestra(), nullptr);
}

}  // namespace
}  // namespace vestaro::test
