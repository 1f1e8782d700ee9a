#pragma once

#include <QString>
#include <QTemporaryDir>

namespace vestaro::test {

// A fresh folder removed when the test ends.
class TempFolder {
public:
    TempFolder();
    QString path() const { return dir_.path(); }
    // Absolute path of a file inside the folder.
    QString file(const QString& name) const { return dir_.filePath(name); }
    // Writes bytes to a file inside the folder; returns its path.
    QString write(const QString& name, const QByteArray& bytes) const;
    // Reads a file inside the folder (empty when missing).
    QByteArray read(const QString& name) const;

private:
    QTemporaryDir dir_;
};

}  // namespace vestaro::test
