#pragma once

#include <QDate>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <map>
#include <optional>

#include "agenda/elenchi_agenda.h"
#include "app/areas.h"
#include "data/agenda_records.h"

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QToolBar;
class QToolButton;

namespace vestaro {

class Calcolatrice;
class DatePanel;
class Eventi;
class ModoAnteprima;
class Registra;
class meeting;

// The agenda area window: for the selected day, the deadlines or the day's appointments in a grid
// with the notes box beside it; the entry panels of deadlines and appointments over the lower part
// of the grid; the preview and print of a selection; the holiday calendar.
//
// Every grid row keeps the record of what it shows (ModelloAgenda), so a click, "Modifica", the notes
// box and an open entry panel act on that record whatever was written or listed since.
class Agenda : public AreaWindow {
    Q_OBJECT

public:
    explicit Agenda(QWidget* parent = nullptr);
    ~Agenda() override;

    void Form_Resize() override;

    // --- Procedures ------------------------------------------------------------------------------

    // Sets the grid's columns for the mode and loads its list.
    void SetGriglie();
    // The deadline list and the appointment list of the selected day, from row riga_cur.
    void LoadSCA();
    void LoadAPP();
    // The note of the deadline at row riga_cur into the notes box.
    void riga1();
    // The three memos of the appointment at row riga_cur into the buffers; the one of memo_pag shown.
    void loadnote();
    // The status line of the selected day.
    void loaddata();

    // --- Commands --------------------------------------------------------------------------------

    void OpenSca_Click();    // "&Apre Agenda", toolbar "agenda"
    void OpenApp_Click();    // the mode switch: menu item and GrdCom(2)
    void Resetta_Click();    // "&Oggi", toolbar "oggi"
    void OpenCal_Click();    // "Calendario &Festività", toolbar "festivita"
    void Anteprint_Click();  // "&Agenda in Anteprima" / "&Stampa Agenda", toolbar "anteprima"
    void OpeNew_Click();     // "&Nuova registrazione", Open_cmd(0)
    void OpeMod_Click();     // "&Modifica registrazione", Open_cmd(1)
    void spn_data_Down();
    void spn_data_Up();
    // A day picked on the day panel.
    void pnl_data_Picked(const QDate& day);
    void GrdCom_Click(int index);
    // A left press on a cell of the grid.
    void Grid1_Click(int riga, int colonna);
    // An arrow key on the grid, before the grid moves its current cell.
    void Grid1_KeyDown(int key);
    void Toolbar1_ButtonClick(const QString& key) override;

    // --- What the entry panels and the preview use ------------------------------------------------

    ModoAgenda modo() const { return modo_; }
    const QDate& giorno() const { return giorno_; }
    int filtro(ModoAgenda tipo) const { return tipo == ModoAgenda::Scadenze ? filtro_sca : filtro_app; }
    void setFiltro(ModoAgenda tipo, int filtro);
    // The list's current row and the record it shows (none on an empty row).
    int riga_corrente() const { return riga_cur; }
    std::optional<data::AgendaRecord> record_riga(int riga) const;
    // An entry panel over the lower part of the grid: the other panel hidden, the grid shorter, the
    // header buttons disabled, the notes box editable.
    void apri_pannello(QWidget* panel, int altezza_griglia);
    // The panel's Esci: the header buttons enabled, the notes box read-only, the grid whole again.
    void chiudi_pannello(QWidget* panel);
    // The entry panel open now, if any.
    QWidget* pannello_aperto() const;
    // After a save or a delete: row 0 and the list of the mode read again.
    void ricarica_elenco();
    // The memo page the notes box shows (memo_pag) with its header caption.
    int pagina_memo() const { return memo_pag; }
    void mostra_pagina_memo(int pagina);
    MemoAppuntamento& memo() { return memo_; }
    // Where the entry panels and the preview tell a failure: the panel stays as it was.
    void segnala_errore(const QString& cosa, const QString& perche);
    // What a list or page build asks before each record: events run (no user input) at most every
    // few milliseconds; false once the window is closing.
    Prosegui prosegui();
    // A build or print under way: the window's closing waits for its end.
    class Lavoro {
    public:
        explicit Lavoro(Agenda& agenda);
        ~Lavoro();
        Lavoro(const Lavoro&) = delete;
        Lavoro& operator=(const Lavoro&) = delete;

    private:
        QPointer<Agenda> agenda_;
    };
    bool in_chiusura() const { return chiusura_; }
    // The hints' texts, as the load fills them.
    const std::array<QString, 2>& tip_open() const { return tip_open_; }
    const std::array<QString, 5>& tip_ok() const { return tip_ok_; }

    // --- Controls --------------------------------------------------------------------------------

    DatePanel* pnl_data = nullptr;
    QWidget* spn_data = nullptr;
    QToolButton* spn_su = nullptr;   // the spin button's upper arrow
    QToolButton* spn_giu = nullptr;  // and its lower arrow
    QFrame* argpanel = nullptr;
    QTableView* Grid1 = nullptr;
    std::array<QPushButton*, 4> GrdCom{};
    QPlainTextEdit* Note = nullptr;
    QFrame* Pan_Open_cmd = nullptr;
    std::array<QPushButton*, 2> Open_cmd{};
    QLabel* ipopen = nullptr;
    QLabel* ipertestgr = nullptr;
    QLabel* ipertesca = nullptr;
    QLabel* ipertesa = nullptr;
    Registra* registra() const { return registra_; }
    meeting* incontro() const { return meeting_; }
    ModoAnteprima* anteprima() const { return anteprima_; }
    ModelloAgenda* griglia() const { return griglia_; }
    // The events dialog while it is open.
    Eventi* eventi() const;

    // --- State -----------------------------------------------------------------------------------

    int filtro_sca = kEventiAttesi;
    int filtro_app = kEventiAttesi;
    bool ordine_asc = false;  // the lists' order: ascending, or (at the load) descending
    int riga_cur = 0;

    // The list is open: the grid was shown once (until the window unloads).
    bool elenco_aperto() const { return aperto_; }

    // Shows the events dialog for a kind's filter and, once it has closed, runs dopo (never after
    // the window began to close). A dialog already open comes to the front.
    void apri_eventi(ModoAgenda tipo, std::function<void()> dopo);

protected:
    void caricaArea() override;
    void disponiVista(const QRect& area) override;
    void closeOwnWindows() override;
    void openView() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createMenus();
    void createToolbar();
    void layOut();
    void createGridPanel();
    void createSidePanel();
    void createHints();
    void presentazione();
    void cambia_giorno(const QDate& day);
    void colonne_griglia();
    // A list read with its filter, the pointer busy and events let run; a read that fails is said.
    using LetturaElenco = std::function<std::optional<ElencoAgenda>(const ParametriElenco&, const Prosegui&)>;
    void leggi_elenco(int filtro, const LetturaElenco& leggi, const QString& failure);
    void carica_elenco(std::optional<ElencoAgenda> elenco);
    void nota_della_riga(int riga);
    void memo_della_riga(int riga);
    void mostra_suggerimento_grdcom(int index);
    void nascondi_suggerimenti();
    QString tip_grdcom(int index) const;

    ModelloAgenda* griglia_ = nullptr;
    Registra* registra_ = nullptr;
    meeting* meeting_ = nullptr;
    ModoAnteprima* anteprima_ = nullptr;
    QPointer<Eventi> eventi_;
    ModoAgenda modo_ = ModoAgenda::Scadenze;
    QDate giorno_;
    int memo_pag = kMemoNote;
    MemoAppuntamento memo_;
    bool aperto_ = false;
    bool chiusura_ = false;
    int lavori_ = 0;                  // builds and prints under way
    bool chiusura_rinviata_ = false;  // a close asked while one ran
    std::array<QString, 2> tip_open_;
    std::array<QString, 5> tip_ok_;
};

// Registers the agenda's window with the frame's openers.
void registra_agenda();

}  // namespace vestaro
