#pragma once

#include <QElapsedTimer>
#include <QPointer>

class QWidget;

namespace vestaro {

// The one way a long step lets events run: a list filled record by record, a report built, a copy
// to disk, a window shown before the next line. Nothing else calls QCoreApplication::processEvents.
//
//     PassoLungo passo(this);      // this window is busy until passo ends
//     for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
//         ...
//         passo.pausa();           // repaints, timers, replies run; no click, key or close
//     }
//
// A pause runs what keeps the screen alive (repaints, timers, a device's replies, posted events) but
// never user input: a click, a key or a window's close box given meanwhile waits in the window
// system's queue and runs after the step, so no handler ever runs inside another one. A pause starts
// no event loop and waits for nothing: it only empties what is pending.
class PassoLungo {
public:
    // finestra: a widget of the window the step works for; its top-level window is marked busy (the
    // busy pointer over it, finestra_occupata() true) until the step ends. Null: the active window,
    // or none. ogni_ms: a pause lets events run only when that many milliseconds have passed since
    // the last one that did (0: at every pause), so a loop over many records can pause at each; the
    // clock is then read at every kPauseOrologio-th pause only.
    explicit PassoLungo(QWidget* finestra = nullptr, int ogni_ms = 0);
    ~PassoLungo();
    PassoLungo(const PassoLungo&) = delete;
    PassoLungo& operator=(const PassoLungo&) = delete;

    // Lets pending events run, user input excepted (within the step's interval).
    void pausa();

    static constexpr int kPauseOrologio = 8;

private:
    QPointer<QWidget> finestra_;  // the top-level window marked; null when none or gone
    QWidget* marcata_ = nullptr;  // the same, as the key of its mark even once it is gone
    int ogni_ms_;
    QElapsedTimer ultima_;    // since the last pause that let events run; invalid before the first
    int senza_orologio_ = 0;  // pauses since the clock was last read
};

// One pause outside a step of its own (a window just shown is painted before the next line):
// pending events run, user input excepted. Nothing outside a Qt application.
void pausa_eventi();

// True while a long step marks the top-level window of this widget.
bool finestra_occupata(const QWidget* finestra);

}  // namespace vestaro
