/*
 * Builds the query for a selection of deadlines or appointments and opens it as a dynaset. The
 * text carries a ? for each value, and the values are appended to parametri in the same order, so
 * each condition must add both together. The date condition comes first because the later ones
 * begin with "and". The distinct places and persons are read here too.
 */
#include "agenda/selezione_agenda.h"

namespace vestaro {

using dbase::Dynaset;

namespace {

// The date condition on a date field: the period, or the day.
void condizione_data(QueryAgenda& q, const QString& campo, const SelezioneAgenda& s) {
    // For datapp this gives datevalue([datapp]), so both sides are compared as dates. A period
    // takes precedence over the single day and includes both its ends, with dal bound before al.
    const QString valore = QStringLiteral("datevalue([") + campo + QStringLiteral("])");
    if (s.periodo) {
        q.testo +=
            valore + QStringLiteral(" >= datevalue(?) and ") + valore + QStringLiteral(" <= datevalue(?)");
        q.parametri << s.periodo->dal << s.periodo->al;
    } else {
        q.testo += valore + QStringLiteral(" = datevalue(?)");
        q.parametri << s.giorno;
    }
}

// A filter other than these two adds no condition, so entries are taken whatever their spunta.
void condizione_filtro(QueryAgenda& q, int filtro) {
    if (filtro == kEventiAttesi)
        q.testo += QStringLiteral(" and spunta = '0'");
    else if (filtro == kEventiAvvenuti)
        q.testo += QStringLiteral(" and spunta = '1'");
}

QStringList distinti(const data::Db& ageapp, const QString& query) {
    const auto rs = Dynaset::open(ageapp, query);
    QStringList valori;
    for (; !rs->eof(); rs->moveNext()) {
        // A null field converts to an empty string, so blank places or persons are left out of the
        // list.
        const QString valore = rs->value(0).toString();
        if (!valore.isEmpty()) valori << valore;
    }
    return valori;
}

}  // namespace

QueryAgenda query_selezione(const SelezioneAgenda& s) {
    QueryAgenda q;
    // Deadlines return early: luogo and persona are ignored even when set.
    if (s.tipo == ModoAgenda::Scadenze) {
        q.testo = QStringLiteral("select * from agesca3 where ");
        condizione_data(q, QStringLiteral("scadenza"), s);
        condizione_filtro(q, s.filtro);
        q.testo += QStringLiteral(" order by scadenza asc, argom asc");
        return q;
    }
    q.testo = QStringLiteral("select * from ageapp where ");
    condizione_data(q, QStringLiteral("datapp"), s);
    // An empty place or person means no restriction. With one day, no place and a person set,
    // parametri holds giorno, then persona.
    if (!s.luogo.isEmpty()) {
        q.testo += QStringLiteral(" and luogo = ?");
        q.parametri << s.luogo;
    }
    if (!s.persona.isEmpty()) {
        q.testo += QStringLiteral(" and persona = ?");
        q.parametri << s.persona;
    }
    condizione_filtro(q, s.filtro);
    q.testo += QStringLiteral(" order by datapp asc, orapp asc");
    return q;
}

std::shared_ptr<Dynaset> seleziona(const data::Db& db, const SelezioneAgenda& selezione) {
    const QueryAgenda q = query_selezione(selezione);
    return Dynaset::open(db, q.testo, q.parametri);
}

QString selezione_vuota(ModoAgenda tipo) {
    return tipo == ModoAgenda::Scadenze
               ? QStringLiteral("Le Scadenze richiamate dai parametri di selezione non esistono.")
               : QStringLiteral("Gli Appuntamenti richiamati dai parametri di selezione non esistono.");
}

QStringList luoghi_appuntamenti(const data::Db& ageapp) {
    return distinti(ageapp, QStringLiteral("select distinct luogo from ageapp order by luogo"));
}

QStringList persone_appuntamenti(const data::Db& ageapp) {
    return distinti(ageapp, QStringLiteral("select distinct persona from ageapp order by persona"));
}

}  // namespace vestaro
