#include "app/Form1.h"

#include <QCalendarWidget>
#include <QLocale>
#include <QTimer>
#include <QVBoxLayout>

#include "app/dentro_schermo.h"
#include "app/shared_state.h"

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
    // Month and day names in Italian, weeks from Monday, whatever the machine's locale.
    Calendar1->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    Calendar1->setFirstDayOfWeek(Qt::Monday);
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

void Form1::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The place the caller gave may leave the day grid off the screen; the window system tells the
    // frame's size once the window is up.
    dentro_lo_schermo(this);
    QTimer::singleShot(0, this, [this] { dentro_lo_schermo(this); });
}

void Form1::pick(const QDate& date) {
    SharedState& s = stato();
    s.giorno_scelto = date.day();
    s.mese_scelto = date.month();
    s.anno_scelto = date.year();
    s.data_scelta = date;
    accept();
}

}  // namespace vestaro
