/*
 * Checks the main window's menus and toolbar: their names and captions, the state they start in,
 * and what the items for configuration, history update and leaving do. The tests trigger an item
 * on the fixture's window and then look at stato(), the scripted messages and whether the main
 * window is enabled. The items that open a window disable the main one and give it back when that
 * window closes. Answers are queued before the trigger, because the question is asked while the
 * trigger is still running.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include "app/Inizio.h"
#include "tests/support/frame_fixture.h"

namespace vestaro::test {
namespace {

using MainMenus = Frame;

TEST_F(MainMenus, EveryMenuItemHasItsNameAndCaption) {
    // One string for each menu, with the items as name=caption in order and a dash for a
    // separator. The last menu, "&?", has no items, so nothing follows its colon.
    EXPECT_EQ(menuTable(window->menuBar()),
              (QStringList{
                  "&File: MPhone=&Rubrica Telefonica, MMail=&Posta, MAge=&Agenda, MBudget=Bud&get, "
                  "MBilaF=Bilancio &Familiare, MBank=Flussi di &Danaro, -, Esce=&Esci",
                  "&Opzioni: Soundout=Base Musicale &Off, switch_img=&Immagini su Desktop, "
                  "switch_size=&A tutto schermo",
                  "&Manutenzione: MInizio=&Parametri di Configurazione, -, "
                  "MRiorga=&Aggiornamento Database Storico, Mfrom_VS2=&Cattura Dati da VESTARO",
                  "&Info: MLex=&Leggimi, MHelpVid=&Guida Multimediale, Mhelp=&Istruzioni in linea ..., -, "
                  "MAbout=Informazioni &su ...",
                  "&?: ",
              }));
}

TEST_F(MainMenus, ToolbarButtonsInOrderWithTheirTips) {
    // The two lists run in step: the tip at a place belongs to the key at the same place.
    const QStringList keys{"rubrica", "posta", "agenda", "budget", "bilancio", "banca", "esci"};
    const QStringList tips{"Rubrica telefonica", "Posta", "Agenda", "Budget", "Bilancio Familiare",
                           "Flussi di Danaro",   "Esci"};
    for (qsizetype i = 0; i < keys.size(); ++i) {
        ASSERT_NE(window->toolbarButton(keys[i]), nullptr) << keys[i].toStdString();
        EXPECT_EQ(window->toolbarButton(keys[i])->toolTip(), tips[i]);
    }
    // There is no button for this key, and passing it to the click handler must open no area.
    EXPECT_EQ(window->toolbarButton("guida"), nullptr);
    window->Toolbar1_ButtonClick("guida");
    EXPECT_TRUE(openAreas().isEmpty());
}

TEST_F(MainMenus, StartStateComesFromTheSettings) {
    EXPECT_TRUE(window->menuItem("Soundout")->isEnabled());
    EXPECT_FALSE(window->menuItem("switch_img")->isChecked());
    EXPECT_FALSE(window->isMaximized());

    ServiziPrincipali servizi;
    // Sets the shared state directly instead of reading a file: sounds off, desktop pictures on
    // and window state 2, which Load() turns into a maximised window.
    servizi.loadconfig = [] {
        stato().suoni_attivi = 0;
        stato().immagini_desktop = 1;
        stato().stato_finestra = 2;
        return true;
    };
    servizi.salva_stato_finestra = {};
    servizi.file_impostazioni = {};
    MainMDI other(servizi);
    ASSERT_TRUE(other.Load());
    EXPECT_FALSE(other.menuItem("Soundout")->isEnabled());
    EXPECT_TRUE(other.menuItem("switch_img")->isChecked());
    EXPECT_EQ(stato().suoni_configurati, 0);
    // windowState() is a set of flags, so the maximised one is picked out; the window is not shown
    // in this test.
    EXPECT_TRUE(other.windowState() & Qt::WindowMaximized);
}

TEST_F(MainMenus, HistoryUpdateAskedFirstAndItsClosingRerunsTheStartUp) {
    window->Activate();
    // With No everything stays as it was: the item and the main window are still enabled.
    messages.answer(msg::No);
    window->menuItem("MRiorga")->trigger();
    EXPECT_EQ(messages.last().text,
              "Avvio della procedura di riorganizzazione del Database Storico\nVuoi continuare?");
    EXPECT_EQ(messages.last().title, "Riorganizzazione DATABASE STORICO");
    EXPECT_TRUE(window->menuItem("MRiorga")->isEnabled());
    EXPECT_TRUE(window->isEnabled());

    // With Yes the item, the main window and the radio set are out of use until the window named
    // riorga closes.
    messages.answer(msg::Yes);
    window->menuItem("MRiorga")->trigger();
    EXPECT_FALSE(window->menuItem("MRiorga")->isEnabled());
    EXPECT_FALSE(window->isEnabled());
    EXPECT_TRUE(window->radio_set()->isHidden());
    auto* riorga = window->findChild<QWidget*>("riorga");
    ASSERT_NE(riorga, nullptr);
    EXPECT_EQ(riorga->windowTitle(), "Aggiorna il DATABASE Storico");

    riorga->close();
    EXPECT_TRUE(window->menuItem("MRiorga")->isEnabled());
    EXPECT_TRUE(window->isEnabled());
    EXPECT_FALSE(window->radio_set()->isHidden());
    // Closing this window leaves segnale at 0, whereas closing the configuration sets it to 1.
    EXPECT_EQ(stato().segnale, 0);
    EXPECT_EQ(soundNames(), (QStringList{"Tada", "Sound14", "Sound14", "Soundfd"}));
}

TEST_F(MainMenus, HistoryUpdateIsRefusedOnTheHistoryRestoredAtLogin) {
    window->Activate();
    // Set after the start-up, to stand for a login that restored the history.
    stato().storico_attivo = true;
    // Emptied so that the comparison below also proves that no confirmation was asked before the
    // refusal.
    messages.clear();
    window->menuItem("MRiorga")->trigger();
    EXPECT_EQ(messages.texts(),
              QStringList{"Funzione non disponibile durante il lavoro sul Database Storico."});
    EXPECT_EQ(window->findChild<QWidget*>("riorga"), nullptr);
    EXPECT_TRUE(window->menuItem("MRiorga")->isEnabled());
    EXPECT_TRUE(window->isEnabled());
    EXPECT_FALSE(window->radio_set()->isHidden());
}

TEST_F(MainMenus, ConfigurationItemHoldsTheStartUpUntilItCloses) {
    window->Activate();
    window->menuItem("MInizio")->trigger();
    // Stays 0 for as long as the configuration is open.
    EXPECT_EQ(stato().segnale, 0);
    ASSERT_NE(Inizio::aperto(), nullptr);
    EXPECT_FALSE(window->isEnabled());
    // Closed without Ok, and so without a confirmation; this too must set segnale to 1 and enable
    // the main window.
    Inizio::aperto()->close();
    EXPECT_EQ(stato().segnale, 1);
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(MainMenus, EsciButtonAsksForTheShutDown) {
    messages.answer(msg::No);
    window->toolbarButton("esci")->trigger();
    EXPECT_EQ(messages.last().text, "Richiesta di Fine Lavoro. Confermi?  ");
    // The No stops the shut-down, so the count of endings has not moved.
    EXPECT_EQ(ended, 0);
}

}  // namespace
}  // namespace vestaro::test
