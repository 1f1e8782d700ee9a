#include "app/families/calcolatrice.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <cmath>
#include <limits>

#include "platform/runtime/basic.h"
#include "platform/ui/messages.h"

namespace vestaro {

namespace {

const QString kMark = QStringLiteral(",");
const QString kNums = QStringLiteral("NUMS");
const QString kNeg = QStringLiteral("NEG");
const QString kMinus = QStringLiteral("-");

bool mostrabile(double value) {
    return std::isfinite(value) && std::fabs(value) < StatoCalcolatrice::kMassimo;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The keys' rules

StatoCalcolatrice::StatoCalcolatrice(QString percentWord) : percentWord_(std::move(percentWord)) {}

double StatoCalcolatrice::numero(const QString& text) {
    try {
        return basic::CDbl(text);
    } catch (const basic::BasicError& error) {
        if (error.code() == basic::BasicError::Code::Overflow)
            return text.trimmed().startsWith(kMinus) ? -std::numeric_limits<double>::infinity()
                                                     : std::numeric_limits<double>::infinity();
        return 0;
    }
}

double StatoCalcolatrice::valore(const Operando& operand) {
    if (const double* number = std::get_if<double>(&operand)) return *number;
    const QString& text = std::get<QString>(operand);
    return text.isEmpty() ? 0 : numero(text);
}

QString StatoCalcolatrice::testo(const Operando& operand) {
    if (const QString* text = std::get_if<QString>(&operand))
        return text->isEmpty() ? QStringLiteral("0") : *text;
    return basic::CStr(std::get<double>(operand));
}

void StatoCalcolatrice::cifra(const QString& digit) {
    if (ultimo_ != kNums) {
        display_ = kMark;
        decimale_ = false;
    }
    if (decimale_)
        display_ += digit;
    else
        display_ = display_.section(kMark, 0, 0) + digit + kMark;
    if (ultimo_ == kNeg) display_.prepend(kMinus);
    ultimo_ = kNums;
}

void StatoCalcolatrice::decimale() {
    if (ultimo_ == kNeg)
        display_ = QStringLiteral("-0,");
    else if (ultimo_ != kNums)
        display_ = QStringLiteral("0,");
    decimale_ = true;
    ultimo_ = kNums;
}

void StatoCalcolatrice::cancella() {
    display_ = QStringLiteral("0");
    op1_ = 0.0;
    op2_ = 0.0;
    decimale_ = false;
    numops_ = 0;
    ultimo_ = QStringLiteral("NONE");
    opflag_ = QStringLiteral(" ");
}

void StatoCalcolatrice::cancellaVoce() {
    display_ = QStringLiteral("0");
    decimale_ = false;
    ultimo_ = QStringLiteral("CE");
}

StatoCalcolatrice::Esito StatoCalcolatrice::percento() {
    const double value = numero(display_) / 100;
    // A number typed beyond the display's digits: the key is refused and nothing changes.
    if (!mostrabile(value)) return Esito::TroppoGrande;
    display_ = basic::CStr(value + 0.0);
    ultimo_ = percentWord_;
    opflag_ = QStringLiteral("%");
    ++numops_;
    decimale_ = true;
    return Esito::Fatto;
}

StatoCalcolatrice::Esito StatoCalcolatrice::operatore(const QString& key) {
    Esito esito = Esito::Fatto;
    const QString typed = display_;
    if (ultimo_ == kNums) ++numops_;
    switch (numops_) {
        case 0:
            // A leading minus for the first number.
            if (key == kMinus && ultimo_ != kNeg) {
                display_.prepend(kMinus);
                ultimo_ = kNeg;
            }
            break;
        case 1:
            op1_ = display_;
            // A minus where the second number is expected makes it negative.
            if (key == kMinus && ultimo_ != kNums && opflag_ != QLatin1String("=")) {
                display_ = kMinus;
                ultimo_ = kNeg;
            }
            break;
        case 2: {
            op2_ = typed;
            const double a = valore(op1_);
            const double b = valore(op2_);
            std::variant<std::monostate, double, QString> result;
            if (opflag_ == QLatin1String("+"))
                result = a + b;
            else if (opflag_ == QLatin1String("-"))
                result = a - b;
            else if (opflag_ == QLatin1String("X") || opflag_ == QLatin1String("%"))
                result = a * b;
            else if (opflag_ == QLatin1String("/") && b == 0)
                esito = Esito::DivisionePerZero;
            else if (opflag_ == QLatin1String("/"))
                result = a / b;
            else if (opflag_ == QLatin1String("="))
                result = typed;
            if (const double* number = std::get_if<double>(&result)) {
                if (mostrabile(*number))
                    op1_ = *number + 0.0;  // no "-0" on the display
                else
                    esito = Esito::TroppoGrande;
            } else if (const QString* text = std::get_if<QString>(&result)) {
                op1_ = *text;
            }
            display_ = testo(op1_);
            numops_ = 1;
            break;
        }
        default:
            break;
    }
    if (ultimo_ != kNeg) {
        ultimo_ = QStringLiteral("OPS");
        opflag_ = key;
    }
    return esito;
}

// ---------------------------------------------------------------------------------------------
// The keypad

Calcolatrice::Calcolatrice(QWidget* parent, const QString& percentWord, const QString& digitKeys,
                           const QStringList& operators)
    : QWidget(parent), state_(percentWord) {
    setObjectName(QStringLiteral("calcolatrice"));
    // A grey pocket calculator whatever the window it lies in: the area picture's style sheet would
    // reach the keys too.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral(
        "QWidget#calcolatrice { background-color: #C0C0C0; }"
        "QPushButton { background-color: #E0E0E0; color: black; font-size: 9pt; font-weight: bold;"
        " border: 2px outset #A0A0A0; }"
        "QPushButton:pressed { border-style: inset; }"
        "QLabel#ReadOut { background-color: #FFFFE0; color: black; font-size: 11pt; padding: 0px 2px;"
        " border: 2px inset #A0A0A0; }"));

    ReadOut = new QLabel(this);
    ReadOut->setObjectName(QStringLiteral("ReadOut"));
    ReadOut->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    ReadOut->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ReadOut->setFixedHeight(22);

    const auto key = [this](const QString& caption, const QString& name) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(name);
        // The keys never take the focus from the window's fields.
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumSize(24, 16);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        return button;
    };
    for (int i = 0; i < 10; ++i) {
        Number[i] = key(QString::number(i), digitKeys + QString::number(i));
        connect(Number[i], &QPushButton::clicked, this, [this, i] { Number_Click(i); });
    }
    for (int i = 0; i < 5; ++i) {
        Operator[i] = key(operators.value(i), QStringLiteral("Operator") + QString::number(i));
        connect(Operator[i], &QPushButton::clicked, this, [this, i] { Operator_Click(i); });
    }
    Decimal = key(QStringLiteral("."), QStringLiteral("Decimal"));
    connect(Decimal, &QPushButton::clicked, this, &Calcolatrice::Decimal_Click);
    Cancel = key(QStringLiteral("C"), QStringLiteral("Cancel"));
    connect(Cancel, &QPushButton::clicked, this, &Calcolatrice::Cancel_Click);
    CancelEntry = key(QStringLiteral("CE"), QStringLiteral("CancelEntry"));
    connect(CancelEntry, &QPushButton::clicked, this, &Calcolatrice::CancelEntry_Click);
    Percent = key(QStringLiteral("%"), QStringLiteral("Percent"));
    connect(Percent, &QPushButton::clicked, this, &Calcolatrice::Percent_Click);

    // The operators stand where a pocket calculator has them, whatever their index.
    const auto byCaption = [this](const char* caption) -> QPushButton* {
        for (QPushButton* button : Operator)
            if (button->text() == QLatin1String(caption)) return button;
        return nullptr;
    };
    auto* keys = new QGridLayout(this);
    keys->setContentsMargins(3, 3, 3, 3);
    keys->setSpacing(2);
    keys->addWidget(ReadOut, 0, 0, 1, 4);
    QPushButton* const rows[4][4] = {
        {Cancel, CancelEntry, Percent, byCaption("/")},
        {Number[7], Number[8], Number[9], byCaption("X")},
        {Number[4], Number[5], Number[6], byCaption("-")},
        {Number[1], Number[2], Number[3], byCaption("+")},
    };
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            if (rows[row][column]) keys->addWidget(rows[row][column], row + 1, column);
    keys->addWidget(Number[0], 5, 0, 1, 2);
    keys->addWidget(Decimal, 5, 2);
    if (QPushButton* equals = byCaption("=")) keys->addWidget(equals, 5, 3);

    mostra();
    hide();
}

void Calcolatrice::Number_Click(int index) {
    state_.cifra(Number[index]->text());
    mostra();
}

void Calcolatrice::Decimal_Click() {
    state_.decimale();
    mostra();
}

void Calcolatrice::Cancel_Click() {
    state_.cancella();
    mostra();
}

void Calcolatrice::CancelEntry_Click() {
    state_.cancellaVoce();
    mostra();
}

void Calcolatrice::Percent_Click() { mostra(state_.percento()); }

void Calcolatrice::Operator_Click(int index) { mostra(state_.operatore(Operator[index]->text())); }

void Calcolatrice::mostra(StatoCalcolatrice::Esito esito) {
    ReadOut->setText(state_.display());
    switch (esito) {
        case StatoCalcolatrice::Esito::DivisionePerZero:
            msgBox(QStringLiteral("Impossibile dividere per zero"), msg::Exclamation,
                   QStringLiteral("Calcolatrice"));
            break;
        case StatoCalcolatrice::Esito::TroppoGrande:
            msgBox(QStringLiteral("Risultato troppo grande per la calcolatrice"), msg::Exclamation,
                   QStringLiteral("Calcolatrice"));
            break;
        case StatoCalcolatrice::Esito::Fatto:
            break;
    }
}

// ---------------------------------------------------------------------------------------------
// The family

const std::array<MembroCalcolatrice, 5>& membri_calcolatrice() {
    static const std::array<MembroCalcolatrice, 5> members = {{
        {"Phone", "Numero", "OPS", {"/", "+", "X", "-", "="}},
        {"Agenda", "Number", "Ops", {"+", "-", "X", "/", "="}},
        {"budget", "Number", "Ops", {"+", "-", "X", "/", "="}},
        {"Home", "Number", "Ops", {"+", "-", "X", "/", "="}},
        {"assegni", "Number", "Ops", {"+", "-", "X", "/", "="}},
    }};
    return members;
}

Calcolatrice* crea_calcolatrice(const QString& finestra, QWidget* parent) {
    for (const MembroCalcolatrice& member : membri_calcolatrice()) {
        if (finestra != QLatin1String(member.finestra)) continue;
        QStringList operators;
        for (const char* caption : member.operatori) operators << QString::fromUtf8(caption);
        return new Calcolatrice(parent, QString::fromUtf8(member.percento), QString::fromUtf8(member.cifre),
                                operators);
    }
    return new Calcolatrice(parent);
}

void calcola(QWidget* keypad, QWidget* img_sfondo, QWidget* pctVideo) {
    if (pctVideo && !pctVideo->isHidden()) return;
    if (!keypad) return;
    const bool show = keypad->isHidden();
    keypad->setVisible(show);
    if (img_sfondo) img_sfondo->setVisible(!show);
}

}  // namespace vestaro
