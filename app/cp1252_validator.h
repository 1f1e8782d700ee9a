#pragma once

#include <QString>
#include <QStringList>
#include <QValidator>

namespace vestaro {

// Keeps an entry box to what a table's text field can store: a key or a paste that would bring in
// a character Windows-1252 cannot hold is refused whole, with the beep and a hint under the box
// naming the characters, so that the box never shows a text other than the one stored and nothing
// is dropped without a word.
class ValidatoreCp1252 : public QValidator {
    Q_OBJECT

public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

// The characters of a text that Windows-1252 cannot hold, each once, in the order they come; empty
// when it holds them all.
QStringList caratteri_non_cp1252(const QString& text);
// The message naming them: "Il carattere "✓" non può essere registrato", or the plural form.
QString testo_caratteri_non_ammessi(const QStringList& caratteri);

}  // namespace vestaro
