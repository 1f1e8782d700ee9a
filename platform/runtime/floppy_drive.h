#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vestaro {

// The floppy drive: a folder that holds what the disk in the drive holds. The user "changes the
// disk" by changing the folder's content; no folder means no disk in the drive. Every disk has the
// capacity of a formatted 3.5" high-density disk.
class FloppyDrive {
public:
    static constexpr qint64 kCapacity = 1457664;  // bytes free on an empty disk

    // The folder "floppy" of dataFolder(): $XDG_DATA_HOME/vestaro/floppy, else
    // ~/.local/share/vestaro/floppy.
    static QString defaultFolder();

    explicit FloppyDrive(const QString& folder);

    const QString& folder() const { return folder_; }
    // A disk is in the drive.
    bool ready() const;
    // Bytes still free on the disk; -1 when no disk is in the drive.
    qint64 freeSpace() const;
    // The ordinary files of the disk's root whose names match a wildcard pattern ("*.db*"),
    // ignoring case, sorted by name; empty when no disk is in the drive.
    QStringList files(const QString& pattern) const;
    // The path of a file of the disk's root, its name found ignoring case; empty when missing.
    QString find(const QString& name) const;

    // Copies a file onto the disk's root under name, replacing a file of that name (found ignoring
    // case). False when no disk is in the drive, the source cannot be read, or the disk has no room.
    bool copyIn(const QString& source, const QString& name) const;
    // Writes a file onto the disk's root; false as copyIn.
    bool write(const QString& name, const QByteArray& bytes) const;
    // Removes a file of the disk's root (found ignoring case); true when it is gone.
    bool remove(const QString& name) const;

private:
    qint64 used() const;
    QString target(const QString& name) const;

    QString folder_;
};

}  // namespace vestaro
