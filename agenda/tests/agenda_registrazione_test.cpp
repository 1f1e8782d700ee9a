// The entry panels of deadlines and appointments driven as a user drives them: new, modify, move,
// tick, delete, the refusals, and the writes that fail or find their record gone.
#include <gtest/gtest.h>

#include "agenda/tests/agenda_window_fixture.h"

namespace vestaro::test {
namespace {

// A day before the fixture's today, so that moving a deadline to today visibly changes its date.
const QDate kIeri = QDate(2026, 3, 9);

// The helpers type into whichever widget has the focus, as a keyboard does, so the order of clicks
// and texts in them matters. They leave the panel open and unsaved; the test then presses the
// button it is about.
class Registrazione : public AgendaWindow {
protected:
    // A new deadline typed as the user types it.
    void typeDeadline(Agenda& agenda, const QString& text, const QString& note) {
        clickOn(agenda.Open_cmd[0]);
        ASSERT_TRUE(agenda.registra()->isVisible());
        // The text is typed without a click first, so the focus must already be here. A click
        // would also empty the box.
        EXPECT_EQ(focused(), agenda.registra()->ScadTxt);
        typeText(text);
        clickOn(agenda.Note);
        typeText(note);
    }
    static void ok(Agenda& agenda, int button) { clickOn(agenda.registra()->Ok[size_t(button)]); }
    static void okTime(Agenda& agenda, int button) { clickOn(agenda.incontro()->OkTime[size_t(button)]); }
    // A new appointment's fields typed box by box.
    void typeAppointment(Agenda& agenda, const QString& subject, const QString& place, const QString& person,
                         const QString& time) {
        // The subject is typed straight after opening and relies on the panel putting the focus in
        // its box. The other fields are clicked first.
        clickOn(agenda.Open_cmd[0]);
        meeting& m = *agenda.incontro();
        ASSERT_TRUE(m.isVisible());
        typeText(subject);
        clickOn(m.Testo_cmb[0]);
        typeText(place);
        clickOn(m.Testo_cmb[1]);
        typeText(person);
        clickOn(m.OraTxt);
        // A click may leave the cursor in the middle of the box. Home makes the digits fill it
        // from the start, so "103000" becomes 10:30:00.
        press(Qt::Key_Home);
        typeText(time);
    }
    Agenda& openAppointments() {
        Agenda& agenda = openList();
        clickOn(agenda.GrdCom[2]);
        return agenda;
    }
};

TEST_F(Registrazione, ANewDeadlineIsSavedAndASecondConfermaAddsACopy) {
    Agenda& agenda = openList();
    typeDeadline(agenda, "Bolletta luce", "entro il 15");
    EXPECT_EQ(agenda.registra()->Datext->text(), "10-mar-2026");
    // A new deadline has no earlier date to be moved from, so the move box is greyed out and can't
    // be ticked.
    EXPECT_EQ(agenda.registra()->ChkToDasca->checkState(), Qt::PartiallyChecked);
    EXPECT_FALSE(agenda.registra()->ChkToDasca->isEnabled());
    ok(agenda, Registra::kConferma);
    EXPECT_EQ(deadlines(), QStringList{"2026-03-10|Bolletta luce|entro il 15|0"});
    // The first cell is the happened mark, empty here; the date and the text follow.
    EXPECT_EQ(rows(agenda), QStringList{"|10/03/2026|Bolletta luce"});
    // The panel stays open with its contents and its mode.
    EXPECT_TRUE(agenda.registra()->isVisible());
    EXPECT_EQ(agenda.registra()->ScadTxt->text(), "Bolletta luce");
    EXPECT_EQ(agenda.Note->toPlainText(), "entro il 15");
    // The panel is still in new mode, so this adds a second record with the same contents and does
    // not rewrite the first.
    ok(agenda, Registra::kConferma);
    EXPECT_EQ(deadlines(), (QStringList{"2026-03-10|Bolletta luce|entro il 15|0",
                                        "2026-03-10|Bolletta luce|entro il 15|0"}));
    // A press in the text box empties it for the next text; Esci keeps the list as it was.
    clickOn(agenda.registra()->ScadTxt);
    EXPECT_EQ(agenda.registra()->ScadTxt->text(), "");
    ok(agenda, Registra::kEsci);
    EXPECT_FALSE(agenda.registra()->isVisible());
    EXPECT_TRUE(agenda.GrdCom[0]->isEnabled());
    EXPECT_EQ(deadlines().size(), 2);
}

TEST_F(Registrazione, ModifyTicksMovesAndDeletesTheOpenedDeadline) {
    const data::AgendaRecord gas = deadline(kIeri, "gas", false, "bolletta");
    Agenda& agenda = openList();
    // Yesterday's deadline is in the list although today is selected: unlike the appointments, the
    // deadlines are not limited to the selected day.
    clickCell(agenda, 0, 1);
    Registra& r = *agenda.registra();
    EXPECT_EQ(r.Datext->text(), "09-mar-2026");
    // The move date is already today while the deadline's own date is still the 9th, which is why
    // a tick alone is enough to move it.
    EXPECT_EQ(r.ToDateSca->text(), "10-mar-2026");
    EXPECT_EQ(r.ChkEvent->text(), " evento atteso in data");
    clickOn(r.ChkEvent);
    EXPECT_EQ(r.ChkEvent->text(), " evento realizzato in data");
    // Ticking the move without touching its date moves the deadline to today.
    clickOn(r.ChkToDasca);
    ok(agenda, Registra::kConferma);
    // Compares all four fields: the day and the happened mark have changed, the text and the note
    // have not.
    EXPECT_EQ(deadlineOf(gas), (data::Deadline{kOggi, "gas", "bolletta", true}));

    // Elimina asks first; No keeps it.
    messages.answer(msg::No);
    ok(agenda, Registra::kElimina);
    EXPECT_EQ(messages.last().text, "Si vuole cancellare la scadenza?");
    EXPECT_EQ(messages.last().style, msg::YesNo + msg::Question);
    EXPECT_EQ(messages.last().title, " Attenzione ");
    EXPECT_TRUE(deadlineOf(gas));
    messages.answer(msg::Yes);
    ok(agenda, Registra::kElimina);
    EXPECT_FALSE(deadlineOf(gas));
    EXPECT_FALSE(r.isVisible());

    // In new mode Elimina does nothing.
    clickOn(agenda.Open_cmd[0]);
    // Cleared so that the check below concerns only this press and not the two questions before
    // it.
    messages.clear();
    ok(agenda, Registra::kElimina);
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_TRUE(r.isVisible());
}

TEST_F(Registrazione, TheRefusalsKeepThePanelWithWhatWasTyped) {
    Agenda& agenda = openList();
    // A text that begins with a space is refused just like an empty one, even though more follows
    // the space.
    for (const QString& text : {QString(), QStringLiteral(" spazio prima")}) {
        SCOPED_TRACE(text.toStdString());
        typeDeadline(agenda, text, "nota");
        // Cleared after the typing, so that the sound found below is the refusal's own.
        sounds.played.clear();
        ok(agenda, Registra::kConferma);
        EXPECT_EQ(messages.last().text, "Inserire la Scadenza");
        EXPECT_EQ(messages.last().style, msg::Exclamation);
        EXPECT_EQ(soundNames(), QStringList{"MsgInfo"});
        EXPECT_EQ(focused(), agenda.registra()->ScadTxt);
        EXPECT_EQ(agenda.registra()->ScadTxt->palette().color(QPalette::Base), QColor(0, 255, 255));
        EXPECT_EQ(agenda.Note->toPlainText(), "nota");
        // Closes the panel so that the next round starts from a new, empty one.
        ok(agenda, Registra::kEsci);
    }
    // A text of 72 characters is taken whole; a 73rd cannot be typed.
    typeDeadline(agenda, QString(73, 'x'), "");
    EXPECT_EQ(agenda.registra()->ScadTxt->text(), QString(72, 'x'));
    ok(agenda, Registra::kEsci);
    // Neither the refusals nor the texts abandoned with Esci have left a record.
    EXPECT_TRUE(deadlines().isEmpty());

    clickOn(agenda.GrdCom[2]);
    // The first two cases have a valid time and fail on the place, empty or starting with a space.
    // The last two have a valid place and fail on the time: "123" is incomplete and "240000" has
    // an hour past 23.
    const struct {
        const char* place;
        const char* time;
        const char* message;
    } cases[] = {
        {"", "100000", "Indicare il Luogo/Società dell'incontro"},
        {" Banca", "100000", "Indicare il Luogo/Società dell'incontro"},
        {"Banca", "123", "Ora errata"},
        {"Banca", "240000", "Ora errata"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place + std::string("/") + c.time);
        typeAppointment(agenda, "mutuo", QString::fromUtf8(c.place), "Rossi", QString::fromUtf8(c.time));
        messages.clear();
        okTime(agenda, meeting::kConferma);
        // Exactly one message: a refusal stops at the first fault it finds and does not go on to
        // save.
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.last().text, QString::fromUtf8(c.message));
        EXPECT_TRUE(agenda.incontro()->isVisible());
        EXPECT_EQ(agenda.incontro()->Testo->text(), "mutuo");
        if (std::string(c.message) == "Ora errata") {
            EXPECT_EQ(messages.last().style, msg::Critical);
            EXPECT_EQ(messages.last().title, " Attenzione ");
            EXPECT_EQ(focused(), agenda.incontro()->OraTxt);
        }
        okTime(agenda, meeting::kEsci);
    }
    // The last second of the day is a time.
    typeAppointment(agenda, "mutuo", "Banca", "", "235959");
    okTime(agenda, meeting::kConferma);
    // Unlike the deadline panel, this one closes once the record is saved. The list shows the time
    // without its seconds.
    EXPECT_FALSE(agenda.incontro()->isVisible());
    EXPECT_EQ(rows(agenda), QStringList{"|23:59|mutuo|Banca|"});
}

TEST_F(Registrazione, ANewAppointmentCarriesItsMemosAndOnlyItsOwn) {
    // All three memos are filled, so that any one of them leaking into the next entry would show.
    appointment(kOggi, "09:00:00", "Posta", "Bianchi", "pacco", false, "ritirare", "via Po 3", "impiegato");
    Agenda& agenda = openAppointments();
    // The memos of another appointment shown first.
    clickCell(agenda, 0, 4);
    EXPECT_EQ(agenda.Note->toPlainText(), "impiegato");

    typeAppointment(agenda, "mutuo", "Banca d'Italia", "Rossi", "103000");
    meeting& m = *agenda.incontro();
    EXPECT_EQ(m.Testo_cmb[0]->count(), 1) << "the places already used";
    clickOn(m.Memo_cmd[0]);
    EXPECT_EQ(agenda.GrdCom[3]->text(), "- Argomento dell'incontro -");
    clickOn(agenda.Note);
    typeText("i documenti");
    // Changing memo has to put away the text just typed and show the memo now chosen, still empty.
    // The saved record below proves that each text reached its own field.
    clickOn(m.Memo_cmd[1]);
    EXPECT_EQ(agenda.Note->toPlainText(), "");
    clickOn(agenda.Note);
    typeText("via Roma 1");
    okTime(agenda, meeting::kConferma);
    EXPECT_FALSE(m.isVisible());
    // The latest first.
    ASSERT_EQ(rows(agenda), (QStringList{"|10:30|mutuo|Banca d'Italia|Rossi", "|09:00|pacco|Posta|Bianchi"}));
    // The new appointment is on row 0, because 10:30 comes before 09:00 in a list with the latest
    // first.
    const std::optional<data::Appointment> saved = appointmentOf(*agenda.record_riga(0));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->day, kOggi);
    EXPECT_EQ(saved->time, "10:30:00");
    EXPECT_EQ(saved->note, "i documenti");
    EXPECT_EQ(saved->address, "via Roma 1");
    // "impiegato" was in the note box when the entry was begun and must not be saved with it.
    EXPECT_EQ(saved->personInfo, "") << "no memo of the appointment shown before";

    // Without person and subject it is saved; reopened, those boxes are empty.
    typeAppointment(agenda, "", "Comune", "", "080000");
    okTime(agenda, meeting::kConferma);
    // 08:00 is the earliest of the three times, so it is on the last row.
    clickCell(agenda, 2, 1);
    EXPECT_EQ(m.Testo_cmb[0]->currentText(), "Comune");
    EXPECT_EQ(m.Testo_cmb[1]->currentText(), "");
    EXPECT_EQ(m.Testo->text(), "");
    okTime(agenda, meeting::kEsci);
    // The lists of a new entry: every place once, the empty person left out.
    clickOn(agenda.Open_cmd[0]);
    // The places are Posta, Banca d'Italia and Comune; the persons are Bianchi and Rossi, since
    // the third appointment has none.
    EXPECT_EQ(m.Testo_cmb[0]->count(), 3);
    EXPECT_EQ(m.Testo_cmb[1]->count(), 2);
}

// A modify panel keeps the record and the day it opened, whatever the list shows since.
TEST_F(Registrazione, AnOpenModifyPanelWritesItsOwnRecordAfterTheDayMoved) {
    const data::AgendaRecord banca = appointment(kOggi, "10:00:00", "Banca", "Rossi", "mutuo");
    appointment(kOggi.addDays(1), "11:00:00", "Posta", "", "pacco");
    Agenda& agenda = openAppointments();
    clickCell(agenda, 0, 1);
    ASSERT_EQ(agenda.incontro()->record(), banca);
    // The list moves to the 11th while the panel still holds the appointment of the 10th. Row 0 is
    // now another record, so a save that went by the row would overwrite Posta.
    clickOn(agenda.spn_su);
    ASSERT_EQ(rows(agenda), QStringList{"|11:00|pacco|Posta|"});
    clickOn(agenda.incontro()->Testo);
    // The click puts the cursor where it lands; End makes sure that " casa" is added after
    // "mutuo".
    press(Qt::Key_End);
    typeText(" casa");
    okTime(agenda, meeting::kConferma);
    EXPECT_EQ(appointmentOf(banca)->subject, "mutuo casa");
    EXPECT_EQ(appointmentOf(banca)->day, kOggi) << "it stays on its own day";
    // The list is still that of the selected day, the 11th, and the saved record does not appear
    // in it.
    EXPECT_EQ(rows(agenda), QStringList{"|11:00|pacco|Posta|"});

    // A record gone meanwhile is said so, and nothing is written in its place.
    clickCell(agenda, 0, 1);
    const data::AgendaRecord posta = *agenda.incontro()->record();
    // Deleted through the other connection while the panel is open on it, so the panel learns of
    // it only when it tries to save.
    data::deleteAppointment(altro, posta);
    okTime(agenda, meeting::kConferma);
    EXPECT_EQ(messages.last().text, "L'appuntamento non esiste più: nulla è stato registrato.");
    EXPECT_EQ(messages.last().style, msg::Exclamation);
    // The refusal also brings the list up to date: the row of the deleted record is gone, while
    // the panel stays open with its contents.
    EXPECT_TRUE(rows(agenda).isEmpty());
    EXPECT_TRUE(agenda.incontro()->isVisible());
}

TEST_F(Registrazione, AFailedWriteIsSaidAndThePanelKeepsTheTyping) {
    const data::AgendaRecord gas = deadline(kOggi, "gas", false, "bolletta");
    Agenda& agenda = openList();
    typeDeadline(agenda, "luce", "entro il 15");
    // Raised only after the typing and lowered before anything is checked, so the save is the one
    // operation that meets it.
    faults.failing = true;
    sounds.played.clear();
    ok(agenda, Registra::kConferma);
    faults.failing = false;
    ASSERT_FALSE(messages.shown().empty());
    // Only the beginning is compared; what follows is the detail of the write error.
    EXPECT_TRUE(messages.last().text.startsWith("La scadenza non è stata registrata.\nErrore di scrittura"))
        << messages.last().text.toStdString();
    EXPECT_EQ(messages.last().style, msg::Critical);
    EXPECT_EQ(soundNames(), QStringList{"Soundba"});
    EXPECT_TRUE(agenda.registra()->isVisible());
    EXPECT_EQ(agenda.registra()->ScadTxt->text(), "luce");
    EXPECT_EQ(agenda.Note->toPlainText(), "entro il 15");
    // The failed save must leave no partial record: the table still holds just the deadline added
    // at the start.
    EXPECT_EQ(deadlines(), QStringList{"2026-03-10|gas|bolletta|0"});

    // The same for a delete, and for an appointment's save.
    ok(agenda, Registra::kEsci);
    clickCell(agenda, 0, 1);
    faults.failing = true;
    // Without a Yes the delete would stop at its question and never reach the failing write.
    messages.answer(msg::Yes);
    ok(agenda, Registra::kElimina);
    faults.failing = false;
    EXPECT_TRUE(messages.last().text.startsWith("La scadenza non è stata cancellata."));
    // The record is looked up again through the other connection, so this shows that it is still
    // in the table.
    EXPECT_TRUE(deadlineOf(gas));
    EXPECT_TRUE(agenda.registra()->isVisible());

    ok(agenda, Registra::kEsci);
    clickOn(agenda.GrdCom[2]);
    typeAppointment(agenda, "mutuo", "Banca", "Rossi", "100000");
    faults.failing = true;
    okTime(agenda, meeting::kConferma);
    faults.failing = false;
    EXPECT_TRUE(messages.last().text.startsWith("L'appuntamento non è stato registrato."));
    EXPECT_TRUE(agenda.incontro()->isVisible());
    // The place box keeps what was typed, so the user can confirm again without entering it anew.
    EXPECT_EQ(agenda.incontro()->Testo_cmb[0]->currentText(), "Banca");
}

}  // namespace
}  // namespace vestaro::test
