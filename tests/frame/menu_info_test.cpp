/*
 * Checks the Info menus and the About box. The expected menu texts and page numbers are written
 * out for each window, and the items are triggered by the object names that membro_info() gives,
 * since these differ between windows. ScriptedHelp records each page as a path and a context. The
 * About box is modal, so whenShown() has to queue its step before the item that opens the box is
 * triggered.
 */
#include "app/families/menu_info.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "app/setup.h"
#include "tests/support/frame_areas.h"
#include "tests/support/scripted_help.h"

namespace vestaro::test {
namespace {

// The items a window's "&Info" menu shows: "Minfo: MLex=&Leggimi, ..., MAbout=Informazioni &su ...".
QString infoMenu(QMenuBar* bar) {
    // The menu is found by its caption, because its object name differs between windows and is
    // part of the result. Separators and hidden items are left out, and a bar without such a menu
    // gives an empty string.
    for (QAction* top : bar->actions())
        if (top->text() == "&Info" && top->menu()) {
            QStringList items;
            for (QAction* item : top->menu()->actions())
                if (!item->isSeparator() && item->isVisible())
                    items << item->objectName() + "=" + item->text();
            return top->menu()->objectName() + ": " + items.join(", ");
        }
    return {};
}

// Looks only one level below the bar. The comparison respects case, so Mhelp in the main window
// and MHelp in the agenda are different names.
QAction* item(QMenuBar* bar, const QString& name) {
    for (QAction* top : bar->actions())
        if (top->menu())
            for (QAction* action : top->menu()->actions())
                if (action->objectName() == name) return action;
    return nullptr;
}

class InfoMenu : public Frame {
protected:
    void configure() override {
        // The two paths differ, so a recorded page tells which of the books was opened.
        stato().help_manuale = "/inst/help/manuale";
        stato().help_leggimi = "/inst/help/leggimi";
    }

    ScriptedHelp help;
};

TEST_F(InfoMenu, EveryOpenWindowsItemsOpenTheReadMeAndItsOwnPage) {
    struct Case {
        int area;  // -1: the main window
        const char* menu;
        int context;
    } cases[] = {
        {-1,
         "Minfo: MLex=&Leggimi, MHelpVid=&Guida Multimediale, Mhelp=&Istruzioni in linea ..., "
         "MAbout=Informazioni &su ...",
         1},
        {kRubrica,
         "MnInfo: MLex=&Leggimi, MHelpVid=&Guida Multimediale, MHelp=&Istruzioni in linea ..., "
         "MAbout=Informazioni &su ...",
         60},
        {kPosta,
         // The letters have no guide clip.
         "Menu_info: HelpLex=&Leggimi, HelpMan=&Istruzioni in Linea, MAbout=Informazioni &su ...", 77},
        {kAgenda,
         "Minfo: MLex=&Leggimi, MHelpVid=&Guida Multimediale, MHelp=&Istruzioni in linea ..., "
         "MAbout=Informazioni &su ...",
         2},
        {kBudget,
         "Info_menu: MLex=&Leggimi, MHelpVid=Guida &Multimediale, MHelp=&Istruzioni in Linea, "
         "MAbout=Informazioni &su ...",
         8},
        {kBilancio,
         "MInfo: MLex=&Leggimi, MHelpVid=Guida &Multimediale, MHelp=&Istruzioni in Linea, "
         "MAbout=Informazioni &su ...",
         13},
        {kBanca,
         "MInfo: Hlplex_cmd=&Leggimi, MHelpVid=&Guida Multimediale, Hlpman_cmd=&Istruzioni in linea ..., "
         "About_cmd=Informazioni &su ...",
         45},
    };
    for (const Case& c : cases) {
        QMenuBar* bar = window->menuBar();
        // The main window is the default. An area from 0 upwards replaces both the bar and the
        // name, and has to be opened first for its bar to exist.
        QString name = "MainMDI";
        if (c.area >= 0) {
            apri_area(c.area);
            ASSERT_NE(finestra_area(c.area), nullptr) << c.area;
            bar = finestra_area(c.area)->body()->menuBar();
            name = nome_finestra(c.area);
        }
        EXPECT_EQ(infoMenu(bar), c.menu) << name.toStdString();
        const MembroInfo* member = membro_info(name);
        ASSERT_NE(member, nullptr);

        help.shown.clear();
        stato().modo_aiuto = -1;
        item(bar, member->leggimi)->trigger();
        EXPECT_EQ(stato().modo_aiuto, 0);
        // The read-me item has just ended the mode, so it is turned on again to show that the
        // manual item ends it too.
        stato().modo_aiuto = -1;
        item(bar, member->manuale)->trigger();
        EXPECT_EQ(stato().modo_aiuto, 0);
        // The read-me opens at context 1 for every window, while the manual opens at the window's
        // own page. The order is that of the two triggers.
        EXPECT_EQ(help.shown, (std::vector<ScriptedHelp::Page>{{"/inst/help/leggimi", 1},
                                                               {"/inst/help/manuale", c.context}}))
            << name.toStdString();
    }
}

TEST_F(InfoMenu, EveryMembersManualItemOpensItsPage) {
    const std::pair<const char*, int> expected[] = {
        {"MainMDI", 1},   {"Home", 13},     {"prthome", 10},    {"prtbook1", 19}, {"graph2", 11},
        {"assegni", 45},  {"budget", 8},    {"budprt", 12},     {"prtmov1", 85},  {"prtmov2", 71},
        {"PrtBanco", 74}, {"PrtCards", 83}, {"PrtCassa", 25},   {"graph1", 18},   {"graph3", 70},
        {"Agenda", 2},    {"Phone", 60},    {"frm_editor", 77},
    };
    // A member missing from the table above would go untested, so the sizes have to agree.
    ASSERT_EQ(std::size(expected), membri_info().size());
    for (const auto& [name, context] : expected) {
        help.shown.clear();
        // Called by name without opening the window, which also reaches members that are not
        // areas.
        istruzioni_Click(name);
        EXPECT_EQ(help.shown, (std::vector<ScriptedHelp::Page>{{"/inst/help/manuale", context}})) << name;
    }
    EXPECT_EQ(QString(membro_info("budprt")->didascaliaManuale), "&Istruzioni in Linea ");
    EXPECT_EQ(QString(membro_info("budprt")->didascaliaInformazioni), "&Informazioni &su ...");
    help.shown.clear();
    // A name that is not in the member list opens no page.
    istruzioni_Click("Inizio");
    EXPECT_TRUE(help.shown.empty());
}

// Runs step on the modal box once it is shown.
void whenShown(std::function<void(frm_setup*)> step) {
    // The timer fires in the event loop that the modal box runs, once the caller has opened it.
    // The step is copied into the lambda because this function returns before that. It has to
    // close the box, or the trigger that opened it does not return.
    QTimer::singleShot(0, [step] {
        auto* box = qobject_cast<frm_setup*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        step(box);
    });
}

TEST_F(InfoMenu, TheAboutBoxShowsItsTextsAndClosesWithItsButton) {
    stato().modo_aiuto = -1;
    stato().segnale = 0;
    sounds.played.clear();
    // Proves that the step ran, since its checks would otherwise be skipped in silence. Capturing
    // it by reference works because the trigger returns only after the box has closed.
    bool seen = false;
    whenShown([&seen](frm_setup* box) {
        seen = true;
        EXPECT_EQ(box->objectName(), "setup");
        EXPECT_EQ(box->windowTitle(), " INFORMAZIONI su ");
        EXPECT_EQ(box->titolo()->text(), "VESTARO R7  Versione 3.0");
        EXPECT_EQ(box->sistema()->text(), "per sistemi Windows a 32 bit");
        EXPECT_TRUE(box->Out()->text().isEmpty());
        EXPECT_TRUE(box->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_FALSE(box->windowFlags() & Qt::WindowMinMaxButtonsHint);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // Centred on the whole screen: with a screen 800 wide at x 0 and a box 400 wide, the left
        // edge lies at 200.
        EXPECT_EQ(box->x(), screen.x() + (screen.width() - box->width()) / 2);
        EXPECT_EQ(box->y(), screen.y() + (screen.height() - box->height()) / 2);
        box->Out()->click();
    });
    window->menuItem("MAbout")->trigger();
    EXPECT_TRUE(seen);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(soundNames(), (QStringList{"Land", "Sound05"}));
    EXPECT_EQ(stato().segnale, 1);
    // Unlike the read-me and manual items, the About box leaves the help mode on.
    EXPECT_EQ(stato().modo_aiuto, -1);
    EXPECT_TRUE(help.shown.empty());
}

TEST_F(InfoMenu, TheAboutBoxOfAnAreaClosesSilentlyWithSoundsOff) {
    apri_banca();
    stato().suoni_attivi = 0;
    sounds.played.clear();
    // Closes the box without its button, and the signal must still be set to 1 although no sound
    // is played.
    whenShown([](frm_setup* box) { box->close(); });
    item(finestra_area(kBanca)->body()->menuBar(), "About_cmd")->trigger();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(sounds.played.isEmpty());
    EXPECT_EQ(stato().segnale, 1);
}

}  // namespace
}  // namespace vestaro::test
