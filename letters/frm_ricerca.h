#pragma once

#include <QDialog>

#include "letters/ricerca_testo.h"

class QAction;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace vestaro {

// The search of the letters editor: a text found in the letter from the start, or from the caret,
// whole word and match case at will; the text found becomes the letter's selection. "&Annulla" is
// the button Enter and Esc press.
class frm_ricerca : public QDialog {
    Q_OBJECT

public:
    // The letter searched, the last search kept for "Tro&va successivo", and that menu item, enabled
    // by a search that finds its text and disabled by one that does not.
    frm_ricerca(QTextEdit& lettera, UltimaRicerca& ricerca, QAction* ripetiTrova, QWidget* editor);

    void cmd_ricerca_Click();
    void cmd_annulla_Click();

    QLineEdit* txt_ricerca = nullptr;
    QCheckBox* chk_inizio = nullptr;
    QCheckBox* chk_intera = nullptr;
    QCheckBox* chk_maiuscole = nullptr;
    QPushButton* cmd_ricerca = nullptr;
    QPushButton* cmd_annulla = nullptr;

    // Set by the first search that does not start from the letter's beginning.
    bool cercato() const { return cercato_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTextEdit& lettera_;
    UltimaRicerca& ricerca_;
    QAction* ripetiTrova_;
    QWidget* editor_;
    bool cercato_ = false;
};

}  // namespace vestaro
