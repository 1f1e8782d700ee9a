#pragma once

#include <QStringList>
#include <QVector>

#include "platform/ui/sound.h"

namespace vestaro::test {

// Records every sound asked for, in order, instead of playing it. Installed for its lifetime.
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

    void beep() override { ++beeps; }

    QStringList played;       // the paths, in order (an empty one only stopped the sound)
    int beeps = 0;            // the warning beeps
    QVector<unsigned> flags;  // the flags of each, snd::Async...
};

}  // namespace vestaro::test
