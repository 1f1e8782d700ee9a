#pragma once

#include <QPixmap>
#include <QPoint>
#include <QString>
#include <array>
#include <map>
#include <memory>

#include "app/areas.h"
#include "ledger/prima_nota.h"
#include "platform/dbase/dynaset.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableView;
class QToolBar;

namespace vestaro {

class Calcolatrice;
class DatePair;
class Registrazione;
class Scadenze;
class DatePanel;

// The household-ledger area window: one holder's journal of a period with its filters and totals,
// the cost holders, and the chart of chapters and items.
class Home : public AreaWindow {
    Q_OBJECT

public:
    explicit Home(QWidget* parent = nullptr);
    ~Home() override;

    void Load() override;

    // --- Public procedures -------------------------------------------------------------------------

    // Fills the holder combo and makes the settings row's holder the current one.
    void OpenTIT();
    // trovato = 1 when the combo's text is a listed holder (ignoring case), else 0.
    void chktit();
    // The holder whose journal the window shows and writes: chosen only in this window, so that a
    // report window's choice of the current holder never moves an entry to another holder.
    double titolare() const { return titolare_; }
    // Lays the journal view out: filters, totals, the holder list, the grid's heading and widths.
    void showgrid();
    // Refills the four chart lists from the whole chart.
    void loadcap();
    // Adds the entry frame's chapter and item to the chart when they are new names.
    void updvox();
    // Writes the entry frame into the journal.
    void salvamov();

    // --- Handlers ----------------------------------------------------------------------------------

    // "Apri &Prima Nota", the toolbar's "griglia", and every reload of the journal.
    void inc_cmd_Click();
    // A holder chosen in the combo's list.
    void Titolare_Click();
    void Conferma_Click();
    void cmd_cancella_Click();
    // The filter boxes: 0 "Impegni", 1 "Saldato", 2 "Capitoli", 3 "Voci".
    void Opz_Click(int index);
    void SelCap_Click();
    void SelVoc_Click();
    // Re-sorting by chapter or item.
    void MCapord_Click();
    void MVoxOrd_Click();
    // The Delete key in Capitoli or Voci: the name shown leaves the chart.
    void Capitoli_KeyDown(int key);
    void Voci_KeyDown(int key);
    void Toolbar1_ButtonClick(const QString& key);
    void Form_Resize() override;

    // --- Controls and state, for the entry frame and the tests -------------------------------------

    QToolBar* Toolbar1 = nullptr;
    DatePanel* pnl_dadata = nullptr;
    DatePanel* pnl_adata = nullptr;
    QLabel* imgback = nullptr;
    QFrame* PanGrid = nullptr;
    QGroupBox* SSFrame1 = nullptr;
    QFrame* SSPanel1 = nullptr;
    QComboBox* Titolare = nullptr;
    QPushButton* Conferma = nullptr;
    QPushButton* cmd_cancella = nullptr;
    QPushButton* Nuovareg = nullptr;
    QLabel* ipertestit = nullptr;
    QTableView* Grid1 = nullptr;
    // The entry frame: its chapter and item combos are the chart's; its other controls are the
    // entry editing's.
    QGroupBox* FramReg = nullptr;
    QComboBox* Capitoli = nullptr;
    QComboBox* Voci = nullptr;
    QFrame* VideoClip = nullptr;
    QLabel* img_sfondo = nullptr;
    QWidget* pctVideo = nullptr;
    Calcolatrice* calcolatrice = nullptr;
    QFrame* pct_dati = nullptr;
    std::array<QCheckBox*, 4> Opz{};
    QComboBox* SelCap = nullptr;
    QComboBox* SelVoc = nullptr;
    QLabel* sdoinc = nullptr;
    QLabel* sdospe = nullptr;
    QLabel* saldo = nullptr;

    // The window's client area, under the toolbar: the journal view's panels and the deadline
    // panel lie in it.
    QWidget* client() const { return client_; }
    // The link to the agenda's deadlines, its panel PanAgenda hidden in the client area.
    Scadenze* scadenze() const { return scadenze_; }
    // The entry frame's controls and handlers, laid out in FramReg.
    Registrazione* registrazione() const { return registrazione_; }
    ModelloPrimaNota* griglia() const { return griglia_; }
    // The journal result the grid shows: this window's own.
    dbase::Dynaset* rs_homebil() const { return rs_homebil_.get(); }
    const TotaliPrimaNota& totali() const { return totali_; }
    // The entry buttons' hint texts (save, delete, close).
    const std::array<QString, 3>& suggerimenti_reg() const { return suggerimenti_reg_; }
    // The grid's height while the entry frame is closed and while it is open.
    static int altezzaGriglia(bool frameOpen);
    // The filters' defaults after an entry is saved, deleted or the entry frame closed: "Impegni"
    // and "Saldato" ticked, "Capitoli" and "Voci" unticked with their boxes shown.
    void ripristina_filtri();
    // A toolbar button by key; null for a key not on the bar.
    QAction* toolbarButton(const QString& key) const;

protected:
    void closeOwnWindows() override;
    void openView() override;
    // The guide clip plays in the side panel's clip box, over the area picture, the calculator hidden.
    QWidget* clipBox() const override;
    QWidget* areaPicture() const override;
    void hideCalculator() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createToolbar();
    void createMenus();
    void layOut();
    QWidget* createHolderFrame();
    QWidget* createSidePanel();
    QWidget* createDataPanel();

    // The current holder of the program and of this window.
    void scegli_titolare(double code);
    void periodo_predefinito();
    void apri_tabelle();
    void carica_prima_nota(const QueryPrimaNota& query);
    void riempi_griglia();
    void mostra_totali();
    FiltriPrimaNota filtri() const;
    // The chapter or item filter cleared: its box unticked and shown, its list hidden.
    void azzera_filtro(int index);
    void periodo_cambiato();
    void rimuovi_voce(QComboBox* combo, bool chapter);
    void aggiungi_nome(QComboBox* combo, QComboBox* filter, bool chapter);
    void rifiuta(QWidget* field);
    void toggle_calcolatrice();
    void mostra_suggerimento(QLabel* panel, const QString& text);
    void segnala_errore(const QString& message);

    QWidget* client_ = nullptr;
    QAction* coge_menu_ = nullptr;
    Scadenze* scadenze_ = nullptr;
    std::map<QString, QAction*> buttons_;
    QPixmap immagine_area_;
    QPixmap immagine_desktop_;
    bool vista_pronta_ = false;  // showgrid has laid the view out
    double titolare_ = 0;
    ModelloPrimaNota* griglia_ = nullptr;
    std::unique_ptr<dbase::Dynaset> rs_homebil_;
    QueryPrimaNota query_;
    TotaliPrimaNota totali_;
    std::array<QString, 3> suggerimenti_reg_;
    DatePair* periodo_ = nullptr;
    Registrazione* registrazione_ = nullptr;
};

// The date picker's place for a press on a date panel (twips within the panel): at the press, moved
// back onto the screen when it would leave it (screen coordinates in twips).
QPoint posizione_selettore(const QWidget* panel, const QPoint& press);

// Registers the ledger's window with the frame's openers.
void registra_bilancio();

}  // namespace vestaro
