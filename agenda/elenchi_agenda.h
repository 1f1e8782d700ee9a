#pragma once

// The agenda's two lists as its window shows them: the deadlines (agesca3) by event filter and sort
// order, and the appointments (ageapp) of the selected day. A load opens a result of its own on the
// table's connection and keeps, for each row, the record number of what the row shows: clicks, the
// notes box and the entry panels act on that record, whatever the ledger or another reader has
// written or read since. The result lives only while the load reads it, so nothing a later load
// or a closing does can free it under the load; closing the connection (chiudi_db) ends it.
//
//     ParametriElenco p{kEventiAttesi, false, giorno, 0};
//     if (auto elenco = leggi_scadenze(tabelle().db_agesca3, p, prosegui)) modello.mostra(*elenco);

#include <QAbstractTableModel>
#include <QColor>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <functional>
#include <optional>

#include "data/agenda_records.h"

namespace vestaro {

// Asked before each record while a build lets events run: false stops the build.
using Prosegui = std::function<bool()>;

// The list the window shows.
enum class ModoAgenda { Scadenze, Appuntamenti };

// The events filters (filtro_sca for the deadlines, filtro_app for the appointments).
inline constexpr int kTuttiGliEventi = 0;  // every record
inline constexpr int kEventiAttesi = 1;    // the expected ones (spunta "0"): the filters at the window's load
inline constexpr int kEventiAvvenuti = 2;  // the happened ones (spunta "1")

// The filter's name, as the hints and the selection panel show it: " Tutti gli Eventi ",
// " Eventi Attesi ", " Eventi già Avvenuti "; empty for another number.
QString nome_filtro(int filtro);

// The grid's rows: the deadlines listed at most, the appointments of a day at most.
inline constexpr int kRigheScadenze = 1000;
inline constexpr int kRigheAppuntamenti = 500;

// A query's text and the values bound to its "?".
struct QueryAgenda {
    QString testo;
    QVariantList parametri;
};

// What a list load reads.
struct ParametriElenco {
    int filtro = kEventiAttesi;
    bool ascendente = false;  // ordine_asc: the window loads with the newest first
    QDate giorno;             // the selected day
    int riga_cur = 0;         // the row whose note (or address) the notes box shows
};

// The deadline list's query: every deadline (filter 0), the expected ones (1), or the happened ones
// dated on or after the day (2), by date in the order asked; the day bound as a date.
QueryAgenda query_scadenze(const ParametriElenco& p);
// The appointment list's query: the day's appointments (expected, happened or all), by time in the
// order asked; the day bound as a date.
QueryAgenda query_appuntamenti(const ParametriElenco& p);

// The skip rule of the deadline list: with filter 0 a happened deadline dated before the selected
// day is not listed (it takes no row). A deadline without a date is never dated before.
bool scadenza_in_elenco(int filtro, bool avvenuta, const QDate& scadenza, const QDate& giorno);

// The cells of a row: the mark, the date as "dd/mm/yyyy" and the text of a deadline; the mark, the
// time in the medium form ("hh:mm", the text as stored when it is no time), the subject, the place and
// the person of an appointment.
QStringList celle_scadenza(const data::Deadline& d);
QStringList celle_appuntamento(const data::Appointment& a);

// A listed row: the record it shows and its cells.
struct RigaAgenda {
    data::AgendaRecord record = 0;
    QStringList celle;
};

// A list as a load read it.
struct ElencoAgenda {
    ModoAgenda modo = ModoAgenda::Scadenze;
    QVector<RigaAgenda> righe;  // the listed rows in order, at most the grid's rows
    int conteggio = 0;          // the records of the query's result, those the skip rule left out too
    QString nota;  // row riga_cur's note (deadlines) or address (appointments); empty without one
};

// LoadSCA's reading: the query, then the records in order, each asking prosegui first, the skip rule
// applied, until kRigheScadenze rows. None when prosegui stopped it. Throws dbase::DbError when the
// table cannot be read (a connection closed meanwhile too).
std::optional<ElencoAgenda> leggi_scadenze(data::Db agesca3, const ParametriElenco& p,
                                           const Prosegui& prosegui = {});
// LoadAPP's reading, the same for the day's appointments, until kRigheAppuntamenti rows; none is left
// out.
std::optional<ElencoAgenda> leggi_appuntamenti(data::Db ageapp, const ParametriElenco& p,
                                               const Prosegui& prosegui = {});

// riga1's reading: the note of the deadline a row keeps. None when the deadline is no longer there.
// Throws dbase::DbError.
std::optional<QString> nota_scadenza(const data::Db& agesca3, data::AgendaRecord record);

// The three memos of an appointment, by the page memo_pag names.
inline constexpr int kMemoNote = 0;          // note: the details of the subject
inline constexpr int kMemoIndirizzo = 1;     // indir: the address of the place
inline constexpr int kMemoInformazioni = 2;  // rifpers: about the person
struct MemoAppuntamento {
    QString note;
    QString indir;
    QString rifpers;

    // The memo of a page; note for another number.
    const QString& pagina(int memo_pag) const;
};
// The notes header (GrdCom(3)) over a memo page: "- Argomento dell'incontro -", "-  Indirizzo  -",
// "- Informazioni -".
QString titolo_memo(int memo_pag);
// The memo page a click on a column of the appointment list shows: the time and the place the
// address, the subject its details, the person the information about them; none for the mark.
std::optional<int> memo_della_colonna(int colonna);
// The column whose memo an arrow key shows in the appointment list (Qt::Key_Up, _Down, _Left,
// _Right from the current column): Up and Down keep it, Left goes towards the subject and Right
// towards the person, neither past the text columns; none from the mark and the time.
std::optional<int> colonna_del_tasto(int tasto, int colonna);

// loadnote's reading: the memos of the appointment a row keeps. None when it is no longer there.
// Throws dbase::DbError.
std::optional<MemoAppuntamento> memo_appuntamento(const data::Db& ageapp, data::AgendaRecord record);

// How a mode shows: the header captions, the colours and the grid's columns.
struct AspettoElenco {
    QString intestazione;  // GrdCom(2): "Scadenze", "Appuntamenti di Oggi"
    QString colonna_data;  // GrdCom(1): "Data", "Ora"
    QString note;          // GrdCom(3) on entering the mode: "-  Oggi  -", "-  Indirizzo  -"
    QString voce_modo;     // the menu item that switches the mode: "A&ppuntamenti", "&Scadenze in Agenda"
    QColor sfondo;         // grid and notes box
    QColor testo;          // grid and notes box
    QColor testo_note;     // GrdCom(3)
    QStringList campioni;  // per column, the text whose width in the window's font the column takes
    int righe = 0;         // the grid's rows when a list has records
};
const AspettoElenco& aspetto_elenco(ModoAgenda modo);

// The grid's rows: the listed rows' cells, empty cells below them. At design it has the deadline
// list's 3 columns and 1000 rows.
class ModelloAgenda : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit ModelloAgenda(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // The cell's text; the mark column, and the time column of the appointments, centred.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // SetGriglie's columns: those of the mode, every cell emptied; the rows stay.
    void imposta_modo(ModoAgenda modo);
    // Shows a list of the mode set: every cell emptied, then its rows. A result with records gives
    // the grid the mode's rows; an empty one leaves the rows it had.
    void mostra(ElencoAgenda elenco);

    ModoAgenda modo() const { return modo_; }
    // The rows that show a record.
    int elencate() const { return int(righe_.size()); }
    // The record a row shows (from 0); none for an empty row.
    std::optional<data::AgendaRecord> record(int riga) const;
    QString cella(int riga, int colonna) const;

private:
    ModoAgenda modo_ = ModoAgenda::Scadenze;
    int righe_griglia_ = kRigheScadenze;
    QVector<RigaAgenda> righe_;
};

}  // namespace vestaro
