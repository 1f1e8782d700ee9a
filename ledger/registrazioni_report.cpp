/*
 * Feeds journal entries to the reports one at a time, from a live query result or from a list in
 * memory, and builds the criteria text that picks them. A reader calls dall_inizio before each
 * pass, then prossima until it returns nothing. The result-backed source moves the caller's own
 * cursor, so moving that cursor elsewhere during a pass changes which entry comes next.
 */
#include "ledger/registrazioni_report.h"

#include "app/passo_lungo.h"
#include "data/ledger_records.h"
#include "platform/runtime/basic.h"

namespace vestaro {

namespace {

// A negative index gives an invalid value, which numero turns into an empty optional rather than
// 0.
QVariant campo(const dbase::Dynaset& rs, int index) { return index < 0 ? QVariant() : rs.value(index); }

std::optional<double> numero(const QVariant& value) {
    if (!value.isValid()) return std::nullopt;
    return value.toDouble();
}

QString data_periodo(const QDate& date) {
    return QLatin1Char('"') + basic::Format(date, QStringLiteral("Medium Date")) + QLatin1Char('"');
}

}  // namespace

bool RegistrazioneReport::nascosta() const { return data::isHiddenEntry(saldacc); }

// Column positions are looked up once here, not per entry; rs is kept by reference and must
// outlive this object.
RegistrazioniDynaset::RegistrazioniDynaset(dbase::Dynaset& rs)
    : rs_(rs),
      datareg_(rs.fieldIndex(QStringLiteral("datareg"))),
      importo_(rs.fieldIndex(QStringLiteral("importo"))),
      daravere_(rs.fieldIndex(QStringLiteral("daravere"))),
      capitolo_(rs.fieldIndex(QStringLiteral("capitolo"))),
      voce_(rs.fieldIndex(QStringLiteral("voce"))),
      fatto_(rs.fieldIndex(QStringLiteral("fatto"))),
      residuo_(rs.fieldIndex(QStringLiteral("residuo"))),
      saldacc_(rs.fieldIndex(QStringLiteral("saldacc"))) {}

int RegistrazioniDynaset::conteggio() const { return rs_.recordCount(); }

void RegistrazioniDynaset::dall_inizio() { primo_ = true; }

std::optional<RegistrazioneReport> RegistrazioniDynaset::prossima() {
    // The first call after a rewind positions on the first record instead of advancing, otherwise
    // that record would be skipped.
    if (primo_) {
        primo_ = false;
        if (rs_.recordCount() == 0) return std::nullopt;
        rs_.moveFirst();
    } else if (!rs_.eof()) {
        rs_.moveNext();
    }
    if (rs_.eof()) return std::nullopt;
    RegistrazioneReport r;
    if (const auto date = basic::dateValue(campo(rs_, datareg_))) r.datareg = *date;
    r.importo = numero(campo(rs_, importo_));
    r.residuo = numero(campo(rs_, residuo_));
    r.daravere = campo(rs_, daravere_).toString();
    r.capitolo = campo(rs_, capitolo_).toString();
    r.voce = campo(rs_, voce_).toString();
    r.fatto = campo(rs_, fatto_).toString();
    r.saldacc = campo(rs_, saldacc_).toString();
    return r;
}

std::optional<RegistrazioneReport> RegistrazioniElenco::prossima() {
    if (prossima_ >= voci_.size()) return std::nullopt;
    return voci_[prossima_++];
}

Prosegui lascia_eventi(std::function<bool()> continua, QWidget* finestra) {
    constexpr int kIntervallo = 10;  // milliseconds
    // Shared because std::function copies its callable: all copies use one PassoLungo, released
    // with the last of them.
    auto passo = std::make_shared<PassoLungo>(finestra, kIntervallo);
    return [passo, continua = std::move(continua)] {
        // Events run before the question, so continua sees what they changed.
        passo->pausa();
        return continua();
    };
}

QString criterio_titolare(bool consolidato, double tit) {
    return consolidato ? QStringLiteral("tit <> 9999") : QStringLiteral("tit = ") + basic::Str(tit);
}

// Starts with " and " because it is appended to another criterion; both end dates are included.
QString criterio_periodo(const QDate& dadata, const QDate& adata) {
    return QStringLiteral(" and datevalue([datareg]) >= datevalue(") + data_periodo(dadata) +
           QStringLiteral(") and datevalue([datareg]) <= datevalue(") + data_periodo(adata) +
           QLatin1Char(')');
}

}  // namespace vestaro
