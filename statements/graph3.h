#pragma once

#include <QString>

#include "statements/grafici.h"
#include "statements/grafico_mensile.h"

class QBarSet;

namespace vestaro {

// The twelve-month chart of a current account ("Situazione del CONTO CORRENTE N° ... per valuta"):
// deposits and withdrawals of each month by value date, side by side.
class graph3 : public GraficoMensile {
    Q_OBJECT

public:
    // conto: the account statement's account; anno: the year of its from-date.
    graph3(QWidget* apertore, const QString& conto, int anno);
    ~graph3() override;

    // Draws the chart of the twelve months from a start date.
    void grafico_conto(const QDate& inizio);

    // Leaving a box: the month box corrected, the labels and the chart from its month; the year box
    // corrected, the chart from its year.
    void dag_month_LostFocus();
    void dag_year_LostFocus();

    const QString& conto() const { return conto_; }
    const QStringList& etichette() const { return etichette_; }
    const PuntiConto& punti() const { return punti_; }
    QBarSet* versamenti() const { return versamenti_; }
    QBarSet* prelievi() const { return prelievi_; }

protected:
    void dopo_mese(bool anno_cambiato) override;
    void dopo_anno() override;

private:
    QString conto_;
    QStringList etichette_;
    PuntiConto punti_;
    QBarSet* versamenti_ = nullptr;
    QBarSet* prelievi_ = nullptr;
};

// Opens the account's chart over the account statement, which hides while it is shown.
graph3* apri_graph3(QWidget* apertore, const QString& conto, int anno);

}  // namespace vestaro
