#include "app/frm_backup.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "app/placeholders.h"
#include "app/sound_effects.h"

namespace vestaro {

frm_backup::frm_backup(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("frm_backup"));
    setWindowTitle(QStringLiteral("Salvataggio DataBase in corso ..."));
    setFixedSize(3975 / 15, 630 / 15);
    sfondo(this, QColor(0x00, 0x00, 0x80));
    auto* layout = new QVBoxLayout(this);
    auto* label = captionLabel(QStringLiteral("Attendere prego ..."), this);
    label->setStyleSheet(QStringLiteral("color: red;"));
    layout->addWidget(label);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    effetto_sonoro(QStringLiteral("Rythm3"), snd::Async | snd::Loop);
}

frm_backup::~frm_backup() { effetto_sonoro(QStringLiteral("Sound05"), snd::Async | snd::NoDefault); }

}  // namespace vestaro
