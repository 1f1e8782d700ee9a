#include "flows/giornale.h"

#include <QFontMetrics>
#include <cmath>

#include "platform/dbase/sql_functions.h"
#include "platform/runtime/basic.h"

namespace vestaro {

using dbase::Dynaset;

namespace {

const QString kImporto = QStringLiteral("###,###,###,###");
const QString kMediumDate = QStringLiteral("Medium Date");

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignCenter;

QVariant campo(const Dynaset& rs, int index) { return index < 0 ? QVariant() : rs.value(index); }

QString data_testo(const QVariant& date) {
    return date.isValid() ? basic::Format(date, kMediumDate) : QString();
}

QString importo_testo(const QVariant& importo) {
    return importo.isValid() ? basic::Format(importo.toDouble(), kImporto) : QString();
}

// Texts compare as the engine's queries compare them: ignoring case and accents.
bool stesso_testo(const QVariant& value, const QString& text) {
    if (!value.isValid()) return false;
    const QByteArray a = value.toString().toUtf8();
    const QByteArray b = text.toUtf8();
    return dbase::compareIgnoringCaseAndAccents(int(a.size()), a.constData(), int(b.size()), b.constData()) ==
           0;
}

// The fields a row reads, by position in the result.
struct Campi {
    explicit Campi(const Dynaset& rs) {
        const auto at = [&rs](const char* name) { return rs.fieldIndex(QLatin1String(name)); };
        conto = at("conto");
        datareg = at("datareg");
        dataval = at("dataval");
        causale = at("causale");
        importo = at("importo");
        daravere = at("daravere");
        assegni = at("assegni");
        note = at("note");
        saldacc = at("saldacc");
        desc = at("desc");
        spese = at("spese");
        rif = at("rif");
    }
    int conto, datareg, dataval, causale, importo, daravere, assegni, note, saldacc, desc, spese, rif;
};

}  // namespace

Periodo periodo_predefinito(const QDate& oggi) {
    int year = oggi.year();
    int month = oggi.month() - 3;
    if (month < 1) {
        month += 12;
        --year;
    }
    return {QDate(year, month, 1), oggi};
}

QueryFlussi query_movimenti_conto(const QString& conto, bool vista_valuta, const QDate& adata) {
    const QString field = vista_valuta ? QStringLiteral("dataval") : QStringLiteral("datareg");
    return {QStringLiteral("select * from t96mov where conto = ? and datevalue([%1]) <= datevalue(?) "
                           "order by %1 desc")
                .arg(field),
            {conto, adata}};
}

QueryFlussi query_operazioni_carta(const QString& numcard, const Periodo& periodo) {
    return {QStringLiteral("select * from cards where numcard = ? and datevalue([datareg]) >= datevalue(?) "
                           "and datevalue([datareg]) <= datevalue(?) order by datareg desc"),
            {numcard, periodo.dadata, periodo.adata}};
}

QueryFlussi query_cassa(double tit, const QDate& adata) {
    return {QStringLiteral("select * from cassa where tit = ? and datevalue([datareg]) <= datevalue(?) "
                           "order by datareg desc"),
            {tit, adata}};
}

QueryFlussi query_condizioni(const QString& conto, const QString& tipo, const QDate& adata) {
    return {QStringLiteral("select * from open2 where tipo = ? and conto = ? and datevalue([data]) <= "
                           "datevalue(?) order by data desc"),
            {tipo, conto, adata}};
}

CondizioniValuta leggi_condizioni(const data::Db& open2, const QString& conto, const QDate& adata) {
    CondizioniValuta out;
    const auto read = [&](const QString& tipo, QVector<CondizioneValuta>& into) {
        const QueryFlussi query = query_condizioni(conto, tipo, adata);
        auto rs = Dynaset::open(open2, query.testo, query.parametri);
        const int data = rs->fieldIndex(QStringLiteral("data"));
        const int causale = rs->fieldIndex(QStringLiteral("causale"));
        const int giorni = rs->fieldIndex(QStringLiteral("giorni"));
        for (; !rs->eof(); rs->moveNext())
            into.append(
                {campo(*rs, data).toDate(), campo(*rs, causale).toString(), campo(*rs, giorni).toDouble()});
    };
    read(QStringLiteral("v"), out.versamenti);
    read(QStringLiteral("p"), out.prelievi);
    return out;
}

QString scarto_valuta(const QVariant& datareg, const QVariant& dataval, const QVariant& daravere,
                      const QVariant& causale, const CondizioniValuta& condizioni) {
    const QString unknown = QStringLiteral("?");
    const QDate registered = datareg.toDate();
    const QDate value = dataval.toDate();
    if (!registered.isValid() || !value.isValid()) return unknown;
    const bool deposit = data::isDeposit(daravere);
    if (deposit ? value < registered : value > registered) return unknown;
    const QString reason = causale.toString();
    const CondizioneValuta* found = nullptr;
    for (const CondizioneValuta& c : deposit ? condizioni.versamenti : condizioni.prelievi)
        if (c.data.isValid() && c.data <= registered && c.causale == reason) {
            found = &c;
            break;
        }
    if (!found) return unknown;
    double deviation = std::abs(double(registered.daysTo(value))) - found->giorni;
    if (!deposit) deviation = -deviation;
    return deviation == 0 ? QString() : QString::number(deviation, 'f', 0);
}

void Saldi::conta(const QVariant& daravere, const QVariant& importo) {
    if (!importo.isValid()) return;
    if (data::isDeposit(daravere))
        versati += importo.toDouble();
    else if (data::isWithdrawal(daravere))
        prelevati += importo.toDouble();
}

LetturaGiornale leggi_movimenti_conto(Dynaset& rs, const Periodo& periodo, bool vista_valuta, bool bancomat,
                                      const CondizioniValuta& condizioni, int righe) {
    LetturaGiornale out;
    const Campi f(rs);
    const int date = vista_valuta ? f.dataval : f.datareg;
    bool listing = true;
    // Newest first: once a movement falls before the period, so do all that follow.
    bool before = false;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QVariant daravere = campo(rs, f.daravere);
        const QVariant importo = campo(rs, f.importo);
        out.alla_data.conta(daravere, importo);
        if (before) continue;
        const QDate day = campo(rs, date).toDate();
        if (!day.isValid()) continue;
        before = day < periodo.dadata;
        if (before) continue;
        const QVariant causale = campo(rs, f.causale);
        if (bancomat && !stesso_testo(causale, data::kBancomatReason)) continue;
        ++out.movimenti;
        out.periodo.conta(daravere, importo);
        if (!listing || out.righe.size() >= righe) continue;

        RigaGiornale row;
        row.movimento = rs.bookmark();
        const QVariant datareg = campo(rs, f.datareg);
        const QVariant dataval = campo(rs, f.dataval);
        // A movement without an operation date ends the listing: in the value-date view its value
        // date still shows first.
        if (!datareg.isValid()) {
            listing = false;
            if (!vista_valuta) continue;
            row.celle = QStringList{data_testo(dataval)};
            out.righe.append(row);
            continue;
        }
        row.celle = QStringList{
            data_testo(vista_valuta ? dataval : datareg),
            data_testo(vista_valuta ? datareg : dataval),
            vista_valuta ? scarto_valuta(datareg, dataval, daravere, causale, condizioni)
                         : QStringLiteral("?"),
            causale.toString(),
            importo_testo(importo),
            data::isDeposit(daravere) ? QStringLiteral("v") : QStringLiteral("p"),
            campo(rs, f.assegni).toString(),
            campo(rs, f.saldacc).toString(),
            campo(rs, f.note).toString(),
        };
        out.righe.append(row);
    }
    return out;
}

LetturaGiornale leggi_operazioni_carta(Dynaset& rs, int righe) {
    LetturaGiornale out;
    const Campi f(rs);
    bool listing = true;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QVariant importo = campo(rs, f.importo);
        ++out.movimenti;
        if (importo.isValid()) out.periodo.prelevati += importo.toDouble();
        if (!listing || out.righe.size() >= righe) continue;
        const QVariant datareg = campo(rs, f.datareg);
        if (!datareg.isValid()) {
            listing = false;
            continue;
        }
        out.righe.append({rs.bookmark(),
                          {data_testo(datareg), campo(rs, f.desc).toString(), importo_testo(importo),
                           importo_testo(campo(rs, f.spese)), campo(rs, f.rif).toString(),
                           campo(rs, f.saldacc).toString()}});
    }
    return out;
}

LetturaGiornale leggi_cassa(Dynaset& rs, const Periodo& periodo, int righe) {
    LetturaGiornale out;
    const Campi f(rs);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QVariant daravere = campo(rs, f.daravere);
        const QVariant importo = campo(rs, f.importo);
        out.alla_data.conta(daravere, importo);
        const QVariant datareg = campo(rs, f.datareg);
        if (datareg.toDate() < periodo.dadata) continue;
        ++out.movimenti;
        out.periodo.conta(daravere, importo);
        if (out.righe.size() >= righe) continue;
        out.righe.append({rs.bookmark(),
                          {data_testo(datareg), importo_testo(importo), daravere.toString(),
                           campo(rs, f.saldacc).toString(), campo(rs, f.rif).toString()}});
    }
    return out;
}

QVector<ColonnaGiornale> colonne_giornale(LayoutGiornale layout, bool vista_valuta) {
    const QString date = QStringLiteral("01/01/3000");
    switch (layout) {
        case LayoutGiornale::Conto:
            return {
                {vista_valuta ? QStringLiteral("Valuta") : QStringLiteral("Data"), date, kLeft, true},
                {vista_valuta ? QStringLiteral("Data") : QStringLiteral("Valuta"), date, kLeft, true},
                {QStringLiteral("+/-"), QStringLiteral("12 "), kCentre, true},
                {QStringLiteral("Causale"), QStringLiteral("123456789012345678901"), kLeft},
                {QStringLiteral("Importo in Lit."), QStringLiteral("1234567890123"), kRight, true},
                {QStringLiteral("v/p"), QStringLiteral("12 "), kCentre},
                {QStringLiteral("Riferimenti"), QStringLiteral("12345678901234567890"), kLeft},
                {QStringLiteral("Bil"), QStringLiteral("123"), kCentre},
                {QStringLiteral("Note"), QStringLiteral("1234567890123456789012345"), kLeft},
            };
        case LayoutGiornale::Carta:
            return {
                {QStringLiteral("Data"), QStringLiteral("01/01/96"), kLeft, true},
                {QStringLiteral("Causale"), QStringLiteral("1234567890123456789"), kLeft},
                {QStringLiteral("Importo in Lit."), QStringLiteral("1234567890"), kRight, true},
                {QStringLiteral("Spese in Lit."), QStringLiteral("123456789"), kRight, true},
                {QStringLiteral("Riferimenti"), QStringLiteral("12345678901234"), kLeft},
                {QStringLiteral("Bil"), QStringLiteral("123"), kCentre},
            };
        case LayoutGiornale::Cassa:
            break;
    }
    return {
        {QStringLiteral("Data Reg."), date, kLeft, true},
        {QStringLiteral("Importo in Lit."), QStringLiteral("1234567890123 "), kRight, true},
        {QStringLiteral("A/D"), QStringLiteral("123"), kCentre},
        {QStringLiteral(" Bil"), QStringLiteral("123"), kCentre},
        {QStringLiteral("Causale"), QStringLiteral("12345678901234567890123456789 "), kLeft},
    };
}

int larghezza_colonna_giornale(const QFont& font, const ColonnaGiornale& colonna, int margins) {
    const QFontMetrics metrics(font);
    int width = std::max(metrics.horizontalAdvance(colonna.campione),
                         metrics.horizontalAdvance(colonna.intestazione));
    // A date column holds every date whole; the widest month name decides.
    if (colonna.campione.contains(QLatin1Char('/')))
        for (int month = 1; month <= 12; ++month)
            width = std::max(width,
                             metrics.horizontalAdvance(basic::Format(QDate(2000, month, 28), kMediumDate)));
    return width + margins;
}

int ModelloGiornale::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kRigheGiornale;
}

int ModelloGiornale::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(colonne_.size());
}

QVariant ModelloGiornale::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() >= colonne_.size()) return {};
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(colonne_[index.column()].allineamento);
    if (role != Qt::DisplayRole) return {};
    return cella(index.row(), index.column());
}

QVariant ModelloGiornale::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= colonne_.size()) return {};
    if (role == Qt::DisplayRole) return colonne_[section].intestazione;
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}

void ModelloGiornale::mostra(LayoutGiornale layout, bool vista_valuta, QVector<RigaGiornale> righe) {
    beginResetModel();
    layout_ = layout;
    colonne_ = colonne_giornale(layout, vista_valuta);
    righe_ = std::move(righe);
    if (righe_.size() > kRigheGiornale) righe_.resize(kRigheGiornale);
    endResetModel();
}

void ModelloGiornale::svuota() {
    beginResetModel();
    righe_.clear();
    endResetModel();
}

data::Record ModelloGiornale::movimento(int row) const {
    return row >= 0 && row < righe_.size() ? righe_[row].movimento : 0;
}

QString ModelloGiornale::cella(int row, int column) const {
    if (row < 0 || row >= righe_.size()) return {};
    return righe_[row].celle.value(column);
}

}  // namespace vestaro
