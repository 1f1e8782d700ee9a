/*
 * Keeps and restores the file copies that surround a reorganisation of the working database.
 * back_park fills the park and backup folders beforehand; ripristina later puts the park files
 * back and empties the matching backup tables as one step; del_park and del_back remove the
 * folders. The folder paths come from the shared state, and the two file lists decide what is
 * copied, checked and replaced.
 */
#include "maintenance/cartelle_lavoro.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/busy_pointer.h"
#include "app/db_utils.h"
#include "app/ripristino.h"
#include "app/shared_state.h"
#include "data/tables.h"
#include "platform/dbase/connection.h"
#include "platform/dbase/db_error.h"
#include "platform/dbase/file_replace.h"
#include "platform/dbase/transaction.h"

namespace vestaro {

namespace {

using namespace data;

// Joins the names as given; trova_file is what finds a file whose name differs in case.
QString percorso(const QString& cartella, const QString& nome) { return QDir(cartella).filePath(nome); }

// The file of a folder, found ignoring case; the name as given when there is none yet.
QString file_in(const QString& cartella, const QString& nome) {
    const QString trovato = trova_file(percorso(cartella, nome));
    return trovato.isEmpty() ? percorso(cartella, nome) : trovato;
}

// The park set's files put in place in the working folder, from the folder given.
void sostituisci_lavoro(const QString& da) {
    // Each entry names the file to replace first and its source second. Handing over the whole
    // list in one call lets replaceFiles treat the set as a unit, so tables and their memo files
    // do not get out of step.
    QList<dbase::FileReplacement> file;
    for (const QString& nome : file_park())
        file.append({file_in(stato().dir_dbase, nome), file_in(da, nome), false, {}});
    dbase::replaceFiles(file);
}

}  // namespace

// Nine names for five tables: four have a memo file, which must travel with its table, and
// kCassaFile has none here.
const QStringList& file_park() {
    static const QStringList nomi{
        QLatin1String(kAgesca3File), QLatin1String(kAgeappFile),  QLatin1String(kAgesca3Memo),
        QLatin1String(kAgeappMemo),  QLatin1String(kHomebilFile), QLatin1String(kHomebilMemo),
        QLatin1String(kCassaFile),   QLatin1String(kT96movFile),  QLatin1String(kT96movMemo),
    };
    return nomi;
}

// The nine park names followed by 22 more, 31 in all. Building on file_park keeps the backup set a
// superset when a dated table is added.
const QStringList& file_backup() {
    static const QStringList nomi =
        file_park() +
        QStringList{
            QLatin1String(kBudgetFile),   QLatin1String(kCalldayFile),  QLatin1String(kCardsFile),
            QLatin1String(kCauccFile),    QLatin1String(kCreFile),      QLatin1String(kDebFile),
            QLatin1String(kTr9figFile),   QLatin1String(kInfobanFile),  QLatin1String(kInfobanMemo),
            QLatin1String(kInfocardFile), QLatin1String(kInfocardMemo), QLatin1String(kInfoccFile),
            QLatin1String(kInfoccMemo),   QLatin1String(kOpen1File),    QLatin1String(kOpen2File),
            QLatin1String(kPianoFile),    QLatin1String(kRubricaFile),  QLatin1String(kRubricaMemo),
            QLatin1String(kTabCatFile),   QLatin1String(kTabFscFile),   QLatin1String(kTabTarFile),
            QLatin1String(kTitcostoFile),
        };
    return nomi;
}

bool copia_file_elenco(const QStringList& nomi, const QString& da, const QString& a) {
    for (const QString& nome : nomi) {
        const bool copiato = copia_file(percorso(da, nome), percorso(a, nome), stato().dir_root);
        puntatore_normale();
        if (!copiato) return false;
    }
    return true;
}

bool back_park() {
    const SharedState& s = stato();
    puntatore_attesa();
    QDir().mkpath(s.dir_park);
    QDir().mkpath(s.dir_backup);
    // The park set goes first, and if it fails the second copy is not tried. mkpath accepts
    // folders that already exist, so a repeated call simply copies again.
    const bool copiati = copia_file_elenco(file_park(), s.dir_dbase, s.dir_park) &&
                         copia_file_elenco(file_backup(), s.dir_dbase, s.dir_backup);
    puntatore_normale();
    return copiati;
}

// Works in an order that keeps a way back at each stage: check the park set, copy the present
// working files aside, delete the backup rows in an open transaction, replace the working files,
// and commit last. Expected failures come back as a reason in the result.
EsitoRipristino ripristina() {
    const SharedState& s = stato();
    // All nine files are looked for before anything is touched, so an incomplete park folder
    // changes nothing.
    for (const QString& nome : file_park())
        if (trova_file(percorso(s.dir_park, nome)).isEmpty())
            return {false, QStringLiteral("Manca nella cartella PARK il file %1.").arg(nome)};
    PuntatoreAttesa attesa;
    // The working files as the reorganisation left them, to be put back if the backup copies cannot
    // be emptied once the park set is in place.
    QTemporaryDir riserva(QDir(s.dir_root).filePath(QStringLiteral(".ripristina-XXXXXX")));
    if (!riserva.isValid())
        return {false, QStringLiteral("Impossibile creare una cartella di lavoro in %1.").arg(s.dir_root)};
    for (const QString& nome : file_park()) {
        const QString lavoro = trova_file(percorso(s.dir_dbase, nome));
        // A working file that does not exist is passed over. The copy takes the listed name,
        // whatever the case of the original.
        if (!lavoro.isEmpty() && !QFile::copy(lavoro, riserva.filePath(nome)))
            return {false, QStringLiteral("Impossibile copiare il file %1.").arg(lavoro)};
    }
    try {
        const auto backup = dbase::Connection::open(s.dir_backup);
        try {
            // Declared inside the inner try so that it is destroyed, uncommitted if something
            // threw, before the handler closes the connection.
            dbase::Transaction svuotamento;
            for (const TableLayout& tabella : allTables()) {
                // Tables outside the park set keep their backup rows. The list also holds memo
                // names, but the comparison is with a table's main file.
                if (!file_park().contains(QLatin1String(tabella.file))) continue;
                // A table without a file in the backup folder has no rows to remove, and a delete
                // on it would fail.
                if (!trova_file(percorso(s.dir_backup, QLatin1String(tabella.file))).isEmpty())
                    backup->execute(QStringLiteral("delete from ") + QLatin1String(tabella.name));
            }
            // Comes after the deletes and before the commit: if the replacement is refused, the
            // deletes are still uncommitted and are given up with the transaction.
            sostituisci_lavoro(s.dir_park);
            try {
                svuotamento.commit();
            } catch (const dbase::DbError&) {
                // The park files are already in place here, so the copies set aside go back before
                // the error travels on.
                sostituisci_lavoro(riserva.path());
                throw;
            }
        } catch (...) {
            backup->close();
            throw;
        }
        backup->close();
    } catch (const dbase::DbError& errore) {
        return {false, errore.message()};
    }
    return {true, {}};
}

// The installation folder goes along as the boundary within which files may be deleted.
bool del_park() { return elimina_cartella(stato().dir_park, stato().dir_root); }

bool del_back() { return elimina_cartella(stato().dir_backup, stato().dir_root); }

bool backup_in_sospeso() { return cartella_con_file(stato().dir_backup); }

Avviso avviso_backup_in_sospeso() {
    return {QStringLiteral("Soundba"),
            msg::Exclamation,
            {QStringLiteral("La cartella BACKUP contiene ancora i records eliminati da una riorganizzazione "
                            "precedente, non ancora salvati su floppy."),
             QStringLiteral("Per salvarli e aggiungerli al Database Storico terminarla con [Esci] prima di "
                            "avviare una nuova riorganizzazione.")},
            QStringLiteral("ATTENZIONE : Riorganizzazione DATABASE di Lavoro")};
}

}  // namespace vestaro
