/*
 * Checks the frame in which a journal entry is typed, edited, saved and deleted, and the reading
 * of its amount. Two table tests call the amount functions directly; the others share a fixture
 * that fills the tables, opens the journal, drives the widgets with clicks and mouse events, then
 * reads the tables back as rows joined by "|". Answers to message boxes are queued before the
 * action that asks, and the recorded messages are cleared before they are counted.
 * stato().modo_reg tells the two modes of the frame apart: 1 for a new entry, 2 for an edit of a
 * stored one.
 */
#include "ledger/registrazione.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <optional>

#include "app/Form1.h"
#include "app/date_picker.h"
#include "app/families/aiuto_contestuale.h"
#include "app/families/pannello_immagine.h"
#include "data/agenda_tables.h"
#include "ledger/PanAgenda.h"
#include "ledger/desk2.h"
#include "ledger/scadenze.h"
#include "ledger/tests/ledger_fixture.h"
#include "platform/dbase/connection.h"
#include "tests/support/layout_checks.h"
#include "tests/support/scripted_help.h"
#include "tests/support/user_input.h"

namespace vestaro::test {
namespace {

using Entries = Ledger;

// Background that a refused save gives to the field at fault. Nothing in these tests expects it to
// fade, so loops over several cases reset the palette themselves.
const QColor kCyan(0, 255, 255);
// Shown when the entry being edited is no longer in homebil at the moment of the save.
const QString kScomparsa = QString::fromUtf8("la registrazione selezionata non esiste più");
// Asked after a pending entry is saved. A settled entry is saved without it, which is why many
// tests click Fatto first and queue no answer.
const QString kDomanda = QStringLiteral("Si desidera riportare la registrazione in SCADENZE ?");

// --- The amount as the save reads it ----------------------------------------------------------------

dbase::FieldDef field(int width, int decimals) {
    // The width is that of the whole field, so sign, point and decimals all take their share of
    // it.
    return {QStringLiteral("importo"), dbase::FieldType::Numeric, width, decimals};
}

// One position is kept for the sign, and decimals also cost the point: width 12 with 2 decimals
// leaves 12 - 1 - 3 = 8 whole digits. The result stops at fifteen digits because a double holds
// every whole number of that size exactly.
TEST(EntryAmount, LargestFitsTheFieldAndFifteenDigits) {
    EXPECT_EQ(importo_massimo(field(16, 0)), 999999999999999.0);
    EXPECT_EQ(importo_massimo(field(10, 0)), 999999999.0);
    EXPECT_EQ(importo_massimo(field(12, 2)), 99999999.0);  // "-99999999.00"
    // The width alone would allow 18 digits; the fifteen-digit cap decides here.
    EXPECT_EQ(importo_massimo(field(19, 0)), 999999999999999.0);
    // The sign takes the single position, so no digit fits and the largest amount is zero.
    EXPECT_EQ(importo_massimo(field(1, 0)), 0.0);
}

// Dots and blanks count as grouping and are dropped, so "1.250.000" reads as 1250000. A comma
// makes the text no number at all, which gives zero and Mancante. A negative amount is also
// Mancante but keeps its value and text, while one above the limit is TroppoGrande.
TEST(EntryAmount, TextsReadAsTheSaveReadsThem) {
    const double largest = 999999999999999.0;
    const struct {
        const char* text;
        EsitoImporto esito;
        double valore;
        // The text the reading hands back for the box: the plain number without grouping, or "0"
        // for unreadable text. "1e400" overflows a double, so there the typed text is kept and the
        // value is 0.
        const char* shown;
    } cases[] = {
        {"1.250.000", EsitoImporto::Valido, 1250000, "1250000"},
        {"1250000", EsitoImporto::Valido, 1250000, "1250000"},
        {" 12 000", EsitoImporto::Valido, 12000, "12000"},
        {"999.999.999.999.999", EsitoImporto::Valido, largest, "999999999999999"},
        {"1,5", EsitoImporto::Mancante, 0, "0"},
        {"1.250,00", EsitoImporto::Mancante, 0, "0"},
        {"", EsitoImporto::Mancante, 0, "0"},
        {"abc", EsitoImporto::Mancante, 0, "0"},
        {"0", EsitoImporto::Mancante, 0, "0"},
        {"-500", EsitoImporto::Mancante, -500, "-500"},
        {"1.000.000.000.000.000", EsitoImporto::TroppoGrande, 1e15, "1000000000000000"},
        {"1e400", EsitoImporto::TroppoGrande, 0, "1e400"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ImportoLetto letto = leggi_importo(QString::fromUtf8(c.text), largest);
        EXPECT_EQ(letto.esito, c.esito);
        // Exact comparison of doubles is sound here: the expected values are whole numbers no
        // larger than 1e15, below the 2^53 up to which doubles have no gaps between integers.
        EXPECT_EQ(letto.valore, c.valore);
        EXPECT_EQ(letto.testo, QString::fromUtf8(c.shown));
    }
}

// --- The entry frame --------------------------------------------------------------------------------

void pressAt(QWidget* widget, const QPoint& at, Qt::MouseButton button) {
    // Only the press is made, with no release after it, so this reaches handlers that act on the
    // press; a QPushButton would not report a click from it.
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(at), widget->mapToGlobal(QPointF(at)), button, button,
                      Qt::NoModifier);
    // sendEvent runs the handler before it returns. If the handler opens a modal dialog, this call
    // does not come back until the dialog is closed.
    QApplication::sendEvent(widget, &event);
}

void moveOver(QWidget* widget) {
    // No button is held. Sent directly, the move also reaches a widget without mouse tracking,
    // which would get no such event from a real pointer.
    QMouseEvent event(QEvent::MouseMove, QPointF(3, 3), widget->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A left press on a grid cell, as the user clicks it (row from 0).
void pressCell(Home& home, int row, int column) {
    // visualRect answers in viewport coordinates, so the press has to go to the viewport and not
    // to the table around it. Rows below the last entry work too, as long as the grid has them.
    const QRect cell = home.vista().Grid1->visualRect(home.vista().griglia()->index(row, column));
    pressAt(home.vista().Grid1->viewport(), cell.center(), Qt::LeftButton);
}

// Picks a day in the date picker that a right press on the panel opens.
void pick(DatePanel* panel, const QDate& day) {
    // The timer must be set before the press: the press blocks inside the modal picker, and it is
    // the picker's own event loop that fires the timer. The day is captured by value.
    QTimer::singleShot(0, [day] {
        auto* picker = qobject_cast<Form1*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        // Emitting the calendar's signal picks the day without finding its cell, so the month on
        // display does not matter.
        emit picker->Calendar1->clicked(day);
    });
    pressAt(panel, QPoint(3, 3), Qt::RightButton);
}

// The journal of holder 1, "Anna", on a chart of Casa/Affitto and Auto/Bollo.
class EntryFrame : public Entries {
protected:
    // Tests count on these exact records: "Carla" is a holder not in the list, and the chart has
    // four records, two chapters marked "c" and two items marked "v".
    void fill() {
        holder(1, "Anna");
        holder(2, "Bruno");
        settings(1, 2);
        chart("Casa", "c");
        chart("Auto", "c");
        chart("Affitto", "v");
        chart("Bollo", "v");
    }
    // For tests that start with an empty journal. Those that need entries call fill() and entry()
    // first and open the journal afterwards, so that the grid loads them.
    Home& openFilled() {
        fill();
        return openJournal();
    }
    static Registrazione& frame(Home& home) { return *home.registrazione(); }
    // click() runs the save before it returns, so a test can check tables and messages on the next
    // line. An answer to the deadline question must already be queued.
    static void save(Home& home) { frame(home).shut[Registrazione::kSalva]->click(); }

    // A new entry typed into the frame.
    static void typeEntry(Home& home, const QString& amount, const QString& chapter = QStringLiteral("Casa"),
                          const QString& item = QStringLiteral("Affitto")) {
        // Date, side, note and settled state are left as they are, so a test sets those itself.
        // Chapter and item are typed, not chosen from the list, and may therefore be names the
        // chart lacks.
        type(home.Capitoli, chapter);
        type(home.Voci, item);
        frame(home).importo->setText(amount);
    }

    // One string per entry, in the column order of the query, with "-" where a note, residuo or
    // saldacc is unset. The query has no "order by": the expected lists follow the order in which
    // the table returns its rows.
    QStringList journal() const {
        return rows(
            "select datareg, importo, daravere, capitolo, voce, fatto, tit, note, residuo, saldacc "
            "from homebil");
    }
    QStringList deadlines() const { return rows("select scadenza, argom, spunta from agesca3"); }
    // Writes the deadline straight to the table, without the frame or its question. It makes the
    // day a busy one, which changes what a later save does.
    void deadline(const QDate& day, const QString& argom) const {
        append(data::kAgesca3File, {day, argom, {}, QStringLiteral("0")});
    }
};

TEST_F(EntryFrame, OpeningIsRefusedWithoutAnOpenJournalOrAListedHolder) {
    fill();
    // The ledger is opened without its journal, so the first refusal is about the journal and not
    // about the holder.
    Home& home = open();
    home.Nuovareg->click();
    EXPECT_EQ(messages.last().text,
              "Occorre aprire la Prima Nota prima di iniziare la registrazione delle scritture");
    // Opens the journal, so that the refusals below can come only from the holder.
    home.inc_cmd_Click();
    struct Case {
        const char* holder;
        const char* message;
    };
    const Case cases[] = {
        {"", "Occorre indicare il Titolare del centro di Costo"},
        {"Carla", "selezionare un Titolare fra quelli in elenco o confermare quello nuovo indicato"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holder);
        // Messages and sounds add up over the whole test; clearing them makes the count of one
        // below belong to this case.
        messages.clear();
        sounds.played.clear();
        type(home.Titolare, c.holder);
        home.Nuovareg->click();
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.last().text, c.message);
        EXPECT_EQ(messages.last().style, msg::OkOnly);
        EXPECT_EQ(messages.last().title, kAppTitle);
        EXPECT_EQ(soundNames(), QStringList{"MsgInfo"});
        EXPECT_TRUE(home.FramReg->isHidden());
    }
    // A listed name in another case opens it.
    type(home.Titolare, "anna");
    // Upper and lower case do not matter when the holder is looked up: "anna" finds "Anna".
    home.Nuovareg->click();
    EXPECT_FALSE(home.FramReg->isHidden());
}

TEST_F(EntryFrame, NewEntryIsAPendingIncomeOfTodayUnderAShorterGrid) {
    Home& home = openFilled();
    // A window wide enough for the frame's two rows.
    home.client()->resize(1200, 800);
    // Called directly so that the layout follows the new size before anything is measured.
    home.Form_Resize();
    // Typed before opening, so that the empty chapter checked below proves that opening clears it.
    type(home.Capitoli, "Casa");
    home.Nuovareg->click();
    Registrazione& f = frame(home);
    EXPECT_FALSE(home.FramReg->isHidden());
    EXPECT_EQ(home.FramReg->title(), " Registrazione del ");
    EXPECT_EQ(home.vista().Grid1->height(), VistaPrimaNota::altezzaGriglia(true));
    // Today is 21 December 2026 in these tests; a new entry starts on that day.
    EXPECT_EQ(f.pnl_datareg->text(), "21-dic-2026");
    EXPECT_EQ(f.importo->text(), "");
    EXPECT_EQ(home.Capitoli->currentText(), "");
    // "A" is the income side and "D" the expense side. A pending income shows happy.bmp, a pending
    // expense sad.bmp.
    EXPECT_EQ(f.Daravere->text(), "A");
    EXPECT_EQ(f.immagine(), "happy.bmp");
    EXPECT_FALSE(f.Fatto->icon().isNull());
    EXPECT_EQ(f.stato_fatto(), Registrazione::StatoFatto::DaSaldare);
    EXPECT_EQ(stato().modo_reg, 1);
    EXPECT_TRUE(messages.shown().empty());
    // Open already: another new entry leaves the frame as it is.
    type(home.Capitoli, "Auto");
    home.Nuovareg->click();
    // Opening clears the chapter, so "Auto" would be gone if the second click had started the
    // frame afresh.
    EXPECT_EQ(home.Capitoli->currentText(), "Auto");
}

TEST_F(EntryFrame, OpeningTheFrameKeepsTheJournalViewsWidth) {
    Home& home = openFilled();
    home.client()->resize(1200, 800);
    home.Form_Resize();
    // Measured before the frame opens, since the test is about the frame not widening the panel
    // that holds it.
    const int width = home.PanGrid->width();
    home.Nuovareg->click();
    EXPECT_EQ(home.PanGrid->width(), width);
    EXPECT_LE(home.FramReg->width(), width);
}

// Regression: in the main window's normal layout the frame was some 750 pixels wide on its two rows,
// beside a journal of 460, so that its buttons, the note and the settled toggle lay off the window.
TEST_F(EntryFrame, AtSixFortyTheFrameWrapsOntoThreeRowsAndTheGridGivesThemUp) {
    // The window has to be really on screen: the checks below rely on isVisible() and on geometry
    // that the layout has settled.
    ASSERT_TRUE(showActive(window.get()));
    // Resizing only starts the new layout; settle() lets it finish before positions are read.
    const auto lay_out = [this](const QSize& size) {
        window->resize(size);
        settle();
    };
    // The main window's normal layout.
    lay_out(QSize(641, 481));
    Home& home = openFilled();
    settle();
    // Taken with the frame still closed, as the height the panel must keep once the grid has
    // shrunk.
    const int panel = home.PanGrid->height();
    clickOn(home.Nuovareg);
    ASSERT_TRUE(home.FramReg->isVisible());
    // The name has 26 characters and left(25) drops the last one. It is still wider than the box,
    // which the hint check further down needs.
    const QString chapter = QStringLiteral("Manutenzione straordinaria");
    type(home.Capitoli, chapter.left(25));
    settle();
    Registrazione& f = frame(home);
    // Every control of the frame whole inside the window, the note under the others.
    for (QWidget* control :
         std::initializer_list<QWidget*>{f.pnl_datareg, f.importo, f.Daravere, f.Fatto, home.Capitoli,
                                         home.Voci, f.Note, f.shut[0], f.shut[1], f.shut[2]})
        EXPECT_EQ(notWhole(control), "");
    EXPECT_LE(home.PanGrid->width() + home.pannelloImmagine()->width(), 641);
    // bottom() is the last pixel row inside a box, top + height - 1, so a control that starts
    // directly beneath it passes.
    EXPECT_GE(f.Note->y(), home.Capitoli->geometry().bottom());
    EXPECT_GE(home.Capitoli->y(), f.importo->geometry().bottom());
    // The frame is taller than its own height: the grid gives up as much, the panel keeps its height.
    EXPECT_GT(home.FramReg->height(),
              VistaPrimaNota::altezzaGriglia(false) - VistaPrimaNota::altezzaGriglia(true));
    // The grid goes below its usual height with an open frame, because the third row of controls
    // needs more room than two.
    EXPECT_LT(home.vista().Grid1->height(), VistaPrimaNota::altezzaGriglia(true));
    EXPECT_EQ(home.PanGrid->height(), panel);
    // Grid and frame share a fixed height between them: what one gains the other loses. The sum is
    // compared again after the window is enlarged.
    const int journal = home.vista().Grid1->height() + home.FramReg->height();
    // A chapter wider than its box shows whole in its hint.
    EXPECT_EQ(home.Capitoli->toolTip(), chapter.left(25));
    // Maximised the frame is back on its two rows at its own height.
    lay_out(QSize(1280, 1000));
    EXPECT_EQ(home.vista().Grid1->height(), VistaPrimaNota::altezzaGriglia(true));
    // Back on two rows, the note sits higher than the chapter box; on three rows it was underneath
    // it.
    EXPECT_LT(f.Note->y(), home.Capitoli->y());
    EXPECT_EQ(home.vista().Grid1->height() + home.FramReg->height(), journal);
}

// The picture depends on both toggles: a settled entry shows check.bmp whatever its side, and only
// a pending one shows the face of its side.
TEST_F(EntryFrame, TogglesShowTheSideAndTheSettledState) {
    Home& home = openFilled();
    home.Nuovareg->click();
    Registrazione& f = frame(home);
    f.Daravere->click();
    EXPECT_EQ(f.Daravere->text(), "D");
    EXPECT_EQ(f.immagine(), "sad.bmp");
    f.Fatto->click();
    EXPECT_EQ(f.stato_fatto(), Registrazione::StatoFatto::Saldata);
    EXPECT_EQ(f.immagine(), "check.bmp");
    // This turns the side back to "A" while the check mark hides it; the happy face after the next
    // Fatto click shows that the change was kept.
    f.Daravere->click();
    EXPECT_EQ(f.immagine(), "check.bmp");
    f.Fatto->click();
    EXPECT_EQ(f.stato_fatto(), Registrazione::StatoFatto::DaSaldare);
    EXPECT_EQ(f.immagine(), "happy.bmp");
}

TEST_F(EntryFrame, SaveAddsTheEntryAndKeepsTheFrameForTheNextOne) {
    Home& home = openFilled();
    home.Nuovareg->click();
    Registrazione& f = frame(home);
    home.vista().Opz[0]->click();  // a filter the save returns to its default
    // "Gas" is not in the chart, so this save also has to add it there as an item of type "v".
    typeEntry(home, "1.250.000", "Casa", "Gas");
    f.Note->setPlainText(QString::fromUtf8("bolletta di dicembre, però"));
    // A new entry starts as a pending income, so one click on each toggle makes it a settled
    // expense.
    f.Daravere->click();
    f.Fatto->click();
    save(home);

    EXPECT_TRUE(messages.shown().empty()) << "a settled entry makes no deadline offer";
    EXPECT_EQ(
        journal(),
        QStringList{QString::fromUtf8("2026-12-21|1250000|D|Casa|Gas|1|1|bolletta di dicembre, però|-|-")});
    EXPECT_EQ(rows("select vox, tipo from piano where vox = 'Gas'"), QStringList{"Gas|v"});
    EXPECT_EQ(gridRows(home), QStringList{"21-dic-2026|1.250.000|D|Sì||Nota|Casa|Gas"});
    // Income, expenses and balance: 0 - 1.250.000 gives -1.250.000.
    EXPECT_EQ(totals(home), (QStringList{"L. 0", "L. 1.250.000", "-L. 1.250.000"}));
    EXPECT_TRUE(home.vista().Opz[0]->isChecked());
    EXPECT_TRUE(home.vista().Opz[1]->isChecked());
    // Ready for the next entry: chapter, item and side stay, the rest starts again pending.
    EXPECT_FALSE(home.FramReg->isHidden());
    EXPECT_EQ(stato().modo_reg, 1);
    EXPECT_EQ(f.importo->text(), "");
    EXPECT_EQ(f.Note->toPlainText(), "");
    EXPECT_EQ(f.pnl_datareg->text(), "21-dic-2026");
    EXPECT_EQ(home.Capitoli->currentText(), "Casa");
    EXPECT_EQ(home.Voci->currentText(), "Gas");
    EXPECT_EQ(f.Daravere->text(), "D");
    EXPECT_EQ(f.stato_fatto(), Registrazione::StatoFatto::DaSaldare);
    EXPECT_EQ(f.immagine(), "sad.bmp");

    // The same new names again add no chart record.
    f.importo->setText("10");
    // The save put the frame back to pending, so it takes another click to settle this entry and
    // avoid the deadline question. Chapter and item are still "Casa" and "Gas" from the first
    // save.
    f.Fatto->click();
    save(home);
    EXPECT_EQ(journal().size(), 2);
    EXPECT_EQ(rows("select vox from piano where vox = 'Gas'").size(), 1);
}

TEST_F(EntryFrame, SaveRefusesAMissingHolderChapterItemOrAmountWritingNothing) {
    Home& home = openFilled();
    home.Nuovareg->click();
    Registrazione& f = frame(home);
    struct Case {
        const char* holder;
        const char* chapter;
        const char* item;
        const char* amount;
        const char* message;
        const char* title;
        // The widget expected to turn cyan, which is the one the user has to correct.
        QWidget* field;
    };
    // Each case spoils one field and leaves the others valid, so the message can only come from
    // that field. A name with a leading blank, such as " Anna" or " Casa", is refused like an
    // empty one.
    const Case cases[] = {
        {"", "Casa", "Affitto", "100", "indicare un Titolare di COSTO", " Titolare di COSTO mancante",
         home.Titolare},
        {" Anna", "Casa", "Affitto", "100", "indicare un Titolare di COSTO", " Titolare di COSTO mancante",
         home.Titolare},
        {"Anna", "", "Affitto", "100", "indicare il capitolo di bilancio", " Capitolo di Bilancio mancante",
         home.Capitoli},
        {"Anna", " Casa", "Affitto", "100", "indicare il capitolo di bilancio",
         " Capitolo di Bilancio mancante", home.Capitoli},
        {"Anna", "Casa", "", "100", "scegliere la voce di bilancio", " Voce di Bilancio mancante", home.Voci},
        {"Anna", "Casa", "Affitto", "", "inserire l'importo del movimento", " Importo mancante", f.importo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        messages.clear();
        sounds.played.clear();
        type(home.Titolare, c.holder);
        typeEntry(home, c.amount, c.chapter, c.item);
        save(home);
        ASSERT_EQ(messages.shown().size(), 1u) << "no deadline offer before the checks pass";
        EXPECT_EQ(messages.last().text, c.message);
        EXPECT_EQ(messages.last().title, c.title);
        EXPECT_EQ(messages.last().style, msg::Information);
        EXPECT_EQ(soundNames(), QStringList{"MsgInfo"});
        EXPECT_EQ(c.field->palette().color(QPalette::Base), kCyan);
        // Two cases in a row can share a field, so the colour has to go; otherwise the second
        // would pass on the colour left by the first.
        c.field->setPalette(QPalette());
    }
    EXPECT_TRUE(journal().isEmpty());
    // Still the four records of fill(): a refused save adds nothing to the chart.
    EXPECT_EQ(rows("select * from piano").size(), 4);
    EXPECT_TRUE(deadlines().isEmpty());
}

// A holder deleted while the frame is open leaves no current holder: an entry must not be written
// for nobody.
TEST_F(EntryFrame, SaveAfterTheHoldersDeletionIsRefusedEvenWithANameTyped) {
    Home& home = openFilled();
    home.Nuovareg->click();
    // Deleting a holder asks two questions, and both answers must be queued before the click.
    messages.answer(msg::Yes).answer(msg::Yes);
    home.cmd_cancella->click();
    // A name in the box is not enough: "Carla" was never confirmed as a holder, so the save has no
    // one to write the entry for.
    type(home.Titolare, "Carla");
    typeEntry(home, "100");
    frame(home).Fatto->click();
    save(home);
    EXPECT_EQ(messages.last().text, "indicare un Titolare di COSTO");
    EXPECT_TRUE(journal().isEmpty());
}

TEST_F(EntryFrame, AmountTextsThroughTheSave) {
    Home& home = openFilled();
    home.Nuovareg->click();
    Registrazione& f = frame(home);
    // The limit is fifteen nines, the same cap that importo_massimo puts on wide fields.
    const QString tooLarge =
        QString::fromUtf8("importo troppo grande: il massimo registrabile è L. 999.999.999.999.999");
    struct Case {
        const char* text;
        const char* stored;  // the amount written, none when refused
        const char* shown;   // the box after the save's reading (empty after a save: the next entry)
        QString message;
    };
    // The cases run in order on one open frame, and the first three are saved. The journal
    // therefore holds 0, 1, 2 and then 3 entries as they go.
    const Case cases[] = {
        {"1.250.000", "1250000", "", {}},
        {"950", "950", "", {}},
        {"999.999.999.999.999", "999999999999999", "", {}},
        {"1,5", nullptr, "0", "inserire l'importo del movimento"},
        {"", nullptr, "0", "inserire l'importo del movimento"},
        {"-500", nullptr, "-500", "inserire l'importo del movimento"},
        {"1.000.000.000.000.000", nullptr, "1000000000000000", tooLarge},
        {"99999999999999999999", nullptr, "100000000000000000000", tooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        messages.clear();
        const QStringList before = journal();
        // The item is named after the number of entries so far. The refused cases all try "Voce
        // 3", so its absence from the chart at the end shows that a refusal adds no item.
        typeEntry(home, QString::fromUtf8(c.text), "Casa", QStringLiteral("Voce %1").arg(before.size()));
        // A successful save returns the frame to pending and a refused one leaves it settled, so
        // the state is tested first; a blind click would undo it after a refusal.
        if (f.stato_fatto() == Registrazione::StatoFatto::DaSaldare)
            f.Fatto->click();  // settled: no deadline offer
        save(home);
        // Twenty nines cannot be held exactly by a double and round up to 1e20, hence the 21-digit
        // text in the last case.
        EXPECT_EQ(f.importo->text(), c.shown);
        if (c.stored) {
            EXPECT_TRUE(messages.shown().empty());
            ASSERT_EQ(journal().size(), before.size() + 1);
            // Section 1, counted from 0, is importo, the second column of the journal query.
            EXPECT_EQ(journal().last().section('|', 1, 1), c.stored);
        } else {
            ASSERT_EQ(messages.shown().size(), 1u);
            EXPECT_EQ(messages.last().text, c.message);
            EXPECT_EQ(f.importo->palette().color(QPalette::Base), kCyan);
            EXPECT_EQ(journal(), before);
            f.importo->setPalette(QPalette());
        }
    }
    // A refused amount added no item to the chart either.
    EXPECT_EQ(rows("select vox from piano where tipo = 'v'"),
              (QStringList{"Affitto", "Bollo", "Voce 0", "Voce 1", "Voce 2"}));
}

TEST_F(EntryFrame, SelectingAnEntryShowsItsFieldsAndSavingEditsItKeepingResiduoAndSaldacc) {
    fill();
    // The last two values are residuo and saldacc, which the frame does not show. A residuo unlike
    // the amount lets the test tell which of them fills the box.
    entry(QDate(2026, 12, 5), 750000, "D", "Casa", "Affitto", "0", 1, "pagare entro il 20", 300000, "Y");
    entry(QDate(2026, 12, 1), 40, "Z", "Auto", "Bollo", "1", 1);
    Home& home = openJournal();
    Registrazione& f = frame(home);
    // The grid lists the latest day first, so row 0 is the entry of 5 December. The row kept in
    // riga_sel is 1 for it.
    pressCell(home, 0, 0);
    EXPECT_FALSE(home.FramReg->isHidden());
    EXPECT_EQ(stato().modo_reg, 2);
    EXPECT_EQ(stato().riga_sel, 1);
    EXPECT_EQ(f.pnl_datareg->text(), "05-dic-2026");
    EXPECT_EQ(f.importo->text(), "750000") << "the whole amount, not what is left of it";
    EXPECT_EQ(f.Daravere->text(), "D");
    EXPECT_EQ(f.immagine(), "sad.bmp");
    EXPECT_EQ(home.Capitoli->currentText(), "Casa");
    EXPECT_EQ(home.Voci->currentText(), "Affitto");
    EXPECT_EQ(f.Note->toPlainText(), "pagare entro il 20");
    EXPECT_TRUE(home.vista().Grid1->selectionModel()->isRowSelected(0));

    // The second has no note and an odd side: its own fields, shown as an expense.
    pressCell(home, 1, 0);
    EXPECT_EQ(f.Note->toPlainText(), "");
    EXPECT_EQ(f.Daravere->text(), "D");
    EXPECT_EQ(f.immagine(), "check.bmp");
    EXPECT_EQ(f.stato_fatto(), Registrazione::StatoFatto::Saldata);
    f.importo->setText("45");
    save(home);
    EXPECT_TRUE(messages.shown().empty());
    // The save writes the side as the frame shows it, so the stored "Z" becomes "D" although only
    // the amount was changed.
    EXPECT_EQ(journal(), (QStringList{"2026-12-05|750000|D|Casa|Affitto|0|1|pagare entro il 20|300000|Y",
                                      "2026-12-01|45|D|Auto|Bollo|1|1|-|-|-"}));

    // The first edited: residuo and saldacc stay.
    pressCell(home, 0, 0);
    f.importo->setText("800.000");
    f.Fatto->click();
    save(home);
    EXPECT_EQ(journal().first(), "2026-12-05|800000|D|Casa|Affitto|1|1|pagare entro il 20|300000|Y");
    EXPECT_EQ(stato().modo_reg, 1);
    // Zero means that no stored entry is selected, so another save would add one instead of
    // changing this one.
    EXPECT_EQ(f.selezionata(), 0u);
}

TEST_F(EntryFrame, ClickOnAnEmptyDateCellStartsANewEntryOnlyWhileTheFrameIsClosed) {
    fill();
    entry(QDate(2026, 12, 5), 100, "D", "Casa", "Affitto", "0", 1);
    Home& home = openJournal();
    // Row 3 lies below the single entry, so its date cell is empty.
    pressCell(home, 3, 0);
    EXPECT_FALSE(home.FramReg->isHidden());
    EXPECT_EQ(stato().modo_reg, 1);
    // With the frame open, a press on a stored entry still switches to it; only the press on an
    // empty row that follows is ignored.
    pressCell(home, 0, 0);
    ASSERT_EQ(stato().modo_reg, 2);
    pressCell(home, 3, 0);
    EXPECT_EQ(stato().modo_reg, 2) << "an open frame keeps its entry";
    EXPECT_EQ(frame(home).importo->text(), "100");
}

TEST_F(EntryFrame, NoteColumnShowsTheNoteInItsPopupAndNothingForAnEntryWithout) {
    fill();
    entry(QDate(2026, 12, 5), 100, "D", "Casa", "Affitto", "0", 1, "prima riga\nseconda riga");
    entry(QDate(2026, 12, 1), 200, "D", "Casa", "Affitto", "0", 1);
    Home& home = openJournal();
    QString title, caption, text;
    bool readOnly = false;
    int shown = 0;
    // Must be called before each press: the popup is modal, and the timer reads and closes it from
    // inside its event loop. Without the closing press on Frame1 the test would hang in pressCell.
    const auto watch = [&] {
        QTimer::singleShot(0, [&] {
            auto* popup = qobject_cast<desk2*>(QApplication::activeModalWidget());
            // No popup is the expected outcome for the entry without a note; the count then stays
            // as it was.
            if (!popup) return;
            ++shown;
            title = popup->windowTitle();
            caption = popup->Label1->text();
            text = popup->Text1->toPlainText();
            readOnly = popup->Text1->isReadOnly();
            pressAt(popup->Frame1, QPoint(2, 2), Qt::LeftButton);
        });
    };
    watch();
    pressCell(home, 0, 5);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(title, "Nota");
    EXPECT_EQ(caption, "Note");
    EXPECT_EQ(text, "prima riga\nseconda riga");
    EXPECT_TRUE(readOnly);
    EXPECT_TRUE(home.FramReg->isHidden()) << "the note column selects nothing";

    watch();
    pressCell(home, 1, 5);
    // No dialog ran an event loop this time, so the timer is still waiting. It has to fire here,
    // while the local variables it refers to exist, to show that no popup is open.
    QCoreApplication::processEvents();
    EXPECT_EQ(shown, 1);
}

TEST_F(EntryFrame, DeleteAsksThenRemovesTheEntryAndOffersTheDaysDeadlines) {
    fill();
    entry(QDate(2026, 12, 5), 100, "D", "Casa", "Affitto", "0", 1);
    entry(QDate(2026, 12, 6), 200, "A", "Auto", "Bollo", "1", 1);
    deadline(QDate(2026, 12, 5), "Affitto: Spesa Lit. 100");
    Home& home = openJournal();
    Registrazione& f = frame(home);
    // Row 1 is the entry of 5 December, since the later day comes first.
    pressCell(home, 1, 0);
    ASSERT_EQ(f.importo->text(), "100");

    // A No must leave both entries in place and the frame on its selection, because the next click
    // deletes the same entry.
    messages.answer(msg::No);
    f.shut[Registrazione::kElimina]->click();
    EXPECT_EQ(messages.last().text, "Si vuole eliminare la scrittura selezionata");
    EXPECT_EQ(messages.last().title, " preparazione della Prima Nota");
    EXPECT_EQ(messages.last().style, msg::YesNo);
    EXPECT_EQ(journal().size(), 2);

    messages.clear();
    // The first Yes confirms the deletion; the second accepts the look at that day's deadlines,
    // which opens the panel.
    messages.answer(msg::Yes).answer(msg::Yes);
    f.shut[Registrazione::kElimina]->click();
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.last().text, "Si desidera verificare le SCADENZE in data 05-dic-2026");
    EXPECT_EQ(journal(), QStringList{"2026-12-06|200|A|Auto|Bollo|1|1|-|-|-"});
    EXPECT_EQ(gridColumn(home, 1), QStringList{"200"});
    EXPECT_FALSE(home.scadenze()->pannello()->isHidden());
    EXPECT_EQ(home.scadenze()->pannello()->Grid2->item(0, 1)->text(), "Affitto: Spesa Lit. 100");
    // The frame holds a new pending income of today; chapter and item stay.
    EXPECT_EQ(stato().modo_reg, 1);
    EXPECT_EQ(f.pnl_datareg->text(), "21-dic-2026");
    EXPECT_EQ(f.importo->text(), "");
    EXPECT_EQ(f.Daravere->text(), "A");
    EXPECT_EQ(f.immagine(), "happy.bmp");
    EXPECT_EQ(home.Voci->currentText(), "Affitto");

    // Nothing selected now: nothing is asked or deleted.
    messages.clear();
    f.shut[Registrazione::kElimina]->click();
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(journal().size(), 1);
}

// A reload made the frame's entry a new one, or left the grid's current row on another entry:
// saving the edit added a copy of it.
TEST_F(EntryFrame, AReloadDuringAnEditKeepsTheEntrySoTheSaveChangesItAndAddsNone) {
    // Each action reloads the grid in its own way. The "Auto" filter even leaves out the edited
    // entry, which belongs to "Casa", so the save cannot rely on the grid's current row to find
    // it.
    const std::pair<const char*, std::function<void(Home&)>> reloads[] = {
        {"status filter", [](Home& home) { home.vista().Opz[0]->click(); }},
        {"chapter filter",
         [](Home& home) {
             home.vista().Opz[2]->click();
             choose(home.vista().SelCap, "Auto");
         }},
        {"re-sort by item", [](Home& home) { home.toolbarButton("voci")->trigger(); }},
        {"period change", [](Home& home) { pick(home.pnl_dadata, QDate(2026, 11, 15)); }},
        {"the same holder picked again", [](Home& home) { choose(home.Titolare, "Anna"); }},
    };
    for (const auto& [what, reload] : reloads) {
        SCOPED_TRACE(what);
        // Restarts the fixture by hand to give each case fresh tables and a fresh window.
        // References to the window's objects from the previous case are dead after this, so they
        // are fetched again below. The last SetUp is matched by the framework's own TearDown.
        TearDown();
        SetUp();
        fill();
        entry(QDate(2026, 12, 5), 100, "D", "Casa", "Affitto", "0", 1);
        entry(QDate(2026, 12, 6), 200, "D", "Auto", "Bollo", "0", 1);
        entry(QDate(2026, 12, 7), 300, "D", "Casa", "Luce", "1", 1);
        Home& home = openJournal();
        Registrazione& f = frame(home);
        // Third row, latest day first: the entry of 5 December with amount 100.
        pressCell(home, 2, 0);
        ASSERT_EQ(f.importo->text(), "100");
        reload(home);
        EXPECT_EQ(stato().modo_reg, 2);
        f.importo->setText("150");
        // The entry is still pending, so the save asks the deadline question.
        messages.answer(msg::No);
        save(home);
        EXPECT_EQ(journal(), (QStringList{"2026-12-05|150|D|Casa|Affitto|0|1|-|-|-",
                                          "2026-12-06|200|D|Auto|Bollo|0|1|-|-|-",
                                          "2026-12-07|300|D|Casa|Luce|1|1|-|-|-"}));
    }
}

TEST_F(EntryFrame, AnotherHolderPickedDuringAnEditMakesTheFrameANewEntryOfThatHolder) {
    fill();
    entry(QDate(2026, 12, 5), 100, "D", "Casa", "Affitto", "1", 1);
    Home& home = openJournal();
    pressCell(home, 0, 0);
    choose(home.Titolare, "Bruno");
    // An entry belongs to its holder, so changing the holder cuts the frame's link to the stored
    // one.
    EXPECT_EQ(stato().modo_reg, 1);
    messages.answer(msg::No);
    save(home);
    // Anna's entry is untouched. Bruno's copy keeps date, amount, side, chapter and item but is
    // pending, with fatto 0 where the original has 1.
    EXPECT_EQ(journal(), (QStringList{"2026-12-05|100|D|Casa|Affitto|1|1|-|-|-",
                                      "2026-12-05|100|D|Casa|Affitto|0|2|-|-|-"}));
}

TEST_F(EntryFrame, SavingAnEntryDeletedMeanwhileSaysSoAndWritesNothing) {
    fill();
    entry(QDate(2026, 12, 5), 100, "D", "Casa", "Affitto", "0", 1);
    entry(QDate(2026, 12, 6), 200, "D", "Casa", "Affitto", "0", 1);
    Home& home = openJournal();
    Registrazione& f = frame(home);
    pressCell(home, 1, 0);
    {
        // Deletes the entry through a second connection, so the frame still holds a selection that
        // no longer exists in the table.
        auto other = dbase::Connection::open(dbase.path());
        other->execute("delete from homebil where importo = 100");
        other->close();
    }
    // An item missing from the chart, to show that the check for the vanished entry comes before
    // anything is added there.
    type(home.Voci, "Nuova voce");
    f.importo->setText("150");
    sounds.played.clear();
    save(home);
    ASSERT_EQ(messages.shown().size(), 1u) << "no deadline offer";
    EXPECT_EQ(messages.last().text, kScomparsa);
    EXPECT_EQ(soundNames(), QStringList{"MsgInfo"});
    EXPECT_EQ(journal(), QStringList{"2026-12-06|200|D|Casa|Affitto|0|1|-|-|-"});
    EXPECT_TRUE(rows("select * from piano where vox = 'Nuova voce'").isEmpty());
    EXPECT_TRUE(deadlines().isEmpty());
    // The grid has been read again, so the deleted entry is gone from it as well.
    EXPECT_EQ(gridColumn(home, 1), QStringList{"200"});
    // The frame keeps what was typed, now as a new entry.
    EXPECT_EQ(stato().modo_reg, 1);
    EXPECT_EQ(f.importo->text(), "150");
}

TEST_F(EntryFrame, SavedPendingEntryBecomesADeadlineAtOnceOnAFreeDay) {
    Home& home = openFilled();
    home.Nuovareg->click();
    Registrazione& f = frame(home);
    pick(f.pnl_datareg, QDate(2026, 12, 28));
    EXPECT_EQ(f.pnl_datareg->text(), "28-dic-2026");
    typeEntry(home, "950");
    f.Daravere->click();
    messages.answer(msg::Yes);
    save(home);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text, kDomanda);
    // The text is built from item, side and amount: "Affitto", "Spesa" for side "D", then 950.
    // With no other deadline on the day it is written at once and the panel stays closed.
    EXPECT_EQ(deadlines(), QStringList{"2026-12-28|Affitto: Spesa Lit. 950|0"});
    EXPECT_TRUE(home.scadenze()->pannello()->isHidden());
    EXPECT_EQ(journal(), QStringList{"2026-12-28|950|D|Casa|Affitto|0|1|-|-|-"});

    // An income of a large amount, answered No: no deadline.
    typeEntry(home, "1.250.000", "Lavoro", "Stipendio");
    // The side stayed at "D" after the save above, so this click turns it back to income.
    f.Daravere->click();
    messages.answer(msg::No);
    save(home);
    EXPECT_EQ(deadlines().size(), 1);
    EXPECT_EQ(journal().size(), 2);
}

TEST_F(EntryFrame, SavedPendingEntryOnABusyDayGoesThroughThePanel) {
    fill();
    deadline(QDate(2026, 12, 21), "Gas");
    Home& home = openJournal();
    home.Nuovareg->click();
    Registrazione& f = frame(home);
    typeEntry(home, "1.250.000", "Lavoro", "Stipendio");
    messages.answer(msg::Yes);
    save(home);
    // The day already has a deadline, so the Yes opens the panel on it and writes nothing yet.
    PanAgenda& panel = *home.scadenze()->pannello();
    ASSERT_FALSE(panel.isHidden());
    EXPECT_EQ(panel.TopGrid2[1]->text(), "Scadenze in data 21-dic-2026");
    EXPECT_EQ(panel.Grid2->item(0, 1)->text(), "Gas");
    EXPECT_EQ(deadlines(), QStringList{"2026-12-21|Gas|0"}) << "the panel's buttons say how";
    EXPECT_EQ(journal().size(), 1) << "the entry is saved while the panel is open";
    // The frame moved on to the next entry; the panel adds the offered one on its own day.
    pick(f.pnl_datareg, QDate(2027, 1, 10));
    panel.NewSca[PanAgenda::kNuova]->click();
    // The new deadline falls on 21 December, the day of the saved entry, although the frame was
    // moved to 10 January in between. Side "A" gives "Incasso", and the amount is grouped in
    // thousands.
    EXPECT_EQ(deadlines(),
              (QStringList{"2026-12-21|Gas|0", "2026-12-21|Stipendio: Incasso Lit. 1.250.000|0"}));
    EXPECT_TRUE(panel.isHidden());
}

TEST_F(EntryFrame, EntryDatedOutsideThePeriodIsSavedAndLeavesTheGrid) {
    Home& home = openFilled();
    home.Nuovareg->click();
    Registrazione& f = frame(home);
    // 1 June 2027 lies outside the period the journal shows. The save does not refuse such a date;
    // the entry is stored and the grid simply does not list it.
    pick(f.pnl_datareg, QDate(2027, 6, 1));
    typeEntry(home, "10");
    f.Fatto->click();
    save(home);
    EXPECT_EQ(journal().size(), 1);
    EXPECT_TRUE(gridRows(home).isEmpty());
}

TEST_F(EntryFrame, CloseHidesTheFrameRestoresTheGridAndTheFilters) {
    Home& home = openFilled();
    home.Nuovareg->click();
    // Switches one filter off, so that the ticks checked below show that closing restores it.
    home.vista().Opz[1]->click();
    frame(home).shut[Registrazione::kChiudi]->click();
    EXPECT_TRUE(home.FramReg->isHidden());
    EXPECT_EQ(home.vista().Grid1->height(), VistaPrimaNota::altezzaGriglia(false));
    EXPECT_TRUE(home.vista().Opz[0]->isChecked());
    EXPECT_TRUE(home.vista().Opz[1]->isChecked());
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(EntryFrame, ButtonHintsShowOverTheButtonsAndHideOverTheFrame) {
    Home& home = openFilled();
    home.Nuovareg->click();
    Registrazione& f = frame(home);
    // Buttons and hint texts share one index, so reordering one list without the other breaks the
    // pairing.
    for (size_t i = 0; i < f.shut.size(); ++i) {
        moveOver(f.shut[i]);
        EXPECT_FALSE(f.ipertesreg->isHidden());
        EXPECT_EQ(f.ipertesreg->text(), home.suggerimenti_reg()[i]);
        // The hint goes when the frame itself receives a move, not when the button is left.
        moveOver(home.FramReg);
        EXPECT_TRUE(f.ipertesreg->isHidden());
    }
}

// Regression: "Cancella registrazione" lay over the note box. With the pointer moved as a user
// moves it, each button's hint lies over no field of the frame and goes when the pointer leaves.
TEST_F(EntryFrame, ButtonHintsLieOverNoFieldAndGoWithThePointer) {
    Home& home = openFilled();
    // Unlike the test above, this one needs the window on screen, because it moves the pointer and
    // compares real positions.
    Frame::window->Activate();
    Frame::window->show();
    clickOn(home.Nuovareg);
    Registrazione& f = frame(home);
    QCoreApplication::processEvents();
    // Rectangles are taken in screen coordinates, so widgets with different parents can be
    // compared.
    const auto onScreen = [](const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
    for (size_t i = 0; i < f.shut.size(); ++i) {
        SCOPED_TRACE(i);
        pointAt(f.shut[i]);
        ASSERT_TRUE(f.ipertesreg->isVisible());
        EXPECT_EQ(f.ipertesreg->text(), home.suggerimenti_reg()[i]);
        std::vector<const QWidget*> fields{f.Note, f.importo, f.Daravere, f.Fatto, home.Capitoli, home.Voci};
        // The buttons count as fields too, so a hint may not cover its own button or its
        // neighbours.
        for (const QPushButton* button : f.shut) fields.push_back(button);
        for (const QWidget* field : fields)
            if (field->isVisible())
                EXPECT_FALSE(onScreen(field).intersects(onScreen(f.ipertesreg)))
                    << field->objectName().toStdString();
    }
    pointAt(f.Note);
    EXPECT_FALSE(f.ipertesreg->isVisible());
}

TEST_F(EntryFrame, RightPressOnTheSideOrSettledButtonInHelpModeOpensItsPage) {
    Home& home = openFilled();
    home.Nuovareg->click();
    Registrazione& f = frame(home);
    // Must exist before the presses, as it records the help pages they open.
    ScriptedHelp help;
    for (QPushButton* button : {f.Daravere, f.Fatto}) {
        // -1 switches help mode on. A help press ends it and sets 0, so it has to be set again for
        // each button.
        stato().modo_aiuto = -1;
        pressAt(button, QPoint(3, 3), Qt::RightButton);
        EXPECT_EQ(stato().modo_aiuto, 0);
    }
    QList<int> opened;
    for (const ScriptedHelp::Page& page : help.shown) opened.append(page.context);
    // Both buttons lead to the same help page, context 20.
    EXPECT_EQ(opened, (QList<int>{20, 20}));
    EXPECT_EQ(f.Daravere->text(), "A") << "the help press toggles nothing";
    EXPECT_EQ(f.stato_fatto(), Registrazione::StatoFatto::DaSaldare);
}

}  // namespace
}  // namespace vestaro::test
