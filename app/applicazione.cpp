#include "app/applicazione.h"

#include <QEvent>
#include <QMdiSubWindow>
#include <QMetaEnum>
#include <QPointer>
#include <QScopedValueRollback>
#include <QThread>
#include <QWidget>
#include <QtGlobal>
#include <exception>

#include "app/busy_pointer.h"
#include "platform/ui/messages.h"

namespace vestaro {

namespace {

const QString kTitolo = QStringLiteral("Errore imprevisto");

// The title of the window a receiver belongs to: the area or report window inside the main window,
// else its top-level window; empty when it has none.
QString titolo_finestra(const QObject* receiver) {
    const QObject* object = receiver;
    while (object && !object->isWidgetType()) object = object->parent();
    for (auto* widget = static_cast<const QWidget*>(object); widget; widget = widget->parentWidget())
        if (qobject_cast<const QMdiSubWindow*>(widget) || widget->isWindow())
            if (!widget->windowTitle().isEmpty()) return widget->windowTitle();
    return {};
}

// What the user reads: the window it happened in, when it has a title, and the error's own text.
QString testo_errore(const QObject* receiver, const QString& errore) {
    const QString finestra = titolo_finestra(receiver);
    return (finestra.isEmpty() ? QStringLiteral("Si è verificato un errore imprevisto:")
                               : QStringLiteral("Si è verificato un errore imprevisto nella finestra \"%1\":")
                                     .arg(finestra)) +
           QLatin1Char('\n') + errore + QLatin1Char('\n') +
           QStringLiteral("L'operazione non è stata completata; il programma prosegue.");
}

QString tipo_evento(QEvent::Type type) {
    const char* name = QMetaEnum::fromType<QEvent::Type>().valueToKey(type);
    return name ? QString::fromLatin1(name) : QString::number(int(type));
}

// True while the boundary's own message is open: an error met in the meantime (its repaints, a timer)
// is only written down, so that one fault cannot stack boxes.
bool in_segnalazione = false;

// Writes the error to the standard error and shows it. receiver is null when the handler deleted it.
void segnala(const QObject* receiver, const QEvent::Type type, const QString& errore) {
    qCritical().noquote() << QStringLiteral("Errore imprevisto in %1 \"%2\" (evento %3): %4")
                                 .arg(receiver ? QString::fromLatin1(receiver->metaObject()->className())
                                               : QStringLiteral("(oggetto eliminato)"),
                                      receiver ? receiver->objectName() : QString(), tipo_evento(type),
                                      errore);
    // A box only from the main thread and while the program is not closing down.
    if (in_segnalazione || QThread::currentThread() != QCoreApplication::instance()->thread() ||
        QCoreApplication::closingDown())
        return;
    const QScopedValueRollback<bool> segnalando(in_segnalazione, true);
    // A step that stopped half-way may have left the hourglass on.
    puntatore_normale();
    msgBox(testo_errore(receiver, errore), msg::Critical, kTitolo);
}

}  // namespace

Applicazione::Applicazione(int& argc, char** argv) : QApplication(argc, argv) {}

bool Applicazione::notify(QObject* receiver, QEvent* event) {
    // The handler may delete its receiver (a window closing) before it throws; the event is not
    // read after the handler either, as it may be gone with it.
    const QPointer<QObject> ricevente(receiver);
    const QEvent::Type type = event->type();
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        segnala(ricevente, type, QString::fromUtf8(e.what()));
    } catch (...) {
        segnala(ricevente, type, QStringLiteral("errore sconosciuto"));
    }
    return false;
}

}  // namespace vestaro
