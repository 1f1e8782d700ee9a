#include "platform/dbase/folder_recovery.h"

#include <sys/stat.h>

#include <QDir>

#include "platform/dbase/file_replace.h"
#include "platform/dbase/journal.h"

namespace vestaro::dbase {

namespace {

bool present(const QString& folder, const char* name) {
    struct stat st {};
    return ::stat(QFile::encodeName(QDir(folder).filePath(QLatin1String(name))).constData(), &st) == 0;
}

}  // namespace

bool mayNeedRecovery(const QString& folder) {
    return present(folder, journal::kJournalName) || present(folder, journal::kMasterName) ||
           present(folder, kReplaceNote);
}

bool recoveryPending(const QString& folder) {
    return journal::abandoned(folder) || replacementAbandoned(folder);
}

void recoverFolder(const QString& folder) {
    journal::recover(folder);
    recoverReplacement(folder);
}

}  // namespace vestaro::dbase
