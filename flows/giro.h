#pragma once

#include <QDate>
#include <QDialog>
#include <QString>
#include <array>

#include "data/flows_records.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vestaro {

class DatePanel;
class assegni;

// One side of a transfer: an account or a holder's cash, and the direction of its movement.
struct LatoGiroconto {
    enum class Tipo { Nessuno, Conto, Cassa };
    Tipo tipo = Tipo::Nessuno;
    QString conto;    // the account, for an account side
    double tit = 0;   // the holder's code, for a cash side
    QString nometit;  // the holder's name, which the other side's reference names
    bool deposit = true;
};

// A transfer: the " Da " side, the " A " side, the date, the amount and the note of the account rows.
struct Giroconto {
    LatoGiroconto da;
    LatoGiroconto a;
    QDate data;
    double importo = 0;
    QString note;
};

// The reference of an account side's row: "c/c " and the other account, or "Cassa " and the other
// holder's name, cut to the 20 characters of assegni.
QString riferimento_giroconto(const LatoGiroconto& altro);

// Writes the two rows of a transfer, the " Da " side's first, in one transaction: either both reach
// the tables or neither does. Both sides must have a kind. Throws dbase::DbError.
void registra_giroconto(const data::Db& t96mov, const data::Db& cassa, const Giroconto& giroconto);

// "Operazione di Giroconto": the transfer dialog of the money-flows window. It hands nothing back;
// the window reads the tables again when it closes.
class giro : public QDialog {
    Q_OBJECT

public:
    explicit giro(QWidget* parent = nullptr);
    ~giro() override;

    void loadnum_cc();
    void load_cassa();
    // The kind boxes: 0 and 1 the " Da " side's account and cash, 2 and 3 the " A " side's.
    void Check_Click(int index);
    void Conto_cc_Click(int side);
    void Tit_cassa_Click(int side);
    void Daravere_Click(int side);
    // 0 registers, 1 cancels.
    void Ok_Click(int index);

    std::array<QGroupBox*, 2> SSFrame1{};  // 0 the " A " side, 1 the " Da " side
    std::array<QCheckBox*, 4> Check{};
    std::array<QComboBox*, 2> Conto_cc{};
    std::array<QComboBox*, 2> Tit_cassa{};
    std::array<QLabel*, 2> Tit_cc{};
    std::array<QPushButton*, 2> Daravere{};
    DatePanel* pnl_datareg = nullptr;
    QLineEdit* impo = nullptr;
    QLineEdit* rif = nullptr;
    std::array<QPushButton*, 2> Ok{};
    QLabel* ipertesto = nullptr;

    // The holders' codes chosen on each side; 0 until chosen.
    double tit_da = 0;
    double tit_a = 0;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QGroupBox* createSide(int side, const QString& caption);
    void place();
    bool lato(int side, LatoGiroconto& out);
};

// "&Giroconto" of the money-flows window: refuses a page with nothing chosen, shows the dialog, then
// rebuilds the window's journal and balances however the dialog closed.
void MGiro_Click(assegni& window);

}  // namespace vestaro
