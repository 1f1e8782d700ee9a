#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace vestaro {

class AreaWindow;

// Windows that one area opens and another area's library provides: the money flows' menus open the
// statements by name ("prtmov2"). The program registers each opener at start; the frame and the
// calling area never name the library behind it.
using ApriCollegata = std::function<QWidget*(AreaWindow& apertore)>;
void registra_collegata(const QString& nome, ApriCollegata apri);
// Whether a library registered the window of that name.
bool collegata_registrata(const QString& nome);
// Opens the window of that name over apertore and returns it; null when none is registered or the
// window refused to open (its own message told why).
QWidget* apri_collegata(const QString& nome, AreaWindow& apertore);
// Closes every window still open that apri_collegata opened over apertore: its unload takes them.
void chiudi_collegate(const AreaWindow& apertore);

}  // namespace vestaro
