#pragma once

#include <QDate>
#include <QString>
#include <functional>

namespace vestaro {

// The holiday key of a day: the day as Str writes it (leading blank), a blank and the month's name
// as in stato().mesi; 5 January gives " 5 Gennaio". The holiday table's ggmm holds keys of this form
// (data::calldayKey).
QString chiave_festivo(const QDate& day);

// Looks stato().chiave_ggmm up in the holiday table (tabelle().rs_callday): sets festivo_oggi
// (1 for a holiday, else 0) and ricorrenza_oggi (the feast's name, empty when none). When the table
// is closed, empty or unreadable nothing changes; a day it does not hold gives 0 and "".
void cerca_festivo();

// The status-bar date line of a day ("Lunedi  5  Gennaio 2026  -  " and the feast's name, then
// " [festivo]" on a holiday or a Sunday); it looks the day up with cerca_festivo, leaving its key
// in chiave_ggmm. A day the holiday table lacks has no feast and no mark but a Sunday's.
QString riga_data_stato(const QDate& giorno);
// Today's line.
QString riga_data_stato();

// Writes the date line of a day (the agenda's selected day) into the main window's status-bar panel
// "general".
void aggiorna_data_stato(const QDate& giorno);
// Writes today's line there.
void aggiorna_data_stato();

// Where the status-bar panels are written: the main window installs its own. Without one the
// line is composed and dropped.
using StatusPanelWriter = std::function<void(const QString& key, const QString& text)>;
void setStatusPanelWriter(StatusPanelWriter writer);

// Counts into stato().festivo_oggi the holidays and week-end days from the registration date to
// the value date of the current row of tabelle().rs_t96mov, walking towards the value date: every
// holiday counts, the value date never as a week-end day. The working date and stato().sql stay as
// they were. Nothing counted when the row cannot be read.
void conta_giorni_festivi();

}  // namespace vestaro
