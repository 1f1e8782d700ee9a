/*
 * Finds a text in a letter and selects it, or tells the user it is not there; cerca_nella_lettera
 * adds the selection and the message to the plain lookup of trova_testo.
 */
#include "letters/ricerca_testo.h"

#include <QTextDocument>
#include <QTextEdit>

#include "app/sound_effects.h"
#include "platform/ui/messages.h"

namespace vestaro {

QTextCursor trova_testo(const QTextDocument& lettera, const QString& testo, int da, int opzioni) {
    // characterCount includes the final paragraph end, so an empty letter counts 1 and position 0
    // is still accepted.
    if (testo.isEmpty() || da < 0 || da >= lettera.characterCount()) return {};
    QTextDocument::FindFlags flags;
    if (opzioni & kParolaIntera) flags |= QTextDocument::FindWholeWords;
    if (opzioni & kMaiuscole) flags |= QTextDocument::FindCaseSensitively;
    return lettera.find(testo, da, flags);
}

bool cerca_nella_lettera(QTextEdit& lettera, const QString& testo, int da, int opzioni) {
    const QTextCursor trovato = trova_testo(*lettera.document(), testo, da, opzioni);
    if (trovato.isNull()) {
        effetto_sonoro(QStringLiteral("MsgInfo"));
        msgBox(QStringLiteral("Testo non trovato"), msg::Information, QStringLiteral("Ricerca testo"));
        return false;
    }
    lettera.setTextCursor(trovato);
    return true;
}

}  // namespace vestaro
