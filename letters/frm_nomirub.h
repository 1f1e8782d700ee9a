#pragma once

#include <QDialog>
#include <array>
#include <vector>

#include "data/phonebook_records.h"
#include "letters/indirizzi.h"

class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;

namespace vestaro {

// The address insertion of the letters editor: every name of the phone book, the address block of
// the chosen one for its work or home address, and "&Inserisci", which puts the block in place of the
// letter's selection through the clipboard. It only reads the phone book, through its own connection.
class frm_nomirub : public QDialog {
    Q_OBJECT

public:
    frm_nomirub(QTextEdit& lettera, QWidget* parent = nullptr);
    ~frm_nomirub() override;

    // The block of the chosen name for the chosen address, into pnl_sel.
    void mostra_blocco();
    void cmd_exp_Click();
    void cmd_annulla_Click();

    QListWidget* lst_nome = nullptr;
    QPlainTextEdit* pnl_sel = nullptr;
    std::array<QRadioButton*, 2> opt_indi{};  // 0 "Lavoro", 1 "Casa"
    QPushButton* cmd_exp = nullptr;
    QPushButton* cmd_annulla = nullptr;

    // The block shown, lines joined by CR LF.
    const QString& blocco() const { return blocco_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void layOut();
    void carica();

    QTextEdit& lettera_;
    data::Db rubrica_;
    std::vector<VoceIndirizzo> voci_;
    QString blocco_;
};

}  // namespace vestaro
