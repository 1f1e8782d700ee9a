#include "tests/support/failing_writes.h"

namespace vestaro::test {

namespace {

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
    bool truncate(qint64 length) override { return *failing_ ? false : real_->truncate(length); }
    bool sync() override { return real_->sync(); }
    bool tryLock(dbase::LockKind kind) override { return real_->tryLock(kind); }
    bool setModified(qint64 nanoseconds) override { return real_->setModified(nanoseconds); }
    dbase::FileStamp stamp() override { return real_->stamp(); }
    QString errorText() const override { return QStringLiteral("disco pieno"); }

private:
    std::unique_ptr<dbase::FileIo> real_;
    const bool* failing_;
};

}  // namespace

FailingWrites::FailingWrites(const QString& fileName) {
    dbase::setFileOpener([this, fileName](const QString& path, dbase::OpenMode mode,
                                          QString* error) -> std::unique_ptr<dbase::FileIo> {
        auto real = dbase::openPosixFile(path, mode, error);
        if (!real || !path.endsWith(fileName, Qt::CaseInsensitive)) return real;
        return std::make_unique<FailingFile>(std::move(real), &failing);
    });
}

FailingWrites::~FailingWrites() { dbase::setFileOpener({}); }

}  // namespace vestaro::test
