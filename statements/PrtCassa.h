#pragma once

#include "statements/estratto_operazioni.h"

namespace vestaro {

// The statement of a holder's cash (" Estratto delle Operazioni di Cassa"), newest first, with the
// holder's twelve-month cash chart.
class PrtCassa : public EstrattoOperazioni {
    Q_OBJECT

public:
    explicit PrtCassa(QWidget* apertore);

    // The holder chosen by name (ignoring case): tit_grafico takes its code and the rows of the
    // period are read. False when no holder has the name: nothing is redrawn.
    bool chktit(const QString& nome);

protected:
    QStringList elenco() override;
    QString preselezione() override;
    bool seleziona(const QString& voce) override { return chktit(voce); }
    bool ridisegna_senza_scelta() const override { return false; }
    QString riga(const Operazione& o, Supporto) const override { return riga_cassa(o); }
    void somma(TotaliOperazioni& t, const Operazione& o) const override;
    QString riga_totali(const TotaliOperazioni& t, Supporto) const override { return totali_cassa(t.saldo); }
    QString intestazione1() const override;
    QString intestazione2() const override { return QString(); }
    void stampa_titoli() const override;
    void grafico() override;

private:
    struct Titolare {
        double tit = 0;
        QString nome;
    };
    std::vector<Titolare> titolari_;
};

}  // namespace vestaro
