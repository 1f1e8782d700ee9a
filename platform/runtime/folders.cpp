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
    const QString name = info.fileName();
    if (name.isEmpty() || name.startsWith(QLatin1Char('.'))) return {};
    if (info.isFile()) return path;
    // Without QDir::Hidden and QDir::System: no hidden names, no devices, pipes or broken links.
    QString chosen;
    for (const QString& entry : info.dir().entryList(QDir::Files, QDir::Unsorted)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0 && (chosen.isEmpty() || entry < chosen))
            chosen = entry;
    }
    return chosen.isEmpty() ? QString() : path.chopped(name.size()) + chosen;
}

}  // namespace vestaro
