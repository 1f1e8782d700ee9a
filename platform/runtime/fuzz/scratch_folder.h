#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

// Helpers of the fuzz targets, which turn each input into files and hand them to the code under test.
namespace vestaro::fuzz {

// Where the scratch folders go: $VESTARO_FUZZ_SCRATCH when set, else /dev/shm when the machine has it (a
// long run writes millions of files), else the temporary folder.
inline QString scratchParent() {
    const QString chosen = qEnvironmentVariable("VESTARO_FUZZ_SCRATCH");
    if (!chosen.isEmpty()) return chosen;
    return QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
}

// This process's folder for the files of each input, removed at exit (a crash leaves it behind). Aborts
// when it cannot be made.
inline const QString& scratchFolder() {
    static const QTemporaryDir dir(scratchParent() + QStringLiteral("/vestaro-fuzz-XXXXXX"));
    static const QString path = dir.path();
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot make a scratch folder: %s\n", qPrintable(dir.errorString()));
        std::abort();
    }
    return path;
}

// The file at name in the scratch folder holding exactly the bytes given; aborts when it cannot be
// written, which is the machine's fault and not the input's.
inline QString writeScratchFile(const QString& name, const char* bytes, qsizetype length) {
    const QString path = scratchFolder() + u'/' + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes, length) != length) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        std::abort();
    }
    return path;
}

// Removes a file of the scratch folder left by an earlier input.
inline void removeScratchFile(const QString& name) { QFile::remove(scratchFolder() + u'/' + name); }

}  // namespace vestaro::fuzz
