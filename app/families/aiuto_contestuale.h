#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <Qt>
#include <array>
#include <functional>
#include <vector>

class QWidget;

namespace vestaro {

// Context help. The "&?" item of every window switches the help mode (modo_aiuto, shared by all
// windows); while it is on, the pointer over a help target is the help pointer and a right press on
// the target opens the manual at the target's page and ends the mode.

// Click of "&?" (and of the configuration window's HelpAtt): the mode on when off, off when on.
void HelpAct_Click();

// Opens a help file at a context through the help service (platform/ui/help.h) and ends the help
// mode. Always true: the help window takes every request.
bool apri_pagina_aiuto(const QString& file, int context);
// The same with the manual (help_manuale) and with the read-me (help_leggimi).
bool apri_pagina_manuale(int context);
bool apri_pagina_leggimi(int context);

// Pages asked for go to opener instead of the help window; an empty one gives them back to it. For
// callers that only want to see which pages are asked for (tests).
using ApriPaginaAiuto = std::function<void(const QString& file, int context)>;
void setApriPaginaAiuto(ApriPaginaAiuto opener);

// A control's own help handler, for a mouse press on it: a right press while the help mode is on
// opens the manual at context. True when the press was taken for help.
bool aiuto_controllo(Qt::MouseButton button, int context);

// A help target's pointer as the mouse moves over it: the help pointer ("Help.ico" of the pictures
// folder, a question-mark pointer when it cannot be read) while the help mode is on, the default
// pointer otherwise.
void puntatore_aiuto(QWidget* target);

// Gives a control the help handlers: the pointer follows the help mode as the mouse moves over it or
// its children, a hint panel (when given) is hidden at every such move whatever the mode, and a
// right press on it in help mode runs open (which opens a page) and is not passed on. Lives as long
// as the control.
class BersaglioAiuto : public QObject {
    Q_OBJECT

public:
    BersaglioAiuto(QWidget* target, std::function<void()> open, QWidget* hint = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void segui(QObject* child);

    QWidget* target_;
    std::function<void()> open_;
    QPointer<QWidget> hint_;
    bool aperta_ = false;  // the last right press opened a page: its context menu is not shown
};

// A control of a window whose right press in help mode opens the manual at context.
BersaglioAiuto* aiuto_su_controllo(QWidget* control, int context, QWidget* hint = nullptr);

// The family's members: the window, its "&?" item, its help target and the hint panel a move over
// the target hides (null: none).
struct MembroAiuto {
    const char* finestra;
    const char* comando;
    const char* bersaglio;
    const char* suggerimento;
};
const std::array<MembroAiuto, 18>& membri_aiuto();

// Gives a member window's help target (found by its name among the window's children, or the window
// itself when it carries that name) the family's handlers: its right press in help mode opens the
// window's own manual page through the window's on-line instructions item (menu_info). Null when the
// window is no member or has no such target.
BersaglioAiuto* installa_aiuto_contestuale(QWidget* window);

// The pages of single controls the program asks for, beside the windows' own (menu_info): the
// window, the control (an index or a state after a blank where the page depends on it) and the
// manual context.
struct ContestoControllo {
    const char* finestra;
    const char* controllo;
    int contesto;
};
const std::vector<ContestoControllo>& contesti_controlli();
// The context of a control of a window; 0 when the table has none.
int contesto_controllo(const QString& finestra, const QString& controllo);

// Every page of the manual the program asks for (windows and controls), in increasing order.
std::vector<int> contesti_manuale();
// Every page of the read-me file the program asks for: the information menus' and the configuration
// window's logo.
std::vector<int> contesti_leggimi();

}  // namespace vestaro
