/*
 * Runs the phone book's call counter against small tariff tables and a clock that the tests move
 * by hand. A test adds rows, sets the clock and calls avvia, which looks up the category, the band
 * in force and the tariff, then starts a count or returns a notice. After that tick compares the
 * clock with the start of the running unit, and the test reads back units, seconds, amount and
 * texts. The clock has to be set before avvia and before a tick whose time matters. Clock and
 * table handles are shared state, so the fixture clears them around each test.
 */
#include "phonebook/contascatti.h"

#include <gtest/gtest.h>

#include "app/shared_state.h"
#include "app/table_handles.h"
#include "data/agenda_tables.h"
#include "data/frame_tables.h"
#include "platform/dbase/connection.h"
#include "platform/dbase/dbf_table.h"
#include "platform/dbase/dynaset.h"
#include "platform/runtime/clock.h"
#include "tests/support/application.h"
#include "tests/support/table_rows.h"
#include "tests/support/temp_folder.h"

namespace vestaro::test {
namespace {

using dbase::Connection;
using dbase::DbfTable;
using dbase::Dynaset;

// Monday 21 December 2026; 8 December (a Tuesday) and 26 December (a Saturday) are holidays.
const QDate kLunedi(2026, 12, 21);
const QDate kMartediFestivo(2026, 12, 8);
const QDate kSabato(2026, 12, 19);
const QDate kSabatoFestivo(2026, 12, 26);

// The tariff tables and the holiday table in a folder of their own, open as the phone book and the
// main window open them. Category 01 has bands from 08:00:00 (A working days, C Saturdays, E holidays)
// and from 18:30:00 (B, D, F), each band's unit length telling it apart; 1 unit and 127 lire at the
// start and 127 lire a unit.
class Counter : public ::testing::Test {
protected:
    void SetUp() override {
        application();
        azzera_stato();
        DbfTable::create(folder.file(data::kTabCatFile), data::tabCatFields());
        DbfTable::create(folder.file(data::kTabFscFile), data::tabFscFields());
        DbfTable::create(folder.file(data::kTabTarFile), data::tabTarFields());
        DbfTable::create(folder.file(data::kCalldayFile), data::calldayFields());
        db = Connection::open(folder.path());
        // Both holidays are stored before the shared dynaset on callday is opened below, so it is
        // opened on a complete table.
        for (const QDate& day : {kMartediFestivo, kSabatoFestivo})
            add("callday", {data::calldayKey(day), "Y", {}});
        TableHandles& t = tabelle();
        t.db_callday = Connection::open(folder.path());
        t.rs_callday = Dynaset::open(t.db_callday, "callday");

        add("tabCAT", {"01", "Urbana", "1", "127"});
        // The later band is stored first. At 18:30 both bands have started, and a look-up that
        // kept the last such row would end on 08:00:00 and give 60 instead of 240.
        add("tabFSC", {"01", "18:30:00", "B", "D", "F", {}});
        add("tabFSC", {"01", "08:00:00", "A", "C", "E", {}});
        // The index pairs each length with a letter: 60 goes to tariff 01A, 240 to 01B, 90 to 01C,
        // and so on up to 360 for 01F.
        const QStringList lengths{"60", "240", "90", "180", "300", "360"};
        for (int i = 0; i < lengths.size(); ++i)
            add("tabTAR", {QString("01") + QChar('A' + i), lengths[i], "127", {}});
    }
    void TearDown() override {
        Clock::reset();
        chiudi_db();
        db->close();
        azzera_stato();
    }

    void add(const QString& table, const QStringList& values) { addRow(db, table, values); }
    // A category of its own with one band all day, X on every day, and its tariff.
    void flat(const QString& cat, const QString& lack, const QString& costo) {
        // Units and amount at the start are 0, so whatever the counter shows comes from the units
        // it has counted.
        add("tabCAT", {cat, "Piatta " + cat, "0", "0"});
        add("tabFSC", {cat, "00:00:00", "X", "X", "X", {}});
        // Length and cost are passed as text, which lets a test store a null, a zero or a word in
        // their place.
        add("tabTAR", {cat + "X", lack, costo, {}});
    }
    void at(const QDateTime& moment) { Clock::set(moment); }
    // Ticks once a second of the clock from the start, up to and including the given second.
    void ticksUpTo(const QDateTime& start, int from, int to) {
        // The clock moves before each tick because tick takes the time from it and not from the
        // number of calls.
        for (int s = from; s <= to; ++s) {
            at(start.addSecs(s));
            counter.tick();
        }
    }

    // Declared before db, so it is destroyed after it and the folder object outlives the
    // connection that was opened on it.
    TempFolder folder;
    std::shared_ptr<Connection> db;
    Contascatti counter;
};

TEST_F(Counter, TheBandInForceAtTheStartGivesTheUnitAndTheStartValuesShowAtOnce) {
    const struct {
        QDate day;
        QTime time;
        double unit;  // the band's unit length
    } cases[] = {
        {kLunedi, QTime(7, 15), 240},          // before the first start: the band from 18:30 the day before
        {kLunedi, QTime(18, 30, 0), 240},      // a band starts at its very second
        {kLunedi, QTime(12, 0), 60},           //
        {kMartediFestivo, QTime(12, 0), 300},  // a weekday holiday counts as Sunday
        {kSabato, QTime(12, 0), 90},           //
        {kSabatoFestivo, QTime(12, 0), 300},   // and so does a Saturday holiday
    };
    // One counter is started for each case without ferma in between, so a start must replace the
    // unit length of the one before. Monday at 07:15 expects 240, the working-day letter B: the
    // hours come from the evening band of the day before, but the kind of day is that of the call,
    // since Sunday's letter F would give 360.
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.day.toString(Qt::ISODate), c.time.toString()).toStdString());
        at(QDateTime(c.day, c.time));
        const AvvioConteggio avvio = counter.avvia(db, "01 Urbana");
        ASSERT_EQ(avvio.esito, EsitoConteggio::Avviato);
        EXPECT_TRUE(avvio.avviso.vuoto());
        EXPECT_TRUE(counter.counting());
        EXPECT_EQ(counter.unit_seconds(), c.unit);
        EXPECT_EQ(counter.lookup_time(), c.time.toString("hh:mm:ss"));
        EXPECT_EQ(counter.call_unit_start(), QDateTime(c.day, c.time));
        // No tick has run yet: the texts already show the start values of the category, one unit
        // and 127 lire.
        EXPECT_EQ(counter.testo_secondi(), "0");
        EXPECT_EQ(counter.testo_scatti(), "1");
        EXPECT_EQ(counter.testo_importo(), "L. 127");
    }
}

TEST_F(Counter, ASixtySecondUnitIsCountedTickByTickFromTheTickThatEndedTheLastOne) {
    const QDateTime start(kLunedi, QTime(12, 0));
    at(start);
    ASSERT_EQ(counter.avvia(db, "01 Urbana").esito, EsitoConteggio::Avviato);
    // The 59 ticks add no unit, so the single unit here is still the one charged at the start.
    ticksUpTo(start, 1, 59);
    EXPECT_EQ(counter.call_seconds(), 59);
    EXPECT_EQ(counter.call_units(), 1);
    at(start.addSecs(60));
    EXPECT_TRUE(counter.tick().scatto);
    EXPECT_EQ(counter.call_units(), 2);
    // 127 lire at the start plus 127 for the unit just ended.
    EXPECT_EQ(counter.call_amount(), 254);
    ticksUpTo(start, 61, 119);
    EXPECT_EQ(counter.call_units(), 2);
    // The ticks of a busy window are lost: the unit ends at the next tick, and the one after it is
    // timed from that tick.
    at(start.addSecs(125));
    EXPECT_TRUE(counter.tick().scatto);
    EXPECT_EQ(counter.call_units(), 3);
    // The seconds are the number of ticks and not the time elapsed: 59 + 1 + 59 + 1 = 120,
    // although the clock stands at 125.
    EXPECT_EQ(counter.call_seconds(), 120);
    EXPECT_EQ(counter.testo_importo(), "L. 381");
    EXPECT_EQ(counter.didascalia(true), "3 - L. 381");
    EXPECT_EQ(counter.didascalia(false), "Contascatti");
    // These ticks pass second 180, where a unit would end if it were timed from 120. Timed from
    // 125 it has only reached 59 seconds at 184 and ends at 185.
    ticksUpTo(start, 126, 184);
    EXPECT_EQ(counter.call_units(), 3);
    at(start.addSecs(185));
    EXPECT_TRUE(counter.tick().scatto);

    // Stopping keeps the totals readable. The tick at 600 would be long past the end of a unit,
    // yet it counts nothing, and the seconds stay at 120 + 60 = 180.
    counter.ferma();
    at(start.addSecs(600));
    EXPECT_FALSE(counter.tick().contato);
    EXPECT_EQ(counter.call_units(), 4);
    EXPECT_EQ(counter.testo_secondi(), "180");
}

TEST_F(Counter, ACountAcrossMidnightKeepsCountingUnits) {
    flat("02", "60", "100");
    const QDateTime start(kLunedi, QTime(23, 59, 30));
    at(start);
    ASSERT_EQ(counter.avvia(db, "02 Piatta").esito, EsitoConteggio::Avviato);
    ticksUpTo(start, 1, 59);
    EXPECT_EQ(counter.call_units(), 0);
    // The unit must be measured with the date. By time of day alone, 00:00:30 less 23:59:30 is 30
    // - 86370 = -86340 seconds, and the unit would not end here.
    at(start.addSecs(60));
    ASSERT_EQ(start.addSecs(60).time(), QTime(0, 0, 30));
    EXPECT_TRUE(counter.tick().scatto);
    ticksUpTo(start, 61, 180);
    // Units end at 60, 120 and 180 seconds, at 100 lire each.
    EXPECT_EQ(counter.call_units(), 3);
    EXPECT_EQ(counter.call_amount(), 300);
}

TEST_F(Counter, TheSecondsStopAt32767WhileUnitsGoOn) {
    flat("02", "9999", "100");
    const QDateTime start(kLunedi, QTime(10, 0));
    at(start);
    ASSERT_EQ(counter.avvia(db, "02 Piatta").esito, EsitoConteggio::Avviato);
    // The clock stands still during these ticks, so the seconds climb to their limit while no unit
    // ends. If units were timed by ticks, 32770 of them would already make three units of 9999.
    for (int i = 0; i < 32770; ++i) counter.tick();
    EXPECT_EQ(counter.call_seconds(), 32767);
    EXPECT_EQ(counter.call_units(), 0);
    at(start.addSecs(9999));
    EXPECT_TRUE(counter.tick().scatto);
    EXPECT_EQ(counter.testo_secondi(), "32767");
    EXPECT_EQ(counter.testo_scatti(), "1");
}

TEST_F(Counter, NoCountOnATariffNotFoundAndNothingOfAnEarlierLookUpIsKept) {
    add("tabCAT", {"03", "Senza fasce", "1", "100"});
    add("tabCAT", {"04", "Senza tariffa", "1", "100"});
    add("tabFSC", {"04", "00:00:00", "Y", "Y", "Y", {}});
    flat("05", "0", "100");
    flat("06", {}, "100");
    flat("07", "abc", "100");
    const QString completa = "Completare le tabelle delle tariffe nei Parametri di Configurazione.";
    const struct {
        const char* voce;
        EsitoConteggio esito;
        const char* riga;
    } cases[] = {
        {"99 Ignota", EsitoConteggio::CategoriaNonTrovata,
         "La categoria 99 non è nella tabella delle categorie."},
        {"03 Senza fasce", EsitoConteggio::FasciaNonTrovata,
         "Nessuna fascia oraria della categoria 03 in vigore a quest'ora."},
        {"04 Senza tariffa", EsitoConteggio::TariffaNonTrovata,
         "La tariffa 04Y non è nella tabella delle tariffe."},
        {"05 Piatta", EsitoConteggio::DurataNonValida,
         "La durata dello scatto della tariffa 05X manca o non è un numero positivo di secondi."},
        {"06 Piatta", EsitoConteggio::DurataNonValida,
         "La durata dello scatto della tariffa 06X manca o non è un numero positivo di secondi."},
        {"07 Piatta", EsitoConteggio::DurataNonValida,
         "La durata dello scatto della tariffa 07X manca o non è un numero positivo di secondi."},
    };
    const QDateTime start(kLunedi, QTime(12, 0));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.voce);
        at(start);
        // A good count is started first in each case, so that a failed look-up has a running count
        // and a tariff to clear. If either survived, the checks on unit_seconds, unit_cost and the
        // later tick would show it.
        ASSERT_EQ(counter.avvia(db, "01 Urbana").esito, EsitoConteggio::Avviato);
        const AvvioConteggio avvio = counter.avvia(db, c.voce);
        EXPECT_EQ(avvio.esito, c.esito);
        EXPECT_EQ(
            avvio.avviso,
            (Avviso{"MsgInfo", msg::Exclamation, {QString::fromUtf8(c.riga), completa}, "Tariffa mancante"}));
        // The count of category 01 stopped and its tariff is gone.
        EXPECT_FALSE(counter.counting());
        EXPECT_EQ(counter.unit_seconds(), 0);
        EXPECT_EQ(counter.unit_cost(), 0);
        at(start.addSecs(600));
        EXPECT_FALSE(counter.tick().contato);
    }

    // Without a category nothing starts and a running count goes on.
    at(start);
    ASSERT_EQ(counter.avvia(db, "01 Urbana").esito, EsitoConteggio::Avviato);
    // "Nessuna" has to be recognised before any look-up: its first two characters, "Ne", would
    // otherwise be sought as a category and end in CategoriaNonTrovata, which stops the running
    // count.
    for (const char* voce : {"Nessuna", ""}) {
        const AvvioConteggio avvio = counter.avvia(db, voce);
        EXPECT_EQ(avvio.esito, EsitoConteggio::SenzaCategoria);
        EXPECT_EQ(avvio.avviso,
                  (Avviso{"MsgInfo", msg::Information, {"Selezionare una CATEGORIA"}, "Valore mancante"}));
    }
    EXPECT_TRUE(counter.counting());
    EXPECT_EQ(counter.unit_seconds(), 60);
}

TEST_F(Counter, AUnitCostThatIsNoNumberCountsUnitsWithoutAnAmount) {
    flat("08", "30", "L. 127");
    const QDateTime start(kLunedi, QTime(12, 0));
    at(start);
    const AvvioConteggio avvio = counter.avvia(db, "08 Piatta");
    // A start can succeed and still carry a notice, so a caller can't take Avviato to mean that
    // there is nothing to show.
    ASSERT_EQ(avvio.esito, EsitoConteggio::Avviato);
    EXPECT_EQ(avvio.avviso.righe.value(0),
              QString::fromUtf8("Il costo dello scatto della tariffa 08X manca o non è un numero:"));
    ticksUpTo(start, 1, 30);
    EXPECT_EQ(counter.call_units(), 1);
    // The amount is blank and not zero, and the caption drops it together with its separator.
    EXPECT_EQ(counter.testo_importo(), "");
    EXPECT_EQ(counter.didascalia(true), "1");
}

TEST_F(Counter, TablesThatCannotBeReadStartNothing) {
    TempFolder empty;
    // The connection opens on a folder without tables, so the failure comes from avvia when it
    // reads them.
    const auto none = Connection::open(empty.path());
    at(QDateTime(kLunedi, QTime(12, 0)));
    const AvvioConteggio avvio = counter.avvia(none, "01 Urbana");
    EXPECT_EQ(avvio.esito, EsitoConteggio::TabelleIlleggibili);
    EXPECT_EQ(avvio.avviso.righe.value(0), "Tabelle delle tariffe non leggibili:");
    // The second line carries some detail of the failure; its wording isn't fixed here.
    EXPECT_FALSE(avvio.avviso.righe.value(1).isEmpty());
    EXPECT_FALSE(counter.counting());
    none->close();
}

TEST(CounterCode, TheCodeIsTheItemsFirstTwoCharactersWithoutBlanks) {
    EXPECT_EQ(codice_tariffa("01 Urbana"), "01");
    // Two characters are taken and the blank among them is dropped, so a one-digit code gives "5"
    // whether the blank stands before or after it.
    EXPECT_EQ(codice_tariffa("5  Cinque"), "5");
    EXPECT_EQ(codice_tariffa(" 5 Cinque"), "5");
    // The function only cuts the text. It doesn't check that the result is a category.
    EXPECT_EQ(codice_tariffa("Nessuna"), "Ne");
}

}  // namespace
}  // namespace vestaro::test
