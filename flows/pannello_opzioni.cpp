/*
 * Shows a small drop-down panel with up to four entries for the chosen register and turns a click
 * into the matching menu command of the window. One panel serves the four menus: apri() fills in
 * the texts and records the menu in menu_aperto, and Pan_Lab_Click() uses that value to find the
 * action to trigger. The event filter does the hover colours and the clicks on the labels and the
 * background. crea() has to run first, since it makes the widgets that the rest reuses.
 */
#include "flows/pannello_opzioni.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <algorithm>

#include "app/controlli.h"
#include "app/pictures.h"
#include "app/shared_state.h"
#include "flows/assegni.h"

namespace vestaro {

PannelloOpzioni::PannelloOpzioni(assegni& window) : QObject(&window), window_(window) {}

QFrame* PannelloOpzioni::crea(QWidget* parent) {
    Pan_menu = pannello(QStringLiteral("Pan_menu"), parent);
    auto* grid = new QGridLayout(Pan_menu);
    grid->setContentsMargins(6, 4, 10, 6);
    Pan_titolo = new QLabel(Pan_menu);
    Pan_titolo->setObjectName(QStringLiteral("Pan_titolo"));
    QFont bold = Pan_titolo->font();
    bold.setBold(true);
    Pan_titolo->setFont(bold);
    grid->addWidget(Pan_titolo, 0, 0, 1, 2);
    freccia_grigia_ = carica_immagine(stato().dir_picture + QStringLiteral("/gray_arr.bmp"));
    freccia_rossa_ = carica_immagine(stato().dir_picture + QStringLiteral("/red_arr.bmp"));
    for (int i = 0; i < 4; ++i) {
        auto* arrow = new QToolButton(Pan_menu);
        arrow->setObjectName(QStringLiteral("Pan_Cmd_%1").arg(i));
        arrow->setAutoRaise(true);
        // If the bitmap could not be loaded, the button shows Qt's own arrow instead of staying
        // blank.
        if (!freccia_grigia_.isNull())
            arrow->setIcon(QIcon(freccia_grigia_));
        else
            arrow->setArrowType(Qt::RightArrow);
        arrow->installEventFilter(this);
        connect(arrow, &QToolButton::clicked, this, [this, i] { Pan_Cmd_Click(i); });
        auto* label = new QLabel(Pan_menu);
        label->setObjectName(QStringLiteral("Pan_Lab_%1").arg(i));
        // Lets a label report MouseMove with no button held, which the hover colour relies on.
        label->setMouseTracking(true);
        label->installEventFilter(this);
        Pan_Cmd[size_t(i)] = arrow;
        Pan_Lab[size_t(i)] = label;
        grid->addWidget(arrow, i + 1, 0);
        grid->addWidget(label, i + 1, 1);
    }
    Pan_menu->installEventFilter(this);
    Pan_menu->hide();
    return Pan_menu;
}

// Resets menu_aperto too, so a caller that still needs to know which menu was open must read it
// first.
void PannelloOpzioni::chiudi() {
    Pan_menu->hide();
    for (QLabel* label : Pan_Lab) {
        label->clear();
        label->hide();
    }
    for (QToolButton* arrow : Pan_Cmd) arrow->show();
    menu_aperto = Tendina::Nessuna;
}

void PannelloOpzioni::apri(Tendina menu, QWidget* under) {
    struct Voci {
        const char* titolo;
        std::array<const char*, 4> voci;
    };
    static const std::array<Voci, 4> kMenus = {{
        {" Conti Correnti", {"Apertura", "Tassi e Condizioni", "Estratto Conto", "Scalare Interessi"}},
        {" BANCOMAT", {"Apertura", "Estratto Operazioni", nullptr, nullptr}},
        {" Carte di Credito", {"Apertura", "Estratto Operazioni", "Addebito in c/c", nullptr}},
        {" Cassa", {"Apertura", "Estratto Operazioni", nullptr, nullptr}},
    }};
    // Rows start at 0 and menus at 1, so menu must lie between 1 and 4: the value 3 takes row 2, "
    // Carte di Credito". There is no check here.
    const Voci& voci = kMenus[size_t(int(menu) - 1)];
    Pan_titolo->setText(QString::fromUtf8(voci.titolo));
    for (int i = 0; i < 4; ++i) {
        const bool used = voci.voci[size_t(i)] != nullptr;
        Pan_Cmd[size_t(i)]->setVisible(used);
        Pan_Lab[size_t(i)]->setText(used ? QString::fromUtf8(voci.voci[size_t(i)]) : QString());
        Pan_Lab[size_t(i)]->setVisible(used);
    }
    // No entry has index -1, so every row starts grey and black, whatever was highlighted last
    // time.
    evidenzia(-1);
    Pan_menu->adjustSize();
    // Under the button that opened it: the toolbar is no ancestor of the client area, so through the
    // screen.
    QWidget* area = Pan_menu->parentWidget();
    const QPoint at = under ? area->mapFromGlobal(under->mapToGlobal(QPoint(0, 0))) : QPoint();
    // The left edge is held at 0: a button 12 pixels left of the area would give x = -12, and the
    // panel opens at 0. Without a button it opens in the top left corner.
    Pan_menu->move(std::max(0, at.x()), 0);
    Pan_menu->show();
    Pan_menu->raise();
    menu_aperto = menu;
}

void PannelloOpzioni::evidenzia(int entry) {
    for (int i = 0; i < 4; ++i) {
        const bool hovered = i == entry;
        const QPixmap& picture = hovered ? freccia_rossa_ : freccia_grigia_;
        if (!picture.isNull()) Pan_Cmd[size_t(i)]->setIcon(QIcon(picture));
        Pan_Lab[size_t(i)]->setStyleSheet(hovered ? QStringLiteral("color: red;")
                                                  : QStringLiteral("color: black;"));
    }
}

// The menu is copied before chiudi() clears it. The table runs parallel to the texts in apri(), so
// the two must change together: menu 3 with entry 2 is "Addebito in c/c" there and "MSaldo_carta"
// here.
void PannelloOpzioni::Pan_Lab_Click(int entry) {
    const int menu = int(menu_aperto);
    chiudi();
    static const std::array<std::array<const char*, 4>, 4> kItems = {{
        {"Conti_Cmd", "Contratto_cmd", "MEstratto", "MScalare"},
        {"Bancomat_cmd", "MPrtBanco", nullptr, nullptr},
        {"MCarta", "MPrtCards", "MSaldo_carta", nullptr},
        {"MCassa", "MPrtCassa", nullptr, nullptr},
    }};
    // Covers a call with no menu open as well as an entry out of range, before either is used as
    // an index.
    if (menu < 1 || menu > 4 || entry < 0 || entry > 3) return;
    if (const char* name = kItems[size_t(menu - 1)][size_t(entry)])
        if (QAction* item = window_.menuItem(QString::fromUtf8(name))) item->trigger();
}

// The first arrow enables the "guida" button before running its command; a click on the label goes
// straight to Pan_Lab_Click().
void PannelloOpzioni::Pan_Cmd_Click(int entry) {
    if (entry == 0)
        if (QAction* guide = window_.toolbarButton(QStringLiteral("guida"))) guide->setEnabled(true);
    Pan_Lab_Click(entry);
}

bool PannelloOpzioni::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Enter || type == QEvent::MouseMove)
        for (int i = 0; i < 4; ++i)
            if (watched == Pan_Cmd[size_t(i)] || watched == Pan_Lab[size_t(i)]) evidenzia(i);
    if (type == QEvent::MouseButtonPress) {
        // QLabel has no clicked signal, so the press is caught here. A left press is consumed
        // after the command has run; other buttons fall through to the default handling.
        for (int i = 0; i < 4; ++i)
            if (watched == Pan_Lab[size_t(i)] &&
                static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                Pan_Lab_Click(i);
                return true;
            }
        // A press on the panel's own background closes it without running a command.
        if (watched == Pan_menu) {
            chiudi();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace vestaro
