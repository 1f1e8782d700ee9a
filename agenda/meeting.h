#pragma once

#include <QDate>
#include <QFrame>
#include <array>
#include <optional>

#include "data/agenda_records.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace vestaro {

class Agenda;
class DatePanel;

// The appointment entry panel of the agenda window: records, changes, moves, ticks and deletes one
// appointment of ageapp with its three memos (the notes box shows one at a time). An open modify
// panel keeps the record and the day it opened: its Conferma writes that record on that day (unless
// moved) and its Elimina deletes that one; a record gone since is said so and nothing is written. A
// write that fails is said so and the panel keeps what was typed.
class meeting : public QFrame {
    Q_OBJECT

public:
    meeting(Agenda& agenda, QWidget* parent);

    static constexpr int kConferma = 0;
    static constexpr int kEsci = 1;
    static constexpr int kElimina = 2;
    // The place, the person: at most the characters of their fields.
    static constexpr int kLunghezzaNome = 40;

    QLineEdit* Testo = nullptr;
    std::array<QComboBox*, 2> Testo_cmb{};
    QCheckBox* ChkTime = nullptr;
    QLineEdit* OraTxt = nullptr;
    QCheckBox* ChkToDate = nullptr;
    DatePanel* ToDateApp = nullptr;
    std::array<QPushButton*, 3> Memo_cmd{};
    std::array<QPushButton*, 3> OkTime{};

    int modo() const { return modo_; }
    std::optional<data::AgendaRecord> record() const { return record_; }

    // The places and the persons already used, into the lists of the two boxes.
    void loadluogo();
    void loadrifpers();

    // The new-entry command: an empty appointment of the selected day, the lists refilled.
    void nuova();
    // The modify command on a listed appointment; one gone since is said so and the list read again.
    void modifica(data::AgendaRecord record);
    void OkTime_Click(int index);
    // Shows memo page 0 (note), 1 (indir) or 2 (rifpers) in the notes box, keeping what it held.
    void Memo_cmd_Click(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOut();
    void conferma();
    void elimina();
    data::Appointment appuntamento() const;
    void sparita();

    Agenda& agenda_;
    int modo_ = 1;
    std::optional<data::AgendaRecord> record_;
    QDate giorno_;  // the day of the appointment a modify panel opened
};

}  // namespace vestaro
