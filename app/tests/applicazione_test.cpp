#include "app/applicazione.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <stdexcept>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "app/busy_pointer.h"
#include "platform/runtime/basic.h"
#include "tests/support/application.h"
#include "tests/support/scripted_messages.h"

namespace vestaro::test {
namespace {

// What the boundary writes to the standard error, caught for the test's length.
class CriticalLog {
public:
    CriticalLog() { previous_ = qInstallMessageHandler(&CriticalLog::record); }
    ~CriticalLog() {
        qInstallMessageHandler(previous_);
        lines().clear();
    }
    static QStringList& lines() {
        static QStringList recorded;
        return recorded;
    }

private:
    static void record(QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg) lines().append(text);
    }
    QtMessageHandler previous_ = nullptr;
};

// Qt's widget and GUI libraries are built without exception handling: an error that crosses their
// frames on its way to the boundary runs none of their destructors, so what they allocated for that
// event, and the reference blocks of the widgets their skipped guards still count, stay allocated.
// Those few bytes are Qt's, not a fault the leak check should report: it ignores what the fixture's
// windows allocate.
class QtFramesSkipped {
public:
#if defined(__SANITIZE_ADDRESS__)
    QtFramesSkipped() { __lsan_disable(); }
    ~QtFramesSkipped() { __lsan_enable(); }
#endif
};

// The main window with an area window inside, as the program shows them: a button whose slot
// throws, a button that works, and a year box whose event filter throws on Enter.
class Boundary : public ::testing::Test {
protected:
    void SetUp() override {
        main.setWindowTitle("VESTARO R7");
        auto* mdi = new QMdiArea;
        main.setCentralWidget(mdi);
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        failing = new QPushButton("Salva", body);
        working = new QPushButton("Conta", body);
        year = new QLineEdit(body);
        failing->setObjectName("cmd_salva");
        working->setObjectName("cmd_conta");
        year->setObjectName("anno");
        for (QWidget* control :
             {static_cast<QWidget*>(failing), static_cast<QWidget*>(working), static_cast<QWidget*>(year)})
            column->addWidget(control);
        area = mdi->addSubWindow(body);
        area->setWindowTitle("Flussi di Danaro");
        QObject::connect(working, &QPushButton::clicked, [this] { ++worked; });
        main.resize(640, 480);
        main.show();
        area->showMaximized();
        QCoreApplication::processEvents();
    }

    // A left click where the user's pointer would land: on the visible widget at the control's centre.
    void click(QWidget* control) {
        const QPoint centre = control->mapTo(&main, control->rect().center());
        QWidget* under = main.childAt(centre);
        ASSERT_NE(under, nullptr);
        const QPointF at = under->mapFrom(&main, centre);
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, under->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(under, &event);
        }
    }

    // A key to the widget that has the focus, as the keyboard sends it.
    static void key(int code, const QString& text = {}) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, code, Qt::NoModifier, text);
            QApplication::sendEvent(focused, &event);
        }
    }

    static QString expected(const QString& error) {
        return "Si è verificato un errore imprevisto nella finestra \"Flussi di Danaro\":\n" + error +
               "\nL'operazione non è stata completata; il programma prosegue.";
    }

    QApplication& app = application();
    const QtFramesSkipped skipped{};
    ScriptedMessages messages;
    CriticalLog log;
    QMainWindow main;
    QMdiSubWindow* area = nullptr;
    QPushButton* failing = nullptr;
    QPushButton* working = nullptr;
    QLineEdit* year = nullptr;
    int worked = 0;
};

// Throws on Enter, as a chart's year box did for a year beyond its range; lets every other key by.
class FailingFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return)
            throw basic::BasicError(basic::BasicError::Code::Overflow,
                                    QStringLiteral("Overflow: il numero è troppo grande"));
        return QObject::eventFilter(watched, event);
    }
};

TEST_F(Boundary, AnErrorLetOutOfASlotIsShownAndLoggedAndTheWindowGoesOn) {
    QObject::connect(failing, &QPushButton::clicked, [] {
        puntatore_attesa();
        throw std::runtime_error("file già in uso: homebil.dbf");
    });
    click(failing);

    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text, expected("file già in uso: homebil.dbf"));
    EXPECT_EQ(messages.last().style, msg::Critical);
    EXPECT_EQ(messages.last().title, "Errore imprevisto");
    // The step that stopped half-way does not leave the hourglass on.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_EQ(log.lines().first(),
              "Errore imprevisto in QPushButton \"cmd_salva\" (evento MouseButtonRelease): file già in uso: "
              "homebil.dbf");

    // The window and the event loop go on: the other button works, a timer runs, and the failing
    // button, pressed again, fails again in the same way.
    click(working);
    EXPECT_EQ(worked, 1);
    bool ran = false;
    QTimer::singleShot(0, &main, [&] { ran = true; });
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(area->isVisible());
    EXPECT_FALSE(failing->isDown());
    click(failing);
    EXPECT_EQ(messages.shown().size(), 2u);
    puntatore_normale();
}

TEST_F(Boundary, AnErrorLetOutOfAnEventFilterIsShownAndTheYearBoxTakesTheNextKeys) {
    FailingFilter filter;
    year->installEventFilter(&filter);
    main.activateWindow();
    year->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), year);

    key(Qt::Key_4, "4");
    key(Qt::Key_Return);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text, expected("Overflow: il numero è troppo grande"));
    EXPECT_EQ(messages.last().style, msg::Critical);

    key(Qt::Key_2, "2");
    EXPECT_EQ(year->text(), "42");
    EXPECT_EQ(QApplication::focusWidget(), year);
    EXPECT_EQ(messages.shown().size(), 1u);
}

// A message service whose box, while open, lets a failing click through (a repaint, a timer).
class ReentrantMessages : public ScriptedMessages {
public:
    std::function<void()> whileOpen;
    int show(const QString& text, int style, const QString& title) override {
        if (whileOpen) std::exchange(whileOpen, nullptr)();
        return ScriptedMessages::show(text, style, title);
    }
};

TEST_F(Boundary, AnErrorWhileTheBoxIsOpenIsLoggedWithoutASecondBox) {
    ReentrantMessages reentrant;
    QObject::connect(failing, &QPushButton::clicked, [] { throw std::runtime_error("primo"); });
    QObject::connect(working, &QPushButton::clicked, [] { throw std::runtime_error("secondo"); });
    reentrant.whileOpen = [this] { click(working); };
    click(failing);
    ASSERT_EQ(reentrant.shown().size(), 1u);
    EXPECT_EQ(reentrant.last().text, expected("primo"));
    EXPECT_EQ(log.lines().size(), 2);
    EXPECT_TRUE(messages.shown().empty());

    // Once it is closed the next error has its box again.
    click(working);
    EXPECT_EQ(reentrant.shown().size(), 2u);
}

}  // namespace
}  // namespace vestaro::test
