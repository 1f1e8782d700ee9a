#pragma once

#include <QValidator>

namespace vestaro {

// Keeps an entry box to what a table's text field can store: a character Windows-1252 cannot hold
// is refused as it is typed (or pasted), never stored as "?".
class ValidatoreCp1252 : public QValidator {
    Q_OBJECT

public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

}  // namespace vestaro
