#pragma once

#include <QStringList>

#include "platform/ui/sound.h"

namespace vestaro::test {

// Records every sound asked for, in order, instead of playing it. Installed for its lifetime.
class ScriptedSound : public SoundService {
public:
    ScriptedSound() { setSoundService(this); }
    ~ScriptedSound() override { setSoundService(nullptr); }
    ScriptedSound(const ScriptedSound&) = delete;
    ScriptedSound& operator=(const ScriptedSound&) = delete;

    void play(const QString& path) override { played.append(path); }

    QStringList played;  // the paths, in order
};

}  // namespace vestaro::test
