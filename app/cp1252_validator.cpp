#include "app/cp1252_validator.h"

#include <QApplication>
#include <QToolTip>
#include <QWidget>

#include "platform/runtime/cp1252.h"

namespace vestaro {

namespace {

// How long the hint stays under the box, in milliseconds.
constexpr int kDurataAvviso = 4000;

// The beep and the hint, only for what the user types or pastes: a text the program sets is not a
// key to refuse.
void avvisa(QObject* owner, const QStringList& caratteri) {
    auto* box = qobject_cast<QWidget*>(owner);
    if (!box || !box->hasFocus()) return;
    QApplication::beep();
    QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), testo_caratteri_non_ammessi(caratteri),
                       box, QRect(), kDurataAvviso);
}

}  // namespace

QValidator::State ValidatoreCp1252::validate(QString& input, int&) const {
    if (fitsCp1252(input)) return Acceptable;
    avvisa(parent(), caratteri_non_cp1252(input));
    return Invalid;
}

QStringList caratteri_non_cp1252(const QString& text) {
    QStringList missing;
    if (fitsCp1252(text)) return missing;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character beyond the first plane is two code units: it is named whole.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        i += length - 1;
        if (!fitsCp1252(character) && !missing.contains(character)) missing << character;
    }
    return missing;
}

QString testo_caratteri_non_ammessi(const QStringList& caratteri) {
    const QString nomi = QLatin1Char('"') + caratteri.join(QStringLiteral("\", \"")) + QLatin1Char('"');
    return caratteri.size() == 1
               ? QStringLiteral("Il carattere ") + nomi + QString::fromUtf8(" non può essere registrato")
               : QStringLiteral("I caratteri ") + nomi + QString::fromUtf8(" non possono essere registrati");
}

}  // namespace vestaro
