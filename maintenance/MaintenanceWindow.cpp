/*
 * Gives the maintenance windows their frame and runs their commands one at a time. A toolbar click
 * reaches Toolbar1_ButtonClick, which marks the window busy, calls the derived class's comando
 * inside a PassoLungo and closes the window if it returns true. Clicks and close requests that
 * arrive meanwhile are stored and posted back to the event loop afterwards. A derived constructor
 * calls creaToolbar and creaTesto, then impila, and only then altezza.
 */
#include "maintenance/MaintenanceWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QLayout>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "app/MainMDI.h"
#include "app/passo_lungo.h"
#include "app/sound_effects.h"

namespace vestaro {

namespace {

// Whole pixels, rounded down: 4600 twips give 306, not 307.
constexpr int px(int twips) { return twips / 15; }

}  // namespace

// A child of the main window, yet a window of its own through Qt::Window. It deletes itself when
// closed, so it must be created with new and not used after its close.
MaintenanceWindow::MaintenanceWindow(const QString& name, const QString& caption, const QString& menuItem)
    : QWidget(MainMDI::instance(), Qt::Window), menuItem_(menuItem) {
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption);
}

void MaintenanceWindow::placeBesideMain() {
    if (MainMDI* main = MainMDI::instance()) move(main->x() + 4600 / 15, main->y() + 330 / 15);
}

QToolBar* MaintenanceWindow::creaToolbar(QWidget* parent, const std::vector<Pulsante>& pulsanti) {
    auto* toolbar = new QToolBar(parent);
    toolbar->setObjectName(QStringLiteral("Toolbar1"));
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    toolbar->setIconSize(QSize(20, 20));
    for (const Pulsante& p : pulsanti) {
        if (p.separatore) toolbar->addSeparator();
        const QString key = QString::fromUtf8(p.key);
        QAction* action = toolbar->addAction(style()->standardIcon(p.icon), QString::fromUtf8(p.tip));
        action->setObjectName(key);
        action->setToolTip(QString::fromUtf8(p.tip));
        // The key is captured by value because the list of buttons may be a temporary that is gone
        // before the first click.
        connect(action, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
        // Keys must be unique within a window: a repeated one would leave button finding the later
        // action.
        buttons_[key] = action;
    }
    return toolbar;
}

QPlainTextEdit* MaintenanceWindow::creaTesto(const QColor& sfondo, const QColor& testo) {
    auto* box = new QPlainTextEdit(this);
    box->setObjectName(QStringLiteral("Text1"));
    box->setReadOnly(true);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette colori = box->palette();
    colori.setColor(QPalette::Base, sfondo);
    colori.setColor(QPalette::Text, testo);
    box->setPalette(colori);
    return box;
}

void MaintenanceWindow::impila(QWidget* striscia, QPlainTextEdit* testo, int larghezza) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(striscia);
    // The stretch gives the box all the height the strip leaves.
    column->addWidget(testo, 1);
    setFixedWidth(std::max(px(larghezza), striscia->sizeHint().width()));
}

// With a threshold of 975, a height of 3855 shows the box in a window of 257 pixels, while 975
// hides it and leaves 65. The strip's own height must be set beforehand, as the window never
// becomes lower than it.
void MaintenanceWindow::altezza(QWidget* striscia, QPlainTextEdit* testo, int twips, int striscia_twips) {
    testo->setVisible(twips > striscia_twips);
    setFixedHeight(std::max(px(twips), striscia->height()));
    // Applies the new sizes at once instead of at the next event.
    if (layout()) layout()->activate();
}

// Null for a key that no button has.
QAction* MaintenanceWindow::button(const QString& key) const {
    const auto it = buttons_.find(key);
    return it == buttons_.end() ? nullptr : it->second;
}

void MaintenanceWindow::Toolbar1_ButtonClick(const QString& key) {
    if (lavoro_) {
        rinviati_ << key;
        return;
    }
    bool chiudi = false;
    lavoro_ = true;
    // The window is busy until the command ends: its pauses run no click, key or close.
    {
        PassoLungo passo(this);
        passo_ = &passo;
        chiudi = comando(key);
        // Cleared while the step still exists, so that pausa cannot reach a destroyed one.
        passo_ = nullptr;
    }
    // Must come before close, since closeEvent refuses while this flag is set.
    lavoro_ = false;
    if (chiudi) {
        close();
        return;
    }
    // What was asked meanwhile runs now, in order, each after the one before has ended.
    const QStringList rinviati = std::exchange(rinviati_, {});
    // Queued, not called directly, so each key starts from the event loop. If one arrives while an
    // earlier one's command is pausing, it is stored again and its turn is kept.
    for (const QString& rinviato : rinviati)
        QMetaObject::invokeMethod(
            this, [this, rinviato] { Toolbar1_ButtonClick(rinviato); }, Qt::QueuedConnection);
    // Posted after the keys, so the close comes behind the clicks made before it; if a command is
    // running by then, closeEvent puts it off again.
    if (std::exchange(chiusura_rinviata_, false))
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

// Outside a command there is no step to pause, so the general event pause serves instead.
void MaintenanceWindow::pausa() {
    if (passo_)
        passo_->pausa();
    else
        pausa_eventi();
}

void MaintenanceWindow::closeEvent(QCloseEvent* event) {
    // The close box waits for the command: the exit removes the folders a command is writing, and a
    // run must close every table it opened.
    if (lavoro_) {
        // A flag and not a count: several presses of the close box lead to one close.
        chiusura_rinviata_ = true;
        event->ignore();
        return;
    }
    effetto_sonoro(QStringLiteral("Soundfd"));
    if (MainMDI* main = MainMDI::instance()) main->fine_manutenzione(menuItem_);
    QWidget::closeEvent(event);
}

}  // namespace vestaro
