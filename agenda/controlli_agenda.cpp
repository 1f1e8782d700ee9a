/*
 * Gives the agenda's windows their common font, breaks text into lines by measured width, and
 * makes their small buttons. A window sets carattere_agenda's font on itself, creates its
 * controls, and then has carattere_a_tutti hand that font to them.
 */
#include "agenda/controlli_agenda.h"

#include <QFontDatabase>
#include <QMouseEvent>
#include <QPushButton>

namespace vestaro {

namespace {

constexpr double kPunti = 8.25;

}  // namespace

QFont carattere_agenda(const QFont& base) {
    // Starting from the given font keeps its family when Liberation Sans is not installed; weight
    // and size are set either way.
    QFont bold = base;
    // A sans serif as narrow as the one the windows were drawn for, when installed.
    if (QFontDatabase::hasFamily(QStringLiteral("Liberation Sans")))
        bold.setFamily(QStringLiteral("Liberation Sans"));
    bold.setBold(true);
    bold.setPointSizeF(kPunti);
    return bold;
}

void carattere_a_tutti(QWidget* window) {
    // findChildren goes down through nested panels too, not just the direct children.
    for (QWidget* child : window->findChildren<QWidget*>()) child->setFont(window->font());
}

// Gathers words while they fit. With room for 5 equal characters, "ab cdefghij k" becomes "ab",
// "cdefg" and "hij k": the long word first closes the line before it, and its remainder goes on
// like any other word.
QString a_righe(const QString& text, const QFontMetrics& metrics, int width) {
    QStringList lines;
    QString line;
    const auto add = [&](const QString& piece) {
        const QString joined = line.isEmpty() ? piece : line + QLatin1Char(' ') + piece;
        if (line.isEmpty() || metrics.horizontalAdvance(joined) <= width) {
            line = joined;
            return;
        }
        lines << line;
        line = piece;
    };
    for (const QString& word : text.split(QLatin1Char(' '))) {
        QString rest = word;
        // A word wider than the line is cut into pieces that fit.
        while (metrics.horizontalAdvance(rest) > width && rest.size() > 1) {
            // At least one character is taken each time, so the loop ends even when the width is
            // less than a single character.
            int fit = 1;
            while (fit < rest.size() && metrics.horizontalAdvance(rest.left(fit + 1)) <= width) ++fit;
            if (!line.isEmpty()) {
                lines << line;
                line.clear();
            }
            lines << rest.left(fit);
            rest = rest.mid(fit);
        }
        add(rest);
    }
    // An empty text still gives one empty line.
    if (!line.isEmpty() || lines.isEmpty()) lines << line;
    return lines.join(QLatin1Char('\n'));
}

bool sopra_pulsanti(const QObject* watched, const QEvent* event,
                    std::initializer_list<const QWidget*> buttons) {
    const auto* panel = qobject_cast<const QWidget*>(watched);
    if (!panel || event->type() != QEvent::MouseMove) return false;
    // In the panel's coordinates, to which each button's rectangle is mapped below before the two
    // are compared.
    const QPoint at = static_cast<const QMouseEvent*>(event)->position().toPoint();
    for (const QWidget* button : buttons)
        // A button outside the panel (a move over a page box) lies under none of its moves.
        if (button && button->isVisible() && panel->isAncestorOf(button) &&
            QRect(button->mapTo(panel, QPoint(0, 0)), button->size()).contains(at))
            return true;
    return false;
}

QPushButton* pulsante(const QString& name, const QIcon& icon, const QString& hint, QWidget* parent) {
    auto* button = new QPushButton(icon, QString(), parent);
    button->setObjectName(name);
    button->setAccessibleName(hint.trimmed());
    button->setFixedSize(25, 25);
    button->setIconSize(QSize(16, 16));
    button->setMouseTracking(true);
    return button;
}

}  // namespace vestaro
