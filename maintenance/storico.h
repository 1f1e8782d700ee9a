#pragma once

// The merge of the rows a reorganisation removed into the history database, without its window. At
// the exit the window saves the backup folder to the floppies, then, when the user wants the merge:
//
//     if (!load_storico()) ...                        // the last saved history, from its floppies
//     const EsitoStorico esito = storico(cartella_storico(), avanzamento);
//     if (!esito.unito) ...                           // esito.avviso says which step failed
//     else if (!esito.file_generali) ...              // "copia Files Generali abortita"
//     else if (salva_storico(...).completo) del_back();  // the merged history, a new series
//
// The merge reads the backup folder (stato().dir_backup) and writes the history folder only, each of
// its fourteen steps in one engine transaction: a failing step is rolled back and ends the merge, so
// that a later exit loads the history again and merges everything once.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "app/avviso.h"
#include "app/floppy.h"
#include "maintenance/avanzamento.h"

namespace vestaro {

// The caption of the progress window while the merge runs.
inline const QString kTitoloStorico =
    QStringLiteral("PREPARAZIONE DATABASE STORICO : procedura in elaborazione");
// The line of the general files' copy.
inline const QString kRigaFileGenerali = QStringLiteral("COPIA dei FILES GENERALI in corso ...");

// How a step merges its table.
enum class RegolaStorico {
    Accoda,          // every backup row appended (the dated tables)
    SeManca,         // added when no history row has its key; a row found is left alone
    SeMancaPerData,  // the same, the key looked up by a query per row (the conditions)
    Sovrascrive,     // added, or the history row of its key overwritten by the fields that have a value
};

// One of the fourteen steps (upgage_sto to upgtit_sto).
struct PassoStorico {
    const char* procedura;  // "upgage_sto"
    const char* tabella;
    RegolaStorico regola;
    QStringList chiave;  // the key fields; a row whose first has no value is passed over
    QStringList campi;   // the fields copied, in order, each when it has a value
    QStringList date;    // those of them copied only when they hold a valid date or time
    QString riga;        // the progress line
    QString vuoto;       // the message when the backup table holds no row
};
// The fourteen steps in their order.
const std::vector<PassoStorico>& passi_storico();

// Empties the history folder (cartella_storico) and restores the last saved history series from the
// floppies into it, with its messages ("Preparare il primo disco floppy ...", then "caricato
// correttamente" or "Caricamento DATABASE STORICO fallito"). True when the whole series is there.
bool load_storico();

// How a merge ended.
struct EsitoStorico {
    bool unito = false;          // every step merged its table
    bool file_generali = false;  // and save_sto copied the nine general tables
    QString passo_fallito;       // the procedure of the step that failed
    Avviso avviso;               // why the merge stopped; empty when it did not
};

// Merges the backup folder into the history folder cartella: the fourteen steps in order, each with
// its progress line and, when its backup table holds no row, its message ("Pausa", " Attenzione")
// shown through avanzamento; a history table that is missing is created empty first. Then, after a
// complete merge, save_sto. Throws nothing: a failure is in the result.
EsitoStorico storico(const QString& cartella, const Avanzamento& avanzamento = {});

// Copies the nine general tables (budget, calendar, card operations, the interest scratch tables,
// the settings row, the phone tariffs) from the backup folder over the history folder's, each through
// copia_file; the first that fails ends it (copia_file tells why). True when all nine are copied.
bool save_sto(const QString& cartella);

// Saves the merged history folder as a new floppy series dated today, its prompt naming the
// "archivio storico"; disks holding a series written earlier in this run (the backup series of the
// exit) are refused. progress runs before each file (frm_backup).
Salvataggio salva_storico(const std::function<void()>& progress = {});

}  // namespace vestaro
