#pragma once

class QWidget;

namespace vestaro {

// "&Esci" and "Chiudi &questa finestra": closes the window that owns the item; its own closing
// runs (for the main window, the whole shut-down).
void chiudi_questa_finestra(QWidget* window);

// "Chiudi &tutte le finestre": closes the six area windows in the order Phone, frm_editor, Home,
// Agenda, budget, assegni; a window that is not open, or whose closing fails, is passed over.
void chiudi_tutte_le_finestre();

}  // namespace vestaro
