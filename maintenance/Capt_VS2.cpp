#include "maintenance/Capt_VS2.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/placeholders.h"

namespace vestaro {

Capt_VS2::Capt_VS2()
    : MaintenanceWindow(QStringLiteral("Capt_VS2"), QStringLiteral("Cattura i Dati da VESTARO 2.x"),
                        QStringLiteral("Mfrom_VS2")) {
    resize(400, 250);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(captionLabel(windowTitle(), this));
    placeBesideMain();
    show();
}

}  // namespace vestaro
