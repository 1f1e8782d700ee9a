#pragma once

#include <QMdiSubWindow>
#include <QString>
#include <functional>
#include <vector>

#include "app/finestre_collegate.h"

class QAction;
class QLabel;
class QMainWindow;
class QMenu;

namespace vestaro {

class Calcolatrice;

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

// An area window: a maximised child of the main window. Its Load advances the main window's
// progress bar and starts the area music; its closing runs the protocol every area shares
// (video clip stopped, "Beep2", the main button and item enabled again, indicator hidden,
// segnale = 1) and then the area's own steps.
class AreaWindow : public QMdiSubWindow {
    Q_OBJECT

public:
    ~AreaWindow() override;

    int area() const { return area_; }
    // The window's Load: progress steps, music, the area's own first steps.
    virtual void Load();
    // The window's activation: takes the main window's picture check.
    virtual void Activate();
    // The window's Resize, run at every resize: the area picture protocol (disponi_immagini) over the
    // window's background picture while it is still the body's central widget. An area that lays out
    // a view of its own overrides it and calls disponi_immagini with its own pictures.
    virtual void Form_Resize();
    // What the window hands the windows it opens by name (apri_collegata): the account and period it
    // shows; nothing unless the area says.
    virtual ContestoCollegata contesto_collegate() const { return {}; }

    // The window's own menu items by name (MPhone, Esce, switch_size, SoundOut...).
    QAction* menuItem(const QString& name) const;
    QMainWindow* body() const { return body_; }

    // The clip box the guide clips play in: the pctVideo of the area's VideoClip panel, over its area
    // picture. Until the area gives its own, a clip box of the frame's stands at the window's top
    // right; a clip box of the area's own is a ClipBox whose click calls pctVideo_Click.
    virtual QWidget* clipBox() const { return pctVideo_; }
    // The area picture under the clip box (img_sfondo); null where the window has none.
    virtual QWidget* areaPicture() const;
    // Hides the calculator's display and keys when they are shown: a clip is starting.
    virtual void hideCalculator();

    // The calculator over the area picture (family calcolatrice); null in a window without the
    // frame's picture panel. "&Calcolatrice" and the toolbar key "calcola" show and hide it.
    virtual Calcolatrice* tastiera() const { return calcolatrice_; }
    void calcola_Click();

protected:
    AreaWindow(int area, const AreaLayout& layout, QWidget* parent = nullptr);

    // Steps of the area's own closing after the shared ones (its secondary windows...).
    virtual void closeOwnWindows() {}
    // The area's own item of its File menu (no action unless the area gives it one).
    virtual void ownAreaItem() {}
    // Opens the area's working view (what the activation does with pictures off).
    virtual void openView() {}
    // Whether the Load sets no_ridisegno (agenda, budget, ledger, money flows).
    virtual bool usesNoRedraw() const { return true; }

    // The toolbar Toolbar1 with the key "calcola" (the window's help target), "&Calcolatrice" in the
    // File menu, and the picture panel VideoClip at the top right of the area picture, where the
    // frame's clip box plays, with the area picture img_sfondo and the keypad: what the areas with a
    // picture panel show until their own view comes.
    void creaPannelloImmagine();

    void setProgress(int value);
    // The window's own area item carries its check mark and is disabled.
    void markOwnItem(const QString& name);
    QAction* addItem(QMenu* menu, const QString& name, const QString& caption);
    // An item of the area's own in the File menu, after the area items and before "&Esci".
    QAction* addFileItem(const QString& name, const QString& caption);
    // A menu of the area's own, after the File menu.
    QMenu* addAreaMenu(const QString& name, const QString& caption);

    // The area picture protocol: nothing while no_ridisegno is set (areas that use it); otherwise,
    // with the view hidden the background shows the area picture, with the view shown it shows the
    // desktop picture and img_sfondo the area picture; the background is stretched, over area when
    // one is given. A picture that cannot be loaded leaves the one shown.
    void disponi_immagini(QLabel* imgback, QLabel* img_sfondo, bool vistaAperta, const QRect& area = {});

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
    QWidget* pctVideo_ = nullptr;
    std::vector<std::pair<QString, QAction*>> items_;
    bool closed_ = false;
    QLabel* img_sfondo_ = nullptr;  // the frame's picture panel (creaPannelloImmagine), when there is one
    Calcolatrice* calcolatrice_ = nullptr;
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
