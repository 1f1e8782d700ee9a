#include "ledger/desk2.h"

#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

#include "app/shared_state.h"

namespace vestaro {

namespace {
constexpr int kWidth = 360;
constexpr int kHeight = 220;
}  // namespace

desk2::desk2(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      Frame1(new QGroupBox(QStringLiteral(" Note "), this)),
      Text1(new QPlainTextEdit(Frame1)),
      Label1(new QLabel(this)) {
    setObjectName(QStringLiteral("desk2"));
    setWindowTitle(QStringLiteral("Nota"));
    setModal(true);
    setFixedSize(kWidth, kHeight);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Text1->setObjectName(QStringLiteral("Text1"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Text1->setReadOnly(true);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* inner = new QVBoxLayout(Frame1);
    inner->addWidget(Text1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->addWidget(Frame1);
    Label1->setGeometry(-kWidth, -kHeight, kWidth, 20);
    Frame1->installEventFilter(this);
    Form_Load();
}

void desk2::Form_Load() {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - QPoint(width() / 2, height() / 2));
    Label1->setText(stato().campo1);
    Text1->setPlainText(stato().campo2);
}

bool desk2::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Frame1 && event->type() == QEvent::MouseButtonPress) {
        close();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace vestaro
