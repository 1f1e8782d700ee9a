#pragma once

#include <QApplication>

class QEvent;
class QObject;

namespace vestaro {

// The program's application object. Every event passes its notify: the one place where an exception
// that a handler (a slot, an event filter, an event handler) lets out is met. It is shown in a
// message box naming the window and the error, written to the standard error, and the program goes
// on with the next event: the handler's step is left undone.
class Applicazione : public QApplication {
public:
    Applicazione(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace vestaro
