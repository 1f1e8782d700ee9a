#include "platform/runtime/floppy_drive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include "platform/runtime/folders.h"

namespace vestaro {

FloppyDrive::FloppyDrive(const QString& folder) : folder_(folder) {}

QString FloppyDrive::defaultFolder() { return dataFolder() + QStringLiteral("/floppy"); }

bool FloppyDrive::ready() const { return !folder_.isEmpty() && QFileInfo(folder_).isDir(); }

qint64 FloppyDrive::used() const {
    qint64 total = 0;
    QDirIterator it(folder_, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

qint64 FloppyDrive::freeSpace() const {
    if (!ready()) return -1;
    return std::max<qint64>(0, kCapacity - used());
}

QStringList FloppyDrive::files(const QString& pattern) const {
    if (!ready()) return {};
    const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(pattern),
                                   QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    for (const QString& name : QDir(folder_).entryList(QDir::Files, QDir::Name)) {
        if (match.match(name).hasMatch()) names.append(name);
    }
    return names;
}

QString FloppyDrive::find(const QString& name) const {
    if (!ready()) return {};
    return findFileIgnoringCase(QDir(folder_).filePath(name));
}

QString FloppyDrive::target(const QString& name) const {
    const QString existing = find(name);
    return existing.isEmpty() ? QDir(folder_).filePath(name) : existing;
}

bool FloppyDrive::write(const QString& name, const QByteArray& bytes) const {
    if (!ready()) return false;
    const QString path = target(name);
    const qint64 replaced = QFileInfo::exists(path) ? QFileInfo(path).size() : 0;
    if (bytes.size() > freeSpace() + replaced) return false;
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}

bool FloppyDrive::copyIn(const QString& source, const QString& name) const {
    QFile in(source);
    if (!ready() || !in.open(QIODevice::ReadOnly)) return false;
    const QString path = target(name);
    const qint64 replaced = QFileInfo::exists(path) ? QFileInfo(path).size() : 0;
    if (in.size() > freeSpace() + replaced) return false;
    const QByteArray bytes = in.readAll();
    if (in.error() != QFile::NoError) return false;
    return write(name, bytes);
}

bool FloppyDrive::remove(const QString& name) const {
    const QString path = find(name);
    return path.isEmpty() || QFile::remove(path);
}

}  // namespace vestaro
