#pragma once

// The work folders of the history-database update: the park folder (stato().dir_park) keeps the five
// dated tables as they were before a reorganisation, for the one-step undo; the backup folder
// (stato().dir_backup) keeps the whole working database, its copies of the five dated tables later
// cut down to the rows the reorganisation removed, for the floppy save and the history merge. Files
// are written and deleted only inside the installation folder (stato().dir_root).

#include <QString>
#include <QStringList>

#include "app/avviso.h"

namespace vestaro {

// The park set: the files of the five dated tables, in copy order.
const QStringList& file_park();
// The backup set: the park set, then the other tables' files; the whole working database.
const QStringList& file_backup();

// Copies the named files from one folder into another, each through copia_file (an existing file is
// replaced), the default pointer after each. The first copy that fails ends it once copia_file has told
// the user: false, the copies before it stay. True when all are copied.
bool copia_file_elenco(const QStringList& nomi, const QString& da, const QString& a);

// Makes the park and backup folders and copies the park set into the park folder and the backup set
// into the backup folder, from the working folder, each file through copia_file (an existing copy is
// replaced). The first copy that fails ends it once copia_file has told the user: false, and no
// reorganisation may start until a later back_park copies everything. True when all the files are
// copied.
bool back_park();

// The undo: the park set put back into the working folder, all files or none (replaceFiles; a table
// still open in the process refuses it), and the backup copies of the five dated tables emptied, so
// that the exit has nothing to merge. Either both happen or neither: a failure leaves the working and
// the backup folders as they were. The park folder is not touched.
struct EsitoRipristino {
    bool riuscito = false;
    QString motivo;  // why it failed, as the engine tells it
};
EsitoRipristino ripristina();

// Delete every file of the park (backup) folder and remove the folder; true when it is gone.
bool del_park();
bool del_back();

// True when the backup folder holds files: the removed rows of a reorganisation not yet saved to the
// floppies (an exit that failed, a window closed by its close box). A new reorganisation would
// overwrite them.
bool backup_in_sospeso();
// What "Riorga" says then.
Avviso avviso_backup_in_sospeso();

}  // namespace vestaro
