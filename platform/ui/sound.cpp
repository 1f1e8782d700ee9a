#include "platform/ui/sound.h"

#include <QApplication>
#include <QAudioDevice>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QMediaDevices>
#include <QPointer>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

#include "platform/runtime/folders.h"

namespace vestaro {

namespace {

// The longest a synchronous sound is waited for: a sound that never reports its end (a device
// that hangs) must not hold the program.
constexpr int kLongestWaitMs = 30000;

// The file at path as an absolute path, its name found ignoring case; empty when there is none.
QString existingFile(const QString& path) {
    const QString file = findFileIgnoringCase(QDir::cleanPath(path));
    return file.isEmpty() ? QString() : QFileInfo(file).absoluteFilePath();
}

class EffectPlayer : public SoundService {
public:
    using SoundService::play;
    void play(const QString& path, unsigned flags) override {
        if (!QCoreApplication::instance()) return;
        if (effect_) effect_->stop();
        // Without an output device an effect never reports its end: nothing is played.
        if (path.isEmpty() || QMediaDevices::audioOutputs().isEmpty()) return;
        const QString file = existingFile(path);
        if (file.isEmpty()) return;
        // Owned by the application, so that it ends before the multimedia back end does.
        if (!effect_) effect_ = new QSoundEffect(QCoreApplication::instance());
        effect_->setSource(QUrl::fromLocalFile(file));
        const bool loop = (flags & snd::Loop) != 0;
        effect_->setLoopCount(loop ? int(QSoundEffect::Infinite) : 1);
        effect_->play();
        // A looped sound never ends, so it is always played without waiting.
        if ((flags & snd::Async) == 0 && !loop) waitForEnd();
    }

private:
    bool ended() const {
        const auto status = effect_->status();
        return status == QSoundEffect::Error || (status != QSoundEffect::Loading && !effect_->isPlaying());
    }

    void waitForEnd() {
        if (ended()) return;
        QEventLoop loop;
        QTimer guard;
        guard.setSingleShot(true);
        const auto check = [&] {
            if (ended()) loop.quit();
        };
        QObject::connect(effect_, &QSoundEffect::playingChanged, &loop, check);
        QObject::connect(effect_, &QSoundEffect::statusChanged, &loop, check);
        QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
        guard.start(kLongestWaitMs);
        loop.exec();
    }

    QPointer<QSoundEffect> effect_;
};

SoundService*& installed() {
    static SoundService* service = nullptr;
    return service;
}

}  // namespace

void SoundService::beep() { QApplication::beep(); }

SoundService& soundService() {
    static EffectPlayer player;
    SoundService* service = installed();
    return service ? *service : player;
}

void setSoundService(SoundService* service) { installed() = service; }

}  // namespace vestaro
