#pragma once

#include <QObject>
#include <array>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace vestaro {

class PannelloTitolare;
class assegni;

// The "Cassa" page of the money-flows window: the cash holders on the combo Tit_cassa (the holder
// choice shared with the ledger), with the buttons apricc(6), which adds or chooses the holder typed,
// and apricc(7), which deletes it.
class PaginaCassa : public QObject {
    Q_OBJECT

public:
    explicit PaginaCassa(assegni& window);

    // The tab page. hints: the panel the hover hint floats in.
    QWidget* creaScheda(QWidget* hints);

    QFrame* Shape5 = nullptr;
    QComboBox* Tit_cassa = nullptr;
    std::array<QPushButton*, 2> apricc{};
    QLabel* ipertestit = nullptr;
    PannelloTitolare& titolari() const { return *titolari_; }

    // Fills Tit_cassa and shows the settings row's holder, which becomes current.
    void load_cassa();
    // trovato = 1 when the text of Tit_cassa is a listed holder (ignoring case), else 0.
    void chktit();
    // apricc(6) and apricc(7).
    void salva_titolare();
    void elimina_titolare();

private:
    // The holder's journal and balances from the first row, or the balance alone while the journal
    // is closed.
    void mostra_titolare();

    assegni& window_;
    PannelloTitolare* titolari_ = nullptr;
};

}  // namespace vestaro
