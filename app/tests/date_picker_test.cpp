#include "app/date_picker.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>

#include "app/Form1.h"
#include "app/shared_state.h"
#include "tests/support/application.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/scripted_sound.h"
#include "tests/support/seen_colours.h"

namespace vestaro {
namespace {

// Presses a mouse button on a panel.
void press(DatePanel& panel, Qt::MouseButton button) {
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(10, 5), panel.mapToGlobal(QPointF(10, 5)), button,
                      button, Qt::NoModifier);
    QApplication::sendEvent(&panel, &event);
}

// What the user does in the picker once it is open: picks a day, or closes it without one.
void whenPickerOpens(std::function<void(Form1&)> action) {
    QTimer::singleShot(0, [action] {
        auto* picker = qobject_cast<Form1*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        action(*picker);
    });
}
void pickDay(const QDate& day) {
    whenPickerOpens([day](Form1& picker) { emit picker.Calendar1->clicked(day); });
}

class DatePicker : public ::testing::Test {
protected:
    void SetUp() override {
        test::application();
        azzera_stato();
        stato().suoni_attivi = 1;
        stato().dir_suoni = "/suoni";
    }
    void TearDown() override { azzera_stato(); }
    test::ScriptedSound sounds;
    test::ScriptedMessages messages;
};

// The calendar showed English month and day names on an English machine.
TEST_F(DatePicker, TheCalendarSpeaksItalianFromMonday) {
    Form1 picker;
    EXPECT_EQ(picker.Calendar1->locale().standaloneMonthName(3), "marzo");
    EXPECT_EQ(picker.Calendar1->firstDayOfWeek(), Qt::Monday);
}

TEST_F(DatePicker, RightPressOpensThePickerWhereTheOwnerAsksAndShowsThePick) {
    DatePanel panel;
    panel.setDate(QDate(1997, 3, 5));
    QDate presetSeen;
    QPoint placedAt;
    panel.setPlacement([](const QPoint& press) { return QPoint(1500, 3000) + press; });
    whenPickerOpens([&](Form1& picker) {
        presetSeen = picker.Calendar1->selectedDate();
        placedAt = picker.pos();
        emit picker.Calendar1->clicked(QDate(1998, 4, 30));
    });
    QDate signalled;
    QObject::connect(&panel, &DatePanel::picked, [&](const QDate& d) { signalled = d; });
    press(panel, Qt::RightButton);

    EXPECT_EQ(presetSeen, QDate(1997, 3, 5));
    EXPECT_EQ(placedAt, QPoint(110, 205));
    EXPECT_EQ(panel.text(), "30-apr-1998");
    EXPECT_EQ(signalled, QDate(1998, 4, 30));
    EXPECT_EQ(stato().data_scelta, QDate(1998, 4, 30));
    EXPECT_EQ(stato().giorno_scelto, 30);
    EXPECT_EQ(stato().mese_scelto, 4);
    EXPECT_EQ(stato().anno_scelto, 1998);
}

TEST_F(DatePicker, ClosedWithoutAPickLeavesThePanelAsItWas) {
    // Regression: the panel showed the zero date.
    DatePanel panel;
    panel.setDate(QDate(1997, 3, 5));
    bool signalled = false;
    QObject::connect(&panel, &DatePanel::picked, [&] { signalled = true; });
    whenPickerOpens([](Form1& picker) { picker.reject(); });
    press(panel, Qt::RightButton);

    EXPECT_EQ(panel.text(), "05-mar-1997");
    EXPECT_FALSE(signalled);
    EXPECT_FALSE(stato().data_scelta.isValid());
}

TEST_F(DatePicker, LeftPressOnlyRestoresThePairColour) {
    DatePanel panel;
    panel.setPaired(true);
    panel.setBackColour(DatePanel::kRefusedColour);
    press(panel, Qt::LeftButton);
    EXPECT_EQ(panel.backColour(), DatePanel::kPairColour);
    EXPECT_FALSE(QApplication::activeModalWidget());
}

TEST_F(DatePicker, PairRefusesAFromDateAfterTheToDate) {
    DatePanel from, to;
    from.setDate(QDate(2026, 3, 1));
    to.setDate(QDate(2026, 3, 31));
    DatePair pair(&from, &to);
    int rebuilt = 0;
    QObject::connect(&pair, &DatePair::periodChanged, [&] { ++rebuilt; });

    pickDay(QDate(2026, 3, 31));
    press(from, Qt::RightButton);
    EXPECT_EQ(rebuilt, 1);  // equal dates pass
    EXPECT_TRUE(messages.shown().empty());

    pickDay(QDate(2026, 2, 27));
    press(to, Qt::RightButton);
    EXPECT_EQ(rebuilt, 1);
    EXPECT_EQ(to.text(), "27-feb-2026");
    EXPECT_EQ(to.backColour(), DatePanel::kRefusedColour);
    EXPECT_EQ(from.backColour(), DatePanel::kPairColour);
    EXPECT_EQ(messages.last().text, "[Dalla data] deve essere precedente [Alla data]");
    EXPECT_EQ(messages.last().style, msg::Information);
    EXPECT_EQ(messages.last().title, " Data errata");
    EXPECT_EQ(sounds.played, QStringList({"/suoni/MsgInfo.Wav"}));

    pickDay(QDate(2026, 3, 2));
    press(from, Qt::RightButton);
    EXPECT_EQ(from.backColour(), DatePanel::kRefusedColour);
    EXPECT_EQ(rebuilt, 1);
}

// A pair's panel coloured the picker it opened (a press gives it its light yellow first): the heading
// showed white on light yellow.
TEST_F(DatePicker, TheHeadingReadsOverItsBackgroundWhateverThePanelsColour) {
    // The panels stand in a window with a style sheet of its own, as the main window's children do.
    QWidget frame;
    frame.setObjectName("central");
    frame.setStyleSheet("QWidget#central { background-color: #000080; }");
    frame.resize(300, 100);
    DatePanel single(&frame), paired(&frame);
    paired.setPaired(true);
    frame.show();
    for (DatePanel* panel : {&single, &paired}) {
        panel->setDate(QDate(2026, 12, 27));
        QList<double> contrasts;
        whenPickerOpens([&](Form1& picker) {
            QCoreApplication::processEvents();
            for (const char* heading : {"qt_calendar_monthbutton", "qt_calendar_yearbutton"}) {
                auto* button = picker.Calendar1->findChild<QToolButton*>(heading);
                ASSERT_NE(button, nullptr) << heading;
                contrasts.append(test::seenColours(picker, *button).contrast);
            }
            picker.reject();
        });
        press(*panel, Qt::RightButton);
        ASSERT_EQ(contrasts.size(), 2);
        // White on the heading's blue is about 3.7: readable for its bold, large text.
        for (double contrast : contrasts)
            EXPECT_GT(contrast, 3.0) << panel->backColour().name().toStdString();
    }
}

}  // namespace
}  // namespace vestaro
