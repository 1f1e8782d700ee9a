#pragma once

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <map>

#include "app/frm_filtro.h"

class QAction;
class QFrame;
class QIcon;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMenuBar;
class QProgressBar;
class QTimer;
class QToolBar;
class QWidget;

namespace vestaro {

class MusicPanel;

// The routines the main window calls at start and at exit: the program's own ones unless a test
// gives others. One left empty is skipped.
struct ServiziPrincipali {
    ServiziPrincipali();
    std::function<bool()> loadconfig;            // reads the settings file; false ends the program
    std::function<void()> salva_stato_finestra;  // writes [Setup] desk
    std::function<QString()> file_impostazioni;  // the settings file, for [Setup] intro at exit
    std::function<void()> fine_programma;        // ends the run
};

// The multiple-document frame: menus, toolbar, status strip with the area indicators, and the
// start-up block and shut-down of the whole program.
class MainMDI : public QMainWindow {
    Q_OBJECT

public:
    explicit MainMDI(ServiziPrincipali servizi = {});
    ~MainMDI() override;

    // The one main window (null before it is built and after it is gone).
    static MainMDI* instance();

    // The window's Load: working date, settings, window state, timer, desktop picture window.
    // False when the settings could not be read (the program must end).
    bool Load();
    // The start-up block, run at every activation while segnale is 0.
    void Activate();
    // The minute timer's work: the date line of the status bar.
    void tmr_time_Timer();
    // Caption of switch_size from stato_finestra, then that state applied.
    void default_sizing();

    QMdiArea* mdiArea() const { return mdi_; }
    QProgressBar* prgbar() const { return prgbar_; }
    QTimer* tmr_time() const { return timer_; }
    frm_filtro* filtro() const { return filtro_; }
    QWidget* radio_set() const { return radio_set_; }
    MusicPanel* musicPanel() const;

    // A toolbar button by key ("rubrica" ... "esci"); null for a key not on the bar.
    QAction* toolbarButton(const QString& key) const;
    // A menu item by its name (MPhone, Esce, Soundout, switch_img, switch_size, MInizio...).
    QAction* menuItem(const QString& name) const;

    // Area indicators Pan_ico(0..5).
    void showIndicator(int area, bool visible);
    bool indicatorVisible(int area) const;
    void raiseIndicator(int area);
    bool indicatorRaised(int area) const;
    QFrame* indicator(int area) const { return indicators_.at(area); }

    // Status-bar panels by key: "general" is the date line.
    void setPanelText(const QString& key, const QString& text);
    QString panelText(const QString& key) const;

    // The toolbar's click: runs the action of the key; an unknown key does nothing.
    void Toolbar1_ButtonClick(const QString& key);

    // The menus of the active child that has menus stand in the menu bar in place of the main
    // window's own; with no such child active the main menus are there. Each child's own menu row
    // stays hidden. Run at every activation and whenever a child's menus change.
    void menu_figlia_attiva();
    // The child window a user sees in front: the top one that is shown, not minimised, and not the
    // desktop picture; null when there is none.
    QMdiSubWindow* figlia_davanti() const;

    // The maintenance windows (the menu items MRiorga and Mfrom_VS2): opens the top-level window of
    // that name (finestre_frame), after closing the area windows, with the item and the main window
    // disabled and the music panel hidden until the window unloads. False when an area window stayed
    // open (told) or no window opened.
    bool apri_manutenzione(const QString& finestra, const QString& voce);
    // A maintenance window's unload: its item and the main window enabled, the music panel shown,
    // segnale = 0.
    void fine_manutenzione(const QString& voce);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void createMenus();
    void createToolbar();
    void createStatusStrip();
    void layOut();
    QAction* addItem(QMenu* menu, const QString& name, const QString& caption);

    void loadPictures();
    QIcon iconaDiRiserva(const QString& key) const;
    void Form_Resize();
    void layIndicators();
    // The status bar's width for the date line it shows, the lock-key panels that find no room hidden.
    int larghezzaStato();
    void MInizio_Click();
    void MRiorga_Click();
    void Mfrom_VS2_Click();
    void Soundout_Click();
    void switch_img_Click();
    void HelpAct_Click();
    void MHelpVid_Click();
    void stato_MouseDown(Qt::MouseButton button);
    void subWindowActivated(QMdiSubWindow* window);
    // Whether the start-up block may run now: the main window is the active one and no other window
    // of the program (a dialog, a message, the configuration) is open over it.
    bool avvio_possibile() const;

    // The shut-down after the confirmation, up to its exit sound; false when it ends at once (declined
    // disks), without the closing of the media and the history folder that follow the sound.
    bool fine_lavoro();

    ServiziPrincipali servizi_;
    QMdiArea* mdi_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    QWidget* radio_set_ = nullptr;
    QWidget* strip_ = nullptr;
    QWidget* stato_ = nullptr;
    std::map<QString, QLabel*> panels_;
    QProgressBar* prgbar_ = nullptr;
    std::array<QFrame*, 6> indicators_{};
    QTimer* timer_ = nullptr;
    QTimer* clock_ = nullptr;
    QPointer<frm_filtro> filtro_;
    std::map<QString, QAction*> buttons_;
    std::map<QString, QAction*> items_;
    QList<QAction*> mainMenus_;       // the main window's own menus, in order
    bool avvio_in_corso_ = false;     // the start-up block is running (it may wait for events)
    bool chiusura_in_corso_ = false;  // the shut-down has been confirmed
    bool caricata_ = false;           // Load has run
};

}  // namespace vestaro
