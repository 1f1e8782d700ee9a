#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace vestaro {

// The program's run-time state: one instance for the whole run, shared by every window and routine.
// Windows hand results back through it (the date picker's pick, the amount just read); a caller
// reads them right after the routine or the modal dialog that wrote them has returned.
struct SharedState {
    // Folders (no trailing separator).
    QString dir_root;    // installation folder, base of every data folder
    QString dir_dbase;   // working database folder
    QString dir_suoni;   // sound effects folder
    QString dir_floppy;  // the floppy drive's folder (the disk in the drive)

    // Settings.
    int suoni_attivi = 0;  // 1 = sound effects and music on

    // Working date: today at start; the agenda's selected day.
    int giorno_cor = 0;
    int mese_cor = 0;
    int anno_cor = 0;

    // The date picker's last pick; data_scelta is null when nothing was picked since it opened.
    int giorno_scelto = 0;
    int mese_scelto = 0;
    int anno_scelto = 0;
    QDate data_scelta;

    // Month names, index 0 = "Gennaio".
    QStringList mesi{"Gennaio", "Febbraio", "Marzo",     "Aprile",  "Maggio",   "Giugno",
                     "Luglio",  "Agosto",   "Settembre", "Ottobre", "Novembre", "Dicembre"};

    // Holiday lookup: the key looked up, 1 when that day is a holiday (a counter in the
    // week-end count), the feast or anniversary name (empty when none).
    QString chiave_ggmm;
    int festivo_oggi = 0;
    QString ricorrenza_oggi;

    QString data_salvataggio;  // date of the floppy series last restored, "dd/mm/yy"
    QString sql;               // shared query text and search criterion
    double importo_letto = 0;  // amount read by valore_importo
};

// The one instance.
SharedState& stato();
// Back to the state at start (tests).
void azzera_stato();

}  // namespace vestaro
