#include "app/db_utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "app/busy_pointer.h"
#include "app/shared_state.h"
#include "platform/dbase/db_error.h"
#include "platform/runtime/basic.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/folders.h"
#include "platform/ui/messages.h"

namespace vestaro {

namespace {

// Empty table file layout.
constexpr int kHeaderPrefix = 12;    // version, date (3), record count (4), header and record length
constexpr int kHeaderSize = 32;      // the fixed part of the header
constexpr int kDescriptorSize = 32;  // one field descriptor
constexpr int kTypeOffset = 11;      // a descriptor's field type byte
constexpr char kHeaderEnd = 0x0D;    // after the last descriptor
constexpr char kEndOfFile = 0x1A;
constexpr int kMemoBlockSize = 512;  // the empty memo file: one block, next free block = 1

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

int lastSeparator(const QString& path) {
    return std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
}

}  // namespace

void crea_vuoto(const QString& source, const QString& target, const QString& installation) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) fail(QStringLiteral("Impossibile leggere %1").arg(source));
    const QByteArray prefix = in.read(kHeaderPrefix);
    if (prefix.size() != kHeaderPrefix) fail(QStringLiteral("Intestazione incompleta in %1").arg(source));
    const int headerLength = quint8(prefix[8]) | quint8(prefix[9]) << 8;
    const int fields =
        headerLength >= kHeaderSize + 1 ? (headerLength - kHeaderSize - 1) / kDescriptorSize : 0;

    const QDate today = Clock::today();
    QByteArray out = prefix;
    out[1] = char(today.year() % 100);
    out[2] = char(today.month());
    out[3] = char(today.day());
    for (int i = 4; i < 8; ++i) out[i] = 0;
    out.append(kHeaderSize - kHeaderPrefix, '\0');

    bool memo = false;
    for (int i = 1; i <= fields; ++i) {
        if (!in.seek(qint64(kDescriptorSize) * i))
            fail(QStringLiteral("Intestazione incompleta in %1").arg(source));
        const QByteArray descriptor = in.read(kDescriptorSize);
        if (descriptor.size() != kDescriptorSize)
            fail(QStringLiteral("Intestazione incompleta in %1").arg(source));
        out.append(descriptor);
        if (descriptor[kTypeOffset] == 'M') memo = true;
    }
    out.append(kHeaderEnd);
    out.append(kEndOfFile);

    require_inside_installation(target, installation);
    QSaveFile table(target);
    if (!table.open(QIODevice::WriteOnly) || table.write(out) != out.size() || !table.commit())
        fail(QStringLiteral("Impossibile scrivere %1").arg(target));

    if (memo) {
        const QFileInfo info(target);
        const QString memoPath = info.dir().filePath(info.completeBaseName() + QStringLiteral(".DBT"));
        require_inside_installation(memoPath, installation);
        QByteArray block(kMemoBlockSize, '\0');
        block[0] = 1;
        QSaveFile memoFile(memoPath);
        if (!memoFile.open(QIODevice::WriteOnly) || memoFile.write(block) != block.size() ||
            !memoFile.commit())
            fail(QStringLiteral("Impossibile scrivere %1").arg(memoPath));
    }
}

bool copia_file(const QString& source, const QString& target, const QString& installation) {
    puntatore_attesa();
    bool ok = false;
    const QString existing = trova_file(target);
    const QString to = existing.isEmpty() ? target : existing;
    if (inside_installation(to, installation)) {
        QFile in(trova_file(source));
        QSaveFile out(to);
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

}  // namespace vestaro
