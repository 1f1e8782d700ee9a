#include "app/frm_backup.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <algorithm>

#include "app/placeholders.h"
#include "app/sound_effects.h"

namespace vestaro {

namespace {

constexpr int px(int twips) { return twips / 15; }

// The design client area and places, in twips.
constexpr int kLarghezza = 3975;
constexpr int kAltezza = 630;
constexpr QPoint kMainDesign{3600, 0};
constexpr int kMainLato = 360;
constexpr int kLabelLeft = 1800;
constexpr int kLabelTop = 360;
constexpr int kLabelWidth = 2175;
constexpr int kLabelHeight = 255;

// The animation's course: the step along the top, the turn into the diagonal, its drop per step, the
// lowest top before the restart and the restart's left edge.
constexpr int kPasso = 100;
constexpr int kSvolta = 1680;
constexpr int kDiscesa = 80;
constexpr int kFondo = 560;
constexpr int kRipartenza = 3840;

// A tick every millisecond is more than a screen shows; the system timer's 55 ms gives the steady
// pace the slide is meant to be seen at.
constexpr int kIntervalloMs = 55;

}  // namespace

frm_backup::frm_backup(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("frm_backup"));
    setWindowTitle(QStringLiteral("Salvataggio DataBase in corso ..."));
    sfondo(this, QColor(0x00, 0x00, 0x80));
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    setCursor(Qt::WaitCursor);

    Main = new QLabel(this);
    Main->setObjectName(QStringLiteral("Main"));
    Main->setFixedSize(px(kMainLato), px(kMainLato));
    Main->setPixmap(style()->standardIcon(QStyle::SP_DriveFDIcon).pixmap(Main->size()));

    Label1 = new QLabel(QStringLiteral("Attendere prego ..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Label1->setStyleSheet(QStringLiteral("color: #FF0000;"));
    // The design width, or the caption's in a larger font, kept inside the window's right edge.
    const int larghezza =
        std::max(px(kLabelWidth), Label1->fontMetrics().horizontalAdvance(Label1->text()) + 8);
    const int altezza = std::max(px(kLabelHeight), Label1->fontMetrics().height() + 4);
    const int client = std::max(px(kLarghezza), larghezza);
    Label1->setGeometry(std::min(px(kLabelLeft), client - larghezza), px(kLabelTop), larghezza, altezza);
    setFixedSize(client, std::max(px(kAltezza), Label1->geometry().bottom() + 2));

    poni(kMainDesign);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }

    tmrBounce = new QTimer(this);
    tmrBounce->setObjectName(QStringLiteral("tmrBounce"));
    tmrBounce->setInterval(kIntervalloMs);
    connect(tmrBounce, &QTimer::timeout, this, &frm_backup::tmrBounce_Timer);
    tmrBounce->start();
    effetto_sonoro(QStringLiteral("Rythm3"), snd::Async | snd::Loop);
}

frm_backup::~frm_backup() {
    tmrBounce->stop();
    // Takes the looping sound's place.
    effetto_sonoro(QStringLiteral("Sound05"), snd::Async | snd::NoDefault);
}

void frm_backup::tmrBounce_Timer() {
    QPoint at = posizione_ - QPoint(kPasso, 0);
    if (at.x() < kSvolta) at += QPoint(-kPasso, kDiscesa);
    if (at.y() > kFondo) at = QPoint(kRipartenza, 0);
    poni(at);
}

void frm_backup::poni(const QPoint& twips) {
    posizione_ = twips;
    Main->move(px(twips.x()), px(twips.y()));
}

void AnimazioneBackup::mostra() {
    if (!finestra_) finestra_ = new frm_backup(parent_);
    finestra_->show();
}

void AnimazioneBackup::scarica() { delete finestra_.data(); }

}  // namespace vestaro
