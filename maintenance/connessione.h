#pragma once

#include <QString>

#include "data/record_at.h"
#include "platform/dbase/connection.h"

namespace vestaro {

// A connection of a maintenance step's own on a folder, closed when the step ends, however it ends,
// so that the step's tables can be compacted or replaced after it.
class Connessione {
public:
    // Throws dbase::DbError when the folder cannot be opened.
    explicit Connessione(const QString& cartella,
                         dbase::Connection::Mode modo = dbase::Connection::Mode::Shared)
        : db_(dbase::Connection::open(cartella, modo)) {}
    ~Connessione() { db_->close(); }
    Connessione(const Connessione&) = delete;
    Connessione& operator=(const Connessione&) = delete;

    const data::Db& db() const { return db_; }

private:
    data::Db db_;
};

}  // namespace vestaro
