#pragma once

#include <QString>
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

// Restores a database from the floppy series, with its questions, sounds and messages. A history
// restore switches dir_dbase to the history folder and sets storico_attivo; a working one clears
// storico_attivo. Returns true only when a restore was completed.
bool ripristina_database(Recupero quale);

// The routine that reads a series into a folder (carica_floppy unless a test installed another).
// Returns the one installed before; an empty one restores carica_floppy.
using CaricaFloppy = std::function<bool(const QString& folder)>;
CaricaFloppy setCaricaFloppy(CaricaFloppy loader);

}  // namespace vestaro
