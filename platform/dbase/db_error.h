#pragma once

#include <QString>
#include <stdexcept>

namespace vestaro::dbase {

// Every failure of the engine: a file that cannot be read or written, a corrupt header,
// a statement the dialect does not accept, an operation without a current record.
// The message is Italian text for the user and names the file when there is one.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// The refusal of a write to a table opened read-only.
inline DbError readOnlyTableError(const QString& table) {
    return DbError(
        QStringLiteral("La tabella \"%1\" è aperta in sola lettura: non può essere modificata.").arg(table));
}

}  // namespace vestaro::dbase
