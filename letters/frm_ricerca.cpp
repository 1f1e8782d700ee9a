/*
 * Runs text searches in a letter from a dialog that stays open between them. Each press of the
 * search button turns the check boxes into an options number and a start position, searches, and
 * leaves two results outside the dialog: the state of the repeat action and the record of the
 * search in ricerca_. Closing the dialog changes neither.
 */
#include "letters/frm_ricerca.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "letters/posizione.h"

namespace vestaro {

// The letter and the search record are held by reference and must outlive the dialog; ripetiTrova
// may be null.
frm_ricerca::frm_ricerca(QTextEdit& lettera, UltimaRicerca& ricerca, QAction* ripetiTrova, QWidget* editor)
    : QDialog(editor, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      lettera_(lettera),
      ricerca_(ricerca),
      ripetiTrova_(ripetiTrova),
      editor_(editor) {
    setObjectName(QStringLiteral("frm_ricerca"));
    setWindowTitle(QStringLiteral("Ricerca Testo"));

    auto* label = new QLabel(QStringLiteral("Trova:"), this);
    txt_ricerca = new QLineEdit(this);
    txt_ricerca->setObjectName(QStringLiteral("txt_ricerca"));
    label->setBuddy(txt_ricerca);
    chk_inizio = new QCheckBox(QStringLiteral("Ricerca dall'inizio"), this);
    chk_inizio->setObjectName(QStringLiteral("chk_inizio"));
    chk_inizio->setChecked(true);
    chk_intera = new QCheckBox(QStringLiteral("Parola intera"), this);
    chk_intera->setObjectName(QStringLiteral("chk_intera"));
    chk_maiuscole = new QCheckBox(QStringLiteral("Maiuscole/minuscole"), this);
    chk_maiuscole->setObjectName(QStringLiteral("chk_maiuscole"));
    cmd_ricerca = new QPushButton(QStringLiteral("&Ricerca"), this);
    cmd_ricerca->setObjectName(QStringLiteral("cmd_ricerca"));
    cmd_annulla = new QPushButton(QStringLiteral("&Annulla"), this);
    cmd_annulla->setObjectName(QStringLiteral("cmd_annulla"));
    // Enter closes the dialog unless the search button has the focus.
    cmd_annulla->setDefault(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(txt_ricerca, 0, 1);
    auto* checks = new QVBoxLayout;
    checks->addWidget(chk_inizio);
    checks->addWidget(chk_intera);
    checks->addWidget(chk_maiuscole);
    grid->addLayout(checks, 1, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmd_ricerca);
    buttons->addWidget(cmd_annulla);
    buttons->addStretch(1);
    grid->addLayout(buttons, 0, 2, 2, 1);
    // Room for about 30 average characters. It must be set before the size is fixed from sizeHint,
    // which takes it into account.
    txt_ricerca->setMinimumWidth(txt_ricerca->fontMetrics().averageCharWidth() * 30);
    setFixedSize(sizeHint());
    txt_ricerca->setFocus();

    connect(cmd_ricerca, &QPushButton::clicked, this, &frm_ricerca::cmd_ricerca_Click);
    connect(cmd_annulla, &QPushButton::clicked, this, &frm_ricerca::cmd_annulla_Click);
}

void frm_ricerca::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred on the letters window.
    centra_finestra(*this, editor_);
}

void frm_ricerca::cmd_ricerca_Click() {
    int opzioni = 0;
    // Each flag is added at most once, so the sum tells which boxes were ticked; 0 means neither.
    if (chk_intera->isChecked()) opzioni += kParolaIntera;
    if (chk_maiuscole->isChecked()) opzioni += kMaiuscole;
    int da = 0;
    if (chk_inizio->isChecked()) {
        // The tick serves one search: this one starts at 0, and later ones take their start from
        // the letter's selection until the user ticks it again.
        chk_inizio->setChecked(false);
    } else if (cercato_) {
        // Past the text the previous search found.
        da = lettera_.textCursor().selectionStart() + 1;
    } else {
        cercato_ = true;
        da = lettera_.textCursor().selectionStart();
    }
    const bool trovato = cerca_nella_lettera(lettera_, txt_ricerca->text(), da, opzioni);
    // Follows the latest search alone, so a miss disables an action that an earlier hit had
    // enabled.
    if (ripetiTrova_) ripetiTrova_->setEnabled(trovato);
    // Stored after a miss too. da is the position the search started from, not where the text was
    // found.
    ricerca_ = {txt_ricerca->text(), da, opzioni};
}

void frm_ricerca::cmd_annulla_Click() { reject(); }

}  // namespace vestaro
