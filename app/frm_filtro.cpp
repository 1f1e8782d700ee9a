#include "app/frm_filtro.h"

#include <QEvent>
#include <QLabel>
#include <QMdiArea>

#include "app/passo_lungo.h"
#include "app/pictures.h"
#include "app/shared_state.h"

namespace vestaro {

namespace {

constexpr int twips(int value) { return value / 15; }

// The window's size in the normal state: 9375 x 6315 twips.
constexpr int kWidth = 9375;
constexpr int kHeight = 6315;

}  // namespace

frm_filtro::frm_filtro(QWidget* parent) : QMdiSubWindow(parent, Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frm_filtro"));
    // The picture is no window to work in: a click on it goes to the desktop, never brings it forward.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // Without a picture the dark blue of the main window's desktop shows.
    auto* surface = new QWidget;
    surface->setObjectName(QStringLiteral("sfondo"));
    surface->setStyleSheet(QStringLiteral("QWidget#sfondo { background-color: #000080; }"));
    setWidget(surface);
    img_filtro_ = new QLabel(surface);
    img_filtro_->setObjectName(QStringLiteral("img_filtro"));
    img_filtro_->setScaledContents(true);
    if (const QPixmap picture = carica_immagine(stato().file_desktop); !picture.isNull())
        img_filtro_->setPixmap(picture);
    pausa_eventi();
}

void frm_filtro::Form_Resize() {
    if (ridimensiona_ || isMinimized()) return;
    if (!isMaximized()) {
        ridimensiona_ = true;
        resize(twips(kWidth), twips(kHeight));
        ridimensiona_ = false;
    }
    const QMdiArea* area = mdiArea();
    const QSize client = area ? area->viewport()->size() : size();
    img_filtro_->setGeometry(0, 0, client.width(), client.height());
}

bool frm_filtro::event(QEvent* event) {
    const bool handled = QMdiSubWindow::event(event);
    // Behind every other child, whatever raised it (a show, a maximise, an activation).
    if (event->type() == QEvent::ZOrderChange || event->type() == QEvent::Show) {
        if (QWidget* parent = parentWidget()) {
            for (QObject* sibling : parent->children()) {
                if (sibling == this) break;
                if (qobject_cast<QMdiSubWindow*>(sibling)) {
                    lower();
                    break;
                }
            }
        }
    }
    return handled;
}

void frm_filtro::resizeEvent(QResizeEvent* event) {
    QMdiSubWindow::resizeEvent(event);
    Form_Resize();
}

void frm_filtro::changeEvent(QEvent* event) {
    QMdiSubWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) Form_Resize();
}

}  // namespace vestaro
