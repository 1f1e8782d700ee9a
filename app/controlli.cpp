#include "app/controlli.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>

#include "app/cp1252_validator.h"
#include "app/date_picker.h"

namespace vestaro {

QFrame* pannello(const QString& name, QWidget* parent, QFrame::Shadow shadow) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameStyle(QFrame::Panel | shadow);
    panel->setAutoFillBackground(true);
    return panel;
}

void griglia_fissa(QTableView* grid, bool rows) {
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 4);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(rows ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->viewport()->setMouseTracking(true);
}

void campo_combo(QComboBox* combo, int length) {
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    combo->lineEdit()->setMaxLength(length);
    combo->lineEdit()->setValidator(new ValidatoreCp1252(combo));
}

void combo_cedevole(QComboBox* combo, int whole, int least) {
    // The narrowest box is the one the style gives for `least` characters.
    combo->setMinimumContentsLength(least);
    combo->setMinimumWidth(combo->minimumSizeHint().width());
    combo->setMinimumContentsLength(whole);
    combo->setToolTip(combo->currentText());
    QObject::connect(combo, &QComboBox::currentTextChanged, combo, &QWidget::setToolTip);
}

int larghezza_casella(const QLineEdit* box, const QString& text) {
    constexpr int kMargineTesto = 2;  // the room a line box leaves on each side of its text
    constexpr int kAria = 1;          // and a pixel more, so that the text never touches the frame
    const QMargins margins = box->textMargins();
    // The frame the box draws, as its own size hint measures it.
    QStyleOptionFrame option;
    option.initFrom(box);
    option.lineWidth =
        box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    const QSize contents(box->fontMetrics().horizontalAdvance(text) + margins.left() + margins.right() +
                             2 * (kMargineTesto + kAria),
                         box->fontMetrics().height());
    return box->style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, box).width();
}

QStringList voci_di(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    return items;
}

void mostra_voce(QComboBox* combo, const QString& text) {
    const int index = combo->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (index >= 0) {
        combo->setCurrentIndex(index);
    } else {
        combo->setCurrentIndex(-1);
        if (combo->isEditable()) combo->setEditText(text);
    }
}

void svuota_combo(QComboBox* combo) {
    combo->setCurrentIndex(-1);
    if (combo->isEditable()) combo->setEditText(QString());
}

namespace {

// The property that marks a refused field.
const char* const kRifiutato = "rifiutato";

}  // namespace

void colora_campo(QWidget* field, const QColor& colour) {
    QPalette colours = field->palette();
    colours.setColor(QPalette::Base, colour);
    colours.setColor(QPalette::Button, colour);
    field->setPalette(colours);
    // A multi-line box paints its text on a viewport of its own, which keeps its own colours.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(field)) area->viewport()->setPalette(colours);
    field->setProperty(kRifiutato, colour == DatePanel::kRefusedColour);
}

void rifiuta_campo(QWidget* field, bool focus) {
    if (!field) return;
    colora_campo(field, DatePanel::kRefusedColour);
    if (focus) field->setFocus();
}

void ripristina_campo(QWidget* field) {
    if (!field) return;
    field->setPalette(QPalette());
    if (auto* area = qobject_cast<QAbstractScrollArea*>(field)) area->viewport()->setPalette(QPalette());
    field->setProperty(kRifiutato, false);
}

bool campo_rifiutato(const QWidget* field) { return field && field->property(kRifiutato).toBool(); }

}  // namespace vestaro
