/*
 * Checks how a selection of deadlines or appointments becomes a query, and what rows that query
 * gives back. SetUp fills both tables with rows around one day, and selezionati turns the records
 * found into short strings, so that the first test compares whole lists, order included. The
 * second test looks at the text and parameters from query_selezione without running them. The
 * third reads the lists of places and persons. The expected values rest on the exact rows of
 * SetUp.
 */
#include "agenda/selezione_agenda.h"

#include <gtest/gtest.h>

#include "agenda/tests/agenda_fixture.h"

namespace vestaro {
namespace {

const QDate kGiorno(1997, 3, 5);
const QString kBanca = QStringLiteral("Banca dell'Agricoltura");

// Deadlines and appointments over a few days, the place of one with an apostrophe.
class Selezione : public test::AgendaTables {
protected:
    // The rows go in unsorted, Luce before Acqua and 15:00 before 09:00, which lets a missing sort
    // show. A final true marks an event as happened. Affitto and Casa lie outside the period used
    // below.
    void SetUp() override {
        AgendaTables::SetUp();
        scadenza(kGiorno, QStringLiteral("Luce"));
        scadenza(kGiorno, QStringLiteral("Acqua"), true);
        scadenza(kGiorno.addDays(1), QStringLiteral("Gas"));
        scadenza(kGiorno.addDays(10), QStringLiteral("Affitto"));
        scadenza(kGiorno.addDays(-1), QStringLiteral("Bollo"), true);
        appuntamento(kGiorno, QStringLiteral("15:00:00"), kBanca, QStringLiteral("Rossi"),
                     QStringLiteral("Mutuo"));
        appuntamento(kGiorno, QStringLiteral("09:00:00"), QStringLiteral("Scuola"),
                     QStringLiteral("Bianchi"));
        appuntamento(kGiorno, QStringLiteral("11:00:00"), kBanca, QStringLiteral("Verdi"), {}, true);
        appuntamento(kGiorno.addDays(2), QStringLiteral("10:00:00"), kBanca, QStringLiteral("Rossi"));
        appuntamento(kGiorno.addDays(3), QStringLiteral("10:00:00"), QStringLiteral("Casa"));
    }

    // The kind of event picks the database to open. An appointment becomes day, time and person,
    // as in "05 09:00 Bianchi", where left(5) cuts the seconds off 09:00:00.
    QStringList selezionati(const SelezioneAgenda& s) {
        const auto db = s.tipo == ModoAgenda::Scadenze ? tabelle().db_agesca3 : tabelle().db_ageapp;
        const auto rs = seleziona(db, s);
        QStringList out;
        for (; !rs->eof(); rs->moveNext()) {
            if (s.tipo == ModoAgenda::Scadenze) {
                out << data::readDeadline(*rs).text;
            } else {
                const data::Appointment a = data::readAppointment(*rs);
                out << a.day.toString(QStringLiteral("dd")) + QLatin1Char(' ') + a.time.left(5) +
                           QLatin1Char(' ') + a.person;
            }
        }
        return out;
    }
};

// A period replaces the single day: the one that ends before it starts must give nothing, although
// kGiorno itself has two deadlines. The person "rossi" must find Rossi, so the case of the letters
// does not count.
TEST_F(Selezione, ByDayPeriodPlacePersonAndFilter) {
    const ModoAgenda S = ModoAgenda::Scadenze;
    const ModoAgenda A = ModoAgenda::Appuntamenti;
    // From 4 to 7 March 1997: Bollo on the 4th is in, Casa on the 8th is out.
    const PeriodoAgenda settimana{kGiorno.addDays(-1), kGiorno.addDays(2)};
    const struct {
        const char* what;
        SelezioneAgenda selezione;
        QStringList selected;
    } cases[] = {
        {"the day's expected deadlines", {S, kGiorno, {}, {}, {}, kEventiAttesi}, {"Luce"}},
        {"the day's deadlines by text", {S, kGiorno, {}, {}, {}, kTuttiGliEventi}, {"Acqua", "Luce"}},
        {"a period, both days included",
         {S, kGiorno, settimana, {}, {}, kTuttiGliEventi},
         {"Bollo", "Acqua", "Luce", "Gas"}},
        {"a period's happened ones", {S, kGiorno, settimana, {}, {}, kEventiAvvenuti}, {"Bollo", "Acqua"}},
        {"deadlines take no place or person",
         {S, kGiorno, {}, kBanca, "Rossi", kTuttiGliEventi},
         {"Acqua", "Luce"}},
        {"a period that ends before it starts",
         {S, kGiorno, PeriodoAgenda{kGiorno, kGiorno.addDays(-1)}, {}, {}, kTuttiGliEventi},
         {}},
        {"the day's expected appointments by time",
         {A, kGiorno, {}, {}, {}, kEventiAttesi},
         {"05 09:00 Bianchi", "05 15:00 Rossi"}},
        {"a place with an apostrophe",
         {A, kGiorno, {}, kBanca, {}, kTuttiGliEventi},
         {"05 11:00 Verdi", "05 15:00 Rossi"}},
        {"a place in a period",
         {A, kGiorno, settimana, kBanca, {}, kEventiAttesi},
         {"05 15:00 Rossi", "07 10:00 Rossi"}},
        {"a person",
         {A, kGiorno, settimana, {}, "rossi", kTuttiGliEventi},
         {"05 15:00 Rossi", "07 10:00 Rossi"}},
        {"a place and a person", {A, kGiorno, {}, kBanca, "Verdi", kEventiAvvenuti}, {"05 11:00 Verdi"}},
        {"a place nobody met at",
         {A, kGiorno, settimana, "Banca dell'Agricoltura'; --", {}, kTuttiGliEventi},
         {}},
    };
    for (const auto& c : cases) EXPECT_EQ(selezionati(c.selezione), c.selected) << c.what;
}

TEST_F(Selezione, TheValuesAreBoundNeverSpliced) {
    const SelezioneAgenda s{
        ModoAgenda::Appuntamenti, kGiorno,      PeriodoAgenda{kGiorno, kGiorno.addDays(2)}, kBanca,
        QStringLiteral("Rossi"),  kEventiAttesi};
    const QueryAgenda q = query_selezione(s);
    EXPECT_EQ(q.testo, QStringLiteral("select * from ageapp where datevalue([datapp]) >= datevalue(?) and "
                                      "datevalue([datapp]) <= datevalue(?) and luogo = ? and persona = ? and "
                                      "spunta = '0' order by datapp asc, orapp asc"));
    // The values follow the order of the question marks. The tick filter adds none, because its
    // '0' stands in the text itself.
    EXPECT_EQ(q.parametri, (QVariantList{kGiorno, kGiorno.addDays(2), kBanca, QStringLiteral("Rossi")}));
    // A single day needs one date. The place given here must leave no trace in the text or the
    // parameters.
    const QueryAgenda d = query_selezione({ModoAgenda::Scadenze, kGiorno, {}, kBanca, {}, kTuttiGliEventi});
    EXPECT_EQ(d.testo,
              QStringLiteral("select * from agesca3 where datevalue([scadenza]) = datevalue(?) order by "
                             "scadenza asc, argom asc"));
    EXPECT_EQ(d.parametri, QVariantList{kGiorno});
}

TEST_F(Selezione, PlacesAndPersonsOnceEachWithoutEmptyOnes) {
    // Differs from the Scuola of SetUp in case alone, and one entry must stand for both. No person
    // is given, so the list of persons must skip this row.
    appuntamento(kGiorno, QStringLiteral("08:00:00"), QStringLiteral("scuola"));
    EXPECT_EQ(luoghi_appuntamenti(tabelle().db_ageapp), (QStringList{kBanca, "Casa", "Scuola"}));
    EXPECT_EQ(persone_appuntamenti(tabelle().db_ageapp), (QStringList{"Bianchi", "Rossi", "Verdi"}));
    EXPECT_EQ(selezione_vuota(ModoAgenda::Scadenze),
              QStringLiteral("Le Scadenze richiamate dai parametri di selezione non esistono."));
    EXPECT_EQ(selezione_vuota(ModoAgenda::Appuntamenti),
              QStringLiteral("Gli Appuntamenti richiamati dai parametri di selezione non esistono."));
}

}  // namespace
}  // namespace vestaro
