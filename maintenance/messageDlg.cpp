/*
 * Shows the running text of a long job in one shared window and adapts that window to the
 * callbacks of Avanzamento. The job calls inizio first, then riga for each later phase, and fine
 * at the end; the text gathers in testo_ and is copied whole into the box each time. The window is
 * created on demand by finestra, and hiding it between jobs keeps it for the next one.
 */
#include "maintenance/messageDlg.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include "app/placeholders.h"

namespace vestaro {

namespace {

constexpr int px(int twips) { return twips / 15; }

// The design client area and places, in twips.
constexpr int kLarghezza = 6105;
constexpr int kAltezza = 2100;
constexpr QRect kMessage{120, 120, 5895, 1455};
constexpr QRect kClCmd{2280, 1680, 1575, 375};
// While a job runs the window ends where the button's row begins.
constexpr int kAltezzaLavoro = 1680;

QRect pixels(const QRect& twips) {
    return {px(twips.x()), px(twips.y()), px(twips.width()), px(twips.height())};
}

// The QPointer turns null by itself when the window is deleted, so after a close finestra builds a
// new one instead of returning a dangling pointer.
QPointer<messageDlg>& istanza() {
    static QPointer<messageDlg> window;
    return window;
}

const QString kFineRiga = QStringLiteral("\r\n");

}  // namespace

messageDlg* messageDlg::finestra() {
    if (!istanza()) istanza() = new messageDlg;
    return istanza();
}

messageDlg* messageDlg::caricata() { return istanza(); }

messageDlg::messageDlg()
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                           Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("messageDlg"));
    // Closing, by the button or the title bar, destroys the window and its text, whereas fine just
    // hides it.
    setAttribute(Qt::WA_DeleteOnClose);
    sfondo(this, QColor(0xE0, 0xE0, 0xE0));
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);

    Message = new QPlainTextEdit(this);
    Message->setObjectName(QStringLiteral("Message"));
    Message->setReadOnly(true);
    Message->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Message->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The window's font is bold by now and the button keeps it; the box gets a copy with the
    // weight taken off.
    QFont regular = font();
    regular.setBold(false);
    Message->setFont(regular);
    QPalette colours = Message->palette();
    colours.setColor(QPalette::Text, QColor(0x00, 0x00, 0x80));
    Message->setPalette(colours);
    Message->setGeometry(pixels(kMessage));

    ClCmd = new QPushButton(QStringLiteral("&Ok"), this);
    ClCmd->setObjectName(QStringLiteral("ClCmd"));
    ClCmd->setGeometry(pixels(kClCmd));
    connect(ClCmd, &QPushButton::clicked, this, &messageDlg::ClCmd_Click);

    setFixedSize(px(kLarghezza), px(kAltezza));
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}

void messageDlg::inizio(const QString& titolo, const QString& prima_riga) {
    // An assignment, not an append: the lines of the job before are dropped here.
    testo_ = prima_riga + kFineRiga;
    mostra_testo();
    setWindowTitle(titolo);
    ClCmd->hide();
    // 1680 twips are 112 pixels, against the 140 of the full height.
    setFixedHeight(px(kAltezzaLavoro));
    show();
    raise();
}

void messageDlg::riga(const QString& testo) {
    testo_ += testo + kFineRiga;
    mostra_testo();
}

void messageDlg::fine() { hide(); }

void messageDlg::mostra_testo() {
    // The box breaks lines at CR LF as one; the latest phase is kept in view.
    QString righe = testo_;
    righe.replace(kFineRiga, QStringLiteral("\n"));
    Message->setPlainText(righe);
    Message->moveCursor(QTextCursor::End);
    Message->ensureCursorVisible();
}

void messageDlg::ClCmd_Click() { close(); }

Avanzamento finestra_avanzamento(std::function<void()> eventi) {
    Avanzamento avanzamento;
    // The lambda holds its own copy of eventi, which is why the parameter can still be moved into
    // the result below.
    avanzamento.inizio = [eventi](const QString& titolo, const QString& prima_riga) {
        messageDlg::finestra()->inizio(titolo, prima_riga);
        // Painted before the job's first step.
        if (eventi) eventi();
    };
    avanzamento.riga = [](const QString& testo) { messageDlg::finestra()->riga(testo); };
    avanzamento.didascalia = [](const QString& titolo) { messageDlg::finestra()->setWindowTitle(titolo); };
    // Uses caricata and not finestra, so that ending a job never creates a window just to hide it.
    avanzamento.fine = [] {
        if (messageDlg* window = messageDlg::caricata()) window->fine();
    };
    avanzamento.eventi = std::move(eventi);
    return avanzamento;
}

}  // namespace vestaro
