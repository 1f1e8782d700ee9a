#include "app/placeholders.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "app/MainMDI.h"

namespace vestaro {

QLabel* captionLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

void sfondo(QWidget* window, const QColor& colour) {
    QPalette colours = window->palette();
    colours.setColor(QPalette::Window, colour);
    window->setPalette(colours);
    window->setAutoFillBackground(true);
}

void mostra_segnaposto(const QString& itemCaption) {
    QString caption = itemCaption;
    caption.remove(QLatin1Char('&'));
    caption = caption.trimmed();
    if (caption.endsWith(QLatin1String("..."))) caption = caption.chopped(3).trimmed();
    auto* window = new QWidget(MainMDI::instance(), Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(caption);
    window->resize(360, 200);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(captionLabel(caption, window));
    window->show();
}

}  // namespace vestaro
