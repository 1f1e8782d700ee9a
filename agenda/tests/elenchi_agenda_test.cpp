/*
 * Checks the agenda's two lists, deadlines and appointments of a day, from the query text to the
 * grid that shows them. A load reads a result record by record, asks a callback whether to go on,
 * drops the rows the filter does not want and returns rows that carry the identity of their
 * record, along with a count and the memo of the current row. That identity is what later edits,
 * deletions and memo reads use, so they do not depend on row positions. ModelloAgenda then shows a
 * loaded list in a grid that keeps a fixed number of rows.
 */
#include "agenda/elenchi_agenda.h"

#include <gtest/gtest.h>

#include "agenda/tests/agenda_fixture.h"
#include "app/db_utils.h"
#include "platform/dbase/db_error.h"

namespace vestaro {
namespace {

using data::AgendaRecord;

// The loads receive their day as an argument, so a fixed date is enough and the clock is not
// touched.
const QDate kOggi(2026, 12, 21);
const QDate kIeri = kOggi.addDays(-1);
const QDate kDomani = kOggi.addDays(1);
const QString kX = QStringLiteral("\u00D7");

class Elenchi : public test::AgendaTables {
protected:
    // value() gives an empty string for a column the row does not have, so a row that is too short
    // shows up as an empty entry in the comparison.
    static QStringList testi(const ElencoAgenda& elenco, int colonna) {
        QStringList out;
        for (const RigaAgenda& r : elenco.righe) out << r.celle.value(colonna);
        return out;
    }
    // Loads without a callback, so nothing can stop the reading and a missing list is a failure.
    // It is recorded with EXPECT, as ASSERT cannot be used in a function that returns a value.
    ElencoAgenda scadenze(int filtro, const QDate& giorno, bool ascendente = false, int riga_cur = 0) {
        const std::optional<ElencoAgenda> e =
            leggi_scadenze(tabelle().db_agesca3, {filtro, ascendente, giorno, riga_cur});
        EXPECT_TRUE(e);
        return e.value_or(ElencoAgenda{});
    }
    // The day works differently here: appointments are listed for that one day, while in the
    // deadline list it only limits the ones that have happened.
    ElencoAgenda appuntamenti(int filtro, const QDate& giorno, bool ascendente = false, int riga_cur = 0) {
        const std::optional<ElencoAgenda> e =
            leggi_appuntamenti(tabelle().db_ageapp, {filtro, ascendente, giorno, riga_cur});
        EXPECT_TRUE(e);
        return e.value_or(ElencoAgenda{});
    }
};

// Expected deadlines are listed whatever the day, overdue ones included; happened ones are listed
// only from the given day onwards. With filter kTuttiGliEventi and today, the one that happened
// yesterday is left out while the one still expected from yesterday stays.
TEST_F(Elenchi, TheThreeFiltersAsTheDayMoves) {
    scadenza(kIeri, QStringLiteral("avvenuta ieri"), true);
    scadenza(kDomani, QStringLiteral("avvenuta domani"), true);
    scadenza(kIeri, QStringLiteral("attesa ieri"));
    scadenza(kDomani.addDays(1), QStringLiteral("attesa dopodomani"));
    const struct {
        int filtro;
        QDate giorno;
        QStringList listed;  // newest first
    } cases[] = {
        {kTuttiGliEventi, kOggi, {"attesa dopodomani", "avvenuta domani", "attesa ieri"}},
        {kTuttiGliEventi, kIeri, {"attesa dopodomani", "avvenuta domani", "avvenuta ieri", "attesa ieri"}},
        {kTuttiGliEventi, kDomani.addDays(5), {"attesa dopodomani", "attesa ieri"}},
        {kEventiAttesi, kOggi, {"attesa dopodomani", "attesa ieri"}},
        {kEventiAttesi, kIeri.addYears(-3), {"attesa dopodomani", "attesa ieri"}},
        {kEventiAvvenuti, kOggi, {"avvenuta domani"}},
        {kEventiAvvenuti, kIeri, {"avvenuta domani", "avvenuta ieri"}},
        {kEventiAvvenuti, kDomani.addDays(1), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "filter " << c.filtro << " on " << c.giorno.toString().toStdString());
        const ElencoAgenda e = scadenze(c.filtro, c.giorno);
        EXPECT_EQ(testi(e, 2), c.listed);
        // The texts begin with the state of their deadline, so the mark in column 0 can be checked
        // against the text in column 2 without a second table of expected values.
        for (const RigaAgenda& r : e.righe)
            EXPECT_EQ(r.celle[0], r.celle[2].startsWith(QLatin1String("avvenuta")) ? kX : QString());
    }
    const ElencoAgenda ieri = scadenze(kTuttiGliEventi, kIeri);
    EXPECT_EQ(ieri.righe[2].celle, (QStringList{kX, "20/12/2026", "avvenuta ieri"}));
    EXPECT_EQ(ieri.conteggio, 4);
    // Three rows are listed but the count is 4. The query for this filter has no condition, and
    // the unwanted record is dropped only while the rows are read.
    EXPECT_EQ(scadenze(kTuttiGliEventi, kOggi).conteggio, 4) << "the skipped deadline is in the result";
}

TEST_F(Elenchi, TheSortToggleReversesBothLists) {
    // The rows are stored neither in ascending nor in descending order, so a list that merely kept
    // the order of storage would fail both checks.
    scadenza(kIeri, QStringLiteral("ieri"));
    scadenza(kDomani, QStringLiteral("domani"));
    scadenza(kOggi, QStringLiteral("oggi"));
    EXPECT_EQ(testi(scadenze(kEventiAttesi, kOggi), 2), (QStringList{"domani", "oggi", "ieri"}));
    EXPECT_EQ(testi(scadenze(kEventiAttesi, kOggi, true), 2), (QStringList{"ieri", "oggi", "domani"}));

    // For appointments the switch reverses the times within the day. The one stored for tomorrow
    // must appear in neither list.
    appuntamento(kOggi, QStringLiteral("09:00:00"), QStringLiteral("Banca"));
    appuntamento(kOggi, QStringLiteral("17:30:00"), QStringLiteral("Medico"));
    appuntamento(kOggi, QStringLiteral("11:15:00"), QStringLiteral("Scuola"));
    appuntamento(kDomani, QStringLiteral("10:00:00"), QStringLiteral("Altro giorno"));
    EXPECT_EQ(testi(appuntamenti(kEventiAttesi, kOggi), 3), (QStringList{"Medico", "Scuola", "Banca"}));
    EXPECT_EQ(testi(appuntamenti(kEventiAttesi, kOggi, true), 3), (QStringList{"Banca", "Scuola", "Medico"}));
}

TEST_F(Elenchi, AppointmentsOfTheDayByFilterWithTheirCells) {
    // The fixture takes place, person and subject in this order, while the cells show subject,
    // place and person. The seconds of the time are dropped.
    appuntamento(kOggi, QStringLiteral("14:30:00"), QStringLiteral("Banca dell'Agricoltura"),
                 QStringLiteral("Rossi"), QStringLiteral("Mutuo"), true);
    appuntamento(kOggi, QStringLiteral("09:05:00"), QStringLiteral("Medico"));
    appuntamento(kIeri, QStringLiteral("10:00:00"), QStringLiteral("Ieri"), {}, {}, true);
    const ElencoAgenda tutti = appuntamenti(kTuttiGliEventi, kOggi);
    // Both rows are indexed below. The later time comes first because the default order is
    // descending.
    ASSERT_EQ(tutti.righe.size(), 2);
    EXPECT_EQ(tutti.righe[0].celle, (QStringList{kX, "14:30", "Mutuo", "Banca dell'Agricoltura", "Rossi"}));
    EXPECT_EQ(tutti.righe[1].celle, (QStringList{QString(), "09:05", QString(), "Medico", QString()}));
    EXPECT_EQ(testi(appuntamenti(kEventiAttesi, kOggi), 3), QStringList{"Medico"});
    EXPECT_EQ(testi(appuntamenti(kEventiAvvenuti, kOggi), 3), QStringList{"Banca dell'Agricoltura"});
    EXPECT_EQ(testi(appuntamenti(kEventiAvvenuti, kIeri), 3), QStringList{"Ieri"});
}

TEST_F(Elenchi, TheListsStopAtTheirRowLimits) {
    {
        // Written straight into the file: 1015 deadlines, one a day, the oldest happened, and 505
        // appointments of one day.
        altro->close();
        const auto agesca3 = dbase::DbfTable::open(folder.file(QLatin1String(data::kAgesca3File)));
        // The dates run from 10 days before kOggi to 1004 days after it. Numbers 0 to 9 are both
        // happened and past, which is what makes the list skip them; number 10 falls on kOggi
        // itself.
        for (int i = 0; i < 1015; ++i)
            agesca3->append({kOggi.addDays(i - 10), QStringLiteral("S%1").arg(i, 4, 10, QLatin1Char('0')),
                             QVariant(), i < 10 ? QStringLiteral("1") : QStringLiteral("0")});
        agesca3->flush();
        const auto ageapp = dbase::DbfTable::open(folder.file(QLatin1String(data::kAgeappFile)));
        // Each appointment gets its own minute, so the order by time is definite: number 499 is at
        // 08:19.
        for (int i = 0; i < 505; ++i)
            ageapp->append({kOggi,
                            QTime(0, 0).addSecs(i * 60).toString(QStringLiteral("hh:mm:ss")),
                            QStringLiteral("L%1").arg(i, 3, 10, QLatin1Char('0')),
                            {},
                            {},
                            {},
                            {},
                            {},
                            QStringLiteral("0")});
        ageapp->flush();
    }
    // Newest first, the limit is reached before the skipped records are: S1014 down to S0015 is
    // 1000 rows.
    const ElencoAgenda desc = scadenze(kTuttiGliEventi, kOggi);
    ASSERT_EQ(desc.righe.size(), kRigheScadenze);
    EXPECT_EQ(desc.righe.front().celle[2], QStringLiteral("S1014"));
    EXPECT_EQ(desc.righe.back().celle[2], QStringLiteral("S0015"));
    // Ascending, the ten happened ones before the day take no row: the rows go on past them.
    const ElencoAgenda asc = scadenze(kTuttiGliEventi, kOggi, true);
    // S0010 to S1009 is again 1000 rows, so the limit counts listed rows and not records read. The
    // count below still covers the 1015 records of the result.
    ASSERT_EQ(asc.righe.size(), kRigheScadenze);
    EXPECT_EQ(asc.righe.front().celle[2], QStringLiteral("S0010"));
    EXPECT_EQ(asc.righe.back().celle[2], QStringLiteral("S1009"));
    EXPECT_EQ(asc.conteggio, 1015);

    // L000 to L499 makes 500 rows, and the last five appointments are cut off.
    const ElencoAgenda app = appuntamenti(kEventiAttesi, kOggi, true);
    ASSERT_EQ(app.righe.size(), kRigheAppuntamenti);
    EXPECT_EQ(app.righe.back().celle[3], QStringLiteral("L499"));
}

TEST_F(Elenchi, EachRowKeepsItsRecordWhateverIsWrittenMeanwhile) {
    const AgendaRecord gas =
        scadenza(kOggi, QStringLiteral("Gas"), false, QStringLiteral("bolletta del gas"));
    const AgendaRecord luce =
        scadenza(kIeri, QStringLiteral("Luce"), false, QStringLiteral("bolletta della luce"));
    // This list is kept on purpose while the table changes. Its rows 0 and 1 are Gas and Luce, and
    // both move down by one once a deadline for tomorrow is written.
    const ElencoAgenda e = scadenze(kEventiAttesi, kOggi);
    ASSERT_EQ(e.righe.size(), 2);
    EXPECT_EQ(e.righe[0].record, gas);
    EXPECT_EQ(e.righe[1].record, luce);

    // The ledger writes a deadline of the day before them, then the list is read again.
    scadenza(kDomani, QStringLiteral("Affitto: Spesa Lit. 950"));
    const ElencoAgenda dopo = scadenze(kEventiAttesi, kOggi);
    EXPECT_EQ(testi(dopo, 2), (QStringList{"Affitto: Spesa Lit. 950", "Gas", "Luce"}));
    EXPECT_EQ(nota_scadenza(tabelle().db_agesca3, e.righe[1].record), QStringLiteral("bolletta della luce"))
        << "the row read before still names its own deadline";

    // A Modify of the row clicked before writes that deadline, not the one now in its place.
    ASSERT_TRUE(
        data::editDeadline(tabelle().db_agesca3, e.righe[0].record,
                           {kOggi, QStringLiteral("Gas pagato"), QStringLiteral("bolletta del gas"), true}));
    EXPECT_EQ(testi(scadenze(kTuttiGliEventi, kOggi), 2),
              (QStringList{"Affitto: Spesa Lit. 950", "Gas pagato", "Luce"}));

    // The deletion goes through the second connection, and the first one must notice it.
    ASSERT_TRUE(data::deleteDeadline(altro, gas));
    EXPECT_FALSE(nota_scadenza(tabelle().db_agesca3, e.righe[0].record)) << "a deadline gone is none";
    // Editing a record that is gone returns false and does not create it again, as the list below
    // confirms.
    EXPECT_FALSE(
        data::editDeadline(tabelle().db_agesca3, e.righe[0].record, {kOggi, QStringLiteral("X"), {}, false}));
    EXPECT_EQ(testi(scadenze(kTuttiGliEventi, kOggi), 2), (QStringList{"Affitto: Spesa Lit. 950", "Luce"}));
}

// riga_cur counts listed rows, not records. If the skipped deadline were counted, row 0 would show
// "nota saltata".
TEST_F(Elenchi, TheNotesBoxShowsTheMemoOfRowRigaCur) {
    scadenza(kIeri, QStringLiteral("avvenuta"), true, QStringLiteral("nota saltata"));
    scadenza(kOggi, QStringLiteral("oggi"), false, QStringLiteral("nota di oggi"));
    scadenza(kDomani, QStringLiteral("domani"), false, QStringLiteral("nota di domani"));
    scadenza(kDomani.addDays(1), QStringLiteral("senza nota"));
    // Ascending with filter 0 the happened one is skipped: row 0 is today's.
    EXPECT_EQ(scadenze(kTuttiGliEventi, kOggi, true, 0).nota, QStringLiteral("nota di oggi"));
    EXPECT_EQ(scadenze(kTuttiGliEventi, kOggi, true, 1).nota, QStringLiteral("nota di domani"));
    EXPECT_EQ(scadenze(kTuttiGliEventi, kOggi, true, 2).nota, QString());
    // A row past the end gives the same empty memo as a row without one, so the memo alone cannot
    // tell the two apart.
    EXPECT_EQ(scadenze(kTuttiGliEventi, kOggi, true, 7).nota, QString()) << "a row below the list";

    data::Appointment a;
    a.day = kOggi;
    a.time = QStringLiteral("10:00:00");
    a.place = QStringLiteral("Banca");
    a.address = QStringLiteral("Via Roma 1");
    a.personInfo = QStringLiteral("il direttore");
    a.note = QStringLiteral("il mutuo");
    const AgendaRecord banca = appuntamento(a);
    // A loaded appointment list brings the address as its memo, even though this record has a note
    // and information too. The other two are fetched by record through memo_appuntamento.
    EXPECT_EQ(appuntamenti(kEventiAttesi, kOggi).nota, QStringLiteral("Via Roma 1"));
    const std::optional<MemoAppuntamento> memo = memo_appuntamento(tabelle().db_ageapp, banca);
    ASSERT_TRUE(memo);
    EXPECT_EQ(memo->pagina(kMemoNote), QStringLiteral("il mutuo"));
    EXPECT_EQ(memo->pagina(kMemoIndirizzo), QStringLiteral("Via Roma 1"));
    EXPECT_EQ(memo->pagina(kMemoInformazioni), QStringLiteral("il direttore"));
    ASSERT_TRUE(data::deleteAppointment(altro, banca));
    // A deleted record gives no value, which differs from a memo that exists and is empty.
    EXPECT_FALSE(memo_appuntamento(tabelle().db_ageapp, banca));
}

TEST_F(Elenchi, EveryRecordReadAsksToGoOnAndAStopGivesNoList) {
    // Five happened deadlines on past days are skipped by the filter, and in ascending order they
    // are read before the one that is listed: 6 questions for 1 row.
    for (int i = 0; i < 5; ++i) scadenza(kIeri.addDays(-i), QStringLiteral("avvenuta %1").arg(i), true);
    scadenza(kOggi, QStringLiteral("oggi"));
    int chiesto = 0;
    const auto conta = [&] {
        ++chiesto;
        return true;
    };
    const std::optional<ElencoAgenda> e =
        leggi_scadenze(tabelle().db_agesca3, {kTuttiGliEventi, true, kOggi, 0}, conta);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->righe.size(), 1);
    EXPECT_EQ(chiesto, 6) << "the skipped records are read too";

    chiesto = 0;
    // Agrees twice and refuses the third time. All records read until then were skipped, so the
    // stop must work inside a run of skipped records too.
    const auto ferma = [&] { return ++chiesto < 3; };
    EXPECT_FALSE(leggi_scadenze(tabelle().db_agesca3, {kTuttiGliEventi, true, kOggi, 0}, ferma));
    EXPECT_EQ(chiesto, 3);
}

// A second request while a load lets events run (a day change, the ledger's panel) reads a result
// of its own: the first load goes on with its own and lists what it asked for.
TEST_F(Elenchi, ASecondLoadWhileOneReadsLeavesTheFirstItsOwnResult) {
    for (int i = 0; i < 3; ++i) scadenza(kOggi.addDays(i), QStringLiteral("S%1").arg(i));
    scadenza(kIeri, QStringLiteral("avvenuta"), true);
    std::optional<ElencoAgenda> seconda;
    // The callback is asked at each record, so the test on seconda keeps the inner load to a
    // single run. That load passes no callback and cannot start another one.
    const auto richiesta = [&] {
        if (!seconda) seconda = leggi_scadenze(tabelle().db_agesca3, {kEventiAvvenuti, false, kIeri, 0});
        return true;
    };
    const std::optional<ElencoAgenda> prima =
        leggi_scadenze(tabelle().db_agesca3, {kEventiAttesi, true, kOggi, 0}, richiesta);
    // Both loads must have given a list before either is dereferenced.
    ASSERT_TRUE(prima && seconda);
    EXPECT_EQ(testi(*prima, 2), (QStringList{"S0", "S1", "S2"}));
    EXPECT_EQ(testi(*seconda, 2), QStringList{"avvenuta"});
}

// The events a load lets run may close every table for a pack: the load's own result ends with its
// connection, and the load gives up with the engine's error instead of reading what was freed.
TEST_F(Elenchi, AClosingWhileAListLoadsEndsItsResultBeforeThePack) {
    for (int i = 0; i < 5; ++i) scadenza(kOggi.addDays(i), QStringLiteral("S%1").arg(i));
    altro->close();
    bool compattata = false;
    // Closes and packs at the first question only, then returns true. A false would end the load
    // as a normal stop without a list, and the test would not show what happens when reading goes
    // on.
    const auto chiudi = [&] {
        if (!compattata) {
            chiudi_db();
            compatta_dbf(folder.path(), QStringLiteral("Agesca3"), folder.path());
            compattata = true;
        }
        return true;
    };
    EXPECT_THROW(leggi_scadenze(tabelle().db_agesca3, {kEventiAttesi, false, kOggi, 0}, chiudi),
                 dbase::DbError);
    // The flag is set only after the pack has finished, so the error caught above came from the
    // load going on and not from the pack itself.
    EXPECT_TRUE(compattata);
    // chiudi_db() also clears the shared connection, so code that runs after such an event has to
    // look at it again before using it.
    EXPECT_FALSE(tabelle().db_agesca3);
}

// The grid always has the full number of rows for a kind of list, blank ones included, while
// elencate() tells how many are filled. A change of mode changes the columns at once; the number
// of rows follows when a list that is not empty is shown.
TEST_F(Elenchi, TheGridModelKeepsItsRowsAndTheModesColumns) {
    ModelloAgenda modello;
    EXPECT_EQ(modello.rowCount(), kRigheScadenze);
    EXPECT_EQ(modello.columnCount(), 3);

    modello.imposta_modo(ModoAgenda::Appuntamenti);
    EXPECT_EQ(modello.columnCount(), 5);
    EXPECT_EQ(modello.rowCount(), kRigheScadenze) << "an empty grid keeps the rows it had";
    // Nothing is stored yet, so this list is empty and the grid keeps the row count of the
    // deadlines.
    modello.mostra(appuntamenti(kEventiAttesi, kOggi));
    EXPECT_EQ(modello.rowCount(), kRigheScadenze);
    EXPECT_EQ(modello.elencate(), 0);

    const AgendaRecord banca = appuntamento(kOggi, QStringLiteral("14:30:00"), QStringLiteral("Banca"));
    modello.mostra(appuntamenti(kEventiAttesi, kOggi));
    EXPECT_EQ(modello.rowCount(), kRigheAppuntamenti);
    EXPECT_EQ(modello.record(0), banca);
    // Blank rows below the list and the index -1 have no record, so a click there names nothing.
    EXPECT_FALSE(modello.record(1));
    EXPECT_FALSE(modello.record(-1));
    EXPECT_EQ(modello.data(modello.index(0, 1)).toString(), QStringLiteral("14:30"));
    EXPECT_EQ(modello.data(modello.index(1, 1)).toString(), QString());
    // The model is captured by reference, so the same helper reports the alignment of whichever
    // mode is set when it is called.
    const auto allineamento = [&](int col) {
        return Qt::Alignment(modello.data(modello.index(0, col), Qt::TextAlignmentRole).toInt());
    };
    EXPECT_TRUE(allineamento(0) & Qt::AlignHCenter);
    EXPECT_TRUE(allineamento(1) & Qt::AlignHCenter);
    EXPECT_TRUE(allineamento(2) & Qt::AlignLeft);

    modello.imposta_modo(ModoAgenda::Scadenze);
    EXPECT_EQ(modello.columnCount(), 3);
    // The change of mode drops the appointments that were listed, so their records cannot be taken
    // for deadlines.
    EXPECT_EQ(modello.elencate(), 0);
    EXPECT_FALSE(allineamento(1) & Qt::AlignHCenter);
}

// voce_modo names the mode the menu entry leads to, so each mode shows the caption of the other;
// the "&" marks its shortcut letter. campioni has one entry for each column, 3 and 5.
TEST_F(Elenchi, TheModesShowTheirCaptionsColoursAndColumns) {
    const AspettoElenco& s = aspetto_elenco(ModoAgenda::Scadenze);
    EXPECT_EQ(s.intestazione, QStringLiteral("Scadenze"));
    EXPECT_EQ(s.colonna_data, QStringLiteral("Data"));
    EXPECT_EQ(s.note, QStringLiteral("-  Oggi  -"));
    EXPECT_EQ(s.voce_modo, QStringLiteral("A&ppuntamenti"));
    EXPECT_EQ(s.testo, QColor(Qt::blue));
    EXPECT_EQ(s.campioni.size(), 3);
    EXPECT_EQ(s.campioni[2].size(), 74);
    const AspettoElenco& a = aspetto_elenco(ModoAgenda::Appuntamenti);
    EXPECT_EQ(a.intestazione, QStringLiteral("Appuntamenti di Oggi"));
    EXPECT_EQ(a.colonna_data, QStringLiteral("Ora"));
    EXPECT_EQ(a.note, QStringLiteral("-  Indirizzo  -"));
    EXPECT_EQ(a.voce_modo, QStringLiteral("&Scadenze in Agenda"));
    // The colour constant is written blue, green, red: C0, E0, FF. As red, green, blue it becomes
    // FF, E0, C0.
    EXPECT_EQ(a.sfondo.rgb(), QColor(0xFF, 0xE0, 0xC0).rgb()) << "&H00C0E0FF&";
    EXPECT_EQ(a.testo_note, QColor(Qt::red));
    EXPECT_EQ(a.campioni.size(), 5);
    EXPECT_EQ(nome_filtro(kEventiAvvenuti), QStringLiteral(" Eventi già Avvenuti "));
}

// Column 0 holds the mark and has no memo, and the time column gives the same memo as the place.
TEST(AgendaMemo, ColumnsAndArrowKeysChooseTheMemo) {
    EXPECT_FALSE(memo_della_colonna(0));
    EXPECT_EQ(memo_della_colonna(1), kMemoIndirizzo);
    EXPECT_EQ(memo_della_colonna(2), kMemoNote);
    EXPECT_EQ(memo_della_colonna(3), kMemoIndirizzo);
    EXPECT_EQ(memo_della_colonna(4), kMemoInformazioni);
    EXPECT_EQ(titolo_memo(kMemoNote), QStringLiteral("- Argomento dell'incontro -"));
    EXPECT_EQ(titolo_memo(kMemoIndirizzo), QStringLiteral("-  Indirizzo  -"));
    EXPECT_EQ(titolo_memo(kMemoInformazioni), QStringLiteral("- Informazioni -"));
    // The keys work in columns 2 to 4 only. Left and Right move by one and stay put at the ends,
    // so Left from 2 gives 2 and Right from 4 gives 4; Up and Down keep the column. From columns 0
    // and 1, or with another key, there is no target.
    const struct {
        int tasto, colonna;
        std::optional<int> bersaglio;
    } cases[] = {
        {Qt::Key_Up, 3, 3},   {Qt::Key_Down, 4, 4},  {Qt::Key_Left, 4, 3},   {Qt::Key_Left, 3, 2},
        {Qt::Key_Left, 2, 2}, {Qt::Key_Right, 2, 3}, {Qt::Key_Right, 3, 4},  {Qt::Key_Right, 4, 4},
        {Qt::Key_Up, 1, {}},  {Qt::Key_Left, 0, {}}, {Qt::Key_Right, 1, {}}, {Qt::Key_Enter, 3, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(colonna_del_tasto(c.tasto, c.colonna), c.bersaglio) << c.tasto << " " << c.colonna;
}

// The day goes in as a date parameter and not as text, so the query does not depend on a date
// format.
TEST(AgendaQueries, DatesAreBoundAsDates) {
    const QueryAgenda q = query_scadenze({kEventiAvvenuti, true, kOggi, 0});
    EXPECT_EQ(q.testo, QStringLiteral("select * from agesca3 where spunta = '1' and datevalue([scadenza]) >= "
                                      "datevalue(?) order by scadenza asc"));
    EXPECT_EQ(q.parametri, QVariantList{kOggi});
    EXPECT_EQ(query_scadenze({kTuttiGliEventi, false, kOggi, 0}).testo,
              QStringLiteral("select * from agesca3 order by scadenza desc"));
    // The day is ignored in this query although the filter needs it, so the load itself has to
    // skip happened deadlines before that day.
    EXPECT_TRUE(query_scadenze({kTuttiGliEventi, false, kOggi, 0}).parametri.isEmpty());
    // The condition fixes a single day, so the order by date stays ascending and only the time
    // follows the sort switch.
    const QueryAgenda a = query_appuntamenti({kEventiAttesi, false, kOggi, 0});
    EXPECT_EQ(a.testo, QStringLiteral("select * from ageapp where spunta = '0' and datevalue([datapp]) = "
                                      "datevalue(?) order by datapp asc, orapp desc"));
    EXPECT_EQ(a.parametri, QVariantList{kOggi});
}

}  // namespace
}  // namespace vestaro
