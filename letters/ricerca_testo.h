#pragma once

// Searching a letter: a text found from a position to the letter's end, with the options whole word
// and match case; no wrap-around.

#include <QString>
#include <QTextCursor>

class QTextDocument;
class QTextEdit;

namespace vestaro {

// The options, added together.
constexpr int kParolaIntera = 2;  // whole word
constexpr int kMaiuscole = 4;     // match case

// The last search made in the search dialog, repeated by "Tro&va successivo".
struct UltimaRicerca {
    QString find_text;
    int find_start = 0;    // where it started: a position of the letter, counted from 0
    int find_options = 0;  // kParolaIntera and kMaiuscole, added
};

// The first occurrence of testo at position da or after it; a null cursor when there is none (an
// empty text, a position past the end).
QTextCursor trova_testo(const QTextDocument& lettera, const QString& testo, int da, int opzioni);

// The search as both commands make it: a text found becomes the letter's selection; otherwise
// "MsgInfo" and "Testo non trovato" are told and the selection stays. True when found.
bool cerca_nella_lettera(QTextEdit& lettera, const QString& testo, int da, int opzioni);

}  // namespace vestaro
