#pragma once

#include <QString>
#include <memory>

#include "platform/dbase/file_io.h"

namespace vestaro::test {

// The engine's file access for one table file whose writes fail while the test says so, as on a full
// disk. Installs, for its lifetime, an opener that wraps the files whose name ends with fileName
// (ignoring case); every other file is opened as usual.
class FailingWrites {
public:
    explicit FailingWrites(const QString& fileName);
    ~FailingWrites();
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;

    bool failing = false;  // while true, every write of the file fails with "disco pieno"
};

}  // namespace vestaro::test
