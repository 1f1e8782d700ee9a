#pragma once

// What the tests of failed and interrupted writes share: the files of a folder as bytes, files that
// fail or kill their process at a chosen step, and child processes that run the engine until the
// parent kills them. Free of the test framework, so that bench/crash_bench can run the same rounds.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "platform/dbase/file_io.h"

namespace vestaro::dbase::crash {

// Every file of a folder, hidden ones included, with its bytes.
using Files = QMap<QString, QByteArray>;

inline Files filesOf(const QString& folder) {
    Files files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile file(QDir(folder).filePath(name));
        files.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(illeggibile)"));
    }
    return files;
}

// What differs between two sets of files: the names missing, added or changed; empty when none.
inline QString differences(const Files& expected, const Files& actual) {
    QStringList lines;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        if (!actual.contains(it.key()))
            lines << QStringLiteral("%1 missing").arg(it.key());
        else if (actual.value(it.key()) != it.value())
            lines << QStringLiteral("%1 changed (%2 bytes, was %3)")
                         .arg(it.key())
                         .arg(actual.value(it.key()).size())
                         .arg(it.value().size());
    }
    for (auto it = actual.cbegin(); it != actual.cend(); ++it)
        if (!expected.contains(it.key())) lines << QStringLiteral("%1 added").arg(it.key());
    return lines.join(QLatin1String("; "));
}

// The names of a folder's files that begin with ".vestaro-" or carry a ".vestaro-" suffix.
inline QStringList workFilesOf(const QString& folder) {
    QStringList names;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (name.contains(QLatin1String(".vestaro-"))) names << name;
    return names;
}

// Those of workFilesOf that say an operation is under way or was left half done: a journal, a master
// journal, a replacement's note, new and old files; not the work files a writer makes before naming
// one of the first three (the next writer of that name removes those of dead writers).
inline QStringList operationFilesOf(const QString& folder) {
    static const QRegularExpression unnamed(
        QStringLiteral(R"(^\.vestaro-(journal|master|replace)-\d+-\d+$)"));
    QStringList names;
    for (const QString& name : workFilesOf(folder))
        if (!unnamed.match(name).hasMatch()) names << name;
    return names;
}

// The steps of a write-out as the files see them: each write, sync and truncate of any file the
// engine opens, counted from 0 across all of them.
struct Steps {
    int failAt = -1;                  // the step that fails, as a full disk fails it; -1: none
    int failFrom = -1;                // the first of the steps that all fail; -1: none
    int killAt = -1;                  // the step before which the process kills itself (children only)
    bool tablesOnly = false;          // only steps on .dbf and .dbt files count
    QString killOnClose;              // dies when a file whose name holds this is let go ("": never)
    std::function<void(int)> before;  // called before each step with its number, when set
    int seen = 0;                     // steps counted so far

    // Counts one step; false when it fails.
    bool step() {
        const int at = seen++;
        if (before) before(at);
        if (at == killAt) ::raise(SIGKILL);
        return at != failAt && (failFrom < 0 || at < failFrom);
    }
};

inline Steps& steps() {
    static Steps script;
    return script;
}

class StepFile final : public FileIo {
public:
    StepFile(std::unique_ptr<FileIo> real, const QString& path)
        : real_(std::move(real)),
          counts_(!steps().tablesOnly || path.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive) ||
                  path.endsWith(QLatin1String(".dbt"), Qt::CaseInsensitive)),
          path_(path) {}
    ~StepFile() override {
        if (!steps().killOnClose.isEmpty() && path_.contains(steps().killOnClose)) ::raise(SIGKILL);
    }
    qint64 size() override { return real_->size(); }
    qint64 read(qint64 offset, char* data, qint64 length) override {
        return real_->read(offset, data, length);
    }
    qint64 write(qint64 offset, const char* data, qint64 length) override {
        return step() ? real_->write(offset, data, length) : -1;
    }
    bool truncate(qint64 length) override { return step() && real_->truncate(length); }
    bool sync() override { return step() && real_->sync(); }
    bool tryLock(LockKind kind) override { return real_->tryLock(kind); }
    bool setModified(qint64 nanoseconds) override { return real_->setModified(nanoseconds); }
    FileStamp stamp() override { return real_->stamp(); }
    QString errorText() const override {
        return failed_ ? QStringLiteral("disco pieno") : real_->errorText();
    }

private:
    // False when this step fails.
    bool step() {
        if (!counts_) return true;
        failed_ = !steps().step();
        return !failed_;
    }
    std::unique_ptr<FileIo> real_;
    bool counts_;
    QString path_;
    bool failed_ = false;
};

// Every file the engine opens from now on counts steps (see steps()); off() puts the plain files back.
inline void countSteps() {
    steps() = Steps{};
    setFileOpener([](const QString& path, OpenMode mode, QString* error) -> std::unique_ptr<FileIo> {
        std::unique_ptr<FileIo> real = openPosixFile(path, mode, error);
        if (!real) return nullptr;
        return std::make_unique<StepFile>(std::move(real), path);
    });
}

inline void off() {
    setFileOpener({});
    steps() = Steps{};
}

// A child process running work (the engine only), with a pipe each way. The child gets the
// parent's words with wait() and says how far it got with tell(); it ends with _exit, so nothing
// of the parent's (open tables, temporary folders) is closed or removed by it.
class Child {
public:
    // work returns the child's exit code.
    explicit Child(const std::function<int(Child&)>& work) {
        int up[2], down[2];
        if (::pipe(up) != 0 || ::pipe(down) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(up[0]);
            ::close(down[1]);
            out_ = up[1];
            in_ = down[0];
            int code = 99;
            try {
                code = work(*this);
            } catch (...) {
                code = 98;
            }
            ::_exit(code);
        }
        ::close(up[1]);
        ::close(down[0]);
        in_ = up[0];
        out_ = down[1];
    }
    ~Child() {
        kill();
        if (in_ >= 0) ::close(in_);
        if (out_ >= 0) ::close(out_);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return pid_ > 0; }

    // Child side: tells the parent a number; blocks for the parent's next word (-1: the parent is gone).
    void tell(qint64 value) { [[maybe_unused]] const ssize_t n = ::write(out_, &value, sizeof value); }
    qint64 wait() {
        qint64 value = -1;
        return ::read(in_, &value, sizeof value) == sizeof value ? value : -1;
    }

    // Parent side: sends a word; hears the next number within timeoutMs (-1: none came).
    void say(qint64 value) { [[maybe_unused]] const ssize_t n = ::write(out_, &value, sizeof value); }
    std::optional<qint64> hear(int timeoutMs) {
        pollfd fd{in_, POLLIN, 0};
        if (::poll(&fd, 1, timeoutMs) <= 0) return std::nullopt;
        qint64 value = 0;
        if (::read(in_, &value, sizeof value) != sizeof value) return std::nullopt;
        return value;
    }
    // Kills the child at once and waits for it.
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        finish();
    }
    // Waits for the child to end; its exit code, or -signal when a signal ended it.
    int finish() {
        if (pid_ <= 0) return status_;
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        return status_;
    }

private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    int status_ = -1;
};

}  // namespace vestaro::dbase::crash
