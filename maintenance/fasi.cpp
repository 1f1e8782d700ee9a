/*
 * Describes the reorganisation phases in one constant table and derives from it the SQL condition
 * that selects a phase's rows. The phase's value is the index into the table; condizione_fase
 * looks the phase up through descrizione and composes the text from its date and mark fields. The
 * limit date is not written into the text: the caller binds it to the placeholder.
 */
#include "maintenance/fasi.h"

#include "data/agenda_tables.h"
#include "data/flows_tables.h"
#include "data/ledger_tables.h"

namespace vestaro {

namespace {

const QString kProceduraAnnullata = QStringLiteral(" Attenzione : procedura annullata");

}  // namespace

const DescrizioneFase& descrizione(Fase fase) {
    // The entries must stand in the order of Fase, because the enumerator's value is the index:
    // Cassa is 3 and reads the fourth entry. The table is built at the first call and kept until
    // the program ends, so the returned reference stays valid.
    static const std::array<DescrizioneFase, kFasi> fasi{{
        {data::kAgesca3Table, "scadenza", "spunta", QStringLiteral(" order by scadenza"),
         QStringLiteral("AGENDA : riorganizzazione SCADENZE in corso ..."),
         QStringLiteral("AGENDA : SCADENZE"),
         QStringLiteral("Non esistono scadenze da riorganizzare fino alla data limite"),
         QStringLiteral(" Attenzione : DataBase SCADENZE non riorganizzato!")},
        {data::kAgeappTable, "datapp", "spunta", QStringLiteral(" order by datapp"),
         QStringLiteral("AGENDA : riorganizzazione APPUNTAMENTI in corso ..."),
         QStringLiteral("AGENDA : APPUNTAMENTI"),
         QStringLiteral("Non esistono appuntamenti da riorganizzare fino alla data limite"),
         QStringLiteral(" Attenzione : DataBase APPUNTAMENTI non riorganizzato!")},
        {data::kHomebilTable, "datareg", "fatto", QStringLiteral(" order by tit, datareg"),
         QStringLiteral("BILANCIO FAMILIARE : riorganizzazione REGISTRAZIONI in corso ..."),
         QStringLiteral("BILANCIO FAMILIARE"),
         QStringLiteral("Non esistono registrazioni contabili da riorganizzare fino alla data indicata"),
         kProceduraAnnullata},
        {data::kCassaTable, "datareg", nullptr, QStringLiteral(" order by tit, datareg"),
         QStringLiteral("cassa CONTANTE : riorganizzazione REGISTRAZIONI in corso ..."),
         QStringLiteral("CASSA CONTANTE"),
         QStringLiteral("Non esistono registrazioni di cassa fino alla data indicata"), kProceduraAnnullata},
        {data::kT96movTable, "dataval", nullptr, QStringLiteral(" order by conto, dataval"),
         QStringLiteral("CONTI CORRENTI (e BANCOMAT) : riorganizzazione REGISTRAZIONI in corso ..."),
         QStringLiteral("CONTI CORRENTI (e BANCOMAT)"),
         QStringLiteral("Non esistono registrazioni di conto corrente con valuta entro la data limite"),
         kProceduraAnnullata},
    }};
    return fasi[size_t(fase)];
}

QString condizione_fase(Fase fase) {
    const DescrizioneFase& d = descrizione(fase);
    const QString data = QLatin1String(d.campo_data);
    // Each part is true or false, never Null: "is not null" comes before the comparison it guards.
    QString condizione = QStringLiteral("(%1 is not null and datevalue([%1]) <= datevalue(?)").arg(data);
    // Cash has no mark field and ends as "(datareg is not null and datevalue([datareg]) <=
    // datevalue(?))". A mark's two tests go inside the same bracket, so a "not" before the text
    // negates all of it.
    if (d.campo_segno)
        condizione += QStringLiteral(" and %1 is not null and %1 = '1'").arg(QLatin1String(d.campo_segno));
    return condizione + QLatin1Char(')');
}

}  // namespace vestaro
