#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;

namespace vestaro {

// Fills a holder combo: the list emptied (its text too) and filled with the holders' names in code
// order, and the settings row's holder shown; its code is returned, none when the row names no
// listed holder. Without holders the combo keeps what it showed. Throws dbase::DbError.
std::optional<double> riempi_titolari(QComboBox* combo);

// The cost holders' choice of the ledger window and of the money flows' cash page, on the window's
// editable combo: its list holds the holders' names in code order, and a typed name that is not
// listed is a new holder once it is confirmed. A holder chosen here is the current one of the
// program (tit_corrente); the window rebuilds what depends on it when the panel signals.
class PannelloTitolare : public QObject {
    Q_OBJECT

public:
    // The questions a deletion starts with: about the TITOLARE di COSTO (the ledger; the cash page's
    // Delete key) or about the TITOLARE di CASSA (the cash page's button).
    enum class Domande { Costo, Cassa };

    // How a window uses the panel.
    struct Forma {
        // A pick in the list is written into the settings row too (the cash page); the ledger's pick
        // moves only tit_corrente.
        bool scelta_salvata = false;
        // The Delete key refuses a missing name before its questions, as the ledger's button does;
        // the cash page's key looks the name up as typed.
        bool tasto_controlla_nome = true;
        // How the window reports a failed read or write.
        std::function<void(const QString& message)> segnala_errore;
    };

    // The combo becomes a holder-name field (the 32 characters of nometit); the Delete key in it
    // deletes the holder shown.
    PannelloTitolare(QComboBox* combo, Forma forma, QObject* parent);

    QComboBox* combo() const { return combo_; }
    // The holder the panel made current last: the settings row's at a filling, the one picked or
    // confirmed; 0 after a deletion.
    double titolare() const { return titolare_; }

    // OpenTIT and load_cassa: the list emptied (its text too) and filled, and the settings row's
    // holder shown and made current. Without holders the list keeps what it showed.
    void carica();
    // trovato = 1 when the combo's text is a listed holder, ignoring case; else 0.
    void chktit();
    // A name picked in the list: the first holder with that name, ignoring case, becomes current,
    // then `scelto`. Nothing when no holder has it.
    void scegli();
    // "Conferma" and the cash page's apricc(6): a missing name is refused; a listed name's holder is
    // chosen, a new name becomes a holder with the code after the last one issued (riten + 1); the
    // settings row names it current, then `confermato`.
    void conferma();
    // "Elimina", the cash page's apricc(7) and the Delete key: the two questions of `domande`, the
    // holder looked up (it is current from then on, whatever the later answers), two questions more
    // for its cash movements and two for its journal entries; its record deleted, no holder current,
    // "Il Titolare di Cassa ... è stato eliminato.", the list filled again, then `eliminato`. A
    // missing name is refused first when controlla_nome.
    void elimina(Domande domande, bool controlla_nome);

signals:
    void scelto();
    void confermato();
    void eliminato();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A name that is empty or begins with a blank: "MsgInfo", the message, the combo refused.
    bool nome_mancante(const QString& action);
    void diventa_corrente(double code);

    QComboBox* combo_;
    // The combo's text box, compared by address: while the window's widgets are destroyed the combo
    // is no longer one, and asking it for its box would be undefined.
    QPointer<QLineEdit> linea_;
    Forma forma_;
    double titolare_ = 0;
};

}  // namespace vestaro
