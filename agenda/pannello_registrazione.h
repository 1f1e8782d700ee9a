#pragma once

#include <QFrame>
#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "data/agenda_records.h"

class QLabel;
class QPushButton;

namespace vestaro {

class Agenda;

// What the agenda's two entry panels share: the mode (1 new, 2 modify, modo_reg_agenda), the record
// an open modify panel keeps, the three buttons Conferma, Esci and Elimina with their hint, the
// delete after its question, and the way a write ends: a record gone since is said so, the list is
// read again and nothing is written in its place; a write that fails is said so and the panel keeps
// what was typed.
class PannelloRegistrazione : public QFrame {
    Q_OBJECT

public:
    static constexpr int kConferma = 0;
    static constexpr int kEsci = 1;
    static constexpr int kElimina = 2;

    int modo() const { return modo_; }
    // The record a modify panel writes; none in new mode.
    std::optional<data::AgendaRecord> record() const { return record_; }

    // The three buttons' command.
    void comando(int index);

protected:
    // The texts of the panel's kind of record.
    struct Testi {
        QString domanda;         // the delete's question
        QString sparita;         // the record is no longer there
        QString non_letta;       // it could not be read
        QString non_registrata;  // its save failed
        QString non_cancellata;  // its delete failed
    };

    // hint: the panel's hint, shown beside its buttons (ipertesca, ipertesa); size: its buttons' side.
    PannelloRegistrazione(Agenda& agenda, const QString& name, Testi testi, QLabel* hint, int size,
                          QWidget* parent);

    // The save of the panel (after its checks).
    virtual void conferma() = 0;
    // Deletes the record; false when it is no longer there. Throws dbase::DbError.
    virtual bool cancella(data::AgendaRecord record) = 0;

    void nuovo_record();
    void apri_record(data::AgendaRecord record);
    // Runs a read or a write of the panel's record: false, after saying why, when it failed (failure
    // names what) or when the record was gone (the list is then read again).
    bool esegui(const std::function<bool()>& step, const QString& failure);
    const Testi& testi() const { return testi_; }

    bool eventFilter(QObject* watched, QEvent* event) override;

    Agenda& agenda_;
    std::array<QPushButton*, 3> pulsanti_{};

private:
    void elimina();
    void sparita();

    Testi testi_;
    QLabel* hint_;
    int modo_ = 1;
    std::optional<data::AgendaRecord> record_;
};

}  // namespace vestaro
