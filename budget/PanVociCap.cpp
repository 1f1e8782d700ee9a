#include "budget/PanVociCap.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "app/cp1252_validator.h"
#include "app/errori.h"
#include "app/families/aiuto_contestuale.h"
#include "app/families/visore_pagine.h"
#include "app/sound_effects.h"
#include "app/suggerimento.h"
#include "app/table_handles.h"
#include "budget/vista_mese.h"
#include "platform/dbase/db_error.h"
#include "platform/ui/messages.h"

namespace vestaro {

namespace {

constexpr int kHelpPanel = 26;
constexpr int kNameLength = 25;
const QColor kRefused(0, 255, 255);

const char* const kHints[] = {" Registra ", " Cancella ", " Annulla "};

}  // namespace

PanVociCap::PanVociCap(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("PanVociCap"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAutoFillBackground(true);
    setMouseTracking(true);
    installEventFilter(this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 4, 6, 6);
    column->setSpacing(4);
    caption = new QLabel(this);
    caption->setObjectName(QStringLiteral("caption"));
    caption->setAlignment(Qt::AlignCenter);
    caption->setMouseTracking(true);
    caption->installEventFilter(this);
    column->addWidget(caption);

    ListVox = new QListWidget(this);
    ListVox->setObjectName(QStringLiteral("ListVox"));
    ListVox->setMouseTracking(true);
    ListVox->viewport()->setMouseTracking(true);
    ListVox->viewport()->installEventFilter(this);
    connect(ListVox, &QListWidget::itemClicked, this, &PanVociCap::ListVox_Click);
    column->addWidget(ListVox, 1);

    vox = new QLineEdit(this);
    vox->setObjectName(QStringLiteral("vox"));
    vox->setMaxLength(kNameLength);
    vox->setValidator(new ValidatoreCp1252(vox));
    vox->installEventFilter(this);
    column->addWidget(vox);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    const QStyle::StandardPixmap icons[] = {QStyle::SP_DialogSaveButton, QStyle::SP_TrashIcon,
                                            QStyle::SP_DialogCloseButton};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QPushButton(style()->standardIcon(icons[i]), QString(), this);
        button->setObjectName(QStringLiteral("vox_cmd%1").arg(i));
        button->setAccessibleName(QString::fromUtf8(kHints[i]).trimmed());
        button->setMouseTracking(true);
        button->installEventFilter(this);
        connect(button, &QPushButton::clicked, this, [this, i] { vox_cmd_Click(i); });
        buttons->addWidget(button);
        vox_cmd[size_t(i)] = button;
    }
    buttons->addStretch();
    column->addLayout(buttons);

    ipertesvox = etichetta_suggerimento(QStringLiteral("ipertesvox"), this);
    hide();
}

PanVociCap::~PanVociCap() = default;

data::ChartKind PanVociCap::tipo() const {
    return modo_piano_ == 1 ? data::ChartKind::Chapter : data::ChartKind::Item;
}

void PanVociCap::loadfrm(int modo) {
    modo_piano_ = modo == 1 ? 1 : 0;
    caption->setText(modo_piano_ == 1 ? QStringLiteral("CAPITOLI") : QStringLiteral("VOCI"));
    show();
    raise();
    loadvox();
}

void PanVociCap::loadvox() {
    ListVox->clear();
    try {
        for (const QString& name : nomi_piano(tabelle().db_piano, modo_piano_ == 1))
            if (!name.isEmpty()) ListVox->addItem(name);
    } catch (const dbase::DbError& error) {
        // A chart that cannot be read is no empty one: the user is told why.
        avvisa_errore(error);
    }
}

void PanVociCap::updcap() { aggiungi(); }
void PanVociCap::updvox() { aggiungi(); }

void PanVociCap::aggiungi() {
    const QString name = vox->text();
    bool listed = false;
    for (int i = 0; i < ListVox->count() && !listed; ++i)
        listed = ListVox->item(i)->text().toLower() == name.toLower();
    if (!listed) {
        try {
            data::addChartName(tabelle().db_piano, name, tipo());
        } catch (const dbase::DbError& error) {
            msgBox(error.message(), msg::Critical);
        }
    }
    loadvox();
}

void PanVociCap::Deletevox() {
    if (msgBox(modo_piano_ == 1 ? QStringLiteral("Si vuole eliminare il capitolo dall'elenco")
                                : QStringLiteral("Si vuole eliminare la voce dall'elenco"),
               msg::YesNo + msg::Question, QStringLiteral(" Attenzione : Bilancio Familiare")) != msg::Yes)
        return;
    try {
        data::removeChartName(tabelle().db_piano, vox->text(), tipo());
    } catch (const dbase::DbError& error) {
        msgBox(error.message(), msg::Critical);
    }
    loadvox();
    vox->clear();
}

void PanVociCap::rifiuta_nome(bool cancellazione) {
    effetto_sonoro(QStringLiteral("MsgInfo"));
    const QString kind = modo_piano_ == 1 ? QStringLiteral("Capitolo o caratteri nulli a inizio Capitolo")
                                          : QStringLiteral("Voce o caratteri nulli a inizio Voce");
    msgBox(kind + (cancellazione ? QStringLiteral(" : cancellazione non consentita")
                                 : QStringLiteral(" : registrazione non consentita")),
           msg::Exclamation);
    QPalette colours = vox->palette();
    colours.setColor(QPalette::Base, kRefused);
    vox->setPalette(colours);
    vox->setFocus();
}

void PanVociCap::vox_cmd_Click(int index) {
    const QString name = vox->text();
    const bool nullo = name.isEmpty() || name.front() == QLatin1Char(' ');
    switch (index) {
        case 0:
            if (nullo)
                rifiuta_nome(false);
            else if (modo_piano_ == 1)
                updcap();
            else
                updvox();
            break;
        case 1:
            if (nullo)
                rifiuta_nome(true);
            else
                Deletevox();
            break;
        case 2:
            hide();
            emit chiuso();
            break;
    }
}

void PanVociCap::ListVox_Click(QListWidgetItem* item) {
    if (item) vox->setText(item->text());
}

bool PanVociCap::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == vox) {
        if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
            // The Delete key deletes the name at once, without the test of the button.
            Deletevox();
            return true;
        }
        if (type == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            vox->clear();
        if (type == QEvent::FocusOut) vox->setPalette(QPalette());
        return false;
    }
    if (type == QEvent::Enter || type == QEvent::MouseMove) {
        for (int i = 0; i < 3; ++i)
            if (watched == vox_cmd[size_t(i)]) {
                mostra_suggerimento(ipertesvox, vox_cmd[size_t(i)], QString::fromUtf8(kHints[i]));
                return false;
            }
        // A move over a button that the button leaves to the panel is no move off the button.
        const bool overButton =
            type == QEvent::MouseMove && watched == this &&
            std::any_of(vox_cmd.begin(), vox_cmd.end(), [event](const QPushButton* b) {
                return b->geometry().contains(static_cast<QMouseEvent*>(event)->position().toPoint());
            });
        if (!overButton && (watched == ListVox->viewport() || watched == this || watched == caption))
            ipertesvox->hide();
        if (watched == this || watched == caption) puntatore_aiuto(this);
    }
    if (type == QEvent::MouseButtonPress && (watched == this || watched == caption) &&
        aiuto_controllo(static_cast<QMouseEvent*>(event)->button(), kHelpPanel))
        return true;
    return QFrame::eventFilter(watched, event);
}

}  // namespace vestaro
