#include "app/frm_pass.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "app/codice_accesso.h"
#include "app/passo_lungo.h"
#include "app/pictures.h"
#include "app/program_end.h"
#include "app/ripristino.h"
#include "app/shared_state.h"
#include "app/sound_effects.h"
#include "platform/ui/messages.h"

namespace vestaro {

namespace {

const QString kTitoloCodice = QStringLiteral("Codice d'accesso a VESTARO R7");

// The window's size in pixels; the picture sits on the left at its own size, the controls beside it.
constexpr int kWidth = 600;
constexpr int kHeight = 240;
constexpr QRect kPicture(12, 30, 240, 180);
constexpr int kRight = 272;  // left edge of the controls

QLabel* label(QWidget* parent, const QString& text, int x, int y, int w, int h) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(x, y, w, h);
    return l;
}

}  // namespace

frm_pass::frm_pass(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frm_pass"));
    setWindowTitle(QStringLiteral("Accesso a Vestaro R7"));
    layOut();
    centreOnScreen();
    // This sound plays even with the sounds off.
    effetto_sonoro_sempre(QStringLiteral("\\Start"));
    pausa_eventi();
}

void frm_pass::layOut() {
    setFixedSize(kWidth, kHeight);
    // Colours by palette, not by style sheet: a palette stops at child windows, a style sheet would
    // reach every message box and dialog opened over the window.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0x20, 0x33, 0x4f));
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
    setAutoFillBackground(true);
    const QPixmap background = carica_immagine(stato().dir_picture + QStringLiteral("/vtr9.dib"));
    if (!background.isNull()) {
        QLabel* picture = label(this, {}, kPicture.x(), kPicture.y(), kPicture.width(), kPicture.height());
        picture->setObjectName(QStringLiteral("sfondo"));
        picture->setPixmap(background.scaled(kPicture.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        picture->setAlignment(Qt::AlignCenter);
    }

    // The program's name twice, a little apart, as a shadowed title.
    QFont title = font();
    title.setPointSize(22);
    title.setBold(true);
    for (const auto& [dx, colour] :
         {std::pair{3, QStringLiteral("#101828")}, std::pair{0, QStringLiteral("#e03020")}}) {
        QLabel* name = label(this, QStringLiteral("VESTARO R7"), kRight + dx, 14 + dx, 316, 45);
        name->setFont(title);
        name->setAlignment(Qt::AlignCenter);
        name->setStyleSheet(QStringLiteral("color: %1;").arg(colour));
    }

    label(this, QStringLiteral("Codice personale di accesso >"), kRight, 76, 200, 24);
    txt_pass = new QLineEdit(this);
    txt_pass->setObjectName(QStringLiteral("txt_pass"));
    txt_pass->setGeometry(kRight + 206, 76, 100, 24);
    txt_pass->setMaxLength(kLunghezzaCodice);
    txt_pass->setAlignment(Qt::AlignCenter);
    txt_pass->setEchoMode(QLineEdit::Password);
    txt_pass->setStyleSheet(QStringLiteral("lineedit-password-character: 120;"));  // "x"

    const QString captions[2] = {QStringLiteral("Recupero del Database storico"),
                                 QStringLiteral("Recupero del Database di lavoro")};
    for (int i = 1; i >= 0; --i) {
        Check1[i] = new QCheckBox(captions[i], this);
        Check1[i]->setObjectName(QStringLiteral("Check1_%1").arg(i));
        Check1[i]->setGeometry(kRight, 114 + (1 - i) * 28, 316, 24);
        connect(Check1[i], &QCheckBox::clicked, this, [this, i] { esclusivo(i); });
    }

    cmd_ok = new QPushButton(QStringLiteral("OK"), this);
    cmd_ok->setObjectName(QStringLiteral("cmd_ok"));
    cmd_ok->setGeometry(kRight + 40, 186, 100, 32);
    cmd_annulla = new QPushButton(QStringLiteral("Annulla"), this);
    cmd_annulla->setObjectName(QStringLiteral("cmd_annulla"));
    cmd_annulla->setGeometry(kRight + 170, 186, 100, 32);

    connect(cmd_ok, &QPushButton::clicked, this, &frm_pass::ok);
    connect(txt_pass, &QLineEdit::returnPressed, this, &frm_pass::ok);
    connect(cmd_annulla, &QPushButton::clicked, this, &frm_pass::annulla);
}

void frm_pass::centreOnScreen() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    }
}

void frm_pass::esclusivo(int index) {
    if (Check1[index]->isChecked()) Check1[1 - index]->setChecked(false);
}

void frm_pass::ok() {
    switch (verifica_codice_accesso(txt_pass->text(), tentativi_errati)) {
        case EsitoCodice::LunghezzaErrata:
            effetto_sonoro(QStringLiteral("MsgInfo"));
            msgBox(QStringList{QStringLiteral("Il Codice d'accesso deve avere la lunghezza di 6 caratteri."),
                               QStringLiteral("Riprovare")},
                   msg::Exclamation, kTitoloCodice);
            riprova();
            return;
        case EsitoCodice::Errato:
            effetto_sonoro(QStringLiteral("MsgInfo"));
            msgBox(QStringList{QStringLiteral("Il Codice d'accesso digitato non è corretto."),
                               QStringLiteral("Riprovare")},
                   msg::Exclamation, kTitoloCodice);
            riprova();
            return;
        case EsitoCodice::Negato:
            effetto_sonoro(QStringLiteral("Soundba"));
            msgBox(QStringList{QStringLiteral("Sono stati digitati 3 Codici d'accesso errati."),
                               QStringLiteral("Il permesso di accesso è NEGATO.")},
                   msg::Exclamation, QStringLiteral("Applicazione terminata"));
            termina_programma();
            return;
        case EsitoCodice::Accettato:
            break;
    }

    if (Check1[0]->isChecked() || Check1[1]->isChecked()) {
        if (!ripristino()) {
            Check1[1]->setChecked(false);
            return;
        }
    } else if (!cartella_con_file(stato().dir_dbase)) {
        effetto_sonoro(QStringLiteral("MsgInfo"));
        msgBox(QStringList{QStringLiteral("Non è presente il Database di Lavoro nel sistema."),
                           QStringLiteral("Occorre effettuare il ripristino del Database da floppy.")},
               msg::OkOnly + msg::Question, QStringLiteral("Attenzione!"));
        return;
    }
    close();
    emit accessoConsentito();
}

bool frm_pass::ripristino() {
    if (Check1[0]->isChecked()) return ripristina_database(Recupero::Storico);
    if (Check1[1]->isChecked()) return ripristina_database(Recupero::Lavoro);
    return false;
}

void frm_pass::riprova() {
    txt_pass->clear();
    txt_pass->setFocus();
}

void frm_pass::annulla() { termina_programma(); }

}  // namespace vestaro
