#include "app/suggerimento.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>
#include <vector>

#include "tests/support/application.h"
#include "tests/support/user_input.h"

namespace vestaro::test {
namespace {

QRect onScreen(const QWidget* widget) { return {widget->mapToGlobal(QPoint(0, 0)), widget->size()}; }

// A window with controls at given places; each button shows its own hint (a label of its own, in
// the window or in a panel) while the pointer is over it, as the area windows do.
class Finestra : public QObject {
public:
    Finestra() : window((application(), std::make_unique<QWidget>())) {
        window->setObjectName(QStringLiteral("finestra"));
        window->resize(320, 200);
    }
    QPushButton* button(const QString& text, QRect place, QWidget* holder = nullptr) {
        auto* b = new QPushButton(text, holder ? holder : window.get());
        b->setObjectName(text);
        b->setGeometry(place);
        b->installEventFilter(this);
        hints.push_back(
            etichetta_suggerimento(QStringLiteral("iperte") + text, holder ? holder : window.get()));
        buttons.push_back(b);
        return b;
    }
    QLineEdit* box(QRect place) {
        auto* edit = new QLineEdit(window.get());
        edit->setGeometry(place);
        return edit;
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Enter)
            for (size_t i = 0; i < buttons.size(); ++i)
                if (watched == buttons[i])
                    mostra_suggerimento(hints[i], buttons[i], QStringLiteral(" ") + buttons[i]->text() + " ");
        return false;
    }
    int shown() const {
        int n = 0;
        for (const QLabel* hint : hints) n += hint->isVisible();
        return n;
    }
    void show() { ASSERT_TRUE(showActive(window.get())); }

    std::unique_ptr<QWidget> window;
    std::vector<QPushButton*> buttons;
    std::vector<QLabel*> hints;
};

TEST(Suggerimento, ShowsWhileThePointerIsOverItsControlAndGoesWhenItLeaves) {
    Finestra f;
    QPushButton* save = f.button(QStringLiteral("Registra"), {20, 80, 60, 24});
    f.show();
    pointAt(f.window.get(), QPoint(200, 10));
    EXPECT_FALSE(f.hints[0]->isVisible());
    pointAt(save);
    ASSERT_TRUE(f.hints[0]->isVisible());
    EXPECT_EQ(f.hints[0]->text(), " Registra ");
    pointAt(save, QPoint(2, 2));
    EXPECT_TRUE(f.hints[0]->isVisible()) << "a move inside the control keeps it";
    pointAt(f.window.get(), QPoint(200, 10));
    EXPECT_FALSE(f.hints[0]->isVisible()) << "the pointer left the control";
    pointAt(save);
    save->hide();
    EXPECT_FALSE(f.hints[0]->isVisible()) << "the control went";
}

TEST(Suggerimento, FromOneControlToAnotherOneHintShowsAtATime) {
    Finestra f;
    auto* panel = new QWidget(f.window.get());
    panel->setGeometry(0, 120, 320, 80);
    // Side by side, and the second in a panel with a hint of its own: moving straight from one
    // to the other never leaves the first hint behind.
    QPushButton* first = f.button(QStringLiteral("Registra"), {20, 80, 60, 24});
    f.button(QStringLiteral("Annulla"), {82, 80, 60, 24});
    QPushButton* third = f.button(QStringLiteral("Esci"), {20, 10, 60, 24}, panel);
    f.show();
    const std::vector<QWidget*> path = {first, f.buttons[1], third, first, third};
    for (QWidget* control : path) {
        pointAt(control);
        EXPECT_EQ(f.shown(), 1) << control->objectName().toStdString();
    }
    EXPECT_TRUE(f.hints[2]->isVisible());
    // Even when a window shows a hint itself, with the pointer still over another control.
    mostra_suggerimento(f.hints[0], first, QStringLiteral(" Registra "));
    EXPECT_FALSE(f.hints[2]->isVisible());
}

// Where the hint goes: beside its control, inside the window, over no other control.
TEST(Suggerimento, LiesBesideItsControlOverNoOtherControlInsideTheWindow) {
    struct Case {
        const char* what;
        QRect button;
        std::vector<QRect> boxes;
    };
    const Case cases[] = {
        {"a box under the button", {20, 80, 60, 24}, {{20, 106, 200, 24}}},
        {"boxes under and over the button", {20, 80, 60, 24}, {{20, 106, 200, 24}, {0, 54, 320, 24}}},
        {"the button at the window's foot", {20, 176, 60, 24}, {}},
        {"the button at the window's right edge", {270, 80, 50, 24}, {{200, 106, 120, 94}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Finestra f;
        QPushButton* button = f.button(QStringLiteral("Cancella registrazione"), c.button);
        std::vector<QLineEdit*> boxes;
        for (const QRect& place : c.boxes) boxes.push_back(f.box(place));
        f.show();
        pointAt(button);
        QLabel* hint = f.hints[0];
        ASSERT_TRUE(hint->isVisible());
        EXPECT_TRUE(f.window->rect().contains(hint->geometry()));
        EXPECT_FALSE(hint->geometry().intersects(button->geometry()));
        for (const QLineEdit* box : boxes) EXPECT_FALSE(onScreen(hint).intersects(onScreen(box)));
        // Beside the control: touching its row or its column.
        const QRect near = button->geometry().adjusted(-hint->width() - 4, -hint->height() - 4,
                                                       hint->width() + 4, hint->height() + 4);
        EXPECT_TRUE(near.contains(hint->geometry()));
        // A press where the pointer is still reaches the button.
        EXPECT_EQ(widgetUnder(button), button);
    }
}

// Where no place beside the control is free, the hint hides the least share of what it covers: the
// foot of a large box rather than the next button of a full row.
TEST(Suggerimento, WithNoFreePlaceItLiesOverTheEdgeOfALargeBoxNotOverTheNextButton) {
    Finestra f;
    f.window->resize(400, 80);
    QLineEdit* box = f.box({0, 0, 400, 52});
    QPushButton* middle = f.button(QStringLiteral("Cancella registrazione"), {140, 54, 60, 24});
    const std::vector<QPushButton*> row = {f.button(QStringLiteral("Registra"), {0, 54, 138, 24}), middle,
                                           f.button(QStringLiteral("Annulla"), {202, 54, 60, 24})};
    f.show();
    pointAt(middle);
    QLabel* hint = f.hints[0];  // the middle button's, made first
    ASSERT_TRUE(hint->isVisible());
    for (const QPushButton* other : row)
        EXPECT_FALSE(onScreen(hint).intersects(onScreen(other))) << other->objectName().toStdString();
    EXPECT_TRUE(onScreen(hint).intersects(onScreen(box)));
    EXPECT_TRUE(f.window->rect().contains(hint->geometry()));
}

}  // namespace
}  // namespace vestaro::test
