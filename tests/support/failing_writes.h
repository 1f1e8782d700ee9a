#pragma once

#include <QString>
#include <memory>

#include "platform/dbase/file_io.h"

namespace vestaro::test {

class WriteFault;

// A file of the engine whose writes fail while *failing is true, or when its fault says so, as on a
// full disk ("disco pieno"); everything else goes to the real file.
class FailingFile final : public dbase::FileIo {
public:
    FailingFile(std::unique_ptr<dbase::FileIo> real, const bool* failing)
        : real_(std::move(real)), failing_(failing) {}
    FailingFile(std::unique_ptr<dbase::FileIo> real, WriteFault* fault)
        : real_(std::move(real)), fault_(fault) {}
    qint64 size() override { return real_->size(); }
    qint64 read(qint64 offset, char* data, qint64 length) override {
        return real_->read(offset, data, length);
    }
    qint64 write(qint64 offset, const char* data, qint64 length) override;
    bool truncate(qint64 length) override { return real_->truncate(length); }
    bool sync() override { return real_->sync(); }
    bool tryLock(dbase::LockKind kind) override { return real_->tryLock(kind); }
    bool setModified(qint64 nanoseconds) override { return real_->setModified(nanoseconds); }
    dbase::FileStamp stamp() override { return real_->stamp(); }
    QString errorText() const override { return QStringLiteral("disco pieno"); }

private:
    std::unique_ptr<dbase::FileIo> real_;
    const bool* failing_ = nullptr;
    WriteFault* fault_ = nullptr;
};

// Installs, for its lifetime, an engine opener that makes every file whose name ends with fileName
// (ignoring case) a FailingFile on failing; every other file opens as usual.
class WriteFault {
public:
    explicit WriteFault(const QString& fileName);
    ~WriteFault();
    WriteFault(const WriteFault&) = delete;
    WriteFault& operator=(const WriteFault&) = delete;

    bool failing = false;
    // When above 0: that write of the files, counted from 1, fails, and only that one (a passing fault:
    // the writes after it, a rollback's included, go through).
    int failingWrite = 0;

    // Whether the next write fails; counts it.
    bool nextWriteFails();

private:
    int writes_ = 0;
};

}  // namespace vestaro::test
