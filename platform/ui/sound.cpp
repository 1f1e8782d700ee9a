#include "platform/ui/sound.h"

#include <QApplication>
#include <QAudioDevice>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMediaDevices>
#include <QPointer>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>
#include <utility>

#include "platform/runtime/folders.h"

namespace vestaro {

namespace {

// The longest a sound's end is waited for: a sound that never reports it (a device that hangs)
// must not hold whoever waits.
constexpr int kLongestWaitMs = 30000;

// The file at path as an absolute path, its name found ignoring case; empty when there is none.
QString existingFile(const QString& path) {
    const QString file = findFileIgnoringCase(QDir::cleanPath(path));
    return file.isEmpty() ? QString() : QFileInfo(file).absoluteFilePath();
}

class EffectPlayer : public SoundService {
public:
    using SoundService::play;
    void play(const QString& path, unsigned flags) override { play(path, flags, {}); }

    void play(const QString& path, unsigned flags, std::function<void()> ended) override {
        // A sound someone waits for ends here, cut by this one; told from the event loop, so that
        // whoever waits does not run inside this call.
        if (auto cut = std::exchange(waiting_, {})) {
            if (guard_) guard_->stop();
            QTimer::singleShot(0, QCoreApplication::instance(), std::move(cut));
        }
        const auto nothing = [&ended] {
            if (ended) ended();
        };
        if (!QCoreApplication::instance()) return nothing();
        if (effect_) effect_->stop();
        // Without an output device an effect never reports its end: nothing is played.
        if (path.isEmpty() || QMediaDevices::audioOutputs().isEmpty()) return nothing();
        const QString file = existingFile(path);
        if (file.isEmpty()) return nothing();
        if (!effect_) create();
        effect_->setSource(QUrl::fromLocalFile(file));
        const bool loop = (flags & snd::Loop) != 0;
        effect_->setLoopCount(loop ? int(QSoundEffect::Infinite) : 1);
        effect_->play();
        // A looped sound never ends: whoever asks is told at once.
        if (!ended || loop || over()) return nothing();
        waiting_ = std::move(ended);
        guard_->start(kLongestWaitMs);
    }

private:
    // Owned by the application, so that they end before the multimedia back end does.
    void create() {
        effect_ = new QSoundEffect(QCoreApplication::instance());
        guard_ = new QTimer(QCoreApplication::instance());
        guard_->setSingleShot(true);
        QObject::connect(effect_, &QSoundEffect::playingChanged, effect_, [this] { check(); });
        QObject::connect(effect_, &QSoundEffect::statusChanged, effect_, [this] { check(); });
        QObject::connect(guard_, &QTimer::timeout, guard_, [this] { tell(); });
    }

    bool over() const {
        const auto status = effect_->status();
        return status == QSoundEffect::Error || (status != QSoundEffect::Loading && !effect_->isPlaying());
    }

    void check() {
        if (waiting_ && over()) tell();
    }

    void tell() {
        if (guard_) guard_->stop();
        if (auto done = std::exchange(waiting_, {})) done();
    }

    QPointer<QSoundEffect> effect_;
    QPointer<QTimer> guard_;
    std::function<void()> waiting_;  // told when the sound playing now ends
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
