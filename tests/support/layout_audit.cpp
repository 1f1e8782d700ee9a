#include "tests/support/layout_audit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <vector>

namespace vestaro::test {

namespace {

// Room a frame and the style's padding take around a text, in pixels.
constexpr int kPadding = 4;
// Controls that touch by a pixel or two (shared frame lines) do not overlap.
constexpr int kTouch = 2;

QString nome(const QWidget* w) {
    QString name = w->objectName();
    if (name.isEmpty()) name = QString::fromUtf8(w->metaObject()->className());
    for (const QWidget* p = w->parentWidget(); p && name.count(QLatin1Char('/')) < 2; p = p->parentWidget())
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_"))) {
            name = p->objectName() + QLatin1Char('/') + name;
            break;
        }
    return name;
}

QString senza_mnemonico(QString text) {
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

int larghezza(const QFontMetrics& fm, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

// A part of another control (a combo's box, a spin box's editor, a list's cells), a scroll bar, or
// the platform's own pieces: not a control of its own.
bool parte_di_altro(const QWidget* w, const QWidget* window) {
    if (qobject_cast<const QScrollBar*>(w) || qobject_cast<const QMenuBar*>(w)) return true;
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p)) return true;
        if (const auto* view = qobject_cast<const QAbstractItemView*>(p))
            if (!qobject_cast<const QHeaderView*>(w) || w->parentWidget() != view) return true;
        if (qobject_cast<const QMenuBar*>(p) || qobject_cast<const QTabBar*>(p)) return true;
    }
    return false;
}

bool controllo(const QWidget* w) {
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return !label->text().isEmpty() || !label->pixmap().isNull();
    if (qobject_cast<const QHeaderView*>(w)) return w->isVisible();
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QProgressBar*>(w) ||
           qobject_cast<const QGroupBox*>(w) || qobject_cast<const QTabBar*>(w);
}

// A picture (a label that shows only an image): the area and desktop pictures lie behind the
// controls by design.
bool immagine(const QWidget* w) {
    const auto* label = qobject_cast<const QLabel*>(w);
    return label && (!label->pixmap().isNull() || label->text().isEmpty() ||
                     label->objectName().startsWith(QLatin1String("img"), Qt::CaseInsensitive));
}

// The part of w a user can see, in window coordinates: w's rectangle cut by every panel that holds it.
QRect visibile(const QWidget* w, const QWidget* window) {
    QRect seen(w->mapTo(window, QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        seen &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
        if (p == window) break;
    }
    return seen;
}

bool contiene(const QWidget* outer, const QWidget* inner) {
    for (const QWidget* p = inner->parentWidget(); p; p = p->parentWidget())
        if (p == outer) return true;
    return false;
}

// Whether the control shows its whole text in its hint (it elides on purpose).
bool testo_nel_suggerimento(const QWidget* w, const QString& text) {
    return !text.isEmpty() && w->toolTip().contains(text.trimmed());
}

QString testo_tagliato(const QWidget* w) {
    const QFontMetrics fm = w->fontMetrics();
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->text().isEmpty() || label->textFormat() == Qt::RichText ||
            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
            return {};
        const QString text = label->text();
        if (testo_nel_suggerimento(w, text)) return {};
        const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                          -label->margin());
        if (label->wordWrap()) {
            if (label->heightForWidth(label->width()) > label->height() + kTouch)
                return QStringLiteral("text \"%1\" needs more height").arg(text);
            return {};
        }
        const int indent = std::max(0, label->indent());
        if (larghezza(fm, text) + indent > room.width() + 1)
            return QStringLiteral("text \"%1\" cut (%2 of %3 px)")
                .arg(text)
                .arg(room.width())
                .arg(larghezza(fm, text));
        if (fm.height() > room.height() + kTouch)
            return QStringLiteral("text \"%1\" cut in height").arg(text);
        return {};
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
        const QString text = senza_mnemonico(button->text());
        if (text.isEmpty() || testo_nel_suggerimento(w, text)) return {};
        if (const auto* tool = qobject_cast<const QToolButton*>(w);
            tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return {};
        int need = larghezza(fm, text) + kPadding;
        if (!button->icon().isNull()) need += button->iconSize().width() + kPadding;
        if (qobject_cast<const QCheckBox*>(w))
            need += w->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) +
                    w->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
        if (qobject_cast<const QRadioButton*>(w))
            need += w->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w) +
                    w->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w);
        if (need > button->width() + 1)
            return QStringLiteral("text \"%1\" cut (%2 of %3 px)").arg(text).arg(button->width()).arg(need);
        return {};
    }
    if (const auto* box = qobject_cast<const QLineEdit*>(w)) {
        const QString text = box->text();
        if (text.isEmpty() || testo_nel_suggerimento(w, text) || box->echoMode() != QLineEdit::Normal)
            return {};
        const int need = larghezza(box->fontMetrics(), text) + 2 * kPadding;
        if (need > box->width() + 1)
            return QStringLiteral("text \"%1\" cut (%2 of %3 px)").arg(text).arg(box->width()).arg(need);
        return {};
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
        const QString text = combo->currentText();
        if (text.isEmpty() || testo_nel_suggerimento(w, text)) return {};
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        const QRect field =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        const int need = larghezza(fm, text) + kPadding;
        if (need > field.width() + 1)
            return QStringLiteral("text \"%1\" cut (%2 of %3 px)").arg(text).arg(field.width()).arg(need);
        return {};
    }
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(w)) {
        const QLineEdit* editor = spin->findChild<QLineEdit*>();
        const QString text = spin->text();
        if (!editor || text.isEmpty()) return {};
        const int need = larghezza(editor->fontMetrics(), text) + kPadding;
        if (need > editor->width() + 1)
            return QStringLiteral("text \"%1\" cut (%2 of %3 px)").arg(text).arg(editor->width()).arg(need);
        return {};
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(w)) {
        const QString text = senza_mnemonico(group->title());
        if (!text.isEmpty() && larghezza(fm, text) + 2 * kPadding > group->width() + 1)
            return QStringLiteral("heading \"%1\" cut").arg(text);
        return {};
    }
    if (const auto* tabs = qobject_cast<const QTabBar*>(w)) {
        for (int i = 0; i < tabs->count(); ++i)
            if (!tabs->rect().contains(tabs->tabRect(i)))
                return QStringLiteral("tab \"%1\" out of sight").arg(senza_mnemonico(tabs->tabText(i)));
        return {};
    }
    if (const auto* header = qobject_cast<const QHeaderView*>(w); header && header->model()) {
        if (header->orientation() != Qt::Horizontal) return {};
        for (int i = 0; i < header->count(); ++i) {
            if (header->isSectionHidden(i) || header->sectionSize(i) == 0) continue;
            const QString text = header->model()->headerData(i, Qt::Horizontal).toString();
            const QFont font =
                header->model()->headerData(i, Qt::Horizontal, Qt::FontRole).isValid()
                    ? header->model()->headerData(i, Qt::Horizontal, Qt::FontRole).value<QFont>()
                    : header->font();
            const int need = larghezza(QFontMetrics(font), text) + kPadding;
            if (!text.isEmpty() && need > header->sectionSize(i) + 1)
                return QStringLiteral("heading \"%1\" cut (%2 of %3 px)")
                    .arg(text)
                    .arg(header->sectionSize(i))
                    .arg(need);
        }
        return {};
    }
    return {};
}

}  // namespace

QStringList difetti_layout(QWidget* window, QWidget* desktop) {
    QStringList faults;
    std::vector<QWidget*> controls;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->window() != window->window()) continue;
        if (parte_di_altro(w, window) || !controllo(w)) continue;
        controls.push_back(w);
    }
    const QRect client = window->rect();
    const QRect room =
        desktop ? QRect(desktop->mapTo(window->window(), QPoint(0, 0)), desktop->size()) : QRect();
    for (QWidget* w : controls) {
        const QRect whole(w->mapTo(window, QPoint(0, 0)), w->size());
        const QRect seen = visibile(w, window);
        if (seen != whole || !client.contains(whole))
            faults.append(nome(w) + QStringLiteral(": not whole inside its window"));
        else if (desktop && !room.contains(QRect(w->mapTo(window->window(), QPoint(0, 0)), w->size())))
            faults.append(nome(w) + QStringLiteral(": not whole inside the main window"));
        if (const QString cut = immagine(w) ? QString() : testo_tagliato(w); !cut.isEmpty())
            faults.append(nome(w) + QStringLiteral(": ") + cut);
        if (auto* bar = qobject_cast<QToolBar*>(w->parentWidget());
            bar && w->objectName() == QLatin1String("qt_toolbar_ext_button"))
            faults.append(nome(bar) + QStringLiteral(": buttons hidden behind the \u00bb"));
    }
    for (std::size_t i = 0; i < controls.size(); ++i) {
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            QWidget* a = controls[i];
            QWidget* b = controls[j];
            if (contiene(a, b) || contiene(b, a) || immagine(a) || immagine(b)) continue;
            const QRect both = visibile(a, window) & visibile(b, window);
            if (both.width() > kTouch && both.height() > kTouch)
                faults.append(nome(a) + QStringLiteral(" and ") + nome(b) + QStringLiteral(": overlap"));
        }
    }
    faults.removeDuplicates();
    return faults;
}

}  // namespace vestaro::test
