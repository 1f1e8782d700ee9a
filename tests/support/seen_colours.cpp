#include "tests/support/seen_colours.h"

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>
#include <cmath>

#include "platform/ui/messages.h"

namespace vestaro::test {

namespace {

double luminance(const QColor& colour) {
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

}  // namespace

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

SeenColours seenColours(QWidget& window, QWidget& text) {
    SeenColours seen;
    seen.text = text.palette().color(QPalette::WindowText);
    seen.background = window.palette().color(QPalette::Window);
    // The background is the commonest pixel of the text's area, the text the one that stands out most.
    const QImage shot = window.grab().toImage();
    const QRect area = QRect(text.mapTo(&window, QPoint(0, 0)), text.size()) & shot.rect();
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) ++counts[shot.pixel(x, y)];
    if (counts.isEmpty()) return seen;
    QRgb commonest = counts.begin().key();
    for (auto it = counts.begin(); it != counts.end(); ++it)
        if (it.value() > counts.value(commonest)) commonest = it.key();
    for (auto it = counts.begin(); it != counts.end(); ++it)
        seen.contrast = std::max(seen.contrast, contrastRatio(QColor(commonest), QColor(it.key())));
    return seen;
}

std::optional<SeenBox> nextRealBox(const std::function<void()>& show) {
    std::optional<SeenBox> seen;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        poll.stop();
        SeenBox what;
        what.text = box->text();
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            what.colours = seenColours(*box, *label);
        what.geometry = box->frameGeometry();
        if (const QWindow* handle = box->windowHandle()) what.transientParent = handle->transientParent();
        what.applicationModal = box->windowModality() == Qt::ApplicationModal;
        seen = what;
        box->done(0);
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->done(0);
    });
    MessageService* installed = setMessageService(nullptr);
    poll.start();
    guard.start(5000);
    show();
    setMessageService(installed);
    return seen;
}

}  // namespace vestaro::test
