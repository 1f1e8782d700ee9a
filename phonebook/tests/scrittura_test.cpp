// The card's save and delete buttons and the note buttons, as a user presses them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTextCursor>

#include "phonebook/tests/phone_fixture.h"

namespace vestaro::test {
namespace {

// One contact each under B and C. The book opens on BIANCHI, so tests that save or delete without
// choosing a name act on that record, and its home block and note show whether a save touched more
// than it should.
class Scrittura : public Rubrica {
protected:
    void configure() override {
        Rubrica::configure();
        contact("BIANCHI", "Dott.", block("Via Roma 1", "06-111", "01"), block("Via Casa 2", "06-211"),
                "Amico");
        // Category "9" has no row in tabCAT, so this contact refers to a category that does not
        // exist.
        contact("CARLI", "Sig.", block("Corso Italia 4", "011-444", "9"));
        row("tabCAT", {"01", "Urbana", "1", "127"});
    }

    // Base is the palette role behind the text of an input box, the colour that marks a refused
    // name.
    static QColor nameColour(const Phone& w) { return w.scheda->tFName->palette().color(QPalette::Base); }
    // A new contact typed on the card: the name first (its click empties the card), then the boxes.
    static void type(Phone& w, const QString& nome, const QString& titolo, const QString& indirizzo) {
        fill(w.scheda->tFName, nome);
        fill(w.scheda->tLName, titolo);
        fill(w.scheda->tAddress, indirizzo);
    }
    static void save(Phone& w) { click(w.scheda->reg[0]); }
    static void erase(Phone& w) { click(w.scheda->reg[1]); }
    // The note buttons have their own array: 0 cuts, 1 copies, 2 pastes and 3 saves the note.
    static void saveNote(Phone& w) { click(w.scheda->NoteCmd[3]); }
};

TEST_F(Scrittura, ANewNameIsStoredUpperCasedAndListedUnderItsLetter) {
    Phone& w = open();
    type(w, "d'Angelo", "Avv.", "Piazza Duomo 1");
    save(w);
    EXPECT_TRUE(messages.shown().empty()) << messages.last().text.toStdString();
    EXPECT_EQ(w.scheda->tFName->text(), "D'ANGELO");
    // rows() reads through its own connection, so the record is really in the table. The home
    // address and notes are Null because the name was saved from the work tab alone.
    EXPECT_TRUE(rows().contains("D'ANGELO|Avv.|Piazza Duomo 1|-|-"));
    EXPECT_EQ(listed(w), QStringList{"D'ANGELO"});
    EXPECT_EQ(w.Sletter->tabText(w.Sletter->currentIndex()), "D");
    EXPECT_EQ(w.Label9->text(), "Rubrica Lettera : D");
    EXPECT_EQ(w.txt_ricerca->text(), "D");
    EXPECT_EQ(w.iniziale_cor(), "D");
    // Found again by its name: the work card reloads from the table.
    tab(w, SchedaRubrica::Casa);
    tab(w, SchedaRubrica::Lavoro);
    EXPECT_EQ(card(w), "Avv.|D'ANGELO|Piazza Duomo 1|||");
}

TEST_F(Scrittura, SavingAnExistingNameFromTheWorkTabKeepsItsHomeBlockAndNotes) {
    Phone& w = open();
    // A click on the town empties that box alone, so the rest of the work block is saved as it was
    // loaded.
    fill(w.scheda->tCity, "Milano");
    save(w);
    EXPECT_EQ(rows().first(), "BIANCHI|Dott.|Via Roma 1|Via Casa 2|Amico");
    // rows() does not include the town, so the tabs are used to read it back: the home block keeps
    // "Roma" and the work block returns with "Milano".
    tab(w, SchedaRubrica::Casa);
    EXPECT_EQ(card(w), "Dott.|BIANCHI|Via Casa 2|Roma|06-211|");
    tab(w, SchedaRubrica::Lavoro);
    EXPECT_EQ(w.scheda->tCity->text(), "Milano");
}

TEST_F(Scrittura, ANewNameSavedFromTheHomeTabHasOnlyItsHomeBlock) {
    Phone& w = open();
    // The tab is chosen before typing because it decides which block the save writes; the work
    // address therefore stays Null.
    tab(w, SchedaRubrica::Casa);
    type(w, "ESPOSITO", {}, "Via Napoli 9");
    save(w);
    EXPECT_TRUE(rows().contains("ESPOSITO|-|-|Via Napoli 9|-"));
}

TEST_F(Scrittura, ACategoryDeletedSinceShowsNessunaAndIsStoredAsNe) {
    Phone& w = open();
    letter(w, 'C');
    ASSERT_EQ(w.scheda->tFName->text(), "CARLI");
    EXPECT_EQ(w.scheda->Cat[0]->currentText(), "Nessuna");
    // Saving without touching the list still replaces the stored "9": the entry shown is
    // "Nessuna", and its first two letters are what the field receives.
    save(w);
    const auto connection = db();
    const auto rs = data::contactsNamed(connection, "CARLI");
    // The field is read directly because rows() leaves the categories out.
    EXPECT_EQ(rs->value("wtax1").toString(), "Ne");
    connection->close();
}

TEST_F(Scrittura, RefusedNamesAreToldAndMarkTheNameBox) {
    const struct {
        const char* nome;
        int bottone;  // 0 save, 1 delete, 3 note save
        const char* testo;
        const char* titolo;
        // The cases with a leading blank play the sound; those with a leading digit show their
        // message silently.
        bool suono;
    } cases[] = {
        {" Rossi", 0, "Nominativo nullo o caratteri nulli a inizio nome : registrazione non consentita",
         "Attenzione", true},
        {"1 Maggio", 0, "Caratteri non consentiti : registrazione annullata", "Attenzione", false},
        {" Rossi", 1, "Nominativo nullo o caratteri nulli a inizio nome : cancellazione non consentita",
         "VESTARO R7", true},
        {"1 Maggio", 1, "Caratteri non consentititi : cancellazione non consentita", "Attenzione", false},
        {" Rossi", 3, "Nominativo nullo o caratteri nulli a inizio nome : registrazione non consentita",
         "VESTARO R7", true},
    };
    Phone& w = open();
    const QStringList before = rows();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.nome) + " " + std::to_string(c.bottone));
        // The note save button is shown on the notes tab and the other two on the card, so the tab
        // has to match the button before it can be clicked.
        tab(w, c.bottone == 3 ? SchedaRubrica::Appunti : SchedaRubrica::Lavoro);
        fill(w.scheda->tFName, c.nome);
        // Emptied after the typing, so that what is counted below comes from the button press
        // alone.
        sounds.played.clear();
        messages.clear();
        click(c.bottone == 3 ? w.scheda->NoteCmd[3] : w.scheda->reg[size_t(c.bottone)]);
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.last().text, c.testo);
        EXPECT_EQ(messages.last().title, c.titolo);
        EXPECT_EQ(messages.last().style, msg::Exclamation);
        EXPECT_EQ(soundNames(), c.suono ? QStringList{"MsgInfo"} : QStringList{});
        EXPECT_EQ(nameColour(w), kCianoChiaro);
        // The focus returns to the name and the refused text stays in the box, ready to be
        // corrected.
        EXPECT_EQ(QApplication::focusWidget(), w.scheda->tFName);
        EXPECT_EQ(w.scheda->tFName->text(), c.nome);
        // Leaving the box gives it its colour back.
        click(w.txt_ricerca);
        EXPECT_EQ(nameColour(w), kGialloChiaro);
    }
    // Compared once after all the cases: none of the refusals may have written or deleted
    // anything.
    EXPECT_EQ(rows(), before);
}

TEST_F(Scrittura, TheNoteSaveTakesADigitFirstNameAndKeepsTheBoxAsTyped) {
    Phone& w = open();
    tab(w, SchedaRubrica::Appunti);
    fill(w.scheda->tFName, "3m italia");
    click(w.scheda->tNote);
    typeText("Fornitore");
    saveNote(w);
    EXPECT_TRUE(messages.shown().empty()) << messages.last().text.toStdString();
    // The table gets the name in upper case, while the box keeps "3m italia"; a save from the work
    // tab rewrites the box too.
    EXPECT_TRUE(rows().contains("3M ITALIA|-|-|-|Fornitore"));
    EXPECT_EQ(w.scheda->tFName->text(), "3m italia");
    // No letter tab has it: the list shows it and the tab stays.
    EXPECT_EQ(listed(w), QStringList{"3M ITALIA"});
    EXPECT_EQ(w.Sletter->tabText(w.Sletter->currentIndex()), "B");
}

TEST_F(Scrittura, TheNoteSaveOfAnEmptyBoxClearsTheStoredNotes) {
    Phone& w = open();
    tab(w, SchedaRubrica::Appunti);
    ASSERT_EQ(w.scheda->tNote->toPlainText(), "Amico");
    w.scheda->tNote->clear();
    saveNote(w);
    // An emptied note is stored as Null, shown as "-", and the title and both addresses stay
    // untouched.
    EXPECT_EQ(rows().first(), "BIANCHI|Dott.|Via Roma 1|Via Casa 2|-");
    EXPECT_EQ(listed(w), QStringList{"BIANCHI"});
    EXPECT_EQ(w.Label9->text(), "Nomi in Rubrica");
}

TEST_F(Scrittura, DeletingAsksFirstAndKeepsTheNotesOnTheEmptiedCard) {
    Phone& w = open();
    // Passing through the notes tab loads "Amico" into its box, so that the later check can tell
    // whether the deletion left it there.
    tab(w, SchedaRubrica::Appunti);
    tab(w, SchedaRubrica::Lavoro);
    // The answer is set before the press because the question is asked and answered within the
    // click.
    messages.answer(msg::No);
    erase(w);
    EXPECT_EQ(messages.last().text, "Si vuole eliminare il nome in rubrica?");
    EXPECT_EQ(messages.last().style, msg::YesNo + msg::Question);
    EXPECT_EQ(messages.last().title, " Attenzione : elimina nominativo");
    EXPECT_EQ(rows().size(), 2);

    messages.answer(msg::Yes);
    erase(w);
    EXPECT_EQ(rows(), QStringList{"CARLI|Sig.|Corso Italia 4|-|-"});
    // BIANCHI was the one name under B, so the letter is listed again and comes out empty.
    EXPECT_TRUE(listed(w).isEmpty());
    EXPECT_EQ(card(w), "|||||");
    EXPECT_EQ(w.scheda->tNote->toPlainText(), "Amico");
    EXPECT_EQ(w.Label9->text(), "Rubrica Lettera : B");

    // A name that is not in the table: nothing, not even a question.
    messages.clear();
    fill(w.scheda->tFName, "NESSUNO");
    erase(w);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(Scrittura, AFailedWriteIsToldAndKeepsTheCardTheTableAndTheList) {
    // Set up before the book opens the file but armed only later, so the opening and the reading
    // of the reference rows work normally.
    WriteFault fault(QLatin1String(data::kRubricaFile));
    Phone& w = open();
    const QStringList before = rows();
    fault.failing = true;
    fill(w.scheda->tCity, "Milano");
    save(w);
    ASSERT_EQ(messages.shown().size(), 1u);
    // Only the opening words are compared; the cause after the line break varies with the failure.
    EXPECT_TRUE(messages.last().text.startsWith("Registrazione non eseguita:\n"))
        << messages.last().text.toStdString();
    EXPECT_EQ(messages.last().style, msg::Critical);
    EXPECT_EQ(nameColour(w), kCianoChiaro);
    EXPECT_EQ(w.scheda->tCity->text(), "Milano");

    messages.answer(msg::Yes);
    erase(w);
    // The deletion asks its question before it fails, so the error is the last message, not the
    // only one.
    EXPECT_TRUE(messages.last().text.startsWith("Cancellazione non eseguita:\n"))
        << messages.last().text.toStdString();
    EXPECT_EQ(listed(w), QStringList{"BIANCHI"});

    tab(w, SchedaRubrica::Appunti);
    click(w.scheda->tNote);
    press(Qt::Key_A, Qt::ControlModifier);
    typeText("Nuova nota");
    saveNote(w);
    EXPECT_TRUE(messages.last().text.startsWith("Registrazione non eseguita:\n"));
    EXPECT_EQ(w.scheda->tNote->toPlainText(), "Nuova nota");
    // Disarmed before the final read, which then shows the table as the three failed writes left
    // it.
    fault.failing = false;
    EXPECT_EQ(rows(), before);
}

TEST_F(Scrittura, TheNoteButtonsCutCopyAndPasteThroughTheClipboard) {
    Phone& w = open();
    tab(w, SchedaRubrica::Appunti);
    CasellaMultiriga* note = w.scheda->tNote;
    note->setPlainText("Amico di scuola");
    QTextCursor cursor = note->textCursor();
    // The first call moves the anchor and the position to 0; the second moves the position alone
    // to 5, selecting characters 0 to 4, "Amico".
    cursor.setPosition(0);
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    note->setTextCursor(cursor);
    click(w.scheda->NoteCmd[1]);
    EXPECT_EQ(QApplication::clipboard()->text(), "Amico");
    EXPECT_EQ(note->toPlainText(), "Amico di scuola");

    // Nothing selected: empty text on the clipboard.
    cursor.clearSelection();
    // textCursor() gives a copy, so clearing its selection changes nothing in the box until the
    // cursor is set back.
    note->setTextCursor(cursor);
    click(w.scheda->NoteCmd[1]);
    EXPECT_EQ(QApplication::clipboard()->text(), "");

    note->selectAll();
    click(w.scheda->NoteCmd[0]);
    EXPECT_EQ(QApplication::clipboard()->text(), "Amico di scuola");
    EXPECT_EQ(note->toPlainText(), "");

    // The cut has left the box empty, so the whole text compared next comes from the paste, line
    // break included.
    QApplication::clipboard()->setText("Collega\nd'ufficio");
    click(w.scheda->NoteCmd[2]);
    EXPECT_EQ(note->toPlainText(), "Collega\nd'ufficio");
}

}  // namespace
}  // namespace vestaro::test
