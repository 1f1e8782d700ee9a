#pragma once

// The holiday calendar's grid: the 366 days of callday in their stored (calendar) order, each row
// keeping its day's record, with "F" on a holiday, the day's key and its feast. The window shows it
// and asks; the mark and the feast are written here, and the status line reads them at once.

#include <QAbstractTableModel>
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "data/agenda_records.h"

namespace vestaro {

class ModelloCalendario : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit ModelloCalendario(QObject* parent = nullptr);

    // The texts whose widths in the window's font the three columns take.
    static QStringList campioni();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // Column 0 "F" on a holiday (centred), column 1 the key, column 2 the feast.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // loadcal's reading: every day of the table, in its order. An empty table gives no rows. Throws
    // dbase::DbError; the rows are then as they were.
    void loadcal(const data::Db& callday);

    // rigastart: the row of a day (today's at the window's load); none when the table lacks its key.
    std::optional<int> rigastart(const QDate& giorno) const;
    // rigasel: the row a click chose, or the first one when the rows run out before it.
    int rigasel(int riga) const;
    // The day of a row (rigasel's row); none without rows.
    std::optional<data::CalendarDay> giorno(int riga) const;

    // salva: writes the mark and the feast of a row's day, then reads the calendar again. False,
    // writing nothing, when the day's row is no longer there. Throws dbase::DbError when the write
    // fails (a feast over 25 characters too); nothing is then written and the rows stay.
    bool salva(const data::Db& callday, int riga, bool festivo, const QString& ricorrenza);

private:
    std::vector<data::CalendarDay> giorni_;
};

}  // namespace vestaro
