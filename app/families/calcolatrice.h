#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <variant>

class QLabel;
class QPushButton;

namespace vestaro {

// The pocket calculator of the area windows with a picture panel: four operations and percent on
// floating-point numbers, shown with the decimal comma, tied to no field of its window. Each window
// keeps its own state, set when the window loads and changed only by the keys.
class StatoCalcolatrice {
public:
    // What a key left for the user to read.
    enum class Esito {
        Fatto,             // nothing to say
        DivisionePerZero,  // "Impossibile dividere per zero"; the first operand stays
        TroppoGrande,      // a result the display cannot hold; the first operand stays
    };

    // percentWord: what the percent key leaves as the last input ("Ops", "OPS" in the phone book);
    // it is never compared, but it is the window's own.
    explicit StatoCalcolatrice(QString percentWord = QStringLiteral("Ops"));

    // The display: "0" at start and after C or CE; a number being typed ends with the mark ("53,").
    const QString& display() const { return display_; }

    void cifra(const QString& digit);     // a digit key, by its caption
    void decimale();                      // the decimal key
    void cancella();                      // "C": everything back to the start
    void cancellaVoce();                  // "CE": the display only
    Esito percento();                     // "%"
    Esito operatore(const QString& key);  // "+", "-", "X", "/", "=", by the key's caption

    // A display text as a number: the comma is the decimal mark and a trailing one reads as a whole
    // number. A text that is no number (a lone "-") reads as 0, one too long for a double as an
    // infinity (which no result lets onto the display).
    static double numero(const QString& text);

    // The largest magnitude a result may have: from 1E+15 on the system writes numbers with an
    // exponent, which the display does not show.
    static constexpr double kMassimo = 1e15;

private:
    // An operand: the display text as it was taken, or a result.
    using Operando = std::variant<QString, double>;
    static double valore(const Operando& operand);
    static QString testo(const Operando& operand);

    QString percentWord_;
    QString display_ = QStringLiteral("0");
    Operando op1_;           // first operand, then the running result; empty at start (reads as 0)
    Operando op2_;           // second operand
    bool decimale_ = false;  // digits now go after the mark
    int numops_ = 0;         // operands entered
    QString ultimo_ = QStringLiteral("NONE");  // kind of the last input: "NUMS", "NEG", "OPS", "CE"...
    QString opflag_ = QStringLiteral(" ");     // pending operator: " " none, "+", "-", "X", "/", "=", "%"
};

// The calculator's keypad: the display ReadOut and the keys Number(0..9) ("Numero" in the phone
// book), Decimal, Cancel ("C"), CancelEntry ("CE"), Percent ("%") and Operator(0..4). It starts
// hidden; calcola shows it over the area picture.
class Calcolatrice : public QWidget {
    Q_OBJECT

public:
    // percentWord, digitKeys and the operators' captions in index order are the window's own (see
    // the member table).
    explicit Calcolatrice(QWidget* parent = nullptr, const QString& percentWord = QStringLiteral("Ops"),
                          const QString& digitKeys = QStringLiteral("Number"),
                          const QStringList& operators = {QStringLiteral("+"), QStringLiteral("-"),
                                                          QStringLiteral("X"), QStringLiteral("/"),
                                                          QStringLiteral("=")});

    const StatoCalcolatrice& stato_calcolatrice() const { return state_; }

    QLabel* ReadOut = nullptr;
    std::array<QPushButton*, 10> Number{};
    QPushButton* Decimal = nullptr;
    QPushButton* Cancel = nullptr;
    QPushButton* CancelEntry = nullptr;
    QPushButton* Percent = nullptr;
    std::array<QPushButton*, 5> Operator{};

private:
    void Number_Click(int index);
    void Decimal_Click();
    void Cancel_Click();
    void CancelEntry_Click();
    void Percent_Click();
    void Operator_Click(int index);
    // Shows the display and, when the key left one, its message.
    void mostra(StatoCalcolatrice::Esito esito = StatoCalcolatrice::Esito::Fatto);

    StatoCalcolatrice state_;
};

// The member table: the window, the name of its digit keys, the word its percent key stores and
// the operators' captions in index order.
struct MembroCalcolatrice {
    const char* finestra;
    const char* cifre;
    const char* percento;
    std::array<const char*, 5> operatori;
};
const std::array<MembroCalcolatrice, 5>& membri_calcolatrice();

// The keypad of a member window, built with that window's names; the defaults for any other name.
Calcolatrice* crea_calcolatrice(const QString& finestra, QWidget* parent);

// "&Calcolatrice" and the toolbar key "calcola": shows the keypad in place of the area picture, or
// the picture in place of the keypad; nothing while a clip plays in the clip box. The calculator's
// state stays as it is either way. Any of the three may be null.
void calcola(QWidget* keypad, QWidget* img_sfondo, QWidget* pctVideo);

}  // namespace vestaro
