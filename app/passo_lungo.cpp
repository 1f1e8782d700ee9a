#include "app/passo_lungo.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QHash>
#include <QWidget>

namespace vestaro {

namespace {

// A window marked busy: how many steps hold it, and the pointer it had before the first.
struct Marca {
    int passi = 0;
    bool cursore_proprio = false;  // the window had a pointer of its own (else it inherits one)
    QCursor cursore;
};

QHash<const QWidget*, Marca>& marche() {
    static QHash<const QWidget*, Marca> marks;
    return marks;
}

void marca(QWidget* window) {
    Marca& mark = marche()[window];
    if (mark.passi++ > 0) return;
    mark.cursore_proprio = window->testAttribute(Qt::WA_SetCursor);
    mark.cursore = window->cursor();
    window->setCursor(Qt::BusyCursor);
}

void smarca(QWidget* key, QWidget* window) {
    const auto found = marche().find(key);
    if (found == marche().end() || --found->passi > 0) return;
    const Marca mark = *found;
    marche().erase(found);
    // Gone with its step, or given another pointer meanwhile (the help pointer): nothing to put back.
    if (!window || window->cursor().shape() != Qt::BusyCursor) return;
    if (mark.cursore_proprio)
        window->setCursor(mark.cursore);
    else
        window->unsetCursor();
}

void lascia_eventi_non_utente() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Qt's GLib dispatcher takes the window system's events only when it has been woken since its last
// turn: the user input a pause left queued would wait for the next event the window system sends
// (a mouse move). Woken again, the loop takes it at its next turn.
void risveglia() {
    if (auto* dispatcher = QAbstractEventDispatcher::instance()) dispatcher->wakeUp();
}

}  // namespace

PassoLungo::PassoLungo(QWidget* finestra, int ogni_ms) : ogni_ms_(ogni_ms) {
    QWidget* window = finestra ? finestra->window() : QApplication::activeWindow();
    if (!window) return;
    finestra_ = window;
    marcata_ = window;
    marca(window);
}

PassoLungo::~PassoLungo() {
    if (marcata_) smarca(marcata_, finestra_.data());
    if (ultima_.isValid()) risveglia();
}

void PassoLungo::pausa() {
    if (ogni_ms_ > 0 && ultima_.isValid()) {
        if (++senza_orologio_ < kPauseOrologio) return;
        senza_orologio_ = 0;
        if (ultima_.elapsed() < ogni_ms_) return;
    }
    lascia_eventi_non_utente();
    ultima_.start();
}

void pausa_eventi() {
    lascia_eventi_non_utente();
    risveglia();
}

bool finestra_occupata(const QWidget* finestra) { return finestra && marche().contains(finestra->window()); }

}  // namespace vestaro
