#pragma once

#include <QString>
#include <functional>

namespace vestaro {

// How a sound is played: the flags of the system's wave player, combined with "|".
namespace snd {
constexpr unsigned Sync = 0x0000;       // the caller is told when the sound has ended (see play)
constexpr unsigned Async = 0x0001;      // the call returns at once, the sound plays on
constexpr unsigned NoDefault = 0x0002;  // a missing file plays no default sound
constexpr unsigned Loop = 0x0008;       // repeats until the next sound replaces it (with Async)
}  // namespace snd

// Plays wave files. The program uses the QSoundEffect one; a test installs a recording one
// (tests/support/scripted_sound.h).
class SoundService {
public:
    virtual ~SoundService() = default;
    // Starts a wave file as the flags say; the sound playing is stopped first (one channel). An empty
    // path only stops it. A missing file, an unreadable one or no audio device plays nothing and
    // reports nothing (there is no default sound to fall back on). The call never waits.
    virtual void play(const QString& path, unsigned flags) = 0;
    // The same, and ended runs once when the sound is over: from the event loop when it ends (or is
    // cut by the next sound, or never reports its end within a time limit), at once when nothing
    // plays. Nothing waits meanwhile: no event loop is run here. A service that plays nothing (a
    // test's) tells the end at once.
    virtual void play(const QString& path, unsigned flags, std::function<void()> ended) {
        play(path, flags);
        if (ended) ended();
    }
    // Starts a wave file without waiting.
    void play(const QString& path) { play(path, snd::Async); }
    // The system's warning beep, which a control gives instead of a message (a value at its bound).
    virtual void beep();
};

// The service in use (the QSoundEffect one unless a test installed another). Never null.
SoundService& soundService();
// Installs a service (nullptr restores the QSoundEffect one). The caller keeps ownership.
void setSoundService(SoundService* service);

}  // namespace vestaro
