#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <array>
#include <variant>

#include "app/db_utils.h"
#include "platform/dbase/db_error.h"
#include "platform/dbase/file_replace.h"

namespace vestaro {

namespace {

using HandleRef = std::variant<TableHandles::Rs TableHandles::*, TableHandles::Db TableHandles::*>;

// Closing order: each table's query results, then its connection.
const std::array kClosingOrder = {
    HandleRef{&TableHandles::rs_agesca3},     HandleRef{&TableHandles::rs_agesca3_sel},
    HandleRef{&TableHandles::db_agesca3},     HandleRef{&TableHandles::rs_ageapp},
    HandleRef{&TableHandles::rs_ageapp_sel},  HandleRef{&TableHandles::db_ageapp},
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
    }
    handle.reset();
}

[[noreturn]] void fail(const QString& text) { throw dbase::DbError(text); }

void removeQuietly(const QString& path, const QString& installation) {
    if (!path.isEmpty() && inside_installation(path, installation)) QFile::remove(path);
}

// Where a file of the folder is, found ignoring case; folder/name when there is none yet.
QString fileOf(const QString& folder, const QString& name) {
    const QString path = QDir(folder).filePath(name);
    const QString found = trova_file(path);
    return found.isEmpty() ? path : found;
}

}  // namespace

TableHandles& tabelle() {
    static TableHandles handles;
    return handles;
}

void chiudi_db() {
    TableHandles& handles = tabelle();
    for (const HandleRef& ref : kClosingOrder) {
        std::visit([&handles](auto member) { closeQuietly(handles.*member); }, ref);
    }
}

void accoda_tabella(const QString& folder, const QString& source_table, const QString& target_table) {
    auto connection = dbase::Connection::open(folder, dbase::Connection::Mode::Exclusive);
    try {
        connection->execute(QStringLiteral("INSERT INTO ") + target_table +
                            QStringLiteral(" SELECT * FROM ") + source_table);
    } catch (...) {
        connection->close();
        throw;
    }
    connection->close();
}

void compatta_dbf(const QString& folder, const QString& table, const QString& installation) {
    const QString tableFile = trova_file(QDir(folder).filePath(table + QStringLiteral(".dbf")));
    if (tableFile.isEmpty()) fail(QStringLiteral("Tabella %1 non trovata in %2").arg(table, folder));
    const QString memoFile = trova_file(QDir(folder).filePath(table + QStringLiteral(".dbt")));
    require_inside_installation(tableFile, installation);
    if (!memoFile.isEmpty()) require_inside_installation(memoFile, installation);

    const QString workTable = fileOf(folder, QStringLiteral("pack.dbf"));
    auto workMemo = [&folder] { return trova_file(QDir(folder).filePath(QStringLiteral("pack.dbt"))); };
    auto removeWorkFiles = [&] {
        removeQuietly(trova_file(workTable), installation);
        removeQuietly(workMemo(), installation);
    };
    removeWorkFiles();

    try {
        crea_vuoto(tableFile, workTable, installation);
        accoda_tabella(folder, table, QStringLiteral("pack"));
        const QString packedMemo = workMemo();
        if (!memoFile.isEmpty() && packedMemo.isEmpty())
            fail(QStringLiteral("La tabella %1 ha un file memo ma nessun campo memo").arg(table));
        // The table and its memo file are put in place together, or neither is.
        QList<dbase::FileReplacement> files{{tableFile, workTable, true, {}}};
        if (!packedMemo.isEmpty()) {
            const QString memoTarget =
                memoFile.isEmpty() ? QFileInfo(tableFile).dir().filePath(
                                         QFileInfo(tableFile).completeBaseName() + QStringLiteral(".dbt"))
                                   : memoFile;
            files.append({memoTarget, packedMemo, true, {}});
        }
        dbase::replaceFiles(files);
    } catch (...) {
        removeWorkFiles();
        throw;
    }
}

}  // namespace vestaro
