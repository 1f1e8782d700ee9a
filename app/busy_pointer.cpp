#include "app/busy_pointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace vestaro {

void puntatore_attesa() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(Qt::BusyCursor);
    else
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
}

void puntatore_normale() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

}  // namespace vestaro
