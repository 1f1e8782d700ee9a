/*
 * Drives the print preview dialog from the letter window's toolbar with real clicks and checks its
 * numbers, its drawing and what it hands back. Each test passes a step to anteprima, which runs it
 * while the dialog is open; after the dialog closes, the test looks at the letter window's pagina
 * and at the recorded print jobs. Confirming or printing stores the margins, cancelling drops
 * them, and the orientation is kept either way. Expected values follow from 283 twips a step and
 * the drawing's scale of 5.
 */
#include "letters/frm_ante.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "letters/tests/letters_fixture.h"
#include "tests/support/hover_hints.h"
#include "tests/support/user_input.h"

namespace vestaro::test {
namespace {

// The captured sheet: 12240 x 15120 twips portrait.
constexpr int kPaperWidth = 12240;
constexpr int kPaperHeight = 15120;

// Adds to the letters fixture the opening of the dialog and helpers that read and step its
// margins. Rows are 0 left, 1 right, 2 top, 3 bottom.
class Anteprima : public Posta {
protected:
    // Opens the dialog from the letter window's toolbar and runs step on it.
    void anteprima(frm_editor& w, const std::function<void(frm_ante&)>& step) {
        // The step is registered before the click because it runs while the click is still being
        // handled. The flag catches a dialog that did not open, where the step's own checks would
        // be skipped unnoticed.
        bool seen = false;
        whenShown<frm_ante>(step, &seen);
        w.Toolbar1_ButtonClick("anteprima");
        EXPECT_TRUE(seen);
    }
    static QStringList panels(const frm_ante& d) {
        QStringList out;
        for (const QLabel* panel : d.pnl_marg) out << panel->text();
        return out;
    }
    static void steps(frm_ante& d, int row, bool up, int count) {
        for (int i = 0; i < count; ++i) clickOn(up ? d.spin_marg[row]->su : d.spin_marg[row]->giu);
    }
};

TEST_F(Anteprima, DefaultMarginsShowAnInchInsideAPageAtOneFifth) {
    frm_editor& w = open();
    anteprima(w, [&](frm_ante& d) {
        EXPECT_EQ(d.windowTitle(), "Anteprima di Stampa");
        EXPECT_EQ(panels(d), (QStringList{"25 mm", "25 mm", "25 mm", "25 mm"}));
        EXPECT_TRUE(d.opt_orient[1]->isChecked());
        // 12240 / 5 = 2448 and 15120 / 5 = 3024.
        EXPECT_EQ(d.disegno().scala, 5);
        // Centred in the room right of the margins frame (3495 to 7815), and on the line 4115 high.
        EXPECT_EQ(d.disegno().pagina, QRect(3495 + (4320 - 2448) / 2, (4115 - 3024) / 2 + 1, 2448, 3024));
        // 1440 / 5 = 288 for the corner; the size is 9360 / 5 = 1872 by 12240 / 5 = 2448.
        EXPECT_EQ(d.area(), QRect(288, 288, (kPaperWidth - 2880) / 5, (kPaperHeight - 2880) / 5));
        // The same area in pixels at 15 twips each: 288 / 15 = 19.2, 1872 / 15 = 124.8 and 2448 /
        // 15 = 163.2, rounded.
        EXPECT_EQ(d.pct_work->geometry(), QRect(19, 19, 125, 163));
        EXPECT_EQ(d.pct_work->parentWidget(), d.pct_page);
        EXPECT_TRUE(d.SSFrame1->geometry().contains(d.pct_page->geometry().translated(d.SSFrame1->pos())));
        clickOn(d.cmd_annulla);
    });
    EXPECT_EQ(w.pagina, PaginaLettera{});
}

TEST_F(Anteprima, StepsGoByFiveMillimetresBetweenFiveAndAHundred) {
    frm_editor& w = open();
    anteprima(w, [&](frm_ante& d) {
        // Four steps down: 1440 - 4 * 283 = 308 twips, or 5.43 mm, and 308 / 5 = 61.6 puts the
        // area's left at 62.
        steps(d, 0, false, 4);
        EXPECT_EQ(d.pnl_marg[0]->text(), "5 mm");
        EXPECT_EQ(d.margini()[0], 308);
        EXPECT_EQ(d.area().left(), 62);
        EXPECT_EQ(sounds.beeps, 0);
        // A step beyond the limit beeps and leaves the margin as it was.
        steps(d, 0, false, 1);
        EXPECT_EQ(sounds.beeps, 1);
        EXPECT_EQ(d.margini()[0], 308);
        // Fifteen steps up: 1440 + 15 * 283 = 5685 twips, which the panel shows as 100 mm.
        steps(d, 3, true, 15);
        EXPECT_EQ(d.pnl_marg[3]->text(), "100 mm");
        EXPECT_EQ(d.margini()[3], 5685);
        // (15120 - 1440 - 5685) / 5 = 1599.
        EXPECT_EQ(d.area().height(), qRound((kPaperHeight - 1440 - 5685) / 5.0));
        steps(d, 3, true, 1);
        EXPECT_EQ(sounds.beeps, 2);
        EXPECT_EQ(d.pnl_marg[3]->text(), "100 mm");
        clickOn(d.cmd_ok);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(w.pagina.margin_left, 308);
    EXPECT_EQ(w.pagina.margin_bottom, 5685);
    EXPECT_EQ(w.pagina.margin_right, 1440);
    // The letter is laid out again for the new line width.
    // A left margin inside the edge the printer cannot reach starts at that edge (360 twips).
    EXPECT_EQ(w.txt->lineWrapColumnOrWidth(),
              qRound((kPaperWidth - 360 - 1440) / 15.0 + 2 * w.txt->document()->documentMargin()));
    // Opened again, the dialog starts from the margins confirmed before.
    anteprima(w, [&](frm_ante& d) {
        EXPECT_EQ(panels(d), (QStringList{"5 mm", "25 mm", "25 mm", "100 mm"}));
        clickOn(d.cmd_annulla);
    });
}

TEST_F(Anteprima, LandscapeLastsAfterAnnullaButTheMarginsDoNot) {
    frm_editor& w = open();
    anteprima(w, [&](frm_ante& d) {
        // Two steps take the top margin to 1440 + 566 = 2006 twips.
        steps(d, 2, true, 2);
        clickOn(d.opt_orient[0]);
        // The paper's sides change places, so the box is 15120 / 5 by 12240 / 5.
        EXPECT_EQ(d.disegno().pagina.size(), QSize(3024, 2448));
        // Width 12240 / 5 = 2448; height (12240 - 1440 - 2006) / 5 = 1758.8, rounded to 1759.
        EXPECT_EQ(d.area().size(),
                  QSize((kPaperHeight - 2880) / 5, qRound((kPaperWidth - 1440 - 2006) / 5.0)));
        clickOn(d.cmd_annulla);
    });
    EXPECT_EQ(printSurface().orientation(), PageOrientation::Landscape);
    EXPECT_EQ(w.pagina.page_orientation, PageOrientation::Landscape);
    EXPECT_EQ(w.pagina.margin_top, 1440);
    anteprima(w, [&](frm_ante& d) {
        EXPECT_TRUE(d.opt_orient[0]->isChecked());
        EXPECT_EQ(d.pnl_marg[2]->text(), "25 mm");
        clickOn(d.cmd_annulla);
    });
    // The next print is turned too.
    write(w, "lettera");
    w.mnuFileStampa_Click();
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs[0].orientation, PageOrientation::Landscape);
}

TEST_F(Anteprima, StampaCancelledKeepsTheDialogAndPrintedStoresTheMargins) {
    frm_editor& w = open();
    write(w, "Gentile signora");
    anteprima(w, [&](frm_ante& d) {
        steps(d, 0, true, 2);
        // The cancel answers one printer dialog; the second click on Stampa below goes through.
        dialogs.cancelPrint();
        clickOn(d.cmd_stampa);
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(printer.jobs.empty());
        // A cancelled print stores nothing: the new margin is still the dialog's own.
        EXPECT_EQ(w.pagina.margin_left, 1440);
        clickOn(d.cmd_stampa);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(w.pagina.margin_left, 1440 + 2 * 283);
    ASSERT_EQ(printer.jobs.size(), 1u);
    const PrintedRichText& part = printer.jobs[0].pages.at(0).richText.at(0);
    // Printed rectangles count from the printable area's corner; the offset turns them into
    // distances from the paper's edge.
    EXPECT_EQ(part.rect.left() + printer.offset.x(), 1440 + 2 * 283);
    EXPECT_EQ(part.lines.at(0).text, "Gentile signora");
}

TEST_F(Anteprima, MarginsThatLeaveNoRoomAreRefused) {
    // A narrow sheet: 7920 twips, where two 100 mm margins leave nothing.
    printer.area = QSizeF(7200, 14400);
    frm_editor& w = open();
    write(w, "lettera");
    anteprima(w, [&](frm_ante& d) {
        // Both side margins reach 5685 twips, together 11370 on a sheet 7920 wide, so the text
        // area is empty and its box hidden.
        steps(d, 0, true, 15);
        steps(d, 1, true, 15);
        EXPECT_FALSE(d.pct_work->isVisible());
        // The steps may have made sounds; cleared, the list holds just those of the refusal.
        sounds.played.clear();
        clickOn(d.cmd_ok);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(messages.last().text,
                  "I margini scelti non lasciano spazio al testo sul foglio della stampante.");
        EXPECT_EQ(soundNames(), QStringList{"MsgInfo"});
        // Emptied so that the text checked next can come only from the click on Stampa.
        messages.clear();
        clickOn(d.cmd_stampa);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(messages.last().text,
                  "I margini scelti non lasciano spazio al testo sul foglio della stampante.");
        clickOn(d.cmd_annulla);
    });
    EXPECT_TRUE(printer.jobs.empty());
    EXPECT_EQ(w.pagina, PaginaLettera{});
}

// With the pointer moved as a user moves it, each button's hint shows its text beside it, over no
// other control, and goes when the pointer leaves.
TEST_F(Anteprima, EachButtonsHintShowsWhileThePointerIsOverIt) {
    frm_editor& w = open();
    anteprima(w, [&](frm_ante& d) {
        EXPECT_TRUE(d.ipertesto->isHidden());
        const std::pair<QPushButton*, const char*> buttons[] = {
            {d.cmd_ok, " Conferma "}, {d.cmd_stampa, " Stampa "}, {d.cmd_annulla, " Annulla "}};
        for (const auto& [b, text] : buttons) {
            SCOPED_TRACE(text);
            pointAt(b);
            ASSERT_TRUE(d.ipertesto->isVisible());
            EXPECT_EQ(d.ipertesto->text(), text);
            // The helper names the controls the hint covers; joined into a string, a failure shows
            // which ones.
            EXPECT_EQ(controlsUnder(d.ipertesto, &d).join(", ").toStdString(), "");
        }
        pointAt(d.pct_page);
        EXPECT_TRUE(d.ipertesto->isHidden());
        clickOn(d.cmd_annulla);
    });
}

}  // namespace
}  // namespace vestaro::test
