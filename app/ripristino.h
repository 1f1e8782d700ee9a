#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace vestaro {

// Which database the access window restores from the floppy series.
enum class Recupero {
    Lavoro,   // the working database, into dir_dbase
    Storico,  // the history database, into dir_root & "/storico_dati"; the run becomes a simulation
};

// The history database's folder under the installation folder.
QString cartella_storico();

// True when the folder holds at least one file (a missing folder holds none).
bool cartella_con_file(const QString& folder);

// The texts of a history restore, told apart by who asks for it (the access window, the maintenance).
struct TestiStorico {
    QString preparazione;  // shown ("Attenzione") before the first disk is asked for; empty: none
    QString titolo;        // of the message after a restore
    QString riuscito;      // after a complete restore
    QString titolo_fallito;
    QStringList fallito;  // after a failed or cancelled one
};

// Empties the history folder (made when missing) and restores the history series from the floppy
// disks into it, with the hourglass while it reads; then tells the outcome with its texts: "Pausa"
// and riuscito, or "MsgInfo" and fallito, each in an exclamation box. A folder that cannot be
// emptied is a failed restore. True when the whole series was restored.
bool carica_storico(const TestiStorico& testi);

// Restores a database from the floppy series, with its questions, sounds and messages. A history
// restore switches dir_dbase to the history folder and sets storico_attivo; a working one clears
// storico_attivo. Returns true only when a restore was completed.
bool ripristina_database(Recupero quale);

// The routine that reads a series into a folder (carica_floppy unless a test installed another).
// Returns the one installed before; an empty one restores carica_floppy.
using CaricaFloppy = std::function<bool(const QString& folder)>;
CaricaFloppy setCaricaFloppy(CaricaFloppy loader);

}  // namespace vestaro
