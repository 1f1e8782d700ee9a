/*
 * Each edit is checked after it has happened: the textChanged slot either records the new text as
 * the last accepted one or puts the earlier accepted text back.
 */
#include "phonebook/casella_multiriga.h"

#include <QApplication>
#include <QSignalBlocker>
#include <QTextCursor>

#include "platform/runtime/cp1252.h"

namespace vestaro {

CasellaMultiriga::CasellaMultiriga(int massimo, QWidget* parent) : QPlainTextEdit(parent), massimo_(massimo) {
    connect(this, &QPlainTextEdit::textChanged, this, &CasellaMultiriga::controlla);
}

void CasellaMultiriga::controlla() {
    const QString testo = toPlainText();
    if ((massimo_ <= 0 || testo.size() <= massimo_) && fitsCp1252(testo)) {
        accettato_ = testo;
        return;
    }
    // The caret goes back to where the refused text began.
    const int aggiunti = int(testo.size() - accettato_.size());
    // With 10 characters accepted and 3 pasted at position 4, the caret stands at 7 and returns to
    // 4.
    const int posizione =
        std::clamp(textCursor().position() - std::max(aggiunti, 0), 0, int(accettato_.size()));
    {
        // Without the blocker, setPlainText would raise textChanged and run this check again.
        const QSignalBlocker bloccati(this);
        setPlainText(accettato_);
    }
    QTextCursor cursore = textCursor();
    cursore.setPosition(posizione);
    setTextCursor(cursore);
    QApplication::beep();
}

}  // namespace vestaro
