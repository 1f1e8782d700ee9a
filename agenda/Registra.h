#pragma once

#include <QFrame>
#include <array>
#include <optional>

#include "data/agenda_records.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vestaro {

class Agenda;
class DatePanel;

// The deadline entry panel of the agenda window: records, changes, moves, ticks and deletes one
// deadline of agesca3. An open modify panel keeps the record it opened: its Conferma writes that
// record and its Elimina deletes that one, whatever the list shows meanwhile; a record gone since
// is said so and nothing is written. A write that fails is said so and the panel keeps what was
// typed.
class Registra : public QFrame {
    Q_OBJECT

public:
    Registra(Agenda& agenda, QWidget* parent);

    static constexpr int kConferma = 0;
    static constexpr int kEsci = 1;
    static constexpr int kElimina = 2;

    QLineEdit* ScadTxt = nullptr;
    QCheckBox* ChkEvent = nullptr;
    DatePanel* Datext = nullptr;
    QCheckBox* ChkToDasca = nullptr;
    DatePanel* ToDateSca = nullptr;
    std::array<QPushButton*, 3> Ok{};

    // 1 new, 2 modify (modo_reg_agenda while this panel is open).
    int modo() const { return modo_; }
    // The deadline a modify panel writes; none in new mode.
    std::optional<data::AgendaRecord> record() const { return record_; }

    // The new-entry command: an empty deadline of the selected day.
    void nuova();
    // The modify command on a listed deadline; a deadline gone since is said so and the list is
    // read again.
    void modifica(data::AgendaRecord record);
    void Ok_Click(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOut();
    void ChkEvent_Click();
    void conferma();
    void elimina();
    // The deadline as the panel holds it.
    data::Deadline scadenza() const;
    void sparita();

    Agenda& agenda_;
    int modo_ = 1;
    std::optional<data::AgendaRecord> record_;
};

}  // namespace vestaro
