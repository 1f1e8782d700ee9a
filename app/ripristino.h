#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "platform/ui/messages.h"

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
    QString titolo;        // of the message after a restore; empty: the application's title
    QString riuscito;      // after a complete restore
    QString titolo_fallito;
    QStringList fallito;           // after a failed or cancelled one
    int stile = msg::Exclamation;  // of both outcome messages
};

// Empties the history folder (made when missing) and restores the history series from the floppy
// disks into it, with the hourglass while it reads; then tells the outcome with its texts: "Pausa"
// and riuscito, or "MsgInfo" and fallito. A folder that cannot be emptied is a failed restore. True
// when the whole series was restored.
bool carica_storico(const TestiStorico& testi);

// The texts of a restore of either database, told apart by the window that asks for it (the access
// window, the restore-choice window).
struct TestiRipristino {
    TestiStorico storico;
    QStringList presente;  // asked (Yes/No, question, "Attenzione") when the working folder holds files
    QStringList conferma;  // asked next; the restore starts only on Yes to both
    int stile_conferma = msg::YesNo;
    QString riuscito;          // after a complete restore of the working database ("Pausa")
    QString fallito_presente;  // after a failed one over the files there ("MsgInfo")
    QString fallito_vuoto;     // after a failed one into an empty folder ("Soundba")
    int stile_esito = msg::Exclamation;
    QString titolo_esito;  // empty: the application's title
};

// How a restore ended.
enum class EsitoRecupero {
    Rifiutato,      // No to the first overwrite question
    NonConfermato,  // No to the second
    Riuscito,
    Fallito,
};
struct Recuperato {
    EsitoRecupero esito = EsitoRecupero::Fallito;
    bool sovrascritto = false;  // the working folder held files (the questions were asked)
};

// Restores a database from the floppy series, with the questions, sounds and messages of testi. A
// history restore switches dir_dbase to the history folder and sets storico_attivo; a working one
// clears storico_attivo.
Recuperato ripristina_database(Recupero quale, const TestiRipristino& testi);
// The access window's restore, with its texts. Returns true only when a restore was completed.
bool ripristina_database(Recupero quale);

// The routine that reads a series into a folder (carica_floppy unless a test installed another).
// Returns the one installed before; an empty one restores carica_floppy.
using CaricaFloppy = std::function<bool(const QString& folder)>;
CaricaFloppy setCaricaFloppy(CaricaFloppy loader);

}  // namespace vestaro
