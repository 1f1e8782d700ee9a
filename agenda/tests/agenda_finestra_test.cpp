// The agenda window's life: its load and activations, its toolbar and menus, hints and help, resize
// and unload.
#include <gtest/gtest.h>

#include <vector>

#include "agenda/tests/agenda_window_fixture.h"
#include "app/families/calcolatrice.h"
#include "app/families/visore_pagine.h"
#include "tests/support/hover_hints.h"
#include "tests/support/scripted_help.h"

namespace vestaro::test {
namespace {

class Finestra : public AgendaWindow {
protected:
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

// Regression: the hints stood at fixed places, over the list's header and the panels' fields, and
// two could show at once. With the pointer moved as a user moves it, each hint shows its text while
// the pointer is over its control, alone, over no other control, and goes when the pointer leaves.
TEST_F(Finestra, EachHintShowsBesideItsControlAloneAndGoesWhenThePointerLeaves) {
    Agenda& agenda = openList();
    ModoAnteprima& preview = *agenda.anteprima();
    const std::vector<QLabel*> hints = {
        agenda.ipopen,     agenda.ipertestgr,  agenda.ipertesca,           agenda.ipertesa,
        preview.ipertesel, preview.ipertestok, preview.visore->ipertesto()};
    const auto shown = [&] {
        QStringList out;
        for (const QLabel* hint : hints)
            if (hint->isVisible()) out << hint->objectName();
        return out.join(", ").toStdString();
    };
    struct Case {
        QWidget* control;
        QLabel* hint;
        const char* text;
        // Where no place beside the control is free, the large box whose edge the hint may cover.
        const QWidget* edge = nullptr;
    };
    // From one control straight to the next, then off them all.
    const auto walk = [&](const std::vector<Case>& cases, QWidget* away) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.control->objectName().toStdString());
            pointAt(c.control);
            ASSERT_TRUE(c.hint->isVisible());
            EXPECT_EQ(c.hint->text(), QString::fromUtf8(c.text));
            EXPECT_EQ(shown(), c.hint->objectName().toStdString()) << "one hint at a time";
            EXPECT_EQ(controlsUnder(c.hint, &agenda, c.edge).join(", ").toStdString(), "");
            EXPECT_EQ(widgetUnder(c.control), c.control) << "the hint takes no press";
        }
        pointAt(away);
        EXPECT_EQ(shown(), "") << "the pointer left its control";
    };

    walk({{agenda.Open_cmd[0], agenda.ipopen, " Nuovo "},
          {agenda.Open_cmd[1], agenda.ipopen, " Apri "},
          {agenda.GrdCom[0], agenda.ipertestgr, " Eventi Attesi "},
          {agenda.GrdCom[1], agenda.ipertestgr, " Registra Data/Ora "},
          {agenda.GrdCom[2], agenda.ipertestgr, " Scadenze/Appuntamenti "},
          {agenda.Open_cmd[0], agenda.ipopen, " Nuovo "}},
         agenda.Note);
    // The notes header has a hint and a message only while a panel is open.
    pointAt(agenda.GrdCom[3]);
    EXPECT_EQ(shown(), "");
    clickOn(agenda.GrdCom[3]);
    EXPECT_TRUE(messages.shown().empty());

    clickOn(agenda.Open_cmd[0]);
    ASSERT_TRUE(agenda.registra()->isVisible());
    Registra& r = *agenda.registra();
    walk({{r.Ok[Registra::kConferma], agenda.ipertesca, " Conferma "},
          {agenda.GrdCom[3], agenda.ipertestgr, " Taglia/Copia/Incolla "},
          {r.Ok[Registra::kEsci], agenda.ipertesca, " Esci "},
          {r.Ok[Registra::kElimina], agenda.ipertesca, " Elimina "},
          {agenda.GrdCom[3], agenda.ipertestgr, " Taglia/Copia/Incolla "}},
         r.ScadTxt);
    clickOn(agenda.GrdCom[3]);
    EXPECT_EQ(messages.last().text,
              "OPERAZIONI DI TAGLIA; COPIA, INCOLLA  -  POSIZIONARE IL MOUSE SULLE NOTE E "
              "PREMERE IL TASTO DESTRO");
    EXPECT_EQ(messages.last().style, msg::Information);
    EXPECT_EQ(messages.last().title, " ATTENZIONE ");
    clickOn(r.Ok[Registra::kEsci]);

    // The appointments' panel.
    clickOn(agenda.GrdCom[2]);
    clickOn(agenda.Open_cmd[0]);
    ASSERT_TRUE(agenda.incontro()->isVisible());
    meeting& m = *agenda.incontro();
    // Its first button stands between the list, the panel's fields and the notes box.
    walk({{m.OkTime[0], agenda.ipertesa, " Conferma ", agenda.Note},
          {m.OkTime[1], agenda.ipertesa, " Esci "},
          {m.OkTime[2], agenda.ipertesa, " Elimina "}},
         m.Testo);
    clickOn(m.OkTime[1]);

    // The preview's bar and selection panel. The bar's own buttons fill it, its panel's foot and the
    // selection panel lie beside it: a bar button's hint lies over the page's foot.
    toolbar(agenda, "anteprima");
    ASSERT_TRUE(preview.attiva());
    QWidget* const page = preview.visore->editor1(preview.visore->pagina_idx);
    walk({{preview.PrtSel[3], preview.ipertesel, " Scadenze/Appuntamenti ", page},
          {preview.PrtSel[1], preview.ipertesel, " Luogo dell'Incontro ", page},
          {preview.PrtSel[2], preview.ipertesel, " Persona da Incontrare ", page},
          {preview.PrtSel[0], preview.ipertesel, " Periodo Da...  A... ", page},
          {preview.PrtSel[4], preview.ipertesel, " Eventi Attesi ", page},
          {preview.visore->Comand(1), preview.visore->ipertesto(), " Sfoglia avanti "},
          {preview.OkSel[0], preview.ipertestok, " Conferma la Selezione "},
          {preview.OkSel[1], preview.ipertestok, " Esci "},
          {preview.PrtSel[0], preview.ipertesel, " Periodo Da...  A... ", page}},
         page);
}

TEST_F(Finestra, HelpModeOnTheOpenPanelOpensItsPageByTheListsMode) {
    Agenda& agenda = openList();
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
