#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "data/flows_records.h"
#include "flows/giornale.h"
#include "platform/dbase/field.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;

namespace vestaro {

class DatePanel;
class assegni;
struct ScritturaBilancio;

// --- What the movement entry computes -------------------------------------------------------------

// The largest whole amount a numeric field holds: its digits less the sign's place (and the
// decimals' with their point), at most the 15 digits a number keeps exactly.
double massimo_campo(const dbase::FieldDef& field);

// How an amount or a fee box reads.
enum class EsitoCifra {
    Valida,        // a positive amount that fits its field
    Mancante,      // empty, a comma, a value that is not positive: "inserire l'importo dell'operazione"
    TroppoGrande,  // more than its field holds
};
struct CifraLetta {
    EsitoCifra esito = EsitoCifra::Mancante;
    double valore = 0;  // whole lire
    QString testo;      // what the box shows afterwards: the number read, as plain digits
};
// Reads a typed amount through valore_importo: every "." a thousands separator, a "," makes it 0.
CifraLetta leggi_cifra(const QString& testo, double massimo);

// The value-date rule of the account and BANCOMAT entries: a withdrawal's value date not after its
// operation date, any other's not before it. Empty when kept, else the message to show.
QString regola_valuta(bool prelievo, const QDate& datareg, const QDate& dataval);

// The account reasons of a kind ("v" deposits, "p" withdrawals), distinct, in order.
QStringList causali_conto(const data::Db& caucc, const QString& tipoc);
// The holder's earlier cash reasons up to adata, distinct, Null left out.
QStringList causali_cassa(const data::Db& cassa, double tit, const QDate& adata);
// The card's earlier reasons up to adata, distinct, Null left out.
QStringList causali_carta(const data::Db& cards, const QString& numcard, const QDate& adata);
// Whether a reason is one of a list, compared as the engine compares texts (case and accents aside).
bool causale_elencata(const QStringList& causali, const QString& causale);
// The value days of a BANCOMAT withdrawal on an account: those of the newest "BANCOMAT" condition
// among the account's conditions dated up to adata (Null counts as 0); none without one.
std::optional<double> giorni_bancomat(const data::Db& open2, const QString& conto, const QDate& adata);

// A movement read back by its record number, for editing; none when the record is gone.
std::optional<data::AccountMovement> leggi_movimento_conto(const data::Db& t96mov, data::Record record);
std::optional<data::CardOperation> leggi_operazione_carta(const data::Db& cards, data::Record record);
std::optional<data::CashMovement> leggi_movimento_cassa(const data::Db& cassa, data::Record record);

// --- The entry panel ---------------------------------------------------------------------------------

// The movement entry of the money-flows window: lays its controls out in the window's Pan_mov and
// answers the journal grid's presses on its first column and the Delete key on "Bil". It opens a
// new movement or the one of a grid row, checks it, writes it, deletes it, and posts it into the
// household ledger through the posting dialog, the ledger entry and the movement in one transaction.
//
// A movement opened from the grid is named by the record number its row keeps: a save rewrites that
// record, also after the journal was read again, and one deleted meanwhile is said so.
class RegistraMovimento : public QObject {
    Q_OBJECT

public:
    explicit RegistraMovimento(assegni& window);
    ~RegistraMovimento() override;

    QPushButton* Darave = nullptr;
    DatePanel* pnl_datareg = nullptr;
    DatePanel* pnl_dataval = nullptr;
    QComboBox* Cau_mov = nullptr;
    QLineEdit* importo = nullptr;
    QLineEdit* estremi = nullptr;
    QLineEdit* NoText = nullptr;
    QLineEdit* spese = nullptr;
    QLabel* Label21 = nullptr;
    QLabel* Label22 = nullptr;
    QLabel* Label23 = nullptr;
    QLabel* Label24 = nullptr;
    QLabel* Label25 = nullptr;
    QLabel* Label26 = nullptr;
    // New or save, delete, cancel, post.
    std::array<QPushButton*, 4> mov{};

    static constexpr int kRegistra = 0;
    static constexpr int kElimina = 1;
    static constexpr int kAnnulla = 2;
    static constexpr int kSaldaconto = 3;

    // The record of the movement being edited; 0 for a new one.
    data::Record movimento() const { return movimento_; }
    // The reasons the account check accepts, as last loaded.
    const QStringList& causali() const { return causali_; }

    void mov_Click(int index);
    void Darave_Click();
    // A click on a grid cell (row from 0).
    void Gridmover_Click(int row, int column);
    // The Delete key in the journal grid.
    void Gridmover_KeyDown(int key);
    // Lays the panel out for the window's modo_mov.
    void show_pan_mov();
    // The journal was opened for a period: both date panels show its to-date.
    void giornale_aperto(const QDate& adata);
    bool salvamov(bool posted);
    bool salvacards(bool posted);
    bool salvacassa(bool posted);
    void loadcau_cassa();
    void loadcau_cards();
    void loadcausali(const QStringList& causali);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOut();
    void nuova();
    void apri(int row);
    void reimposta();
    void carica_causali_conto(const QString& tipoc);
    void proponi_valuta_bancomat();
    bool controlla(bool posting);
    void salva();
    void saldaconto();
    void elimina();
    void annulla();
    void fine_pulsante();
    void cancella_segno();
    void aggiorna_dopo_scrittura();
    void rifiuta(QWidget* field, const QString& message, const QString& title);
    void errore_scrittura(const QString& message);
    void movimento_scomparso();
    double massimo(const char* table, const char* field) const;
    bool prelievo() const;
    Scheda scheda() const;
    // Writes the movement of the tab shown: false when its record is gone (nothing is written).
    // Throws dbase::DbError.
    bool scrivi(bool posted);
    void mostra_suggerimento(int button);

    assegni& w_;
    data::Record movimento_ = 0;
    QStringList causali_;
};

}  // namespace vestaro
