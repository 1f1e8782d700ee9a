/*
 * Reads the agenda's two lists, deadlines and appointments, and holds the rows the grid shows. A
 * query is built from the list's parameters, leggi turns its records into cells up to the grid's
 * size, and ModelloAgenda::mostra takes over the result. Each row carries its record's bookmark,
 * by which nota_scadenza and memo_appuntamento fetch the long texts later. The column order set by
 * the celle functions is relied on by the samples in aspetto_elenco and by memo_della_colonna, so
 * these change together.
 */
#include "agenda/elenchi_agenda.h"

#include "data/agenda_tables.h"
#include "platform/dbase/dynaset.h"
#include "platform/runtime/basic.h"

namespace vestaro {

using dbase::Dynaset;

namespace {

const QString kOrdineAsc = QStringLiteral("asc");
const QString kOrdineDesc = QStringLiteral("desc");

// The sort word is joined into the SQL text, so it comes from a flag and can be only one of two
// constants.
QString ordine(bool ascendente) { return ascendente ? kOrdineAsc : kOrdineDesc; }

// A field that reads as no date gives an invalid QDate, which data_elenco shows as empty and
// scadenza_in_elenco never leaves out.
QDate data_campo(const Dynaset& rs, int campo) { return basic::dateValue(rs.value(campo)).value_or(QDate()); }

QString mark(bool avvenuto) { return avvenuto ? data::happenedMark() : QString(); }

// The grid's date: "dd/mm/yyyy", empty without one.
QString data_elenco(const QDate& giorno) {
    return giorno.isValid() ? giorno.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// The medium time of a stored time; the text as stored when it reads as no time.
QString ora_elenco(const QString& orapp) {
    const std::optional<QTime> ora = basic::timeValue(orapp);
    // Without an AM/PM mark in the format the hours run from 00 to 23, so half past three in the
    // afternoon shows as "15:30".
    return ora ? ora->toString(QStringLiteral("hh:mm")) : orapp;
}

// A row of a list is read from a handful of fields, never the memos: a list of 1000 rows reads only
// the note of the row the notes box shows.
data::Deadline scadenza_in_riga(const Dynaset& rs) {
    data::Deadline d;
    d.day = data_campo(rs, data::kAgesca3Scadenza);
    d.text = rs.value(data::kAgesca3Argom).toString();
    d.happened = data::isHappened(rs.value(data::kAgesca3Spunta));
    return d;
}

data::Appointment appuntamento_in_riga(const Dynaset& rs) {
    data::Appointment a;
    a.time = rs.value(data::kAgeappOrapp).toString();
    a.place = rs.value(data::kAgeappLuogo).toString();
    a.person = rs.value(data::kAgeappPersona).toString();
    a.subject = rs.value(data::kAgeappTestapp).toString();
    a.held = data::isHappened(rs.value(data::kAgeappSpunta));
    return a;
}

// The reading common to both lists: each record asks prosegui first; riga takes a record's row, or
// none when the skip rule leaves it out; nota reads the notes box's memo of row riga_cur.
template <typename Riga, typename Nota>
std::optional<ElencoAgenda> leggi(const data::Db& db, ModoAgenda modo, const QueryAgenda& query, int righe,
                                  int riga_cur, const Prosegui& prosegui, Riga riga, Nota nota) {
    const std::unique_ptr<Dynaset> rs = Dynaset::open(db, query.testo, query.parametri);
    ElencoAgenda elenco;
    elenco.modo = modo;
    // Counts what the query found, before the skip rule and the row limit, so it can be greater
    // than the number of rows returned. It can even be positive when every record is skipped.
    elenco.conteggio = rs->recordCount();
    if (elenco.conteggio == 0) return elenco;
    elenco.righe.reserve(std::min(elenco.conteggio, righe));
    // The limit is on rows kept, not on records read: skipped records take no place, and the
    // reading goes on past them until the grid is full or the records end.
    for (rs->moveFirst(); !rs->eof() && elenco.righe.size() < righe; rs->moveNext()) {
        // A stop gives no list at all, dropping the rows already read; a query without records
        // gives a list with no rows instead, so a caller can tell them apart.
        if (prosegui && !prosegui()) return std::nullopt;
        std::optional<QStringList> celle = riga(*rs);
        if (!celle) continue;
        // The size before the append is the number the new row will have. With riga_cur 2 the note
        // comes from the third row kept, however many records were skipped before it. A riga_cur
        // past the last row reads no note.
        if (elenco.righe.size() == riga_cur) elenco.nota = nota(*rs);
        elenco.righe.append({rs->bookmark(), std::move(*celle)});
    }
    return elenco;
}

}  // namespace

QString nome_filtro(int filtro) {
    switch (filtro) {
        case kTuttiGliEventi:
            return QStringLiteral(" Tutti gli Eventi ");
        case kEventiAttesi:
            return QStringLiteral(" Eventi Attesi ");
        case kEventiAvvenuti:
            return QStringLiteral(" Eventi già Avvenuti ");
        default:
            return {};
    }
}

// Expected events are taken whatever their date, past ones included; those that happened, only
// from the given day on. The filter for all events has no condition here, and leggi_scadenze drops
// its old finished deadlines row by row.
QueryAgenda query_scadenze(const ParametriElenco& p) {
    QueryAgenda q;
    q.testo = QStringLiteral("select * from agesca3");
    if (p.filtro == kEventiAttesi) {
        q.testo += QStringLiteral(" where spunta = '0'");
    } else if (p.filtro == kEventiAvvenuti) {
        q.testo += QStringLiteral(" where spunta = '1' and datevalue([scadenza]) >= datevalue(?)");
        // Bound to the question mark in the text above; the other filters have no question mark
        // and must add no parameter.
        q.parametri << p.giorno;
    }
    q.testo += QStringLiteral(" order by scadenza ") + ordine(p.ascendente);
    return q;
}

QueryAgenda query_appuntamenti(const ParametriElenco& p) {
    QueryAgenda q;
    // The text can end in "where" because the day's condition follows in every case; a mark
    // condition put between them brings its own "and".
    q.testo = QStringLiteral("select * from ageapp where");
    if (p.filtro == kEventiAttesi)
        q.testo += QStringLiteral(" spunta = '0' and");
    else if (p.filtro == kEventiAvvenuti)
        q.testo += QStringLiteral(" spunta = '1' and");
    // The condition keeps a single day, so in practice the direction asked for orders the times
    // within it.
    q.testo += QStringLiteral(" datevalue([datapp]) = datevalue(?) order by datapp asc, orapp ") +
               ordine(p.ascendente);
    q.parametri << p.giorno;
    return q;
}

bool scadenza_in_elenco(int filtro, bool avvenuta, const QDate& scadenza, const QDate& giorno) {
    // Only the filter for all events leaves anything out. With 10 March as the day, a deadline of
    // 9 March that happened is skipped; one of 10 March that happened stays, and so does one of 9
    // March still expected.
    return !(filtro == kTuttiGliEventi && avvenuta && scadenza.isValid() && scadenza < giorno);
}

QStringList celle_scadenza(const data::Deadline& d) { return {mark(d.happened), data_elenco(d.day), d.text}; }

QStringList celle_appuntamento(const data::Appointment& a) {
    // The order is mark, time, subject, place, person; memo_della_colonna picks its memo by these
    // positions.
    return {mark(a.held), ora_elenco(a.time), a.subject, a.place, a.person};
}

std::optional<ElencoAgenda> leggi_scadenze(data::Db agesca3, const ParametriElenco& p,
                                           const Prosegui& prosegui) {
    // The row function holds p by reference, which is enough because leggi finishes with it before
    // returning.
    return leggi(
        agesca3, ModoAgenda::Scadenze, query_scadenze(p), kRigheScadenze, p.riga_cur, prosegui,
        [&p](const Dynaset& rs) -> std::optional<QStringList> {
            const data::Deadline d = scadenza_in_riga(rs);
            if (!scadenza_in_elenco(p.filtro, d.happened, d.day, p.giorno)) return std::nullopt;
            return celle_scadenza(d);
        },
        [](const Dynaset& rs) { return rs.value(data::kAgesca3Note).toString(); });
}

std::optional<ElencoAgenda> leggi_appuntamenti(data::Db ageapp, const ParametriElenco& p,
                                               const Prosegui& prosegui) {
    // No row is skipped here, as the query does all the filtering. The note read with the list is
    // the address, in keeping with the "-  Indirizzo  -" title in this list's aspetto_elenco.
    return leggi(
        ageapp, ModoAgenda::Appuntamenti, query_appuntamenti(p), kRigheAppuntamenti, p.riga_cur, prosegui,
        [](const Dynaset& rs) -> std::optional<QStringList> {
            return celle_appuntamento(appuntamento_in_riga(rs));
        },
        [](const Dynaset& rs) { return rs.value(data::kAgeappIndir).toString(); });
}

// None means the record could not be found; a deadline without a note gives an empty text instead.
std::optional<QString> nota_scadenza(const data::Db& agesca3, data::AgendaRecord record) {
    const std::optional<data::Deadline> d = data::deadlineAt(agesca3, record);
    if (!d) return std::nullopt;
    return d->note;
}

// Returns a reference into this object, so it must not outlive it. Any number other than the
// address and the information gives the subject's note, as titolo_memo does for the title.
const QString& MemoAppuntamento::pagina(int memo_pag) const {
    switch (memo_pag) {
        case kMemoIndirizzo:
            return indir;
        case kMemoInformazioni:
            return rifpers;
        default:
            return note;
    }
}

QString titolo_memo(int memo_pag) {
    switch (memo_pag) {
        case kMemoIndirizzo:
            return QStringLiteral("-  Indirizzo  -");
        case kMemoInformazioni:
            return QStringLiteral("- Informazioni -");
        default:
            return QStringLiteral("- Argomento dell'incontro -");
    }
}

// The time and the place lead to the address, the subject to the meeting's note and the person to
// the information. The mark's column has no memo.
std::optional<int> memo_della_colonna(int colonna) {
    switch (colonna) {
        case 1:
        case 3:
            return kMemoIndirizzo;
        case 2:
            return kMemoNote;
        case 4:
            return kMemoInformazioni;
        default:
            return std::nullopt;
    }
}

// Gives the column after an arrow key, held between 2 and 4: Left on 2 stays on 2, Right on 3 goes
// to 4. Up and Down keep the column. Other keys, and columns outside that range, give none.
std::optional<int> colonna_del_tasto(int tasto, int colonna) {
    if (colonna < 2 || colonna > 4) return std::nullopt;
    switch (tasto) {
        case Qt::Key_Up:
        case Qt::Key_Down:
            return colonna;
        case Qt::Key_Left:
            return std::max(2, colonna - 1);
        case Qt::Key_Right:
            return std::min(4, colonna + 1);
        default:
            return std::nullopt;
    }
}

// Reads the three memos together, so changing page among them needs no new reading. The values
// fill the struct by position: note, address, information.
std::optional<MemoAppuntamento> memo_appuntamento(const data::Db& ageapp, data::AgendaRecord record) {
    const std::optional<data::Appointment> a = data::appointmentAt(ageapp, record);
    if (!a) return std::nullopt;
    return MemoAppuntamento{a->note, a->address, a->personInfo};
}

// The two descriptions are built once and live as long as the program, so the reference may be
// kept. Their values are given by position and must follow the struct's order.
const AspettoElenco& aspetto_elenco(ModoAgenda modo) {
    static const AspettoElenco scadenze{
        QStringLiteral("Scadenze"),
        QStringLiteral("Data"),
        QStringLiteral("-  Oggi  -"),
        QStringLiteral("A&ppuntamenti"),
        QColor(0xFF, 0xFF, 0xFF),
        QColor(0x00, 0x00, 0xFF),
        QColor(0x00, 0x00, 0xFF),
        {QStringLiteral(" 12 "), QStringLiteral(" 01/01/2000 "),
         QLatin1Char(' ') + QStringLiteral("1234567890").repeated(8).left(72) + QLatin1Char(' ')},
        kRigheScadenze,
    };
    static const AspettoElenco appuntamenti{
        QStringLiteral("Appuntamenti di Oggi"),
        QStringLiteral("Ora"),
        QStringLiteral("-  Indirizzo  -"),
        QStringLiteral("&Scadenze in Agenda"),
        QColor(0xFF, 0xE0, 0xC0),
        QColor(0x80, 0x00, 0x00),
        QColor(0xFF, 0x00, 0x00),
        {QStringLiteral(" 12 "), QStringLiteral(" 00:00  AMii  "),
         QStringLiteral(" 123456789012345678901234567890 "), QStringLiteral(" 1234567890123456789012345 "),
         QStringLiteral(" 12345678901234567890 ")},
        kRigheAppuntamenti,
    };
    return modo == ModoAgenda::Scadenze ? scadenze : appuntamenti;
}

ModelloAgenda::ModelloAgenda(QObject* parent) : QAbstractTableModel(parent) {}

// The grid's rows are counted apart from the rows read, so a short list is followed by blank rows.
int ModelloAgenda::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : righe_griglia_; }

int ModelloAgenda::columnCount(const QModelIndex& parent) const {
    // The number of width samples is also the number of columns: 3 for deadlines, 5 for
    // appointments. Adding a cell without its sample would leave it unseen.
    return parent.isValid() ? 0 : int(aspetto_elenco(modo_).campioni.size());
}

QVariant ModelloAgenda::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    switch (role) {
        case Qt::DisplayRole:
            return cella(index.row(), index.column());
        case Qt::TextAlignmentRole: {
            const bool centrata =
                index.column() == 0 || (modo_ == ModoAgenda::Appuntamenti && index.column() == 1);
            return QVariant::fromValue((centrata ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
        }
        default:
            return {};
    }
}

// Empties the cells and changes the columns at once, but leaves the number of grid rows as it was
// until mostra sets it.
void ModelloAgenda::imposta_modo(ModoAgenda modo) {
    beginResetModel();
    modo_ = modo;
    righe_.clear();
    endResetModel();
}

void ModelloAgenda::mostra(ElencoAgenda elenco) {
    beginResetModel();
    modo_ = elenco.modo;
    // A list whose query found nothing keeps the previous number of rows, now all blank; otherwise
    // the grid takes its mode's full size.
    if (elenco.conteggio > 0) righe_griglia_ = aspetto_elenco(modo_).righe;
    righe_ = std::move(elenco.righe);
    // Keeps the rows within the grid, above all when the row count was not renewed just before.
    if (righe_.size() > righe_griglia_) righe_.resize(righe_griglia_);
    endResetModel();
}

// A blank row below the list has no record, so a caller must be ready for none when such a row is
// chosen.
std::optional<data::AgendaRecord> ModelloAgenda::record(int riga) const {
    if (riga < 0 || riga >= righe_.size()) return std::nullopt;
    return righe_[riga].record;
}

QString ModelloAgenda::cella(int riga, int colonna) const {
    if (riga < 0 || riga >= righe_.size()) return {};
    // A column beyond the row's cells gives an empty text rather than an error.
    return righe_[riga].celle.value(colonna);
}

}  // namespace vestaro
