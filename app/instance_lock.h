#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace vestaro {

// The running-instance test: a lock file held for the whole run, in the installation folder, so that
// one copy at a time works on an installation's data whatever the user's runtime folder or Windows
// folder. A lock left by a run that crashed (its process is gone) is taken over; a live one is refused.
class IstanzaUnica {
public:
    // folder: where the lock lives; empty = the installation folder the settings file names.
    explicit IstanzaUnica(const QString& folder = {});
    // True when this run holds the lock; false when another running instance holds it.
    bool acquisita() const { return acquired_; }
    QString file() const { return path_; }

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
    bool acquired_ = false;
};

// Main's first step: true when no other instance runs; otherwise shows "Vestaro R7 è già attivo nel
// Sistema !!" / "Funzione Annullata" and returns false (the program must end).
bool controlla_istanza(const IstanzaUnica& istanza);

}  // namespace vestaro
