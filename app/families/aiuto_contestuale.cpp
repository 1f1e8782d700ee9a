#include "app/families/aiuto_contestuale.h"

#include <QChildEvent>
#include <QCursor>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>
#include <algorithm>
#include <set>

#include "app/families/menu_info.h"
#include "app/pictures.h"
#include "app/shared_state.h"
#include "platform/ui/help.h"

namespace vestaro {

void HelpAct_Click() { stato().modo_aiuto = stato().modo_aiuto ? 0 : -1; }

bool apri_pagina_aiuto(const QString& file, int context) {
    helpService().show(file, context);
    stato().modo_aiuto = 0;
    return true;
}

bool apri_pagina_manuale(int context) { return apri_pagina_aiuto(stato().help_manuale, context); }

bool apri_pagina_leggimi(int context) { return apri_pagina_aiuto(stato().help_leggimi, context); }

namespace {

// The help service of an installed opener.
class ServizioFunzione : public HelpService {
public:
    void show(const QString& file, int context) override { open(file, context); }
    ApriPaginaAiuto open;
};

}  // namespace

void setApriPaginaAiuto(ApriPaginaAiuto opener) {
    static ServizioFunzione service;
    service.open = std::move(opener);
    setHelpService(service.open ? &service : nullptr);
}

bool aiuto_controllo(Qt::MouseButton button, int context) {
    if (button != Qt::RightButton || stato().modo_aiuto == 0) return false;
    return apri_pagina_manuale(context);
}

namespace {

void applica_puntatore(QWidget* target) {
    if (stato().modo_aiuto == 0) {
        target->unsetCursor();
        return;
    }
    // Read again only when the pictures folder changed (it is set once, by the settings).
    static QString folder;
    static QCursor pointer(Qt::WhatsThisCursor);
    if (folder != stato().dir_picture) {
        folder = stato().dir_picture;
        const QPixmap picture = carica_immagine(folder + QStringLiteral("/Help.ico"));
        pointer = picture.isNull() ? QCursor(Qt::WhatsThisCursor) : QCursor(picture, 0, 0);
    }
    target->setCursor(pointer);
}

}  // namespace

void puntatore_aiuto(QWidget* target) {
    if (!target) return;
    applica_puntatore(target);
    // A toolbar sets its own pointer after every move it is told of: the help pointer is set again once
    // the move has been handled.
    QMetaObject::invokeMethod(
        target, [target] { applica_puntatore(target); }, Qt::QueuedConnection);
}

// ---------------------------------------------------------------------------------------------
// Help targets

BersaglioAiuto::BersaglioAiuto(QWidget* target, std::function<void()> open, QWidget* hint)
    : QObject(target), target_(target), open_(std::move(open)), hint_(hint) {
    target->setMouseTracking(true);
    target->installEventFilter(this);
    for (QObject* child : target->children()) segui(child);
}

void BersaglioAiuto::segui(QObject* child) {
    if (child != this && child->isWidgetType()) child->installEventFilter(this);
}

bool BersaglioAiuto::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ChildAdded:
            // Buttons added later (a toolbar's) carry the pointer as well.
            if (watched == target_) segui(static_cast<QChildEvent*>(event)->child());
            break;
        case QEvent::Enter:
        case QEvent::MouseMove:
        case QEvent::HoverMove:
            if (hint_) hint_->hide();
            puntatore_aiuto(target_);
            break;
        case QEvent::MouseButtonPress:
            // A press the child under the mouse did not take comes on to the target itself.
            if (watched == target_ && stato().modo_aiuto != 0 &&
                static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
                aperta_ = true;
                open_();
                puntatore_aiuto(target_);
                return true;
            }
            aperta_ = false;
            break;
        case QEvent::ContextMenu:
            if (watched == target_ && aperta_) {
                aperta_ = false;
                return true;
            }
            break;
        default:
            break;
    }
    return false;
}

BersaglioAiuto* aiuto_su_controllo(QWidget* control, int context, QWidget* hint) {
    if (!control) return nullptr;
    return new BersaglioAiuto(
        control, [context] { apri_pagina_manuale(context); }, hint);
}

const std::array<MembroAiuto, 18>& membri_aiuto() {
    static const std::array<MembroAiuto, 18> members = {{
        {"MainMDI", "HelpAct", "Toolbar1", nullptr},
        {"Phone", "HelpAct", "Toolbar1", nullptr},
        {"frm_editor", "HelpAct", "Toolbar1", nullptr},
        {"Agenda", "HelpAct", "Toolbar1", "ipertesca"},
        {"budget", "HelpAct", "Toolbar1", nullptr},
        {"Home", "help_menu", "Toolbar1", nullptr},
        {"assegni", "HelpAct", "Toolbar1", nullptr},
        {"prthome", "HelpAct", "Pan_desk", "ipertestop"},
        {"prtbook1", "HelpAct", "pan_desk", "ipertesto"},
        {"budprt", "HelpAct", "Pan_desk", "ipertestop"},
        {"prtmov1", "HelpAct", "pan_desk", "ipertesto"},
        {"prtmov2", "HelpAct", "pan_desk", "ipertestop"},
        {"PrtBanco", "HelpAct", "Pan_desk", "ipertestop"},
        {"PrtCassa", "HelpAct", "pan_desk", "ipertestop"},
        {"PrtCards", "HelpAct", "pan_desk", "ipertestop"},
        {"graph1", "HelpAct", "SSPanel1", "ipertesto"},
        {"graph2", "HelpAct", "SSPanel1", "ipertesto"},
        {"graph3", "HelpAct", "SSPanel1", "ipertesto"},
    }};
    return members;
}

BersaglioAiuto* installa_aiuto_contestuale(QWidget* window) {
    if (!window) return nullptr;
    const QString name = window->objectName();
    const auto& members = membri_aiuto();
    const auto member = std::find_if(members.begin(), members.end(), [&name](const MembroAiuto& m) {
        return name == QLatin1String(m.finestra);
    });
    if (member == members.end()) return nullptr;
    const QString targetName = QString::fromUtf8(member->bersaglio);
    QWidget* target = window->findChild<QWidget*>(targetName);
    if (!target) return nullptr;
    QWidget* hint =
        member->suggerimento ? window->findChild<QWidget*>(QString::fromUtf8(member->suggerimento)) : nullptr;
    return new BersaglioAiuto(
        target, [name] { istruzioni_Click(name); }, hint);
}

// ---------------------------------------------------------------------------------------------
// The pages the program asks for

const std::vector<ContestoControllo>& contesti_controlli() {
    static const std::vector<ContestoControllo> controls = {
        // Main window: the status bar, the music panel and its mode label.
        {"MainMDI", "stato", 24},
        {"MainMDI", "radio_set", 76},
        {"MainMDI", "Lab_audio", 76},
        // Configuration window.
        {"Inizio", "TabSet", 17},
        {"Inizio", "Gen(0)", 33},
        {"Inizio", "Gen(1)", 35},
        {"Inizio", "Gen(2)", 32},
        {"Inizio", "PanCom", 32},
        {"Inizio", "Soun(0)", 51},
        {"Inizio", "Soun(1)", 51},
        {"Inizio", "SelCom(0)", 44},
        {"Inizio", "SelCom(1)", 30},
        {"Inizio", "SelCom(2)", 52},
        // Household ledger.
        {"Home", "SSFrame1", 13},
        {"Home", "SSPanel1", 22},
        {"Home", "FramReg", 20},
        {"Home", "Daravere", 20},
        {"Home", "Fatto", 20},
        // Money flows: the tabs, the conditions' instructions button, the movement panel by layout.
        {"assegni", "SSTab1(0)", 31},
        {"assegni", "SSTab1(1)", 50},
        {"assegni", "SSTab1(2)", 61},
        {"assegni", "SSTab1(3)", 64},
        {"assegni", "Funz_con(4)", 34},
        {"assegni", "Pan_mov", 36},
        {"assegni", "Pan_mov conto", 37},
        {"assegni", "Pan_mov carta", 38},
        // Budget.
        {"budget", "Titolo", 16},
        {"budget", "FramOpen", 27},
        {"budget", "PanVociCap", 26},
        // Agenda: the open panel by mode, the preview's bar and panel, the holiday calendar.
        {"Agenda", "Pan_Open_cmd scadenze", 4},
        {"Agenda", "Pan_Open_cmd appuntamenti", 6},
        {"Agenda", "AntePan", 3},
        {"Agenda", "PanStmp intestazione", 3},
        {"Agenda", "PanStmp", 7},
        {"calendar", "Image1", 5},
        // Phone book.
        {"Phone", "SSPanel2", 82},
        {"Phone", "SSTab1", 66},
        {"Phone", "pnl_NumTel", 46},
        {"Phone", "Phon1", 65},
        {"Phone", "Phon2", 65},
    };
    return controls;
}

int contesto_controllo(const QString& finestra, const QString& controllo) {
    for (const ContestoControllo& row : contesti_controlli())
        if (finestra == QLatin1String(row.finestra) && controllo == QLatin1String(row.controllo))
            return row.contesto;
    return 0;
}

std::vector<int> contesti_manuale() {
    std::set<int> contexts;
    for (const MembroInfo& member : membri_info()) contexts.insert(member.contesto);
    for (const ContestoControllo& row : contesti_controlli()) contexts.insert(row.contesto);
    return {contexts.begin(), contexts.end()};
}

std::vector<int> contesti_leggimi() {
    // 1: every "&Leggimi" item; 5: the logo button of the configuration window.
    return {1, 5};
}

}  // namespace vestaro
