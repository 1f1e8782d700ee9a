#pragma once

#include <QObject>
#include <array>

#include "data/flows_records.h"
#include "flows/modi_flussi.h"

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace vestaro {

class assegni;

// A card page of the money-flows window, "BANCOMAT" or "Carta di Credito": the card combo (numbanco,
// numcarta) with the holder and bank of the card's account, the account combo ccmat (the debit
// card's linked account, the credit card's charged one) and the registry buttons that save the card
// on that account or delete it.
class PaginaCarta : public QObject {
    Q_OBJECT

public:
    PaginaCarta(assegni& window, data::CardKind kind);

    // The tab page. hints: the panel the hover hint floats in.
    QWidget* creaScheda(QWidget* hints);

    data::CardKind tipo() const { return kind_; }
    // The tab's index on the strip.
    int scheda() const;

    QFrame* Shape5 = nullptr;
    QComboBox* numero = nullptr;
    QComboBox* ccmat = nullptr;
    QLabel* Titolare = nullptr;
    QLabel* Istituto = nullptr;
    std::array<QPushButton*, 2> apricc{};
    QLabel* ipertesto = nullptr;

    // What the card's last save did.
    Salvataggio salvataggio = Salvataggio::Nessuno;

    // load_numbanco, load_numcarta: the card list.
    void carica_numeri();
    // if_numbanco, if_numcarta: the last card used, from the settings row, with its header.
    void ultima_usata();
    // intesta_ban, intesta_card: the card's account header; the settings row remembers the card.
    void intesta();
    // The registry buttons: the card saved on the account in ccmat, or deleted after the question.
    void salva();
    void elimina();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool debito() const { return kind_ == data::CardKind::Debit; }
    const data::Db& registro() const;
    bool numero_mancante(const QString& action);

    assegni& window_;
    data::CardKind kind_;
};

}  // namespace vestaro
