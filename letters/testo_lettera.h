#pragma once

// The letter's text as the letters editor's controls meet it: the formats a selection holds (each
// style, the font, the size and the alignment, either the same throughout or mixed), the size list's
// entries, and plain text put in place of the selection.

#include <QString>
#include <optional>

#include "platform/ui/rtf.h"

class QTextCursor;
class QTextEdit;

namespace vestaro {

// A selection's formats; a value that is none is mixed. An empty selection has the formats of the
// text typed at the caret.
struct FormatiSelezione {
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<QString> font;
    std::optional<int> halfPoints;
    std::optional<rtf::Alignment> alignment;
};

FormatiSelezione formati_selezione(const QTextCursor& selezione);

// The size list's entries: 8, 10 ... 36 points.
constexpr int kVociDimensione = 15;
QString voce_dimensione(int indice);
// The entry the size list shows for a size in points: the last one above 36 points, otherwise the
// entry at points / 2 - 4 taken to the nearest whole number with halves to even (9 points shows
// "8", 11 shows "12"); -1, no entry, below the first.
int indice_dimensione(double punti);

// Puts a plain text in place of the letter's selection, its line ends (CR LF, CR or LF) starting new
// paragraphs; the caret ends after it.
void inserisci_testo(QTextEdit& lettera, const QString& testo);

}  // namespace vestaro
