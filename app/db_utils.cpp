#include "app/db_utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <array>
#include <filesystem>
#include <system_error>
#include <variant>

#include "app/busy_pointer.h"
#include "app/shared_state.h"
#include "platform/dbase/db_error.h"
#include "platform/runtime/basic.h"
#include "platform/runtime/clock.h"
#include "platform/ui/messages.h"

namespace vestaro {

namespace {

// Empty table file layout.
constexpr int kHeaderPrefix = 12;     // version, date (3), record count (4), header and record length
constexpr int kHeaderSize = 32;       // the fixed part of the header
constexpr int kDescriptorSize = 32;   // one field descriptor
constexpr int kTypeOffset = 11;       // a descriptor's field type byte
constexpr char kHeaderEnd = 0x0D;     // after the last descriptor
constexpr char kEndOfFile = 0x1A;
constexpr int kMemoBlockSize = 512;   // the empty memo file: one block, next free block = 1

using HandleRef = std::variant<TableHandles::Rs TableHandles::*, TableHandles::Db TableHandles::*>;

// Closing order: each table's query results, then its connection.
const std::array kClosingOrder = {
    HandleRef{&TableHandles::rs_agesca3},      HandleRef{&TableHandles::rs_agesca3_sel},
    HandleRef{&TableHandles::db_agesca3},      HandleRef{&TableHandles::rs_ageapp},
    HandleRef{&TableHandles::rs_ageapp_sel},   HandleRef{&TableHandles::db_ageapp},
    HandleRef{&TableHandles::rs_tr9fig},       HandleRef{&TableHandles::db_tr9fig},
    HandleRef{&TableHandles::rs_titcosto},     HandleRef{&TableHandles::db_titcosto},
    HandleRef{&TableHandles::rs_t96mov_prt},   HandleRef{&TableHandles::rs_t96mov},
    HandleRef{&TableHandles::db_t96mov},       HandleRef{&TableHandles::rs_open1_c},
    HandleRef{&TableHandles::rs_open1_d},      HandleRef{&TableHandles::rs_open1},
    HandleRef{&TableHandles::db_open1},        HandleRef{&TableHandles::rs_open2_v},
    HandleRef{&TableHandles::rs_open2_p},      HandleRef{&TableHandles::rs_open2},
    HandleRef{&TableHandles::db_open2},        HandleRef{&TableHandles::rs_infocc},
    HandleRef{&TableHandles::db_infocc},       HandleRef{&TableHandles::rs_infoban},
    HandleRef{&TableHandles::db_infoban},      HandleRef{&TableHandles::rs_infocard},
    HandleRef{&TableHandles::db_infocard},     HandleRef{&TableHandles::rs_callday},
    HandleRef{&TableHandles::db_callday},      HandleRef{&TableHandles::rs_caucc},
    HandleRef{&TableHandles::db_caucc},        HandleRef{&TableHandles::rs_cards},
    HandleRef{&TableHandles::rs_cards_desc},   HandleRef{&TableHandles::rs_cards_prt},
    HandleRef{&TableHandles::db_cards},        HandleRef{&TableHandles::rs_cassa},
    HandleRef{&TableHandles::rs_cassa_prt},    HandleRef{&TableHandles::rs_cassa_rif},
    HandleRef{&TableHandles::db_cassa},        HandleRef{&TableHandles::rs_budget},
    HandleRef{&TableHandles::rs_budget_tot},   HandleRef{&TableHandles::db_budget},
    HandleRef{&TableHandles::rs_piano},        HandleRef{&TableHandles::db_piano},
    HandleRef{&TableHandles::rs_homebil},      HandleRef{&TableHandles::rs_homebil_elab},
    HandleRef{&TableHandles::db_homebil},      HandleRef{&TableHandles::rs_tabcat},
    HandleRef{&TableHandles::rs_tabcat_call},  HandleRef{&TableHandles::db_tabcat},
    HandleRef{&TableHandles::rs_tabfsc},       HandleRef{&TableHandles::db_tabfsc},
    HandleRef{&TableHandles::rs_tabtar},       HandleRef{&TableHandles::db_tabtar},
    HandleRef{&TableHandles::rs_rubrica},      HandleRef{&TableHandles::db_rubrica},
    HandleRef{&TableHandles::rs_deb},          HandleRef{&TableHandles::db_deb},
    HandleRef{&TableHandles::rs_cre},          HandleRef{&TableHandles::db_cre},
    HandleRef{&TableHandles::rs_appoggio},     HandleRef{&TableHandles::db_appoggio},
};

template <typename Handle>
void closeQuietly(Handle& handle)
{
    if (!handle) return;
    try {
        handle->close();
    } catch (...) {
    }
    handle.reset();
}

[[noreturn]] void fail(const QString& text) { throw dbase::DbError(text); }

void requireInside(const QString& path)
{
    if (!inside_installation(path))
        fail(QStringLiteral("Percorso fuori dalla cartella di installazione: %1").arg(path));
}

// Moves from over to, replacing it in one step.
bool replaceFile(const QString& from, const QString& to)
{
    std::error_code error;
    std::filesystem::rename(from.toStdString(), to.toStdString(), error);
    return !error;
}

void removeQuietly(const QString& path)
{
    if (!path.isEmpty() && inside_installation(path)) QFile::remove(path);
}

// Where a file of the folder is, found ignoring case; folder/name when there is none yet.
QString fileOf(const QString& folder, const QString& name)
{
    const QString path = QDir(folder).filePath(name);
    const QString found = trova_file(path);
    return found.isEmpty() ? path : found;
}

// The canonical form of a path that may not exist yet: its deepest existing folder resolved.
QString resolved(const QString& path)
{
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

bool within(const QString& path, const QString& folder)
{
    if (folder.isEmpty()) return false;
    const QString root = resolved(folder);
    if (root.isEmpty()) return false;
    return path == root || path.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
}

int lastSeparator(const QString& path)
{
    return std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
}

}  // namespace

TableHandles& tabelle()
{
    static TableHandles handles;
    return handles;
}

void chiudi_db()
{
    TableHandles& handles = tabelle();
    for (const HandleRef& ref : kClosingOrder) {
        std::visit([&handles](auto member) { closeQuietly(handles.*member); }, ref);
    }
}

void crea_vuoto(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) fail(QStringLiteral("Impossibile leggere %1").arg(source));
    const QByteArray prefix = in.read(kHeaderPrefix);
    if (prefix.size() != kHeaderPrefix) fail(QStringLiteral("Intestazione incompleta in %1").arg(source));
    const int headerLength = quint8(prefix[8]) | quint8(prefix[9]) << 8;
    const int fields = headerLength >= kHeaderSize + 1 ? (headerLength - kHeaderSize - 1) / kDescriptorSize : 0;

    const QDate today = Clock::today();
    QByteArray out = prefix;
    out[1] = char(today.year() % 100);
    out[2] = char(today.month());
    out[3] = char(today.day());
    for (int i = 4; i < 8; ++i) out[i] = 0;
    out.append(kHeaderSize - kHeaderPrefix, '\0');

    bool memo = false;
    for (int i = 1; i <= fields; ++i) {
        if (!in.seek(qint64(kDescriptorSize) * i)) fail(QStringLiteral("Intestazione incompleta in %1").arg(source));
        const QByteArray descriptor = in.read(kDescriptorSize);
        if (descriptor.size() != kDescriptorSize)
            fail(QStringLiteral("Intestazione incompleta in %1").arg(source));
        out.append(descriptor);
        if (descriptor[kTypeOffset] == 'M') memo = true;
    }
    out.append(kHeaderEnd);
    out.append(kEndOfFile);

    requireInside(target);
    QSaveFile table(target);
    if (!table.open(QIODevice::WriteOnly) || table.write(out) != out.size() || !table.commit())
        fail(QStringLiteral("Impossibile scrivere %1").arg(target));

    if (memo) {
        const QFileInfo info(target);
        const QString memoPath = info.dir().filePath(info.completeBaseName() + QStringLiteral(".DBT"));
        requireInside(memoPath);
        QByteArray block(kMemoBlockSize, '\0');
        block[0] = 1;
        QSaveFile memoFile(memoPath);
        if (!memoFile.open(QIODevice::WriteOnly) || memoFile.write(block) != block.size() || !memoFile.commit())
            fail(QStringLiteral("Impossibile scrivere %1").arg(memoPath));
    }
}

void accoda_tabella(const QString& folder, const QString& source_table, const QString& target_table)
{
    auto connection = dbase::Connection::open(folder, dbase::Connection::Mode::Exclusive);
    try {
        connection->execute(QStringLiteral("INSERT INTO ") + target_table + QStringLiteral(" SELECT * FROM ") +
                            source_table);
    } catch (...) {
        connection->close();
        throw;
    }
    connection->close();
}

void compatta_dbf(const QString& folder, const QString& table)
{
    const QString tableFile = trova_file(QDir(folder).filePath(table + QStringLiteral(".dbf")));
    if (tableFile.isEmpty()) fail(QStringLiteral("Tabella %1 non trovata in %2").arg(table, folder));
    const QString memoFile = trova_file(QDir(folder).filePath(table + QStringLiteral(".dbt")));
    requireInside(tableFile);
    if (!memoFile.isEmpty()) requireInside(memoFile);

    const QString workTable = fileOf(folder, QStringLiteral("pack.dbf"));
    auto workMemo = [&folder] { return trova_file(QDir(folder).filePath(QStringLiteral("pack.dbt"))); };
    auto removeWorkFiles = [&] {
        removeQuietly(trova_file(workTable));
        removeQuietly(workMemo());
    };
    removeWorkFiles();

    try {
        crea_vuoto(tableFile, workTable);
        accoda_tabella(folder, table, QStringLiteral("pack"));
        const QString packedMemo = workMemo();
        if (!memoFile.isEmpty() && packedMemo.isEmpty())
            fail(QStringLiteral("La tabella %1 ha un file memo ma nessun campo memo").arg(table));
        // Both work files are complete: each replaces its original in one step.
        if (!replaceFile(workTable, tableFile)) fail(QStringLiteral("Impossibile sostituire %1").arg(tableFile));
        if (!packedMemo.isEmpty()) {
            const QString memoTarget =
                memoFile.isEmpty() ? QFileInfo(tableFile).dir().filePath(QFileInfo(tableFile).completeBaseName() +
                                                                         QStringLiteral(".dbt"))
                                   : memoFile;
            if (!replaceFile(packedMemo, memoTarget))
                fail(QStringLiteral("Impossibile sostituire %1").arg(memoTarget));
        }
    } catch (...) {
        removeWorkFiles();
        throw;
    }
}

bool copia_file(const QString& source, const QString& target)
{
    puntatore_attesa();
    bool ok = false;
    if (inside_installation(target)) {
        QFile in(source);
        QSaveFile out(target);
        if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly)) {
            ok = true;
            while (ok && !in.atEnd()) {
                const QByteArray chunk = in.read(1 << 16);
                ok = !chunk.isEmpty() && out.write(chunk) == chunk.size();
            }
            ok = ok && in.error() == QFile::NoError && out.commit();
        }
    }
    if (!ok)
        msgBox(QStringLiteral("DataBase in uso. Terminare il lavoro e riprovare."), msg::Critical,
               QStringLiteral("ATTENZIONE ! Backup non effettuabile"));
    return ok;
}

bool file_esiste(const QString& path)
{
    const QString found = trova_file(path);
    if (found.isEmpty()) return false;
    QFile file(found);
    return file.open(QIODevice::ReadOnly);
}

QString cartella_di(const QString& path)
{
    const int at = lastSeparator(path);
    return at < 0 ? QString() : path.left(at);
}

QString nome_file_di(const QString& path)
{
    const int at = lastSeparator(path);
    return at < 0 ? QString() : path.mid(at + 1);
}

QString senza_estensione(const QString& name)
{
    const int at = name.lastIndexOf(QLatin1Char('.'));
    return at < 0 ? QString() : name.left(at);
}

void valore_importo(QString& text)
{
    if (text.contains(QLatin1Char(',')))
        text = QStringLiteral(" ");
    else
        text.replace(QLatin1Char('.'), QLatin1Char(' '));
    stato().importo_letto = basic::Val(text);
}

QString trova_file(const QString& path)
{
    const QFileInfo info(path);
    if (info.isFile()) return info.filePath();
    const QDir folder = info.dir();
    if (!folder.exists()) return {};
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (name.compare(info.fileName(), Qt::CaseInsensitive) == 0) return folder.filePath(name);
    }
    return {};
}

bool inside_installation(const QString& path)
{
    const QString target = resolved(path);
    if (target.isEmpty()) return false;
    const SharedState& s = stato();
    return within(target, s.dir_root) || within(target, s.dir_floppy);
}

}  // namespace vestaro
