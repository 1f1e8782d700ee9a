#include "platform/dbase/table_files.h"

#include <QDir>
#include <QFileInfo>

#include "platform/dbase/db_error.h"
#include "platform/runtime/folders.h"

namespace vestaro::dbase {

QString findTableFile(const QString& folder, const QString& table) {
    // "\" as well: the paths of the settings files separate folders with it.
    if (table.isEmpty() || table.contains(u'/') || table.contains(u'\\') || table.contains(u"..") ||
        table.contains(QChar(0)))
        throw DbError(QStringLiteral("Nome di tabella non valido: \"%1\".").arg(table));
    return findFileIgnoringCase(QDir(folder).filePath(table + QStringLiteral(".dbf")));
}

QString fileKey(const QString& path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

}  // namespace vestaro::dbase
