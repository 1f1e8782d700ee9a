#include "app/media_device.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QImage>
#include <QMediaPlayer>
#include <QPainter>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

#include "platform/runtime/folders.h"

namespace vestaro {

void MediaDevice::playEnded() {
    // A copy: the notice may set another one as it plays the next track.
    if (const std::function<void()> done = notify_) done();
}

bool SilentDevice::command(const QString& name) {
    const QString verb = name.toLower();
    if (verb == QLatin1String("open")) {
        if (!available_ || file_.isEmpty()) return false;
        mode_ = kStopped;
        return true;
    }
    if (verb == QLatin1String("close")) {
        mode_ = kNotOpen;
        return true;
    }
    if (mode_ == kNotOpen) return false;
    if (verb == QLatin1String("play")) {
        mode_ = kPlaying;
        return true;
    }
    if (verb == QLatin1String("stop")) {
        mode_ = kStopped;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// PlayerDevice

namespace {

// Paints the clip's current picture over the whole of its display window; mouse presses go through
// to the window, whose click stops the clip.
class ClipView : public QWidget {
public:
    explicit ClipView(QWidget* display) : QWidget(display) {
        setObjectName(QStringLiteral("clip"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setGeometry(display->rect());
        display->installEventFilter(this);
    }

    void setPicture(QImage picture) {
        picture_ = std::move(picture);
        update();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && event->type() == QEvent::Resize)
            setGeometry(static_cast<QWidget*>(watched)->rect());
        return false;
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (picture_.isNull())
            painter.fillRect(rect(), Qt::black);
        else
            painter.drawImage(rect(), picture_);
    }

private:
    QImage picture_;
};

}  // namespace

PlayerDevice::PlayerDevice() = default;

PlayerDevice::~PlayerDevice() {
    delete view_.data();
    if (!player_) return;
    // The player belongs to the application, which may outlive this device or not: it is cut off
    // from the device and left to go with the event loop, never deleted after the back end has gone.
    player_->disconnect();
    sink_->disconnect();
    QCoreApplication::removePostedEvents(player_);
    player_->deleteLater();
}

bool PlayerDevice::command(const QString& name) {
    const QString verb = name.toLower();
    if (verb == QLatin1String("open")) return open();
    if (verb == QLatin1String("close")) {
        close();
        return true;
    }
    if (mode_ == kNotOpen) return false;
    if (verb == QLatin1String("play")) return play();
    if (verb == QLatin1String("stop")) {
        player_->pause();
        mode_ = kStopped;
        return true;
    }
    return false;
}

bool PlayerDevice::open() {
    QString file = file_;
    file.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString found = file.isEmpty() ? QString() : findFileIgnoringCase(QDir::cleanPath(file));
    if (found.isEmpty() || !QCoreApplication::instance()) return false;
    if (!player_) {
        player_ = new QMediaPlayer(QCoreApplication::instance());
        audio_ = new QAudioOutput(player_);
        sink_ = new QVideoSink(player_);
        player_->setAudioOutput(audio_);
        player_->setVideoSink(sink_);
        QObject::connect(player_, &QMediaPlayer::mediaStatusChanged, player_,
                         [this](QMediaPlayer::MediaStatus status) { mediaStatusChanged(status); });
        QObject::connect(player_, &QMediaPlayer::errorOccurred, player_, [this] {
            if (mode_ == kPlaying) mode_ = kStopped;
        });
        QObject::connect(sink_, &QVideoSink::videoFrameChanged, player_, [this] { showFrame(); });
    }
    close();
    player_->setPlaybackRate(1.0);
    player_->setSource(QUrl::fromLocalFile(QFileInfo(found).absoluteFilePath()));
    mode_ = kStopped;
    return true;
}

bool PlayerDevice::play() {
    QWidget* window = display();
    if (view_ && view_->parentWidget() != window) delete view_.data();
    if (window && !view_) {
        view_ = new ClipView(window);
        view_->show();
    }
    player_->play();
    mode_ = kPlaying;
    return true;
}

void PlayerDevice::close() {
    delete view_.data();
    frames_ = 0;
    mode_ = kNotOpen;
    if (!player_) return;
    player_->stop();
    player_->setSource(QUrl());
}

void PlayerDevice::mediaStatusChanged(int status) {
    switch (status) {
        case QMediaPlayer::BufferedMedia:
            if (mode_ == kPlaying && player_->playbackRate() != rate_) player_->setPlaybackRate(rate_);
            break;
        case QMediaPlayer::EndOfMedia:
            if (mode_ != kPlaying) break;
            mode_ = kStopped;
            // The notice comes as an event of its own, after whatever ended the play.
            QMetaObject::invokeMethod(
                player_, [this] { playEnded(); }, Qt::QueuedConnection);
            break;
        case QMediaPlayer::InvalidMedia:
            if (mode_ == kPlaying) mode_ = kStopped;
            break;
        default:
            break;
    }
}

void PlayerDevice::showFrame() {
    if (!view_) return;
    const QImage picture = sink_->videoFrame().toImage();
    if (picture.isNull()) return;
    ++frames_;
    static_cast<ClipView*>(view_.data())->setPicture(picture);
}

// ---------------------------------------------------------------------------------------------
// The main window's devices

namespace {

struct Devices {
    PlayerDevice music;
    SilentDevice cd{false};
    PlayerDevice video;
    MediaDevice* installedMusic = nullptr;
    MediaDevice* installedCd = nullptr;
    MediaDevice* installedVideo = nullptr;
};

Devices& devices() {
    static Devices all;
    return all;
}

}  // namespace

MediaDevice& mmcontrol1() {
    Devices& d = devices();
    return d.installedMusic ? *d.installedMusic : d.music;
}

MediaDevice& mmcontrol2() {
    Devices& d = devices();
    return d.installedCd ? *d.installedCd : d.cd;
}

MediaDevice& mmvideo() {
    Devices& d = devices();
    return d.installedVideo ? *d.installedVideo : d.video;
}

void setMediaDevices(MediaDevice* music, MediaDevice* cd, MediaDevice* video) {
    Devices& d = devices();
    d.installedMusic = music;
    d.installedCd = cd;
    d.installedVideo = video;
}

void ferma_dispositivo(MediaDevice& device) {
    if (device.mode() == MediaDevice::kNotOpen) return;
    device.command(QStringLiteral("Stop"));
    device.command(QStringLiteral("Close"));
}

}  // namespace vestaro
