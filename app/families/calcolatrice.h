#pragma once

#include <QString>
#include <QVariant>
#include <QWidget>
#include <array>

class QLabel;
class QPushButton;

namespace vestaro {

// The pocket calculator of an area window: four operations and percent on floating-point numbers,
// shown with the decimal comma. Its state is the window's own and changes only by its keys.
class StatoCalcolatrice {
public:
    // percentWord: what the percent key leaves as the last input ("Ops", or "OPS" in the phone book).
    explicit StatoCalcolatrice(QString percentWord = QStringLiteral("Ops"));

    // The display: "0" at start and after C or CE.
    const QString& display() const { return display_; }

    void cifra(const QString& digit);  // a digit key, by its caption
    void decimale();                   // ","
    void cancella();                   // "C": everything back to the start
    void cancellaVoce();               // "CE": the display only
    void percento();                   // "%"
    // An operator key by its caption ("+", "-", "X", "/", "="). False when it was asked to divide by
    // zero: the caller shows the message, the first operand stays as it was.
    bool operatore(const QString& key);

    // A display text as a number: the comma is the decimal mark, a trailing mark reads as a whole
    // number; a text that is no number (a lone "-") reads as 0.
    static double numero(const QVariant& operand);

private:
    QString percentWord_;
    QString display_ = QStringLiteral("0");
    QVariant op1_;  // the first operand as typed (a display text), then the running result (a number)
    QVariant op2_;  // the second operand as typed
    bool decimale_ = false;
    int numops_ = 0;
    QString ultimo_ = QStringLiteral("NONE");  // "NUMS", "NEG", "OPS", "Ops", "CE", "NONE"
    QString opflag_ = QStringLiteral(" ");
};

// The calculator's keypad: the read-out ReadOut and the keys Number(0..9), Decimal, Cancel,
// CancelEntry, Percent and Operator(0..4) ("+", "-", "X", "/", "=").
class Calcolatrice : public QWidget {
    Q_OBJECT

public:
    explicit Calcolatrice(QWidget* parent = nullptr, const QString& percentWord = QStringLiteral("Ops"));

    const StatoCalcolatrice& stato_calcolatrice() const { return state_; }

    QLabel* ReadOut = nullptr;
    std::array<QPushButton*, 10> Number{};
    QPushButton* Decimal = nullptr;
    QPushButton* Cancel = nullptr;
    QPushButton* CancelEntry = nullptr;
    QPushButton* Percent = nullptr;
    std::array<QPushButton*, 5> Operator{};

private:
    void Operator_Click(const QString& key);
    void mostra();

    StatoCalcolatrice state_;
};

}  // namespace vestaro
