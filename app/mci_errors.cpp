#include "app/mci_errors.h"

#include "platform/runtime/basic.h"
#include "platform/ui/messages.h"

namespace vestaro {

void messaggio_errore_mci(int numero) {
    QString text;
    switch (numero) {
        case errore::InvalidDeviceId:
            text = QStringLiteral("Codice del dispositivo non valido.");
            break;
        case errore::DeviceNotOpen:
            text = QStringLiteral("Il dispositivo non è aperto oppure è sconosciuto.");
            break;
        case errore::DriverLoad:
            text = QStringLiteral("Errore nel caricamento del driver del dispositivo del supporto.");
            break;
        case errore::ActionNotAvailable:
            text = QStringLiteral("Azione non disponibile per questo dispositivo.");
            break;
        case errore::InvalidFileName:
            text = QStringLiteral("Nome di file non valido.");
            break;
        default:
            text = QStringLiteral("File mancante : Errore  (") + basic::Str(numero) + QStringLiteral(").");
            break;
    }
    msgBox(text, msg::Exclamation);
}

}  // namespace vestaro
