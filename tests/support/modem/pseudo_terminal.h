#pragma once

#include <termios.h>

#include <QString>

namespace vestaro::test {

// A pseudo-terminal pair (openpty). The master side is the modem's end; the slave side is the device
// the program opens by its path. The slave is kept open here as well, so that the master never reads
// an end of file when the program closes its side, and so that the slave's settings can be read
// whatever the program did to them. Both sides are closed with the object.
class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // False when the system gave no pair; error() says why.
    bool ok() const { return master_ >= 0; }
    const QString& error() const { return error_; }

    int master() const { return master_; }
    int slave() const { return slave_; }
    // The slave's device path ("/dev/pts/3").
    const QString& slavePath() const { return slavePath_; }

    // The slave's settings as the program left them (tcgetattr); all zero when they cannot be read.
    termios slaveSettings() const;
    // Bytes written by the master that the program has not read yet.
    int unreadBySlave() const;

    // Makes the symbolic link folder/comN lead to the slave, as a user links a device to a port
    // number. False when the name is taken by anything but an earlier link to a pseudo-terminal that
    // no longer exists, or the link cannot be made.
    bool linkAs(const QString& folder, int number) const;

private:
    int master_ = -1;
    int slave_ = -1;
    QString slavePath_;
    QString error_;
};

}  // namespace vestaro::test
