#pragma once

#include <QString>
#include <array>

#include "app/areas.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;

namespace vestaro {

class DatePanel;
class PannelloTitolare;
class Registrazione;
class Scadenze;
class VistaPrimaNota;

// The household-ledger area window: one holder's journal of a period with its filters and totals,
// the cost holders, and the chart of chapters and items.
class Home : public AreaWindow {
    Q_OBJECT

public:
    explicit Home(QWidget* parent = nullptr);
    ~Home() override;

    // --- The window's parts ----------------------------------------------------------------------

    // The journal view: the grid, its filters and totals.
    VistaPrimaNota& vista() const { return *vista_; }
    // The entry frame's controls and handlers, laid out in FramReg.
    Registrazione* registrazione() const { return registrazione_; }
    // The holder choice on the combo Titolare.
    PannelloTitolare& titolari() const { return *titolari_; }
    // The link to the agenda's deadlines, its panel PanAgenda hidden in the client area.
    Scadenze* scadenze() const { return scadenze_; }

    // --- Public procedures -----------------------------------------------------------------------

    // Fills the holder combo and makes the settings row's holder the current one.
    void OpenTIT();
    // trovato = 1 when the combo's text is a listed holder (ignoring case), else 0.
    void chktit();
    // The holder whose journal the window shows and writes: chosen only in this window, so that a
    // report window's choice of the current holder never moves an entry to another holder.
    double titolare() const;
    // Lays the journal view out: filters, totals, the holder list, the grid's heading and widths.
    void showgrid();
    // Refills the four chart lists from the whole chart.
    void loadcap();
    // Adds the entry frame's chapter and item to the chart when they are new names.
    void updvox();
    // Writes the entry frame into the journal.
    void salvamov();

    // --- Handlers --------------------------------------------------------------------------------

    // "Apri &Prima Nota", the toolbar's "griglia", and every reload of the journal.
    void inc_cmd_Click();
    // A holder chosen in the combo's list.
    void Titolare_Click();
    void Conferma_Click();
    void cmd_cancella_Click();
    // Re-sorting by chapter or item.
    void MCapord_Click();
    void MVoxOrd_Click();
    // The Delete key in Capitoli or Voci: the name shown leaves the chart.
    void Capitoli_KeyDown(int key);
    void Voci_KeyDown(int key);
    void Toolbar1_ButtonClick(const QString& key) override;

    // A failed read or write of the window, told to the user.
    void segnala_errore(const QString& message);

    // --- Controls of the window's frame, for the entry frame and the tests -----------------------

    DatePanel* pnl_dadata = nullptr;
    DatePanel* pnl_adata = nullptr;
    // The journal's panel: the holder frame, the grid, the entry frame.
    QFrame* PanGrid = nullptr;
    QGroupBox* SSFrame1 = nullptr;
    QFrame* SSPanel1 = nullptr;
    QComboBox* Titolare = nullptr;
    QPushButton* Conferma = nullptr;
    QPushButton* cmd_cancella = nullptr;
    QPushButton* Nuovareg = nullptr;
    QLabel* ipertestit = nullptr;
    // The entry frame: its chapter and item combos are the chart's; its other controls are the
    // entry editing's.
    QGroupBox* FramReg = nullptr;
    QComboBox* Capitoli = nullptr;
    QComboBox* Voci = nullptr;

    // The entry buttons' hint texts (save, delete, close).
    const std::array<QString, 3>& suggerimenti_reg() const { return suggerimenti_reg_; }

protected:
    void caricaArea() override;
    void disponiVista(const QRect& area) override;
    void closeOwnWindows() override;
    void openView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createMenus();
    void createToolbar();
    void layOut();
    QWidget* createHolderFrame();
    void disponi_titolare(int width);
    QWidget* createEntryFrame();

    void periodo_predefinito();
    void apri_tabelle();
    void rimuovi_voce(QComboBox* combo, bool chapter);
    void aggiungi_nome(QComboBox* combo, QComboBox* filter, bool chapter);

    QAction* coge_menu_ = nullptr;
    VistaPrimaNota* vista_ = nullptr;
    PannelloTitolare* titolari_ = nullptr;
    Scadenze* scadenze_ = nullptr;
    Registrazione* registrazione_ = nullptr;
    std::array<QString, 3> suggerimenti_reg_;
};

// Registers the ledger's window with the frame's openers.
void registra_bilancio();

}  // namespace vestaro
