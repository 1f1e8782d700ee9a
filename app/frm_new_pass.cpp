#include "app/frm_new_pass.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/codice_accesso.h"
#include "app/sound_effects.h"
#include "platform/ui/messages.h"

namespace vestaro {

namespace {

const QString kTitoloCodice = QStringLiteral("Codice d'accesso a VESTARO R7");
const QString kTitoloAttenzione = QStringLiteral("ATTENZIONE!");

}  // namespace

frm_new_pass::frm_new_pass(QWidget* configuration, QLineEdit* target)
    : QDialog(configuration, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                                 Qt::WindowCloseButtonHint),
      target_(target) {
    setObjectName(QStringLiteral("frm_new_pass"));
    setWindowTitle(QStringLiteral("Nuovo Codice d'accesso"));
    setAttribute(Qt::WA_DeleteOnClose);
    layOut();
    centreOver(configuration);
}

void frm_new_pass::layOut() {
    auto* grid = new QGridLayout;
    const QString captions[2] = {QStringLiteral("Nuovo"), QStringLiteral("Ripeti Nuovo")};
    QFont code = font();
    code.setPointSize(12);
    code.setBold(true);
    for (int i = 0; i < 2; ++i) {
        txt_pass[i] = new QLineEdit(this);
        txt_pass[i]->setObjectName(QStringLiteral("txt_pass_%1").arg(i));
        txt_pass[i]->setMaxLength(kLunghezzaCodice);
        txt_pass[i]->setAlignment(Qt::AlignCenter);
        txt_pass[i]->setEchoMode(QLineEdit::Password);
        txt_pass[i]->setFont(code);
        txt_pass[i]->setStyleSheet(QStringLiteral("color: red; lineedit-password-character: 120;"));
        grid->addWidget(new QLabel(captions[i], this), i, 0);
        grid->addWidget(txt_pass[i], i, 1);
    }
    cmd_ok = new QPushButton(QStringLiteral("&OK"), this);
    cmd_ok->setObjectName(QStringLiteral("cmd_ok"));
    cmd_annulla = new QPushButton(QStringLiteral("&Annulla"), this);
    cmd_annulla->setObjectName(QStringLiteral("cmd_annulla"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmd_ok);
    buttons->addWidget(cmd_annulla);
    grid->addLayout(buttons, 2, 0, 1, 2);
    setLayout(grid);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmd_ok, &QPushButton::clicked, this, &frm_new_pass::ok);
    connect(cmd_annulla, &QPushButton::clicked, this, &frm_new_pass::annulla);
}

void frm_new_pass::centreOver(const QWidget* configuration) {
    adjustSize();
    if (!configuration) return;
    const QRect over = configuration->frameGeometry();
    move(over.left() + (over.width() - width()) / 2, over.top() + (over.height() - height()) / 2);
}

void frm_new_pass::ok() {
    const QString first = txt_pass[0]->text();
    const QString second = txt_pass[1]->text();
    if (first.isEmpty() || second.isEmpty()) {
        effetto_sonoro(QStringLiteral("MsgInfo"));
        msgBox(
            QStringList{QStringLiteral("Il Codice d'accesso deve essere ripetuto in tutte e due le caselle."),
                        QStringLiteral("Riprovare")},
            msg::Exclamation, kTitoloCodice);
        return;
    }
    if (first.size() != kLunghezzaCodice || second.size() != kLunghezzaCodice) {
        effetto_sonoro(QStringLiteral("MsgInfo"));
        msgBox(QStringList{QStringLiteral("Il Codice d'accesso deve avere la lunghezza di 6 caratteri"),
                           QStringLiteral("Riprovare")},
               msg::Exclamation, kTitoloCodice);
        return;
    }
    if (first != second) {
        effetto_sonoro(QStringLiteral("Soundba"));
        msgBox(QStringLiteral("Il Codice d'accesso digitato non è valido"), msg::Critical, kTitoloAttenzione);
        close();
        return;
    }
    effetto_sonoro(QStringLiteral("Pausa"));
    msgBox(QStringLiteral("Il nuovo Codice d'accesso è stato digitato e confermato correttamente"),
           msg::Exclamation, kTitoloAttenzione);
    if (target_) target_->setText(first);
    close();
}

void frm_new_pass::annulla() {
    effetto_sonoro(QStringLiteral("Soundba"));
    msgBox(QStringLiteral("Il Codice d'accesso esistente non è stato sostituito"), msg::Critical,
           kTitoloAttenzione);
    close();
}

}  // namespace vestaro
