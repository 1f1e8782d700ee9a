#include "app/families/guida_video.h"

#include <QDir>
#include <QMainWindow>
#include <QMouseEvent>

#include "app/areas.h"
#include "app/busy_pointer.h"
#include "app/media_device.h"
#include "app/shared_state.h"
#include "app/sound_effects.h"
#include "platform/ui/messages.h"

namespace vestaro {

namespace {

// The VideoClip panel of the area windows: 2655 x 2055 twips; where a window has not laid the clip
// box in a panel of its own, it stands at the top right of the window, 120 twips in.
constexpr int kClipWidth = 2655 / 15;
constexpr int kClipHeight = 2055 / 15;
constexpr int kClipMargin = 120 / 15;

void placeClipBox(AreaWindow* window) {
    // Only the frame's own clip box: an area's stays where the area laid it.
    QWidget* box = window->clipBox();
    QMainWindow* body = window->body();
    if (!box || !body || box != window->clipBoxAngolo()) return;
    // Inside the client area, under the window's menus and toolbars.
    const QRect client = body->centralWidget() ? body->centralWidget()->geometry() : body->rect();
    box->setGeometry(client.right() + 1 - kClipWidth - kClipMargin, client.top() + kClipMargin, kClipWidth,
                     kClipHeight);
    box->raise();
}

// The area window a clip box belongs to; null for another window's box (the introduction's).
AreaWindow* finestra_del_riquadro(QWidget* box) {
    for (QWidget* widget = box; widget; widget = widget->parentWidget())
        if (auto* area = qobject_cast<AreaWindow*>(widget)) return area;
    return nullptr;
}

}  // namespace

ClipBox::ClipBox(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("pctVideo")); }

void ClipBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit clicked();
    QWidget::mousePressEvent(event);
}

QString clip_area(int area) {
    switch (area) {
        case kRubrica:
            return QStringLiteral("video2.avi");
        case kAgenda:
            return QStringLiteral("video3.avi");
        case kBudget:
            return QStringLiteral("video4.avi");
        case kBilancio:
            return QStringLiteral("video5.avi");
        case kBanca:
            return QStringLiteral("video6.avi");
    }
    return {};
}

bool suona_clip(const QString& clip, QWidget* display) {
    MediaDevice& device = mmvideo();
    device.setDeviceType(QStringLiteral("AVIVideo"));
    device.setFileName(QDir::cleanPath(stato().dir_video + QLatin1Char('/') + clip));
    device.command(QStringLiteral("Open"));
    device.setDisplay(display);
    device.setNotify(&mmvideo_Done);
    device.command(QStringLiteral("Play"));
    return device.mode() == MediaDevice::kPlaying;
}

void chiudi_clip(bool ferma) {
    MediaDevice& device = mmvideo();
    if (device.mode() == MediaDevice::kNotOpen) return;
    // The box the clip plays in, wherever it is: by the time the clip is closed the window that
    // played it need not be the active one.
    QWidget* box = device.display();
    if (ferma) device.command(QStringLiteral("Stop"));
    device.command(QStringLiteral("Close"));
    if (!box) return;
    box->hide();
    if (AreaWindow* area = finestra_del_riquadro(box); area && area->clipBox() == box)
        if (QWidget* picture = area->areaPicture()) picture->show();
}

void mmvideo_Done() { chiudi_clip(); }

void guida_video(AreaWindow* window) {
    if (!window) return;
    // A second use closes the clip that is open, whichever window plays it.
    if (mmvideo().mode() != MediaDevice::kNotOpen) {
        chiudi_clip();
        puntatore_normale();
        return;
    }
    window->hideCalculator();
    puntatore_attesa();
    const bool playing = suona_clip(clip_area(window->area()), window->clipBox());
    puntatore_normale();
    if (playing) {
        placeClipBox(window);
        if (QWidget* box = window->clipBox()) box->show();
        return;
    }
    effetto_sonoro(QStringLiteral("Signal"));
    if (window->area() == kRubrica)
        msgBox(QStringLiteral("guida multimediale non disponibile"), msg::Exclamation,
               QStringLiteral("Filmati .AVI non caricati"));
    else
        msgBox(QStringLiteral("video .AVI non caricato : guida multimediale non disponibile"),
               msg::Exclamation, QStringLiteral("Inserire il CDRom VESTARO R7 nel drive"));
}

void pctVideo_Click(AreaWindow* window) {
    if (!window || mmvideo().mode() == MediaDevice::kNotOpen) return;
    chiudi_clip();
    puntatore_normale();
}

}  // namespace vestaro
