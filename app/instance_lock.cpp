#include "app/instance_lock.h"

#include <QDir>

#include "app/settings.h"
#include "platform/ui/messages.h"

namespace vestaro {

IstanzaUnica::IstanzaUnica(const QString& folder) {
    // The installation folder is not made here: one that does not exist ends the run at loadconfig.
    const QString where = folder.isEmpty() ? cartella_installazione_impostata() : folder;
    if (!folder.isEmpty()) QDir().mkpath(where);
    // Hidden, so that no listing of the installation shows it.
    path_ = QDir(where).filePath(QStringLiteral(".vestaro.lock"));
    lock_ = std::make_unique<QLockFile>(path_);
    // A live instance's lock never grows stale with age; only a dead owner makes it stale.
    lock_->setStaleLockTime(0);
    // A lock whose owner is gone is taken over by tryLock; only a running owner makes it fail.
    // A folder that cannot hold the lock at all leaves the test undone and the run goes on.
    acquired_ = where.isEmpty() || lock_->tryLock(0) || lock_->error() != QLockFile::LockFailedError;
}

bool controlla_istanza(const IstanzaUnica& istanza) {
    if (istanza.acquisita()) return true;
    msgBox(QStringList{QString::fromUtf8("Vestaro R7 è già attivo nel Sistema !!"),
                       QStringLiteral("Funzione Annullata")},
           msg::Exclamation, QStringLiteral("Attenzione"));
    return false;
}

}  // namespace vestaro
