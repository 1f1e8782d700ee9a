#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "app/areas.h"
#include "data/phonebook_records.h"
#include "phonebook/combinatore.h"
#include "phonebook/contascatti.h"

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QTabBar;
class QTimer;
class QToolBar;

namespace vestaro {

class PassoLungo;
class SchedaRubrica;
class frm_scatti;
class msgdlg1;

// The phone-book area window: the address book browsed by initial or prefix on a card with its work,
// home, notes and preview tabs, the contacts saved, annotated, deleted and printed, a card's number
// dialled through the modem and the call's units counted by tariff.
class Phone : public AreaWindow {
    Q_OBJECT

public:
    explicit Phone(QWidget* parent = nullptr);
    ~Phone() override;

    // --- Procedures ------------------------------------------------------------------------------

    // The open block's boxes from a contact: the work block, the home block.
    void loadwork(const data::ContactCard& contatto);
    void loadhome(const data::ContactCard& contatto);
    // The preview's pages of the contacts, one per initial, the first shown; page is the initial
    // whose page comes first on view (the first page when it has none).
    void build_preview(const std::vector<data::ContactCard>& contatti, const QString& pagina = {});
    // Prints the address list of the contacts.
    void schedaprt(const std::vector<data::ContactCard>& contatti);
    // Prepares the modem's port (closed) from the settings.
    void ConfigScrn();

    // --- Handlers --------------------------------------------------------------------------------

    void MOpen_Click();             // "Apre &Rubrica"
    void SSTab1_Click(int tab);     // the card's tab strip, and its four menu items
    void Sletter_Click();           // a letter tab
    void txt_ricerca_Change();      // the search box
    void List1_Click();             // a name of the list
    void reg_Click(int index);      // 0 save the card, 1 delete the contact
    void NoteCmd_Click(int index);  // "Taglia", "Copia", "Incolla", "Salva"
    void Checkrub_Click();          // "Tutta la Rubrica"
    void sfoglia_Click(int index);  // 0 back, 1 forward
    void MPrtRub_Click();           // "&Stampa Rubrica"
    void MCall_Click();             // "&Avvio di Chiamata "
    void MNDir_Click();             // "Numero &Diretto"
    void MDial_Click();             // "&Componi"
    void MEndCom_Click();           // "&Interrompi"
    void MEscTel_Click();           // "&Disconnetti"
    void MOut_Click();              // "&Esci"
    void Phon_Click(int index);     // a phone icon: 0 the first phone, 1 the second
    void MScatti_Click();           // "&Avvia Contascatti"
    void MStop_Click();             // "&Fine Conteggio"
    void Timer1_Timer();            // the one-second timer
    void Toolbar1_ButtonClick(const QString& key) override;

    // --- Controls --------------------------------------------------------------------------------

    QLabel* pnl_tel = nullptr;
    QLabel* pnl_NumTel = nullptr;
    QFrame* Picture1 = nullptr;
    QTabBar* SSTab1 = nullptr;
    SchedaRubrica* scheda = nullptr;  // SSPanel1, the card
    QListWidget* List1 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Image1 = nullptr;
    QFrame* SSPanel2 = nullptr;
    QLineEdit* txt_ricerca = nullptr;
    QTabBar* Sletter = nullptr;
    QTimer* Timer1 = nullptr;

    // --- State -----------------------------------------------------------------------------------

    const QString& iniziale_cor() const { return iniziale_cor_; }
    bool eventi_attivi() const { return eventi_attivi_; }
    int selected_phone() const { return selected_phone_; }
    int pagina_idx() const { return pagina_idx_; }
    int num_pagine() const { return num_pagine_; }
    const QStringList& iniziali_pagina() const { return iniziali_pagina_; }
    // The contacts of the last query the window read (rs_rubrica), in its order.
    const std::vector<data::ContactCard>& rs_rubrica() const { return rs_rubrica_; }
    // The contacts of the last print (rs_rubrica_print).
    const std::vector<data::ContactCard>& rs_rubrica_print() const { return rs_rubrica_print_; }
    Combinatore& combinatore() const { return *combinatore_; }
    Contascatti& contascatti() const { return *contascatti_; }
    // The counter window once opened, while it is; the start hint window while it is.
    frm_scatti* contatore() const;
    msgdlg1* suggerimento_chiamata() const;
    // True while a list is being read from the table: nothing else starts a query meanwhile.
    bool in_lettura() const { return in_lettura_; }

    // A step of the list loops, run between the records read (tests watch the loops with it).
    std::function<void()> tra_contatti;

protected:
    // The phone book never skips its first resize.
    bool usesNoRedraw() const override { return false; }
    void caricaArea() override;
    void disponiVista(const QRect& area) override;
    void closeOwnWindows() override;
    void openView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createMenus();
    void createToolbar();
    void layOut();
    QWidget* createNameList();

    // The book opened: keys and items enabled, the search box set to the initial, events on.
    void apri_vista(bool daMenu);
    // The menu item of a tab: the tab selected, then its change run.
    void scegli_scheda(int tab);
    // The search box or the letter tab set from code, with the searches it starts.
    void imposta_ricerca(const QString& testo);
    void seleziona_lettera(const QString& lettera);
    // The tab of the letter (A to Z); -1 for any other character.
    static int tab_lettera(const QString& lettera);
    QString lettera_selezionata() const;
    // The contact shown on the card as the selected tab says.
    void mostra_contatto(const data::ContactCard& contatto);
    void svuota_nota_e_carica(const data::ContactCard& contatto);
    // The name list refilled with the names of the contacts.
    void riempi_lista(const std::vector<data::ContactCard>& contatti);
    // The letter refresh after a save or delete: the search box (when asked), the letter tab and the
    // list title set without a search.
    void aggiorna_lettera(bool ricerca, const QString& titolo);
    // A query's contacts, read from its first row with events let run between them. Empty when the
    // query cannot be run.
    std::vector<data::ContactCard> leggi(const std::function<std::unique_ptr<dbase::Dynaset>()>& query);
    // Lets pending events run, user input excepted, between the records of a list: through the
    // list's long step (the window marked busy meanwhile), or as a one-off pause without one.
    void lascia_eventi(PassoLungo* passo = nullptr);

    // What the save, the delete and the note save refuse or fail with.
    void rifiuta_nome(const QString& testo, const QString& titolo, bool suono);
    void scrittura_fallita(const QString& azione, const QString& errore);

    // The preview on the card: the contacts as "Tutta la Rubrica" says, from the letter's page.
    void anteprima_scheda(const QString& lettera);

    // The modem's outcomes and the prompt over the list.
    void esito_modem(EsitoModem esito);
    void aggiorna_prompt();
    void applica(OperazioneTelefono operazione);
    void colore_numero(const QColor& colore);
    // The counter window's labels from the counter.
    void aggiorna_contatore(bool scatto);
    void fine_conteggio();
    // The counter window, loaded (hidden) when it is not.
    frm_scatti* crea_contatore();
    void colloca_contatore();

    QString iniziale_cor_;
    bool eventi_attivi_ = false;
    bool in_lettura_ = false;
    int riga_alla_pressione_ = -1;  // the name list's current row when the pointer was pressed
    int selected_phone_ = 0;
    int pagina_idx_ = 0;
    int num_pagine_ = 0;
    QStringList iniziali_pagina_;
    std::vector<data::ContactCard> rs_rubrica_;
    std::vector<data::ContactCard> rs_rubrica_print_;
    std::unique_ptr<Combinatore> combinatore_;
    std::unique_ptr<Contascatti> contascatti_;
    QPointer<frm_scatti> frm_scatti_;
    QPointer<msgdlg1> msgdlg1_;
};

// Registers the phone book's window with the frame's openers.
void registra_rubrica();

}  // namespace vestaro
