/*
 * Lets the user pick one of three event filters by radio button and hands the number picked to its
 * listener, once per dialog. The constructor ticks the option for the filter in force, and a click
 * goes through Opt_Click() to colora(), which recolours the texts. The confirm button, the close
 * box and Escape all lead to closeEvent(), where scelta() is read and chiuso emitted. The dialog
 * then deletes itself, so the listener should take the number from the signal.
 */
#include "agenda/Eventi.h"

#include <QCloseEvent>
#include <QEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "agenda/controlli_agenda.h"
#include "app/MainMDI.h"
#include "app/families/aiuto_contestuale.h"

namespace vestaro {

namespace {

const QColor kSfondo(0xE0, 0xE0, 0xE0);
const QColor kOpzione(0x00, 0x80, 0x80);  // &H00808000&
const QColor kScelta(0x00, 0x00, 0xC0);   // &H00C00000&

}  // namespace

Eventi::Eventi(int filtro, QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Eventi"));
    setWindowTitle(QStringLiteral("SPUNTA EVENTI"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(carattere_agenda(font()));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kSfondo);
    setPalette(colours);
    setAutoFillBackground(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 6, 8, 0);
    column->setSpacing(2);
    const QString captions[] = {QStringLiteral("  Tutti gli eventi"), QStringLiteral("  Eventi Attesi"),
                                QString::fromUtf8("  Eventi già Avvenuti")};
    for (int i = 0; i < 3; ++i) {
        auto* option = new QRadioButton(captions[i], this);
        option->setObjectName(QStringLiteral("Opt%1").arg(i));
        // Without tracking, mouse moves would reach eventFilter() only while a button is held.
        option->setMouseTracking(true);
        option->installEventFilter(this);
        connect(option, &QRadioButton::clicked, this, [this, i] { Opt_Click(i); });
        Opt[size_t(i)] = option;
        column->addWidget(option);
    }
    OkSel = new QPushButton(QStringLiteral("Conferma la Selezione"), this);
    OkSel->setObjectName(QStringLiteral("OkSel"));
    connect(OkSel, &QPushButton::clicked, this, &Eventi::close);
    column->addSpacing(4);
    column->addWidget(OkSel);
    column->addSpacing(4);

    // A number outside 0 to 2 falls back to option 0: filtro 5 ticks Opt[0]. setChecked() emits no
    // clicked signal, so the colours need the direct colora() call.
    Opt[size_t(filtro >= 0 && filtro < 3 ? filtro : 0)]->setChecked(true);
    colora();
    carattere_a_tutti(this);
    setFixedSize(sizeHint().expandedTo(QSize(px(3030), px(1470))));
    if (const MainMDI* main = MainMDI::instance())
        move(main->geometry().topLeft() + QPoint(px(340), px(2600)));
}

int Eventi::scelta() const {
    for (int i = 0; i < 3; ++i)
        if (Opt[size_t(i)]->isChecked()) return i;
    return 0;
}

void Eventi::Opt_Click(int index) {
    Opt[size_t(index)]->setChecked(true);
    colora();
}

void Eventi::colora() {
    for (QRadioButton* option : Opt) {
        QPalette colours = option->palette();
        colours.setColor(QPalette::WindowText, option->isChecked() ? kScelta : kOpzione);
        option->setPalette(colours);
    }
}

void Eventi::closeEvent(QCloseEvent* event) {
    if (!detto_) {
        // Set before the emit, so a close caused by the listener, or by QDialog::closeEvent()
        // rejecting the dialog, cannot emit a second time.
        detto_ = true;
        emit chiuso(scelta());
    }
    QDialog::closeEvent(event);
}

void Eventi::done(int result) {
    // Escape closes it as the close box does.
    QDialog::done(result);
    // QDialog::done() hides the dialog without a close event, so close() is what brings Escape to
    // the chiuso signal.
    close();
}

bool Eventi::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter)
        if (auto* option = qobject_cast<QRadioButton*>(watched)) puntatore_aiuto(option);
    return QDialog::eventFilter(watched, event);
}

}  // namespace vestaro
