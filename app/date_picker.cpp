#include "app/date_picker.h"

#include <QCursor>
#include <QMouseEvent>

#include "app/Form1.h"
#include "app/shared_state.h"
#include "app/sound_effects.h"
#include "platform/runtime/basic.h"
#include "platform/ui/messages.h"

namespace vestaro {

namespace {
constexpr int kTwipsPerPixel = 15;
}  // namespace

QDate selettore_data(const QDate& preset, int left, int top, QWidget* parent) {
    Form1 picker(parent);
    picker.preset(preset);
    picker.placeAt(left, top);
    picker.exec();
    return stato().data_scelta;
}

DatePanel::DatePanel(QWidget* parent) : QLabel(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
}

QDate DatePanel::date() const { return basic::dateValue(text()).value_or(QDate()); }

void DatePanel::setDate(const QDate& date) { setText(basic::Format(date, QStringLiteral("Medium Date"))); }

void DatePanel::setPaired(bool paired) {
    paired_ = paired;
    if (paired) setBackColour(kPairColour);
}

void DatePanel::setBackColour(const QColor& colour) {
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
    // Inside the main window a style sheet draws the backgrounds, whatever the palette says: the
    // panel's own sheet is what shows its colour. It names the panel's class, so that the picker the
    // panel opens (its child) keeps its own colours.
    setStyleSheet(QStringLiteral("vestaro--DatePanel { background-color: %1; }").arg(colour.name()));
}

QColor DatePanel::backColour() const { return palette().color(QPalette::Window); }

void DatePanel::mousePressEvent(QMouseEvent* event) {
    if (paired_) setBackColour(kPairColour);
    if (event->button() != Qt::RightButton) return;
    const QPoint press = event->position().toPoint() * kTwipsPerPixel;
    const QPoint at = placement_ ? placement_(press) : QCursor::pos() * kTwipsPerPixel;
    const QDate chosen = selettore_data(preset_ ? preset_() : date(), at.x(), at.y(), this);
    if (!chosen.isValid()) return;
    setDate(chosen);
    emit picked(chosen);
}

bool controlla_ordine_date(const DatePanel& dadata, const DatePanel& adata, DatePanel& just_picked) {
    if (dadata.date() <= adata.date()) return true;
    effetto_sonoro(QStringLiteral("MsgInfo"));
    msgBox(QStringLiteral("[Dalla data] deve essere precedente [Alla data]"), msg::Information,
           QStringLiteral(" Data errata"));
    just_picked.setBackColour(DatePanel::kRefusedColour);
    return false;
}

DatePair::DatePair(DatePanel* pnl_dadata, DatePanel* pnl_adata, QObject* parent)
    : QObject(parent), dadata_(pnl_dadata), adata_(pnl_adata) {
    dadata_->setPaired(true);
    adata_->setPaired(true);
    connect(dadata_, &DatePanel::picked, this, [this] { check(dadata_); });
    connect(adata_, &DatePanel::picked, this, [this] { check(adata_); });
}

void DatePair::check(DatePanel* just_picked) {
    if (controlla_ordine_date(*dadata_, *adata_, *just_picked)) emit periodChanged();
}

}  // namespace vestaro
