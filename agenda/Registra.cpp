/*
 * Fills, reads back and stores the entry form of one deadline. nuova() and modifica() set the base
 * panel's mode and record, open the panel over the agenda's grid and load the controls; conferma()
 * gathers them through scadenza() and adds or edits the table record, then has the agenda read its
 * list again. The note has no control here: it lives in the agenda window's notes box, which the
 * panel fills and reads directly. Table access for reading and saving runs inside esegui(), each
 * call with the text for its own failure.
 */
#include "agenda/Registra.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

#include "agenda/Agenda.h"
#include "agenda/controlli_agenda.h"
#include "app/cp1252_validator.h"
#include "app/date_picker.h"
#include "app/sound_effects.h"
#include "app/table_handles.h"
#include "data/agenda_tables.h"
#include "platform/dbase/db_error.h"
#include "platform/runtime/clock.h"
#include "platform/ui/messages.h"

namespace vestaro {

namespace {

constexpr int kAltezzaGriglia = 2760;  // the list's height while the panel is open
constexpr int kLunghezzaTesto = 72;    // argom

const QString kAtteso = QStringLiteral(" evento atteso in data");
const QString kRealizzato = QStringLiteral(" evento realizzato in data");

}  // namespace

// The five texts go by position: the question before a deletion, then the messages for a deadline
// that is gone, unreadable, not saved and not deleted.
Registra::Registra(Agenda& agenda, QLabel* ipertesca, QWidget* parent)
    : PannelloRegistrazione(agenda, QStringLiteral("Registra"),
                            {QStringLiteral("Si vuole cancellare la scadenza?"),
                             QString::fromUtf8("La scadenza non esiste più: nulla è stato registrato."),
                             QString::fromUtf8("La scadenza non può essere letta."),
                             QString::fromUtf8("La scadenza non è stata registrata."),
                             QString::fromUtf8("La scadenza non è stata cancellata.")},
                            ipertesca, 25, parent) {
    layOut();
}

void Registra::layOut() {
    ScadTxt = new QLineEdit(this);
    ScadTxt->setObjectName(QStringLiteral("ScadTxt"));
    ScadTxt->setMaxLength(kLunghezzaTesto);
    ScadTxt->setValidator(new ValidatoreCp1252(ScadTxt));
    ScadTxt->installEventFilter(this);

    ChkEvent = new QCheckBox(kAtteso, this);
    ChkEvent->setObjectName(QStringLiteral("ChkEvent"));
    // toggled, unlike clicked, also fires when nuova() or modifica() changes the tick from code,
    // so the caption follows. The box starts unticked with the matching text, so no first call is
    // needed.
    connect(ChkEvent, &QCheckBox::toggled, this, &Registra::ChkEvent_Click);
    Datext = new DatePanel(this);
    Datext->setObjectName(QStringLiteral("Datext"));
    ChkToDasca = new QCheckBox(QStringLiteral("Scadenza spostata in data"), this);
    ChkToDasca->setObjectName(QStringLiteral("ChkToDasca"));
    ToDateSca = new DatePanel(this);
    ToDateSca->setObjectName(QStringLiteral("ToDateSca"));
    for (DatePanel* panel : {Datext, ToDateSca}) panel->setFixedSize(px(1275), px(315));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    grid->addWidget(ScadTxt, 0, 0, 1, 5);
    grid->addWidget(ChkEvent, 1, 0);
    grid->addWidget(Datext, 1, 1);
    grid->addWidget(ChkToDasca, 2, 0);
    grid->addWidget(ToDateSca, 2, 1);
    grid->setColumnStretch(2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    // Ok refers to the base's pulsanti_, which the base constructor has dealt with before layOut()
    // runs.
    for (QPushButton* button : Ok) buttons->addWidget(button);
    grid->addLayout(buttons, 1, 3, 2, 2, Qt::AlignRight | Qt::AlignVCenter);
    setFixedSize(px(6075), px(1620));
}

void Registra::nuova() {
    nuovo_record();
    ScadTxt->clear();
    ripristina_campo(ScadTxt);
    ChkEvent->setChecked(false);
    Datext->setDate(agenda_.giorno());
    ToDateSca->setDate(agenda_.giorno());
    // Greyed: a new deadline has no day to be moved from.
    ChkToDasca->setTristate(true);
    // scadenza() looks for Checked alone, so this third state leaves the day to Datext.
    ChkToDasca->setCheckState(Qt::PartiallyChecked);
    ChkToDasca->setEnabled(false);
    ToDateSca->setEnabled(false);
    agenda_.apri_pannello(this, kAltezzaGriglia);
    agenda_.memo() = {};
    // The notes box is shared with the list and may still show the note of the current row; left
    // there, it would be saved with the new deadline.
    agenda_.Note->clear();
    ScadTxt->setFocus();
}

void Registra::modifica(data::AgendaRecord record) {
    std::optional<data::Deadline> d;
    // The record is read before any control is touched, so when it is gone or cannot be read the
    // method returns with the panel as it was. Past this point d holds a value.
    if (!esegui(
            [&] {
                d = data::deadlineAt(tabelle().db_agesca3, record);
                return d.has_value();
            },
            testi().non_letta))
        return;
    apri_record(record);
    agenda_.apri_pannello(this, kAltezzaGriglia);
    ripristina_campo(ScadTxt);
    if (d->day.isValid())
        Datext->setDate(d->day);
    else
        Datext->clear();
    // nuova() may have left the box in its third state; from here a click switches between ticked
    // and unticked only.
    ChkToDasca->setTristate(false);
    ChkToDasca->setChecked(false);
    ChkToDasca->setEnabled(true);
    // Today is just the proposal: scadenza() ignores this date until the box is ticked.
    ToDateSca->setDate(Clock::today());
    ToDateSca->setEnabled(true);
    ScadTxt->setText(d->text);
    ChkEvent->setChecked(d->happened);
    agenda_.Note->setPlainText(d->note);
}

void Registra::ChkEvent_Click() { ChkEvent->setText(ChkEvent->isChecked() ? kRealizzato : kAtteso); }

data::Deadline Registra::scadenza() const {
    data::Deadline d;
    // The tick decides which panel gives the day. With Datext on 10 March and ToDateSca on 15
    // March, a ticked box stores 15 March, and an unticked or greyed one 10 March.
    d.day = ChkToDasca->checkState() == Qt::Checked ? ToDateSca->date() : Datext->date();
    d.text = ScadTxt->text();
    d.note = agenda_.Note->toPlainText();
    d.happened = ChkEvent->isChecked();
    return d;
}

void Registra::conferma() {
    const QString testo = ScadTxt->text();
    // The empty test must come first, as front() needs at least one character. A leading blank is
    // refused too, so " Affitto" is turned down while "Affitto" passes.
    if (testo.isEmpty() || testo.front() == QLatin1Char(' ')) {
        effetto_sonoro(QStringLiteral("MsgInfo"));
        msgBox(QStringLiteral("Inserire la Scadenza"), msg::Exclamation);
        rifiuta_campo(ScadTxt, true);
        return;
    }
    const data::Deadline d = scadenza();
    const bool scritta = esegui(
        [&] {
            // New mode stays new: a further Conferma adds a further deadline with the panel's contents.
            if (modo() == 1) {
                data::addDeadline(tabelle().db_agesca3, d);
                return true;
            }
            // Without a record the && stops before the dereference and the save counts as failed.
            return record() && data::editDeadline(tabelle().db_agesca3, *record(), d);
        },
        testi().non_registrata);
    // After a failed save the list is not read again, and the panel keeps what was typed.
    if (scritta) agenda_.ricarica_elenco();
}

// Does only the table's part of a deletion; the question and the failure text were handed to the
// base in the constructor.
bool Registra::cancella(data::AgendaRecord record) {
    return data::deleteDeadline(tabelle().db_agesca3, record);
}

bool Registra::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == ScadTxt) {
        // A left press empties the box for the next text.
        if (type == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            ScadTxt->clear();
        if (type == QEvent::FocusOut) ripristina_campo(ScadTxt);
        // False lets the line edit handle the event as well, so the press that emptied the box
        // still gives it the cursor. Events of ScadTxt do not go on to the base's filter.
        return false;
    }
    return PannelloRegistrazione::eventFilter(watched, event);
}

}  // namespace vestaro
