#include "app/frmfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "app/busy_pointer.h"
#include "app/db_utils.h"
#include "app/pictures.h"
#include "app/shared_state.h"
#include "app/sound_effects.h"
#include "platform/ui/messages.h"

namespace vestaro {

namespace {

constexpr int twips(int value) { return value / 15; }

// The window: 5500 x 3600 twips for a sound, 7630 x 3600 with the preview for a picture.
constexpr int kSoundWidth = 5500;
constexpr int kPictureWidth = 7630;
constexpr int kHeight = 3600;
constexpr int kMargin = 6;

// BASIC's error for a drive that cannot be read.
constexpr int kPerifericaNonDisponibile = 68;

const QString kFile = QStringLiteral("File: ");
// Room kept free at the strip's right end, in pixels.
constexpr int kTextPadding = 4;

QString nativo(const QString& path) { return QDir::toNativeSeparators(QDir::cleanPath(path)); }

}  // namespace

QList<frmfile::Unita> frmfile::unita() {
    const SharedState& s = stato();
    const Unita candidates[] = {
        {s.dir_floppy, QStringLiteral("a: [floppy]")},
        {s.dir_root, QStringLiteral("c: [installazione]")},
        {QDir::homePath(), QStringLiteral("~ [cartella personale]")},
        {QDir::rootPath(), QStringLiteral("/ [sistema]")},
    };
    QList<Unita> drives;
    for (const Unita& drive : candidates) {
        if (drive.folder.isEmpty()) continue;
        const QString folder = nativo(drive.folder);
        bool seen = false;
        for (const Unita& other : drives) seen = seen || other.folder == folder;
        if (!seen) drives.append({folder, drive.caption});
    }
    return drives;
}

frmfile::frmfile(Modo mode, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint), mode_(mode) {
    setObjectName(QStringLiteral("frmfile"));
    setModal(true);
    drives_ = unita();
    layOut();
}

void frmfile::layOut() {
    const bool picture = mode_ == Modo::Immagine;
    const int width = twips(picture ? kPictureWidth : kSoundWidth);
    const int height = twips(kHeight);
    setFixedSize(width, height);
    setWindowTitle(picture ? QStringLiteral("Scelta immagine") : QStringLiteral("Scelta suono"));

    pnl_file = new QLabel(kFile, this);
    pnl_file->setObjectName(QStringLiteral("pnl_file"));
    pnl_file->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnl_file->setGeometry(kMargin, kMargin, width - 2 * kMargin, 20);

    const int listsTop = 32;
    const int buttonsTop = height - kMargin - 28;
    const int listsHeight = buttonsTop - kMargin - listsTop;
    const int listsWidth = twips(kSoundWidth) - 3 * kMargin;
    const int fileWidth = listsWidth * 2 / 5;

    File1 = new QListWidget(this);
    File1->setObjectName(QStringLiteral("File1"));
    File1->setGeometry(kMargin, listsTop, fileWidth, listsHeight);
    connect(File1, &QListWidget::itemClicked, this, &frmfile::File1_Click);
    connect(File1, &QListWidget::currentRowChanged, this, &frmfile::File1_Click);
    connect(File1, &QListWidget::itemDoubleClicked, this, &frmfile::File1_DblClick);

    const int right = 2 * kMargin + fileWidth;
    const int rightWidth = listsWidth - fileWidth;
    Dir1 = new QListWidget(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setGeometry(right, listsTop, rightWidth, listsHeight - 30);
    connect(Dir1, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { Dir1_Change(item->data(Qt::UserRole).toString()); });

    Drive1 = new QComboBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->setGeometry(right, listsTop + listsHeight - 24, rightWidth, 24);
    for (const Unita& drive : drives_) Drive1->addItem(drive.caption, drive.folder);
    connect(Drive1, &QComboBox::activated, this, &frmfile::Drive1_Change);

    img_imm = new QLabel(this);
    img_imm->setObjectName(QStringLiteral("img_imm"));
    img_imm->setFrameStyle(QFrame::Box | QFrame::Plain);
    img_imm->setScaledContents(true);
    const int previewLeft = twips(kSoundWidth);
    img_imm->setGeometry(previewLeft, listsTop, width - previewLeft - kMargin, listsHeight - 30);
    opt_ante = new QCheckBox(QStringLiteral("&Anteprima"), this);
    opt_ante->setObjectName(QStringLiteral("opt_ante"));
    opt_ante->setChecked(true);
    opt_ante->setGeometry(previewLeft, listsTop + listsHeight - 24, width - previewLeft - kMargin, 24);
    connect(opt_ante, &QCheckBox::clicked, this, &frmfile::opt_ante_Click);
    img_imm->setVisible(picture);
    opt_ante->setVisible(picture);

    cmd_ok = new QPushButton(QStringLiteral("&OK"), this);
    cmd_ok->setObjectName(QStringLiteral("cmd_ok"));
    cmd_ann = new QPushButton(QStringLiteral("&Annulla"), this);
    cmd_ann->setObjectName(QStringLiteral("cmd_ann"));
    cmd_prova = new QPushButton(QStringLiteral("&Prova"), this);
    cmd_prova->setObjectName(QStringLiteral("cmd_prova"));
    cmd_prova->setVisible(!picture);
    int x = kMargin;
    for (QPushButton* button : {cmd_ok, cmd_ann, cmd_prova}) {
        button->setGeometry(x, buttonsTop, 90, 28);
        x += 90 + kMargin;
    }
    cmd_ok->setDefault(true);
    connect(cmd_ok, &QPushButton::clicked, this, &frmfile::cmd_ok_Click);
    connect(cmd_ann, &QPushButton::clicked, this, &frmfile::cmd_ann_Click);
    connect(cmd_prova, &QPushButton::clicked, this, &frmfile::cmd_prova_Click);
}

int frmfile::unita_di(const QString& path) const {
    // The drive whose folder holds the path most closely; the file system's root holds every path.
    const QString native = nativo(path);
    int best = -1;
    for (int i = 0; i < drives_.size(); ++i) {
        const QString& folder = drives_[i].folder;
        const bool holds =
            native == folder || folder == QDir::rootPath() || native.startsWith(folder + QDir::separator());
        if (holds && (best < 0 || folder.size() > drives_[best].folder.size())) best = i;
    }
    return best;
}

void frmfile::mostra_file(const QString& path) {
    file_ = path;
    // A path wider than the strip loses its middle, and is read whole in the strip's hint.
    const QString whole = kFile + percorso_da_mostrare(path);
    const int room = pnl_file->contentsRect().width() - 2 * pnl_file->margin() - kTextPadding;
    pnl_file->setText(pnl_file->fontMetrics().elidedText(whole, Qt::ElideMiddle, room));
    pnl_file->setToolTip(whole);
}

void frmfile::prepara(const QString& strip, const QString& path, const QStringList& patterns) {
    mostra_file(strip);
    patterns_ = patterns;
    QString folder = cartella_di(path);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        const int drive = unita_di(path);
        folder = drive >= 0 ? drives_[drive].folder : QDir::homePath();
    }
    Dir1_Change(folder);
    if (mode_ == Modo::Immagine) {
        const QString name = nome_file_di(path);
        for (int i = 0; i < File1->count(); ++i)
            if (File1->item(i)->text().compare(name, Qt::CaseInsensitive) == 0) {
                const QSignalBlocker quiet(File1);
                File1->setCurrentRow(i);
            }
    }
}

void frmfile::Drive1_Change() {
    const int chosen = Drive1->currentIndex();
    if (chosen < 0 || chosen >= drives_.size()) return;
    puntatore_attesa();
    const QFileInfo folder(drives_[chosen].folder);
    puntatore_normale();
    if (!folder.isDir() || !folder.isReadable()) {
        effetto_sonoro(QStringLiteral("Soundba"));
        msgBox(QStringLiteral("Errore") + QString::number(kPerifericaNonDisponibile) +
                   QStringLiteral(":Periferica non disponibile."),
               msg::Critical, QStringLiteral("errore di unità/direttori"));
        Drive1->setCurrentIndex(drive_);
        return;
    }
    Dir1_Change(drives_[chosen].folder);
}

void frmfile::Dir1_Change(const QString& folder) {
    folder_ = nativo(folder);
    drive_ = unita_di(folder_);
    {
        const QSignalBlocker quiet(Drive1);
        Drive1->setCurrentIndex(drive_);
    }

    // The folder list: the folders from the drive's down to this one, then this one's folders.
    Dir1->clear();
    QStringList chain;
    const QString top = drive_ >= 0 ? drives_[drive_].folder : QDir::rootPath();
    for (QDir dir(folder_);; dir.cdUp()) {
        chain.prepend(nativo(dir.absolutePath()));
        if (nativo(dir.absolutePath()) == top || dir.isRoot()) break;
    }
    int depth = 0;
    for (const QString& path : chain) {
        const QString name = path == top ? path : QFileInfo(path).fileName();
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + name, Dir1);
        item->setData(Qt::UserRole, path);
        ++depth;
    }
    Dir1->setCurrentRow(Dir1->count() - 1);
    const QDir here(folder_);
    for (const QString& sub :
         here.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + sub, Dir1);
        item->setData(Qt::UserRole, here.filePath(sub));
    }

    // The file list follows the folder list.
    const QSignalBlocker quiet(File1);
    File1->clear();
    File1->addItems(here.entryList(patterns_, QDir::Files, QDir::Name | QDir::IgnoreCase));
}

QString frmfile::percorso_file(const QString& name) const {
    return folder_.endsWith(QDir::separator()) ? folder_ + name : folder_ + QDir::separator() + name;
}

QString frmfile::nome_scelto() const {
    const QListWidgetItem* item = File1->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

void frmfile::File1_Click() {
    const QString name = nome_scelto();
    if (name.isEmpty()) return;
    const QString path = percorso_file(name);
    if (!img_imm->isHidden()) {
        if (opt_ante->isChecked()) {
            if (const QPixmap picture = carica_immagine(path); !picture.isNull()) img_imm->setPixmap(picture);
        } else {
            img_imm->clear();
        }
    }
    mostra_file(path);
}

void frmfile::File1_DblClick() { cmd_prova_Click(); }

void frmfile::opt_ante_Click() {
    if (!opt_ante->isChecked()) {
        img_imm->clear();
        return;
    }
    const QString name = nome_scelto();
    if (name.isEmpty()) return;
    if (const QPixmap picture = carica_immagine(percorso_file(name)); !picture.isNull())
        img_imm->setPixmap(picture);
}

void frmfile::cmd_prova_Click() {
    if (stato().suoni_attivi == 1) suona_file(file_);
}

void frmfile::cmd_ok_Click() {
    // With no file chosen the path is the folder followed by a separator.
    const QString path = percorso_file(nome_scelto());
    if (mode_ == Modo::Immagine)
        stato().immagine_scelta = path;
    else
        stato().suono_scelto = path;
    accept();
}

void frmfile::cmd_ann_Click() { reject(); }

}  // namespace vestaro
