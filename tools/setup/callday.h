#pragma once

#include <QList>
#include <QString>

namespace vestaro::setup {

// One delivered row of the holiday calendar.
struct CalldayRow {
    QString ggmm;        // the day's key, " 1 Gennaio"
    bool festivo;        // a national holiday
    QString ricorrenza;  // the feast's name; empty on other days
};

// The key of a day: a blank, the day without a leading zero, a blank and the month's Italian name.
// month is 1 to 12.
QString holidayKey(int day, int month);

// The 366 days of a leap year in calendar order, the fixed national holidays marked.
QList<CalldayRow> calldayRows();

}  // namespace vestaro::setup
