#pragma once

#include <QDate>
#include <QDialog>
#include <QString>
#include <QVariant>
#include <QVector>
#include <array>

#include "data/flows_records.h"

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace vestaro {

class DatePanel;
class assegni;

// An operation of a credit card as the settlement lists it, with its record.
struct OperazioneCarta {
    data::Record record = 0;
    QDate datareg;
    QString desc;
    QVariant importo;  // Null stays Null: its columns stay blank and it adds nothing
    QVariant spese;
    QString rif;  // the whole reference
};

// The operations of a card (its number bound), in datareg order. Throws dbase::DbError.
QVector<OperazioneCarta> operazioni_carta(const data::Db& cards, const QString& numcard);

// The 61-character line of the dialog's lists: date, reason, amount, fees, reference.
QString riga_lista_carta(const OperazioneCarta& operazione);
// The 80-character line of the printed tick list.
QString riga_stampa_carta(const OperazioneCarta& operazione);
// The printed totals line: "Totali", the amounts' and the fees' totals.
QString riga_totali_carta(double importi, double spese);

// A charge of a card's picked operations to its account.
struct AddebitoCarta {
    QString conto;
    QDate datareg;
    QDate dataval;
    double importo = 0;
    double spese = 0;
    QVector<data::Record> operazioni;  // the picked operations, removed from cards
};

// Writes the withdrawal "Saldo Carta di Credito" (and "Spese Carta di Credito" when the fees are
// above 0) and deletes exactly the picked operations, in one transaction: an operation no longer
// there, or any failing write, leaves every table as it was. Throws dbase::DbError.
void addebita_carta(const data::Db& t96mov, const data::Db& cards, const AddebitoCarta& addebito);

// "Addebito in c/c": charges a credit card's picked operations to its account and removes them from
// the card; prints the tick list of the card's operations.
class SaldaCarta : public QDialog {
    Q_OBJECT

public:
    explicit SaldaCarta(QWidget* parent = nullptr);
    ~SaldaCarta() override;

    void load_numcarta();
    // A card chosen in Carta_add (also the preselection of the last one shown).
    void Carta_add_Click();
    void Tit_reach();
    void loadlist();
    // A click on a line of the card's operations: it moves to the picked ones.
    void Carta_op_list_Click(int row);
    // A click in the picked operations: the first marked one goes back.
    void carta_op_add_Click();
    // 0 prints, 1 charges, 2 cancels.
    void mov_Click(int index);
    // Prints the tick list; false when the print dialog was cancelled.
    bool schedaprt();

    QComboBox* Carta_add = nullptr;
    QListWidget* Carta_op_list = nullptr;
    QListWidget* carta_op_add = nullptr;
    QLabel* cc_lab = nullptr;
    QLabel* Tit_lab = nullptr;
    DatePanel* pnl_datareg = nullptr;
    DatePanel* pnl_dataval = nullptr;
    QLabel* Saldo_rip = nullptr;
    QLabel* spese_rip = nullptr;
    std::array<QPushButton*, 3> mov{};
    QLabel* ipertesto = nullptr;

    double saldo() const { return saldo_; }
    double spese() const { return spese_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void mostra_totali();
    void sposta(QListWidgetItem* item, QListWidget* to, int sign);
    bool addebita();

    QVector<OperazioneCarta> operazioni_;  // the chosen card's, as the list was filled
    double saldo_ = 0;
    double spese_ = 0;
};

// "Addebito in &c/c" of the money-flows window: shows the dialog; the window is not refreshed.
void MSaldo_carta_Click(assegni& window);

}  // namespace vestaro
