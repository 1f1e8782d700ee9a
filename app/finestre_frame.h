#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace vestaro {

// Top-level windows that the main window's own menus open and another library provides (the
// maintenance's "riorga" and "Capt_VS2"). Their opener needs no area window: the program registers
// one per name at start, and the frame opens them by name, never naming the library behind them.
using ApriFinestraFrame = std::function<QWidget*()>;
void registra_finestra_frame(const QString& nome, ApriFinestraFrame apri);
// Whether a library registered the window of that name.
bool finestra_frame_registrata(const QString& nome);
// Builds the window of that name (its load places and shows it) and returns it; null when none is
// registered or the window refused to open.
QWidget* apri_finestra_frame(const QString& nome);

}  // namespace vestaro
