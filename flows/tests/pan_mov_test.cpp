/*
 * Checks the entry panel at two levels: first the plain functions that read an amount, bound it by
 * its field, compare the two dates and match a reason, then the panel at work in a window over its
 * tables. The window tests open a journal, press kRegistra to open an entry, fill it in and press
 * kRegistra again to save, then compare the messages and the stored rows. The same button thus
 * opens or saves depending on whether an entry is open, and kAnnulla closes the entry first and
 * the journal after it.
 */
#include "flows/Pan_mov.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include "app/date_picker.h"
#include "flows/tests/entry_fixture.h"

namespace vestaro {
namespace {

using test::EntryWindow;

// Dots are dropped before the number is read, so 1.500.000 becomes 1500000. A comma, letters or an
// empty text count as missing and show 0, while -5 is also missing but keeps its text. With the
// limit at 9999999, 10.000.000 is too large, a result distinct from missing because the panel
// answers it with another message.
TEST(PanMovImporto, AmountsReadWithDotsAsThousandsAndOnlyPositiveOnesAccepted) {
    struct Case {
        const char* typed;
        EsitoCifra esito;
        const char* shown;
    };
    const Case cases[] = {
        {"1.500.000", EsitoCifra::Valida, "1500000"},
        {"1500,50", EsitoCifra::Mancante, "0"},
        {"0", EsitoCifra::Mancante, "0"},
        {"-5", EsitoCifra::Mancante, "-5"},
        {"", EsitoCifra::Mancante, "0"},
        {"abc", EsitoCifra::Mancante, "0"},
        {"999.999", EsitoCifra::Valida, "999999"},
        {"10.000.000", EsitoCifra::TroppoGrande, "10000000"},
    };
    for (const Case& c : cases) {
        // The second argument is the largest amount accepted; the panel's tests reach the same
        // limit through a narrowed table field.
        const CifraLetta letta = leggi_cifra(QString::fromUtf8(c.typed), 9999999);
        EXPECT_EQ(letta.esito, c.esito) << c.typed;
        EXPECT_EQ(letta.testo, QString::fromUtf8(c.shown)) << c.typed;
    }
}

// One place of the width is left out, and decimals take their digits plus the point: width 8 gives
// seven nines, and width 10 with 2 decimals gives 10 - 1 - 3 = 6 nines. Wider fields stop at
// fifteen nines, since a double cannot hold every longer whole number exactly.
TEST(PanMovImporto, FieldMaximumKeepsToTheDigitsANumberHoldsExactly) {
    EXPECT_EQ(massimo_campo({"importo", dbase::FieldType::Numeric, 16, 0}), 999999999999999.0);
    EXPECT_EQ(massimo_campo({"importo", dbase::FieldType::Numeric, 8, 0}), 9999999.0);
    EXPECT_EQ(massimo_campo({"importo", dbase::FieldType::Numeric, 10, 2}), 999999.0);
    EXPECT_EQ(massimo_campo({"importo", dbase::FieldType::Numeric, 30, 0}), 999999999999999.0);
}

// The first argument is true for a withdrawal. An empty result means the dates are accepted,
// otherwise it is the message to show; equal dates pass in both directions.
TEST(PanMovValuta, WithdrawalValueNotAfterDepositValueNotBeforeTheOperation) {
    const QDate day(2026, 3, 10);
    EXPECT_TRUE(regola_valuta(true, day, day).isEmpty());
    EXPECT_TRUE(regola_valuta(true, day, day.addDays(-2)).isEmpty());
    EXPECT_EQ(regola_valuta(true, day, day.addDays(1)),
              "la data valuta nel caso di prelievo deve essere < oppure = alla data di registrazione");
    EXPECT_TRUE(regola_valuta(false, day, day.addDays(3)).isEmpty());
    EXPECT_EQ(regola_valuta(false, day, day.addDays(-1)),
              "la data valuta nel caso di versamento deve essere > oppure = alla data di registrazione");
}

// The whole text must match once case and accents are set aside: perche finds Perché, but
// Versamenti does not find Versamento. An empty list matches nothing.
TEST(PanMovCausali, AReasonIsListedIgnoringCaseAndAccents) {
    const QStringList list{QStringLiteral("Versamento"), QString::fromUtf8("Perché")};
    EXPECT_TRUE(causale_elencata(list, QStringLiteral("VERSAMENTO")));
    EXPECT_TRUE(causale_elencata(list, QStringLiteral("perche")));
    EXPECT_FALSE(causale_elencata(list, QStringLiteral("Versamenti")));
    EXPECT_FALSE(causale_elencata({}, QStringLiteral("Versamento")));
}

// --- The entry panel in the window ----------------------------------------------------------------

TEST_F(EntryWindow, ANewDepositIsSavedAsReadAndASecondSaveAppendsAnother) {
    assegni& w = openJournal();
    RegistraMovimento& e = entryOf(w);
    // With no entry open this press opens a new one; the next press of the same button saves it.
    e.mov_Click(RegistraMovimento::kRegistra);
    EXPECT_EQ(w.tipo_mov, TipoMov::Nuovo);
    EXPECT_EQ(w.modo_mov, ModoMov::Conto);
    EXPECT_EQ(e.Darave->text(), "Versa");
    EXPECT_EQ(e.causali(), (QStringList{"Stipendio", "Versamento"}));
    // The tabs are locked while an entry is open, so the kind of movement cannot change under it.
    EXPECT_FALSE(w.SSTab1->isEnabled());
    // The reason is typed in lower case on purpose: it matches the listed Versamento, yet the row
    // keeps the spelling typed.
    type(e, QStringLiteral("1.500.000"), QStringLiteral("versamento"));
    e.estremi->setText(QStringLiteral("N. 12"));
    e.NoText->setText(QStringLiteral("nota"));
    e.mov_Click(RegistraMovimento::kRegistra);
    EXPECT_TRUE(messages.shown().empty()) << messages.texts().join(QLatin1Char('/')).toStdString();
    // The field is rewritten with the amount as it was read, dots gone, so the user sees what was
    // stored.
    EXPECT_EQ(e.importo->text(), "1500000");
    // The parts are account, registration date, value date, reason, amount, direction, reference,
    // note and posted mark. A is a deposit, D a withdrawal, and a dash stands for an empty field.
    EXPECT_EQ(accountRows(), QStringList{"IT001|2026-12-21|2026-12-21|versamento|1500000|A|N. 12|nota|-"});
    EXPECT_EQ(w.vista().giornale()->movimenti(), 1);
    // The entry stays open: a second save appends a second, identical movement.
    e.mov_Click(RegistraMovimento::kRegistra);
    EXPECT_EQ(accountRows().size(), 2);
    EXPECT_EQ(accountRows().value(1), accountRows().value(0));
}

// The amount is checked before the reason. A leading space makes a reason count as empty, and
// Assegno is refused because this entry is a deposit, whose list holds Stipendio and Versamento.
TEST_F(EntryWindow, ChecksRefuseTheEntryAndWriteNothing) {
    struct Case {
        const char* amount;
        const char* reason;
        const char* message;
        const char* title;
    };
    const char* amountMissing = "inserire l'importo dell'operazione";
    const char* reasonMissing = "Causale nulla o caratteri iniziali nulli";
    const Case cases[] = {
        {"1500,50", "Versamento", amountMissing, " Attenzione "},
        {"0", "Versamento", amountMissing, " Attenzione "},
        {"-5", "Versamento", amountMissing, " Attenzione "},
        {"1.000", " Versamento", reasonMissing, " scegliere la causale dell'operazione"},
        {"1.000", "", reasonMissing, " scegliere la causale dell'operazione"},
        {"1.000", "Assegno",
         "Selezionare una causale tra quelle indicate oppure registrarne di nuove da CONDIZIONI CONTRATTUALI "
         "- "
         "VALUTA su VERSAMENTO/PRELIEVO",
         " Attenzione : Causale c/c non presente in Tabella Condizioni"},
    };
    assegni& w = openJournal();
    RegistraMovimento& e = entryOf(w);
    e.mov_Click(RegistraMovimento::kRegistra);
    for (const Case& c : cases) {
        // Cleared for each case, so the count of one below shows that checking stops at the first
        // refusal.
        messages.clear();
        type(e, QString::fromUtf8(c.amount), QString::fromUtf8(c.reason));
        e.mov_Click(RegistraMovimento::kRegistra);
        ASSERT_EQ(messages.shown().size(), 1u) << c.amount << "/" << c.reason;
        EXPECT_EQ(messages.last().text, QString::fromUtf8(c.message));
        EXPECT_EQ(messages.last().title, QString::fromUtf8(c.title));
    }
    EXPECT_TRUE(accountRows().isEmpty());
    // The last three amounts were good, yet the colour from the earlier refusals remains: a later
    // valid reading does not remove it.
    EXPECT_EQ(e.importo->palette().color(QPalette::Base), DatePanel::kRefusedColour);
}

TEST_F(EntryWindow, AnAmountTooLargeForItsTableIsRefusedAndNothingWritten) {
    // A table of an earlier edition, its amounts at most 7 digits.
    dbase::FieldList narrow = data::t96movFields();
    // A width of 8 leaves seven digits, which makes 9.999.999 the largest amount this table takes.
    for (dbase::FieldDef& field : narrow)
        if (field.name == QLatin1String("importo")) field.width = 8;
    // Table and memo file are both removed before the narrow table is created, and all of it
    // happens before the journal opens.
    QFile::remove(table(data::kT96movFile));
    QFile::remove(table(data::kT96movMemo));
    dbase::DbfTable::create(table(data::kT96movFile), narrow);
    assegni& w = openJournal();
    RegistraMovimento& e = entryOf(w);
    e.mov_Click(RegistraMovimento::kRegistra);
    type(e, QStringLiteral("12.000.000"), QStringLiteral("Versamento"));
    e.mov_Click(RegistraMovimento::kRegistra);
    EXPECT_EQ(messages.last().text,
              QString::fromUtf8("importo troppo grande: il massimo registrabile è L. 9.999.999"));
    EXPECT_EQ(messages.last().title, " Importo troppo grande");
    EXPECT_TRUE(accountRows().isEmpty());
    // The limit itself is still accepted, so the refusal begins one above it.
    type(e, QStringLiteral("9.999.999"), QStringLiteral("Versamento"));
    e.mov_Click(RegistraMovimento::kRegistra);
    EXPECT_EQ(accountRows().size(), 1);
}

// Both the amount and the value date are left in the refusal colour, then the entry is given up.
// The next entries, on the account tab and on the cash tab, must show none of it.
TEST_F(EntryWindow, ARefusalsColourStaysWithItsEntryNotTheNext) {
    assegni& w = openJournal();
    RegistraMovimento& e = entryOf(w);
    e.mov_Click(RegistraMovimento::kRegistra);
    // Refused amount, then a refused value date; the focus stays where the refusal put it.
    type(e, QString(), QStringLiteral("Versamento"));
    e.mov_Click(RegistraMovimento::kRegistra);
    ASSERT_EQ(e.importo->palette().color(QPalette::Base), DatePanel::kRefusedColour);
    type(e, QStringLiteral("20000"), QStringLiteral("Assegno"), true);
    // One day after the registration date of 21 December, which breaks the rule for a withdrawal.
    e.pnl_dataval->setDate(QDate(2026, 12, 22));
    messages.answer(msg::Ok);
    e.mov_Click(RegistraMovimento::kRegistra);
    ASSERT_EQ(e.pnl_dataval->backColour(), DatePanel::kRefusedColour);
    // Reset by hand so that the colour asserted below can come from the new refusal alone, not
    // from the first one.
    e.importo->setPalette(QPalette());
    type(e, QString(), QStringLiteral("Versamento"));
    e.mov_Click(RegistraMovimento::kRegistra);
    ASSERT_EQ(e.importo->palette().color(QPalette::Base), DatePanel::kRefusedColour);

    // Given up: the next entry, here or on the cash tab, starts in the fields' own colours.
    e.mov_Click(RegistraMovimento::kAnnulla);
    for (const int tab : {0, 3}) {
        w.SSTab1->setCurrentIndex(tab);
        e.mov_Click(RegistraMovimento::kRegistra);
        SCOPED_TRACE(tab);
        for (QWidget* field :
             std::initializer_list<QWidget*>{e.importo, e.estremi, e.spese, e.NoText, e.Cau_mov})
            EXPECT_NE(field->palette().color(QPalette::Base), DatePanel::kRefusedColour)
                << field->objectName().toStdString();
        // The date has a normal colour of its own, kPairColour, so it is compared with that
        // instead of merely differing from the refusal colour.
        EXPECT_EQ(e.pnl_dataval->backColour(), DatePanel::kPairColour);
        EXPECT_TRUE(e.Cau_mov->currentText().isEmpty());
        e.mov_Click(RegistraMovimento::kAnnulla);
    }
}

// The rule on value dates is a warning and not a bar: Ok goes back to the entry with nothing
// written, Cancel stores the dates as they stand.
TEST_F(EntryWindow, ValueDateRuleOkStopsAndCancelSavesAnyway) {
    assegni& w = openJournal();
    RegistraMovimento& e = entryOf(w);
    e.mov_Click(RegistraMovimento::kRegistra);
    type(e, QStringLiteral("20000"), QStringLiteral("Assegno"), true);
    e.pnl_dataval->setDate(QDate(2026, 12, 22));
    messages.answer(msg::Ok);
    e.mov_Click(RegistraMovimento::kRegistra);
    EXPECT_EQ(messages.last().text,
              "la data valuta nel caso di prelievo deve essere < oppure = alla data di registrazione");
    EXPECT_EQ(messages.last().style, msg::OkCancel | msg::Information);
    EXPECT_EQ(e.pnl_dataval->backColour(), DatePanel::kRefusedColour);
    EXPECT_TRUE(accountRows().isEmpty());
    // The entry is still open with its values, so pressing save again repeats the same question,
    // this time answered the other way.
    messages.answer(msg::Cancel);
    e.mov_Click(RegistraMovimento::kRegistra);
    EXPECT_EQ(accountRows(), QStringList{"IT001|2026-12-21|2026-12-22|Assegno|20000|D|-|-|-"});
    // The next entry is proposed the dates this one showed.
    EXPECT_EQ(w.ultima_dataval, QDate(2026, 12, 22));
}

// The entry must remember which stored movement it was loaded from, not its place in the grid,
// because rows shift when newer movements arrive. The posted mark B is not among the fields edited
// and has to survive the rewrite.
TEST_F(EntryWindow, AChosenRowRewritesItsOwnMovementAndKeepsItsPostedMark) {
    movement(QDate(2026, 12, 1), 1000, "A", "Versamento", "B");
    movement(QDate(2026, 11, 1), 2000, "D", "Assegno");
    assegni& w = openJournal();
    RegistraMovimento& e = entryOf(w);
    // The newest first: row 0 is the posted deposit.
    e.Gridmover_Click(0, 0);
    EXPECT_EQ(w.tipo_mov, TipoMov::Scelto);
    EXPECT_EQ(e.importo->text(), "1000");
    EXPECT_EQ(e.Darave->text(), "Versa");
    EXPECT_EQ(e.Cau_mov->currentText(), "Versamento");
    // A newer movement comes in meanwhile: the grid's first row would now be another one.
    movement(QDate(2026, 12, 5), 3000, "A", "Stipendio");
    e.importo->setText(QStringLiteral("1.100"));
    e.mov_Click(RegistraMovimento::kRegistra);
    // Rows come in stored order, not the grid's newest-first order: the first movement changed in
    // place to 1100 and the other two are untouched.
    EXPECT_EQ(accountRows(), (QStringList{"IT001|2026-12-01|2026-12-01|Versamento|1100|A|rif|-|B",
                                          "IT001|2026-11-01|2026-11-01|Assegno|2000|D|rif|-|-",
                                          "IT001|2026-12-05|2026-12-05|Stipendio|3000|A|rif|-|-"}));
    // A second save rewrites the same movement again.
    e.importo->setText(QStringLiteral("1200"));
    // The entry stays tied to its movement after a save, unlike a new entry, where a second save
    // appends another row.
    e.mov_Click(RegistraMovimento::kRegistra);
    EXPECT_EQ(accountRows().value(0), "IT001|2026-12-01|2026-12-01|Versamento|1200|A|rif|-|B");
    EXPECT_EQ(accountRows().size(), 3);
}

// The chosen movement disappears between loading and saving. The save must report this and must
// not append the values as a new row.
TEST_F(EntryWindow, AMovementDeletedMeanwhileIsSaidSoAndNotWrittenAgain) {
    movement(QDate(2026, 12, 1), 1000, "A", "Versamento");
    assegni& w = openJournal();
    RegistraMovimento& e = entryOf(w);
    e.Gridmover_Click(0, 0);
    {
        const auto t = dbase::DbfTable::open(table(data::kT96movFile));
        // Record numbers start at 1, and this is the one movement added above; the flush makes the
        // deletion visible to the panel's next read.
        t->markDeleted(1);
        t->flush();
    }
    e.mov_Click(RegistraMovimento::kRegistra);
    EXPECT_EQ(messages.last().text,
              QString::fromUtf8("Il movimento scelto non è più in archivio: nulla è stato registrato."));
    EXPECT_TRUE(accountRows().isEmpty());
}

TEST_F(EntryWindow, DeleteAsksThenDeletesTheChosenMovementAndClosesTheEntry) {
    movement(QDate(2026, 12, 1), 1000, "A", "Versamento");
    movement(QDate(2026, 11, 1), 2000, "D", "Assegno");
    assegni& w = openJournal();
    RegistraMovimento& e = entryOf(w);
    // Nothing to delete in a new entry.
    e.mov_Click(RegistraMovimento::kRegistra);
    // A new entry has no stored movement behind it, so the button does not even ask.
    e.mov_Click(RegistraMovimento::kElimina);
    EXPECT_TRUE(messages.shown().empty());
    // Row 1 is the November withdrawal, since the grid lists the newest first; the December
    // deposit is the row that must remain.
    e.Gridmover_Click(1, 0);
    messages.answer(msg::No);
    e.mov_Click(RegistraMovimento::kElimina);
    EXPECT_EQ(messages.last().text, "Si vuole eliminare l'operazione selezionata");
    EXPECT_EQ(messages.last().title, "Operazione di Conto Corrente");
    EXPECT_EQ(accountRows().size(), 2);
    messages.answer(msg::Yes);
    e.mov_Click(RegistraMovimento::kElimina);
    EXPECT_EQ(accountRows(), QStringList{"IT001|2026-12-01|2026-12-01|Versamento|1000|A|rif|-|-"});
    // A confirmed deletion also ends the entry, which unlocks the tabs and reloads the journal
    // with one movement.
    EXPECT_EQ(w.modo_mov, ModoMov::Nessuno);
    EXPECT_TRUE(w.SSTab1->isEnabled());
    EXPECT_EQ(w.vista().giornale()->movimenti(), 1);
    // With no entry open the cancel button closes the journal.
    e.mov_Click(RegistraMovimento::kAnnulla);
    EXPECT_TRUE(w.vista().Movimenti->isHidden());
}

TEST_F(EntryWindow, DeleteKeyOnBilClearsThePostedMarkAndElsewhereDoesNothing) {
    movement(QDate(2026, 12, 1), 1000, "A", "Versamento", "B");
    assegni& w = openJournal();
    // Sets the current cell first, because the grid decides by its column what the Delete key
    // means.
    const auto press = [&w](int column) {
        w.vista().Gridmover->setCurrentIndex(w.vista().giornale()->index(0, column));
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QCoreApplication::sendEvent(w.vista().Gridmover, &key);
    };
    // Any question shown here would be a failure: column 3 is not the posted mark, which sits in
    // column 7.
    press(3);
    EXPECT_TRUE(messages.shown().empty());
    messages.answer(msg::No);
    press(7);
    EXPECT_EQ(messages.last().text, "Si vuole eliminare il rif. contabile del movimento");
    // Section 8 counts from zero and so picks the ninth part, the posted mark; after No it is
    // still B.
    EXPECT_EQ(accountRows().value(0).section(QLatin1Char('|'), 8), "B");
    messages.answer(msg::Yes);
    press(7);
    EXPECT_EQ(accountRows().value(0).section(QLatin1Char('|'), 8), "-");
    // The open grid has to follow the table, or the cleared mark would still be on display.
    EXPECT_EQ(w.vista().giornale()->cella(0, 7), QString());
}

// A card movement is always a withdrawal, so the direction button is fixed and the value date
// hidden. The reference is required, and the fee goes through the same reading as the amount: 1,5
// is refused and 1.500 is stored as 1500.
TEST_F(EntryWindow, CardSaveNeedsAReferenceAndItsFeeIsReadLikeAnAmount) {
    assegni& w = openJournal(&assegni::MCarta_Click);
    RegistraMovimento& e = entryOf(w);
    e.mov_Click(RegistraMovimento::kRegistra);
    EXPECT_EQ(w.modo_mov, ModoMov::Carta);
    EXPECT_EQ(e.Darave->text(), "Preleva");
    EXPECT_FALSE(e.Darave->isEnabled());
    EXPECT_TRUE(e.pnl_dataval->isHidden());
    EXPECT_EQ(e.Label26->text(), "Spese");
    type(e, QStringLiteral("50.000"), QStringLiteral("Libri"));
    // The fee is still empty here, yet the message concerns the reference, so an empty fee does
    // not stop the save first.
    e.mov_Click(RegistraMovimento::kRegistra);
    EXPECT_EQ(messages.last().text, "inserire il riferimento dell'operazione");
    e.estremi->setText(QStringLiteral("R. 9"));
    e.spese->setText(QStringLiteral("1,5"));
    messages.clear();
    e.mov_Click(RegistraMovimento::kRegistra);
    EXPECT_EQ(messages.last().text, "inserire l'importo dell'operazione");
    EXPECT_TRUE(rows(QStringLiteral("select * from cards")).isEmpty());
    e.spese->setText(QStringLiteral("1.500"));
    e.mov_Click(RegistraMovimento::kRegistra);
    EXPECT_EQ(rows(QStringLiteral("select * from cards")),
              QStringList{"4000|2026-12-21|Libri|50000|1500|R. 9|-"});
    // The card's earlier reasons are offered.
    EXPECT_GE(e.Cau_mov->findText(QStringLiteral("Libri")), 0);
}

// The direction starts blank and a save in that state is stored as A. The first click then names
// it Versa and the second turns it to Preleva, so the next save of the same entry adds a row with
// D.
TEST_F(EntryWindow, TheFirstCashEntrySavesADepositAndTheDirectionThenSwitches) {
    assegni& w = openJournal(&assegni::MCassa_Click);
    RegistraMovimento& e = entryOf(w);
    e.mov_Click(RegistraMovimento::kRegistra);
    EXPECT_EQ(w.modo_mov, ModoMov::Cassa);
    EXPECT_EQ(e.Darave->text(), QString());
    EXPECT_TRUE(e.estremi->isHidden());
    type(e, QStringLiteral("7.000"), QStringLiteral("Mancia"));
    e.mov_Click(RegistraMovimento::kRegistra);
    e.Darave_Click();
    EXPECT_EQ(e.Darave->text(), "Versa");
    e.Darave_Click();
    EXPECT_EQ(e.Darave->text(), "Preleva");
    e.mov_Click(RegistraMovimento::kRegistra);
    EXPECT_EQ(rows(QStringLiteral("select * from cassa")),
              (QStringList{"1|2026-12-21|Mancia|A|7000|-", "1|2026-12-21|Mancia|D|7000|-"}));
}

// The condition for BANCOMAT carries 2 value days, so a registration date of 10 March gives a
// proposed value date of 8 March, counted backwards for a withdrawal.
TEST_F(EntryWindow, ABancomatWithdrawalIsProposedTheValueDaysOfItsCondition) {
    // The card is tied to account IT001, the account that also holds the condition below.
    append(data::kInfobanFile, {"B-1", "IT001", {}, {}});
    append(data::kOpen2File, {"IT001", "p", QDate(2026, 1, 1), "BANCOMAT", 2});
    assegni& w = openJournal();
    w.Bancomat_cmd_Click();
    w.bancomat().numero->setEditText(QStringLiteral("B-1"));
    w.numbanco_Click();
    w.Movim_cmd_Click();
    // Set after the journal is shown and before the entry opens, since opening is when the dates
    // are proposed.
    w.ultima_datareg = QDate(2026, 3, 10);
    RegistraMovimento& e = entryOf(w);
    e.mov_Click(RegistraMovimento::kRegistra);
    EXPECT_EQ(e.pnl_dataval->date(), QDate(2026, 3, 8));
    EXPECT_EQ(e.Cau_mov->currentText(), "BANCOMAT");
    EXPECT_EQ(e.Darave->text(), "Preleva");
}

TEST_F(EntryWindow, TheFirstButtonsHintSaysWhetherItOpensOrSaves) {
    assegni& w = openJournal();
    RegistraMovimento& e = entryOf(w);
    // Sends the Enter event straight to the button and returns the hint's text, which is chosen at
    // that moment from the state of the entry.
    const auto hover = [&](int button) {
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(e.mov[size_t(button)], &enter);
        return w.vista().ipertemov->text();
    };
    EXPECT_EQ(hover(RegistraMovimento::kRegistra), " Nuova Registrazione ");
    e.mov_Click(RegistraMovimento::kRegistra);
    EXPECT_EQ(hover(RegistraMovimento::kRegistra), " Registra l'Operazione ");
    EXPECT_EQ(hover(RegistraMovimento::kSaldaconto), " Saldaconto ");
    EXPECT_FALSE(w.vista().ipertemov->isHidden());
}

}  // namespace
}  // namespace vestaro
