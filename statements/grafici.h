#pragma once

// The twelve-month charts' figures, without the windows: the months a start month gives the points,
// the corrections of the start boxes, the monthly sums of cash and of an account, and the cash
// chart's points.

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>

#include "data/ledger_records.h"

namespace vestaro {

// The month labels: "Gen" ... "Dic".
const QStringList& sigle_mesi();
// The month (1 to 12) of each of the 12 points from a start month: m, m + 1 ... wrapping after
// December.
std::array<int, 12> mese_punto(int inizio);
// The 12 labels of the points from a start month.
QStringList etichette_mesi(int inizio);

// The number read from a start box, to the nearest whole number; a figure beyond the 16-bit range
// reads as its nearest end.
int intero_casella(const QString& testo);
// The start boxes' corrections: a month to the nearest whole number within 1 to 12; a year to the
// nearest whole number, the current year when it is before 1980 or after 2050.
int correggi_mese(const QString& testo);
int correggi_anno(const QString& testo, int anno_oggi);
// A box's text: the number with Str's leading blank.
QString testo_casella(int valore);

// The period of a chart: from the first day of the start month to the day before the same day a
// year later.
QDate fine_periodo(const QDate& inizio);

// Income ("A") and expense ("D") sums of each calendar month (index 1 to 12; 0 unused).
struct SommeMesi {
    std::array<double, 13> entrate{};
    std::array<double, 13> uscite{};
};
// A holder's cash movements (cassa, by datareg) and an account's movements (t96mov, by dataval) in
// the period from inizio. Throws dbase::DbError.
SommeMesi somme_cassa(const data::Db& cassa, double tit, const QDate& inizio);
SommeMesi somme_conto(const data::Db& t96mov, const QString& conto, const QDate& inizio);

// The cash chart: each point is the cash on hand, the running balance from the period's first month
// up to and including the point's month; the last point is the legend's "Esistenza".
struct PuntiCassa {
    std::array<double, 12> punti{};
    double esistenza = 0;  // income less expense over the 12 months
    // The vertical axis: from 0 (or the lowest point below it) to the largest of 100, the largest
    // monthly income, the net and the highest point, so that no point stands outside it.
    double minimo = 0;
    double massimo = 100;
};
PuntiCassa punti_cassa(const SommeMesi& somme, int inizio);

// The account chart's two sets, point by point: deposits and withdrawals of each month.
struct PuntiConto {
    std::array<double, 12> versamenti{};
    std::array<double, 12> prelievi{};
};
PuntiConto punti_conto(const SommeMesi& somme, int inizio);

}  // namespace vestaro
