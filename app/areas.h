#pragma once

#include <QMdiSubWindow>
#include <QPixmap>
#include <QString>
#include <QStyle>
#include <functional>
#include <initializer_list>
#include <map>
#include <vector>

#include "app/finestre_collegate.h"

class QAction;
class QLabel;
class QMainWindow;
class QMenu;
class QToolBar;

namespace vestaro {

class Calcolatrice;
class PannelloImmagine;

// The six areas, by the index of their indicator in the main window.
enum Area {
    kRubrica = 0,   // phone book, Phone
    kPosta = 1,     // letters, frm_editor
    kAgenda = 2,    // agenda, Agenda
    kBudget = 3,    // budget, budget
    kBilancio = 4,  // household ledger, Home
    kBanca = 5,     // money flows, assegni
};
constexpr int kAree = 6;

// The window name of an area ("Phone"...), its caption, main toolbar key and main menu item.
QString nome_finestra(int area);
QString caption_area(int area);
QString tasto_area(int area);
QString voce_area(int area);
// The area's music file from the shared state (suono_rubrica...).
QString musica_area(int area);
// The area's background picture from the shared state (immagine_rubrica...); the letters have none.
QString immagine_area(int area);

// The window's menus: names and captions differ from window to window.
struct AreaLayout {
    QString fileMenu;  // "File_menu", "ApriFile"...
    // The six item names and captions, by area index.
    std::vector<QString> areaItems = {QStringLiteral("MPhone"), QStringLiteral("MMail"),
                                      QStringLiteral("MAge"),   QStringLiteral("MBudget"),
                                      QStringLiteral("MBilaf"), QStringLiteral("MBank")};
    std::vector<QString> areaCaptions = {QStringLiteral("&Rubrica Telefonica"),
                                         QStringLiteral("&Posta"),
                                         QStringLiteral("&Agenda"),
                                         QStringLiteral("&Budget"),
                                         QStringLiteral("Bilancio &Familiare"),
                                         QStringLiteral("Flussi di &Danaro")};
    QString esci;         // its "&Esci" item (empty: none)
    QString optionsMenu;  // "MnuOptions", "Options"...
    QString sizeCaption = QStringLiteral("&640x480 pixel");
    QString windowsMenu;  // "Fine&stre" or "Fine&stra"
    QString closeThis;    // "Chiudi &questa finestra" item name
    QString closeAll;     // "Chiudi &tutte le finestre" item name
    QString infoMenu;     // "MnInfo", "Minfo"...
    QString videoCaption = QStringLiteral("&Guida Multimediale");
    QString manualCaption = QStringLiteral("&Istruzioni in linea ...");
    QString helpItem = QStringLiteral("HelpAct");  // the "&?" item
    std::vector<int> progress;                     // the progress bar's steps while loading
    bool stopsVideo = true;                        // the letters window has no video to stop
};

// A button of an area window's toolbar: its key, its hover text and its picture. A null key stands
// for a separator.
struct PulsanteArea {
    const char* key;
    const char* tip;
    QStyle::StandardPixmap icon;
};

// An area window: a maximised child of the main window, and the scaffolding every area builds on.
//
// - Menus: the constructor lays out the menus every area window carries (area jumps, options,
//   windows, information, "&?") from the AreaLayout; addFileItem and addAreaMenu add the area's own.
// - Toolbar: creaToolbar makes Toolbar1, the window's help target from its Load on; aggiungiPulsanti
//   fills it, and a button's key goes to Toolbar1_ButtonClick, which answers "calcola", "guida", "esci"
//   and "uscita".
// - View: creaVista gives the client area over the background picture imgback, in a scroll area;
//   setPannelloPrincipale names the panel whose being shown means the view is open; every resize then
//   runs the area picture protocol and calls disponiVista to lay the open view out.
// - Side column: creaPannelloImmagine lays the picture panel VideoClip (area picture, calculator, clip
//   box) where the area wants it, with "&Calcolatrice" in the File menu.
// - Load: progress steps, area music, the "Base Musicale" item, then caricaArea (the area's own steps,
//   calling avanzaCaricamento at each of its progress steps), no_ridisegno, the pictures, progress 100.
// - Closing: the protocol every area shares (video clip stopped, "Beep2", the main button and item
//   enabled again, indicator hidden, segnale = 1, events run), then closeOwnWindows.
class AreaWindow : public QMdiSubWindow {
    Q_OBJECT

public:
    ~AreaWindow() override;

    int area() const { return area_; }
    // The window's Load; an area gives its own steps in caricaArea.
    virtual void Load();
    // The window's activation: takes the main window's picture check; with pictures off, opens the
    // area's view.
    virtual void Activate();
    // The window's Resize, run at every resize: the area picture protocol. Over a view of the area's
    // own (creaVista) it shows the desktop picture behind the open view and lays the view out
    // (disponiVista); otherwise (disponi_immagini) the area picture over the whole window.
    virtual void Form_Resize();
    // What the window hands the windows it opens by name (apri_collegata): the account and period it
    // shows; nothing unless the area says.
    virtual ContestoCollegata contesto_collegate() const { return {}; }

    // The window's own menu items by name (MPhone, Esce, switch_size, SoundOut...).
    QAction* menuItem(const QString& name) const;
    QMainWindow* body() const { return body_; }
    // The toolbar Toolbar1 and its buttons by key; null before creaToolbar and for a key not on it.
    QToolBar* toolbar() const { return toolbar_; }
    QAction* toolbarButton(const QString& key) const;
    // A toolbar button's key: the area's own keys, then the shared ones: "calcola" (the calculator),
    // "guida" (the video guide), "esci" and "uscita" (the window closes).
    virtual void Toolbar1_ButtonClick(const QString& key);

    // The client area of the area's view and its background picture; null before creaVista.
    QWidget* client() const { return client_; }
    QLabel* imgback() const { return imgback_; }

    // The side column's picture panel VideoClip; null before creaPannelloImmagine.
    PannelloImmagine* pannelloImmagine() const { return colonna_; }
    // The clip box the guide clips play in: the pctVideo of the side column's picture panel. Until
    // the area lays one, a clip box of the frame's stands at the window's top right.
    virtual QWidget* clipBox() const;
    // The frame's own clip box at the top right; null once the area has its picture panel.
    QWidget* clipBoxAngolo() const { return pctVideo_; }
    // The area picture under the clip box (img_sfondo); null where the window has none.
    virtual QWidget* areaPicture() const;
    // A clip is starting: the calculator's keypad gives the picture its place back.
    virtual void hideCalculator();

    // The calculator of the picture panel (family calcolatrice); null in a window without one.
    // "&Calcolatrice" and the toolbar key "calcola" show and hide it.
    virtual Calcolatrice* tastiera() const;
    void calcola_Click();

protected:
    AreaWindow(int area, const AreaLayout& layout, QWidget* parent = nullptr);

    // The area's own steps of the Load, between progress 40 and 100.
    virtual void caricaArea() {}
    // The next progress step of the layout's.
    void avanzaCaricamento();
    // Steps of the area's own closing after the shared ones (its secondary windows...).
    virtual void closeOwnWindows() {}
    // The area's own item of its File menu (no action unless the area gives it one).
    virtual void ownAreaItem() {}
    // Opens the area's working view (what the activation does with pictures off).
    virtual void openView() {}
    // Whether the Load sets no_ridisegno (agenda, budget, ledger, money flows).
    virtual bool usesNoRedraw() const { return true; }

    QToolBar* creaToolbar();
    void aggiungiPulsanti(std::initializer_list<PulsanteArea> buttons);
    void abilitaPulsanti(std::initializer_list<const char*> keys, bool enabled);

    QWidget* creaVista();
    void setPannelloPrincipale(QWidget* panel) { principale_ = panel; }
    // Lays the open view out over the client area (its whole rectangle) at each resize.
    virtual void disponiVista(const QRect& area) { Q_UNUSED(area); }
    PannelloImmagine* creaPannelloImmagine(QWidget* parent);

    // The toolbar with the key "calcola" and the picture panel at the top right of the area picture:
    // what the areas whose view is still to come show.
    void creaVistaProvvisoria();

    void setProgress(int value);
    // The window's own area item carries its check mark and is disabled.
    void markOwnItem();
    QAction* addItem(QMenu* menu, const QString& name, const QString& caption);
    // An item of the area's own in the File menu, after the area items and before "&Esci".
    QAction* addFileItem(const QString& name, const QString& caption);
    // A menu of the area's own, after the File menu.
    QMenu* addAreaMenu(const QString& name, const QString& caption);

    // The area picture protocol of a window without a view of its own: nothing while no_ridisegno is
    // set (areas that use it); otherwise, with the view hidden the background shows the area picture,
    // with the view shown it shows the desktop picture and img_sfondo the area picture; the
    // background is stretched, over area when one is given. A picture that cannot be loaded leaves
    // the one shown.
    void disponi_immagini(QLabel* imgback, QLabel* img_sfondo, bool vistaAperta, const QRect& area = {});

    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void createMenus(const AreaLayout& layout);
    void SoundOut_Click();
    void switch_img_Click();

    int area_;
    AreaLayout layout_;
    QMainWindow* body_ = nullptr;
    QMenu* file_ = nullptr;
    QAction* beforeEsci_ = nullptr;  // the separator before "&Esci"; null without one
    QAction* afterFile_ = nullptr;   // the menu that follows the File menu
    bool ownItems_ = false;          // the File menu holds items of the area's own
    QWidget* pctVideo_ = nullptr;    // the frame's clip box, until the area lays its picture panel
    std::vector<std::pair<QString, QAction*>> items_;
    bool closed_ = false;
    QToolBar* toolbar_ = nullptr;
    std::map<QString, QAction*> buttons_;
    QWidget* client_ = nullptr;
    QLabel* imgback_ = nullptr;
    QWidget* principale_ = nullptr;
    PannelloImmagine* colonna_ = nullptr;
    std::size_t passo_ = 0;     // the progress steps the Load has taken
    QObject* aiuto_ = nullptr;  // the toolbar's help handlers, once installed
    QPixmap immagine_area_;
    QPixmap immagine_desktop_;
};

// The open window of an area; null when the area is closed.
AreaWindow* finestra_area(int area);

// Builds an area's window (not yet loaded). The frame never names an area's window: the program
// registers one factory per area at start, and an area without one opens nothing.
using FabbricaFinestra = std::function<AreaWindow*()>;
void registra_finestra_area(int area, FabbricaFinestra factory);

// Opens an area (or brings its open window forward): the window maximised and shown, the progress
// bar hidden, the area's indicator shown and raised, the others flat.
void cambio_area(int area);

// The six openers.
void apri_rubrica();
void apri_posta();
void apri_agenda();
void apri_budget();
void apri_bilancio();
void apri_banca();
// The opener of an area by index.
void apri_area(int area);

}  // namespace vestaro
