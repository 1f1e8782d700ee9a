#include "app/families/calcolatrice.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "tests/support/application.h"
#include "tests/support/scripted_messages.h"

namespace vestaro::test {
namespace {

using Esito = StatoCalcolatrice::Esito;

// Presses keys on a calculator: digits, "." the decimal key, "C", "E" for CE, "%", and the
// operators "+", "-", "X", "/", "=". Returns what the last key left to say.
Esito premi(StatoCalcolatrice& calc, const QString& keys) {
    Esito esito = Esito::Fatto;
    for (const QChar key : keys) {
        esito = Esito::Fatto;
        if (key.isDigit())
            calc.cifra(QString(key));
        else if (key == u'.')
            calc.decimale();
        else if (key == u'C')
            calc.cancella();
        else if (key == u'E')
            calc.cancellaVoce();
        else if (key == u'%')
            esito = calc.percento();
        else
            esito = calc.operatore(QString(key));
    }
    return esito;
}

struct Case {
    const char* keys;
    const char* display;
    Esito esito;
};

void PrintTo(const Case& c, std::ostream* out) { *out << '"' << c.keys << '"'; }

class KeySequence : public ::testing::TestWithParam<Case> {};

TEST_P(KeySequence, ShowsItsDisplay) {
    const Case& c = GetParam();
    StatoCalcolatrice calc;
    EXPECT_EQ(premi(calc, QString::fromUtf8(c.keys)), c.esito) << c.keys;
    EXPECT_EQ(calc.display(), QString::fromUtf8(c.display)) << c.keys;
}

const Case kSequences[] = {
    // Failures first: the display keeps the first operand as it was typed, and the next keys work.
    {"5/0=", "5,", Esito::DivisionePerZero},
    {"5/0=+1=", "6", Esito::Fatto},
    {"5/0=2+1=", "3", Esito::Fatto},
    {"999999999X999999999=", "999999999,", Esito::TroppoGrande},
    {"999999999X999999999=C2+2=", "4", Esito::Fatto},
    {"99999999999999999999%", "99999999999999999999,", Esito::TroppoGrande},
    // Start, typing and the decimal mark.
    {"", "0", Esito::Fatto},
    {"53", "53,", Esito::Fatto},
    {"5.3", "5,3", Esito::Fatto},
    {"5.25", "5,25", Esito::Fatto},
    {".5", "0,5", Esito::Fatto},
    {"5..3", "5,3", Esito::Fatto},
    // The four operations, results written as the system writes numbers.
    {"12+3=", "15", Esito::Fatto},
    {"12+3==", "15", Esito::Fatto},
    {"6X7=", "42", Esito::Fatto},
    {"9-12=", "-3", Esito::Fatto},
    {"7/2=", "3,5", Esito::Fatto},
    {"1/3=", "0,333333333333333", Esito::Fatto},
    {".1+.2=", "0,3", Esito::Fatto},
    {"12+3=+1=", "16", Esito::Fatto},
    {"1+2+3=", "6", Esito::Fatto},
    {"2+3+", "5", Esito::Fatto},
    {"0X-5=", "0", Esito::Fatto},
    // Percent: the pending "%" multiplies.
    {"50%", "0,5", Esito::Fatto},
    {"200X10%=", "20", Esito::Fatto},
    // Minus signs where a number is expected.
    {"-5+2=", "-3", Esito::Fatto},
    {"5X-3=", "-15", Esito::Fatto},
    {"-.5X2=", "-1", Esito::Fatto},
    {"5--3=", "8", Esito::Fatto},
    {"5+-", "-", Esito::Fatto},
    {"-.5", "-0,5", Esito::Fatto},
    // C, CE and a new number after a result.
    {"12+3=C", "0", Esito::Fatto},
    {"12+3=C4", "4,", Esito::Fatto},
    {"12+3=C.", "0,", Esito::Fatto},
    {"12+34E", "0", Esito::Fatto},
    {"12+34E5=", "17", Esito::Fatto},
    {"12+3=4", "4,", Esito::Fatto},
    {"12+3=4+1=", "5", Esito::Fatto},
    {"12+3=45+5=", "50", Esito::Fatto},
};

INSTANTIATE_TEST_SUITE_P(Calcolatrice, KeySequence, ::testing::ValuesIn(kSequences),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // The keys spelled with letters: "12+3=" is "12P3Q".
                             QString name = QStringLiteral("k%1_").arg(info.index);
                             for (const QChar key : QString::fromUtf8(info.param.keys)) {
                                 const int at = QStringLiteral("+-X/=.%").indexOf(key);
                                 name += at < 0 ? key : QStringLiteral("PMXDQVR")[at];
                             }
                             return name.toStdString();
                         });

// A keypad in a window of its own, and the messages it shows.
class Keypad : public ::testing::Test {
protected:
    void SetUp() override { application(); }

    ScriptedMessages messages;
};

TEST_F(Keypad, DivisionByZeroShowsTheMessageAndKeepsTheFirstOperand) {
    Calcolatrice keypad;
    keypad.Number[8]->click();
    keypad.Operator[3]->click();  // "/"
    keypad.Number[0]->click();
    keypad.Operator[4]->click();  // "="
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text, "Impossibile dividere per zero");
    EXPECT_EQ(messages.last().style, msg::Exclamation);
    EXPECT_EQ(messages.last().title, "Calcolatrice");
    EXPECT_EQ(keypad.ReadOut->text(), "8,");

    keypad.Operator[3]->click();
    keypad.Number[2]->click();
    keypad.Operator[4]->click();
    EXPECT_EQ(keypad.ReadOut->text(), "4");
    EXPECT_EQ(messages.shown().size(), 1u);

    keypad.Cancel->click();
    keypad.Decimal->click();
    EXPECT_EQ(keypad.ReadOut->text(), "0,");
}

TEST_F(Keypad, AResultTooLargeShowsAMessageAndNoExponent) {
    Calcolatrice keypad;
    for (int i = 0; i < 8; ++i) keypad.Number[9]->click();
    keypad.Operator[2]->click();  // "X"
    for (int i = 0; i < 8; ++i) keypad.Number[9]->click();
    keypad.Operator[4]->click();
    EXPECT_EQ(messages.last().text, "Risultato troppo grande per la calcolatrice");
    EXPECT_EQ(keypad.ReadOut->text(), "99999999,");
}

TEST_F(Keypad, ThePhoneBookActsOnItsOperatorsCaptions) {
    std::unique_ptr<Calcolatrice> keypad(crea_calcolatrice("Phone", nullptr));
    ASSERT_EQ(keypad->Number[7]->objectName(), "Numero7");
    QStringList captions;
    for (QPushButton* key : keypad->Operator) captions << key->text();
    EXPECT_EQ(captions, (QStringList{"/", "+", "X", "-", "="}));
    keypad->Number[9]->click();
    keypad->Operator[0]->click();  // "/" in the phone book
    keypad->Number[2]->click();
    keypad->Operator[4]->click();
    EXPECT_EQ(keypad->ReadOut->text(), "4,5");

    std::unique_ptr<Calcolatrice> other(crea_calcolatrice("budget", nullptr));
    EXPECT_EQ(other->Number[7]->objectName(), "Number7");
    EXPECT_EQ(other->Operator[0]->text(), "+");
    EXPECT_EQ(other->ReadOut->text(), "0");
}

}  // namespace
}  // namespace vestaro::test
