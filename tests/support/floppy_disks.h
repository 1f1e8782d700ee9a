#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

#include "tests/support/scripted_messages.h"

namespace vestaro::test {

// Messages answered from a script: each prompt may first change the disk in the drive.
class DiskScript : public ScriptedMessages {
public:
    // Expects the next prompt: the action runs when it is shown (the user changes the disk), then it
    // gets the answer.
    void expect(const QString& text, std::function<void()> action = {}, int answer = msg::Ok);
    // Every message the script does not expect is answered as Escape would answer it.
    void declineTheRest() { decline_ = true; }

    int show(const QString& text, int style, const QString& title) override;

private:
    struct Step {
        QString text;
        std::function<void()> action;
        int answer = msg::Ok;
    };
    std::deque<Step> steps_;
    bool decline_ = false;
};

// A box of numbered disks beside the floppy drive's folder. Inserting a disk puts the one in the
// drive back in the box and moves the chosen disk's folder into the drive's place.
class DiskBox {
public:
    DiskBox(QString box, QString drive);

    // The folder of disk n, made blank when new; the drive's folder while it is inserted.
    QString disk(int n) const;
    // Inserts disk n; 0 leaves the drive empty.
    void insert(int n);
    // A file of disk n, empty when missing; the names of its files, sorted.
    QByteArray read(int n, const QString& name) const;
    QStringList files(int n) const;

private:
    QString inBox(int n) const;

    QString box_;
    QString drive_;
    int inserted_ = 0;
};

}  // namespace vestaro::test
