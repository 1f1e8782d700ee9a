#include "app/families/calcolatrice.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "platform/runtime/basic.h"
#include "platform/ui/messages.h"

namespace vestaro {

namespace {

const QString kNums = QStringLiteral("NUMS");
const QString kNeg = QStringLiteral("NEG");
const QString kMark = QStringLiteral(",");

}  // namespace

StatoCalcolatrice::StatoCalcolatrice(QString percentWord) : percentWord_(std::move(percentWord)) {}

double StatoCalcolatrice::numero(const QVariant& operand) {
    if (operand.typeId() == QMetaType::Double) return operand.toDouble();
    QString text = operand.toString().trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : 0;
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
    if (ultimo_ == kNeg) display_ = QLatin1Char('-') + display_;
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

void StatoCalcolatrice::percento() {
    display_ = basic::CStr(numero(display_) / 100);
    ultimo_ = percentWord_;
    opflag_ = QStringLiteral("%");
    ++numops_;
    decimale_ = true;
}

bool StatoCalcolatrice::operatore(const QString& key) {
    const QString typed = display_;
    bool divided = true;
    if (ultimo_ == kNums) ++numops_;
    switch (numops_) {
        case 0:
            if (key == QLatin1String("-") && ultimo_ != kNeg) {
                display_ = QLatin1Char('-') + display_;
                ultimo_ = kNeg;
            }
            break;
        case 1:
            op1_ = display_;
            if (key == QLatin1String("-") && ultimo_ != kNums && opflag_ != QLatin1String("=")) {
                display_ = QStringLiteral("-");
                ultimo_ = kNeg;
            }
            break;
        case 2: {
            op2_ = typed;
            const double a = numero(op1_);
            const double b = numero(op2_);
            if (opflag_ == QLatin1String("+")) {
                op1_ = a + b;
            } else if (opflag_ == QLatin1String("-")) {
                op1_ = a - b;
            } else if (opflag_ == QLatin1String("X") || opflag_ == QLatin1String("%")) {
                op1_ = a * b;
            } else if (opflag_ == QLatin1String("/")) {
                if (b == 0)
                    divided = false;
                else
                    op1_ = a / b;
            } else if (opflag_ == QLatin1String("=")) {
                op1_ = b;
            }
            display_ = op1_.typeId() == QMetaType::Double ? basic::CStr(op1_.toDouble()) : op1_.toString();
            numops_ = 1;
            break;
        }
    }
    if (ultimo_ != kNeg) {
        ultimo_ = QStringLiteral("OPS");
        opflag_ = key;
    }
    return divided;
}

Calcolatrice::Calcolatrice(QWidget* parent, const QString& percentWord)
    : QWidget(parent), state_(percentWord) {
    setObjectName(QStringLiteral("calcolatrice"));
    auto* keys = new QGridLayout(this);
    keys->setContentsMargins(0, 0, 0, 0);
    keys->setSpacing(2);
    ReadOut = new QLabel(this);
    ReadOut->setObjectName(QStringLiteral("ReadOut"));
    ReadOut->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    ReadOut->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ReadOut->setAutoFillBackground(true);
    keys->addWidget(ReadOut, 0, 0, 1, 4);

    const auto key = [this](const QString& caption, const QString& name) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(name);
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumSize(24, 18);
        return button;
    };
    for (int d = 0; d < 10; ++d) {
        Number[size_t(d)] = key(QString::number(d), QStringLiteral("Number%1").arg(d));
        connect(Number[size_t(d)], &QPushButton::clicked, this, [this, d] {
            state_.cifra(Number[size_t(d)]->text());
            mostra();
        });
    }
    const char* operators[] = {"+", "-", "X", "/", "="};
    for (int i = 0; i < 5; ++i) {
        Operator[size_t(i)] = key(QString::fromUtf8(operators[i]), QStringLiteral("Operator%1").arg(i));
        connect(Operator[size_t(i)], &QPushButton::clicked, this,
                [this, i] { Operator_Click(Operator[size_t(i)]->text()); });
    }
    Decimal = key(QStringLiteral("."), QStringLiteral("Decimal"));
    connect(Decimal, &QPushButton::clicked, this, [this] {
        state_.decimale();
        mostra();
    });
    Cancel = key(QStringLiteral("C"), QStringLiteral("Cancel"));
    connect(Cancel, &QPushButton::clicked, this, [this] {
        state_.cancella();
        mostra();
    });
    CancelEntry = key(QStringLiteral("CE"), QStringLiteral("CancelEntry"));
    connect(CancelEntry, &QPushButton::clicked, this, [this] {
        state_.cancellaVoce();
        mostra();
    });
    Percent = key(QStringLiteral("%"), QStringLiteral("Percent"));
    connect(Percent, &QPushButton::clicked, this, [this] {
        state_.percento();
        mostra();
    });

    QPushButton* const layout[5][4] = {
        {Number[7], Number[8], Number[9], Operator[3]}, {Number[4], Number[5], Number[6], Operator[2]},
        {Number[1], Number[2], Number[3], Operator[1]}, {Number[0], Decimal, Operator[4], Operator[0]},
        {Cancel, CancelEntry, Percent, nullptr},
    };
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 4; ++column)
            if (layout[row][column]) keys->addWidget(layout[row][column], row + 1, column);
    mostra();
}

void Calcolatrice::Operator_Click(const QString& key) {
    if (!state_.operatore(key))
        msgBox(QStringLiteral("Impossibile dividere per zero"), msg::Exclamation,
               QStringLiteral("Calcolatrice"));
    mostra();
}

void Calcolatrice::mostra() { ReadOut->setText(state_.display()); }

}  // namespace vestaro
