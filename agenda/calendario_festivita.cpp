/*
 * Keeps the calendar's days in memory as a three-column table and writes changes back to callday.
 * loadcal fills the rows, which the view then reads through data; rigastart and giorno look among
 * the same rows. salva finds the record to write through the row's stored day and then loads
 * everything again, so the grid shows what the table holds and not what was typed.
 */
#include "agenda/calendario_festivita.h"

#include "data/agenda_tables.h"
#include "platform/dbase/dynaset.h"

namespace vestaro {

ModelloCalendario::ModelloCalendario(QObject* parent) : QAbstractTableModel(parent) {}

QStringList ModelloCalendario::campioni() {
    return {QStringLiteral(" 1234"), QStringLiteral("123456789012"),
            QStringLiteral(" 1234567890123456789012345678901 ")};
}

int ModelloCalendario::rowCount(const QModelIndex& parent) const {
    // A valid parent means a cell, and the cells of a flat table have no children.
    return parent.isValid() ? 0 : int(giorni_.size());
}

int ModelloCalendario::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant ModelloCalendario::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(giorni_.size())) return {};
    const data::CalendarDay& g = giorni_[size_t(index.row())];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue((index.column() == 0 ? Qt::AlignHCenter : Qt::AlignLeft) |
                                   Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
        case 0:
            return g.holiday ? QStringLiteral("F") : QString();
        case 1:
            return g.key;
        case 2:
            return g.feast;
        default:
            return {};
    }
}

void ModelloCalendario::loadcal(const data::Db& callday) {
    // The days are gathered in a local list first. An exception during the reading therefore
    // leaves giorni_ untouched, and views see a reset only once the new rows are complete.
    std::vector<data::CalendarDay> giorni;
    const auto rs = dbase::Dynaset::open(callday, QLatin1String(data::kCalldayTable));
    for (; !rs->eof(); rs->moveNext()) giorni.push_back(data::readCalendarDay(*rs));
    beginResetModel();
    giorni_ = std::move(giorni);
    endResetModel();
}

// Compares whole keys, so the text calldayKey makes must match the stored key exactly.
std::optional<int> ModelloCalendario::rigastart(const QDate& giorno) const {
    const QString chiave = data::calldayKey(giorno);
    for (size_t i = 0; i < giorni_.size(); ++i)
        if (giorni_[i].key == chiave) return int(i);
    return std::nullopt;
}

int ModelloCalendario::rigasel(int riga) const { return riga >= 0 && riga < int(giorni_.size()) ? riga : 0; }

std::optional<data::CalendarDay> ModelloCalendario::giorno(int riga) const {
    if (giorni_.empty()) return std::nullopt;
    return giorni_[size_t(rigasel(riga))];
}

bool ModelloCalendario::salva(const data::Db& callday, int riga, bool festivo, const QString& ricorrenza) {
    const std::optional<data::CalendarDay> g = giorno(riga);
    // The record kept at the last load says what to write; with no rows there is none, and the
    // answer is false.
    if (!g || !data::writeCalendarDay(callday, g->record, festivo, ricorrenza)) return false;
    loadcal(callday);
    return true;
}

}  // namespace vestaro
