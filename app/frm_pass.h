#pragma once

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace vestaro {

// The access window: asks for the personal code (three wrong codes end the program) and can first
// restore the working or the history database from the floppy series.
class frm_pass : public QWidget {
    Q_OBJECT
public:
    explicit frm_pass(QWidget* parent = nullptr);

    // Restores the database whose box is ticked; true only when a restore was completed.
    bool ripristino();

    QLineEdit* txt_pass;
    QPushButton* cmd_ok;
    QPushButton* cmd_annulla;
    // Check1[1] restores the working database, Check1[0] the history database; at most one is ticked.
    QCheckBox* Check1[2];

    qint16 tentativi_errati = 0;  // wrong codes of 6 characters so far

signals:
    // A code was accepted and the window closed: the desktop picture comes up and the main window
    // takes the focus.
    void accessoConsentito();

private:
    void layOut();
    void centreOnScreen();
    void ok();
    void annulla();
    void riprova();
    void esclusivo(int index);
};

}  // namespace vestaro
