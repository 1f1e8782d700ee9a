#include "app/errori.h"

#include "platform/ui/messages.h"

namespace vestaro {

void avvisa_errore(const std::exception& error, const QString& title) {
    msgBox(QString::fromUtf8(error.what()), msg::Critical, title);
}

}  // namespace vestaro
