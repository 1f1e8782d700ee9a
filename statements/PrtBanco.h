#pragma once

#include "data/flows_records.h"
#include "statements/estratto_operazioni.h"

namespace vestaro {

// The statement of a debit card ("Estratto dei Pagamenti effettuati con Tessera BANCOMAT"): the
// "BANCOMAT" movements of the card's account in a period.
class PrtBanco : public EstrattoOperazioni {
    Q_OBJECT

public:
    explicit PrtBanco(QWidget* apertore);

    // The card chosen: its account found and kept, the rows of the period read. False when the card
    // or its account is not registered.
    bool Tit_reach(const QString& numero);

protected:
    QStringList elenco() override;
    QString preselezione() override;
    bool seleziona(const QString& voce) override { return Tit_reach(voce); }
    QString riga(const Operazione& o, Supporto s) const override { return riga_banco(o, s); }
    void somma(TotaliOperazioni& t, const Operazione& o) const override;
    QString riga_totali(const TotaliOperazioni& t, Supporto s) const override;
    QString intestazione1() const override;
    QString intestazione2() const override;
    void stampa_titoli() const override;

private:
    QString carta_;
    data::Account conto_;
};

}  // namespace vestaro
