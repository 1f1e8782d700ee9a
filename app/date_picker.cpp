#include "app/date_picker.h"

#include <QCalendarWidget>
#include <QCursor>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "app/shared_state.h"
#include "app/sound_effects.h"
#include "platform/runtime/basic.h"
#include "platform/ui/messages.h"

namespace vestaro {

namespace {
constexpr int kTwipsPerPixel = 15;
constexpr int kPickerWidth = 4440;  // twips
constexpr int kPickerHeight = 2490;
}  // namespace

Form1::Form1(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      Calendar1(new QCalendarWidget(this)) {
    setModal(true);
    setFixedSize(kPickerWidth / kTwipsPerPixel, kPickerHeight / kTwipsPerPixel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Calendar1);
    Calendar1->setGridVisible(true);
    connect(Calendar1, &QCalendarWidget::clicked, this, &Form1::pick);
    connect(Calendar1, &QCalendarWidget::activated, this, &Form1::pick);
    stato().data_scelta = QDate();
}

void Form1::preset(const QDate& date) {
    if (!date.isValid()) return;
    Calendar1->setSelectedDate(date);
    Calendar1->setCurrentPage(date.year(), date.month());
}

void Form1::placeAt(int left, int top) { move(left / kTwipsPerPixel, top / kTwipsPerPixel); }

void Form1::pick(const QDate& date) {
    SharedState& s = stato();
    s.giorno_scelto = date.day();
    s.mese_scelto = date.month();
    s.anno_scelto = date.year();
    s.data_scelta = date;
    accept();
}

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
