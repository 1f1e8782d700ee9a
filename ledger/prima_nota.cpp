#include "ledger/prima_nota.h"

#include <QFontMetrics>

#include "data/ledger_records.h"
#include "ledger/piano.h"
#include "platform/runtime/basic.h"

namespace vestaro {

using dbase::Dynaset;

namespace {

struct Colonna {
    const char* intestazione;
    const char* campione;
    Qt::Alignment allineamento;
};

const std::array<Colonna, kColonnePrimaNota> kColonne = {{
    {"Data Reg.", "01/01/3000", Qt::AlignLeft | Qt::AlignVCenter},
    {"Importo in Lit.", " 123456789012", Qt::AlignRight | Qt::AlignVCenter},
    {"D/A", "123", Qt::AlignCenter},
    {"F.", " 12", Qt::AlignLeft | Qt::AlignVCenter},
    {"X", " 1", Qt::AlignLeft | Qt::AlignVCenter},
    {"Note", "1234", Qt::AlignLeft | Qt::AlignVCenter},
    {"Capitolo", "1234567890123456789012345", Qt::AlignLeft | Qt::AlignVCenter},
    {"Voce", "1234567890123456789012345", Qt::AlignLeft | Qt::AlignVCenter},
}};

bool valida(int column) { return column >= 0 && column < kColonnePrimaNota; }

// The period bounds: the panels' "Medium Date" captions, written by the program from a date.
QString data_query(const QDate& date) {
    return QLatin1Char('"') + basic::Format(date, QStringLiteral("Medium Date")) + QLatin1Char('"');
}

// The fields a row and the totals read, by position in the result.
struct Campi {
    explicit Campi(const Dynaset& rs)
        : datareg(rs.fieldIndex(QStringLiteral("datareg"))),
          importo(rs.fieldIndex(QStringLiteral("importo"))),
          daravere(rs.fieldIndex(QStringLiteral("daravere"))),
          capitolo(rs.fieldIndex(QStringLiteral("capitolo"))),
          voce(rs.fieldIndex(QStringLiteral("voce"))),
          fatto(rs.fieldIndex(QStringLiteral("fatto"))),
          note(rs.fieldIndex(QStringLiteral("note"))),
          residuo(rs.fieldIndex(QStringLiteral("residuo"))),
          saldacc(rs.fieldIndex(QStringLiteral("saldacc"))) {}
    int datareg, importo, daravere, capitolo, voce, fatto, note, residuo, saldacc;
};

QVariant campo(const Dynaset& rs, int index) { return index < 0 ? QVariant() : rs.value(index); }

RigaPrimaNota riga(const Dynaset& rs, const Campi& f) {
    RigaPrimaNota row;
    row.registrazione = rs.bookmark();
    auto& c = row.celle;
    if (const QVariant datareg = campo(rs, f.datareg); datareg.isValid())
        c[0] = basic::Format(datareg, QStringLiteral("Medium Date"));
    const QVariant residuo = campo(rs, f.residuo);
    const QVariant importo = residuo.isValid() && residuo.toDouble() > 0 ? residuo : campo(rs, f.importo);
    if (importo.isValid()) c[1] = basic::Format(importo.toDouble(), QStringLiteral("###,###,###"));
    c[2] = data::isIncome(campo(rs, f.daravere)) ? QStringLiteral("A") : QStringLiteral("D");
    c[3] = data::isSettled(campo(rs, f.fatto)) ? QStringLiteral("Sì") : QStringLiteral("No");
    c[4] = campo(rs, f.saldacc).toString();
    if (!campo(rs, f.note).toString().isEmpty()) c[5] = QStringLiteral("Nota");
    c[6] = campo(rs, f.capitolo).toString();
    c[7] = campo(rs, f.voce).toString();
    return row;
}

}  // namespace

QString QueryPrimaNota::testo() const {
    switch (ordine) {
        case OrdinePrimaNota::Capitoli:
            return selezione + QStringLiteral(" order by capitolo, datareg desc");
        case OrdinePrimaNota::Voci:
            return selezione + QStringLiteral(" order by voce, datareg desc");
        case OrdinePrimaNota::Data:
            break;
    }
    return selezione + QStringLiteral(" order by datareg desc, capitolo");
}

QueryPrimaNota QueryPrimaNota::ordinata(OrdinePrimaNota order) const {
    QueryPrimaNota other = *this;
    other.ordine = order;
    return other;
}

QueryPrimaNota query_prima_nota(double tit, const FiltriPrimaNota& filtri, const QDate& dadata,
                                const QDate& adata) {
    QueryPrimaNota query;
    query.selezione = QStringLiteral("select * from homebil where tit = ") + QString::number(tit, 'f', 0);
    if (filtri.capitoli && !filtri.capitolo.isEmpty()) {
        if (filtri.capitolo != kTuttiCapitoli) {
            query.selezione += QStringLiteral(" and capitolo = ?");
            query.parametri << filtri.capitolo;
        }
    } else if (filtri.voci && !filtri.voce.isEmpty()) {
        if (filtri.voce != kTutteVoci) {
            query.selezione += QStringLiteral(" and voce = ?");
            query.parametri << filtri.voce;
        }
    } else if (filtri.impegni && !filtri.saldato) {
        query.selezione += QStringLiteral(" and fatto = '0'");
    } else if (filtri.saldato && !filtri.impegni) {
        query.selezione += QStringLiteral(" and fatto = '1'");
    }
    query.selezione += QStringLiteral(" and datevalue([datareg]) >= datevalue(") + data_query(dadata) +
                       QStringLiteral(") and datevalue([datareg]) <= datevalue(") + data_query(adata) +
                       QLatin1Char(')');
    return query;
}

RigaPrimaNota riga_prima_nota(const Dynaset& rs) { return riga(rs, Campi(rs)); }

LetturaPrimaNota leggi_prima_nota(Dynaset& rs, int righe) {
    LetturaPrimaNota lettura;
    const Campi f(rs);
    TotaliPrimaNota& t = lettura.totali;
    lettura.righe.reserve(std::min(righe, std::max(rs.recordCount(), 0)));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        if (data::isHiddenEntry(campo(rs, f.saldacc))) continue;
        ++lettura.registrazioni;
        if (lettura.righe.size() < righe) lettura.righe.append(riga(rs, f));
        const QVariant importo = campo(rs, f.importo);
        if (!importo.isValid()) continue;
        const double amount = importo.toDouble();
        const bool income = data::isIncome(campo(rs, f.daravere));
        if (data::isSettled(campo(rs, f.fatto)))
            (income ? t.incassi_saldati : t.spese_saldate) += amount;
        else
            (income ? t.incassi_da_saldare : t.spese_da_saldare) += amount;
    }
    return lettura;
}

QString intestazione_colonna(int column) {
    return valida(column) ? QString::fromUtf8(kColonne[column].intestazione) : QString();
}

QString campione_colonna(int column) {
    return valida(column) ? QString::fromUtf8(kColonne[column].campione) : QString();
}

Qt::Alignment allineamento_colonna(int column) {
    return valida(column) ? kColonne[column].allineamento : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter);
}

QStringList contenuti_colonna(int column) {
    switch (column) {
        case 0: {
            QStringList dates;
            for (int month = 1; month <= 12; ++month)
                dates << basic::Format(QDate(2000, month, 28), QStringLiteral("Medium Date"));
            return dates;
        }
        case 1:
            return {basic::Format(999999999999.0, QStringLiteral("###,###,###"))};
        case 3:
            return {QStringLiteral("Sì"), QStringLiteral("No")};
        case 5:
            return {QStringLiteral("Nota")};
    }
    return {};
}

int larghezza_colonna(const QFont& font, int column, int margins) {
    const QFontMetrics metrics(font);
    int width = std::max(metrics.horizontalAdvance(campione_colonna(column)),
                         metrics.horizontalAdvance(intestazione_colonna(column)));
    for (const QString& text : contenuti_colonna(column))
        width = std::max(width, metrics.horizontalAdvance(text));
    return width + margins;
}

int ModelloPrimaNota::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kRighePrimaNota;
}

int ModelloPrimaNota::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColonnePrimaNota;
}

QVariant ModelloPrimaNota::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(allineamento_colonna(index.column()));
    if (role == Qt::ToolTipRole && (index.column() == kColonnaCapitolo || index.column() == kColonnaVoce))
        return cella(index.row(), index.column());
    if (role != Qt::DisplayRole) return {};
    return cella(index.row(), index.column());
}

QVariant ModelloPrimaNota::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::DisplayRole) return intestazione_colonna(section);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}

void ModelloPrimaNota::mostra(QVector<RigaPrimaNota> righe) {
    beginResetModel();
    righe_ = std::move(righe);
    if (righe_.size() > kRighePrimaNota) righe_.resize(kRighePrimaNota);
    endResetModel();
}

void ModelloPrimaNota::svuota() { mostra({}); }

dbase::Dynaset::Bookmark ModelloPrimaNota::registrazione(int row) const {
    return row >= 0 && row < righe_.size() ? righe_[row].registrazione : 0;
}

QString ModelloPrimaNota::cella(int row, int column) const {
    if (row < 0 || row >= righe_.size() || !valida(column)) return {};
    return righe_[row].celle[size_t(column)];
}

}  // namespace vestaro
