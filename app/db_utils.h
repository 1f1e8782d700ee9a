#pragma once

#include <QString>

namespace vestaro {

// Packs one table of a folder in place: its records marked deleted disappear, its live records
// and their memo texts stay. Work files "pack.dbf" and "pack.dbt" are written completely and then
// put in place of the table's files together (dbase::replaceFiles); no work file is left. Throws
// dbase::DbError when a step fails, the table is in use, or a file lies outside the installation
// folder; the table's files are then as they were.
void compatta_dbf(const QString& folder, const QString& table, const QString& installation);

// Writes the empty copy of a table file (source) as target, through the engine: the source's header
// with today's date and no records; and, when a field is a memo, the empty memo file under target's
// name with the extension "DBT". Throws dbase::DbError when a file fails, the source is damaged, or
// a target lies outside the installation folder.
void crea_vuoto(const QString& source, const QString& target, const QString& installation);

// Appends every live row of one table of a folder to another of the same folder, through an
// exclusive connection. Both names are program constants. Throws dbase::DbError.
void accoda_tabella(const QString& folder, const QString& source_table, const QString& target_table);

// Copies a file, overwriting the target (written completely and synced, then put in place by
// dbase::replaceFiles, which refuses a table in use), with the busy pointer shown (left so for the
// caller). On failure, a target outside the installation
// folder included, shows "DataBase in uso. ..." and returns false; true when the copy is complete.
bool copia_file(const QString& source, const QString& target, const QString& installation);

// True when the file can be opened for reading (its name found ignoring case).
bool file_esiste(const QString& path);

// The text left of the last separator ("\" or "/"), without it; empty when there is none.
QString cartella_di(const QString& path);
// The text right of the last separator; empty when there is none.
QString nome_file_di(const QString& path);
// A path as a window shows it: every separator ("\" or "/") the system's own.
QString percorso_da_mostrare(const QString& path);
// The text left of the last "."; empty when there is none.
QString senza_estensione(const QString& name);

// Reads a typed amount of whole lire into stato().importo_letto: dots are thousands separators,
// a comma makes it invalid (0). The text is left changed as the reading changed it.
void valore_importo(QString& text);
// True when a typed amount is a zero written as one: digits all "0", dots between the thousands,
// blanks around, no comma. An amount that may be 0 (a fee, an actual figure) takes it; an empty box,
// a comma or a text without digits, which valore_importo also reads as 0, is no zero typed.
bool zero_digitato(const QString& text);

// findFileIgnoringCase under the name the shared routines use: the existing file at path, its name
// found ignoring case (as spelled on disk), never a hidden file nor a folder; empty when none.
QString trova_file(const QString& path);

// True when path, resolved (".." and links, its missing part taken as written), is folder or lies
// inside it; false when either is empty or cannot be resolved.
bool inside_folder(const QString& path, const QString& folder);

// True when path lies inside the installation folder (inside_folder): the only place where files
// are deleted or overwritten. The floppy drive's folder is not trusted so; its disks follow the
// rules of the floppy series.
bool inside_installation(const QString& path, const QString& installation);
// Throws dbase::DbError naming the path when it is not inside_installation.
void require_inside_installation(const QString& path, const QString& installation);

// Deletes every file of a folder of the installation, hidden ones too; its sub-folders stay. Nothing
// is deleted unless require_inside_installation passes the folder. A missing folder holds nothing.
// False when the folder lies outside the installation or a file could not be deleted (the others are
// deleted all the same).
bool svuota_cartella(const QString& folder, const QString& installation);
// svuota_cartella, then removes the folder. True when the folder is gone (a missing one included).
bool elimina_cartella(const QString& folder, const QString& installation);

}  // namespace vestaro
