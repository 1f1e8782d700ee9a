#pragma once

#include "data/flows_records.h"
#include "statements/estratto_operazioni.h"

namespace vestaro {

// The statement of a credit card (" Estratto delle Operazioni effettuate con Carta di Credito"): the
// card's operations and fees in a period.
class PrtCards : public EstrattoOperazioni {
    Q_OBJECT

public:
    explicit PrtCards(QWidget* apertore);

    // The card chosen: its charged account kept, the rows of the period read. False when the card or
    // its account is not registered.
    bool Tit_reach(const QString& numero);

protected:
    QStringList elenco() override;
    QString preselezione() override;
    bool seleziona(const QString& voce) override { return Tit_reach(voce); }
    QString riga(const Operazione& o, Supporto) const override { return riga_carta(o); }
    void somma(TotaliOperazioni& t, const Operazione& o) const override;
    QString riga_totali(const TotaliOperazioni& t, Supporto) const override;
    QString totali_stampati(const TotaliOperazioni& t) const override;
    QString intestazione1() const override;
    QString intestazione2() const override;
    void stampa_titoli() const override;
    int rientro_nessuna() const override { return 8; }

private:
    QString carta_;
    data::Account conto_;
};

}  // namespace vestaro
