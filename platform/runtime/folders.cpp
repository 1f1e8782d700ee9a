#include "platform/runtime/folders.h"

#include <QDir>
#include <QFileInfo>

namespace vestaro {

namespace {

// variable/vestaro when the variable names an absolute folder, else ~/fallback/vestaro.
QString xdgFolder(const char* variable, const char* fallback) {
    QString base = qEnvironmentVariable(variable);
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QLatin1Char('/') + QLatin1String(fallback);
    return QDir::cleanPath(base + QStringLiteral("/vestaro"));
}

}  // namespace

QString configFolder() { return xdgFolder("XDG_CONFIG_HOME", ".config"); }

QString dataFolder() { return xdgFolder("XDG_DATA_HOME", ".local/share"); }

QString findFileIgnoringCase(const QString& path) {
    const QFileInfo info(path);
    if (info.isFile()) return path;
    const QDir folder = info.dir();
    if (info.fileName().isEmpty() || !folder.exists()) return {};
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : names)
        if (name.compare(info.fileName(), Qt::CaseInsensitive) == 0) return folder.filePath(name);
    return {};
}

}  // namespace vestaro
