#pragma once

#include <QDate>
#include <QString>
#include <QVector>
#include <QWidget>
#include <array>
#include <optional>

#include "data/flows_records.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace vestaro {

class DatePanel;
class assegni;

// --- Reading the editor's texts ------------------------------------------------------------------

// A rate typed as "3,5" (its first "," the decimal point): the leading number of the text, digits
// with at most one decimal point; none when the text does not begin with a number. "1.234,5" reads
// as 1.234.
std::optional<double> leggi_tasso(const QString& text);
// A threshold in whole lire, dots between the thousands ("10.000.000"); none when the text is not
// such a number ("10,5", "abc", an empty text).
std::optional<double> leggi_soglia(const QString& text);

// --- The tables ------------------------------------------------------------------------------------

// The four tables the panel shows, in the order of its toolbar buttons.
enum class TabellaCondizioni { TassiCredito = 1, TassiDebito = 2, ValutaVersamenti = 3, ValutaPrelievi = 4 };

// The code of a table's rows in tipo ("c", "d", "v", "p").
QString tipo_condizione(TabellaCondizioni tabella);
bool tabella_tassi(TabellaCondizioni tabella);

// A row of open1 or open2 as the grid lists it, with its record.
struct RigaCondizione {
    data::Record record = 0;
    QDate data;
    double massimo = 0;  // rates
    QVariant tasso;      // rates: Null stays Null
    QVariant riten;      // credit rates
    QVariant giorni;     // value days
    QString causale;     // value days
};

// The rows of an account and table dated up to adata, newest first, at most the grid's rows.
// Throws dbase::DbError.
QVector<RigaCondizione> leggi_condizioni_conto(const data::Db& db, TabellaCondizioni tabella,
                                               const QString& conto, const QDate& adata, int righe);

// A rate row to write: riten only for credit rates.
struct Tasso {
    QString conto;
    QDate data;
    double massimo = 0;
    double tasso = 0;
    double riten = 0;
};
// Adds the row (record 0) or rewrites the one with that record. Returns its record; 0 when the record
// to rewrite is no longer there (nothing is written). Throws dbase::DbError.
data::Record salva_tasso(const data::Db& open1, TabellaCondizioni tabella, data::Record record,
                         const Tasso& tasso);

// A value-day row to write.
struct Valuta {
    QString conto;
    QDate data;
    QString causale;
    double giorni = 0;
};
// Adds or rewrites the row and, when caucc has no reason of the kind equal to its reason ignoring
// case, adds the reason as typed; one transaction. Returns the record as salva_tasso does.
data::Record salva_valuta(const data::Db& open2, const data::Db& caucc, TabellaCondizioni tabella,
                          data::Record record, const Valuta& valuta);

// The reasons of a kind ("v" or "p"), distinct, in alphabetical order. Throws dbase::DbError.
QStringList causali(const data::Db& caucc, const QString& tipoc);
// Deletes the first reason of the kind equal to the text ignoring case; false when there is none.
bool elimina_causale(const data::Db& caucc, const QString& tipoc, const QString& causale);
// Deletes a condition row; false when it is no longer there. Throws dbase::DbError.
bool elimina_condizione(const data::Db& db, TabellaCondizioni tabella, data::Record record);

// --- The panel -------------------------------------------------------------------------------------

// The conditions panel of the money-flows window: the rates and value days of the account shown,
// and the reasons of the account movements.
class Condizioni : public QWidget {
    Q_OBJECT

public:
    explicit Condizioni(assegni& window, QWidget* parent);
    ~Condizioni() override;

    // Toolbar: 0-3 open a table, 4 the manual, 5 closes the panel.
    void Funz_con_Click(int index);
    // Editing: 0 save, 1 delete, 2 end editing, 3 new row, 4 close the table.
    void reg_Click(int index);
    // A click on a grid cell (row from 1, as the grid's rows under its heading).
    void Grid1_Click(int row, int column);
    // The Delete key in the reason box.
    void Causale_KeyDown(int key);
    // The panel shown again by "&Tassi && Condizioni"; giornale when the journal was the view before
    // it, which "Fine Condizioni" gives back.
    void apri_pannello(bool giornale);
    // The window's account box changed: a table listed for another account is listed again for it,
    // its editor closed.
    void conto_cambiato();

    std::array<QPushButton*, 6> Funz_con{};
    QLabel* Tit_Condiz = nullptr;
    QLabel* ipertescon = nullptr;
    QLabel* Image_condiz = nullptr;
    QFrame* Pan_Grid_Condiz = nullptr;
    QTableWidget* Grid1 = nullptr;
    QLabel* Label7 = nullptr;
    DatePanel* pnl_datada = nullptr;
    QGroupBox* Fram_Tassi = nullptr;
    QLineEdit* max = nullptr;
    QLineEdit* tasso = nullptr;
    QLineEdit* riten = nullptr;
    QLabel* Label10 = nullptr;
    QGroupBox* Fram_Valuta = nullptr;
    QComboBox* Causale = nullptr;
    QLineEdit* giorni = nullptr;
    std::array<QPushButton*, 5> reg{};
    QLabel* ipertereg = nullptr;

    // The table shown (0: none yet) and the editor's modes: 1 the next save adds a row, 2 it
    // rewrites the row chosen.
    int tab_condiz = 0;
    std::array<int, 4> modi{1, 1, 1, 1};
    int condiz_aperta = 0;
    int riga_sel = 0;
    // The rows listed in the grid, with their records.
    const QVector<RigaCondizione>& righe() const { return righe_; }
    // The record the editor rewrites in mode 2 (0: none chosen).
    data::Record record_scelto() const { return scelto_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TabellaCondizioni tabella() const { return TabellaCondizioni(tab_condiz); }
    int& modo() { return modi[size_t(tab_condiz - 1)]; }
    void apri_tabella(int index);
    void carica_griglia();
    void carica_causali();
    void apri_editor(bool nuovo);
    void chiudi_editor();
    bool registra();
    void rifiuta(QWidget* field);
    const data::Db& db() const;

    assegni& window_;
    QString conto_;          // the account whose rows the grid lists
    bool giornale_ = false;  // the journal was shown before the panel
    QVector<RigaCondizione> righe_;
    data::Record scelto_ = 0;
};

// "&Tassi && Condizioni" of the money-flows window: the account view, then the conditions panel of
// the account shown (refused with a message when none is).
void Contratto_cmd_Click(assegni& window);

}  // namespace vestaro
