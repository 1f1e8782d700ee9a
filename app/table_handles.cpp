/*
 * Keeps one process-wide set of table connections and query results, opens connections on the
 * working folder and closes the whole set. Callers reach the handles through one accessor, open
 * the connections they need, and at the end a single pass over a fixed list closes everything.
 * That list names members, not objects, so it holds two kinds of member pointer in a variant. A
 * handle added to the struct is closed by that pass only if it is also listed, ahead of its
 * connection if it is a query result.
 */
#include "app/table_handles.h"

#include <array>
#include <variant>

#include "app/errori.h"
#include "app/shared_state.h"
#include "platform/dbase/db_error.h"

namespace vestaro {

namespace {

using HandleRef = std::variant<TableHandles::Rs TableHandles::*, TableHandles::Db TableHandles::*>;

// Closing order: each table's query results, then its connection.
const std::array kClosingOrder = {
    HandleRef{&TableHandles::rs_agesca3},     HandleRef{&TableHandles::db_agesca3},
    HandleRef{&TableHandles::rs_ageapp},      HandleRef{&TableHandles::db_ageapp},
    HandleRef{&TableHandles::rs_tr9fig},      HandleRef{&TableHandles::db_tr9fig},
    HandleRef{&TableHandles::rs_titcosto},    HandleRef{&TableHandles::db_titcosto},
    HandleRef{&TableHandles::rs_t96mov_prt},  HandleRef{&TableHandles::rs_t96mov},
    HandleRef{&TableHandles::db_t96mov},      HandleRef{&TableHandles::rs_open1_c},
    HandleRef{&TableHandles::rs_open1_d},     HandleRef{&TableHandles::rs_open1},
    HandleRef{&TableHandles::db_open1},       HandleRef{&TableHandles::rs_open2_v},
    HandleRef{&TableHandles::rs_open2_p},     HandleRef{&TableHandles::rs_open2},
    HandleRef{&TableHandles::db_open2},       HandleRef{&TableHandles::rs_infocc},
    HandleRef{&TableHandles::db_infocc},      HandleRef{&TableHandles::rs_infoban},
    HandleRef{&TableHandles::db_infoban},     HandleRef{&TableHandles::rs_infocard},
    HandleRef{&TableHandles::db_infocard},    HandleRef{&TableHandles::rs_callday},
    HandleRef{&TableHandles::db_callday},     HandleRef{&TableHandles::rs_caucc},
    HandleRef{&TableHandles::db_caucc},       HandleRef{&TableHandles::rs_cards},
    HandleRef{&TableHandles::rs_cards_desc},  HandleRef{&TableHandles::rs_cards_prt},
    HandleRef{&TableHandles::db_cards},       HandleRef{&TableHandles::rs_cassa},
    HandleRef{&TableHandles::rs_cassa_prt},   HandleRef{&TableHandles::rs_cassa_rif},
    HandleRef{&TableHandles::db_cassa},       HandleRef{&TableHandles::rs_budget},
    HandleRef{&TableHandles::rs_budget_tot},  HandleRef{&TableHandles::db_budget},
    HandleRef{&TableHandles::rs_piano},       HandleRef{&TableHandles::db_piano},
    HandleRef{&TableHandles::rs_homebil},     HandleRef{&TableHandles::rs_homebil_elab},
    HandleRef{&TableHandles::db_homebil},     HandleRef{&TableHandles::rs_tabcat},
    HandleRef{&TableHandles::rs_tabcat_call}, HandleRef{&TableHandles::db_tabcat},
    HandleRef{&TableHandles::rs_tabfsc},      HandleRef{&TableHandles::db_tabfsc},
    HandleRef{&TableHandles::rs_tabtar},      HandleRef{&TableHandles::db_tabtar},
    HandleRef{&TableHandles::rs_rubrica},     HandleRef{&TableHandles::db_rubrica},
    HandleRef{&TableHandles::rs_deb},         HandleRef{&TableHandles::db_deb},
    HandleRef{&TableHandles::rs_cre},         HandleRef{&TableHandles::db_cre},
    HandleRef{&TableHandles::rs_appoggio},    HandleRef{&TableHandles::db_appoggio},
};

template <typename Handle>
void closeQuietly(Handle& handle) {
    if (!handle) return;
    try {
        handle->close();
    } catch (...) {
        // Every write reached its file when it was made: a close that fails only drops the handle,
        // and the handles after it still close.
    }
    // Runs after a failed close too, so the handle ends up null either way and a second pass skips
    // it.
    handle.reset();
}

}  // namespace

TableHandles& tabelle() {
    // Built on the first call with every handle null; later calls return the same object.
    static TableHandles handles;
    return handles;
}

void chiudi_db() {
    TableHandles& handles = tabelle();
    for (const HandleRef& ref : kClosingOrder) {
        // The generic lambda is compiled once for each kind of member pointer, so one loop serves
        // both results and connections.
        std::visit([&handles](auto member) { closeQuietly(handles.*member); }, ref);
    }
}

bool apri_connessione(TableHandles::Db& db) {
    const QString& folder = stato().dir_dbase;
    // A connection still open on a previous working folder fails the last test and is replaced.
    if (db && db->isOpen() && db->folder() == folder) return true;
    try {
        // The assignment happens only once open has returned, so an exception leaves the caller's
        // handle untouched.
        db = dbase::Connection::open(folder);
        return true;
    } catch (const dbase::DbError& error) {
        avvisa_errore(error);
        return false;
    }
}

// Connections opened before a failure stay open: if the second of three fails, the first is kept
// and the third is not tried. An empty list gives true, and the pointers must not be null.
bool apri_connessioni(std::initializer_list<TableHandles::Db*> dbs) {
    for (TableHandles::Db* db : dbs)
        if (!apri_connessione(*db)) return false;
    return true;
}

}  // namespace vestaro
