#include "app/frm_setloc.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <array>

#include "app/Inizio.h"
#include "app/MainMDI.h"
#include "app/db_utils.h"
#include "app/frmfile.h"
#include "app/pictures.h"
#include "app/settings.h"
#include "app/shared_state.h"
#include "app/sound_effects.h"

namespace vestaro {

namespace {

// The areas as the dialog knows them, in the rows of the configuration window.
struct AreaDialogo {
    const char* finestra;  // finestra_area
    const char* titolo;    // in the caption
    const char* chiave;    // [Suoni] and [Image] key
    QString SharedState::*musica;
    QString SharedState::*immagine;  // null: the area has no picture
};

constexpr std::array<AreaDialogo, 6> kAree = {{
    {"Phone", "Rubrica", "rubrica", &SharedState::suono_rubrica, &SharedState::immagine_rubrica},
    {"frm_editor", "Posta", "editor", &SharedState::suono_editor, nullptr},
    {"Agenda", "Agenda", "agenda", &SharedState::suono_agenda, &SharedState::immagine_agenda},
    {"budget", "Budget Familiare", "budget", &SharedState::suono_budget, &SharedState::immagine_budget},
    {"Home", "Bilancio Familiare", "bilancio", &SharedState::suono_bilancio, &SharedState::immagine_bilancio},
    {"assegni", "movimenti di danaro", "banca", &SharedState::suono_banca, &SharedState::immagine_banca},
}};

// A path is shown whole up to this many characters.
constexpr int kPercorsoMassimo = 20;

// The dialog's size and its preview, in pixels.
constexpr int kWidth = 440;
constexpr int kHeight = 230;
constexpr int kMargin = 8;

}  // namespace

frm_setloc::frm_setloc(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("frm_setloc"));
    setAttribute(Qt::WA_DeleteOnClose);
    layOut();
    Load();
}

void frm_setloc::layOut() {
    setFixedSize(kWidth, kHeight);
    const int frameWidth = (kWidth - 3 * kMargin) / 2;
    const int frameHeight = kHeight - 3 * kMargin - 30;

    fra_imm = new QGroupBox(QStringLiteral("Immagine"), this);
    fra_imm->setObjectName(QStringLiteral("fra_imm"));
    fra_imm->setGeometry(kMargin, kMargin, frameWidth, frameHeight);
    pnl_imm = new QLabel(fra_imm);
    pnl_imm->setObjectName(QStringLiteral("pnl_imm"));
    pnl_imm->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnl_imm->setGeometry(kMargin, 22, frameWidth - 2 * kMargin, 22);
    IMG_IMM = new QLabel(fra_imm);
    IMG_IMM->setObjectName(QStringLiteral("IMG_IMM"));
    IMG_IMM->setFrameStyle(QFrame::Box | QFrame::Plain);
    IMG_IMM->setScaledContents(true);
    IMG_IMM->setGeometry(kMargin, 50, frameWidth - 2 * kMargin, frameHeight - 50 - 38);
    cmd_imm = new QPushButton(QStringLiteral("File . . . "), fra_imm);
    cmd_imm->setObjectName(QStringLiteral("cmd_imm"));
    cmd_imm->setGeometry(kMargin, frameHeight - 34, frameWidth - 2 * kMargin, 26);

    fra_suoni = new QGroupBox(QStringLiteral("Suono"), this);
    fra_suoni->setObjectName(QStringLiteral("fra_suoni"));
    fra_suoni->setGeometry(2 * kMargin + frameWidth, kMargin, frameWidth, frameHeight);
    pnl_suono = new QLabel(fra_suoni);
    pnl_suono->setObjectName(QStringLiteral("pnl_suono"));
    pnl_suono->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnl_suono->setGeometry(kMargin, 22, frameWidth - 2 * kMargin, 22);
    cmd_prova = new QPushButton(QStringLiteral("&Prova"), fra_suoni);
    cmd_prova->setObjectName(QStringLiteral("cmd_prova"));
    cmd_prova->setGeometry(kMargin, frameHeight - 68, frameWidth - 2 * kMargin, 26);
    cmd_suono = new QPushButton(QStringLiteral("File . . . "), fra_suoni);
    cmd_suono->setObjectName(QStringLiteral("cmd_suono"));
    cmd_suono->setGeometry(kMargin, frameHeight - 34, frameWidth - 2 * kMargin, 26);

    cmd_ok = new QPushButton(QStringLiteral("&OK"), this);
    cmd_ok->setObjectName(QStringLiteral("cmd_ok"));
    cmd_annulla = new QPushButton(QStringLiteral("&Annulla"), this);
    cmd_annulla->setObjectName(QStringLiteral("cmd_annulla"));
    cmd_ok->setGeometry(kWidth - 2 * (kMargin + 100), kHeight - kMargin - 30, 100, 30);
    cmd_annulla->setGeometry(kWidth - kMargin - 100, kHeight - kMargin - 30, 100, 30);

    connect(cmd_ok, &QPushButton::clicked, this, &frm_setloc::cmd_ok_Click);
    connect(cmd_annulla, &QPushButton::clicked, this, &frm_setloc::cmd_annulla_Click);
    connect(cmd_prova, &QPushButton::clicked, this, &frm_setloc::cmd_prova_Click);
    connect(cmd_suono, &QPushButton::clicked, this, &frm_setloc::cmd_suono_Click);
    connect(cmd_imm, &QPushButton::clicked, this, &frm_setloc::cmd_imm_Click);

    predefinita_ = carica_immagine(stato().dir_picture + QStringLiteral("/vtr9.dib"));
    if (!predefinita_.isNull()) IMG_IMM->setPixmap(predefinita_);
}

QString frm_setloc::search_par() {
    SharedState& s = stato();
    area_ = -1;
    for (size_t i = 0; i < kAree.size(); ++i)
        if (s.finestra_area == QLatin1String(kAree[i].finestra)) area_ = int(i);
    if (area_ < 0) return {};
    const AreaDialogo& area = kAree[size_t(area_)];
    if (area.immagine) s.immagine_scelta = s.*area.immagine;
    s.suono_scelto = s.*area.musica;
    return QString::fromUtf8(area.titolo);
}

QString frm_setloc::search_path(const QString& path) { return cartella_di(path); }

QString frm_setloc::percorso_breve(const QString& path) {
    // One separator, the system's: a stored path may hold "\\" where the dialog adds "/".
    const QString lower = percorso_da_mostrare(path.toLower());
    if (lower.size() <= kPercorsoMassimo) return lower;
    const QString tail = lower.right(kPercorsoMassimo);
    return tail.startsWith(QDir::separator()) ? QStringLiteral("...") + tail
                                              : QStringLiteral("...") + QDir::separator() + tail;
}

void frm_setloc::Load() {
    SharedState& s = stato();
    s.immagine_scelta.clear();
    s.suono_scelto.clear();
    const QString title = search_par();
    if (area_ < 0) {
        QApplication::beep();
        return;
    }
    mostra_immagine();
    fra_suoni->setEnabled(!s.suono_scelto.isEmpty());
    pnl_suono->setText(percorso_breve(s.suono_scelto));
    // Only with a music file is the preview loaded: without one it keeps its own picture.
    if (!s.suono_scelto.isEmpty()) {
        if (s.immagine_scelta.isEmpty())
            IMG_IMM->clear();
        else if (const QPixmap picture = carica_immagine(s.immagine_scelta); !picture.isNull())
            IMG_IMM->setPixmap(picture);
    }
    setWindowTitle(QStringLiteral("Suoni & immagini di: ") + title);
}

void frm_setloc::mostra_immagine() {
    const QString& picture = stato().immagine_scelta;
    fra_imm->setEnabled(!picture.isEmpty());
    pnl_imm->setText(percorso_breve(picture));
}

void frm_setloc::mostra_suono() {
    const QString& music = stato().suono_scelto;
    fra_suoni->setEnabled(!music.isEmpty());
    pnl_suono->setText(percorso_breve(music));
}

void frm_setloc::cmd_prova_Click() { suona_file(stato().suono_scelto); }

void frm_setloc::cmd_suono_Click() {
    const SharedState& s = stato();
    frmfile chooser(frmfile::Modo::Suono, this);
    chooser.prepara(s.suono_scelto.toLower(), s.suono_scelto, {QStringLiteral("*.wav")});
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        chooser.move((screen->geometry().width() - chooser.width()) / 2, y());
    if (chooser.exec() == QDialog::Accepted) mostra_suono();
}

void frm_setloc::cmd_imm_Click() {
    const SharedState& s = stato();
    frmfile chooser(frmfile::Modo::Immagine, this);
    chooser.prepara(s.immagine_scelta, s.immagine_scelta,
                    {QStringLiteral("*.bmp"), QStringLiteral("*.dib"), QStringLiteral("*.wmf")});
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        chooser.move((screen->geometry().width() - chooser.width()) / 2, y());
    if (chooser.exec() != QDialog::Accepted) return;
    mostra_immagine();
    if (const QPixmap picture = carica_immagine(stato().immagine_scelta); !picture.isNull())
        IMG_IMM->setPixmap(picture);
}

void frm_setloc::cmd_ok_Click() {
    if (area_ < 0) {
        chiudi();
        return;
    }
    SharedState& s = stato();
    const AreaDialogo& area = kAree[size_t(area_)];
    const QString key = QString::fromUtf8(area.chiave);
    QList<ProfileEntry> entries{{QStringLiteral("Suoni"), key, s.suono_scelto}};
    if (area.immagine) entries.append({QStringLiteral("Image"), key, s.immagine_scelta});
    // A path the settings file cannot hold is told and nothing is written: the dialog stays open.
    if (!scrivi_impostazioni(entries)) return;
    s.*area.musica = s.suono_scelto;
    if (area.immagine) s.*area.immagine = s.immagine_scelta;
    if (Inizio* configuration = Inizio::aperto()) configuration->aggiorna_percorsi();
    riabilita_configurazione();
    chiudi();
}

void frm_setloc::cmd_annulla_Click() {
    riabilita_configurazione();
    // The main window stays disabled while the configuration window is open.
    if (!Inizio::aperto())
        if (MainMDI* main = MainMDI::instance()) main->setEnabled(true);
    chiudi();
}

void frm_setloc::reject() { cmd_annulla_Click(); }

void frm_setloc::riabilita_configurazione() {
    if (Inizio* configuration = Inizio::aperto()) {
        configuration->setEnabled(true);
        configuration->activateWindow();
        configuration->raise();
    }
}

void frm_setloc::chiudi() { QDialog::done(QDialog::Accepted); }

}  // namespace vestaro
