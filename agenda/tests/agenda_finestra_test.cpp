// The agenda window's life: its load and activations, its toolbar and menus, hints and help, resize
// and unload.
#include <gtest/gtest.h>

#include <QMouseEvent>

#include "agenda/tests/agenda_window_fixture.h"
#include "app/families/calcolatrice.h"
#include "tests/support/scripted_help.h"

namespace vestaro::test {
namespace {

class Finestra : public AgendaWindow {
protected:
    static void hover(QWidget* w) {
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(w, &enter);
        QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &move);
    }
    static void leave(QWidget* w) {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(w, &event);
    }
    ScriptedHelp help;
};

TEST_F(Finestra, ItOpensOnItsPictureAndItsKeyOpensTheListOnce) {
    sounds.played.clear();
    Agenda& agenda = open();
    EXPECT_EQ(soundNames().first(), "agenda");
    EXPECT_FALSE(agenda.argpanel->isVisible());
    EXPECT_EQ(agenda.filtro_sca, kEventiAttesi);
    EXPECT_EQ(agenda.filtro_app, kEventiAttesi);
    EXPECT_EQ(agenda.pnl_data->text(), "10-mar-2026");
    EXPECT_TRUE(agenda.menuItem("MAge")->isChecked());
    for (const char* key : {"anteprima", "calcola", "guida"})
        EXPECT_FALSE(agenda.toolbarButton(key)->isEnabled());
    for (const char* item : {"OpenApp", "Anteprint", "OpeNew", "OpeMod"})
        EXPECT_FALSE(agenda.menuItem(item)->isEnabled());

    toolbar(agenda, "agenda");
    EXPECT_TRUE(agenda.Grid1->isVisible());
    EXPECT_FALSE(agenda.toolbarButton("agenda")->isEnabled());
    EXPECT_FALSE(agenda.menuItem("OpenSca")->isEnabled());
    for (const char* key : {"anteprima", "calcola", "guida"})
        EXPECT_TRUE(agenda.toolbarButton(key)->isEnabled());
    EXPECT_TRUE(agenda.menuItem("OpenApp")->isEnabled());
    EXPECT_EQ(agenda.menuItem("OpenApp")->text(), "A&ppuntamenti");
    // The list's colours: blue on white for the deadlines, dark red on light peach for the appointments.
    EXPECT_EQ(agenda.Grid1->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(agenda.Grid1->palette().color(QPalette::Text), QColor(0x00, 0x00, 0xFF));
    clickOn(agenda.GrdCom[2]);
    EXPECT_EQ(agenda.Grid1->palette().color(QPalette::Base), QColor(0xFF, 0xE0, 0xC0));
    EXPECT_EQ(agenda.Note->palette().color(QPalette::Text), QColor(0x80, 0x00, 0x00));

    // The calculator of the picture panel.
    toolbar(agenda, "calcola");
    EXPECT_TRUE(agenda.tastiera()->isVisible());

    // Closed and opened again: the picture first.
    toolbar(agenda, "esci");
    EXPECT_EQ(finestra_area(kAgenda), nullptr);
    EXPECT_TRUE(window->toolbarButton("agenda")->isEnabled());
    Agenda& again = open();
    EXPECT_FALSE(again.argpanel->isVisible());
    EXPECT_TRUE(again.toolbarButton("agenda")->isEnabled());
}

// With desktop pictures off the activation opens the list; a later activation leaves the window as
// it is (it neither previews nor prints).
TEST_F(Finestra, WithPicturesOffTheFirstActivationOpensTheList) {
    deadline(kOggi, "bolletta");
    stato().immagini_desktop = 0;
    Agenda& agenda = open();
    ASSERT_TRUE(agenda.Grid1->isVisible());
    EXPECT_EQ(rows(agenda).size(), 1);
    toolbar(agenda, "anteprima");
    clickOn(agenda.anteprima()->OkSel[1]);
    ASSERT_TRUE(agenda.Grid1->isVisible());
    apri_budget();
    apri_agenda();
    QCoreApplication::processEvents();
    EXPECT_TRUE(agenda.Grid1->isVisible());
    EXPECT_FALSE(agenda.anteprima()->attiva());
}

TEST_F(Finestra, HintsShowOverTheirControlAndHelpOpensThePanelsPage) {
    Agenda& agenda = openList();
    hover(agenda.Open_cmd[0]);
    EXPECT_TRUE(agenda.ipopen->isVisible());
    EXPECT_EQ(agenda.ipopen->text(), " Nuovo ");
    leave(agenda.Open_cmd[0]);
    EXPECT_FALSE(agenda.ipopen->isVisible());

    hover(agenda.GrdCom[0]);
    EXPECT_TRUE(agenda.ipertestgr->isVisible());
    EXPECT_EQ(agenda.ipertestgr->text(), " Eventi Attesi ");
    EXPECT_EQ(agenda.ipertestgr->y(), agenda.GrdCom[0]->geometry().bottom() + 1) << "under its button";
    hover(agenda.GrdCom[1]);
    EXPECT_EQ(agenda.ipertestgr->text(), " Registra Data/Ora ");
    hover(agenda.Grid1->viewport());
    EXPECT_FALSE(agenda.ipertestgr->isVisible());
    // The notes header has a hint and a message only while a panel is open.
    hover(agenda.GrdCom[3]);
    EXPECT_FALSE(agenda.ipertestgr->isVisible());
    clickOn(agenda.GrdCom[3]);
    EXPECT_TRUE(messages.shown().empty());
    clickOn(agenda.Open_cmd[0]);
    hover(agenda.GrdCom[3]);
    EXPECT_EQ(agenda.ipertestgr->text(), " Taglia/Copia/Incolla ");
    clickOn(agenda.GrdCom[3]);
    EXPECT_EQ(messages.last().text,
              "OPERAZIONI DI TAGLIA; COPIA, INCOLLA  -  POSIZIONARE IL MOUSE SULLE NOTE E "
              "PREMERE IL TASTO DESTRO");
    EXPECT_EQ(messages.last().style, msg::Information);
    EXPECT_EQ(messages.last().title, " ATTENZIONE ");
    hover(agenda.registra()->Ok[Registra::kElimina]);
    EXPECT_TRUE(agenda.ipertesca->isVisible());
    EXPECT_EQ(agenda.ipertesca->text(), " Elimina ");
    clickOn(agenda.registra()->Ok[Registra::kEsci]);

    // Help mode: the open panel's page by the list's mode.
    stato().help_manuale = "/inst/help/manuale";
    for (int context : {4, 6}) {
        stato().modo_aiuto = -1;
        clickOn(agenda.Pan_Open_cmd, Qt::RightButton, QPoint(10, 10));
        EXPECT_EQ(stato().modo_aiuto, 0);
        clickOn(agenda.GrdCom[2]);
        EXPECT_EQ(help.shown.back(), (ScriptedHelp::Page{"/inst/help/manuale", context}));
    }
}

TEST_F(Finestra, TheSizeItemFollowsTheMainWindow) {
    Agenda& agenda = openList();
    EXPECT_EQ(agenda.menuItem("switch_size")->text(), "&A tutto schermo");
    window->showMaximized();
    QCoreApplication::processEvents();
    agenda.Form_Resize();
    EXPECT_EQ(agenda.menuItem("switch_size")->text(), "&640x480 pixel");
}

}  // namespace
}  // namespace vestaro::test
