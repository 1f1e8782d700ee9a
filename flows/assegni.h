#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>

#include "app/areas.h"
#include "flows/giornale.h"
#include "flows/modi_flussi.h"
#include "platform/dbase/dynaset.h"

class QComboBox;
class QFrame;
class QMenu;
class QPushButton;
class QTabWidget;

namespace vestaro {

class DatePanel;
class PaginaCarta;
class PaginaCassa;
class PaginaConto;
class PannelloOpzioni;
class RegistraMovimento;
class VistaGiornale;

// The money-flows area window: the accounts, debit cards, credit cards and cash holders on a tab
// strip, the journal of the one chosen over the toolbar's period, and the side column with the
// period's and the to-date balances.
class assegni : public AreaWindow {
    Q_OBJECT

public:
    explicit assegni(QWidget* parent = nullptr);
    ~assegni() override;

    // Heights in twips, as the layouts name them. The tab strip: compact, with the headers, with the
    // account's agency, signatures and notes. The main panel shows what lies under the tab strip
    // (journal, account panel, conditions) only while it is taller than the strip.
    static constexpr int kTabCompact = 1215;
    static constexpr int kTabHeaders = 1520;
    static constexpr int kTabDetails = 4815;
    static constexpr int kPanelFull = 4800;
    // The header frames Shape5: in the journal, otherwise.
    static constexpr int kFramesJournal = 735;
    static constexpr int kFramesPlain = 1095;

    // --- The window's parts ----------------------------------------------------------------------

    // The registry pages of the tab strip.
    PaginaConto& conto() const { return *conto_; }
    PaginaCarta& bancomat() const { return *bancomat_; }
    PaginaCarta& carta() const { return *carta_; }
    PaginaCassa& cassa() const { return *cassa_; }
    // The journal with its entry panel, and the balances of the side column.
    VistaGiornale& vista() const { return *vista_; }
    // The drop-down option panel of the toolbar.
    PannelloOpzioni& opzioni() const { return *opzioni_; }
    // The movement entry laid out in the journal's Pan_mov.
    RegistraMovimento* registrazione() const { return registra_.get(); }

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
    // Applies the layout mode modo_lavoro.
    void agg_tab();
    // Moves the background picture into the side column, once.
    void sfondo();
    void Toolbar1_ButtonClick(const QString& key) override;
    void Form_Resize() override;

    void setAltezzaTab(int twips);
    int altezzaTab() const { return altezza_tab_; }
    void setAltezzaPangrid(int twips);
    int altezzaPangrid() const { return altezza_pangrid_; }
    void setAltezzaCornici(int twips);
    int altezzaCornici() const { return altezza_cornici_; }
    // Shows or hides what lies under the tab strip as the heights say.
    void applica_altezze();

    // The statements open on the account and the period the window shows.
    ContestoCollegata contesto_collegate() const override;

    // --- Journal ---------------------------------------------------------------------------------

    // "&Movimenti di Danaro", the toolbar's "movimenti", a tab change and a period change: checks the
    // tab's choice, then balances and journal.
    void Movim_cmd_Click();
    // The entry panel's browse layout; the main panel shows the journal while it is the working view.
    void show_pan_mov();
    // Closes the journal back to the tab's registry view.
    void chiudi_giornale();
    // After a registry chosen and shown: its journal and balances from the first row, or only its
    // balances while the journal is closed.
    void dopo_intestazione();

    // --- Registries ------------------------------------------------------------------------------

    // The account lists: the account page's and the two card pages' linked accounts.
    void loadnum_cc();
    // The registry buttons apricc: 0 account panel, 1 account deletion, 2 and 3 debit card save and
    // deletion, 4 and 5 credit card save and deletion, 6 holder added or chosen, 7 holder deleted.
    void apricc_Click(int index);
    QPushButton* apricc(int index) const;
    // All eight shown (the registry view) or hidden (the journal).
    void mostra_apricc(bool shown);
    void numerocc_Click();
    void numbanco_Click();
    void numcarta_Click();

    // A header was found since the tab opened: the balances follow it (the listing's found flag
    // trovato may say otherwise).
    bool intestazione() const { return intestazione_; }
    void setIntestazione(bool found) { intestazione_ = found; }

    // A failed read or write, told to the user after "Soundba".
    void segnala_errore(const QString& message);

    // --- Controls of the window's frame ----------------------------------------------------------

    DatePanel* pnl_dadata = nullptr;
    DatePanel* pnl_adata = nullptr;
    QFrame* pangrid = nullptr;
    QTabWidget* SSTab1 = nullptr;
    // The conditions panel: the account conditions lay themselves out in it.
    QFrame* Pan_condiz = nullptr;

    // --- State -------------------------------------------------------------------------------------

    bool sfondo_spostato = false;  // the background picture is in the side column
    TipoMov tipo_mov = TipoMov::Nuovo;
    ModoMov modo_mov = ModoMov::Nessuno;
    // The dates the entry proposes to the next new movement.
    QDate ultima_datareg;
    QDate ultima_dataval;
    // The shared layout mode, by name.
    static ModoLavoro modo_lavoro();
    static void setModoLavoro(ModoLavoro modo);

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

    // The tab shown.
    Scheda scheda() const;
    Periodo periodo() const;

protected:
    void caricaArea() override;
    void disponiVista(const QRect& area) override;
    void closeOwnWindows() override;
    void openView() override;
    void ownAreaItem() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createMenus();
    void createToolbar();
    void layOut();

    void apri_tabelle();
    // Chooses a tab from an opening: when it is another than the one shown, the tab change's own
    // steps follow.
    void scegli_tab(int tab);
    void dopo_cambio_tab(int tab);
    void abilita_area();
    // The side column, the tab strip and the main panel shown after an opening.
    void mostra_vista();
    bool scelta_mancante(QComboBox* combo, const QString& message, int style, const QString& sound);

    PaginaConto* conto_ = nullptr;
    PaginaCarta* bancomat_ = nullptr;
    PaginaCarta* carta_ = nullptr;
    PaginaCassa* cassa_ = nullptr;
    VistaGiornale* vista_ = nullptr;
    PannelloOpzioni* opzioni_ = nullptr;
    QWidget* inferiore_ = nullptr;  // what lies under the tab strip
    QMenu* bank_menu_ = nullptr;
    std::unique_ptr<dbase::Dynaset> festivi_;  // the holiday rows, kept from the load to the unload
    // It filters events of the window's widgets: gone before they are.
    std::unique_ptr<RegistraMovimento> registra_;
    int altezza_tab_ = kTabHeaders;
    int altezza_pangrid_ = kPanelFull;
    int altezza_cornici_ = kFramesPlain;
    bool in_apertura_ = false;      // an opening is choosing its tab
    bool cambio_pendente_ = false;  // ... and the tab it chose was another
    bool intestazione_ = false;
    QStringList suggerimenti_mov_;
    QStringList suggerimenti_reg_;
    QStringList suggerimenti_funz_con_;
};

// Registers the money flows' window with the frame's openers.
void registra_banca();

}  // namespace vestaro
