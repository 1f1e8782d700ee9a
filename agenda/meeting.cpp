/*
 * Fills the appointment entry panel, checks what was typed and writes it as one record of the
 * appointments table. nuova or modifica sets the mode and loads the widgets; conferma then checks
 * the place and the time, gathers the widgets through appuntamento and adds or edits the record.
 * The three memos live in agenda_.memo(), while the notes box holds the text of the page now
 * shown, so Memo_cmd_Click must store that text before the memos are read. The day written depends
 * on the mode, on the move checkbox and on giorno_, which modifica fills and nuova empties.
 */
#include "agenda/meeting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

#include "agenda/Agenda.h"
#include "agenda/controlli_agenda.h"
#include "agenda/selezione_agenda.h"
#include "app/cp1252_validator.h"
#include "app/date_picker.h"
#include "app/sound_effects.h"
#include "app/table_handles.h"
#include "platform/dbase/db_error.h"
#include "platform/runtime/clock.h"
#include "platform/ui/messages.h"

namespace vestaro {

namespace {

constexpr int kAltezzaGriglia = 2380;    // the list's height while the panel is open
constexpr int kLunghezzaArgomento = 30;  // testapp
constexpr int kPulsante = 22;            // the side of the panel's buttons

// The typed text, with no item of the list chosen.
void scrivi_voce(QComboBox* combo, const QString& text) {
    // Choosing no item empties the edit line of an editable combo box, so the text has to be set
    // after it.
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
}

// Replaces the list but keeps what the box showed. clear() drops the text and adding items to an
// empty box chooses the first one: with nothing typed and three places read, the first place would
// appear as if it had been entered.
void riempi(QComboBox* combo, const QStringList& voci) {
    const QString typed = combo->currentText();
    combo->clear();
    combo->addItems(voci);
    scrivi_voce(combo, typed);
}

}  // namespace

meeting::meeting(Agenda& agenda, QLabel* ipertesa, QWidget* parent)
    : PannelloRegistrazione(agenda, QStringLiteral("meeting"),
                            {QStringLiteral("Si vuole cancellare l'appuntamento?"),
                             QString::fromUtf8("L'appuntamento non esiste più: nulla è stato registrato."),
                             QString::fromUtf8("L'appuntamento non può essere letto."),
                             QString::fromUtf8("L'appuntamento non è stato registrato."),
                             QString::fromUtf8("L'appuntamento non è stato cancellato.")},
                            ipertesa, kPulsante, parent) {
    // layOut puts OkTime, a reference to the base's pulsanti_, into the grid, so it can run only
    // once the base is built.
    layOut();
}

void meeting::layOut() {
    Testo = new QLineEdit(this);
    Testo->setObjectName(QStringLiteral("Testo"));
    Testo->setMaxLength(kLunghezzaArgomento);
    Testo->setValidator(new ValidatoreCp1252(Testo));
    for (int i = 0; i < 2; ++i) {
        auto* combo = new QComboBox(this);
        combo->setObjectName(QStringLiteral("Testo_cmb%1").arg(i));
        combo->setEditable(true);
        // Enter does not add the typed name to the list: the names come from the table, through
        // loadluogo and loadrifpers.
        combo->setInsertPolicy(QComboBox::NoInsert);
        // The name is kept as typed: no completion from the list.
        combo->setCompleter(nullptr);
        combo->lineEdit()->setMaxLength(kLunghezzaNome);
        combo->lineEdit()->setValidator(new ValidatoreCp1252(combo));
        combo->setFont(font());
        combo->setMinimumContentsLength(12);
        // The box asks for the width of 12 characters, not for that of its longest name, which can
        // have 40.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        Testo_cmb[size_t(i)] = combo;
    }
    ChkTime = new QCheckBox(QStringLiteral(" incontro programmato alle ore"), this);
    ChkTime->setObjectName(QStringLiteral("ChkTime"));
    OraTxt = new QLineEdit(this);
    OraTxt->setObjectName(QStringLiteral("OraTxt"));
    // "##:##:##": two digits each, a blank where none was typed.
    OraTxt->setInputMask(QStringLiteral("00:00:00;_"));
    OraTxt->setFixedWidth(OraTxt->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00")) + 16);
    OraTxt->installEventFilter(this);
    ChkToDate = new QCheckBox(QStringLiteral(" Appuntamento spostato in data"), this);
    ChkToDate->setObjectName(QStringLiteral("ChkToDate"));
    ToDateApp = new DatePanel(this);
    ToDateApp->setObjectName(QStringLiteral("ToDateApp"));
    ToDateApp->setFixedSize(px(1275), px(315));

    const QString memo[] = {QStringLiteral("Arg."), QStringLiteral("Ind."), QStringLiteral("Inf.")};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QPushButton(memo[i], this);
        button->setObjectName(QStringLiteral("Memo_cmd%1").arg(i));
        button->setAccessibleName(titolo_memo(i));
        button->setFixedSize(button->fontMetrics().horizontalAdvance(memo[i]) + 12, kPulsante);
        connect(button, &QPushButton::clicked, this, [this, i] { Memo_cmd_Click(i); });
        Memo_cmd[size_t(i)] = button;
    }
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 3, 6, 3);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(1);
    const auto etichetta = [this](const QString& text) {
        auto* label = new QLabel(text, this);
        label->setMouseTracking(true);
        return label;
    };
    grid->addWidget(etichetta(QStringLiteral("Argomento")), 0, 0);
    grid->addWidget(Testo, 0, 1, 1, 4);
    grid->addWidget(etichetta(QString::fromUtf8("Luogo/Società")), 1, 0);
    grid->addWidget(Testo_cmb[0], 1, 1, 1, 4);
    grid->addWidget(etichetta(QStringLiteral("Incontro con ...")), 2, 0);
    grid->addWidget(Testo_cmb[1], 2, 1, 1, 4);
    auto* ora = new QHBoxLayout;
    ora->setSpacing(4);
    ora->addWidget(ChkTime);
    ora->addWidget(OraTxt);
    ora->addStretch();
    grid->addLayout(ora, 3, 0, 1, 3);
    auto* spostato = new QHBoxLayout;
    spostato->setSpacing(4);
    spostato->addWidget(ChkToDate);
    spostato->addWidget(ToDateApp);
    spostato->addStretch();
    grid->addLayout(spostato, 4, 0, 1, 3);
    // The stretch comes first, so the buttons stand against the right edge. OkTime and Memo_cmd
    // have the same array type and share this.
    const auto fila = [](const std::array<QPushButton*, 3>& buttons) {
        auto* row = new QHBoxLayout;
        row->setSpacing(2);
        row->addStretch();
        for (QPushButton* button : buttons) row->addWidget(button);
        return row;
    };
    grid->addLayout(fila(OkTime), 3, 3, 1, 2);
    grid->addLayout(fila(Memo_cmd), 4, 3, 1, 2);
    grid->setColumnStretch(1, 1);
    setFixedSize(px(6075), px(1965));
}

void meeting::loadluogo() {
    try {
        // The names are read before riempi is entered, so a failed read has not yet touched the
        // box.
        riempi(Testo_cmb[0], luoghi_appuntamenti(tabelle().db_ageapp));
    } catch (const dbase::DbError&) {
        // The list stays as it was: the box still takes a typed place.
    }
}

void meeting::loadrifpers() {
    try {
        riempi(Testo_cmb[1], persone_appuntamenti(tabelle().db_ageapp));
    } catch (const dbase::DbError&) {
        // As for the places: the list stays as it was, and the box still takes a typed name.
    }
}

void meeting::nuova() {
    nuovo_record();
    // A new appointment has no day of its own: appuntamento takes the agenda's selected day at
    // Conferma, not the one selected when the panel opened.
    giorno_ = QDate();
    Testo->clear();
    // The refill keeps the text of the last entry, so the loop below has to empty both boxes.
    loadluogo();
    loadrifpers();
    for (QComboBox* combo : Testo_cmb) {
        scrivi_voce(combo, QString());
        ripristina_campo(combo);
    }
    ChkTime->setChecked(false);
    ChkToDate->setTristate(true);
    // A new appointment cannot be moved. The half-checked, disabled box shows this, and
    // appuntamento, which tests for Qt::Checked, takes it as not moved.
    ChkToDate->setCheckState(Qt::PartiallyChecked);
    ChkToDate->setEnabled(false);
    ToDateApp->setDate(agenda_.giorno());
    ToDateApp->setEnabled(false);
    OraTxt->clear();
    ripristina_campo(OraTxt);
    agenda_.apri_pannello(this, kAltezzaGriglia);
    // The memos and the notes box are emptied together: text left in the box would be stored into
    // the new appointment by the Memo_cmd_Click of conferma.
    agenda_.memo() = {};
    agenda_.Note->clear();
    Testo->setFocus();
}

void meeting::modifica(data::AgendaRecord record) {
    std::optional<data::Appointment> a;
    // The record is read before the panel changes, so on a failure the widgets keep what they
    // held. The lambda gives false for a record that is gone, and the uses of a below rely on
    // leaving here in that case.
    if (!esegui(
            [&] {
                a = data::appointmentAt(tabelle().db_ageapp, record);
                return a.has_value();
            },
            testi().non_letta))
        return;
    apri_record(record);
    giorno_ = a->day;
    agenda_.apri_pannello(this, kAltezzaGriglia);
    ripristina_campo(OraTxt);
    for (QComboBox* combo : Testo_cmb) ripristina_campo(combo);
    OraTxt->setText(a->time);
    // nuova left the box with three states; here it has two, so a click goes straight between
    // moved and not moved.
    ChkToDate->setTristate(false);
    ChkToDate->setChecked(false);
    ChkToDate->setEnabled(true);
    // The new date starts at today, not at the appointment's day, and counts only when the box is
    // ticked: an appointment of the 3rd opened on the 10th and ticked with no other change goes to
    // the 10th.
    ToDateApp->setDate(Clock::today());
    ToDateApp->setEnabled(true);
    Testo->setText(a->subject);
    scrivi_voce(Testo_cmb[0], a->place);
    scrivi_voce(Testo_cmb[1], a->person);
    ChkTime->setChecked(a->held);
    agenda_.memo() = {a->note, a->address, a->personInfo};
    // The box must show the page pagina_memo() names, since Memo_cmd_Click stores its text back
    // into that page.
    agenda_.Note->setPlainText(agenda_.memo().pagina(agenda_.pagina_memo()));
}

// Stores the box's text into the current page, then shows the page asked. With page 0 shown and
// index 1, the text goes to note and indir appears. With the current page as index it just stores,
// which is how conferma uses it.
void meeting::Memo_cmd_Click(int index) {
    MemoAppuntamento& memo = agenda_.memo();
    const QString testo = agenda_.Note->toPlainText();
    switch (agenda_.pagina_memo()) {
        case kMemoIndirizzo:
            memo.indir = testo;
            break;
        case kMemoInformazioni:
            memo.rifpers = testo;
            break;
        default:
            memo.note = testo;
            break;
    }
    // This changes the page pagina_memo() names, so it must follow the switch: done earlier, the
    // details of the subject would be written over the address.
    agenda_.mostra_pagina_memo(index);
    agenda_.Note->setPlainText(memo.pagina(index));
    agenda_.Note->setReadOnly(false);
}

// Reads the memos from agenda_, not from the notes box, so the caller stores the box first. For
// the day, take an appointment of the 5th opened for changes while the agenda has moved to the
// 8th: unticked it stays on the 5th, ticked it takes ToDateApp's date. A new one would go to the
// 8th.
data::Appointment meeting::appuntamento() const {
    data::Appointment a;
    if (ChkToDate->checkState() == Qt::Checked)
        a.day = ToDateApp->date();
    else
        // A modified appointment stays on its own day, whatever day the agenda moved to since.
        a.day = modo() == 2 ? giorno_ : agenda_.giorno();
    // Because of the input mask an untouched box gives "::" here, not an empty text.
    a.time = OraTxt->text();
    a.place = Testo_cmb[0]->currentText();
    a.person = Testo_cmb[1]->currentText();
    a.subject = Testo->text();
    const MemoAppuntamento& memo = agenda_.memo();
    a.note = memo.note;
    a.address = memo.indir;
    a.personInfo = memo.rifpers;
    a.held = ChkTime->isChecked();
    return a;
}

void meeting::conferma() {
    const QString luogo = Testo_cmb[0]->currentText();
    // The empty test comes first, as front() needs at least one character. A name with a leading
    // blank is refused too, even when letters follow.
    if (luogo.isEmpty() || luogo.front() == QLatin1Char(' ')) {
        effetto_sonoro(QStringLiteral("MsgInfo"));
        msgBox(QString::fromUtf8("Indicare il Luogo/Società dell'incontro"), msg::Exclamation);
        // The focus stays where it was.
        rifiuta_campo(Testo_cmb[0], false);
        return;
    }
    if (!data::isAppointmentTime(OraTxt->text())) {
        effetto_sonoro(QStringLiteral("soundba"));
        msgBox(QStringLiteral("Ora errata"), msg::Critical, QStringLiteral(" Attenzione "));
        rifiuta_campo(OraTxt, true);
        return;
    }
    // What the notes box holds goes into its memo first.
    Memo_cmd_Click(agenda_.pagina_memo());
    const data::Appointment a = appuntamento();
    const bool scritto = esegui(
        [&] {
            // Mode 1 adds; any other mode edits the record the panel was opened on. A missing
            // record() gives false with no write, the same result as an edit that finds nothing to
            // change.
            if (modo() == 1) {
                data::addAppointment(tabelle().db_ageapp, a);
                return true;
            }
            return record() && data::editAppointment(tabelle().db_ageapp, *record(), a);
        },
        testi().non_registrata);
    // On a failure the panel stays open with its text and memos, so the entry can be confirmed
    // again.
    if (!scritto) return;
    ripristina_campo(Testo_cmb[0]);
    agenda_.memo() = {};
    agenda_.chiudi_pannello(this);
    agenda_.ricarica_elenco();
}

bool meeting::cancella(data::AgendaRecord record) {
    return data::deleteAppointment(tabelle().db_ageapp, record);
}

bool meeting::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == OraTxt) {
        // A refused time gets its normal look back when the focus leaves the box. The false below
        // lets the box handle the event itself; its events do not reach the base filter.
        if (type == QEvent::FocusOut) ripristina_campo(OraTxt);
        return false;
    }
    return PannelloRegistrazione::eventFilter(watched, event);
}

}  // namespace vestaro
