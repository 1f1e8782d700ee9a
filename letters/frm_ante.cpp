/*
 * Lets the user set the four margins and the orientation of a letter against a scaled drawing of
 * the printer's paper. The constructor builds the widgets, copies the margins out of the caller's
 * page and draws; after that each accepted arrow or orientation click changes the state and
 * redraws. disegna_pagina works out the page box and its scale, and dis_marg needs that scale, so
 * it runs second. The margins stay in the dialog's own copy until a confirm or a completed print
 * writes them to the caller's page, while the orientation is written there at once.
 */
#include "letters/frm_ante.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/stampa.h"
#include "app/suggerimento.h"
#include "letters/posizione.h"
#include "platform/runtime/basic.h"
#include "platform/ui/sound.h"

namespace vestaro {

namespace {

// Geometry given in twips, laid out at 15 twips per pixel.
constexpr int px(int twips) { return int(std::lround(twips / 15.0)); }

constexpr int kWidth = 7815;
constexpr int kHeight = 4080;
// The margins frame; the page is centred in the room to its right.
constexpr int kMargLeft = 60;
constexpr int kMargWidth = 3435;
constexpr int kMargHeight = 2040;
constexpr int kRowTop = 360;
// The rows start at 360, 780, 1200 and 1620; the last one ends at 1620 + 315 = 1935, inside the
// 2040 of the frame.
constexpr int kRowStep = 420;
constexpr int kOrientTop = 2160;
constexpr int kOrientHeight = 1260;
// The buttons at the bottom; the page's height is centred above their lower edge and 200 twips more.
constexpr int kButtonTop = 3540;
constexpr int kButtonHeight = 375;
constexpr int kButtonWidth = 495;
constexpr int kCentreLine = kButtonTop + kButtonHeight + 200;
// "Foglio di lavoro", holding the page box: the largest box that keeps clear of its caption.
constexpr int kSheetLeft = 3555;
constexpr int kSheetTop = 60;
// The middle of this group box, 3555 + 4200 / 2 = 5655, is also the middle of the room that
// disegna_pagina hands over: 3495 + 4320 / 2. Move one and the page is no longer centred in its
// frame.
constexpr int kSheetWidth = 4200;
constexpr int kSheetHeight = 3960;
const QSize kLargestPage(4080, 3595);

// The order is that of the row index i, of margini_ and of the arguments of dis_marg: left, right,
// top, bottom.
const char* const kRighe[] = {"Margine Sinistro", "Margine Destro", "Margine Superiore", "Margine Inferiore"};

QRect twips(int left, int top, int width, int height) {
    return QRect(px(left), px(top), px(width), px(height));
}

}  // namespace

// It keeps no value: each arrow is passed on as a signal, and the owner decides what a step means.
// The expanding size policy makes the two arrows share the height equally.
SpinButton::SpinButton(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    su = new QToolButton(this);
    su->setArrowType(Qt::UpArrow);
    su->setAccessibleName(QStringLiteral("Aumenta"));
    giu = new QToolButton(this);
    giu->setArrowType(Qt::DownArrow);
    giu->setAccessibleName(QStringLiteral("Diminuisci"));
    for (QToolButton* b : {su, giu}) {
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        column->addWidget(b);
    }
    connect(su, &QToolButton::clicked, this, &SpinButton::spinUp);
    connect(giu, &QToolButton::clicked, this, &SpinButton::spinDown);
}

// The widgets must exist and margini_ must be filled before opt_orient_Click runs, because that
// call draws the page with both.
frm_ante::frm_ante(QTextEdit& lettera, PaginaLettera& pagina, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      lettera_(lettera),
      pagina_(pagina) {
    setObjectName(QStringLiteral("frm_ante"));
    setWindowTitle(QStringLiteral("Anteprima di Stampa"));
    layOut();

    margini_ = {pagina_.margin_left, pagina_.margin_right, pagina_.margin_top, pagina_.margin_bottom};
    // The orientation kept is applied as its option's click applies it, the page drawn with it.
    const int orientation = pagina_.page_orientation == PageOrientation::Landscape ? 0 : 1;
    // setChecked does not emit clicked, so the handler is called by hand on the next line.
    opt_orient[std::size_t(orientation)]->setChecked(true);
    opt_orient_Click(orientation);
    for (int i = 0; i < 4; ++i) pnl_marg[std::size_t(i)]->setText(testo_margine(margini_[std::size_t(i)]));
}

void frm_ante::layOut() {
    // The children are placed at absolute positions, so the window cannot be resized.
    setFixedSize(px(kWidth), px(kHeight));

    fra_marg = new QGroupBox(QStringLiteral("Margini"), this);
    fra_marg->setObjectName(QStringLiteral("fra_marg"));
    fra_marg->setGeometry(twips(kMargLeft, kMargLeft, kMargWidth, kMargHeight));
    for (int i = 0; i < 4; ++i) {
        const int top = kRowTop + i * kRowStep;
        auto* label = new QLabel(QString::fromUtf8(kRighe[i]), fra_marg);
        label->setGeometry(twips(120, top, 1860, 315));
        // A reference to the array's slot, so that the assignment below stores the new label in
        // pnl_marg; spin does the same for spin_marg.
        QLabel*& panel = pnl_marg[std::size_t(i)];
        panel = new QLabel(fra_marg);
        panel->setObjectName(QStringLiteral("pnl_marg(%1)").arg(i));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setAlignment(Qt::AlignCenter);
        panel->setGeometry(twips(2040, top, 900, 315));
        label->setBuddy(panel);
        SpinButton*& spin = spin_marg[std::size_t(i)];
        spin = new SpinButton(fra_marg);
        spin->setObjectName(QStringLiteral("spin_marg(%1)").arg(i));
        // The arrows are 375 high against the row's 315, so they start (375 - 315) / 2 = 30 higher
        // to stay centred on it.
        spin->setGeometry(twips(3000, top - 30, 315, 375));
        connect(spin, &SpinButton::spinUp, this, [this, i] { spin_marg_SpinUp(i); });
        connect(spin, &SpinButton::spinDown, this, [this, i] { spin_marg_SpinDown(i); });
    }

    fra_orient = new QGroupBox(QStringLiteral("Orientamento "), this);
    fra_orient->setObjectName(QStringLiteral("fra_orient"));
    fra_orient->setGeometry(twips(kMargLeft, kOrientTop, kMargWidth, kOrientHeight));
    auto* options = new QVBoxLayout(fra_orient);
    // "Verticale" comes first on screen but has index 1; the loop below adds 1 and then 0, and
    // opt_orient_Click reads the index as 0 for landscape.
    opt_orient[1] = new QRadioButton(QStringLiteral("Verticale"), fra_orient);
    opt_orient[0] = new QRadioButton(QStringLiteral("Orizzontale"), fra_orient);
    for (int index : {1, 0}) {
        QRadioButton* option = opt_orient[std::size_t(index)];
        option->setObjectName(QStringLiteral("opt_orient(%1)").arg(index));
        options->addWidget(option, 0, Qt::AlignLeft);
        connect(option, &QRadioButton::clicked, this, [this, index] { opt_orient_Click(index); });
    }

    SSFrame1 = new QGroupBox(QStringLiteral("Foglio di lavoro"), this);
    SSFrame1->setObjectName(QStringLiteral("SSFrame1"));
    SSFrame1->setGeometry(twips(kSheetLeft, kSheetTop, kSheetWidth, kSheetHeight));
    // The page box is a child of the group box, and the printable area a child of the page box, so
    // each is positioned relative to its parent and not to the dialog.
    pct_page = new QFrame(SSFrame1);
    pct_page->setObjectName(QStringLiteral("pct_page"));
    pct_page->setFrameStyle(QFrame::Box | QFrame::Plain);
    // Without this the frame would not paint its own Window colour over its parent's background.
    pct_page->setAutoFillBackground(true);
    QPalette page = pct_page->palette();
    page.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xC0));
    page.setColor(QPalette::WindowText, Qt::black);
    pct_page->setPalette(page);
    pct_work = new QFrame(pct_page);
    pct_work->setObjectName(QStringLiteral("pct_work"));
    pct_work->setFrameStyle(QFrame::Box | QFrame::Plain);
    pct_work->setAutoFillBackground(true);
    QPalette work = pct_work->palette();
    // A child takes over its parent's palette, so the area would otherwise have the page's tint
    // and not stand out from it.
    work.setColor(QPalette::Window, work.color(QPalette::Base));
    pct_work->setPalette(work);

    const std::pair<QPushButton**, QStyle::StandardPixmap> buttons[] = {
        {&cmd_ok, QStyle::SP_DialogApplyButton},
        {&cmd_stampa, QStyle::SP_FileDialogDetailedView},
        {&cmd_annulla, QStyle::SP_DialogCancelButton},
    };
    const char* const names[] = {"cmd_ok", "cmd_stampa", "cmd_annulla"};
    const char* const hints[] = {" Conferma ", " Stampa ", " Annulla "};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(style()->standardIcon(buttons[i].second), QString(), this);
        b->setObjectName(QString::fromUtf8(names[i]));
        b->setAccessibleName(QString::fromUtf8(hints[i]).trimmed());
        // Kept on the button itself, where eventFilter reads it back when the mouse enters.
        b->setProperty("suggerimento", QString::fromUtf8(hints[i]));
        // In a dialog push buttons are auto-default unless told otherwise, and Enter could then
        // press one of them.
        b->setAutoDefault(false);
        // The left edges fall at 60, 615 and 1170.
        b->setGeometry(twips(kMargLeft + i * (kButtonWidth + 60), kButtonTop, kButtonWidth, kButtonHeight));
        b->installEventFilter(this);
        *buttons[i].first = b;
    }
    connect(cmd_ok, &QPushButton::clicked, this, &frm_ante::cmd_ok_Click);
    connect(cmd_stampa, &QPushButton::clicked, this, &frm_ante::cmd_stampa_Click);
    connect(cmd_annulla, &QPushButton::clicked, this, &frm_ante::cmd_annulla_Click);

    ipertesto = etichetta_suggerimento(QStringLiteral("ipertesto"), this);
}

void frm_ante::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    centra_finestra(*this);
}

// Shows the hint when the mouse enters one of the three buttons and then passes the event on, so
// the button still reacts to it.
bool frm_ante::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == cmd_ok || watched == cmd_stampa || watched == cmd_annulla) &&
        event->type() == QEvent::Enter)
        mostra_suggerimento(ipertesto, static_cast<QWidget*>(watched),
                            watched->property("suggerimento").toString());
    return QDialog::eventFilter(watched, event);
}

// The paper is asked of the print surface on each call, since the orientation or the printer may
// have changed since the last drawing. It also renews disegno_.scala, so a dis_marg call must
// follow or the area stays at the old scale.
void frm_ante::disegna_pagina() {
    const QSizeF carta = printSurface().pageGeometry().paper;
    disegno_ = disegno_pagina(
        carta, QRect(kMargLeft + kMargWidth, 0, kWidth - (kMargLeft + kMargWidth), kCentreLine),
        kLargestPage);
    const QRect& box = disegno_.pagina;
    // The drawing is in twips of the dialog; taking off the group box's corner turns it into that
    // parent's coordinates.
    pct_page->setGeometry(twips(box.left() - kSheetLeft, box.top() - kSheetTop, box.width(), box.height()));
}

void frm_ante::dis_marg(int sinistro, int destro, int alto, int basso) {
    area_ = area_disegno(printSurface().pageGeometry().paper, disegno_.scala, sinistro, destro, alto, basso);
    // Margins that leave no room give an empty area: the frame is hidden and its last geometry
    // left as it was.
    pct_work->setVisible(!area_.isEmpty());
    if (!area_.isEmpty())
        pct_work->setGeometry(twips(area_.left(), area_.top(), area_.width(), area_.height()));
}

// Steps row i by one, with verso 1 for up and -1 for down. The figure is read back from the panel,
// so its text must begin with the number followed by a space: "20 mm" gives 20, and with a 5 mm
// step up it becomes "25 mm".
void frm_ante::passo(int i, int verso) {
    QLabel* panel = pnl_marg[std::size_t(i)];
    const double mm = basic::Val(panel->text().section(QLatin1Char(' '), 0, 0));
    // The value is tested before the step, so at a limit there is a beep and neither the panel nor
    // the margin changes.
    if ((verso < 0 && mm <= kMinimoMm) || (verso > 0 && mm >= kMassimoMm)) {
        soundService().beep();
        return;
    }
    panel->setText(QString::number(int(mm) + verso * kPassoMm) + QStringLiteral(" mm"));
    // The margin in twips moves by its own step and is not recomputed from the panel, so twips the
    // text does not show are kept.
    margini_[std::size_t(i)] += verso * kPassoTwips;
    dis_marg(margini_[0], margini_[1], margini_[2], margini_[3]);
}

void frm_ante::spin_marg_SpinDown(int i) { passo(i, -1); }

void frm_ante::spin_marg_SpinUp(int i) { passo(i, 1); }

void frm_ante::opt_orient_Click(int index) {
    const PageOrientation orientation = index == 0 ? PageOrientation::Landscape : PageOrientation::Portrait;
    // The surface is turned before the drawing, because disegna_pagina reads the paper from it.
    printSurface().setOrientation(orientation);
    pagina_.page_orientation = orientation;
    disegna_pagina();
    dis_marg(margini_[0], margini_[1], margini_[2], margini_[3]);
}

// A copy of the caller's page with the working margins put in; the orientation needs no copying,
// as opt_orient_Click has already stored it.
PaginaLettera frm_ante::lavoro() const {
    PaginaLettera pagina = pagina_;
    pagina.margin_left = margini_[0];
    pagina.margin_right = margini_[1];
    pagina.margin_top = margini_[2];
    pagina.margin_bottom = margini_[3];
    return pagina;
}

void frm_ante::cmd_ok_Click() {
    const PaginaLettera pagina = lavoro();
    // area_lettera takes left, top, right, bottom, unlike dis_marg. An empty area warns and leaves
    // the dialog open, with pagina_ untouched.
    if (area_lettera(pagina.margin_left, pagina.margin_top, pagina.margin_right, pagina.margin_bottom)
            .isEmpty()) {
        avvisa_margini();
        return;
    }
    pagina_ = pagina;
    accept();
    // Uses the margins just stored, so it must come after the assignment to pagina_.
    imposta_rtf_stampante(lettera_, pagina_.margin_left, pagina_.margin_right);
}

void frm_ante::cmd_stampa_Click() {
    const PaginaLettera pagina = lavoro();
    // The letter is printed from the working copy; any result but Stampata keeps the dialog open
    // and the caller's margins unchanged.
    if (stampa_lettera(*lettera_.document(), pagina) != EsitoStampa::Stampata) {
        // Another printer may have another paper.
        disegna_pagina();
        dis_marg(margini_[0], margini_[1], margini_[2], margini_[3]);
        return;
    }
    pagina_ = pagina;
    accept();
}

// Nothing has to be put back: the margins changed so far are in margini_, which goes with the
// dialog.
void frm_ante::cmd_annulla_Click() { reject(); }

}  // namespace vestaro
