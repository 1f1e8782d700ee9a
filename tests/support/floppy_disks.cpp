/*
 * Plays a user who changes floppy disks when prompted. The script matches each message against its
 * oldest waiting step, runs that step's action and queues the answer before the message is shown.
 * The action can call the box's insert, which swaps disks by renaming folders, so the code under
 * test finds other files at the same drive path.
 */
#include "tests/support/floppy_disks.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <utility>

namespace vestaro::test {

void DiskScript::expect(const QString& text, std::function<void()> action, int answer) {
    steps_.push_back({text, std::move(action), answer});
}

int DiskScript::show(const QString& text, int style, const QString& title) {
    if (!steps_.empty() && steps_.front().text == text) {
        // Copied and removed before the action runs, so that the action may itself queue steps or
        // cause another message.
        const Step step = steps_.front();
        steps_.pop_front();
        if (step.action) step.action();
        answer(step.answer);
    } else if (decline_ && msg::escapeAnswer(style) != 0) {
        answer(msg::escapeAnswer(style));
    }
    return ScriptedMessages::show(text, style, title);
}

DiskBox::DiskBox(QString box, QString drive) : box_(std::move(box)), drive_(std::move(drive)) {}

QString DiskBox::inBox(int n) const { return QDir(box_).filePath(QString::number(n)); }

QString DiskBox::disk(int n) const {
    if (n == inserted_) return drive_;
    QDir().mkpath(inBox(n));
    return inBox(n);
}

void DiskBox::insert(int n) {
    // An already empty drive, or one whose folder is gone, has nothing to put back.
    if (inserted_ && QDir(drive_).exists()) {
        ASSERT_TRUE(QDir().rename(drive_, inBox(inserted_))) << "disk " << inserted_ << " back in the box";
    }
    // Cleared before disk(n) is asked: when disk 2 is inserted again, disk(2) must name its folder
    // in the box, not the drive.
    inserted_ = 0;
    if (n) {
        // Makes the parent only; the rename itself creates the drive's folder.
        QDir().mkpath(QFileInfo(drive_).absolutePath());
        ASSERT_TRUE(QDir().rename(disk(n), drive_)) << "disk " << n << " into the drive";
        inserted_ = n;
    }
}

QByteArray DiskBox::read(int n, const QString& name) const {
    QFile file(QDir(disk(n)).filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList DiskBox::files(int n) const { return QDir(disk(n)).entryList(QDir::Files, QDir::Name); }

}  // namespace vestaro::test
