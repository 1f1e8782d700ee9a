/*
 * Asks for a pair of dates or for one name from a list, in a small modal dialog with one confirm
 * button. The mode given to the constructor picks the texts, the horizontal position and which
 * controls go into the grid. Salva_Click() is the one place that sets confermato_, so a caller
 * tests that flag first and then reads periodo() in period mode or voce() in the other two.
 */
#include "agenda/Periodo.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "agenda/controlli_agenda.h"
#include "app/MainMDI.h"
#include "app/date_picker.h"
#include "platform/runtime/clock.h"

namespace vestaro::agenda {

namespace {

const QColor kSfondo(0xE0, 0xE0, 0xE0);

struct Testi {
    const char* didascalia;
    const char* titolo;
    int sinistra;  // twips from the main window's left
};

Testi testi(Periodo::Modo modo, bool scadenze) {
    switch (modo) {
        case Periodo::kLuogo:
            return {"Indica il Luogo d'Incontro", "Seleziona il Luogo", 1700};
        case Periodo::kPersona:
            return {"Indica la persona all'incontro", "Seleziona la Persona", 3000};
        // Period mode lands here, the one mode where scadenze changes the caption.
        default:
            return {scadenze ? "Tutte le Scadenze in Agenda da ...  a ..."
                             : "Tutti gli Appuntamenti in Agenda da ...  a ...",
                    "Seleziona il Periodo", 360};
    }
}

}  // namespace

Periodo::Periodo(Modo modo, const QDate& dal, bool scadenze, const QStringList& voci, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      modo_(modo) {
    setObjectName(QStringLiteral("Periodo"));
    setModal(true);
    setFont(carattere_agenda(font()));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kSfondo);
    setPalette(colours);
    setAutoFillBackground(true);
    const Testi t = testi(modo, scadenze);
    setWindowTitle(QString::fromUtf8(t.titolo));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    Salva = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), QString(), this);
    Salva->setObjectName(QStringLiteral("Salva"));
    Salva->setAccessibleName(QStringLiteral("Conferma"));
    Salva->setFixedSize(px(375), px(375));
    connect(Salva, &QPushButton::clicked, this, &Periodo::Salva_Click);

    pnl_dadata = new DatePanel(this);
    pnl_dadata->setObjectName(QStringLiteral("pnl_dadata"));
    pnl_adata = new DatePanel(this);
    pnl_adata->setObjectName(QStringLiteral("pnl_adata"));
    LuogoLst = new QComboBox(this);
    LuogoLst->setObjectName(QStringLiteral("LuogoLst"));
    // Both sets of controls exist in either layout, one of them hidden, so periodo() and voce()
    // find their widgets in every mode.
    if (modo == kPeriodo) {
        for (DatePanel* panel : {pnl_dadata, pnl_adata}) panel->setFixedSize(px(1275), px(315));
        pnl_dadata->setDate(dal);
        // The period proposed runs from dal to today.
        pnl_adata->setDate(Clock::today());
        coppia_ = new DatePair(pnl_dadata, pnl_adata, this);
        grid->addWidget(pnl_dadata, 0, 0);
        grid->addWidget(pnl_adata, 0, 1);
        LuogoLst->hide();
    } else {
        LuogoLst->addItems(voci);
        // Filling an empty box selects its first entry; -1 undoes that, so an untouched list gives
        // an empty voce() and not the first name.
        LuogoLst->setCurrentIndex(-1);
        LuogoLst->setMinimumContentsLength(22);
        LuogoLst->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        // The list shows each name whole, however narrow the box.
        LuogoLst->view()->setMinimumWidth(LuogoLst->view()->sizeHintForColumn(0) + 24);
        grid->addWidget(LuogoLst, 0, 0, 1, 2);
        pnl_dadata->hide();
        pnl_adata->hide();
    }
    // Column 2 belongs to the button in both layouts, since the list spans columns 0 and 1 just as
    // the two dates fill them.
    grid->addWidget(Salva, 0, 2);
    SSPanel1 = new QLabel(QString::fromUtf8(t.didascalia), this);
    SSPanel1->setObjectName(QStringLiteral("SSPanel1"));
    SSPanel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    SSPanel1->setAlignment(Qt::AlignCenter);
    SSPanel1->setContentsMargins(4, 1, 4, 1);
    grid->addWidget(SSPanel1, 1, 0, 1, 3);
    carattere_a_tutti(this);
    setFixedSize(sizeHint().expandedTo(QSize(px(3630), px(1275))));
    if (const MainMDI* main = MainMDI::instance())
        move(main->geometry().topLeft() + QPoint(px(t.sinistra), px(4220)));
}

PeriodoAgenda Periodo::periodo() const { return {pnl_dadata->date(), pnl_adata->date()}; }

QString Periodo::voce() const { return LuogoLst->currentIndex() >= 0 ? LuogoLst->currentText() : QString(); }

// Nothing is checked here: with no name picked the dialog still confirms, and voce() returns an
// empty text. The flag is set before accept(), which closes the dialog and notifies listeners that
// may ask confermato().
void Periodo::Salva_Click() {
    confermato_ = true;
    accept();
}

}  // namespace vestaro::agenda
