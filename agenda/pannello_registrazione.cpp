/*
 * Handles the button commands, record state and database outcomes that the entry panels have in
 * common. Opening a panel for a new or an existing entry sets the mode and the kept record, which
 * the delete later tests. A click reaches comando with the button's index, and the save is left to
 * the derived class. Database steps go through esegui, which turns a false result or a DbError
 * into a message and a false return.
 */
#include "agenda/pannello_registrazione.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "agenda/Agenda.h"
#include "agenda/controlli_agenda.h"
#include "app/sound_effects.h"
#include "app/suggerimento.h"
#include "platform/dbase/db_error.h"
#include "platform/ui/messages.h"

namespace vestaro {

PannelloRegistrazione::PannelloRegistrazione(Agenda& agenda, const QString& name, Testi testi, QLabel* hint,
                                             int size, QWidget* parent)
    : QFrame(parent), agenda_(agenda), testi_(std::move(testi)), hint_(hint) {
    setObjectName(name);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAutoFillBackground(true);
    // Without tracking, MouseMove would arrive only while a mouse button is held, and the hint
    // could not follow the pointer.
    setMouseTracking(true);
    installEventFilter(this);
    const QStyle::StandardPixmap icons[] = {QStyle::SP_DialogApplyButton, QStyle::SP_DialogCloseButton,
                                            QStyle::SP_TrashIcon};
    const QString prefix =
        name == QLatin1String("Registra") ? QStringLiteral("Ok") : QStringLiteral("OkTime");
    // The loop position is also the command number: icon, tip and button i must stay in the order
    // of kConferma, kEsci, kElimina. The panel "Registra" gets Ok0 to Ok2, another name OkTime0 to
    // OkTime2.
    for (int i = 0; i < 3; ++i) {
        QPushButton* button = pulsante(prefix + QString::number(i), style()->standardIcon(icons[i]),
                                       agenda.tip_ok()[size_t(i)], this);
        button->setFixedSize(size, size);
        button->installEventFilter(this);
        connect(button, &QPushButton::clicked, this, [this, i] { comando(i); });
        pulsanti_[size_t(i)] = button;
    }
    hide();
}

void PannelloRegistrazione::comando(int index) {
    if (hint_) hint_->hide();
    switch (index) {
        case kConferma:
            conferma();
            break;
        case kEsci:
            agenda_.chiudi_pannello(this);
            break;
        case kElimina:
            elimina();
            break;
        default:
            break;
    }
}

void PannelloRegistrazione::nuovo_record() {
    modo_ = 1;
    record_.reset();
}

void PannelloRegistrazione::apri_record(data::AgendaRecord record) {
    modo_ = 2;
    record_ = record;
}

bool PannelloRegistrazione::esegui(const std::function<bool()>& step, const QString& failure) {
    try {
        if (step()) return true;
    } catch (const dbase::DbError& error) {
        agenda_.segnala_errore(failure, error.message());
        return false;
    }
    // Reached only when the step returned false. Being outside the try, a DbError raised while the
    // list is reloaded is not reported as the step's own failure.
    sparita();
    return false;
}

void PannelloRegistrazione::elimina() {
    // A new entry has nothing to delete.
    if (modo_ != 2 || !record_) return;
    if (msgBox(testi_.domanda, msg::YesNo + msg::Question, QStringLiteral(" Attenzione ")) != msg::Yes)
        return;
    const data::AgendaRecord record = *record_;
    if (!esegui([this, record] { return cancella(record); }, testi_.non_cancellata)) return;
    // The mode stays 2 here, so the emptied record is what stops a second delete. After a failed
    // step it is kept and the panel is not closed.
    record_.reset();
    agenda_.chiudi_pannello(this);
    agenda_.ricarica_elenco();
}

void PannelloRegistrazione::sparita() {
    effetto_sonoro(QStringLiteral("MsgInfo"));
    msgBox(testi_.sparita, msg::Exclamation);
    agenda_.ricarica_elenco();
}

bool PannelloRegistrazione::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Enter || type == QEvent::MouseMove) {
        for (int i = 0; i < 3; ++i)
            if (watched == pulsanti_[size_t(i)]) {
                mostra_suggerimento(hint_, pulsanti_[size_t(i)], agenda_.tip_ok()[size_t(i)]);
                return false;
            }
        // Moves over the panel itself hide the hint, unless the pointer is over one of the
        // buttons.
        if (watched == this && hint_ &&
            !sopra_pulsanti(this, event, {pulsanti_[0], pulsanti_[1], pulsanti_[2]}))
            hint_->hide();
    }
    return QFrame::eventFilter(watched, event);
}

}  // namespace vestaro
