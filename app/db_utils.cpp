#include "app/db_utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/busy_pointer.h"
#include "app/shared_state.h"
#include "platform/dbase/connection.h"
#include "platform/dbase/db_error.h"
#include "platform/dbase/dbf_table.h"
#include "platform/dbase/file_replace.h"
#include "platform/runtime/basic.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/folders.h"
#include "platform/ui/messages.h"

namespace vestaro {

namespace {

[[noreturn]] void fail(const QString& text) { throw dbase::DbError(text); }

// The canonical form of a path that may not exist yet: its deepest existing folder resolved.
QString resolved(const QString& path) {
    QString rest;
    QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    while (!info.exists()) {
        rest = rest.isEmpty() ? info.fileName() : info.fileName() + QLatin1Char('/') + rest;
        const QString parent = info.absolutePath();
        if (parent == info.absoluteFilePath()) return {};
        info = QFileInfo(parent);
    }
    const QString base = info.canonicalFilePath();
    return rest.isEmpty() ? base : QDir(base).filePath(rest);
}

void removeQuietly(const QString& path, const QString& installation) {
    if (!path.isEmpty() && inside_installation(path, installation)) QFile::remove(path);
}

// Where a file of the folder is, found ignoring case; folder/name when there is none yet.
QString fileOf(const QString& folder, const QString& name) {
    const QString path = QDir(folder).filePath(name);
    const QString found = trova_file(path);
    return found.isEmpty() ? path : found;
}

int lastSeparator(const QString& path) {
    return std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
}

}  // namespace

void compatta_dbf(const QString& folder, const QString& table, const QString& installation) {
    const QString tableFile = trova_file(QDir(folder).filePath(table + QStringLiteral(".dbf")));
    if (tableFile.isEmpty()) fail(QStringLiteral("Tabella %1 non trovata in %2").arg(table, folder));
    const QString memoFile = trova_file(QDir(folder).filePath(table + QStringLiteral(".dbt")));
    require_inside_installation(tableFile, installation);
    if (!memoFile.isEmpty()) require_inside_installation(memoFile, installation);
    if (!memoFile.isEmpty() && !dbase::DbfTable::open(tableFile)->hasMemo())
        fail(QStringLiteral("La tabella %1 ha un file memo ma nessun campo memo").arg(table));

    const QString workTable = fileOf(folder, QStringLiteral("pack.dbf"));
    const QFileInfo work(workTable);
    const QString workMemo = work.dir().filePath(work.completeBaseName() + QStringLiteral(".DBT"));
    require_inside_installation(workTable, installation);
    require_inside_installation(workMemo, installation);
    removeQuietly(trova_file(workTable), installation);
    removeQuietly(trova_file(workMemo), installation);
    // The engine holds the table from the copy to the last rename: no other program's row is lost.
    dbase::DbfTable::pack(tableFile, workTable, workMemo);
}

void crea_vuoto(const QString& source, const QString& target, const QString& installation) {
    const QFileInfo info(target);
    const QString memoPath = info.dir().filePath(info.completeBaseName() + QStringLiteral(".DBT"));
    require_inside_installation(target, installation);
    require_inside_installation(memoPath, installation);
    dbase::DbfTable::createEmptyCopy(source, target, memoPath);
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

bool copia_file(const QString& source, const QString& target, const QString& installation) {
    puntatore_attesa();
    bool ok = false;
    const QString existing = trova_file(target);
    const QString to = existing.isEmpty() ? target : existing;
    if (inside_installation(to, installation) && !trova_file(source).isEmpty()) {
        try {
            dbase::replaceFiles({{to, trova_file(source), false, {}}});
            ok = true;
        } catch (const dbase::DbError&) {
            // Told below: the copy is refused as a database in use, and the files stay as they were.
        }
    }
    if (!ok)
        msgBox(QStringLiteral("DataBase in uso. Terminare il lavoro e riprovare."), msg::Critical,
               QStringLiteral("ATTENZIONE ! Backup non effettuabile"));
    return ok;
}

bool file_esiste(const QString& path) {
    const QString found = trova_file(path);
    if (found.isEmpty()) return false;
    QFile file(found);
    return file.open(QIODevice::ReadOnly);
}

QString cartella_di(const QString& path) {
    const int at = lastSeparator(path);
    return at < 0 ? QString() : path.left(at);
}

QString nome_file_di(const QString& path) {
    const int at = lastSeparator(path);
    return at < 0 ? QString() : path.mid(at + 1);
}

QString percorso_da_mostrare(const QString& path) {
    QString shown = path;
    shown.replace(QLatin1Char('\\'), QDir::separator());
    shown.replace(QLatin1Char('/'), QDir::separator());
    return shown;
}

QString senza_estensione(const QString& name) {
    const int at = name.lastIndexOf(QLatin1Char('.'));
    return at < 0 ? QString() : name.left(at);
}

void valore_importo(QString& text) {
    if (text.contains(QLatin1Char(',')))
        text = QStringLiteral(" ");
    else
        text.replace(QLatin1Char('.'), QLatin1Char(' '));
    stato().importo_letto = basic::Val(text);
}

bool zero_digitato(const QString& text) {
    const QString trimmed = text.trimmed();
    bool digit = false;
    for (const QChar c : trimmed) {
        if (c == QLatin1Char('0'))
            digit = true;
        else if (c != QLatin1Char('.'))
            return false;
    }
    return digit;
}

QString trova_file(const QString& path) { return findFileIgnoringCase(path); }

bool inside_folder(const QString& path, const QString& folder) {
    if (path.isEmpty() || folder.isEmpty()) return false;
    const QString target = resolved(path);
    const QString root = resolved(folder);
    if (target.isEmpty() || root.isEmpty()) return false;
    return target == root ||
           target.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
}

bool inside_installation(const QString& path, const QString& installation) {
    return inside_folder(path, installation);
}

void require_inside_installation(const QString& path, const QString& installation) {
    if (!inside_installation(path, installation))
        fail(QStringLiteral("Percorso fuori dalla cartella di installazione: %1").arg(path));
}

bool svuota_cartella(const QString& folder, const QString& installation) {
    try {
        require_inside_installation(folder, installation);
    } catch (const dbase::DbError&) {
        // A folder outside the installation is refused, not emptied: false, and the caller tells.
        return false;
    }
    bool all = true;
    const QDir dir(folder);
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        all = QFile::remove(info.absoluteFilePath()) && all;
    return all;
}

bool elimina_cartella(const QString& folder, const QString& installation) {
    if (!QFileInfo(folder).isDir()) return !QFileInfo::exists(folder);
    return svuota_cartella(folder, installation) && QDir().rmdir(folder);
}

}  // namespace vestaro
