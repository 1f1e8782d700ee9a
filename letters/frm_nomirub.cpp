/*
 * Builds the dialog that turns a phone-book entry into an address block and puts it into a letter.
 * The constructor lays out the controls, then loads the names, and selecting the first row already
 * runs mostra_blocco through the list's signal. A change of row or address type rebuilds blocco_,
 * which the panel shows and cmd_exp_Click inserts. The connection opened at loading stays in
 * rubrica_ for those later reads.
 */
#include "letters/frm_nomirub.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

#include "app/shared_state.h"
#include "app/sound_effects.h"
#include "letters/posizione.h"
#include "letters/testo_lettera.h"
#include "platform/dbase/connection.h"
#include "platform/dbase/db_error.h"
#include "platform/ui/messages.h"

namespace vestaro {

namespace {

// Geometry given in twips, laid out at 15 twips per pixel.
constexpr int px(int twips) { return twips / 15; }

constexpr int kWidth = 3285;
constexpr int kHeight = 5205;
constexpr int kMargin = 45;
constexpr int kListHeight = 2205;
constexpr int kBlockHeight = 1455;
constexpr int kInnerWidth = 3195;
constexpr int kFrameHeight = 795;
constexpr int kButtonWidth = 1500;
constexpr int kButtonHeight = 375;

const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

// Only the title hint is set, so the title bar has no close button. The letter is held by
// reference and must outlive the dialog.
frm_nomirub::frm_nomirub(QTextEdit& lettera, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), lettera_(lettera) {
    setObjectName(QStringLiteral("frm_nomirub"));
    setWindowTitle(QStringLiteral("Indirizzi "));
    layOut();
    carica();
}

frm_nomirub::~frm_nomirub() {
    // The list outlives this part of the dialog: its last changes of row rebuild nothing.
    disconnect(lst_nome, nullptr, this, nullptr);
}

void frm_nomirub::layOut() {
    setFixedSize(px(kWidth), px(kHeight));
    lst_nome = new QListWidget(this);
    lst_nome->setObjectName(QStringLiteral("lst_nome"));
    lst_nome->setGeometry(px(kMargin), px(kMargin), px(kInnerWidth), px(kListHeight));
    QPalette colours = lst_nome->palette();
    colours.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xC0));
    colours.setColor(QPalette::Text, QColor(0x00, 0x00, 0xFF));
    lst_nome->setPalette(colours);

    // top runs down the dialog in twips: 2295 for the panel, 3795 for the frame, 4680 for the
    // buttons.
    int top = kMargin + kListHeight + kMargin;
    pnl_sel = new QPlainTextEdit(this);
    pnl_sel->setObjectName(QStringLiteral("pnl_sel"));
    pnl_sel->setReadOnly(true);
    pnl_sel->setFocusPolicy(Qt::NoFocus);
    pnl_sel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnl_sel->setGeometry(px(kMargin), px(top), px(kInnerWidth), px(kBlockHeight));
    top += kBlockHeight + kMargin;

    auto* frame = new QGroupBox(QStringLiteral("Tipo Indirizzo"), this);
    frame->setObjectName(QStringLiteral("fra_indi"));
    frame->setGeometry(px(kMargin), px(top), px(kInnerWidth), px(kFrameHeight));
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(px(120), 0, px(120), px(45));
    opt_indi[0] = new QRadioButton(QStringLiteral("Lavoro"), frame);
    opt_indi[1] = new QRadioButton(QStringLiteral("Casa"), frame);
    for (int i = 0; i < 2; ++i) {
        opt_indi[i]->setObjectName(QStringLiteral("opt_indi(%1)").arg(i));
        row->addWidget(opt_indi[i], 0, Qt::AlignLeft);
        connect(opt_indi[i], &QRadioButton::toggled, this, [this](bool on) {
            // A switch fires toggled on both buttons; reacting only to the one turned on reads the
            // phone book once.
            if (on) mostra_blocco();
        });
    }
    // Fires toggled at once, so the list and pnl_sel must already exist; with no row yet, the
    // panel is left empty.
    opt_indi[0]->setChecked(true);
    top += kFrameHeight + 2 * kMargin;

    cmd_exp = new QPushButton(QStringLiteral("&Inserisci"), this);
    cmd_exp->setObjectName(QStringLiteral("cmd_exp"));
    cmd_annulla = new QPushButton(QStringLiteral("&Annulla"), this);
    cmd_annulla->setObjectName(QStringLiteral("cmd_annulla"));
    // One gap before, between and after the buttons: (3195 - 3000) / 3 = 65 twips, so they start
    // at 110 and 1675, pixels 7 and 111.
    const int gap = (kInnerWidth - 2 * kButtonWidth) / 3;
    cmd_exp->setGeometry(px(kMargin + gap), px(top), px(kButtonWidth), px(kButtonHeight));
    cmd_annulla->setGeometry(px(kMargin + 2 * gap + kButtonWidth), px(top), px(kButtonWidth),
                             px(kButtonHeight));
    // No button answers Enter; Esc is "&Annulla".
    for (QPushButton* b : {cmd_exp, cmd_annulla}) {
        // Push buttons in a QDialog start out auto-default, so clearing the default flag alone
        // would still let one of them take Enter.
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    connect(lst_nome, &QListWidget::currentRowChanged, this, &frm_nomirub::mostra_blocco);
    connect(lst_nome, &QListWidget::itemDoubleClicked, this, &frm_nomirub::cmd_exp_Click);
    connect(cmd_exp, &QPushButton::clicked, this, &frm_nomirub::cmd_exp_Click);
    connect(cmd_annulla, &QPushButton::clicked, this, &frm_nomirub::cmd_annulla_Click);
}

void frm_nomirub::carica() {
    try {
        rubrica_ = dbase::Connection::open(stato().dir_dbase);
        voci_ = voci_indirizzi(rubrica_);
    } catch (const dbase::DbError& error) {
        // Whichever call failed, the list stays empty and the dialog can still open after the
        // message.
        voci_.clear();
        effetto_sonoro(QStringLiteral("MsgInfo"));
        msgBox(error.message(), msg::Exclamation, QStringLiteral("Attenzione"));
    }
    // mostra_blocco uses the row number as an index into voci_, so the list must keep this order
    // and never be sorted.
    for (const VoceIndirizzo& voce : voci_) lst_nome->addItem(voce.nome);
    if (!voci_.empty()) lst_nome->setCurrentRow(0);
}

void frm_nomirub::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    centra_finestra(*this);
}

void frm_nomirub::mostra_blocco() {
    // Cleared first, so that no row, a missing record or a failed read empties the panel instead
    // of leaving the previous entry's block.
    blocco_.clear();
    const int row = lst_nome->currentRow();
    if (row >= 0 && row < int(voci_.size()) && rubrica_) {
        try {
            if (const auto scheda = scheda_indirizzo(rubrica_, voci_[std::size_t(row)]))
                blocco_ = blocco_indirizzo(*scheda,
                                           opt_indi[1]->isChecked() ? data::Block::Home : data::Block::Work);
        } catch (const dbase::DbError& error) {
            effetto_sonoro(QStringLiteral("MsgInfo"));
            msgBox(error.message(), msg::Exclamation, QStringLiteral("Attenzione"));
        }
    }
    // Only the panel's copy gets plain line feeds; blocco_ keeps CR LF for the insertion.
    QString shown = blocco_;
    shown.replace(kCrLf, QStringLiteral("\n"));
    pnl_sel->setPlainText(shown);
}

void frm_nomirub::cmd_exp_Click() {
    // The added CR LF closes the block's last line; with an empty block it is the whole text.
    const QString testo = blocco_ + kCrLf;
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setText(testo);
    inserisci_testo(lettera_, testo);
    accept();
}

void frm_nomirub::cmd_annulla_Click() { reject(); }

}  // namespace vestaro
