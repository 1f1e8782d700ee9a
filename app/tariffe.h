#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

namespace vestaro::dbase {
class Connection;
class Dynaset;
}  // namespace vestaro::dbase

namespace vestaro {

// The three phone tariff tables, in the order of the editor's chooser buttons.
enum class TabellaTariffe {
    Categorie = 0,  // tabCAT
    Fasce = 1,      // tabFSC
    Tariffe = 2,    // tabTAR
};

// The query each table is read with, in the order its grid shows it.
QString query_tariffe(TabellaTariffe table);

// How far a call's tariff look-up got: the last table row it found.
enum class TariffaTrovata {
    Niente,     // no tabCAT row for the category
    Categoria,  // the category, but no band in force (no tabFSC row, or an empty band code)
    Fascia,     // the band, but no tabTAR row for the category and band
    Tariffa,    // every row
};

// What a call is charged, as far as the tables give it: a value the look-up did not reach, a field
// without value or one that is not a number is empty.
struct TariffaChiamata {
    TariffaTrovata trovata = TariffaTrovata::Niente;
    std::optional<double> scatti_iniziali;  // tabCAT scattin: units charged when the call starts
    std::optional<double> costo_iniziale;   // tabCAT costin: lire charged when the call starts
    QString fascia;                         // the band code in force (tabFSC workd, sat or sun)
    std::optional<double> secondi_scatto;   // tabTAR lack: seconds of one unit
    std::optional<double> costo_scatto;     // tabTAR costo: lire of one unit
};

// An amount of the tariff tables (costin, costo) read as a number in the user's locale, as the
// editor's grid shows it: "1.270" is 1270 lire, "1270,5" is 1270.5. Empty for a field without value
// or a text that is not wholly such a number ("L. 127", "12a").
std::optional<double> importo_tariffa(const QVariant& value);

// The tariff of a call of category c made at that date and time, for the phone book's unit counter.
// The category row gives the starting charge; the day is a Sunday or holiday (the holiday table
// tabelle().rs_callday through cerca_festivo, which sets festivo_oggi and ricorrenza_oggi), a
// Saturday or a working day; the band in force is the category's last band whose start is not after
// the time, or its last band of the day when every start is after it (that band runs past midnight);
// the tariff row is c followed by the band code. Units and seconds are read as BASIC's Val reads
// them, the two amounts by importo_tariffa. The look-up stops at the first missing row, leaving the
// rest empty; trovata says where. Text from the tables reaches SQL only as parameters. Throws
// dbase::DbError when a table cannot be read.
TariffaChiamata cerca_tariffa(const std::shared_ptr<dbase::Connection>& db, const QString& categoria,
                              const QDateTime& quando);

// The texts of the current record's cells in the editor's grid, in column order: a Null field
// gives an empty cell, costin and costo the currency format of importo_tariffa (the text as stored
// when it is no amount), ore the "Medium Time" format.
QStringList celle_tariffe(TabellaTariffe table, const dbase::Dynaset& rows);

// True when a band start is a whole time of the day: "hh:mm:ss" with every digit typed and at most
// 23:59:59.
bool ora_fascia_valida(const QString& text);

}  // namespace vestaro
