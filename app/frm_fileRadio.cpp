#include "app/frm_fileRadio.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStorageInfo>
#include <QStyle>
#include <algorithm>

#include "app/MusicPanel.h"
#include "app/busy_pointer.h"
#include "app/mci_errors.h"
#include "app/media_device.h"
#include "app/shared_state.h"
#include "app/sound_effects.h"
#include "platform/ui/messages.h"

namespace vestaro {

namespace {

constexpr int twips(int value) { return value / 15; }

// The dialog's heights, 840 twips with only the type strip, 3495 with the lists and the buttons,
// less its 300-twip title bar; 4500 twips wide.
constexpr int kWidth = twips(4500);
constexpr int kTitleBar = 300;
constexpr int kStripHeight = twips(840 - kTitleBar);
constexpr int kFullHeight = twips(3495 - kTitleBar);
// Placed 700 twips below the music panel.
constexpr int kBelowPanel = twips(700);

// The mounted file systems that hold folders, as the drives of the drive list.
QStringList drives() {
    QStringList roots{QStringLiteral("/")};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && QFileInfo(volume.rootPath()).isDir())
            roots.append(volume.rootPath());
    roots.removeDuplicates();
    std::sort(roots.begin(), roots.end());
    return roots;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// DirList

DirList::DirList(QWidget* parent) : QListWidget(parent) {
    connect(this, &QListWidget::itemActivated, this, &DirList::enter);
}

bool DirList::setPath(const QString& folder) {
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir() || !info.isReadable()) return false;
    const QString open = QDir::cleanPath(info.absoluteFilePath());
    const QStringList subfolders = QDir(open).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Readable,
                                                        QDir::Name | QDir::IgnoreCase);

    clear();
    path_ = open;
    QStringList chain;
    for (QDir up(open);;) {
        chain.prepend(up.absolutePath());
        if (!up.cdUp()) break;
    }
    const QIcon opened = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const auto add = [this](const QIcon& icon, const QString& text, const QString& folderPath, int depth) {
        auto* item = new QListWidgetItem(icon, QString(depth * 2, QLatin1Char(' ')) + text, this);
        item->setData(Qt::UserRole, folderPath);
        return item;
    };
    for (int depth = 0; depth < chain.size(); ++depth) {
        const QString& step = chain[depth];
        QListWidgetItem* item = add(opened, depth == 0 ? step : QFileInfo(step).fileName(), step, depth);
        if (depth == chain.size() - 1) setCurrentItem(item);
    }
    for (const QString& name : subfolders) add(closed, name, QDir(open).filePath(name), int(chain.size()));
    return true;
}

void DirList::enter(QListWidgetItem* item) {
    if (item) setPath(item->data(Qt::UserRole).toString());
}

// ---------------------------------------------------------------------------------------------
// frm_fileRadio

frm_fileRadio::frm_fileRadio(MusicPanel& panel, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), panel_(panel) {
    setObjectName(QStringLiteral("frm_fileRadio"));
    setWindowTitle(QStringLiteral("Sorgente dei Suoni"));
    layOut();
    Load();
}

void frm_fileRadio::layOut() {
    pnl_file_ = new QFrame(this);
    pnl_file_->setObjectName(QStringLiteral("pnl_file"));
    pnl_file_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pnl_file_->setGeometry(0, 0, kWidth, kStripHeight);
    const char* captions[] = {"Midi", "Wav", "CD Audio"};
    const int column = kWidth / 3;
    for (int i = 0; i < 3; ++i) {
        options_[i] = new QRadioButton(QString::fromUtf8(captions[i]), pnl_file_);
        options_[i]->setObjectName(QStringLiteral("opt_tipo%1").arg(i));
        // Left to right: CD Audio, Wav, Midi.
        options_[i]->setGeometry((2 - i) * column + 12, 4, column - 16, kStripHeight - 8);
        connect(options_[i], &QRadioButton::clicked, this, [this, i] { opt_tipo_Click(i); });
    }

    const int left = 8;
    const int inner = kWidth - 2 * left;
    drive1_ = new QComboBox(this);
    drive1_->setObjectName(QStringLiteral("Drive1"));
    drive1_->setGeometry(left, kStripHeight + 6, inner, 24);
    drive1_->addItems(drives());
    connect(drive1_, &QComboBox::activated, this, &frm_fileRadio::Drive1_Change);

    dir1_ = new DirList(this);
    dir1_->setObjectName(QStringLiteral("Dir1"));
    const int listTop = drive1_->geometry().bottom() + 5;
    const int buttonTop = kFullHeight - 32;
    dir1_->setGeometry(left, listTop, inner, buttonTop - listTop - 6);

    ok_ = new QPushButton(QStringLiteral("&OK"), this);
    ok_->setObjectName(QStringLiteral("cmd_ok"));
    cancel_ = new QPushButton(QStringLiteral("&Annulla"), this);
    cancel_->setObjectName(QStringLiteral("cmd_ann"));
    const int button = (inner - 8) / 2;
    ok_->setGeometry(left, buttonTop, button, 26);
    cancel_->setGeometry(left + button + 8, buttonTop, button, 26);
    ok_->setAutoDefault(false);
    cancel_->setAutoDefault(false);
    connect(ok_, &QPushButton::clicked, this, &frm_fileRadio::cmd_ok_Click);
    connect(cancel_, &QPushButton::clicked, this, &frm_fileRadio::cmd_ann_Click);
}

void frm_fileRadio::Load() {
    panel_.rib_seq()->setEnabled(false);
    panel_.rib_loop()->setEnabled(false);
    setFixedSize(kWidth, kStripHeight);
    // The panel's own offsets, taken as a place on the screen.
    const QRect where = panel_.geometry();
    move(where.left(), where.bottom() + 1 + kBelowPanel);

    const SharedState& s = stato();
    const QString folder =
        !s.dir_musica.isEmpty() ? s.dir_musica : QDir::cleanPath(s.dir_cd + QStringLiteral("/music"));
    if (!dir1_->setPath(folder)) dir1_->setPath(QDir::homePath());
    selectDrive(dir1_->path());
}

void frm_fileRadio::selectDrive(const QString& folder) {
    QString root = QStorageInfo(folder).rootPath();
    // Without the system's list of mounts (a bare chroot) the drive is the longest listed one that
    // holds the folder; "/" holds every folder.
    if (root.isEmpty())
        for (int i = 0; i < drive1_->count(); ++i) {
            const QString drive = drive1_->itemText(i);
            const bool holds =
                drive == QLatin1String("/") || folder == drive || folder.startsWith(drive + QLatin1Char('/'));
            if (holds && drive.size() > root.size()) root = drive;
        }
    int index = drive1_->findText(root);
    if (index < 0) {
        drive1_->addItem(root);
        index = drive1_->count() - 1;
    }
    drive1_->setCurrentIndex(index);
}

void frm_fileRadio::opt_tipo_Click(int index) {
    if (index != kCd) {
        setFixedSize(kWidth, kFullHeight);
        return;
    }
    setFixedSize(kWidth, kStripHeight);
    MediaDevice& music = mmcontrol1();
    music.command(QStringLiteral("Stop"));
    if (music.mode() != MediaDevice::kNotOpen) music.command(QStringLiteral("Close"));
    MediaDevice& cd = mmcontrol2();
    cd.setDeviceType(QStringLiteral("CDAudio"));
    cd.command(QStringLiteral("Open"));
    cd.command(QStringLiteral("Play"));
    PictureButton* play = panel_.cmd_suo(MusicPanel::kPlay);
    PictureButton* stop = panel_.cmd_suo(MusicPanel::kStop);
    play->setEnabled(true);
    stop->setEnabled(true);
    stop->setPicture(QStringLiteral("Stop_on.bmp"));
    play->setPicture(QStringLiteral("Play_muson.bmp"));
    if (cd.mode() == MediaDevice::kPlaying) {
        panel_.Lab_audio()->setText(QStringLiteral("Audio"));
        panel_.cmd_suo(MusicPanel::kSource)->setEnabled(false);
        panel_.rib_seq()->setEnabled(false);
        panel_.rib_loop()->setEnabled(false);
        QComboBox* tracks = panel_.cmb_filewav();
        tracks->clear();
        tracks->addItem(QStringLiteral("Drive CD"));
        tracks->setCurrentIndex(0);
        tracks->setEnabled(false);
    } else {
        avviso_cd();
    }
    accept();
}

void frm_fileRadio::Drive1_Change() {
    puntatore_attesa();
    const bool opened = dir1_->setPath(drive1_->currentText());
    puntatore_normale();
    if (opened) return;
    effetto_sonoro(QStringLiteral("Soundba"));
    msgBox(QStringLiteral("Errore ") + QString::number(errore::DeviceUnavailable) +
               QStringLiteral(": Periferica non disponibile."),
           msg::Critical, QStringLiteral(" Errore di unità/cartella"));
    selectDrive(dir1_->path());
}

void frm_fileRadio::cmd_ok_Click() {
    SharedState& s = stato();
    s.dir_musica = dir1_->path();
    QString pattern;
    QString type;
    if (options_[kWav]->isChecked()) {
        pattern = QStringLiteral("*.wav");
        type = QStringLiteral("WaveAudio");
        panel_.Lab_audio()->setText(QStringLiteral("Wav"));
    } else if (options_[kMidi]->isChecked()) {
        pattern = QStringLiteral("*.mid");
        type = QStringLiteral("Sequencer");
        panel_.Lab_audio()->setText(QStringLiteral("Midi"));
    }
    const QStringList names = pattern.isEmpty() ? QStringList() : elenco_brani(s.dir_musica, pattern);
    if (names.isEmpty()) {
        msgBox(QString::fromUtf8("Nella cartella specificata non è presente alcun file del tipo specificato"),
               msg::Information, QStringLiteral("Attenzione"));
        return;
    }
    QComboBox* tracks = panel_.cmb_filewav();
    tracks->clear();
    tracks->addItems(names);
    tracks->setCurrentIndex(0);
    PictureButton* play = panel_.cmd_suo(MusicPanel::kPlay);
    play->setEnabled(true);
    play->setPicture(QStringLiteral("Play_muson.bmp"));
    panel_.rib_seq()->setEnabled(true);
    panel_.rib_loop()->setEnabled(true);
    panel_.cmd_suo(MusicPanel::kStop)->setEnabled(false);
    s.tipo_musica = type;
    accept();
}

void frm_fileRadio::cmd_ann_Click() { reject(); }

}  // namespace vestaro
