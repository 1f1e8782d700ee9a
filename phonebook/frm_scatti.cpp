/*
 * Shows a running call count in a small window that stays on top, with seconds, units and amount
 * in labels and a short summary in the title while minimised. It computes nothing: the owner
 * pushes finished texts through the mostra_ methods. Minimising suspends the update of units and
 * amount, and ripristinata tells the owner when they can be shown again. chiusa announces that the
 * window is closing.
 */
#include "phonebook/frm_scatti.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace vestaro {

namespace {

// 2535 x 1695 twips.
constexpr int kLarghezza = 2535 / 15;
// At 96 dots per inch a pixel is 15 twips, so the two sizes come to 169 by 113 pixels.
constexpr int kAltezza = 1695 / 15;
constexpr double kPunti = 9.75;

const QString kContascatti = QStringLiteral("Contascatti");

QLabel* casella(const QString& nome, const QString& testo, const QString& colori, QWidget* parent) {
    auto* label = new QLabel(testo, parent);
    label->setObjectName(nome);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setStyleSheet(colori);
    QFont carattere = label->font();
    carattere.setPointSizeF(kPunti);
    label->setFont(carattere);
    return label;
}

}  // namespace

// WA_DeleteOnClose destroys the object once a close is accepted, so an owner must not use its
// pointer after that.
frm_scatti::frm_scatti(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frm_scatti"));
    setWindowTitle(kContascatti);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* fondo = new QGridLayout(this);
    fondo->setContentsMargins(0, 0, 0, 0);
    pnl_ContSca = new QFrame(this);
    pnl_ContSca->setObjectName(QStringLiteral("pnl_ContSca"));
    pnl_ContSca->setFrameStyle(QFrame::Panel | QFrame::Raised);
    fondo->addWidget(pnl_ContSca);
    auto* griglia = new QGridLayout(pnl_ContSca);
    griglia->setContentsMargins(4, 4, 4, 4);
    griglia->setSpacing(3);
    const QString titoli = QStringLiteral("background-color: #c0ffc0; color: #0000ff;");
    const QString valori = QStringLiteral("background-color: #008080; color: #00ffff;");
    const char* didascalie[] = {"Secondi", "Scatti", "Importo"};
    // Addresses of the members, so that the loop can store each new label in its field. The three
    // arrays run in parallel: reordering one alone would put a value beside the wrong caption.
    QLabel** caselle[] = {&Lbl_Sec, &Lbl_Sca, &lbl_imp};
    const char* nomi[] = {"Lbl_Sec", "Lbl_Sca", "lbl_imp"};
    for (int riga = 0; riga < 3; ++riga) {
        griglia->addWidget(casella(QString(), QString::fromUtf8(didascalie[riga]), titoli, pnl_ContSca), riga,
                           0);
        *caselle[riga] = casella(QString::fromUtf8(nomi[riga]), QString(), valori, pnl_ContSca);
        griglia->addWidget(*caselle[riga], riga, 1);
    }
    // Wide enough for an amount of millions of lire.
    lbl_imp->setMinimumWidth(lbl_imp->fontMetrics().horizontalAdvance(QStringLiteral("L. 99.999.999")) + 8);
    griglia->setColumnStretch(1, 1);
    cmd_aicona = new QPushButton(QStringLiteral("Riduci a icona"), pnl_ContSca);
    cmd_aicona->setObjectName(QStringLiteral("cmd_aicona"));
    connect(cmd_aicona, &QPushButton::clicked, this, &frm_scatti::cmd_aicona_Click);
    griglia->addWidget(cmd_aicona, 3, 0, 1, 2);
    // Comes last because sizeHint depends on the widgets and minimum widths set above. Each
    // dimension takes the larger of hint and constant, so larger fonts do not clip the content.
    setFixedSize(sizeHint().expandedTo(QSize(kLarghezza, kAltezza)));
}

void frm_scatti::mostra_secondi(const QString& secondi) { Lbl_Sec->setText(secondi); }

// The summary is stored before the state is tested, so a later minimise has current text to show.
// While minimised, the labels keep their old values until the owner calls again after
// ripristinata.
void frm_scatti::mostra_scatti(const QString& scatti, const QString& importo, const QString& ridotta) {
    ridotta_ = ridotta;
    if (isMinimized()) {
        setWindowTitle(ridotta_);
        return;
    }
    Lbl_Sca->setText(scatti);
    lbl_imp->setText(importo);
    setWindowTitle(kContascatti);
}

// Clearing the summary as well makes a minimised window fall back to the plain title at its next
// state change.
void frm_scatti::svuota_conteggio() {
    Lbl_Sca->clear();
    lbl_imp->clear();
    ridotta_.clear();
}

void frm_scatti::cmd_aicona_Click() { showMinimized(); }

// The state has already changed when this event arrives, so isMinimized gives the new one. Any
// state change that does not end minimised emits ripristinata, not just a restore from the icon.
void frm_scatti::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    if (isMinimized()) {
        setWindowTitle(ridotta_.isEmpty() ? kContascatti : ridotta_);
        return;
    }
    setWindowTitle(kContascatti);
    emit ripristinata();
}

// Emitted before the base class handles the event, while the window still exists, so that
// listeners can stop the count or drop their pointer.
void frm_scatti::closeEvent(QCloseEvent* event) {
    emit chiusa();
    QWidget::closeEvent(event);
}

}  // namespace vestaro
