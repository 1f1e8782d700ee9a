#include "platform/ui/sound.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>
#include <memory>

namespace vestaro {

namespace {

// The file at path, its name found ignoring case; empty when there is none.
QString existingFile(const QString& path) {
    const QFileInfo info(path);
    if (info.isFile()) return info.absoluteFilePath();
    const QDir folder = info.absoluteDir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
        if (name.compare(info.fileName(), Qt::CaseInsensitive) == 0) return folder.absoluteFilePath(name);
    }
    return {};
}

class EffectPlayer : public SoundService {
public:
    void play(const QString& path) override {
        if (!QCoreApplication::instance()) return;
        if (!effect_) effect_ = std::make_unique<QSoundEffect>();
        effect_->stop();
        const QString file = existingFile(path);
        if (file.isEmpty()) return;
        effect_->setSource(QUrl::fromLocalFile(file));
        effect_->play();
    }

private:
    std::unique_ptr<QSoundEffect> effect_;
};

SoundService*& installed() {
    static SoundService* service = nullptr;
    return service;
}

}  // namespace

SoundService& soundService() {
    static EffectPlayer player;
    SoundService* service = installed();
    return service ? *service : player;
}

void setSoundService(SoundService* service) { installed() = service; }

}  // namespace vestaro
