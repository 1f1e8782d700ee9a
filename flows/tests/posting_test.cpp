/*
 * Drives the dialog that ties a bank, cash or card movement to a household ledger entry, then
 * reads the tables back to see what was written. Each test seeds ledger rows with entry, fills a
 * movement in the journal window and hands post a function that works the dialog. Inside it,
 * Grid1_Click picks a listed entry or out_Click(1) starts a new one, and Ok_Click(0) writes. The
 * checks after post compare whole rows as text, so a change to either table shows. Answers to
 * message boxes are set before post, because the questions come up while the dialog is running.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include "flows/gridfut.h"
#include "flows/tests/entry_fixture.h"
#include "ledger/Home.h"
#include "ledger/prima_nota.h"
#include "ledger/vista_prima_nota.h"

namespace vestaro {
namespace {

// The account's journal open, a withdrawal of the amount typed in a new entry.
class Posting : public test::EntryWindow {
protected:
    // Follows the order the window needs: journal, entry panel, register command, then the fields.
    // The last argument of type makes the movement a withdrawal, which the tables store as D; the
    // income test leaves it out and gets A. The entry is returned by reference, so a test can
    // change the amount and post again.
    RegistraMovimento& withdrawal(const QString& amount) {
        assegni& w = openJournal();
        RegistraMovimento& e = entryOf(w);
        e.mov_Click(RegistraMovimento::kRegistra);
        type(e, amount, QStringLiteral("Assegno"), true);
        return e;
    }
    // Turns each listed entry into its displayed cells joined by a bar, so one comparison covers
    // the order, the formatting and the empty cells.
    static QStringList listed(const gridfut& d) {
        QStringList out;
        for (const Preventivo& p : d.preventivi()) out << celle_preventivo(p).join(QLatin1Char('|'));
        return out;
    }
};

// Takes one entry of 100000 through two postings: 40000 leaves 60000 due and the entry open, then
// 60000 brings it to 0 and marks it settled.
TEST_F(Posting, APendingExpenseSettledInPartThenInFull) {
    entry(QDate(2026, 12, 1), 100000, "D", "0", 1);
    // The dot groups thousands: the dialog and the account row both show 40000.
    RegistraMovimento& e = withdrawal(QStringLiteral("40.000"));
    post(e, [](gridfut& d) {
        EXPECT_EQ(d.windowTitle(), " Preventivi nel Bilancio di Mario");
        EXPECT_EQ(listed(d), QStringList{"01/12/2026|100.000||D|Casa|Affitto"});
        // Grid rows count from 1 here, so this picks the first listed entry. As 40000 is less than
        // the 100000 due, the dialog proposes part payment.
        d.Grid1_Click(1);
        EXPECT_TRUE(d.vista_registrazione());
        EXPECT_EQ(d.modo_reg, 2);
        EXPECT_EQ(d.fatto_fut, kSaldoParziale);
        EXPECT_EQ(d.immagine(), "sad.bmp");
        EXPECT_EQ(d.Datareg->text(), "21/12/2026");
        EXPECT_EQ(d.importo->text(), "40000");
        EXPECT_EQ(d.saldo->text(), "100000");
        // The chapter belongs to the entry already in the ledger, so it can't be edited while
        // settling it.
        EXPECT_FALSE(d.Capitolo->isEnabled());
        d.Ok_Click(0);
    });
    EXPECT_TRUE(messages.shown().empty()) << messages.texts().join(QLatin1Char('/')).toStdString();
    // The row keeps its full amount of 100000 but takes the posting date. The last three values
    // are the settled flag, the holder and what is still due: 100000 - 40000 = 60000.
    EXPECT_EQ(ledgerRows(), QStringList{"2026-12-21|100000|D|Casa|Affitto|0|1|60000"});
    EXPECT_EQ(accountRows(), QStringList{"IT001|2026-12-21|2026-12-21|Assegno|40000|D|-|-|B"});

    // What is left is what the next withdrawal pays: settled in full.
    e.importo->setText(QStringLiteral("60000"));
    post(e, [](gridfut& d) {
        d.Grid1_Click(1);
        EXPECT_EQ(d.fatto_fut, kSaldoTotale);
        EXPECT_EQ(d.residuo->text(), "60000");
        d.Ok_Click(0);
    });
    // The second payment updates the same ledger row, while the account gains a second movement.
    EXPECT_EQ(ledgerRows(), QStringList{"2026-12-21|100000|D|Casa|Affitto|1|1|0"});
    EXPECT_EQ(accountRows().size(), 2);
    EXPECT_EQ(accountRows().value(1), "IT001|2026-12-21|2026-12-21|Assegno|60000|D|-|-|B");
}

// The entry has 60000 left of 100000 and the movement is 80000, so the dialog asks before going
// on. The same posting is answered No, then Yes.
TEST_F(Posting, MoreThanIsDueIsAskedAndNoLeavesTheListWithNothingWritten) {
    entry(QDate(2026, 12, 1), 100000, "D", "0", 1, 60000);
    RegistraMovimento& e = withdrawal(QStringLiteral("80000"));
    messages.answer(msg::No);
    post(e, [](gridfut& d) {
        d.Grid1_Click(1);
        // After No the registration view doesn't open, and leaving through out_Click(0) gives
        // outcome 0.
        EXPECT_FALSE(d.vista_registrazione());
        d.out_Click(0);
        EXPECT_EQ(d.esito_fut, 0);
    });
    EXPECT_EQ(messages.last().text,
              QString::fromUtf8("l'importo dovuto è inferiore a quello indicato nell'operazione bancaria"));
    EXPECT_EQ(messages.last().style, msg::YesNo | msg::Exclamation);
    EXPECT_TRUE(accountRows().isEmpty());
    EXPECT_EQ(ledgerRows(), QStringList{"2026-12-01|100000|D|Casa|Affitto|0|1|60000"});

    // Yes settles it in full, never below nothing; switching to part payment does not change that.
    messages.answer(msg::Yes);
    post(e, [](gridfut& d) {
        d.Grid1_Click(1);
        EXPECT_EQ(d.fatto_fut, kSaldoTotale);
        // 60000 - 80000 would be -20000, yet the row below ends with 0 due and the settled flag at
        // 1, even with the dialog in part mode.
        d.Fatto_MouseDown();
        EXPECT_EQ(d.fatto_fut, kSaldoParziale);
        d.Ok_Click(0);
    });
    EXPECT_EQ(ledgerRows(), QStringList{"2026-12-21|100000|D|Casa|Affitto|1|1|0"});
    EXPECT_EQ(accountRows().size(), 1);
}

// A movement can settle only an entry of its own sign. Here an income of 30000 is refused against
// the expense in row 1 and accepted for row 2, within one dialog run.
TEST_F(Posting, ASignMismatchIsRefusedThenAMatchingEntryRegisters) {
    entry(QDate(2026, 12, 2), 50000, "D", "0", 1);
    // The empty braces leave the amount still due unset, which ledgerRows shows as a dash. This
    // entry has the earlier date but comes second in the grid, so the row numbers below don't
    // follow ascending dates.
    entry(QDate(2026, 12, 1), 30000, "A", "0", 1, {}, QStringLiteral("Stipendi"), QStringLiteral("Luce"));
    assegni& w = openJournal();
    RegistraMovimento& e = entryOf(w);
    e.mov_Click(RegistraMovimento::kRegistra);
    type(e, QStringLiteral("30000"), QStringLiteral("Stipendio"));
    post(e, [this](gridfut& d) {
        d.Grid1_Click(1);
        // The refusal leaves the dialog on its list with the outcome at 0, so another row can be
        // tried without reopening it.
        EXPECT_EQ(messages.last().text,
                  "Il segno dell'operazione bancaria non coincide con quello contabile");
        EXPECT_EQ(messages.last().title, "Registrazione in Bilancio annullata");
        EXPECT_EQ(d.esito_fut, 0);
        EXPECT_FALSE(d.vista_registrazione());
        d.Grid1_Click(2);
        EXPECT_EQ(d.immagine(), "happy.bmp");
        EXPECT_EQ(d.fatto_fut, kSaldoTotale);
        d.Ok_Click(0);
        EXPECT_EQ(d.esito_fut, 1);
    });
    EXPECT_EQ(ledgerRows(), (QStringList{"2026-12-02|50000|D|Casa|Affitto|0|1|-",
                                         "2026-12-21|30000|A|Stipendi|Luce|1|1|0"}));
    EXPECT_EQ(accountRows(), QStringList{"IT001|2026-12-21|2026-12-21|Stipendio|30000|A|-|-|B"});
}

// With no pending entry to choose, the dialog creates one. modo_reg is 1 for a new entry and 2 for
// an existing one.
TEST_F(Posting, ANewLedgerEntryFromTheMovementIsWrittenSettledEvenInPartMode) {
    RegistraMovimento& e = withdrawal(QStringLiteral("12.500"));
    post(e, [this](gridfut& d) {
        EXPECT_TRUE(d.preventivi().isEmpty());
        d.out_Click(1);
        EXPECT_TRUE(d.vista_registrazione());
        EXPECT_EQ(d.modo_reg, 1);
        EXPECT_EQ(d.Capitolo->count(), 2);
        EXPECT_EQ(d.Voce->count(), 2);
        // A chapter beginning with a blank is refused and the dialog stays.
        d.Capitolo->setEditText(QStringLiteral(" Casa"));
        d.Voce->setEditText(QStringLiteral("Luce"));
        d.Ok_Click(0);
        EXPECT_EQ(messages.last().text, "indicare il capitolo di bilancio");
        EXPECT_EQ(d.esito_fut, 0);
        // Only the chapter is typed again: the item entered before the refusal is still there and
        // reaches the ledger row.
        d.Capitolo->setEditText(QStringLiteral("Casa"));
        d.Note->setPlainText(QStringLiteral("bolletta"));
        // This switches to part payment, as the picture shows, but an entry created from the
        // movement is covered by it in full: the row is written with flag 1 and 0 due.
        d.Fatto_MouseDown();
        EXPECT_EQ(d.immagine(), "sad.bmp");
        d.Ok_Click(0);
    });
    EXPECT_EQ(ledgerRows(), QStringList{"2026-12-21|12500|D|Casa|Luce|1|1|0"});
    EXPECT_EQ(rows(QStringLiteral("select note, saldacc from homebil")), QStringList{"bolletta|-"});
    EXPECT_EQ(accountRows(), QStringList{"IT001|2026-12-21|2026-12-21|Assegno|12500|D|-|-|B"});
}

// Covers two ways out without Ok: leaving after an entry was picked, and cancelling from the list.
// Both tables must stay as they were.
TEST_F(Posting, ClosingOrCancellingTheDialogWritesNothing) {
    entry(QDate(2026, 12, 1), 100000, "D", "0", 1);
    RegistraMovimento& e = withdrawal(QStringLiteral("40000"));
    post(e, [](gridfut& d) { d.Grid1_Click(1); });
    post(e, [](gridfut& d) { d.out_Click(0); });
    EXPECT_TRUE(accountRows().isEmpty());
    EXPECT_EQ(ledgerRows(), QStringList{"2026-12-01|100000|D|Casa|Affitto|0|1|-"});
    // The entry stays open for another try.
    EXPECT_EQ(e.importo->text(), "40000");
}

// A posting writes to two tables, so a failure in one must leave no trace in the other. The ledger
// row has to keep its old date and its unset remainder.
TEST_F(Posting, APostingWhoseMovementWriteFailsLeavesBothTablesAsTheyWereAndSaysSo) {
    entry(QDate(2026, 12, 1), 100000, "D", "0", 1);
    RegistraMovimento& e = withdrawal(QStringLiteral("40000"));
    // The failure has to be on while the dialog runs, since the write happens inside Ok_Click.
    failMovements = true;
    post(e, [](gridfut& d) {
        d.Grid1_Click(1);
        d.Ok_Click(0);
    });
    failMovements = false;
    // Exactly one message is expected, and the test stops here otherwise, because the checks that
    // follow read the last one.
    ASSERT_EQ(messages.shown().size(), 1u) << messages.texts().join(QLatin1Char('/')).toStdString();
    EXPECT_EQ(messages.last().style, msg::Critical);
    EXPECT_TRUE(messages.last().text.contains(QLatin1String("t96mov"), Qt::CaseInsensitive))
        << messages.last().text.toStdString();
    EXPECT_TRUE(messages.last().text.endsWith(QString::fromUtf8("Nulla è stato registrato.")))
        << messages.last().text.toStdString();
    EXPECT_TRUE(accountRows().isEmpty());
    EXPECT_EQ(ledgerRows(), QStringList{"2026-12-01|100000|D|Casa|Affitto|0|1|-"});
    // Once the disk takes writes again the same posting goes through.
    post(e, [](gridfut& d) {
        d.Grid1_Click(1);
        d.Ok_Click(0);
    });
    EXPECT_EQ(ledgerRows(), QStringList{"2026-12-21|100000|D|Casa|Affitto|0|1|60000"});
    EXPECT_EQ(accountRows().size(), 1);
}

// Changing the holder in the dialog moves the whole posting: the list, the ledger entry, the cash
// row and the current holder of the application.
TEST_F(Posting, AnotherHolderChosenInTheDialogGetsTheEntryAndTheCash) {
    entry(QDate(2026, 12, 1), 9000, "D", "0", 1);
    entry(QDate(2026, 12, 3), 7000, "D", "0", 2, {}, QStringLiteral("Casa"), QStringLiteral("Luce"));
    assegni& w = openJournal(&assegni::MCassa_Click);
    RegistraMovimento& e = entryOf(w);
    e.mov_Click(RegistraMovimento::kRegistra);
    // type gets no withdrawal flag here. After these two clicks the cash row carries D, which
    // matches the sign of Anna's entry.
    e.Darave_Click();
    e.Darave_Click();
    type(e, QStringLiteral("7000"), QStringLiteral("Bolletta"));
    post(e, [](gridfut& d) {
        EXPECT_EQ(d.preventivi().size(), 1);
        d.Titolare->setCurrentIndex(d.Titolare->findText(QStringLiteral("Anna")));
        // The handler runs after the index has changed, so the title and the list are those of
        // Anna. Before that the only entry listed was Mario's.
        d.Titolare_Click();
        EXPECT_EQ(d.windowTitle(), " Preventivi nel Bilancio di Anna");
        EXPECT_EQ(listed(d), QStringList{"03/12/2026|7.000||D|Casa|Luce"});
        d.Grid1_Click(1);
        d.Ok_Click(0);
    });
    // The choice outlives the dialog: the shared state and the cash page both move to holder 2.
    EXPECT_EQ(stato().tit_corrente, 2);
    EXPECT_EQ(w.cassa().Tit_cassa->currentText(), "Anna");
    EXPECT_EQ(rows(QStringLiteral("select * from cassa")), QStringList{"2|2026-12-21|Bolletta|D|7000|B"});
    EXPECT_EQ(ledgerRows(),
              (QStringList{"2026-12-01|9000|D|Casa|Affitto|0|1|-", "2026-12-21|7000|D|Casa|Luce|1|2|0"}));
}

// The movement goes to the cards table, whose row has no D or A. The ledger row is still a D,
// although type was given no withdrawal flag.
TEST_F(Posting, ACardPostingNeedsNoReference) {
    assegni& w = openJournal(&assegni::MCarta_Click);
    RegistraMovimento& e = entryOf(w);
    e.mov_Click(RegistraMovimento::kRegistra);
    type(e, QStringLiteral("50000"), QStringLiteral("Libri"));
    post(e, [](gridfut& d) {
        d.out_Click(1);
        d.Capitolo->setEditText(QStringLiteral("Casa"));
        d.Voce->setEditText(QStringLiteral("Affitto"));
        d.Ok_Click(0);
    });
    EXPECT_EQ(rows(QStringLiteral("select * from cards")), QStringList{"4000|2026-12-21|Libri|50000|0|-|B"});
    EXPECT_EQ(ledgerRows(), QStringList{"2026-12-21|50000|D|Casa|Affitto|1|1|0"});
}

TEST_F(Posting, HiddenEntriesAreNotListedAndTheAccountReasonCheckHasItsPostingText) {
    entry(QDate(2026, 12, 1), 100000, "D", "0", 1);
    // The final X marks the entry as hidden. It has the holder and sign of the visible one, so the
    // mark alone keeps it out of the list.
    append(data::kHomebilFile, {QDate(2026, 12, 2), 5000, "D", "Casa", "Luce", "0", 1, {}, {}, "X"});
    RegistraMovimento& e = withdrawal(QStringLiteral("40000"));
    e.Cau_mov->setEditText(QStringLiteral("Versamento"));
    // The reason is checked when this command is clicked. Versamento doesn't suit the withdrawal,
    // while Assegno lets the posting go on.
    e.mov_Click(RegistraMovimento::kSaldaconto);
    EXPECT_EQ(messages.last().text,
              "Selezionare una causale tra quelle indicate oppure    registrarne di nuove da CONDIZIONI "
              "CONTRATTUALI - VALUTA su VERSAMENTO/PRELIEVO");
    e.Cau_mov->setEditText(QStringLiteral("Assegno"));
    post(e, [](gridfut& d) { EXPECT_EQ(d.preventivi().size(), 1); });
}

// The holder is checked on Ok, after chapter and item have been filled in, so the message can only
// be about the holder.
TEST_F(Posting, ALedgerEntryNeedsAHolderOfTheList) {
    // The settings row names a holder titcosto no longer holds.
    const auto settings = dbase::DbfTable::open(table(data::kTr9figFile));
    settings->update(1, {{data::kTr9figTit, 7.0}});
    // The changed setting must be on disk before the journal opens and reads the holder.
    settings->flush();
    RegistraMovimento& e = withdrawal(QStringLiteral("1000"));
    post(e, [this](gridfut& d) {
        EXPECT_EQ(d.windowTitle(), " Preventivi nel Bilancio di ");
        EXPECT_EQ(d.Titolare->currentIndex(), -1);
        d.out_Click(1);
        d.Capitolo->setEditText(QStringLiteral("Casa"));
        d.Voce->setEditText(QStringLiteral("Luce"));
        d.Ok_Click(0);
        EXPECT_EQ(messages.last().text, "indicare un Titolare di COSTO");
        EXPECT_EQ(d.esito_fut, 0);
    });
    EXPECT_TRUE(ledgerRows().isEmpty());
    EXPECT_TRUE(accountRows().isEmpty());
}

// Reads the settled entry back through the ledger window rather than from the table, so it also
// covers the display formats, such as 21-dic-2026 and Sì for the settled flag.
TEST_F(Posting, TheLedgerWindowShowsTheEntryAPostingSettled) {
    entry(QDate(2026, 12, 1), 100000, "D", "0", 1);
    RegistraMovimento& e = withdrawal(QStringLiteral("100.000"));
    post(e, [](gridfut& d) {
        d.Grid1_Click(1);
        d.Ok_Click(0);
    });
    apri_bilancio();
    auto* home = qobject_cast<Home*>(finestra_area(kBilancio));
    // The cast gives null if another kind of window holds that area, and the test must stop before
    // using it.
    ASSERT_NE(home, nullptr);
    home->inc_cmd_Click();
    QStringList cells;
    for (int c = 0; c < kColonnePrimaNota; ++c) cells << home->vista().griglia()->cella(0, c);
    EXPECT_EQ(cells.join(QLatin1Char('|')), QString::fromUtf8("21-dic-2026|100.000|D|Sì|||Casa|Affitto"));
    EXPECT_EQ(home->vista().griglia()->registrazioni(), 1);
}

}  // namespace
}  // namespace vestaro
