#include "app/suggerimento.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRect>
#include <algorithm>
#include <limits>
#include <vector>

namespace vestaro {

namespace {

// Marks a label made by etichetta_suggerimento, so that a window finds its hints.
const char* const kSuggerimento = "vestaro_suggerimento";
// Space between a hint and its control.
constexpr int kDistacco = 2;

// The window a widget lies in: the area child of the main window, or its top-level window.
QWidget* finestra_di(const QWidget* widget) {
    QWidget* w = const_cast<QWidget*>(widget);
    while (w && !w->isWindow() && !qobject_cast<QMdiSubWindow*>(w)) w = w->parentWidget();
    return w;
}

bool e_suggerimento(const QWidget* widget) { return widget->property(kSuggerimento).toBool(); }

// Whether the user may need to see or reach the widget: a button, a text, or anything that takes
// the focus. A picture alone is the window's decoration.
bool e_controllo(const QWidget* widget) {
    if (qobject_cast<const QAbstractButton*>(widget)) return true;
    if (const auto* label = qobject_cast<const QLabel*>(widget)) return !label->text().trimmed().isEmpty();
    return widget->focusPolicy() != Qt::NoFocus;
}

// Hides the hint when the pointer leaves its control, or the control goes or is disabled.
class Custode : public QObject {
public:
    Custode(QLabel* hint, QWidget* control) : QObject(hint), hint_(hint), control_(control) {
        control->installEventFilter(this);
    }
    ~Custode() override {
        if (control_) control_->removeEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != control_ || !hint_) return false;
        switch (event->type()) {
            case QEvent::Leave:
            case QEvent::Hide:
                hint_->hide();
                break;
            case QEvent::EnabledChange:
                if (!control_->isEnabled()) hint_->hide();
                break;
            default:
                break;
        }
        return false;
    }
    const QWidget* control() const { return control_; }

private:
    QPointer<QLabel> hint_;
    QPointer<QWidget> control_;
};

// Watches the control the hint is shown for (only the last one: a hint stands by one control);
// false when it was watched already.
bool custodisci(QLabel* hint, const QWidget* control) {
    auto* custode = hint->findChild<Custode*>(QString(), Qt::FindDirectChildrenOnly);
    if (custode && custode->control() == control) return false;
    delete custode;
    new Custode(hint, const_cast<QWidget*>(control));
    return true;
}

// How much of the controls of the window a hint at `place` (in the hint's parent) would cover: the
// shares of each control it hides, added up. The bottom strip of a large page box hides less of what
// the user needs than half of the next button does.
double coperto(const QRect& place, const std::vector<QRect>& controls) {
    double share = 0;
    for (const QRect& control : controls) {
        const QRect common = control.intersected(place);
        if (!common.isEmpty())
            share += double(common.width()) * common.height() / (double(control.width()) * control.height());
    }
    return share;
}

}  // namespace

QLabel* etichetta_suggerimento(const QString& name, QWidget* parent) {
    auto* hint = new QLabel(parent);
    hint->setObjectName(name);
    hint->setFrameStyle(QFrame::Box | QFrame::Plain);
    hint->setAutoFillBackground(true);
    hint->setStyleSheet(QStringLiteral("background-color: #ffffe1; color: black;"));
    hint->setAttribute(Qt::WA_TransparentForMouseEvents);
    hint->setProperty(kSuggerimento, true);
    hint->hide();
    return hint;
}

void mostra_suggerimento(QLabel* hint, const QWidget* control, const QString& text) {
    if (!hint) return;
    QWidget* parent = hint->parentWidget();
    if (!control || !parent || text.isEmpty()) {
        hint->hide();
        return;
    }
    hint->setProperty(kSuggerimento, true);
    // One hint at a time in a window: the one of another control goes.
    QWidget* window = finestra_di(control);
    if (window)
        for (QLabel* other : window->findChildren<QLabel*>())
            if (other != hint && e_suggerimento(other)) other->hide();
    const bool other_control = custodisci(hint, control);
    if (!other_control && hint->isVisible() && hint->text() == text) {
        hint->raise();
        return;
    }
    hint->setText(text);
    hint->adjustSize();

    // The room: the hint's parent, as much of it as lies inside the window.
    QRect room = parent->rect();
    if (window && window != parent && window->isAncestorOf(parent))
        room &= QRect(parent->mapFrom(window, QPoint(0, 0)), window->size());
    const QRect own(control->mapTo(parent, QPoint(0, 0)), control->size());

    // The controls a hint must leave in view (its containers are none), in the parent's coordinates; the
    // control itself among them, so that no place clamped into the room lies over it.
    std::vector<QRect> controls{own};
    if (window)
        for (const QWidget* widget : window->findChildren<QWidget*>()) {
            if (widget == hint || e_suggerimento(widget) || !widget->isVisibleTo(window) ||
                !widget->isEnabled() || widget->isAncestorOf(hint) || widget->isAncestorOf(control) ||
                !e_controllo(widget))
                continue;
            controls.emplace_back(widget->mapTo(window, QPoint(0, 0)) - parent->mapTo(window, QPoint(0, 0)),
                                  widget->size());
        }

    // The row of buttons the control stands in: a hint at the control's side would cover the next
    // one, at the row's end it covers none.
    QRect row = own;
    if (const QWidget* holder = control->parentWidget())
        for (bool grown = true; grown;) {
            grown = false;
            for (const QAbstractButton* button :
                 holder->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
                if (!button->isVisibleTo(holder)) continue;
                const QRect place(button->mapTo(parent, QPoint(0, 0)), button->size());
                const bool beside = place.top() < own.bottom() && place.bottom() > own.top() &&
                                    place.left() <= row.right() + 1 + 3 * kDistacco &&
                                    place.right() + 1 + 3 * kDistacco >= row.left();
                if (beside && !row.contains(place)) {
                    row |= place;
                    grown = true;
                }
            }
        }

    const QSize size = hint->size();
    const auto clampX = [&](int x) {
        return std::clamp(x, room.left(), std::max(room.left(), room.right() + 1 - size.width()));
    };
    const auto clampY = [&](int y) {
        return std::clamp(y, room.top(), std::max(room.top(), room.bottom() + 1 - size.height()));
    };
    const int below = own.bottom() + 1 + kDistacco;
    const int above = own.top() - kDistacco - size.height();
    const int right = own.right() + 1 + kDistacco;
    const int left = own.left() - kDistacco - size.width();
    const int middle = own.center().y() - size.height() / 2;
    const QPoint places[] = {{clampX(own.left()), below},
                             {clampX(own.right() + 1 - size.width()), below},
                             {clampX(own.left()), above},
                             {clampX(own.right() + 1 - size.width()), above},
                             {right, clampY(middle)},
                             {left, clampY(middle)},
                             {row.right() + 1 + kDistacco, clampY(middle)},
                             {row.left() - kDistacco - size.width(), clampY(middle)}};
    QPoint best = {clampX(own.left()), clampY(below)};
    double least = std::numeric_limits<double>::max();
    for (const QPoint& at : places) {
        const QRect place(at, size);
        if (!room.contains(place)) continue;
        const double covered = coperto(place, controls);
        if (covered < least) {
            least = covered;
            best = at;
        }
        if (covered == 0) break;
    }
    hint->move(best);
    hint->show();
    hint->raise();
}

}  // namespace vestaro
