#include "platform/ui/messages.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "tests/support/application.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/seen_colours.h"

using namespace vestaro;
using vestaro::test::ScriptedMessages;
using Box = QMessageBox;

namespace {

// What a real box showed.
struct Seen {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;  // sorted
};

// Shows a message with the widget service; act runs on the box once it is on screen and must end it.
// A box still open after five seconds is closed, so that a broken test fails instead of hanging.
int showAndAct(const std::function<int()>& show, const std::function<void(QMessageBox&)>& act,
               Seen* seen = nullptr) {
    test::application();
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        poll.stop();
        if (seen) {
            seen->title = box->windowTitle();
            seen->text = box->text();
            seen->icon = box->icon();
            for (QAbstractButton* b : box->buttons()) seen->buttons << b->text();
            seen->buttons.sort();
        }
        act(*box);
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->done(0);
        ADD_FAILURE() << "message box left open";
    });
    poll.start();
    guard.start(5000);
    return show();
}

std::function<void(QMessageBox&)> click(const QString& text) {
    return [text](QMessageBox& box) {
        for (QAbstractButton* b : box.buttons()) {
            if (b->text() == text) return b->click();
        }
        ADD_FAILURE() << "no button " << text.toStdString();
        box.done(0);
    };
}

std::function<void(QMessageBox&)> press(int key) {
    return [key](QMessageBox& box) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&box, &event);
    };
}

}  // namespace

TEST(Messages, WidgetBoxShowsIconButtonsAndAnswer) {
    const QString si = QString::fromUtf8("Sì");
    const struct {
        int style;
        Box::Icon icon;
        QStringList buttons;
        QString clicked;
        int answer;
    } cases[] = {
        {msg::YesNo + msg::Question, Box::Question, {"No", si}, "No", msg::No},
        {msg::YesNo + msg::Question, Box::Question, {"No", si}, si, msg::Yes},
        {msg::OkCancel + msg::Information, Box::Information, {"Annulla", "OK"}, "Annulla", msg::Cancel},
        {msg::OkOnly + msg::Critical, Box::Critical, {"OK"}, "OK", msg::Ok},
        {msg::Exclamation, Box::Warning, {"OK"}, "OK", msg::Ok},
        {msg::YesNoCancel, Box::NoIcon, {"Annulla", "No", si}, "Annulla", msg::Cancel},
        {msg::AbortRetryIgnore, Box::NoIcon, {"Ignora", "Interrompi", "Riprova"}, "Riprova", msg::Retry},
        {msg::RetryCancel, Box::NoIcon, {"Annulla", "Riprova"}, "Riprova", msg::Retry},
    };
    for (const auto& c : cases) {
        Seen seen;
        const auto show = [&] { return msgBox(QStringList{"Prima riga", "<b>seconda</b>"}, c.style); };
        const int answer = showAndAct(show, click(c.clicked), &seen);
        EXPECT_EQ(answer, c.answer) << c.style;
        EXPECT_EQ(seen.title, "VESTARO R7");
        EXPECT_EQ(seen.text, "Prima riga\n<b>seconda</b>");
        EXPECT_EQ(seen.icon, c.icon) << c.style;
        EXPECT_EQ(seen.buttons, c.buttons) << c.style;
    }
    Seen seen;
    showAndAct([] { return msgBox("x", msg::Information, " Data errata"); }, click("OK"), &seen);
    EXPECT_EQ(seen.title, " Data errata");
}

TEST(Messages, WidgetBoxKeys) {
    const struct {
        int style;
        int key;
        int answer;
    } cases[] = {
        {msg::YesNo, Qt::Key_Escape, msg::No},
        {msg::OkCancel, Qt::Key_Escape, msg::Cancel},
        {msg::YesNoCancel, Qt::Key_Escape, msg::Cancel},
        {msg::OkOnly, Qt::Key_Escape, msg::Ok},
        {msg::YesNo, Qt::Key_Return, msg::Yes},
        {msg::YesNo + msg::DefaultButton2, Qt::Key_Return, msg::No},
        {msg::YesNoCancel + msg::DefaultButton3, Qt::Key_Return, msg::Cancel},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(showAndAct([&] { return msgBox("x", c.style); }, press(c.key)), c.answer)
            << c.style << " " << c.key;
    }
}

TEST(Messages, WidgetAbortRetryIgnoreIgnoresEscape) {
    const int answer = showAndAct([] { return msgBox("x", msg::AbortRetryIgnore); },
                                  [](QMessageBox& box) {
                                      press(Qt::Key_Escape)(box);
                                      EXPECT_TRUE(box.isVisible());
                                      click("Ignora")(box);
                                  });
    EXPECT_EQ(answer, msg::Ignore);
}

// A box over the access window showed its white label text on the box's light grey.
TEST(Messages, WidgetBoxKeepsThePlatformColoursOverAColouredWindow) {
    test::application();
    const QPalette platform = QApplication::palette();
    QPalette dark = platform;
    dark.setColor(QPalette::Window, QColor(0x20, 0x33, 0x4f));
    dark.setColor(QPalette::WindowText, Qt::white);
    const struct {
        const char* how;
        QString styleSheet;
        bool palette;
    } cases[] = {
        {"labels", "#over { background-color: #20334f; } QLabel { color: white; background: transparent; }",
         false},
        {"everything", "background-color: #000080; color: yellow;", false},
        {"palette", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        QWidget over;
        over.setObjectName("over");
        over.setGeometry(120, 100, 520, 360);
        over.setStyleSheet(c.styleSheet);
        if (c.palette) over.setPalette(dark);
        auto* label = new QLabel("Codice personale di accesso >", &over);
        label->setGeometry(10, 10, 300, 30);
        over.show();
        over.activateWindow();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), &over);

        const auto box =
            test::nextRealBox([] { msgBox("Il Codice d'accesso deve avere la lunghezza di 6 caratteri."); });
        ASSERT_TRUE(box.has_value());
        EXPECT_EQ(box->text, "Il Codice d'accesso deve avere la lunghezza di 6 caratteri.");
        EXPECT_EQ(test::nameOf(box->colours.text), test::nameOf(platform.color(QPalette::WindowText)));
        EXPECT_EQ(test::nameOf(box->colours.background), test::nameOf(platform.color(QPalette::Window)));
        EXPECT_GE(box->colours.contrast, 4.5);
        // Still the window's own box: above it, centred over it, and holding it until answered.
        EXPECT_EQ(box->transientParent, over.windowHandle());
        EXPECT_LE((box->geometry.center() - over.frameGeometry().center()).manhattanLength(), 2);
        EXPECT_TRUE(box->applicationModal);
    }
}

TEST(Messages, ScriptedRecordsAndAnswersFromTheQueue) {
    ScriptedMessages messages;
    messages.answer(msg::No).answer(msg::Cancel);
    EXPECT_EQ(msgBox("Vuoi proseguire ?", msg::YesNo + msg::Question, "Attenzione"), msg::No);
    EXPECT_EQ(msgBox(QStringList{"a", "b"}, msg::OkCancel + msg::Critical), msg::Cancel);
    EXPECT_EQ(msgBox("c\r\nd\re"), msg::Ok);
    ASSERT_EQ(messages.shown().size(), 3u);
    EXPECT_EQ(messages.shown()[0].text, "Vuoi proseguire ?");
    EXPECT_EQ(messages.shown()[0].style, 36);
    EXPECT_EQ(messages.shown()[0].title, "Attenzione");
    EXPECT_EQ(messages.shown()[0].answer, msg::No);
    EXPECT_EQ(messages.shown()[1].text, "a\nb");
    EXPECT_EQ(messages.shown()[1].title, "VESTARO R7");
    EXPECT_EQ(messages.last().text, "c\nd\ne");
    EXPECT_EQ(messages.texts(), (QStringList{"Vuoi proseguire ?", "a\nb", "c\nd\ne"}));
}

TEST(Messages, ScriptedDefaultIsTheEnterButton) {
    const struct {
        int style;
        int answer;
    } cases[] = {
        {msg::OkOnly, msg::Ok},
        {msg::OkCancel + msg::Critical, msg::Ok},
        {msg::YesNo + msg::Question, msg::Yes},
        {msg::YesNo + msg::DefaultButton2, msg::No},
        {msg::AbortRetryIgnore, msg::Abort},
        {msg::RetryCancel, msg::Retry},
        {msg::YesNoCancel + msg::DefaultButton3, msg::Cancel},
    };
    ScriptedMessages messages;
    for (const auto& c : cases) EXPECT_EQ(msgBox("x", c.style), c.answer) << c.style;
}

TEST(Messages, ScriptedFailsOnWrongOrUnusedAnswers) {
    ScriptedMessages outer;
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedMessages inner;
            inner.answer(msg::Yes);
            EXPECT_EQ(msgBox("x", msg::OkCancel), msg::Ok);
        },
        "not a button");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedMessages inner;
            inner.answer(msg::Yes);
        },
        "never used");
    // The inner services restored the outer one.
    msgBox("dopo");
    EXPECT_EQ(outer.last().text, "dopo");
}
