#pragma once

#include <QObject>
#include <array>

#include "data/flows_records.h"
#include "flows/modi_flussi.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace vestaro {

class assegni;

// The "Conto Corrente" page of the money-flows window: the account combo numerocc with the header
// of the account chosen (holder, bank, ABI and CAB codes, and the agency, signatures and notes of
// the account view), the registry buttons apricc(0) and apricc(1), and the account panel PanCC that
// adds an account or edits the one shown.
class PaginaConto : public QObject {
    Q_OBJECT

public:
    explicit PaginaConto(assegni& window);

    // The tab page; the account panel, for the room under the tab strip. hints: the panel the hover
    // hints float in.
    QWidget* creaScheda(QWidget* hints);
    QGroupBox* creaPannello(QWidget* parent, QWidget* hints);

    // The tab.
    QFrame* Shape5 = nullptr;
    QComboBox* numerocc = nullptr;
    QLabel* Titolare = nullptr;
    QLabel* Istituto = nullptr;
    QLabel* ABI = nullptr;
    QLabel* CAB = nullptr;
    QPlainTextEdit* Agenzia = nullptr;
    QPlainTextEdit* Firme = nullptr;
    QPlainTextEdit* Note = nullptr;
    std::array<QPushButton*, 2> apricc{};
    QLabel* ipertestab = nullptr;
    // The account panel.
    QGroupBox* PanCC = nullptr;
    QLineEdit* numcc = nullptr;
    QLineEdit* titolcc = nullptr;
    QLineEdit* istitcc = nullptr;
    QLineEdit* ABIcc = nullptr;
    QLineEdit* CABcc = nullptr;
    QPlainTextEdit* agenzcc = nullptr;
    QPlainTextEdit* firmecc = nullptr;
    QPlainTextEdit* notecc = nullptr;
    std::array<QPushButton*, 2> out{};
    QLabel* ipertestoc = nullptr;

    // The account panel's save: a new account, or the one shown.
    Salvataggio stato_cc = Salvataggio::Nessuno;

    // The account's agency, signatures and notes are shown (the tab strip at its tallest).
    void mostra_dettagli(bool shown);

    // The last account used, from the settings row, preselected with its header.
    void if_numcc();
    // The header of the account in numerocc; the settings row remembers it.
    void intesta();
    // apricc(0): the account panel, on the account shown or on a new one.
    void apri_pannello();
    // apricc(1): the account shown deleted, after its questions.
    void elimina_conto();
    // The account panel's buttons: 0 save, 1 cancel.
    void out_Click(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Writes the account panel; false, after its message, when nothing was written (the panel stays
    // open with what was typed and the field at fault marked).
    bool salvaconto();
    void mostra_intestazione(const data::Account& account);

    assegni& window_;
    QWidget* dettagli_ = nullptr;   // the account's agency, signatures and notes
    data::Record in_modifica_ = 0;  // the account the panel edits
};

}  // namespace vestaro
