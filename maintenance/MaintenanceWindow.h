#pragma once

#include <QString>
#include <QStringList>
#include <QStyle>
#include <QWidget>
#include <map>
#include <vector>

class QAction;
class QColor;
class QPlainTextEdit;
class QToolBar;

namespace vestaro {

class PassoLungo;

// What the maintenance windows (riorga, Capt_VS2) share: top-level windows of their own beside the
// main window, opened by the main window's menu items over a disabled main window; a strip with a
// toolbar of commands over an information box; commands that run one at a time. The unload plays
// "Soundfd" and gives the main window back (MainMDI::fine_manutenzione: the item and the window
// enabled, the music panel shown, segnale = 0, so that the start-up block runs again).
class MaintenanceWindow : public QWidget {
    Q_OBJECT
public:
    // The toolbar's click, by key. While a command of the window runs (a capture, a reorganisation,
    // a restore, an exit's saves) a click waits for its end, and so does the close box: what was
    // asked meanwhile runs afterwards, in order.
    void Toolbar1_ButtonClick(const QString& key);

    // A toolbar button by key.
    QAction* button(const QString& key) const;
    // True while a command of the window runs.
    bool al_lavoro() const { return lavoro_; }

protected:
    MaintenanceWindow(const QString& name, const QString& caption, const QString& menuItem);

    // Beside the main window: 4600 twips right and 330 down from its corner.
    void placeBesideMain();

    // A toolbar button: its key, tool tip and picture, and whether a separator comes before it.
    struct Pulsante {
        const char* key;
        const char* tip;
        QStyle::StandardPixmap icon;
        bool separatore = false;
    };
    // The toolbar "Toolbar1" on parent with the buttons in order, each click to Toolbar1_ButtonClick.
    QToolBar* creaToolbar(QWidget* parent, const std::vector<Pulsante>& pulsanti);
    // The information box "Text1": read-only, its scroll bar always shown, in the window's colours.
    QPlainTextEdit* creaTesto(const QColor& sfondo, const QColor& testo);
    // The strip over the information box, the window as wide as larghezza twips or the strip.
    void impila(QWidget* striscia, QPlainTextEdit* testo, int larghezza);
    // The client height in twips; the information box shows below the strip (of striscia twips) as
    // far as the height reaches.
    void altezza(QWidget* striscia, QPlainTextEdit* testo, int twips, int striscia_twips);

    // The command of a key, run as one long step (the window busy); true when the window unloads.
    virtual bool comando(const QString& key) = 0;
    // The pause of a running command: the window repaints and its timers run; clicks and keys wait.
    void pausa();

    void closeEvent(QCloseEvent* event) override;

private:
    QString menuItem_;
    std::map<QString, QAction*> buttons_;
    bool lavoro_ = false;             // a command runs
    PassoLungo* passo_ = nullptr;     // the running command's step, for its pauses
    QStringList rinviati_;            // keys clicked while a command ran, in order
    bool chiusura_rinviata_ = false;  // the close box was pressed while a command ran
};

}  // namespace vestaro
