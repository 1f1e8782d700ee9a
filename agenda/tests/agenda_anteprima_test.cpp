// The agenda's preview and print driven as a user drives them: the selection by period, place,
// person, kind and events filter, the pages, the print command.
#include <gtest/gtest.h>

#include <QRadioButton>

#include "agenda/Eventi.h"
#include "agenda/Periodo.h"
#include "agenda/tests/agenda_window_fixture.h"
#include "app/families/visore_pagine.h"
#include "tests/support/captured_print.h"
#include "tests/support/scripted_dialogs.h"

namespace vestaro::test {
namespace {

using agenda::Periodo;

class Anteprima : public AgendaWindow {
protected:
    // The agenda's list open in a mode, then its preview from the toolbar.
    ModoAnteprima& preview(Agenda& agenda) {
        toolbar(agenda, "anteprima");
        EXPECT_TRUE(agenda.anteprima()->attiva());
        return *agenda.anteprima();
    }
    static QString page(ModoAnteprima& p) { return p.visore->testo(p.visore->pagina_idx); }
    // What the user does in the period dialog once a selection button opened it.
    void inPeriodo(ModoAnteprima& p, int button, std::function<void(Periodo&)> action) {
        bool ran = false;
        whenOpen<Periodo>([&](Periodo& d) {
            EXPECT_TRUE(showActive(&d));
            action(d);
            ran = true;
        });
        clickOn(p.PrtSel[size_t(button)]);
        QCoreApplication::processEvents();
        EXPECT_TRUE(ran);
    }
    // The events dialog of the preview's button, an option chosen, confirmed.
    void eventi(Agenda& agenda, ModoAnteprima& p, int option) {
        clickOn(p.PrtSel[4]);
        Eventi* dialog = agenda.eventi();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->Opt[size_t(agenda.filtro(p.tipo()))]->isChecked());
        clickOn(dialog->Opt[size_t(option)]);
        clickOn(dialog->OkSel);
        QCoreApplication::processEvents();
    }

    CapturedPrint printer;
    ScriptedDialogs dialogs;
};

TEST_F(Anteprima, TheDaysDeadlinesInPagesOfEightWithTheirHeading) {
    for (int i = 1; i <= 9; ++i) deadline(kOggi, QStringLiteral("scadenza %1").arg(i));
    deadline(kOggi.addDays(1), "domani");
    Agenda& agenda = openList();
    ModoAnteprima& p = preview(agenda);
    EXPECT_FALSE(agenda.Grid1->isVisible());
    EXPECT_FALSE(agenda.menuItem("OpenApp")->isEnabled());
    EXPECT_EQ(p.visore->Prt_Titolo()->text(), "SCADENZE SELEZIONATE");
    EXPECT_EQ(p.visore->Prt_test1()->text(), " in data 10/mar/26");
    EXPECT_EQ(p.visore->Prt_test3()->text(), "SCADENZA  Eventi Attesi ");
    EXPECT_EQ(p.visore->Prt_data()->text(), "Stampato  10/03/26");
    EXPECT_EQ(p.visore->Prt_page()->text(), "Pagina  1/ 2");
    EXPECT_EQ(page(p).count("scadenza "), 8);
    EXPECT_FALSE(page(p).contains("domani"));
    // The command prints from now on.
    EXPECT_EQ(agenda.menuItem("Anteprint")->text(), "&Stampa Agenda");
    EXPECT_EQ(agenda.toolbarButton("anteprima")->toolTip(), "Stampa Agenda");

    clickOn(p.visore->Comand(1));
    EXPECT_EQ(p.visore->Prt_page()->text(), "Pagina  2/ 2");
    EXPECT_TRUE(page(p).contains("scadenza 9"));
    clickOn(p.visore->Comand(1));
    EXPECT_EQ(p.visore->Prt_page()->text(), "Pagina  2/ 2") << "the last page stays";

    // Leaving the preview shows the list again.
    clickOn(p.OkSel[1]);
    EXPECT_FALSE(p.attiva());
    EXPECT_TRUE(agenda.Grid1->isVisible());
    EXPECT_EQ(agenda.menuItem("Anteprint")->text(), "&Agenda in Anteprima");
    EXPECT_TRUE(agenda.menuItem("OpenApp")->isEnabled());
}

TEST_F(Anteprima, APeriodFromTheDialogAndItsCloseBoxKeepsIt) {
    deadline(QDate(2026, 3, 1), "primo marzo");
    deadline(QDate(2026, 3, 5), "cinque marzo");
    deadline(QDate(2026, 3, 20), "venti marzo");
    deadline(kOggi, "oggi");
    Agenda& agenda = openList();
    ModoAnteprima& p = preview(agenda);
    EXPECT_TRUE(p.OggiLab->isVisible());
    inPeriodo(p, 0, [this](Periodo& d) {
        EXPECT_EQ(d.windowTitle(), "Seleziona il Periodo");
        EXPECT_EQ(d.SSPanel1->text(), "Tutte le Scadenze in Agenda da ...  a ...");
        EXPECT_EQ(d.pnl_dadata->text(), "10-mar-2026");
        EXPECT_EQ(d.pnl_adata->text(), "10-mar-2026");
        pickDate(d.pnl_dadata, QDate(2026, 3, 1));
        clickOn(d.Salva);
    });
    EXPECT_EQ(p.DaLab->text(), "01-mar-2026");
    EXPECT_EQ(p.ALab->text(), "10-mar-2026");
    EXPECT_FALSE(p.OggiLab->isVisible());
    EXPECT_EQ(p.visore->Prt_test1()->text(), " dalla data 01/mar/26  alla data 10/mar/26");
    EXPECT_TRUE(page(p).contains("primo marzo"));
    EXPECT_TRUE(page(p).contains("cinque marzo"));
    EXPECT_TRUE(page(p).contains("oggi"));
    EXPECT_FALSE(page(p).contains("venti marzo"));

    // A to-date before the from-date is said so when picked.
    inPeriodo(p, 0, [this](Periodo& d) {
        pickDate(d.pnl_adata, QDate(2026, 2, 1));
        EXPECT_EQ(messages.last().text, "[Dalla data] deve essere precedente [Alla data]");
        EXPECT_EQ(d.pnl_adata->backColour(), DatePanel::kRefusedColour);
        // Closed by its close box: the period in force stays.
        d.close();
    });
    EXPECT_EQ(p.DaLab->text(), "01-mar-2026");
    EXPECT_TRUE(p.DaLab->isVisible());
    EXPECT_TRUE(page(p).contains("primo marzo")) << "the selection rebuilt on the period in force";

    // The period lasts until the preview is left.
    clickOn(p.OkSel[1]);
    preview(agenda);
    EXPECT_TRUE(p.OggiLab->isVisible());
    EXPECT_FALSE(page(p).contains("primo marzo"));
}

TEST_F(Anteprima, APlaceWithAnApostropheAndAPersonSelectTheAppointments) {
    appointment(kOggi, "09:00:00", "Banca d'Italia", "Rossi", "mutuo");
    appointment(kOggi, "10:00:00", "Posta", "Bianchi", "pacco");
    appointment(kOggi, "11:00:00", "Banca d'Italia", "Bianchi", "conto");
    Agenda& agenda = openList();
    clickOn(agenda.GrdCom[2]);
    ModoAnteprima& p = preview(agenda);
    EXPECT_EQ(p.OkSel[0]->text(), "x Appuntamenti");
    EXPECT_TRUE(p.PrtSel[1]->isEnabled());
    EXPECT_EQ(page(p).count("ARGOMENTO"), 3);

    inPeriodo(p, 1, [](Periodo& d) {
        EXPECT_EQ(d.windowTitle(), "Seleziona il Luogo");
        EXPECT_EQ(d.SSPanel1->text(), "Indica il Luogo d'Incontro");
        pick(d.LuogoLst, "Banca d'Italia");
        clickOn(d.Salva);
    });
    EXPECT_EQ(p.LocSeltd->text(), "Banca d'Italia");
    EXPECT_TRUE(p.LocPan->isVisible());
    // Not rebuilt until confirmed.
    EXPECT_EQ(page(p), "");
    clickOn(p.OkSel[0]);
    EXPECT_EQ(page(p).count("ARGOMENTO"), 2);
    EXPECT_FALSE(page(p).contains("pacco"));

    inPeriodo(p, 2, [](Periodo& d) {
        EXPECT_EQ(d.windowTitle(), "Seleziona la Persona");
        pick(d.LuogoLst, "Bianchi");
        clickOn(d.Salva);
    });
    clickOn(p.OkSel[0]);
    EXPECT_EQ(page(p).count("ARGOMENTO"), 1);
    EXPECT_TRUE(page(p).contains("conto"));

    // Leaving the preview keeps the place and the person for the next one.
    clickOn(p.OkSel[1]);
    preview(agenda);
    EXPECT_EQ(page(p).count("ARGOMENTO"), 1);
    // The dialog confirmed with nothing chosen drops the condition and its row.
    inPeriodo(p, 1, [](Periodo& d) { clickOn(d.Salva); });
    EXPECT_FALSE(p.LocPan->isVisible());
    clickOn(p.OkSel[0]);
    EXPECT_EQ(page(p).count("ARGOMENTO"), 2);
}

// The list shows the deadlines; the preview is switched to the appointments: the events dialog and
// its label follow the preview's kind, so the filter chosen is the one the selection applies.
TEST_F(Anteprima, TheEventsDialogFollowsThePreviewsKind) {
    deadline(kOggi, "scadenza");
    appointment(kOggi, "09:00:00", "Banca", "", "tenuto", true);
    appointment(kOggi, "10:00:00", "Posta", "", "atteso");
    Agenda& agenda = openList();
    ModoAnteprima& p = preview(agenda);
    EXPECT_FALSE(p.PrtSel[1]->isEnabled());
    clickOn(p.PrtSel[3]);
    EXPECT_EQ(p.OkSel[0]->text(), "x Appuntamenti");
    EXPECT_TRUE(page(p).contains("atteso"));
    EXPECT_FALSE(page(p).contains("tenuto"));
    eventi(agenda, p, kTuttiGliEventi);
    EXPECT_EQ(agenda.filtro_app, kTuttiGliEventi);
    EXPECT_EQ(agenda.filtro_sca, kEventiAttesi);
    EXPECT_EQ(p.EveSeltd->text(), " Tutti gli Eventi ");
    EXPECT_TRUE(page(p).contains(kX + " 10/mar/26 09:00AM ARGOMENTO : tenuto"));
    // Back to the deadlines, the label names their own filter.
    clickOn(p.PrtSel[3]);
    EXPECT_EQ(p.EveSeltd->text(), " Eventi Attesi ");
}

TEST_F(Anteprima, AnEmptySelectionIsSaidAndTheCommandStaysAPreview) {
    Agenda& agenda = openList();
    sounds.played.clear();
    ModoAnteprima& p = preview(agenda);
    EXPECT_EQ(messages.last().text, "Le Scadenze richiamate dai parametri di selezione non esistono.");
    EXPECT_EQ(messages.last().style, msg::Exclamation);
    EXPECT_EQ(messages.last().title, " Cambiare la selezione");
    EXPECT_TRUE(soundNames().contains("Pausa"));
    EXPECT_EQ(p.visore->Prt_Titolo()->text(), "SCADENZE SELEZIONATE") << "the heading shows the selection";
    EXPECT_EQ(agenda.menuItem("Anteprint")->text(), "&Agenda in Anteprima");
    // Pressed again with an empty page it selects again, and prints nothing.
    toolbar(agenda, "anteprima");
    EXPECT_TRUE(printer.jobs.empty());
    EXPECT_TRUE(dialogs.printerDialogs().empty());
}

TEST_F(Anteprima, TheCommandPrintsTheSelectionOnceThePagesShowIt) {
    deadline(kOggi, "bolletta", false, "da pagare");
    Agenda& agenda = openList();
    preview(agenda);
    dialogs.cancelPrint();
    toolbar(agenda, "anteprima");
    EXPECT_EQ(dialogs.printerDialogs().size(), 1u);
    EXPECT_TRUE(printer.jobs.empty()) << "a cancel prints nothing";

    dialogs.print(2);
    toolbar(agenda, "anteprima");
    ASSERT_EQ(printer.jobs.size(), 2u) << "each copy a document of its own";
    for (const PrintJob& job : printer.jobs) {
        const QStringList lines = job.pages.front().texts();
        EXPECT_TRUE(lines.join('\n').contains("SCADENZE SELEZIONATE"));
        EXPECT_TRUE(lines.join('\n').contains("bolletta"));
        EXPECT_TRUE(lines.join('\n').contains("da pagare"));
    }
    // The preview stays as it was.
    EXPECT_TRUE(agenda.anteprima()->attiva());
}

}  // namespace
}  // namespace vestaro::test
