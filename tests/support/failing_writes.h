#pragma once

#include <QString>
#include <memory>

#include "platform/dbase/file_io.h"

namespace vestaro::test {

// A file of the engine whose writes fail while *failing is true, as on a full disk ("disco pieno");
// everything else goes to the real file.
class FailingFile final : public dbase::FileIo {
public:
    FailingFile(std::unique_ptr<dbase::FileIo> real, const bool* failing)
        : real_(std::move(real)), failing_(failing) {}
    qint64 size() override { return real_->size(); }
    qint64 read(qint64 offset, char* data, qint64 length) override {
        return real_->read(offset, data, length);
    }
    qint64 write(qint64 offset, const char* data, qint64 length) override {
        return *failing_ ? -1 : real_->write(offset, data, length);
    }
    bool truncate(qint64 length) override { return real_->truncate(length); }
    bool sync() override { return real_->sync(); }
    bool tryLock(dbase::LockKind kind) override { return real_->tryLock(kind); }
    bool setModified(qint64 nanoseconds) override { return real_->setModified(nanoseconds); }
    dbase::FileStamp stamp() override { return real_->stamp(); }
    QString errorText() const override { return QStringLiteral("disco pieno"); }

private:
    std::unique_ptr<dbase::FileIo> real_;
    const bool* failing_;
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
};

}  // namespace vestaro::test
