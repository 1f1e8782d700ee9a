#include "app/tariffe.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include "app/shared_state.h"
#include "app/tab_comunicazioni.h"
#include "app/table_handles.h"
#include "data/frame_tables.h"
#include "platform/dbase/connection.h"
#include "platform/dbase/dbf_table.h"
#include "platform/dbase/dynaset.h"
#include "tests/support/frame_fixture.h"
#include "tests/support/hover_hints.h"
#include "tests/support/table_rows.h"
#include "tests/support/user_input.h"

namespace vestaro::test {
namespace {

using dbase::Connection;
using dbase::Dynaset;

// The three tariff tables in a folder of their own, filled row by row; the holiday table of the
// shared installation open as the start-up block opens it.
class Tariffe : public ::testing::Test {
protected:
    void SetUp() override {
        application();
        azzera_stato();
        dbase::DbfTable::create(folder.file(data::kTabCatFile), data::tabCatFields());
        dbase::DbfTable::create(folder.file(data::kTabFscFile), data::tabFscFields());
        dbase::DbfTable::create(folder.file(data::kTabTarFile), data::tabTarFields());
        db = Connection::open(folder.path());
        TableHandles& t = tabelle();
        t.db_callday = Connection::open(installation() + "/dbase");
        t.rs_callday = Dynaset::open(t.db_callday, "callday");
    }
    void TearDown() override {
        chiudi_db();
        if (db) db->close();
        azzera_stato();
    }

    void add(const QString& table, const QStringList& values) { addRow(db, table, values); }
    // Category 01: from 08:00:00 band A on working days, C on Saturdays, E on holidays; from
    // 18:30:00 bands B, D, F. Each band has its tariff, its seconds telling them apart.
    void fillCategory() {
        add("tabCAT", {"01", "Urbana", "1", "127"});
        // Entered out of order: the bands are taken by their time.
        add("tabFSC", {"01", "18:30:00", "B", "D", "F", "sera"});
        add("tabFSC", {"01", "08:00:00", "A", "C", "E", "giorno"});
        const char* bands = "ABCDEF";
        for (int i = 0; i < 6; ++i)
            add("tabTAR",
                {QStringLiteral("01") + QLatin1Char(bands[i]), QString::number(100 + i), "127", {}});
    }

    TempFolder folder;
    std::shared_ptr<Connection> db;
    ScriptedMessages messages;
    ScriptedSound sounds;
};

TEST_F(Tariffe, BandInForceByDayTypeAndTime) {
    fillCategory();
    const struct {
        QDate day;
        QTime time;
        const char* band;
    } cases[] = {
        {QDate(2026, 12, 21), QTime(7, 59, 59), "B"},  // Monday, before the first start: last evening's band
        {QDate(2026, 12, 21), QTime(8, 0, 0), "A"},
        {QDate(2026, 12, 21), QTime(18, 29, 59), "A"},
        {QDate(2026, 12, 21), QTime(18, 30, 0), "B"},
        {QDate(2026, 12, 22), QTime(0, 30, 0), "B"},  // after midnight
        {QDate(2026, 12, 19), QTime(10, 0, 0), "C"},  // Saturday
        {QDate(2026, 12, 19), QTime(23, 0, 0), "D"},
        {QDate(2026, 12, 20), QTime(10, 0, 0), "E"},  // Sunday
        {QDate(2026, 12, 8), QTime(10, 0, 0), "E"},   // Tuesday, a holiday of the calendar
        {QDate(2026, 12, 8), QTime(20, 0, 0), "F"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.day.toString(Qt::ISODate), c.time.toString()).toStdString());
        const TariffaChiamata t = cerca_tariffa(db, "01", QDateTime(c.day, c.time));
        EXPECT_EQ(t.scatti_iniziali, 1);
        EXPECT_EQ(t.costo_iniziale, 127);
        EXPECT_EQ(t.fascia, c.band);
        EXPECT_EQ(t.secondi_scatto, 100 + QByteArray("ABCDEF").indexOf(c.band));
        EXPECT_EQ(t.costo_scatto, 127);
    }
}

TEST_F(Tariffe, LookUpStopsAtTheFirstMissingRow) {
    fillCategory();
    add("tabCAT", {"02", "Senza fasce", "2", "200"});
    add("tabCAT", {"03", "Senza tariffa", "0", "0"});
    add("tabFSC", {"03", "00:00:00", "X", "X", "X", {}});
    const QDateTime monday(QDate(2026, 12, 21), QTime(9, 0));

    const TariffaChiamata none = cerca_tariffa(db, "99", monday);
    EXPECT_EQ(none.trovata, TariffaTrovata::Niente);
    EXPECT_FALSE(none.scatti_iniziali);
    EXPECT_TRUE(none.fascia.isEmpty());

    const TariffaChiamata noBands = cerca_tariffa(db, "02", monday);
    EXPECT_EQ(noBands.trovata, TariffaTrovata::Categoria);
    EXPECT_EQ(noBands.scatti_iniziali, 2);
    EXPECT_EQ(noBands.costo_iniziale, 200);
    EXPECT_TRUE(noBands.fascia.isEmpty());
    EXPECT_FALSE(noBands.secondi_scatto);

    const TariffaChiamata noTariff = cerca_tariffa(db, "03", monday);
    EXPECT_EQ(noTariff.trovata, TariffaTrovata::Fascia);
    EXPECT_EQ(noTariff.fascia, "X");
    EXPECT_FALSE(noTariff.secondi_scatto);
    EXPECT_FALSE(noTariff.costo_scatto);

    // A category row without start values is found all the same: its start is nothing.
    add("tabCAT", {"04", "Senza scatti", {}, {}});
    const TariffaChiamata bare = cerca_tariffa(db, "04", monday);
    EXPECT_EQ(bare.trovata, TariffaTrovata::Categoria);
    EXPECT_FALSE(bare.scatti_iniziali);
    EXPECT_FALSE(bare.costo_iniziale);
    EXPECT_EQ(cerca_tariffa(db, "01", monday).trovata, TariffaTrovata::Tariffa);
}

// The amounts are numbers in the user's locale, read so by the counter and by the editor's grid
// alike: "1.270" is 1270 lire in both.
TEST_F(Tariffe, AmountsAreReadInTheLocaleAsTheGridShowsThem) {
    const struct {
        QString stored;  // costin and costo; a null text leaves the fields without value
        std::optional<double> amount;
        const char* cell;
    } cases[] = {
        {"1.270", 1270, "L. 1.270"},    {"127", 127, "L. 127"},        {" 127 ", 127, "L. 127"},
        {"1270,5", 1270.5, "L. 1.271"}, {"1,27", 1.27, "L. 1"},        {"L. 127", std::nullopt, "L. 127"},
        {"12a", std::nullopt, "12a"},   {QString(), std::nullopt, ""},
    };
    const QDateTime monday(QDate(2026, 12, 21), QTime(9, 0));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        db->close();
        for (const char* file : {data::kTabCatFile, data::kTabFscFile, data::kTabTarFile})
            QFile::remove(folder.file(file));
        dbase::DbfTable::create(folder.file(data::kTabCatFile), data::tabCatFields());
        dbase::DbfTable::create(folder.file(data::kTabFscFile), data::tabFscFields());
        dbase::DbfTable::create(folder.file(data::kTabTarFile), data::tabTarFields());
        db = Connection::open(folder.path());
        add("tabCAT", {"01", "Urbana", "1", c.stored});
        add("tabFSC", {"01", "00:00:00", "A", "A", "A", {}});
        add("tabTAR", {"01A", "60", c.stored, {}});

        const TariffaChiamata t = cerca_tariffa(db, "01", monday);
        EXPECT_EQ(t.trovata, TariffaTrovata::Tariffa);
        EXPECT_EQ(t.costo_iniziale, c.amount);
        EXPECT_EQ(t.costo_scatto, c.amount);
        const auto categories = Dynaset::open(db, query_tariffe(TabellaTariffe::Categorie));
        EXPECT_EQ(celle_tariffe(TabellaTariffe::Categorie, *categories).value(3), c.cell);
        const auto tariffs = Dynaset::open(db, query_tariffe(TabellaTariffe::Tariffe));
        EXPECT_EQ(celle_tariffe(TabellaTariffe::Tariffe, *tariffs).value(2), c.cell);
    }
}

// A category code with a quote reaches the tables as a parameter, and one of a single character
// gives tariff codes of two.
TEST_F(Tariffe, CategoryCodesAreParameters) {
    add("tabCAT", {"'", "Apice", "1", "50"});
    add("tabFSC", {"'", "00:00:00", "Z", "Z", "Z", {}});
    add("tabTAR", {"'Z", "60", "50", {}});
    add("tabCAT", {"7", "Una cifra", "1", "50"});
    add("tabFSC", {"7", "00:00:00", "Q", "Q", "Q", {}});
    add("tabTAR", {"7Q", "30", "80", {}});
    const QDateTime monday(QDate(2026, 12, 21), QTime(9, 0));
    EXPECT_EQ(cerca_tariffa(db, "'", monday).secondi_scatto, 60);
    EXPECT_EQ(cerca_tariffa(db, "7 ", monday).costo_scatto, 80);
}

TEST(TariffeOra, ABandStartIsAWholeTimeOfTheDay) {
    for (const char* good : {"00:00:00", "08:00:00", "23:59:59"})
        EXPECT_TRUE(ora_fascia_valida(good)) << good;
    for (const char* bad : {"", "::", "08:3:", "8:00:00", "24:00:00", "12:60:00", "12:00:60", "12:00"})
        EXPECT_FALSE(ora_fascia_valida(bad)) << bad;
}

// ---------------------------------------------------------------------------------------------
// The editor

class EditoreTariffe : public Tariffe {
protected:
    void SetUp() override {
        Tariffe::SetUp();
        stato().dir_dbase = folder.path();
        tab = std::make_unique<TabComunicazioni>();
        tab->resize(453, 180);
        tab->imposta_suggerimenti({" Registra ", " Elimina ", " Esci "});
    }
    void TearDown() override {
        tab.reset();
        Tariffe::TearDown();
    }

    // The rows of a table, their fields joined by "|".
    QStringList rows(const QString& query) const {
        QStringList all;
        const auto rs = Dynaset::open(db, query);
        for (; !rs->eof(); rs->moveNext()) {
            QStringList fields;
            for (int i = 0; i < rs->fieldCount(); ++i) fields.append(rs->value(i).toString());
            all.append(fields.join('|'));
        }
        return all;
    }
    QString cell(int row, int column) const {
        const QTableWidgetItem* item = tab->Grid1->item(row, column);
        return item ? item->text() : QString();
    }
    // Types into the open editor's boxes, in the order they are written.
    void type(TabellaTariffe table, const QStringList& values) {
        TabComunicazioni::Editore& e = tab->editore(table);
        for (size_t i = 0; i < e.boxes.size(); ++i) e.boxes[i]->setText(values[int(i)]);
    }

    std::unique_ptr<TabComunicazioni> tab;
};

TEST_F(EditoreTariffe, AddChangeAndDeleteARowOfEachTable) {
    const struct {
        TabellaTariffe table;
        const char* query;
        QStringList added;    // in the order the editor writes them
        QStringList changed;  // the same
        QString stored;       // the changed row in the table's field order
        QString shown;        // its first two cells
        const char* question;
        const char* title;
    } cases[] = {
        {TabellaTariffe::Categorie,
         "select * from tabCAT",
         {"01", "Urbana", "1", "127"},
         {"01", "Urbana \"centro\"", "2", "1250"},
         "01|Urbana \"centro\"|2|1250",
         "01/Urbana \"centro\"",
         "Si vuole eliminare la categoria selezionata",
         " Attenzione : elimina categoria"},
        {TabellaTariffe::Fasce,
         "select * from tabFSC",
         {"01", "A", "C", "E", "giorno", "08:00:00"},
         {"01", "B", "D", "F", "sera", "18:30:00"},
         "01|18:30:00|B|D|F|sera",
         "01/18:30",
         "Si vuole eliminare la fascia oraria selezionata",
         " Attenzione : elimina fascia oraria"},
        {TabellaTariffe::Tariffe,
         "select * from tabTAR",
         {"01A", "60", "127", ""},
         {"01A", "90", "127", "notte"},
         "01A|90|127|notte",
         "01A/90",
         "Si vuole eliminare la tariffa selezionata",
         " Attenzione : elimina tariffa"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        tab->apri_tabelle();
        tab->SelCom_Click(int(c.table));
        TabComunicazioni::Editore& e = tab->editore(c.table);

        tab->Grid1_DblClick(0, 0);
        ASSERT_EQ(tab->editore_aperto(), &e);
        EXPECT_EQ(stato().modo_lavoro, 1);
        // A new row has no record to delete.
        EXPECT_FALSE(e.cmd[1]->isEnabled());
        type(c.table, c.added);
        e.cmd[0]->click();
        EXPECT_EQ(tab->editore_aperto(), nullptr);
        ASSERT_EQ(rows(c.query).size(), 1);

        tab->Grid1_DblClick(0, 0);
        EXPECT_EQ(stato().modo_lavoro, 2);
        EXPECT_TRUE(e.cmd[1]->isEnabled());
        for (size_t i = 0; i < e.boxes.size(); ++i) EXPECT_EQ(e.boxes[i]->text(), c.added[int(i)]);
        type(c.table, c.changed);
        e.cmd[0]->click();
        EXPECT_EQ(rows(c.query), QStringList{c.stored});
        EXPECT_EQ(cell(0, 0) + "/" + cell(0, 1), c.shown);

        tab->Grid1_DblClick(0, 0);
        messages.answer(msg::No);
        e.cmd[1]->click();
        EXPECT_EQ(messages.last().text, c.question);
        EXPECT_EQ(messages.last().title, c.title);
        EXPECT_EQ(messages.last().style, msg::YesNo + msg::Question);
        EXPECT_EQ(tab->editore_aperto(), &e);
        messages.answer(msg::Yes);
        e.cmd[1]->click();
        EXPECT_TRUE(rows(c.query).isEmpty());
        EXPECT_TRUE(cell(0, 0).isEmpty());
        EXPECT_EQ(tab->riga_ricordata(), 0);
        EXPECT_EQ(tab->editore_aperto(), nullptr);
    }
}

TEST_F(EditoreTariffe, ABandStartThatIsNotAWholeTimeIsRefused) {
    tab->apri_tabelle();
    tab->SelCom_Click(int(TabellaTariffe::Fasce));
    for (const char* time : {"", "12:3", "24:00:00", "12:61:00"}) {
        SCOPED_TRACE(time);
        tab->Grid1_DblClick(0, 0);
        type(TabellaTariffe::Fasce, {"01", "A", "A", "A", "", time});
        tab->editore(TabellaTariffe::Fasce).cmd[0]->click();
        EXPECT_EQ(messages.last().text,
                  "L'ora d'inizio della fascia oraria non è completa o non è valida.\n"
                  "Digitare ore, minuti e secondi, dalle 00:00:00 alle 23:59:59.");
        EXPECT_EQ(messages.last().style, msg::Exclamation);
        EXPECT_EQ(tab->DaOra->palette().color(QPalette::Base), QColor(0, 255, 255));
        EXPECT_NE(tab->editore_aperto(), nullptr);
        EXPECT_TRUE(rows("select * from tabFSC").isEmpty());
        tab->editore(TabellaTariffe::Fasce).cmd[2]->click();
    }
}

// Each editor's buttons show their hint while the pointer is over them, beside them over none of the
// editor's boxes (at most over the edge of the grid it lies on), and the hint goes when the pointer
// leaves.
TEST_F(EditoreTariffe, TheEditorsButtonHintsLeaveItsBoxesInView) {
    tab->apri_tabelle();
    ASSERT_TRUE(showActive(tab.get()));
    for (TabellaTariffe table : {TabellaTariffe::Categorie, TabellaTariffe::Fasce, TabellaTariffe::Tariffe}) {
        SCOPED_TRACE(int(table));
        tab->SelCom_Click(int(table));
        tab->Grid1_DblClick(0, 0);
        TabComunicazioni::Editore& e = tab->editore(table);
        QCoreApplication::processEvents();
        const char* texts[] = {" Registra ", " Elimina ", " Esci "};
        for (int i : {0, 2}) {
            pointAt(e.cmd[size_t(i)]);
            ASSERT_TRUE(e.hint->isVisible());
            EXPECT_EQ(e.hint->text(), texts[i]);
            EXPECT_EQ(controlsUnder(e.hint, tab.get(), tab->Grid1).join(", ").toStdString(), "");
        }
        pointAt(e.boxes[0]);
        EXPECT_FALSE(e.hint->isVisible());
        clickOn(e.cmd[2]);
    }
}

TEST_F(EditoreTariffe, EveryColumnTitleIsReadWholeWithoutScrolling) {
    add("tabCAT", {"01", "Urbana nelle ore di punta con scatto", "1", "1250"});
    tab->apri_tabelle();
    tab->show();
    QCoreApplication::processEvents();
    const std::vector<std::vector<QLabel*>> tables = {{tab->TitCat.begin(), tab->TitCat.end()},
                                                      {tab->TitFSC.begin(), tab->TitFSC.end()},
                                                      {tab->TitTab.begin(), tab->TitTab.end()}};
    for (int table = 0; table < 3; ++table) {
        tab->SelCom_Click(table);
        QCoreApplication::processEvents();
        const std::vector<QLabel*>& titles = tables[size_t(table)];
        for (size_t c = 0; c < titles.size(); ++c) {
            const QLabel* title = titles[c];
            SCOPED_TRACE(title->text().toStdString());
            // A column sized for its figures alone cut its title ("Scatti inizial"), and the titles
            // beyond the grid's edge were cut by it.
            EXPECT_LE(title->fontMetrics().horizontalAdvance(title->text()), title->contentsRect().width());
            EXPECT_EQ(title->width(), tab->Grid1->columnWidth(int(c)));
            EXPECT_TRUE(title->parentWidget()->rect().contains(title->geometry()));
        }
    }
    // The description given way ends in "..." and is read whole in its hint.
    tab->SelCom_Click(int(TabellaTariffe::Categorie));
    EXPECT_LT(tab->Grid1->columnWidth(1),
              tab->fontMetrics().horizontalAdvance(" 123456789012345678901234567890123456789 "));
    EXPECT_EQ(tab->Grid1->item(0, 1)->toolTip(), "Urbana nelle ore di punta con scatto");
    EXPECT_FALSE(tab->Grid1->wordWrap());
}

TEST_F(EditoreTariffe, GridShowsTheFirstHundredRowsFormatted) {
    for (int i = 0; i < 101; ++i)
        add("tabCAT", {QString("%1").arg(i, 3, 10, QChar('0')).right(2), "x", "1", "1250"});
    add("tabFSC", {"01", "18:30:00", "B", "D", "F", {}});
    tab->apri_tabelle();
    tab->SelCom_Click(int(TabellaTariffe::Categorie));
    EXPECT_EQ(tab->Grid1->rowCount(), 100);
    EXPECT_EQ(cell(0, 3), "L. 1.250");
    EXPECT_FALSE(cell(99, 0).isEmpty());
    for (QLabel* title : tab->TitCat) EXPECT_FALSE(title->isHidden());
    EXPECT_EQ(tab->TitCat[1]->text(), "Comunicazioni Tipo");
    EXPECT_EQ(tab->Grid1->columnWidth(1),
              tab->fontMetrics().horizontalAdvance(" 123456789012345678901234567890123456789 "));

    tab->SelCom_Click(int(TabellaTariffe::Fasce));
    EXPECT_EQ(cell(0, 1), "18:30");
    EXPECT_TRUE(cell(0, 5).isEmpty());
    // A double click on an empty cell of a filled row opens a new row.
    tab->Grid1_DblClick(0, 5);
    EXPECT_EQ(stato().modo_lavoro, 1);
    // The time box keeps only its mask's separators.
    for (QLineEdit* box : tab->editore(TabellaTariffe::Fasce).boxes)
        EXPECT_TRUE(box->text().remove(':').isEmpty()) << box->objectName().toStdString();
    // While an editor is open the choosers do nothing.
    tab->SelCom_Click(int(TabellaTariffe::Tariffe));
    EXPECT_EQ(tab->tabella_scelta(), int(TabellaTariffe::Fasce));
}

}  // namespace
}  // namespace vestaro::test
