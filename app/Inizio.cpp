#include "app/Inizio.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/MainMDI.h"
#include "app/placeholders.h"
#include "app/shared_state.h"

namespace vestaro {

namespace {

QPointer<Inizio>& inizioAperto() {
    static QPointer<Inizio> window;
    return window;
}

}  // namespace

Inizio::Inizio(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("Inizio"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" VESTARO R7 - Parametri di Configurazione"));
    setFixedSize(465, 249);
    sfondo(this, QColor(0x80, 0x80, 0xff));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(captionLabel(QStringLiteral("Parametri di Configurazione"), this));
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("cmd_ok"));
    layout->addWidget(ok, 0, Qt::AlignCenter);
    connect(ok, &QPushButton::clicked, this, &QWidget::close);
    inizioAperto() = this;
    if (MainMDI* main = MainMDI::instance()) {
        main->setEnabled(false);
        move(main->frameGeometry().center() - rect().center());
    }
}

Inizio* Inizio::aperto() { return inizioAperto().data(); }

void Inizio::closeEvent(QCloseEvent* event) {
    if (MainMDI* main = MainMDI::instance()) main->setEnabled(true);
    stato().config_chiusa = 1;
    stato().segnale = 1;
    if (inizioAperto() == this) inizioAperto() = nullptr;
    QWidget::closeEvent(event);
}

}  // namespace vestaro
