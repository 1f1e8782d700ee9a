#include "tools/setup/help_pages.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "tools/setup/media.h"

namespace vestaro::setup {

namespace {

// Where the pages lie among the installer's resources: the same relative paths.
const QString kResources = QStringLiteral(":/");

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

}  // namespace

QStringList helpFiles() {
    QStringList files;
    QDirIterator pages(kResources + QStringLiteral("help"), QDir::Files, QDirIterator::Subdirectories);
    while (pages.hasNext()) files << pages.next().mid(kResources.size());
    files.sort();
    return files;
}

void installHelp(const QString& root, bool onlyMissing) {
    for (const QString& page : helpFiles()) {
        QFile source(kResources + page);
        const QString path = root + QLatin1Char('/') + page;
        if (onlyMissing && QFileInfo::exists(path)) continue;
        const QString folder = QFileInfo(path).absolutePath();
        if (!QDir().mkpath(folder))
            throw MediaError(QStringLiteral("Impossibile creare la cartella %1").arg(native(folder)));
        QSaveFile file(path);
        if (!source.open(QIODevice::ReadOnly) || !file.open(QIODevice::WriteOnly))
            throw MediaError(QStringLiteral("Impossibile scrivere il file %1").arg(native(path)));
        const QByteArray bytes = source.readAll();
        if (file.write(bytes) != bytes.size() || !file.commit())
            throw MediaError(QStringLiteral("Impossibile scrivere il file %1").arg(native(path)));
    }
}

}  // namespace vestaro::setup
