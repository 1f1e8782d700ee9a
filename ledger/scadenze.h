#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QVector>
#include <memory>
#include <optional>

#include "platform/dbase/dynaset.h"

class QWidget;

namespace vestaro {

class PanAgenda;

// What an offer copies from a pending journal entry into every deadline it writes.
struct OffertaScadenza {
    QString voce;        // the item's text
    double importo = 0;  // lire, as the save accepted it
    QDate data;          // the entry's date: the deadline's day
    QString daravere;    // "A" an income; anything else an expense
};

// The deadline's text: the item, ": Incasso Lit. " for an income or ": Spesa Lit. " otherwise, and
// the amount with thousands separators ("Affitto: Spesa Lit. 1.250.000").
QString testo_scadenza(const OffertaScadenza& offerta);

// The ledger's link to the agenda's deadlines (agesca3, through tabelle().db_agesca3 and the
// agenda's records): a saved pending entry becomes a deadline on its day, and a deleted entry's day
// can be cleared of deadlines, in the panel PanAgenda that it keeps as a hidden child of the host
// window. The day's list is a result of the panel's own, so what the agenda lists never changes
// with it.
//
// Each row of the panel keeps the record number of the deadline it shows, so its buttons act on that
// deadline whatever was written in the table since the list was filled; a deadline deleted meanwhile
// is said so, and nothing is written in its place. A table that cannot be read or written shows the
// engine's message and the step ends there.
class Scadenze : public QObject {
    Q_OBJECT

public:
    explicit Scadenze(QWidget* host);

    PanAgenda* pannello() const { return pannello_; }

    // The offer after a pending entry passed the save's checks: asked first; on a day without
    // deadlines the deadline is added at once, otherwise the panel lists the day's deadlines to add
    // it or write it over one of them. The panel keeps this offer until another offer shows it.
    void agg_agenda(const OffertaScadenza& offerta);
    // The offer after an entry of that day was deleted: asked first; the panel lists the day's
    // deadlines to delete any of them, or a message says there are none.
    void clear_agenda(const QDate& giorno);

    // Writes a deadline from the offer: a new record when stato().modo_sca is 1, else over the
    // deadline of the row last chosen, keeping its note. False, after the message, when it failed.
    bool savsca(const OffertaScadenza& offerta);
    // Fills the panel's list from the day's result, at most its 100 rows; the first text cell current.
    void loadgrid2();
    // The panel's buttons: 0 "Nuova", 1 "Modifica", 2 "Elimina", 3 "Esci".
    void NewSca_Click(int index);

private:
    bool leggi_giorno(const QDate& giorno);
    bool ha_scadenze() const;
    bool rendi_corrente(int riga);
    void nessuna_selezione();
    void scadenza_sparita();
    void ricarica();

    PanAgenda* pannello_;
    OffertaScadenza offerta_;                           // the offer that last showed the panel
    QDate giorno_;                                      // the day the panel lists
    std::unique_ptr<dbase::Dynaset> elenco_;            // the day's deadlines the panel lists
    QVector<dbase::Dynaset::Bookmark> righe_;           // each filled row's record
    std::optional<dbase::Dynaset::Bookmark> corrente_;  // the deadline the buttons write
    int riga_sel_ = 0;                                  // top and current row after a fill
};

}  // namespace vestaro
