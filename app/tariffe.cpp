#include "app/tariffe.h"

#include <QRegularExpression>
#include <algorithm>
#include <vector>

#include "app/dates.h"
#include "app/shared_state.h"
#include "platform/dbase/connection.h"
#include "platform/dbase/dynaset.h"
#include "platform/runtime/basic.h"

namespace vestaro {

namespace {

// A text field read as a number as BASIC's Val reads it; empty for a Null field.
std::optional<double> numero(const QVariant& value) {
    if (!value.isValid()) return std::nullopt;
    return basic::Val(value.toString());
}

bool festivo(const QDate& day) {
    SharedState& s = stato();
    s.chiave_ggmm = chiave_festivo(day);
    // cerca_festivo leaves the flag as it was when the holiday table is closed.
    s.festivo_oggi = 0;
    cerca_festivo();
    return s.festivo_oggi == 1;
}

// The tabFSC field that holds the band code of the day.
QString campo_giorno(const QDate& day) {
    if (day.dayOfWeek() == Qt::Sunday || festivo(day)) return QStringLiteral("sun");
    if (day.dayOfWeek() == Qt::Saturday) return QStringLiteral("sat");
    return QStringLiteral("workd");
}

struct Fascia {
    QTime inizio;
    QString codice;
};

}  // namespace

std::optional<double> importo_tariffa(const QVariant& value) {
    if (!value.isValid()) return std::nullopt;
    try {
        return basic::CDbl(value.toString());
    } catch (const basic::BasicError&) {
        // A text that is no number is no amount, as its header says.
        return std::nullopt;
    }
}

QString query_tariffe(TabellaTariffe table) {
    switch (table) {
        case TabellaTariffe::Categorie:
            return QStringLiteral("select * from tabCAT order by cat");
        case TabellaTariffe::Fasce:
            return QStringLiteral("select * from tabFSC order by cat, ore");
        case TabellaTariffe::Tariffe:
            return QStringLiteral("select * from tabTAR order by cod");
    }
    return {};
}

TariffaChiamata cerca_tariffa(const std::shared_ptr<dbase::Connection>& db, const QString& categoria,
                              const QDateTime& quando) {
    using dbase::Dynaset;
    TariffaChiamata tariffa;
    const QString cat = categoria.trimmed();

    const auto categorie = Dynaset::open(db, QStringLiteral("select * from tabCAT where cat = ?"), {cat});
    if (categorie->eof()) return tariffa;
    tariffa.trovata = TariffaTrovata::Categoria;
    tariffa.scatti_iniziali = numero(categorie->value(QStringLiteral("scattin")));
    tariffa.costo_iniziale = importo_tariffa(categorie->value(QStringLiteral("costin")));

    const QString giorno = campo_giorno(quando.date());
    std::vector<Fascia> fasce;
    const auto righe = Dynaset::open(db, QStringLiteral("select * from tabFSC where cat = ?"), {cat});
    for (; !righe->eof(); righe->moveNext()) {
        const std::optional<QTime> inizio = basic::timeValue(righe->value(QStringLiteral("ore")).toString());
        if (!inizio) continue;
        fasce.push_back({*inizio, righe->value(giorno).toString()});
    }
    if (fasce.empty()) return tariffa;
    // In order of their time value: a start typed as "8:00:00" sorts with the others.
    std::stable_sort(fasce.begin(), fasce.end(),
                     [](const Fascia& a, const Fascia& b) { return a.inizio < b.inizio; });
    const QTime ora = QTime(quando.time().hour(), quando.time().minute(), quando.time().second());
    // Before the first start of the day the last band, begun the evening before, is still in force.
    const Fascia* in_vigore = &fasce.back();
    for (const Fascia& fascia : fasce)
        if (fascia.inizio <= ora) in_vigore = &fascia;
    if (in_vigore->codice.isEmpty()) return tariffa;
    tariffa.trovata = TariffaTrovata::Fascia;
    tariffa.fascia = in_vigore->codice;

    const auto tariffe =
        Dynaset::open(db, QStringLiteral("select * from tabTAR where cod = ?"), {cat + tariffa.fascia});
    if (tariffe->eof()) return tariffa;
    tariffa.trovata = TariffaTrovata::Tariffa;
    tariffa.secondi_scatto = numero(tariffe->value(QStringLiteral("lack")));
    tariffa.costo_scatto = importo_tariffa(tariffe->value(QStringLiteral("costo")));
    return tariffa;
}

QStringList celle_tariffe(TabellaTariffe table, const dbase::Dynaset& rows) {
    // The columns shown in the currency or the time format; the others as stored.
    int currency = -1;
    int time = -1;
    switch (table) {
        case TabellaTariffe::Categorie:
            currency = 3;
            break;
        case TabellaTariffe::Fasce:
            time = 1;
            break;
        case TabellaTariffe::Tariffe:
            currency = 2;
            break;
    }
    QStringList cells;
    for (int i = 0; i < rows.fieldCount(); ++i) {
        const QVariant value = rows.value(i);
        const std::optional<double> amount = i == currency ? importo_tariffa(value) : std::nullopt;
        if (!value.isValid())
            cells.append(QString());
        else if (amount)
            cells.append(basic::Format(*amount, QStringLiteral("Currency")));
        else if (i == time)
            cells.append(basic::Format(value, QStringLiteral("Medium Time")));
        else
            cells.append(value.toString());
    }
    return cells;
}

bool ora_fascia_valida(const QString& text) {
    static const QRegularExpression whole(QStringLiteral("^(\\d\\d):(\\d\\d):(\\d\\d)$"));
    const QRegularExpressionMatch match = whole.match(text);
    return match.hasMatch() && match.captured(1).toInt() <= 23 && match.captured(2).toInt() <= 59 &&
           match.captured(3).toInt() <= 59;
}

}  // namespace vestaro
