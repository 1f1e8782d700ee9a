#pragma once

#include <QDate>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <memory>

#include "app/areas.h"
#include "flows/giornale.h"
#include "platform/dbase/dynaset.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolBar;
class QToolButton;

namespace vestaro {

class Calcolatrice;
class DatePair;
class DatePanel;
class RegistraMovimento;

// The money-flows area window: the accounts, debit cards, credit cards and cash holders on a tab
// strip, the journal of the one chosen over the toolbar's period, and the side column with the
// period's and the to-date balances.
class assegni : public AreaWindow {
    Q_OBJECT

public:
    explicit assegni(QWidget* parent = nullptr);
    ~assegni() override;

    void Load() override;

    // --- Openings and layout ---------------------------------------------------------------------

    // "&Apertura" of the four menus: the tab of accounts, debit cards, credit cards or cash.
    void Conti_Cmd_Click();
    void Bancomat_cmd_Click();
    void MCarta_Click();
    void MCassa_Click();
    // The account view from the File menu or the toolbar's "apre".
    void banca_menu_Click();
    // A tab chosen by the user or by code.
    void SSTab1_Click(int tab);
    // Applies the layout mode modo_lavoro: 0 plain, 1 account view, 2 journal.
    void agg_tab();
    // Moves the background picture into the side column, once.
    void sfondo();
    void Toolbar1_ButtonClick(const QString& key);
    // An entry of the drop-down panel, by index (its label or its arrow; the arrow of entry 0 also
    // enables the video guide).
    void Pan_Lab_Click(int entry);
    void Pan_Cmd_Click(int entry);
    void Form_Resize() override;

    // Heights in twips, as the layouts name them. The tab strip: 1215 compact, 1520 headers, 4815
    // headers with the account's agency, signatures and notes. The main panel shows what lies under
    // the tab strip (journal, account panel, conditions) only while it is taller than the strip.
    void setAltezzaTab(int twips);
    int altezzaTab() const { return altezza_tab_; }
    void setAltezzaPangrid(int twips);
    int altezzaPangrid() const { return altezza_pangrid_; }
    // The header frames Shape5: 735 in the journal, 1095 otherwise.
    void setAltezzaCornici(int twips);
    int altezzaCornici() const { return altezza_cornici_; }

    // The side column's clip box, area picture and calculator, where the guide clip plays.
    QWidget* clipBox() const override;
    QWidget* areaPicture() const override;
    void hideCalculator() override;
    Calcolatrice* tastiera() const override;
    // The statements open on the account and the period the window shows.
    ContestoCollegata contesto_collegate() const override;

    // --- Journal and balances ----------------------------------------------------------------------

    // "&Movimenti di Danaro", the toolbar's "movimenti", a tab change and a period change: checks the
    // tab's choice, then balances and journal.
    void Movim_cmd_Click();
    // Balances and journal of the current tab and period in one reading of the tables: what every
    // change of the movement tables calls.
    void aggiorna_movimenti();
    // The journal alone (riga_sel = 1 for a new entry) and the balances alone.
    void sel_mover();
    void totali_cc();
    void totale_cassa();
    void numerocc_Click();
    void numbanco_Click();
    void numcarta_Click();
    void Tit_cassa_Click();
    void ChkValuta_Click();
    // The entry panel's browse layout; the main panel shows the journal while it is the working view.
    void show_pan_mov();
    // Closes the journal back to the tab's registry view.
    void chiudi_giornale();

    // --- Registries --------------------------------------------------------------------------------

    void loadnum_cc();
    void load_numbanco();
    void load_numcarta();
    void if_numcc();
    void if_numbanco();
    void if_numcarta();
    void intesta();
    void intesta_ban();
    void intesta_card();
    // After a registry chosen and shown: its journal and balances from the first row, or only its
    // balances while the journal is closed.
    void dopo_intestazione();
    // The registry buttons: 0 account panel, 1 account deletion, 2 and 3 debit card save and
    // deletion, 4 and 5 credit card save and deletion, 6 holder added or chosen, 7 holder deleted.
    void apricc_Click(int index);
    // The account panel: 0 save, 1 cancel.
    void out_Click(int index);

    // --- Cash holders ------------------------------------------------------------------------------

    void load_cassa();
    void chktit();
    // The Delete key in the holder combo: the holder shown is deleted, with its own questions.
    void Tit_cassa_KeyDown(int key);

    // --- Controls, for the entry panel and the tests ----------------------------------------------

    QToolBar* Toolbar1 = nullptr;
    QFrame* pnl_periodo = nullptr;
    DatePanel* pnl_dadata = nullptr;
    DatePanel* pnl_adata = nullptr;
    QLabel* imgback = nullptr;
    QFrame* pangrid = nullptr;
    QTabWidget* SSTab1 = nullptr;
    std::array<QFrame*, 4> Shape5{};
    // Tab "Conto Corrente".
    QComboBox* numerocc = nullptr;
    std::array<QLabel*, 3> Titolare{};
    std::array<QLabel*, 3> Istituto{};
    QLabel* ABI = nullptr;
    QLabel* CAB = nullptr;
    QPlainTextEdit* Agenzia = nullptr;
    QPlainTextEdit* Firme = nullptr;
    QPlainTextEdit* Note = nullptr;
    // Tabs "BANCOMAT" and "Carta di Credito": the card and its account (0 linked, 1 charged).
    QComboBox* numbanco = nullptr;
    QComboBox* numcarta = nullptr;
    std::array<QComboBox*, 2> ccmat{};
    // Tab "Cassa".
    QComboBox* Tit_cassa = nullptr;
    std::array<QPushButton*, 8> apricc{};
    QLabel* ipertestab = nullptr;
    QLabel* ipertestba = nullptr;
    QLabel* ipertestca = nullptr;
    QLabel* ipertestit = nullptr;
    // The journal panel: the grid over the entry panel. Pan_mov holds ChkValuta and the hint panel
    // ipertemov; the movement entry lays its controls out in it.
    QFrame* Movimenti = nullptr;
    QTableView* Gridmover = nullptr;
    QFrame* Pan_mov = nullptr;
    QCheckBox* ChkValuta = nullptr;
    QLabel* ipertemov = nullptr;
    // The account panel.
    QGroupBox* PanCC = nullptr;
    QLineEdit* numcc = nullptr;
    QLineEdit* titolcc = nullptr;
    QLineEdit* istitcc = nullptr;
    QLineEdit* ABIcc = nullptr;
    QLineEdit* CABcc = nullptr;
    QPlainTextEdit* agenzcc = nullptr;
    QPlainTextEdit* firmecc = nullptr;
    QPlainTextEdit* notecc = nullptr;
    std::array<QPushButton*, 2> out{};
    QLabel* ipertestoc = nullptr;
    // The conditions panel: the account conditions lay themselves out in it.
    QFrame* Pan_condiz = nullptr;
    // The side column.
    QFrame* VideoClip = nullptr;
    QLabel* img_sfondo = nullptr;
    QWidget* pctVideo = nullptr;
    Calcolatrice* calcolatrice = nullptr;
    QFrame* Pan_Fram = nullptr;
    std::array<QGroupBox*, 2> FramPer{};
    QLabel* sdoper_ver = nullptr;
    QLabel* sdoper_prel = nullptr;
    QLabel* sdoper = nullptr;
    QLabel* sdodat_ver = nullptr;
    QLabel* sdodat_prel = nullptr;
    QLabel* sdodat = nullptr;
    // The drop-down option panel.
    QFrame* Pan_menu = nullptr;
    QLabel* Pan_titolo = nullptr;
    std::array<QToolButton*, 4> Pan_Cmd{};
    std::array<QLabel*, 4> Pan_Lab{};

    // --- State ---------------------------------------------------------------------------------------

    int vista_valuta = 0;     // 1: journal and balances by value date
    int sfondo_spostato = 0;  // -1 once the background picture is in the side column
    int menu_aperto = 0;      // the open drop-down panel: 0 none, 1 accounts ... 4 cash
    int stato_cc = 0;         // the account panel: 1 new account, 2 the one shown
    int stato_banco = 0;      // the last debit-card save: 1 added, 2 updated
    int stato_carta = 0;      // the last credit-card save: 1 added, 2 updated
    int tipo_mov = 0;         // the movement entry: 1 new, 2 the chosen one
    int modo_mov = 0;         // the entry panel's layout: 0 none, 1 account, 2 card, 3 cash
    // The dates the entry proposes to the next new movement.
    QDate ultima_datareg;
    QDate ultima_dataval;

    // The hint texts of the buttons, as the window prepares them at its load.
    const QStringList& suggerimenti_mov() const { return suggerimenti_mov_; }
    const QStringList& suggerimenti_reg() const { return suggerimenti_reg_; }
    const QStringList& suggerimenti_funz_con() const { return suggerimenti_funz_con_; }

    // What a movement of the tab shown is booked to: the account of the account and debit-card tabs
    // (on the debit-card tab the card's linked account), the credit card, the current cash holder
    // (0: none).
    QString conto_corrente() const;
    QString carta_corrente() const;
    double titolare_corrente() const;

    // The journal grid's rows: each keeps its movement's record number.
    ModelloGiornale* giornale() const { return giornale_; }
    // The movement entry laid out in Pan_mov.
    RegistraMovimento* registrazione() const { return registra_.get(); }
    // The tab shown.
    Scheda scheda() const;
    Periodo periodo() const;
    // The window's client area, under the toolbar.
    QWidget* client() const { return client_; }
    // A toolbar button by key; null for a key not on the bar.
    QAction* toolbarButton(const QString& key) const;

protected:
    void closeOwnWindows() override;
    void openView() override;
    void ownAreaItem() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createMenus();
    void createToolbar();
    void layOut();
    QWidget* createAccountTab();
    QWidget* createCardTab(int card);
    QWidget* createCashTab();
    void createJournalPanel(QWidget* parent);
    void createAccountPanel(QWidget* parent);
    void createSideColumn();
    void createOptionPanel();

    void apri_tabelle();
    void applica_altezze();
    // Chooses a tab from an opening: when it is another than the one shown, the tab change's own
    // steps follow.
    void scegli_tab(int tab);
    void dopo_cambio_tab(int tab);
    void abilita_area();
    void mostra_saldi(const LetturaGiornale& lettura, bool periodo);
    void didascalie_saldi(Scheda scheda);
    // Reads the current tab's selection for the period; false when a query failed (what the window
    // shows stays as it was).
    bool leggi_selezione(LetturaGiornale& lettura, LetturaGiornale& conto_addebito);
    void elenca(LetturaGiornale lettura);
    // A tab without its card or holder: the journal lists nothing and a card tab's balances are 0.
    void senza_scelta();
    void disponi_griglia(LayoutGiornale layout);
    bool scelta_mancante(QComboBox* combo, const QString& message, int style, const QString& sound);
    void intesta_carta(data::CardKind kind);
    void salva_carta(data::CardKind kind);
    void elimina_carta(data::CardKind kind);
    void salva_titolare();
    void elimina_titolare(bool fromKey);
    void apri_pannello_conto();
    // Writes the account panel; false, after its message, when nothing was written (the panel stays
    // open with what was typed and the field at fault marked).
    bool salvaconto();
    void elimina_conto();
    void apri_menu(int menu, QToolButton* under);
    void chiudi_menu();
    void evidenzia_voce(int entry);
    void toggle_calcolatrice();
    void rifiuta(QWidget* field);
    void segnala_errore(const QString& message);
    // The hint of a registry panel's pair of buttons, `first` the first of them in apricc.
    void mostra_suggerimento(QLabel* panel, const QString& text, int first);

    QWidget* client_ = nullptr;
    QWidget* inferiore_ = nullptr;       // what lies under the tab strip
    QWidget* dettagli_conto_ = nullptr;  // the account's agency, signatures and notes
    QMenu* bank_menu_ = nullptr;
    std::map<QString, QAction*> buttons_;
    DatePair* periodo_ = nullptr;
    ModelloGiornale* giornale_ = nullptr;
    std::unique_ptr<dbase::Dynaset> festivi_;  // the holiday rows, kept from the load to the unload
    // It filters events of the window's widgets: gone before they are.
    std::unique_ptr<RegistraMovimento> registra_;
    QPixmap immagine_area_;
    QPixmap immagine_desktop_;
    QPixmap freccia_grigia_;
    QPixmap freccia_rossa_;
    int altezza_tab_ = 1520;
    int altezza_pangrid_ = 4800;
    int altezza_cornici_ = 1095;
    data::Record conto_in_modifica_ = 0;  // the account the panel edits
    bool in_apertura_ = false;            // an opening is choosing its tab
    bool cambio_pendente_ = false;        // ... and the tab it chose was another
    // A header was found since the tab opened: the balances follow it (the listing's found flag
    // trovato may say otherwise).
    bool intestazione_ = false;
    QStringList suggerimenti_mov_;
    QStringList suggerimenti_reg_;
    QStringList suggerimenti_funz_con_;
    QStringList suggerimenti_apricc_;
};

// Registers the money flows' window with the frame's openers.
void registra_banca();

}  // namespace vestaro
