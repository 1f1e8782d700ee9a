#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace vestaro::setup {

struct Options {
    QString root;  // installation folder; empty: $XDG_DATA_HOME/vestaro, else ~/.local/share/vestaro
    QString
        configDir;  // folder of the settings file; empty: $XDG_CONFIG_HOME/vestaro, else ~/.config/vestaro
    bool force = false;      // replace an existing installation
    bool ifMissing = false;  // do nothing, successfully, when a complete installation exists
    // Asked only when something will be installed: the first access code as typed; nullopt when the
    // user gave none or did not confirm it.
    std::function<std::optional<QString>()> accessCode;
};

struct Result {
    enum class Status {
        Installed,      // everything written
        Present,        // a complete installation exists and ifMissing was asked: nothing written
        Refused,        // an installation (complete or not) exists: nothing written
        InvalidCode,    // the access code was refused: nothing written
        InvalidFolder,  // a folder cannot be named in the settings file: nothing written
        Failed,         // a write failed part way
    };
    Status status = Status::Failed;
    QString message;  // Italian, for the user; empty for Present
    int exitCode() const { return status == Status::Installed || status == Status::Present ? 0 : 1; }
};

QString defaultRoot();
QString defaultConfigDir();

// Lays out the installation: the working database with every table, the media files, the help pages and
// the complete settings file with the first access code, hashed. An existing table of the working
// database or an existing settings file is left alone unless options.force is set; then only those
// files are replaced. Needs a QGuiApplication: the media pictures are drawn with fonts.
Result install(const Options& options);

}  // namespace vestaro::setup
