#include "platform/runtime/folders.h"

#include <QDir>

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

}  // namespace vestaro
