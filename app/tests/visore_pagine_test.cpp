/*
 * Checks the paged report viewer, from the building of its pages to the closing of its window.
 * Most tests set a page height, let costruisci() feed numbered lines through impaginazione_report
 * into the viewer, then browse by button, key or direct call and compare caption, page index and
 * visible box. The height has to be set before the builder is made, since lines per page come from
 * it. Closing is checked in two steps, because the opener reappears at once while the window
 * itself is deleted later, through a deferred delete. The last test uses a viewer without a report
 * window, beside the main frame.
 */
#include "app/families/visore_pagine.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <stdexcept>

#include "app/impaginazione_report.h"
#include "tests/support/application.h"
#include "tests/support/frame_fixture.h"
#include "tests/support/qt_printers.h"

namespace vestaro {
namespace {

// The buttons of a window that prints, closes and browses.
std::vector<PulsanteVisore> pulsanti(std::function<void()> stampa) {
    // The position in this list is the index the tests pass to Comand(): 0 prints, 1 closes, 2
    // goes back, 3 goes forward. Only printing brings a procedure; the viewer acts on the other
    // three by their command, with an empty function.
    return {{ComandoVisore::Stampa, " Stampa ", std::move(stampa)},
            {ComandoVisore::Chiudi, " esci ", {}},
            {ComandoVisore::Indietro, " sfoglia indietro ", {}},
            {ComandoVisore::Avanti, " sfoglia avanti ", {}}};
}

// Builds a report of numbered lines, each taking the page-full test; the last closes it.
void costruisci(visore_pagine& visore, int righe, int divisore = 140) {
    // The loop stops one short because fine() adds the last line itself; with righe at 1 the loop
    // adds nothing and fine() writes the whole report.
    impaginazione_report pagine(visore, divisore);
    for (int i = 1; i < righe; ++i) pagine.aggiungi_con_test(QString("riga %1").arg(i));
    pagine.fine(QString("riga %1").arg(righe));
}

void entra(QWidget* widget) {
    // Sent straight to the widget, so the hint can be tested without moving the real pointer.
    QEnterEvent event(QPointF(2, 2), QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(widget, &event);
}

void tasto(QWidget* widget, int key) {
    // Qt offers a key as ShortcutOverride before it delivers the KeyPress, and a text editor has
    // its own use for keys such as Ctrl+End. Sending both in that order gives the viewer the same
    // chance to take the key first as real typing does.
    QKeyEvent override(QEvent::ShortcutOverride, key, Qt::ControlModifier);
    QApplication::sendEvent(widget, &override);
    QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
    QApplication::sendEvent(widget, &press);
}

class Visore : public ::testing::Test {
protected:
    void SetUp() override {
        area.resize(1000, 800);
        apertore = area.addSubWindow(new QLabel("apertore"));
        finestra = new FinestraReport("prova", "Prova", apertore);
        area.addSubWindow(finestra);
        visore().setPulsanti(pulsanti([this] { ++stampe; }));
        area.show();
        // Puts the windows in the state of an open report, with the opener out of sight, so that a
        // test can tell when closing brings it back.
        apertore->hide();
        finestra->showNormal();
        finestra->resize(900, 700);
    }

    visore_pagine& visore() { return finestra->visore(); }
    // The index of the one page box on view; -1 when none or several are.
    int mostrata() {
        int shown = -1;
        // Walks the loaded boxes rather than num_pagine: after a rebuild with fewer pages there
        // are more boxes than pages, and a stale one left visible must be noticed.
        for (int i = 0; i < visore().pagine_caricate(); ++i)
            if (visore().editor1(i)->isVisibleTo(&visore())) {
                if (shown >= 0) return -1;
                shown = i;
            }
        return shown;
    }
    QString caption() { return visore().Prt_page()->text(); }

    // Declared before area because members are initialised in order and a QWidget needs the
    // QApplication to exist.
    QApplication& app = test::application();
    QMdiArea area;
    QMdiSubWindow* apertore = nullptr;
    // Deleted by its own closing once deferred deletes are processed; after that neither this
    // pointer nor visore() may be used.
    FinestraReport* finestra = nullptr;
    int stampe = 0;
};

TEST_F(Visore, PagesHoldOneLineLessThanTheirLengthAndTheReportOpensOnTheFirst) {
    // A first box of 4080 twips at 140 twips a line: 29 lines a page, 28 on each.
    visore().setAltezzaPagina(4080);
    costruisci(visore(), 60);
    EXPECT_EQ(caption(), "Pagina  1/ 3");
    EXPECT_EQ(visore().num_pagine, 3);
    // pagina_idx counts from 0 and picks the box, while pagina_cur counts from 1 and matches the
    // caption.
    EXPECT_EQ(visore().pagina_idx, 0);
    EXPECT_EQ(visore().pagina_cur, 1);
    EXPECT_EQ(mostrata(), 0);
    QStringList uno;
    for (int i = 1; i <= 28; ++i) uno << QString("riga %1").arg(i);
    // Lines are parted by CR LF, with none after the last line of a page.
    EXPECT_EQ(visore().testo(0), uno.join("\r\n"));
    EXPECT_TRUE(visore().testo(1).startsWith("riga 29\r\n"));
    EXPECT_EQ(visore().testo(2), "riga 57\r\nriga 58\r\nriga 59\r\nriga 60");
}

// The halves go both ways: 3990 / 140 is 28.5 and gives 28, 3570 / 140 is 25.5 and gives 26. The
// others round to the nearest, 4080 / 200 = 20.4 to 20 and 4080 / 220 = 18.55 to 19. 49155 / 1 is
// held at 32767.
TEST_F(Visore, LinesPerPageAreTheBoxHeightOverTheDivisorWithHalvesToEven) {
    struct Caso {
        int twips;
        int divisore;
        int righe;
    };
    // A box whose lines would overflow the count holds the most it counts, not none (regression:
    // every line made a page of its own).
    const Caso casi[] = {{4080, 140, 29}, {3990, 140, 28}, {3570, 140, 26},
                         {4080, 200, 20}, {4080, 220, 19}, {49155, 1, 32767}};
    for (const Caso& c : casi) {
        visore().setAltezzaPagina(c.twips);
        const impaginazione_report pagine(visore(), c.divisore);
        EXPECT_EQ(pagine.righe_pagina(), c.righe) << c.twips << " / " << c.divisore;
    }
}

TEST_F(Visore, BrowsingStopsAtTheFirstAndTheLastPage) {
    visore().setAltezzaPagina(4080);
    costruisci(visore(), 60);
    struct Passo {
        int pulsante;
        QString caption;
        int mostrata;
    };
    // Each end is pushed against once more than it allows: back on page 1, forward on page 3, and
    // back on page 1 again must leave caption and box as they were.
    const Passo passi[] = {
        {2, "Pagina  1/ 3", 0}, {3, "Pagina  2/ 3", 1}, {3, "Pagina  3/ 3", 2}, {3, "Pagina  3/ 3", 2},
        {2, "Pagina  2/ 3", 1}, {2, "Pagina  1/ 3", 0}, {2, "Pagina  1/ 3", 0},
    };
    for (const Passo& p : passi) {
        visore().Comand(p.pulsante)->click();
        EXPECT_EQ(caption(), p.caption);
        EXPECT_EQ(mostrata(), p.mostrata) << p.caption.toStdString();
        EXPECT_EQ(visore().pagina_cur, visore().pagina_idx + 1);
    }
}

TEST_F(Visore, PageKeysGoToTheNextThePreviousTheLastAndTheFirstPage) {
    visore().setAltezzaPagina(4080);
    costruisci(visore(), 100);
    // 100 lines at 28 a page make three full pages and one of 16; the captions below are
    // meaningless with another count, hence the assertion that stops the test.
    ASSERT_EQ(visore().num_pagine, 4);
    struct Passo {
        int tasto;
        QString caption;
    };
    const Passo passi[] = {{Qt::Key_PageDown, "Pagina  2/ 4"},
                           {Qt::Key_End, "Pagina  4/ 4"},
                           {Qt::Key_PageDown, "Pagina  4/ 4"},
                           {Qt::Key_PageUp, "Pagina  3/ 4"},
                           {Qt::Key_Home, "Pagina  1/ 4"}};
    for (const Passo& p : passi) {
        // The key goes to the page now on view, so each step also shows that the newly shown box
        // handles the keys.
        tasto(visore().editor1(visore().pagina_idx), p.tasto);
        EXPECT_EQ(caption(), p.caption);
        EXPECT_EQ(mostrata(), visore().pagina_idx);
    }
    // From a button of the bar as well.
    tasto(visore().Comand(0), Qt::Key_End);
    EXPECT_EQ(caption(), "Pagina  4/ 4");
}

TEST_F(Visore, OnePageReportDoesNotBrowse) {
    costruisci(visore(), 3);
    visore().avanti();
    visore().indietro();
    EXPECT_EQ(caption(), "Pagina  1/ 1");
    EXPECT_EQ(mostrata(), 0);
    EXPECT_EQ(visore().testo(0), "riga 1\r\nriga 2\r\nriga 3");
}

TEST_F(Visore, RebuildWithFewerPagesStopsAtTheNewLastPage) {
    visore().setAltezzaPagina(4080);
    costruisci(visore(), 100);
    visore().ultima();
    visore().setAltezzaPagina(4080);
    // 40 lines fill two pages, 28 + 12, while the viewer still stands on the fourth page of the
    // longer report; the build has to bring it back to the first.
    costruisci(visore(), 40);
    EXPECT_EQ(caption(), "Pagina  1/ 2");
    EXPECT_EQ(mostrata(), 0);
    visore().avanti();
    // The second step must be refused by the new page count, although a box for a third page is
    // still loaded.
    visore().avanti();
    EXPECT_EQ(caption(), "Pagina  2/ 2");
    EXPECT_EQ(mostrata(), 1);
    // The boxes of the longer report stay loaded, out of sight.
    EXPECT_EQ(visore().pagine_caricate(), 4);
}

TEST_F(Visore, MaximisedWindowShowsItsPageInCourierBetweenThePanels) {
    visore().setAltezzaPagina(4080);
    costruisci(visore(), 60);
    visore().avanti();
    // family() returns the name that was asked for, not the font found for it, so the check does
    // not depend on the fonts installed.
    EXPECT_EQ(visore().editor1(1)->font().family(), "courier new");
    finestra->showMaximized();
    QPlainTextEdit* due = visore().editor1(1);
    EXPECT_EQ(due->font().family(), "courier");
    EXPECT_EQ(due->font().pointSizeF(), 9.75);
    const int top = visore().Pan_titoli()->height();
    EXPECT_EQ(due->geometry(),
              QRect(0, top, visore().width(), visore().height() - top - visore().SSPanel1()->height()));
    // The first page keeps the font of the normal window until it is shown again.
    EXPECT_EQ(visore().editor1(0)->font().family(), "courier new");
    // Showing a page is what gives it the font of the current window state, so going back changes
    // the first box.
    visore().indietro();
    EXPECT_EQ(visore().editor1(0)->font().family(), "courier");
}

TEST_F(Visore, HintFollowsTheMouseOverTheButtonsAndHidesOverThePage) {
    costruisci(visore(), 3);
    QLabel* hint = visore().ipertesto();
    entra(visore().Comand(2));
    EXPECT_TRUE(hint->isVisibleTo(&visore()));
    EXPECT_EQ(hint->text(), " sfoglia indietro ");
    // The hint's x is compared with the button's x in the bar's coordinates, as the button need
    // not be a direct child of the bar.
    EXPECT_EQ(hint->x(), visore().Comand(2)->mapTo(visore().SSPanel1(), QPoint(0, 0)).x());
    entra(visore().Comand(3));
    EXPECT_EQ(hint->text(), " sfoglia avanti ");
    EXPECT_EQ(hint->x(), visore().Comand(3)->mapTo(visore().SSPanel1(), QPoint(0, 0)).x());
    // The viewport covers the text area of a QPlainTextEdit and receives the mouse there, so the
    // enter event goes to it and not to the editor.
    entra(visore().editor1(0)->viewport());
    EXPECT_FALSE(hint->isVisibleTo(&visore()));
}

// Regression: at 640 pixels the bar held its controls in one row wider than the window, and the
// browse buttons lay past its right edge; the page caption stood over the column heading's end.
TEST_F(Visore, AtSixHundredFortyPixelsEveryControlOfTheBarAndTheCaptionStayInView) {
    // Six boxes of 150 pixels need 900, more than the narrow window offers, so one row cannot hold
    // them.
    for (int i = 0; i < 6; ++i) {
        auto* controllo = new QComboBox(visore().pan_desk());
        controllo->setFixedWidth(150);
        visore().aggiungi_controllo(controllo);
    }
    // A control added to a window on view shows at the next turn of the event loop.
    QApplication::processEvents();
    costruisci(visore(), 60);
    visore().Prt_test3()->setText(QString(74, 'X'));
    for (const int larghezza : {640, 1280}) {
        finestra->resize(larghezza, 480);
        const QRect vista = visore().rect();
        const QRect barra = visore().SSPanel1()->geometry();
        EXPECT_TRUE(vista.contains(barra)) << larghezza;
        // Direct children only: the inner parts of a combo box are not controls of the bar. Hidden
        // children are found too, and must also lie inside it.
        for (QWidget* controllo : visore().pan_desk()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const QRect dove(controllo->mapTo(&visore(), QPoint(0, 0)), controllo->size());
            EXPECT_TRUE(barra.contains(dove)) << larghezza << " " << controllo->metaObject()->className();
        }
        // QRect::bottom() is the last row inside the rectangle, so one more is where the bar must
        // begin, with neither gap nor overlap.
        EXPECT_EQ(visore().editor1(0)->geometry().bottom() + 1, barra.top()) << larghezza;
        const QLabel* colonne = visore().Prt_test3();
        // Measures the text itself, since the label's width need not match the width of what it
        // draws.
        const QRect testo(colonne->pos(), QSize(colonne->fontMetrics().horizontalAdvance(colonne->text()),
                                                colonne->height()));
        EXPECT_FALSE(testo.intersects(visore().Prt_page()->geometry())) << larghezza;
        EXPECT_TRUE(vista.contains(visore().Prt_page()->geometry())) << larghezza;
    }
}

TEST_F(Visore, PrintRunsTheWindowsProcedureAndCloseShowsTheOpenerAgain) {
    visore().Comand(0)->click();
    EXPECT_EQ(stampe, 1);
    // A failing procedure is passed over.
    visore().setPulsanti(pulsanti([] { throw std::runtime_error("stampante spenta"); }));
    // The exception must not leave click(); if it did, the test would end here.
    visore().Comand(0)->click();
    ASSERT_FALSE(apertore->isVisible());
    // Becomes null when the window is destroyed, which the raw pointer could not tell.
    const QPointer<FinestraReport> guarded(finestra);
    visore().Comand(1)->click();
    // Read before the deferred delete below, while the closed window and its viewer still exist.
    EXPECT_TRUE(visore().in_chiusura);
    EXPECT_TRUE(apertore->isVisible());
    // deleteLater() only posts an event; sending the posted deletes here destroys the window
    // without running an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guarded.isNull());
}

TEST_F(Visore, CloseWhileABuildRunsWaitsForItsEnd) {
    const QPointer<FinestraReport> guarded(finestra);
    {
        // Marks a build as running for as long as it lives. The block around it matters: leaving
        // it ends the build and lets the waiting close go through.
        const FinestraReport::Lavoro lavoro = finestra->inizia_lavoro();
        ASSERT_TRUE(lavoro);
        // The refused second object is destroyed at the end of this statement and must not end the
        // first build, or the close() below would act at once.
        EXPECT_FALSE(finestra->inizia_lavoro()) << "a second build while one runs";
        finestra->close();
        EXPECT_FALSE(visore().in_chiusura);
        EXPECT_FALSE(apertore->isVisible());
    }
    EXPECT_TRUE(apertore->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guarded.isNull());
}

// The window-size item follows the main window, also while the report window unloads.
class VisoreNelFrame : public test::Frame {};

TEST_F(VisoreNelFrame, WindowSizeItemFollowsTheMainWindowAndUnloadingStopsTheLayout) {
    visore_pagine visore;
    QAction switch_size("&640x480 pixel");
    visore.setSwitchSize(&switch_size);
    visore.resize(800, 600);
    visore.show();
    window->setWindowState(Qt::WindowNoState);
    // The item's text is checked after a resize of the viewer, and each call uses a new size
    // because setting the same size again sends no resize event. The text names the state the
    // command leads to, so a normal window offers the full screen.
    visore.resize(820, 600);
    EXPECT_EQ(switch_size.text(), "&A tutto schermo");
    window->setWindowState(Qt::WindowMaximized);
    visore.resize(840, 600);
    EXPECT_EQ(switch_size.text(), "&640x480 pixel");

    const QRect prima = visore.editor1(0)->geometry();
    // From here a resize must still update the item but leave the page box where it was, hence the
    // geometry saved above.
    visore.in_chiusura = true;
    window->setWindowState(Qt::WindowNoState);
    visore.resize(700, 500);
    EXPECT_EQ(switch_size.text(), "&A tutto schermo");
    EXPECT_EQ(visore.editor1(0)->geometry(), prima);
}

}  // namespace
}  // namespace vestaro
