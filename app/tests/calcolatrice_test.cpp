#include "app/families/calcolatrice.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "tests/support/application.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scripted_messages.h"

namespace vestaro {
namespace {

// Presses keys by a script: digits, "." decimal, "C" clear, "E" clear entry, "%", and the operators
// "+", "-", "X", "/", "=". Returns false when a key was refused as a division by zero.
bool press(StatoCalcolatrice& calc, const QString& keys) {
    bool divided = true;
    for (const QChar key : keys) {
        if (key.isDigit())
            calc.cifra(QString(key));
        else if (key == QLatin1Char('.'))
            calc.decimale();
        else if (key == QLatin1Char('C'))
            calc.cancella();
        else if (key == QLatin1Char('E'))
            calc.cancellaVoce();
        else if (key == QLatin1Char('%'))
            calc.percento();
        else
            divided = calc.operatore(QString(key)) && divided;
    }
    return divided;
}

TEST(Calcolatrice, KeysGiveThePocketCalculatorsDisplay) {
    struct Case {
        const char* keys;
        const char* display;
    };
    const Case cases[] = {
        {"", "0"},         {"53", "53,"},    {"5.25", "5,25"},   {"7/2=", "3,5"},
        {"12+3=", "15"},   {"12+3==", "15"}, {"200X10%=", "20"}, {"12+3=C", "0"},
        {"12+3=C.", "0,"}, {"12+3=4", "4,"}, {"12+3=4+1=", "5"}, {"12+34E5=", "17"},
        {"-5+3=", "-2"},   {"5X-3=", "-15"}, {"-.5X2=", "-1"},   {"1+2+3=", "6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        StatoCalcolatrice calc;
        EXPECT_TRUE(press(calc, QString::fromUtf8(c.keys)));
        EXPECT_EQ(calc.display(), c.display);
    }
}

TEST(Calcolatrice, DivisionByZeroIsRefusedAndShowsTheFirstOperandAsTyped) {
    StatoCalcolatrice calc;
    EXPECT_FALSE(press(calc, "5/0="));
    EXPECT_EQ(calc.display(), "5,");
    // The next number starts afresh.
    EXPECT_TRUE(press(calc, "2+1="));
    EXPECT_EQ(calc.display(), "3");
}

TEST(Calcolatrice, KeypadShowsTheDisplayAndTheDivisionByZeroMessage) {
    test::application();
    test::ScriptedMessages messages;
    Calcolatrice keypad;
    EXPECT_EQ(keypad.ReadOut->text(), "0");
    for (QPushButton* key : {keypad.Number[5], keypad.Operator[3], keypad.Number[0], keypad.Operator[4]})
        key->click();
    EXPECT_EQ(keypad.ReadOut->text(), "5,");
    EXPECT_EQ(messages.last().text, "Impossibile dividere per zero");
    EXPECT_EQ(messages.last().style, msg::Exclamation);
    EXPECT_EQ(messages.last().title, "Calcolatrice");
    keypad.Cancel->click();
    keypad.Decimal->click();
    EXPECT_EQ(keypad.ReadOut->text(), "0,");
}

}  // namespace
}  // namespace vestaro
