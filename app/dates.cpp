#include "app/dates.h"

#include <QStringList>

#include "app/passo_lungo.h"
#include "app/shared_state.h"
#include "app/table_handles.h"
#include "data/agenda_tables.h"
#include "platform/runtime/basic.h"
#include "platform/runtime/clock.h"

namespace vestaro {

namespace {

const QString kHolidayCriterion = QStringLiteral("ggmm = ?");

StatusPanelWriter& statusWriter() {
    static StatusPanelWriter writer;
    return writer;
}

// The holiday table's row for a key: whether it marks a holiday, and its feast's name.
// False when the table holds no such row; throws when it cannot be read.
bool findHoliday(dbase::Dynaset& days, const QString& key, bool& holiday, QString& feast) {
    if (!days.findFirst(kHolidayCriterion, {key})) return false;
    try {
        holiday = !days.value(QStringLiteral("festivo")).toString().isEmpty();
    } catch (...) {
        // A mark that cannot be read marks no holiday: a working day is not counted as one.
        holiday = false;
    }
    feast = days.value(QStringLiteral("ricorrenza")).toString();
    return true;
}

bool readable(const std::unique_ptr<dbase::Dynaset>& days) {
    try {
        return days && days->isOpen() && days->recordCount() > 0;
    } catch (...) {
        // A holiday table that cannot be read names no feast, as a missing one (the date line
        // and the tariffs go on without it).
        return false;
    }
}

}  // namespace

QString chiave_festivo(const QDate& day) { return data::calldayKey(day); }

void cerca_festivo() {
    auto& days = tabelle().rs_callday;
    if (!readable(days)) return;
    SharedState& s = stato();
    s.ricorrenza_oggi.clear();
    s.festivo_oggi = 0;
    try {
        bool holiday = false;
        QString feast;
        const bool found = findHoliday(*days, s.chiave_ggmm, holiday, feast);
        if (!found) return;
        s.festivo_oggi = holiday ? 1 : 0;
        s.ricorrenza_oggi = feast;
    } catch (...) {
        // As a missing table: the day names no feast.
    }
}

QString riga_data_stato(const QDate& giorno) {
    static const QStringList weekdays = {"Lunedi ",  "Martedi ", "Mercoledi ", "Giovedi ",
                                         "Venerdi ", "Sabato ",  "Domenica "};
    if (!giorno.isValid()) return {};
    SharedState& s = stato();
    s.chiave_ggmm = chiave_festivo(giorno);
    // The day's own look-up: a closed or unreadable table must not lend it another day's feast.
    s.festivo_oggi = 0;
    s.ricorrenza_oggi.clear();
    cerca_festivo();
    const QString month = s.mesi.value(giorno.month() - 1);
    QString line = weekdays[giorno.dayOfWeek() - 1] + basic::Str(giorno.day()) + QStringLiteral("  ") +
                   month + basic::Str(giorno.year()) + QStringLiteral("  -  ") + s.ricorrenza_oggi;
    if (s.festivo_oggi == 1 || giorno.dayOfWeek() == Qt::Sunday) line += QStringLiteral(" [festivo]");
    return line;
}

QString riga_data_stato() { return riga_data_stato(Clock::today()); }

void aggiorna_data_stato(const QDate& giorno) {
    const QString line = riga_data_stato(giorno);
    if (statusWriter()) statusWriter()(QStringLiteral("general"), line);
}

void aggiorna_data_stato() { aggiorna_data_stato(Clock::today()); }

void setStatusPanelWriter(StatusPanelWriter writer) { statusWriter() = std::move(writer); }

void conta_giorni_festivi() {
    SharedState& s = stato();
    s.festivo_oggi = 0;
    auto& movements = tabelle().rs_t96mov;
    if (!movements || !movements->isOpen()) return;
    QDate day;
    QDate end;
    try {
        day = basic::dateValue(movements->value(QStringLiteral("datareg"))).value_or(QDate());
        end = basic::dateValue(movements->value(QStringLiteral("dataval"))).value_or(QDate());
    } catch (...) {
        // A row that cannot be read counts nothing, as its header says.
        return;
    }
    if (!day.isValid() || !end.isValid()) return;

    auto& days = tabelle().rs_callday;
    const bool lookUp = readable(days);
    const int step = end < day ? -1 : 1;
    PassoLungo passo;
    for (;;) {
        passo.pausa();
        s.chiave_ggmm = chiave_festivo(day);
        if (lookUp) {
            try {
                bool holiday = false;
                QString feast;
                if (findHoliday(*days, s.chiave_ggmm, holiday, feast) && holiday) ++s.festivo_oggi;
            } catch (...) {
                // As a missing table: the day counts as no feast.
            }
        }
        if (day == end) break;
        if (day.dayOfWeek() >= Qt::Saturday) ++s.festivo_oggi;
        day = day.addDays(step);
    }
}

}  // namespace vestaro
