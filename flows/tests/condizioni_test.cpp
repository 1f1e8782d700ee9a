/*
 * Drives the bank conditions panel inside the real money-flows window and checks what reaches the
 * tables open1 (rates with thresholds), open2 (value days) and caucc (reasons). Each fixture test
 * fills the tables first, opens the window, and then calls the panel's handlers directly:
 * Funz_con_Click chooses a condition table, reg_Click(3) starts a new row, reg_Click(0) saves and
 * reg_Click(1) deletes. Results are read back through SQL, the grid and the recorded messages. The
 * rows have to be written before the window opens, and an answer to a question has to be queued
 * before the click that asks it.
 */
#include "flows/condizioni.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>

#include "app/date_picker.h"
#include "app/shared_state.h"
#include "flows/tests/flows_fixture.h"
#include "tests/support/layout_audit.h"
#include "tests/support/layout_checks.h"
#include "tests/support/user_input.h"

namespace vestaro::test {
namespace {

const QString kConto = QStringLiteral("IT001");

// The Base role is the fill behind an edit field's text, which is where a refused value shows its
// colour.
QColor base(const QWidget* widget) { return widget->palette().color(QPalette::Base); }

// Gives each test one account that is also the account in the settings row, since the panel
// refuses to open when that setting is empty.
class Conditions : public Flows {
protected:
    void SetUp() override {
        Flows::SetUp();
        account(kConto);
        settings({{data::kTr9figNumerocc, kConto}});
    }

    // The window's conditions panel, opened as the menu does.
    Condizioni& panel(assegni& w) {
        // The panel is looked up after the menu action has run. The reference belongs to the
        // window, so it must not be used once the window is closed.
        w.menuItem("Contratto_cmd")->trigger();
        auto* p = w.Pan_condiz->findChild<Condizioni*>();
        EXPECT_NE(p, nullptr);
        return *p;
    }
    // Rows count from 1 here, as in Grid1_Click, while the table widget counts from 0: gridRow(p,
    // 1) reads item row 0. A cell with no item reads as an empty text, so blank cells can be
    // compared too.
    static QStringList gridRow(const Condizioni& p, int row) {
        QStringList cells;
        for (int c = 0; c < p.Grid1->columnCount(); ++c)
            cells << (p.Grid1->item(row - 1, c) ? p.Grid1->item(row - 1, c)->text() : QString());
        return cells;
    }
};

// The two readers treat the same text differently. A rate takes comma or point as its decimal mark
// and keeps the number it can read from the start, so "1.234,5" gives 1.234 and "10.000.000" gives
// 10. A threshold takes points as grouping and refuses decimals, so "10.000.000" gives 10000000
// and "10,5" gives nothing. Text without a number gives no value rather than 0, which keeps it
// apart from a typed "0".
TEST(ConditionTexts, RatesAndThresholdsReadOrAreRefused) {
    struct Case {
        const char* text;
        std::optional<double> rate;
        std::optional<double> threshold;
    };
    const Case cases[] = {
        {"0,5", 0.5, std::nullopt},          {"1.234,5", 1.234, std::nullopt}, {"0", 0, 0},
        {"abc", std::nullopt, std::nullopt}, {"10.000.000", 10, 10000000},     {"10,5", 10.5, std::nullopt},
        {"", std::nullopt, std::nullopt},    {"3,5%", 3.5, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(leggi_tasso(QString::fromUtf8(c.text)), c.rate);
        EXPECT_EQ(leggi_soglia(QString::fromUtf8(c.text)), c.threshold);
    }
}

// Zero is treated differently by field: a threshold of 0 is saved, while a rate of 0 is refused
// although leggi_tasso reads it. A refusal must leave open1 exactly as it was.
TEST_F(Conditions, TheEditorSavesWhatReadsAndRefusesTheRestNeverAsZero) {
    assegni& w = open();
    Condizioni& p = panel(w);
    ASSERT_FALSE(w.Pan_condiz->isHidden());
    EXPECT_FALSE(p.Image_condiz->pixmap().isNull());
    p.Funz_con_Click(0);
    EXPECT_EQ(p.Tit_Condiz->text(), "Tassi a Credito");
    p.reg_Click(3);
    ASSERT_FALSE(p.Fram_Tassi->isHidden());
    // The last two values are compared only for saved cases; in the refused ones they are fillers.
    struct Case {
        const char* threshold;
        const char* rate;
        const char* refusal;  // null: saved
        double massimo;
        double tasso;
    };
    // The order matters at the end: the last case is refused for its rate, and the colour check
    // after the loop looks at the field as that case left it.
    const Case cases[] = {
        {"10.000.000", "0,5", nullptr, 10000000, 0.5},
        {"0", "1.234,5", nullptr, 0, 1.234},
        {"10,5", "2", "importo nullo o non numerico", 0, 0},
        {"abc", "2", "importo nullo o non numerico", 0, 0},
        {"1000", "0", "tasso nullo", 0, 0},
        {"1000", "abc", "tasso nullo", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.threshold + std::string(" ") + c.rate);
        // Messages are cleared for each case so that a refusal from an earlier one can't satisfy
        // or spoil the checks.
        messages.clear();
        const QStringList before = rows("select * from open1");
        p.max->setText(QString::fromUtf8(c.threshold));
        p.tasso->setText(QString::fromUtf8(c.rate));
        p.riten->setText(QStringLiteral("12,5"));
        p.reg_Click(0);
        if (c.refusal) {
            EXPECT_EQ(messages.last().text, c.refusal);
            EXPECT_EQ(rows("select * from open1"), before);
            continue;
        }
        EXPECT_TRUE(messages.shown().empty());
        // The panel's list can be compared with the size of the whole table because this test
        // saves only credit conditions of one account. The editor is not reopened between cases,
        // so a save must leave it ready for another new row.
        ASSERT_EQ(p.righe().size(), before.size() + 1);
        // The grid's order says nothing about which row was saved last, so the new row is found by
        // the highest record number.
        const RigaCondizione& saved = *std::max_element(
            p.righe().begin(), p.righe().end(),
            [](const RigaCondizione& a, const RigaCondizione& b) { return a.record < b.record; });
        EXPECT_EQ(saved.massimo, c.massimo);
        EXPECT_DOUBLE_EQ(saved.tasso.toDouble(), c.tasso);
        EXPECT_DOUBLE_EQ(saved.riten.toDouble(), 12.5);
        // No date is set in this test, so the saved row carries the date the editor offered.
        EXPECT_EQ(rows("select conto, tipo, data from open1").last(), "IT001|c|2026-12-21");
    }
    EXPECT_EQ(base(p.tasso), QColor(0, 255, 255)) << "the refused rate turns light cyan";
}

// A click on a grid cell decides what the editor does next: modi[0] is 1 for a new row and 2 for
// changing the row chosen. Deleting depends on that choice, and so does the table a save would go
// to.
TEST_F(Conditions, AnotherTableClosesTheEditorAndDeletingNeedsARowChosen) {
    append(data::kOpen1File, {kConto, "c", QDate(2026, 1, 1), 0.0, 2.0, 0.0});
    append(data::kOpen1File, {kConto, "d", QDate(2026, 2, 1), 5000000.0, 9.5, QVariant()});
    assegni& w = open();
    Condizioni& p = panel(w);
    p.Funz_con_Click(0);
    EXPECT_EQ(gridRow(p, 1), (QStringList{"01-gen-2026", "", "2,00", ",00"}));
    // An empty threshold cell is a new row; the date cell edits the row.
    p.Grid1_Click(1, 1);
    EXPECT_EQ(p.modi[0], 1);
    p.Grid1_Click(1, 0);
    EXPECT_EQ(p.modi[0], 2);
    EXPECT_EQ(p.tasso->text(), "2,00");
    // Row 3 lies past the rows listed, so no record is chosen and record_scelto() is 0.
    p.Grid1_Click(3, 0);
    EXPECT_EQ(p.record_scelto(), 0u);
    p.reg_Click(1);
    EXPECT_TRUE(messages.shown().empty()) << "Cancella on a new row asks nothing and deletes nothing";
    EXPECT_EQ(rows("select * from open1").size(), 2);

    // Saved: the table buttons work again, and the debit table closes the credit editor.
    p.max->setText("100");
    p.tasso->setText("3");
    p.reg_Click(0);
    EXPECT_EQ(p.condiz_aperta, 0);
    p.Funz_con_Click(1);
    EXPECT_EQ(p.Tit_Condiz->text(), "Tassi a Debito");
    EXPECT_TRUE(p.Fram_Tassi->isHidden());
    EXPECT_TRUE(p.reg[0]->isHidden());
    // The handler is called although its button is hidden, to prove that the handler itself
    // refuses to save when the editor is closed.
    p.reg_Click(0);
    EXPECT_EQ(rows("select * from open1 where tipo = 'd'").size(), 1) << "nothing saved into the debit table";
    EXPECT_EQ(gridRow(p, 1), (QStringList{"01-feb-2026", "5.000.000", "9,50"}));

    // Choosing the debit row and deleting it after the question.
    p.Grid1_Click(1, 0);
    EXPECT_TRUE(p.riten->isHidden());
    // The question is asked inside reg_Click, so its answer must be waiting beforehand.
    messages.answer(msg::Yes);
    p.reg_Click(1);
    EXPECT_EQ(messages.last().text, "Si vuole eliminare la condizione selezionata");
    EXPECT_EQ(messages.last().title, " Attenzione : Tassi a Debito");
    EXPECT_TRUE(rows("select * from open1 where tipo = 'd'").isEmpty());
    // Two credit rows remain: the one appended at the start and the one saved with threshold 100.
    EXPECT_EQ(rows("select * from open1 where tipo = 'c'").size(), 2);
}

// The deviation is the gap between the two dates less the value days of the condition. The
// movement runs from 10 to 13 November, three days, so one value day leaves 2 and three value days
// leave 0, shown as an empty cell.
TEST_F(Conditions, ValueDaysAddTheirReasonOnceAndTheJournalFollowsThem) {
    movement(kConto, QDate(2026, 11, 10), QDate(2026, 11, 13), "Versamento", 1000, "A");
    assegni& w = open();
    Condizioni& p = panel(w);
    p.Funz_con_Click(2);
    EXPECT_EQ(p.Tit_Condiz->text(), "Valuta su Versamenti");
    p.reg_Click(3);
    ASSERT_FALSE(p.Fram_Valuta->isHidden());
    p.pnl_datada->setDate(QDate(2026, 1, 1));
    type(p.Causale, QStringLiteral("Versamento"));
    p.giorni->setText("1");
    p.reg_Click(0);
    // The list is not loaded again, and a reason differing in case is the same reason.
    type(p.Causale, QStringLiteral("VERSAMENTO"));
    p.reg_Click(0);
    EXPECT_EQ(rows("select causale, tipoc from caucc"), QStringList{"Versamento|v"});
    EXPECT_EQ(rows("select * from open2").size(), 2);

    // The click toggles the box, so it is made only while the value-date view is off; a second
    // call would otherwise switch it back. Opening the journal again makes it pick up the
    // condition just saved.
    const auto deviation = [&] {
        w.Movim_cmd_Click();
        if (!w.vista().per_valuta) w.vista().ChkValuta->click();
        return w.vista().giornale()->cella(0, 2);
    };
    EXPECT_EQ(deviation(), "2");

    // Three value days on the condition: the deviation follows.
    panel(w);
    p.Grid1_Click(1, 0);
    p.giorni->setText("3");
    p.reg_Click(0);
    EXPECT_EQ(deviation(), "");

    // An empty reason is refused.
    panel(w);
    p.reg_Click(3);
    // The text is not empty but starts with a blank, which is refused with the same message.
    type(p.Causale, QStringLiteral(" Bonifico"));
    p.reg_Click(0);
    EXPECT_EQ(messages.last().text, "Causale nulla o caratteri nulli iniziali");
    EXPECT_EQ(messages.last().title, " valuta su versamenti");
}

// The same reason exists for both kinds, "p" and "v". Removing it from the withdrawals list must
// take away the "p" row only, and the typed text matches it whatever its case.
TEST_F(Conditions, TheDeleteKeyRemovesAReasonFromTheList) {
    append(data::kCauccFile, {"Assegno", "p"});
    append(data::kCauccFile, {"Assegno", "v"});
    assegni& w = open();
    Condizioni& p = panel(w);
    p.Funz_con_Click(3);
    p.reg_Click(3);
    EXPECT_EQ(items(p.Causale), QStringList{"Assegno"});
    type(p.Causale, QStringLiteral("assegno"));
    messages.answer(msg::Yes);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // The key goes to the line edit because that is the part of an editable combo that receives
    // typing. sendEvent delivers at once and does not take ownership, so the event can live on the
    // stack.
    QCoreApplication::sendEvent(p.Causale->lineEdit(), &del);
    EXPECT_EQ(messages.last().text, "Si vuole eliminare la causale dall'elenco");
    EXPECT_EQ(rows("select causale, tipoc from caucc"), QStringList{"Assegno|v"});
    EXPECT_TRUE(items(p.Causale).isEmpty());
}

// The dates cover 300 days from 1 January, so the newest is day 299 after it, 27 October. Of the
// 500 matching rows 499 are listed. The row dated 2027 and the row of IT002 both carry "Bonifico",
// so finding only "Assegno" shows that neither got in.
TEST_F(Conditions, TheGridListsUpToTheGridsRowsAndNothingAfterThePeriodsEnd) {
    const auto t = dbase::DbfTable::open(table(data::kOpen2File));
    for (int i = 0; i < 500; ++i)
        t->append({kConto, "v", QDate(2026, 1, 1).addDays(i % 300), "Assegno", 2.0});
    t->append({kConto, "v", QDate(2027, 1, 1), "Bonifico", 1.0});
    t->append({QStringLiteral("IT002"), "v", QDate(2026, 1, 1), "Bonifico", 1.0});
    // Written out before the window opens, so that the panel finds the rows when it loads them.
    t->flush();
    assegni& w = open();
    Condizioni& p = panel(w);
    p.Funz_con_Click(2);
    EXPECT_EQ(p.righe().size(), 499);
    EXPECT_EQ(gridRow(p, 1), (QStringList{"27-ott-2026", "2", "Assegno"})) << "newest first";
    EXPECT_TRUE(p.Grid1->item(498, 0));
    for (const RigaCondizione& row : p.righe()) ASSERT_EQ(row.causale, "Assegno");
}

TEST_F(Conditions, ReasonsAndDatesAreReadWholeInBothLayouts) {
    condition(kConto, "v", QDate(1990, 1, 1), "Stipendio", 2);
    condition(kConto, "v", QDate(1990, 2, 1), "Versamento", 1);
    stato().segnale = 1;
    // Widths mean something only once the window is shown and laid out, which is also why settle()
    // runs before each group of measurements.
    ASSERT_TRUE(showActive(window.get()));
    for (const QSize size : {QSize(641, 481), QSize(1280, 1000)}) {
        SCOPED_TRACE(size.width());
        window->resize(size);
        assegni& w = open();
        Condizioni& p = panel(w);
        p.Funz_con_Click(2);
        settle();
        // The date column held "01-gen-1990" on two lines, as "01-" and "gen-1990".
        const int dates = p.Grid1->columnWidth(0);
        for (int row = 0; row < 2; ++row)
            EXPECT_LE(textWidth(p.Grid1, p.Grid1->item(row, 0)->text()) + 8, dates);
        EXPECT_LE(textWidth(p.Grid1, "Dalla data") + 8, dates);
        for (int row : {1, 2}) {
            p.Grid1_Click(row, 0);
            settle();
            QLineEdit* reason = p.Causale->lineEdit();
            SCOPED_TRACE(reason->text().toStdString());
            // The reason box showed "tipendio" and "samento": its text scrolled in a box too narrow.
            EXPECT_LE(textWidth(reason, reason->text()) + 4, reason->width());
            EXPECT_LE(textWidth(p.pnl_datada, p.pnl_datada->text()) + 4,
                      p.pnl_datada->contentsRect().width());
            const QStringList faults = difetti_layout(p.Fram_Valuta);
            EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
        }
        // Closes the panel before its window, so the next size starts from a newly opened one.
        p.Funz_con_Click(5);
        w.close();
        QCoreApplication::processEvents();
    }
}

// The account still exists in its table; only the setting that names the current one is emptied.
// The menu action is triggered directly because panel() expects to find a panel.
TEST_F(Conditions, WithoutAnAccountThePanelIsRefused) {
    settings({{data::kTr9figNumerocc, QString()}});
    assegni& w = open();
    w.menuItem("Contratto_cmd")->trigger();
    EXPECT_EQ(messages.last().text, "Selezionare o Registrare un Conto Corrente");
    EXPECT_EQ(messages.last().title, " Attenzione ");
    EXPECT_TRUE(w.Pan_condiz->isHidden());
}

}  // namespace
}  // namespace vestaro::test
