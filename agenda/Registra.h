#pragma once

#include <array>

#include "agenda/pannello_registrazione.h"

class QCheckBox;
class QLineEdit;

namespace vestaro {

class DatePanel;

// The deadline entry panel of the agenda window: records, changes, moves, ticks and deletes one
// deadline of agesca3. After a Conferma it stays open with its contents and its mode, so in new mode
// a further Conferma adds a further deadline.
class Registra : public PannelloRegistrazione {
    Q_OBJECT

public:
    Registra(Agenda& agenda, QLabel* ipertesca, QWidget* parent);

    QLineEdit* ScadTxt = nullptr;
    QCheckBox* ChkEvent = nullptr;
    DatePanel* Datext = nullptr;
    QCheckBox* ChkToDasca = nullptr;
    DatePanel* ToDateSca = nullptr;
    // Conferma, Esci, Elimina.
    const std::array<QPushButton*, 3>& Ok = pulsanti_;

    // The new-entry command: an empty deadline of the selected day.
    void nuova();
    // The modify command on a listed deadline.
    void modifica(data::AgendaRecord record);
    void Ok_Click(int index) { comando(index); }

protected:
    void conferma() override;
    bool cancella(data::AgendaRecord record) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOut();
    void ChkEvent_Click();
    // The deadline as the panel holds it.
    data::Deadline scadenza() const;
};

}  // namespace vestaro
