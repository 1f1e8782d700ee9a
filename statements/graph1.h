#pragma once

#include <QString>

#include "statements/grafici.h"
#include "statements/grafico_mensile.h"

class QAreaSeries;
class QLineSeries;

namespace vestaro {

// The twelve-month cash chart of a cost holder ("Situazione di CASSA CONTANTE al ..."): the cash on
// hand at the end of each month of the period, the last point being the legend's "Esistenza".
class graph1 : public GraficoMensile {
    Q_OBJECT

public:
    // titolare: the cash statement's holder name; tit: its code; anno: the year of its from-date.
    graph1(QWidget* apertore, const QString& titolare, double tit, int anno);
    ~graph1() override;

    // Draws the chart of the twelve months from a start date.
    void grafico_cassa(const QDate& inizio);
    // Enter in a box and the spin buttons: both boxes corrected, the labels and the chart.
    void aggiorna_grafico();

    const QStringList& etichette() const { return etichette_; }
    const PuntiCassa& punti() const { return punti_; }
    QLineSeries* linea() const { return linea_; }
    // The set's legend: "Esistenza " and the net of the 12 months in the currency format.
    QString legenda() const;

protected:
    void dopo_mese(bool anno_cambiato) override;
    void dopo_anno() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    double tit_ = 0;
    QStringList etichette_;
    PuntiCassa punti_;
    QLineSeries* linea_ = nullptr;
    QAreaSeries* area_ = nullptr;
};

// Opens the holder's cash chart over the cash statement, which hides while it is shown.
graph1* apri_graph1(QWidget* apertore, const QString& titolare, double tit, int anno);

}  // namespace vestaro
