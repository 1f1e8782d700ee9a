#pragma once

// The printed lines of deadlines and appointments that the agenda's printout and the maintenance's
// list of the eliminated records share: 80 columns, blank-filled, each field at its column; a memo
// cut into pieces of a width, each behind its indent (no word wrap), one printed line each.

#include <QDate>
#include <QString>
#include <vector>

#include "app/passi_stampa.h"
#include "data/agenda_records.h"

namespace vestaro {

// A date as the agenda's lines show it: "05/mar/97"; empty for no date.
QString data_agenda(const QDate& giorno);

// A deadline's line: the mark in column 1, the date as "dd/mmm/yy" from column 3, the first 68
// characters of the text in columns 13 to 80.
QString riga_scadenza(const data::Deadline& d);
// An appointment's first line: the mark in column 1, the date from column 3 when con_data, the time
// as "hh:mmAM/PM" in columns 13 to 20, "ARGOMENTO : " and the subject in columns 21 to 62.
QString prima_riga_appuntamento(const data::Appointment& a, bool con_data);
// Its second line: "LUOGO/SOCIETA' : " and the place in columns 21 to 62; blank without a place.
QString riga_luogo(const data::Appointment& a);
// Its third line: "INCONTRO CON : " and the person in columns 21 to 55; blank without a person.
QString riga_persona(const data::Appointment& a);

// A memo cut into pieces of larghezza characters behind indent blanks (a_capo), joined by CR LF, and
// the number of pieces; none for an empty memo.
struct PezziMemo {
    QString testo;
    int righe = 0;
};
PezziMemo pezzi_memo(const QString& memo, int larghezza, int indent);

// The appointments' dates: each one's first line shows it on the first appointment and whenever it
// differs from the appointment's before (day, month or year).
class DateAppuntamenti {
public:
    // True when the appointment of that day shows its date.
    bool mostra(const QDate& giorno) {
        const bool cambia = primo_ || giorno != ultimo_;
        primo_ = false;
        ultimo_ = giorno;
        return cambia;
    }

private:
    bool primo_ = true;
    QDate ultimo_;
};

// The printed steps of one deadline, each through stampa_riga with the column heading given: its
// line behind 7 blanks in "Courier" 12, its note in pieces of 68 behind 19 blanks, an empty line.
void passi_scadenza(std::vector<PassoStampa>& passi, const data::Deadline& d, const QString& intestazione);
// Of one appointment: its three lines behind 7 blanks in "Courier" 12 bold, each followed by the
// pieces of one memo (57 behind 29 blanks, "Courier" 12): the first line and the note, the place and
// the address, the person and the information; then an empty line in "Courier" 12 bold.
void passi_appuntamento(std::vector<PassoStampa>& passi, const data::Appointment& a, bool con_data,
                        const QString& intestazione);

}  // namespace vestaro
