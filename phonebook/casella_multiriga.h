#pragma once

#include <QPlainTextEdit>
#include <QString>

namespace vestaro {

// A multi-line entry box that keeps to what its table field can store: no more characters than the
// field holds (none when the limit is 0: a memo) and only characters Windows-1252 can hold. A key or
// a paste that would break either is refused whole, with the beep, and the box keeps its text.
class CasellaMultiriga : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit CasellaMultiriga(int massimo, QWidget* parent = nullptr);

    int massimo() const { return massimo_; }

private:
    void controlla();

    int massimo_;
    QString accettato_;  // the last text that kept to the field
};

}  // namespace vestaro
