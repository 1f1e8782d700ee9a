#pragma once

#include <QString>
#include <QStringList>

#include "platform/ui/messages.h"

namespace vestaro {

// A message a command ends with, as plain code decides it: its sound effect, then a modal
// box. The window only shows it.
struct Avviso {
    QString suono;  // the effect played first ("MsgInfo", "soundba"); empty for none
    int stile = msg::OkOnly;
    QStringList righe;  // the lines of the box; none: nothing to show
    QString titolo;     // empty: the application's title

    bool vuoto() const { return righe.isEmpty(); }
    bool operator==(const Avviso&) const = default;
};

// Plays the sound (when sounds are on) and shows the box; returns the answer. An empty message shows
// nothing and returns 0.
int mostra_avviso(const Avviso& avviso);

}  // namespace vestaro
