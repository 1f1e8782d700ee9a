/*
 * Builds a small non-modal dialog with the two steps of a call and closes it on a left press.
 * Presses on the two step texts and on the phone picture arrive through the event filter, the
 * others through mousePressEvent. The check box itself remembers the switch-off between shows, so
 * the setting lasts only as long as this object is kept and shown again.
 */
#include "phonebook/msgdlg1.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include "app/pictures.h"
#include "app/shared_state.h"
#include "phonebook/combinatore.h"

namespace vestaro {

namespace {

// 4470 x 1560 twips, light grey &H00E0E0E0.
constexpr int kLarghezza = 4470 / 15;
// At 15 twips to the pixel the design is 298 x 104 pixels; the constructor takes both as minimums.
constexpr int kAltezza = 1560 / 15;

QLabel* testo(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

}  // namespace

msgdlg1::msgdlg1(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("msgdlg1"));
    setWindowTitle(QStringLiteral(" AVVIO di CHIAMATA"));
    setModal(false);
    setAutoFillBackground(true);
    QPalette colori = palette();
    colori.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(colori);

    auto* griglia = new QGridLayout(this);
    griglia->setContentsMargins(8, 6, 8, 6);
    griglia->setHorizontalSpacing(6);
    griglia->addWidget(testo(QStringLiteral("1."), this), 0, 0, Qt::AlignTop);
    Label1 = testo(QStringLiteral("Selezionare un numero telefonico con un click sull'icona >>"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    griglia->addWidget(Label1, 0, 1);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(28, 26);
    Image1->setScaledContents(true);
    griglia->addWidget(Image1, 0, 2);
    griglia->addWidget(testo(QStringLiteral("2."), this), 1, 0, Qt::AlignTop);
    Label2 = testo(QStringLiteral("Per comporre la chiamata voluta premere il pulsante >>"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    griglia->addWidget(Label2, 1, 1);
    SSCommand1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), QString(), this);
    SSCommand1->setObjectName(QStringLiteral("SSCommand1"));
    SSCommand1->setAccessibleName(QStringLiteral("Componi"));
    SSCommand1->setFocusPolicy(Qt::NoFocus);
    griglia->addWidget(SSCommand1, 1, 2);
    ChkMess = new QCheckBox(QStringLiteral("    Finestra disattivata al prossimo richiamo"), this);
    ChkMess->setObjectName(QStringLiteral("ChkMess"));
    // Connected to clicked, not toggled, so only the user's action runs the handler, not a
    // setChecked call.
    connect(ChkMess, &QCheckBox::clicked, this, &msgdlg1::ChkMess_Click);
    griglia->addWidget(ChkMess, 2, 0, 1, 3);
    griglia->setColumnStretch(1, 1);

    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label2, Image1}) w->installEventFilter(this);
    // As wide as its design; as high as its texts need at that width.
    setFixedWidth(std::max(kLarghezza, griglia->minimumSize().width()));
    // The width is fixed first because the wrapped texts get their height from it. A need of 90
    // pixels leaves 104, one of 130 gives 130.
    setFixedHeight(
        std::max(kAltezza, heightForWidth(width()) > 0 ? heightForWidth(width()) : sizeHint().height()));
}

void msgdlg1::mostra_telefono(bool rosso) {
    rosso_ = rosso;
    const QPixmap p = carica_immagine(
        stato().dir_picture + (rosso ? QStringLiteral("/redphone.bmp") : QStringLiteral("/phone.bmp")));
    // A picture that does not load leaves the old one in place, though rosso_ has already changed.
    if (!p.isNull()) Image1->setPixmap(p);
}

void msgdlg1::Image1_Click() { mostra_telefono(!rosso_); }

void msgdlg1::ChkMess_Click() {
    if (!ChkMess->isChecked()) return;
    hide_call_hint = true;
    QPalette colori = ChkMess->palette();
    colori.setColor(QPalette::WindowText, QColor(0, 128, 128));
    ChkMess->setPalette(colori);
    // Hiding keeps the object, and with it the tick that showEvent reads.
    hide();
}

bool msgdlg1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == Image1)
            Image1_Click();
        else
            close();
        // The press is consumed here; passed on, one on the picture could reach mousePressEvent
        // and close the dialog.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void msgdlg1::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) close();
    QDialog::mousePressEvent(event);
}

void msgdlg1::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    mostra_telefono(false);
    // Switched off: it closes as soon as it is shown.
    if (ChkMess->isChecked()) {
        // The zero timer closes from the event loop, once the show in progress has finished.
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    // For a 298 x 104 window on a free area of 1920 x 1040 at the origin: (959, 519) - (148, 51) =
    // (811, 468).
    if (const QScreen* schermo = screen()) move(schermo->availableGeometry().center() - rect().center());
}

}  // namespace vestaro
