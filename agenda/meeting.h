#pragma once

#include <QDate>
#include <array>

#include "agenda/pannello_registrazione.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace vestaro {

class DatePanel;

// The appointment entry panel of the agenda window: records, changes, moves, ticks and deletes one
// appointment of ageapp with its three memos (the notes box shows one at a time). An open modify
// panel keeps the day it opened too: its Conferma writes the appointment on that day unless moved.
// A successful Conferma closes the panel.
class meeting : public PannelloRegistrazione {
    Q_OBJECT

public:
    meeting(Agenda& agenda, QLabel* ipertesa, QWidget* parent);

    // The place, the person: at most the characters of their fields.
    static constexpr int kLunghezzaNome = 40;

    QLineEdit* Testo = nullptr;
    std::array<QComboBox*, 2> Testo_cmb{};
    QCheckBox* ChkTime = nullptr;
    QLineEdit* OraTxt = nullptr;
    QCheckBox* ChkToDate = nullptr;
    DatePanel* ToDateApp = nullptr;
    std::array<QPushButton*, 3> Memo_cmd{};
    // Conferma, Esci, Elimina.
    const std::array<QPushButton*, 3>& OkTime = pulsanti_;

    // The places and the persons already used, into the lists of the two boxes.
    void loadluogo();
    void loadrifpers();

    // The new-entry command: an empty appointment of the selected day, the lists refilled.
    void nuova();
    // The modify command on a listed appointment; one gone since is said so and the list read again.
    void modifica(data::AgendaRecord record);
    void OkTime_Click(int index) { comando(index); }
    // Shows memo page 0 (note), 1 (indir) or 2 (rifpers) in the notes box, keeping what it held.
    void Memo_cmd_Click(int index);

protected:
    void conferma() override;
    bool cancella(data::AgendaRecord record) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOut();
    data::Appointment appuntamento() const;

    QDate giorno_;  // the day of the appointment a modify panel opened
};

}  // namespace vestaro
