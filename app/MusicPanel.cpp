#include "app/MusicPanel.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QStyle>

#include "app/families/aiuto_contestuale.h"
#include "app/frm_fileRadio.h"
#include "app/media_device.h"
#include "app/pictures.h"
#include "app/shared_state.h"
#include "app/sound_effects.h"
#include "platform/ui/messages.h"

namespace vestaro {

namespace {

const QString kPlayPicture = QStringLiteral("Play_muson.bmp");
const QString kStopOnPicture = QStringLiteral("Stop_on.bmp");
const QString kStopOffPicture = QStringLiteral("Stop_mus.bmp");
const QString kCdMode = QStringLiteral("Audio");

// The buttons' pictures are 24 x 22 pixels; the panel shares the 640-pixel strip with the toolbar.
constexpr QSize kButtonSize(28, 26);
constexpr int kListWidth = 1650 / 15;
constexpr int kLabelWidth = 540 / 15;

bool suoni_accesi() { return stato().suoni_attivi == 1; }

}  // namespace

PictureButton::PictureButton(QWidget* parent) : QToolButton(parent) {
    setFixedSize(kButtonSize);
    setIconSize(QSize(24, 22));
    setAutoRaise(false);
}

bool PictureButton::setPicture(const QString& file) {
    const QPixmap picture = carica_immagine(stato().dir_picture + QLatin1Char('/') + file);
    if (picture.isNull()) return false;
    setIcon(QIcon(picture));
    picture_ = file;
    return true;
}

QStringList elenco_brani(const QString& folder, const QString& pattern) {
    QStringList names;
    if (folder.isEmpty()) return names;
    // Name filters ignore case unless asked not to; hidden files are never tracks.
    const QFileInfoList files =
        QDir(folder).entryInfoList(QStringList{pattern}, QDir::Files | QDir::Readable, QDir::Unsorted);
    for (const QFileInfo& file : files) names.append(file.completeBaseName());
    return names;
}

void avviso_cd() {
    effetto_sonoro(QStringLiteral("MsgInfo"));
    msgBox(mmcontrol2().mode() == MediaDevice::kNotOpen
               ? QStringLiteral("Dispositivo Audio OCCUPATO")
               : QStringLiteral("Inserire un CD Audio nel Drive CD"));
}

MusicPanel::MusicPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("radio_set"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    layOut();
}

void MusicPanel::layOut() {
    for (int i = 0; i < 3; ++i) {
        buttons_[i] = new PictureButton(this);
        buttons_[i]->setObjectName(QStringLiteral("cmd_suo%1").arg(i));
        connect(buttons_[i], &QToolButton::clicked, this, [this, i] { cmd_suo_Click(i); });
    }
    // Until the pictures folder is known the buttons show the style's own pictures.
    buttons_[kPlay]->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    buttons_[kSource]->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    buttons_[kStop]->setIcon(style()->standardIcon(QStyle::SP_MediaStop));

    tracks_ = new QComboBox(this);
    tracks_->setObjectName(QStringLiteral("cmb_filewav"));
    tracks_->setEditable(false);
    tracks_->setFixedWidth(kListWidth);

    mode_ = new QLabel(this);
    mode_->setObjectName(QStringLiteral("Lab_audio"));
    mode_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    mode_->setAlignment(Qt::AlignCenter);
    mode_->setFixedSize(kLabelWidth, kButtonSize.height() - 4);

    const auto ribbon = [this](const QString& name, QStyle::StandardPixmap picture) {
        auto* button = new QToolButton(this);
        button->setObjectName(name);
        button->setCheckable(true);
        button->setFixedSize(kButtonSize);
        button->setIcon(style()->standardIcon(picture));
        // A ribbon that is on stays pressed in.
        button->setStyleSheet(
            QStringLiteral("QToolButton { border: 1px outset #808080; background-color: #d4d0c8; }"
                           "QToolButton:checked { border: 2px inset #606060; background-color: #a0a0a0; }"));
        return button;
    };
    loop_ = ribbon(QStringLiteral("rib_loop"), QStyle::SP_BrowserReload);
    sequence_ = ribbon(QStringLiteral("rib_seq"), QStyle::SP_MediaSkipForward);
    connect(sequence_, &QToolButton::toggled, this, &MusicPanel::rib_seq_Change);
    connect(loop_, &QToolButton::toggled, this, &MusicPanel::rib_loop_Change);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 1, 2, 1);
    row->setSpacing(1);
    row->addWidget(buttons_[kSource]);
    row->addWidget(tracks_);
    row->addWidget(mode_);
    row->addWidget(buttons_[kStop]);
    row->addWidget(buttons_[kPlay]);
    row->addWidget(loop_);
    row->addWidget(sequence_);

    // Nothing to play or stop until a source is chosen.
    buttons_[kPlay]->setEnabled(false);
    buttons_[kStop]->setEnabled(false);
    sequence_->setEnabled(false);
    loop_->setEnabled(false);

    for (QWidget* watched : {static_cast<QWidget*>(this), static_cast<QWidget*>(mode_)}) {
        watched->setMouseTracking(true);
        watched->installEventFilter(this);
    }
}

void MusicPanel::Load() {
    buttons_[kPlay]->setPicture(kPlayPicture);
    buttons_[kStop]->setPicture(kStopOffPicture);
}

void MusicPanel::cmd_suo_Click(int index) {
    switch (index) {
        case kPlay:
            play();
            break;
        case kSource: {
            frm_fileRadio dialog(*this, window());
            dialog.exec();
            break;
        }
        case kStop:
            stop();
            break;
    }
}

void MusicPanel::play() {
    buttons_[kStop]->setEnabled(true);
    buttons_[kStop]->setPicture(kStopOnPicture);
    buttons_[kPlay]->setPicture(kPlayPicture);
    buttons_[kSource]->setEnabled(false);
    if (mode_->text() != kCdMode) {
        if (suoni_accesi()) suona_musica();
        tracks_->setEnabled(false);
        return;
    }
    MediaDevice& cd = mmcontrol2();
    cd.command(QStringLiteral("Open"));
    cd.command(QStringLiteral("Play"));
    if (cd.mode() != MediaDevice::kPlaying) avviso_cd();
    sequence_->setChecked(false);
    loop_->setChecked(false);
    sequence_->setEnabled(false);
    loop_->setEnabled(false);
    tracks_->setEnabled(false);
}

void MusicPanel::stop() {
    if (mode_->text() != kCdMode) {
        buttons_[kSource]->setEnabled(true);
        // The ribbons go off first, so that the notice of the stopped track plays nothing after it.
        sequence_->setChecked(false);
        loop_->setChecked(false);
        sequence_->setEnabled(true);
        loop_->setEnabled(true);
        MediaDevice& music = mmcontrol1();
        music.command(QStringLiteral("Stop"));
        music.setNotify({});
        if (music.mode() != MediaDevice::kNotOpen) music.command(QStringLiteral("Close"));
    } else {
        MediaDevice& cd = mmcontrol2();
        cd.command(QStringLiteral("Stop"));
        if (cd.mode() != MediaDevice::kNotOpen) cd.command(QStringLiteral("Close"));
        sequence_->setEnabled(false);
        loop_->setEnabled(false);
    }
    buttons_[kPlay]->setEnabled(true);
    buttons_[kSource]->setEnabled(true);
    buttons_[kStop]->setEnabled(false);
    tracks_->setEnabled(true);
    buttons_[kStop]->setPicture(kStopOffPicture);
    buttons_[kPlay]->setPicture(kPlayPicture);
}

void MusicPanel::suona_musica() {
    MediaDevice& music = mmcontrol1();
    if (music.mode() != MediaDevice::kNotOpen) music.command(QStringLiteral("Close"));
    const QString type = stato().tipo_musica;
    music.setDeviceType(type);
    QString extension;
    if (type == QLatin1String("WaveAudio"))
        extension = QStringLiteral(".wav");
    else if (type == QLatin1String("Sequencer"))
        extension = QStringLiteral(".mid");
    if (!extension.isEmpty())
        music.setFileName(QDir(stato().dir_musica).filePath(tracks_->currentText() + extension));
    QPointer<MusicPanel> panel(this);
    music.setNotify([panel] {
        if (panel) panel->MMControl1_Done();
    });
    music.command(QStringLiteral("Open"));
    music.command(QStringLiteral("Play"));
}

void MusicPanel::MMControl1_Done() {
    if (sequence_->isChecked()) {
        const int next = tracks_->currentIndex() + 1;
        tracks_->setCurrentIndex(next < tracks_->count() ? next : 0);
        suona_musica();
    } else {
        buttons_[kPlay]->setEnabled(true);
    }
    if (loop_->isChecked()) suona_musica();
}

void MusicPanel::rib_seq_Change(bool on) {
    if (on)
        loop_->setChecked(false);
    else if (suoni_accesi())
        silenzia_suoni();
}

void MusicPanel::rib_loop_Change(bool on) {
    if (on) sequence_->setChecked(false);
}

void MusicPanel::elenca_wav(const QString& path) {
    QString native = path;
    native.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const qsizetype cut = native.lastIndexOf(QLatin1Char('/'));
    const QString name = native.mid(cut + 1);
    SharedState& s = stato();
    s.dir_musica = cut < 0 ? QString() : native.left(cut);

    tracks_->clear();
    const QFileInfoList files = QDir(s.dir_musica.isEmpty() ? QStringLiteral(".") : s.dir_musica)
                                    .entryInfoList(QStringList{QStringLiteral("*.wav")},
                                                   QDir::Files | QDir::Readable, QDir::Unsorted);
    if (files.isEmpty()) return;
    int selected = 0;
    for (const QFileInfo& file : files) {
        if (file.fileName().compare(name, Qt::CaseInsensitive) == 0) selected = tracks_->count();
        tracks_->addItem(file.completeBaseName());
    }
    s.tipo_musica = QStringLiteral("WaveAudio");
    tracks_->setCurrentIndex(selected);
}

bool MusicPanel::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && (watched == this || watched == mode_)) {
        if (event->type() == QEvent::MouseMove) {
            puntatore_aiuto(widget);
        } else if (event->type() == QEvent::MouseButtonPress &&
                   aiuto_controllo(
                       static_cast<QMouseEvent*>(event)->button(),
                       contesto_controllo(QStringLiteral("MainMDI"), QStringLiteral("radio_set")))) {
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

}  // namespace vestaro
