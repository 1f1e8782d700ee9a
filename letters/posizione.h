#pragma once

class QWidget;

namespace vestaro {

// Places a dialog as it opens, centred over a window: the main window when none is given (or none is
// open), an inner window such as the letters window where it stands on the screen.
void centra_finestra(QWidget& dialog, const QWidget* sopra = nullptr);

}  // namespace vestaro
