/*
 * Reads the formats of a selection for the editor's controls, maps point sizes to list entries and
 * inserts plain text. formati_selezione feeds the format of each selected piece of text into one
 * Uniforme per property, so a property that differs somewhere ends up without a value.
 */
#include "letters/testo_lettera.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>
#include <cmath>

namespace vestaro {

namespace {

// A value met once more: it stays while every value met is the same, and is none once two differ.
template <typename T>
struct Uniforme {
    // Kept apart from valore because an empty valore has two meanings: nothing met yet, or two
    // values that differed. Without it, the third of bold, plain, bold would set the value again.
    bool visto = false;
    std::optional<T> valore;
    void aggiungi(const T& altro) {
        if (!visto) {
            visto = true;
            valore = altro;
        } else if (valore && *valore != altro) {
            valore.reset();
        }
    }
};

}  // namespace

FormatiSelezione formati_selezione(const QTextCursor& selezione) {
    const QTextDocument* documento = selezione.document();
    if (!documento) return {};
    const QFont base = documento->defaultFont();
    Uniforme<bool> bold, italic, underline;
    Uniforme<QString> font;
    Uniforme<int> halfPoints;
    Uniforme<rtf::Alignment> alignment;
    const auto formato = [&](const QTextCharFormat& qt) {
        const rtf::Format f = rtf::formatOf(qt, base);
        bold.aggiungi(f.bold);
        italic.aggiungi(f.italic);
        underline.aggiungi(f.underline);
        font.aggiungi(f.font);
        halfPoints.aggiungi(f.halfPoints);
    };

    if (!selezione.hasSelection()) {
        formato(selezione.charFormat());
        alignment.aggiungi(rtf::alignmentOf(selezione.blockFormat().alignment()));
    } else {
        const int da = selezione.selectionStart();
        const int a = selezione.selectionEnd();
        // A paragraph that starts exactly where the selection ends is not part of it, hence the
        // strict comparison.
        for (QTextBlock block = documento->findBlock(da); block.isValid() && block.position() < a;
             block = block.next()) {
            alignment.aggiungi(rtf::alignmentOf(block.blockFormat().alignment()));
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                // A block can hold fragments outside the selection; those ending at da or starting
                // at a share no character with it.
                if (fragment.position() + fragment.length() <= da || fragment.position() >= a) continue;
                formato(fragment.charFormat());
            }
        }
        // Only paragraph ends selected: the text typed over them takes the format at the selection.
        if (!bold.visto) formato(selezione.charFormat());
    }
    return {bold.valore, italic.valore, underline.valore, font.valore, halfPoints.valore, alignment.valore};
}

QString voce_dimensione(int indice) { return QString::number(8 + 2 * indice); }

int indice_dimensione(double punti) {
    // The limit is 2 * 15 + 6 = 36, the size of the last entry.
    if (punti > 2 * kVociDimensione + 6) return kVociDimensione - 1;
    // 13 points give 2.5, rounded to 2, entry "12"; 7 give -0.5, rounded to 0, entry "8"; 5 give
    // -1.5, rounded to -2, so -1.
    const int indice = int(std::nearbyint(punti / 2 - 4));
    return indice < 0 ? -1 : indice;
}

void inserisci_testo(QTextEdit& lettera, const QString& testo) {
    QString righe = testo;
    // The pair goes first: replacing lone CRs before it would turn one CR LF into two paragraphs.
    righe.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    righe.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QTextCursor cursor = lettera.textCursor();
    cursor.insertText(righe);
    // textCursor returns a copy, so the caret moves in the editor when the copy is set back.
    lettera.setTextCursor(cursor);
}

}  // namespace vestaro
