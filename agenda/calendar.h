#pragma once

#include <QDate>
#include <QDialog>
#include <memory>

#include "agenda/calendario_festivita.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace vestaro {

// The holiday calendar " Festività in Calendario": the 366 days of callday, each with its holiday
// mark "F" and its feast; a click on a day opens the strip that marks, unmarks and names it. Modal:
// the agenda waits until it closes. A save that fails is said so and the strip keeps what was typed;
// closing by the close box while a day is being edited writes nothing.
class calendar : public QDialog {
    Q_OBJECT

public:
    // giorno_stato: the day whose status line the closing writes again (the agenda's selected day),
    // so that a mark or a feast just saved shows at once.
    explicit calendar(const QDate& giorno_stato, QWidget* parent = nullptr);
    ~calendar() override;

    QTableView* Grid1 = nullptr;
    QFrame* SSPanel2 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* SSPanel3 = nullptr;
    QFrame* SSPanel4 = nullptr;
    QPushButton* Cmd = nullptr;
    QFrame* calreg = nullptr;
    QCheckBox* ChkFestivo = nullptr;
    QLabel* gime = nullptr;
    QLineEdit* Ricorr = nullptr;
    QPushButton* salva = nullptr;

    ModelloCalendario* griglia() const { return griglia_; }
    // The row of interest: today's after the load, then the last one clicked.
    int riga_cal = 0;

    // Finds today's row; fills the grid with its top row at riga_cal.
    void rigastart();
    void loadcal();
    // A click on a row: the strip shows its day.
    void Grid1_Click(int riga);
    void salva_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void layOut();
    void modifica(bool aperta);
    // The closing's steps, once however the window closes: the sound and the status line.
    void chiudi();

    QDate giorno_stato_;
    ModelloCalendario* griglia_ = nullptr;
    bool chiusa_ = false;
};

}  // namespace vestaro
