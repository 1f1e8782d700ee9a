/*
 * Keeps one table of openers by name and one list of the windows they returned, each paired with
 * its calling area. Opening looks up the name and appends to the list; closing takes that area's
 * entries out, then closes their windows.
 */
#include "app/finestre_collegate.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "app/areas.h"

namespace vestaro {

namespace {

struct Aperta {
    QPointer<QWidget> finestra;
    // Only compared as an address here, never dereferenced.
    const AreaWindow* apertore;
};

QHash<QString, ApriCollegata>& registro() {
    static QHash<QString, ApriCollegata> openers;
    return openers;
}

std::vector<Aperta>& aperte() {
    static std::vector<Aperta> windows;
    return windows;
}

}  // namespace

void registra_collegata(const QString& nome, ApriCollegata apri) { registro().insert(nome, std::move(apri)); }

bool collegata_registrata(const QString& nome) { return registro().contains(nome); }

QWidget* apri_collegata(const QString& nome, AreaWindow& apertore) {
    const auto found = registro().constFind(nome);
    if (found == registro().constEnd() || !*found) return nullptr;
    QWidget* finestra = (*found)(apertore, apertore.contesto_collegate());
    if (finestra) aperte().push_back({finestra, &apertore});
    return finestra;
}

void chiudi_collegate(const AreaWindow& apertore) {
    // Windows are closed after the scan, since close() runs event handlers that could change the
    // list and invalidate the iterator.
    std::vector<QPointer<QWidget>> da_chiudere;
    auto& windows = aperte();
    for (auto it = windows.begin(); it != windows.end();) {
        if (!it->finestra) {
            it = windows.erase(it);
        } else if (it->apertore == &apertore) {
            da_chiudere.push_back(it->finestra);
            it = windows.erase(it);
        } else {
            ++it;
        }
    }
    for (const QPointer<QWidget>& finestra : da_chiudere)
        if (finestra) finestra->close();
}

}  // namespace vestaro
