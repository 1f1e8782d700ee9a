#pragma once

#include <QString>
#include <memory>

#include "platform/dbase/connection.h"
#include "platform/dbase/dynaset.h"

namespace vestaro {

// The shared table handles: one connection (db_ and the table's name) per table, opened on the
// folder that holds it, and the query results (rs_) on it. Windows open them when they load and
// keep them until chiudi_db; a dynaset ends with the connection it was opened on.
struct TableHandles {
    using Db = std::shared_ptr<dbase::Connection>;
    using Rs = std::unique_ptr<dbase::Dynaset>;

    Rs rs_agesca3;      // agenda deadlines, the ledger's deadline link, the history merge
    Rs rs_agesca3_sel;  // deadlines selected for print or preview
    Db db_agesca3;
    Rs rs_ageapp;      // appointments of the day or period
    Rs rs_ageapp_sel;  // lists of places and persons, print or preview selection
    Db db_ageapp;
    Rs rs_tr9fig;  // the one-record settings row
    Db db_tr9fig;
    Rs rs_titcosto;  // cost holders by code
    Db db_titcosto;
    Rs rs_t96mov_prt;  // account statement
    Rs rs_t96mov;      // account movements
    Db db_t96mov;
    Rs rs_open1_c;  // credit-rate conditions of an account
    Rs rs_open1_d;  // debit-rate conditions of an account
    Rs rs_open1;    // the whole table (history merge)
    Db db_open1;
    Rs rs_open2_v;  // value-day conditions of deposits
    Rs rs_open2_p;  // value-day conditions of withdrawals
    Rs rs_open2;    // the whole table (history merge)
    Db db_open2;
    Rs rs_infocc;  // current accounts
    Db db_infocc;
    Rs rs_infoban;  // debit cards
    Db db_infoban;
    Rs rs_infocard;  // credit cards
    Db db_infocard;
    Rs rs_callday;  // the whole holiday table, from the main window's first activation to the exit
    Db db_callday;
    Rs rs_caucc;  // movement reasons
    Db db_caucc;
    Rs rs_cards;       // credit-card operations
    Rs rs_cards_desc;  // distinct descriptions of a card's operations
    Rs rs_cards_prt;   // credit-card statement
    Db db_cards;
    Rs rs_cassa;      // cash movements of a holder
    Rs rs_cassa_prt;  // cash statement
    Rs rs_cassa_rif;  // distinct reasons of a holder's cash movements
    Db db_cassa;
    Rs rs_budget;      // budget rows of a month and year
    Rs rs_budget_tot;  // month totals of the budget
    Db db_budget;
    Rs rs_piano;  // chapters and items
    Db db_piano;
    Rs rs_homebil;       // the ledger journal of a holder
    Rs rs_homebil_elab;  // second ledger dynaset for batch work
    Db db_homebil;
    Rs rs_tabcat;       // tariff categories
    Rs rs_tabcat_call;  // category of the number being called
    Db db_tabcat;
    Rs rs_tabfsc;  // time bands
    Db db_tabfsc;
    Rs rs_tabtar;  // tariffs
    Db db_tabtar;
    Rs rs_rubrica;  // address book
    Db db_rubrica;
    Rs rs_deb;  // scratch numbers of the debit interest
    Db db_deb;
    Rs rs_cre;  // scratch numbers of the credit interest
    Db db_cre;
    Rs rs_appoggio;  // auxiliary pair: a folder that varies (earlier edition, one chart query)
    Db db_appoggio;
};

// The one set of shared handles.
TableHandles& tabelle();

// Closes every shared handle, each query result before its connection, and empties them.
// A handle never opened or already closed is passed over; a failing close is skipped.
void chiudi_db();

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
// The text left of the last "."; empty when there is none.
QString senza_estensione(const QString& name);

// Reads a typed amount of whole lire into stato().importo_letto: dots are thousands separators,
// a comma makes it invalid (0). The text is left changed as the reading changed it.
void valore_importo(QString& text);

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

}  // namespace vestaro
