/*
 * Checks that a refused start date colours its panel on screen and not only in the panel's own
 * state. The window is really shown, a right press opens the date picker, and the painted pixels
 * are then counted for their commonest colour.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QImage>
#include <QMouseEvent>
#include <QTimer>

#include "app/Form1.h"
#include "app/date_picker.h"
#include "ledger/Home.h"
#include "ledger/tests/ledger_fixture.h"
#include "tests/support/user_input.h"

namespace vestaro::test {
namespace {

// The colour most of a panel's pixels show: its background, the text and frame being few.
QColor seenBackground(QWidget* panel) {
    const QImage seen = panel->grab().toImage();
    std::map<QRgb, int> counts;
    // Leaving out two pixels on each side keeps the frame from being counted.
    for (int y = 2; y < seen.height() - 2; ++y)
        for (int x = 2; x < seen.width() - 2; ++x) ++counts[seen.pixel(x, y)];
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    // A panel too small to have inner pixels gives an invalid colour instead of reading past the
    // map's end.
    return most == counts.end() ? QColor() : QColor(most->first);
}

using RefusalColour = Ledger;

TEST_F(RefusalColour, ARefusedPeriodDateIsShownLightCyanInTheMainWindow) {
    holder(1, "Anna");
    settings(1, 1);
    stato().segnale = 1;
    ASSERT_TRUE(showActive(window.get()));
    Home& home = openJournal();
    QCoreApplication::processEvents();
    EXPECT_EQ(seenBackground(home.pnl_dadata), DatePanel::kPairColour);
    // Queued before the right press, because the picker is modal and sendEvent does not return
    // until it closes.
    QTimer::singleShot(0, [] {
        auto* picker = qobject_cast<Form1*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        emit picker->Calendar1->clicked(QDate(2027, 5, 1));
    });
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(3, 3), home.pnl_dadata->mapToGlobal(QPointF(3, 3)),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(home.pnl_dadata, &right);
    ASSERT_EQ(home.pnl_dadata->backColour(), DatePanel::kRefusedColour);
    EXPECT_EQ(seenBackground(home.pnl_dadata), DatePanel::kRefusedColour) << "what the user sees";
}

}  // namespace
}  // namespace vestaro::test
