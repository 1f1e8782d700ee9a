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

// The 366 days of a leap year in calendar order, the fixed national holidays marked.
QList<CalldayRow> calldayRows();

}  // namespace vestaro::setup
