#pragma once

#include <QStringList>
#include <QVector>
#include <functional>
#include <utility>

#include "platform/ui/sound.h"

namespace vestaro::test {

// Records every sound asked for, in order, instead of playing it. Installed for its lifetime. A sound
// whose end someone waits for ends at once, unless the test holds the ends (hold_ends) to end them
// itself (end_held), as a sound that takes its time does.
class ScriptedSound : public SoundService {
public:
    ScriptedSound() { setSoundService(this); }
    ~ScriptedSound() override { setSoundService(nullptr); }
    ScriptedSound(const ScriptedSound&) = delete;
    ScriptedSound& operator=(const ScriptedSound&) = delete;

    using SoundService::play;
    void play(const QString& path, unsigned how) override {
        played.append(path);
        flags.append(how);
    }
    void play(const QString& path, unsigned how, std::function<void()> ended) override {
        play(path, how);
        if (!ended) return;
        if (hold_ends)
            held.append(std::move(ended));
        else
            ended();
    }
    // The held sounds end now: whoever waits for them is told, in order.
    void end_held() {
        for (const auto& ended : std::exchange(held, {})) ended();
    }

    void beep() override { ++beeps; }

    QStringList played;       // the paths, in order (an empty one only stopped the sound)
    int beeps = 0;            // the warning beeps
    QVector<unsigned> flags;  // the flags of each, snd::Async...
    bool hold_ends = false;   // the ends waited for are held until end_held()
    QVector<std::function<void()>> held;
};

}  // namespace vestaro::test
