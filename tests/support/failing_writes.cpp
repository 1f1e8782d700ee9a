/*
 * Puts a wrapper around matching engine files as they are opened, so that each write asks the
 * fault before it reaches the real file.
 */
#include "tests/support/failing_writes.h"

namespace vestaro::test {

WriteFault::WriteFault(const QString& fileName) {
    dbase::setFileOpener([this, fileName](const QString& path, dbase::OpenMode mode,
                                          QString* error) -> std::unique_ptr<dbase::FileIo> {
        auto real = dbase::openPosixFile(path, mode, error);
        // A failed open passes through unwrapped, its error already set.
        if (!real || !path.endsWith(fileName, Qt::CaseInsensitive)) return real;
        return std::make_unique<FailingFile>(std::move(real), this);
    });
}

WriteFault::~WriteFault() { dbase::setFileOpener({}); }

// The increment comes first, so writes are counted across the matching files even while failing is
// set: with failingWrite 3, writes 1 and 2 pass, 3 fails, 4 passes.
bool WriteFault::nextWriteFails() { return ++writes_ == failingWrite || failing; }

qint64 FailingFile::write(qint64 offset, const char* data, qint64 length) {
    const bool fails = fault_ ? fault_->nextWriteFails() : *failing_;
    return fails ? -1 : real_->write(offset, data, length);
}

}  // namespace vestaro::test
