#pragma once

#include <initializer_list>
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

    // The agenda's lists and selections and the ledger's deadline panel are results of their own on
    // these connections (closing a connection ends them), so that none changes what another lists.
    Rs rs_agesca3;  // deadlines: the reorganisation, the history merge, the capture
    Db db_agesca3;
    Rs rs_ageapp;  // appointments: the reorganisation, the history merge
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

// A table connection on the working folder, opened when it is not open there already. A folder
// that cannot be opened leaves it as it was: the user is told why, and false is returned.
bool apri_connessione(TableHandles::Db& db);
// The same for several, in order, stopping at the first that cannot be opened (told once).
bool apri_connessioni(std::initializer_list<TableHandles::Db*> dbs);

// Closes every shared handle, each query result before its connection, and empties them.
// A handle never opened or already closed is passed over; a failing close is skipped.
void chiudi_db();

}  // namespace vestaro
