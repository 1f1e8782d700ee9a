#pragma once

#include <QString>

namespace vestaro {

// Plays wave files. The program uses the QSoundEffect one; a test installs a recording one
// (tests/support/scripted_sound.h).
class SoundService {
public:
    virtual ~SoundService() = default;
    // Starts a wave file and returns at once; the sound playing is stopped first (one channel).
    // A missing file, an unreadable one or no audio device plays nothing and reports nothing.
    virtual void play(const QString& path) = 0;
};

// The service in use (the QSoundEffect one unless a test installed another). Never null.
SoundService& soundService();
// Installs a service (nullptr restores the QSoundEffect one). The caller keeps ownership.
void setSoundService(SoundService* service);

}  // namespace vestaro
