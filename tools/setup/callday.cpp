#include "tools/setup/callday.h"

#include <QDate>

#include "data/agenda_tables.h"

namespace vestaro::setup {

namespace {

struct Holiday {
    int day;
    int month;
    const char* name;  // at most 25 characters, the width of ricorrenza
};

// The Italian national holidays that fall on the same day every year.
const Holiday kHolidays[] = {
    {1, 1, "Capodanno"},
    {6, 1, "Epifania"},
    {25, 4, "Festa della Liberazione"},
    {1, 5, "Festa del Lavoro"},
    {2, 6, "Festa della Repubblica"},
    {15, 8, "Ferragosto"},
    {1, 11, "Ognissanti"},
    {8, 12, "Immacolata Concezione"},
    {25, 12, "Natale"},
    {26, 12, "Santo Stefano"},
};

}  // namespace

QList<CalldayRow> calldayRows() {
    QList<CalldayRow> rows;
    // Any leap year gives every day, the 29th of February included.
    for (QDate day(2000, 1, 1); day.year() == 2000; day = day.addDays(1)) {
        CalldayRow row{data::calldayKey(day), false, {}};
        for (const Holiday& holiday : kHolidays)
            if (holiday.day == day.day() && holiday.month == day.month()) {
                row.festivo = true;
                row.ricorrenza = QLatin1String(holiday.name);
            }
        rows.append(row);
    }
    return rows;
}

}  // namespace vestaro::setup
