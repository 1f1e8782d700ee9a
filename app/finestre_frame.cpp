/*
 * Maps names to openers in one function-local table; registering a name again replaces its opener,
 * and the windows returned are not tracked here.
 */
#include "app/finestre_frame.h"

#include <QHash>

namespace vestaro {

namespace {

QHash<QString, ApriFinestraFrame>& registro() {
    static QHash<QString, ApriFinestraFrame> openers;
    return openers;
}

}  // namespace

void registra_finestra_frame(const QString& nome, ApriFinestraFrame apri) {
    registro().insert(nome, std::move(apri));
}

bool finestra_frame_registrata(const QString& nome) { return registro().contains(nome); }

QWidget* apri_finestra_frame(const QString& nome) {
    const auto found = registro().constFind(nome);
    // An empty function can be registered, and calling it would throw.
    if (found == registro().constEnd() || !*found) return nullptr;
    return (*found)();
}

}  // namespace vestaro
