#include "ledger/scadenze.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>
#include <memory>

#include "app/shared_state.h"
#include "app/table_handles.h"
#include "data/agenda_tables.h"
#include "ledger/PanAgenda.h"
#include "platform/dbase/connection.h"
#include "platform/dbase/dynaset.h"
#include "platform/ui/messages.h"
#include "tests/support/application.h"
#include "tests/support/frame_areas.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/scripted_sound.h"
#include "tests/support/temp_folder.h"

namespace vestaro {
namespace {

using dbase::Connection;
using dbase::Dynaset;
using Record = Dynaset::Bookmark;

const QDate kGiorno(1997, 3, 5);
const QString kGiornoTesto = QStringLiteral("05-mar-1997");
const QDate kAltroGiorno(1997, 3, 6);
const QString kSegno = QStringLiteral("\u00D7");

const OffertaScadenza kAffitto{QStringLiteral("Affitto"), 950, kGiorno, QStringLiteral("D")};
const QString kTestoAffitto = QStringLiteral("Affitto: Spesa Lit. 950");

TEST(DeadlineText, NamesItemDirectionAndAmount) {
    const struct {
        OffertaScadenza offerta;
        const char* text;
    } cases[] = {
        {kAffitto, "Affitto: Spesa Lit. 950"},
        {{"Stipendio", 1250000, kGiorno, "A"}, "Stipendio: Incasso Lit. 1.250.000"},
        {{"Mutuo", 999999999999999, kGiorno, "D"}, "Mutuo: Spesa Lit. 999.999.999.999.999"},
        {{"Regalo", 1000, kGiorno, ""}, "Regalo: Spesa Lit. 1.000"},
    };
    for (const auto& c : cases) EXPECT_EQ(testo_scadenza(c.offerta), QString::fromUtf8(c.text));
}

// One deadline as the table holds it.
struct Deadline {
    Record record = 0;
    QDate day;
    QString argom;
    QString spunta;
    QVariant note;
};

// The deadlines of a copy of a new installation's agenda, reached as the ledger window reaches them,
// with the panel on a host window; messages and sounds scripted.
class Deadlines : public ::testing::Test {
protected:
    void SetUp() override {
        test::application();
        const QString& installed = test::installation();
        azzera_stato();
        stato().suoni_attivi = 1;
        stato().dir_suoni = installed + QStringLiteral("/suoni");
        stato().dir_picture = installed + QStringLiteral("/picture");
        stato().dir_dbase = folder.path();
        for (const char* file : {data::kAgesca3File, data::kAgesca3Memo})
            ASSERT_TRUE(QFile::copy(installed + QStringLiteral("/dbase/") + QString::fromLatin1(file),
                                    folder.file(QString::fromLatin1(file))));
        tabelle().db_agesca3 = Connection::open(folder.path());
        other = Connection::open(folder.path());
        host = std::make_unique<QWidget>();
        host->resize(900, 700);
        scadenze = new Scadenze(host.get());
    }
    void TearDown() override {
        host.reset();
        other->close();
        chiudi_db();
        azzera_stato();
    }

    PanAgenda& panel() const { return *scadenze->pannello(); }
    bool panelShown() const { return !panel().isHidden(); }
    QString cell(int row, int column) const { return panel().Grid2->item(row, column)->text(); }

    // A deadline written by another part of the program (the agenda).
    Record add(const QDate& day, const QString& argom, const QString& spunta = QStringLiteral("0"),
               const QVariant& note = {}) {
        auto rs = Dynaset::open(other, QStringLiteral("agesca3"));
        rs->addNew();
        rs->setValue(QStringLiteral("scadenza"), day);
        rs->setValue(QStringLiteral("argom"), argom);
        rs->setValue(QStringLiteral("spunta"), spunta);
        if (note.isValid()) rs->setValue(QStringLiteral("note"), note);
        rs->update();
        return rs->lastModified();
    }
    void remove(Record record) {
        auto rs = Dynaset::open(other, QStringLiteral("agesca3"));
        rs->setBookmark(record);
        rs->deleteRecord();
    }

    // Every deadline, in record order.
    QVector<Deadline> table() const {
        QVector<Deadline> rows;
        auto rs = Dynaset::open(other, QStringLiteral("agesca3"));
        for (rs->moveFirst(); !rs->eof(); rs->moveNext())
            rows.append({rs->bookmark(), rs->value("scadenza").toDate(), rs->value("argom").toString(),
                         rs->value("spunta").toString(), rs->value("note")});
        return rows;
    }
    std::optional<Deadline> find(Record record) const {
        for (const Deadline& d : table())
            if (d.record == record) return d;
        return std::nullopt;
    }
    QString argomOf(Record record) const {
        const std::optional<Deadline> d = find(record);
        return d ? d->argom : QStringLiteral("<cancellata>");
    }

    QStringList soundNames() const {
        QStringList names;
        for (const QString& path : sounds.played) names.append(QFileInfo(path).completeBaseName());
        return names;
    }

    test::TempFolder folder;
    test::ScriptedMessages messages;
    test::ScriptedSound sounds;
    std::shared_ptr<Connection> other;
    std::unique_ptr<QWidget> host;
    Scadenze* scadenze = nullptr;  // owned by the host
};

TEST_F(Deadlines, NoToTheOfferWritesNothing) {
    messages.answer(msg::No);
    scadenze->agg_agenda(kAffitto);
    EXPECT_TRUE(table().isEmpty());
    EXPECT_FALSE(panelShown());
}

TEST_F(Deadlines, FreeDayAddsTheDeadlineAtOnceWithoutThePanel) {
    add(kAltroGiorno, QStringLiteral("Domani"));
    messages.answer(msg::Yes);
    scadenze->agg_agenda(kAffitto);

    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text, QStringLiteral("Si desidera riportare la registrazione in SCADENZE ?"));
    EXPECT_EQ(messages.last().title, QStringLiteral("Attenzione : aggiornamento Scadenze in Agenda "));
    EXPECT_EQ(messages.last().style, msg::YesNo + msg::Question);
    const QVector<Deadline> rows = table();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].day, kGiorno);
    EXPECT_EQ(rows[1].argom, kTestoAffitto);
    EXPECT_EQ(rows[1].spunta, QStringLiteral("0"));
    EXPECT_FALSE(rows[1].note.isValid());
    EXPECT_FALSE(panelShown());
}

TEST_F(Deadlines, BusyDayListsItsDeadlinesWithTheHappenedMark) {
    add(kGiorno, QStringLiteral("Gas"));
    add(kGiorno, QStringLiteral("Luce"), QStringLiteral("1"));
    add(kAltroGiorno, QStringLiteral("Domani"));
    messages.answer(msg::Yes);
    scadenze->agg_agenda(kAffitto);

    EXPECT_EQ(table().size(), 3) << "nothing is written before a button says how";
    ASSERT_TRUE(panelShown());
    EXPECT_EQ(panel().TopGrid2[1]->text(), QStringLiteral("Scadenze in data ") + kGiornoTesto);
    EXPECT_FALSE(panel().TopGrid2[0]->pixmap().isNull());
    EXPECT_EQ(cell(0, 0), QString());
    EXPECT_EQ(cell(0, 1), QStringLiteral("Gas"));
    EXPECT_EQ(cell(1, 0), kSegno);
    EXPECT_EQ(cell(1, 1), QStringLiteral("Luce"));
    EXPECT_EQ(cell(2, 1), QString());
    EXPECT_EQ(panel().Grid2->currentRow(), 0);
    EXPECT_EQ(panel().Grid2->currentColumn(), 1);
    EXPECT_TRUE(panel().NewSca[PanAgenda::kNuova]->isEnabled());
    EXPECT_TRUE(panel().NewSca[PanAgenda::kModifica]->isEnabled());
    EXPECT_FALSE(panel().NewSca[PanAgenda::kElimina]->isEnabled());
    EXPECT_TRUE(panel().NewSca[PanAgenda::kEsci]->isEnabled());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(Deadlines, ColumnsAreMeasuredInTheHostFont) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(19);
    host->setFont(font);
    add(kGiorno, QStringLiteral("Gas"));
    messages.answer(msg::Yes);
    scadenze->agg_agenda(kAffitto);

    const QFontMetrics metrics(font);
    EXPECT_EQ(panel().Grid2->columnWidth(0), metrics.horizontalAdvance(QStringLiteral(" 12 ")));
    EXPECT_EQ(panel().Grid2->columnWidth(1),
              metrics.horizontalAdvance(QStringLiteral(" ") + QStringLiteral("1234567890").repeated(7) +
                                        QStringLiteral("12 ")));
}

TEST_F(Deadlines, NuovaAddsTheDeadlineOfTheOfferThatShowedThePanel) {
    add(kGiorno, QStringLiteral("Gas"));
    messages.answer(msg::Yes).answer(msg::Yes);
    scadenze->agg_agenda(kAffitto);
    // A later entry on a free day is added at once and leaves the panel as it was.
    scadenze->agg_agenda({QStringLiteral("Stipendio"), 2000000, kAltroGiorno, QStringLiteral("A")});
    ASSERT_TRUE(panelShown());

    panel().NewSca[PanAgenda::kNuova]->click();
    const QVector<Deadline> rows = table();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1].argom, QStringLiteral("Stipendio: Incasso Lit. 2.000.000"));
    EXPECT_EQ(rows[1].day, kAltroGiorno);
    EXPECT_EQ(rows[2].argom, kTestoAffitto);
    EXPECT_EQ(rows[2].day, kGiorno);
    EXPECT_EQ(rows[2].spunta, QStringLiteral("0"));
    EXPECT_FALSE(panelShown());
}

TEST_F(Deadlines, ModificaOverwritesTheSelectedRowKeepingItsNote) {
    const struct {
        const char* name;
        int row;  // selected before the click; -1 leaves the fill's own current cell
        int overwritten;
    } cases[] = {{"the row clicked", 1, 1}, {"the first row, current after the fill", -1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Deadline& d : table()) remove(d.record);
        const Record records[] = {
            add(kGiorno, QStringLiteral("Gas"), QStringLiteral("1"), QStringLiteral("n0")),
            add(kGiorno, QStringLiteral("Luce"), QStringLiteral("1"), QStringLiteral("n1"))};
        messages.answer(msg::Yes);
        scadenze->agg_agenda(kAffitto);
        if (c.row >= 0) panel().Grid2->setCurrentCell(c.row, 0);

        panel().NewSca[PanAgenda::kModifica]->click();
        const std::optional<Deadline> changed = find(records[c.overwritten]);
        const std::optional<Deadline> kept = find(records[1 - c.overwritten]);
        ASSERT_TRUE(changed && kept);
        EXPECT_EQ(changed->argom, kTestoAffitto);
        EXPECT_EQ(changed->spunta, QStringLiteral("0"));
        EXPECT_EQ(changed->note.toString(), QStringLiteral("n%1").arg(c.overwritten));
        EXPECT_EQ(changed->day, kGiorno);
        EXPECT_EQ(kept->spunta, QStringLiteral("1"));
        EXPECT_NE(kept->argom, kTestoAffitto);
        EXPECT_EQ(table().size(), 2);
        EXPECT_FALSE(panelShown());
    }
}

TEST_F(Deadlines, EliminaAsksThenDeletesTheSelectedRowAndStaysOpen) {
    const Record gas = add(kGiorno, QStringLiteral("Gas"));
    const Record luce = add(kGiorno, QStringLiteral("Luce"), QStringLiteral("1"));
    messages.answer(msg::Yes);
    scadenze->clear_agenda(kGiorno);
    ASSERT_TRUE(panelShown());
    EXPECT_FALSE(panel().NewSca[PanAgenda::kNuova]->isEnabled());
    EXPECT_FALSE(panel().NewSca[PanAgenda::kModifica]->isEnabled());
    EXPECT_TRUE(panel().NewSca[PanAgenda::kElimina]->isEnabled());
    EXPECT_TRUE(panel().NewSca[PanAgenda::kEsci]->isEnabled());
    panel().Grid2->setCurrentCell(1, 1);

    messages.answer(msg::No);
    panel().NewSca[PanAgenda::kElimina]->click();
    EXPECT_EQ(messages.last().text, QStringLiteral("Si vuole cancellare la scadenza?"));
    EXPECT_EQ(messages.last().title, QStringLiteral(" Attenzione "));
    EXPECT_EQ(messages.last().style, msg::YesNo + msg::Question);
    EXPECT_EQ(table().size(), 2);

    messages.answer(msg::Yes);
    panel().NewSca[PanAgenda::kElimina]->click();
    ASSERT_EQ(table().size(), 1);
    EXPECT_EQ(table()[0].record, gas);
    EXPECT_FALSE(find(luce));
    EXPECT_EQ(cell(0, 1), QStringLiteral("Gas"));
    EXPECT_EQ(cell(1, 1), QString());
    EXPECT_TRUE(panelShown());
}

TEST_F(Deadlines, DeletingTheLastDeadlineEmptiesTheOpenPanel) {
    add(kGiorno, QStringLiteral("Gas"));
    messages.answer(msg::Yes).answer(msg::Yes);
    scadenze->clear_agenda(kGiorno);
    panel().NewSca[PanAgenda::kElimina]->click();

    EXPECT_TRUE(table().isEmpty());
    EXPECT_TRUE(panelShown());
    for (int row = 0; row < PanAgenda::kRighe; ++row)
        ASSERT_EQ(cell(row, 0) + cell(row, 1), QString()) << row;
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    const size_t asked = messages.shown().size();
    panel().NewSca[PanAgenda::kElimina]->click();
    EXPECT_EQ(messages.shown().size(), asked) << "an empty day asks nothing";
}

TEST_F(Deadlines, AnEmptyRowIsNoSelection) {
    add(kGiorno, QStringLiteral("Gas"));
    messages.answer(msg::Yes);
    scadenze->agg_agenda(kAffitto);
    panel().Grid2->setCurrentCell(3, 1);
    panel().NewSca[PanAgenda::kModifica]->click();
    EXPECT_EQ(messages.last().text, QStringLiteral("selezionare una scadenza in elenco"));
    EXPECT_EQ(messages.last().style, msg::Exclamation);
    EXPECT_EQ(messages.last().title, kAppTitle);
    EXPECT_EQ(soundNames(), QStringList{QStringLiteral("MsgInfo")});
    EXPECT_TRUE(panelShown());

    messages.answer(msg::Yes).answer(msg::Yes);
    scadenze->clear_agenda(kGiorno);
    panel().Grid2->setCurrentCell(3, 1);
    messages.clear();
    panel().NewSca[PanAgenda::kElimina]->click();
    EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("Si vuole cancellare la scadenza?"),
                                             QStringLiteral("selezionare una scadenza in elenco")}));
    ASSERT_EQ(table().size(), 1);
    EXPECT_EQ(table()[0].argom, QStringLiteral("Gas"));
}

TEST_F(Deadlines, MoreThanAHundredDeadlinesListTheFirstHundred) {
    for (int i = 1; i <= 105; ++i) add(kGiorno, QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0')));
    messages.answer(msg::Yes);
    scadenze->clear_agenda(kGiorno);

    ASSERT_EQ(panel().Grid2->rowCount(), PanAgenda::kRighe);
    EXPECT_EQ(cell(0, 1), QStringLiteral("S001"));
    EXPECT_EQ(cell(99, 1), QStringLiteral("S100"));
    EXPECT_EQ(panel().Grid2->currentRow(), 0);
    EXPECT_EQ(panel().Grid2->currentColumn(), 1);
}

TEST_F(Deadlines, ClearingAFreeDaySaysThereIsNone) {
    add(kAltroGiorno, QStringLiteral("Domani"));
    messages.answer(msg::Yes);
    scadenze->clear_agenda(kGiorno);

    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[0].text,
              QStringLiteral("Si desidera verificare le SCADENZE in data ") + kGiornoTesto);
    EXPECT_EQ(messages.shown()[0].title, QStringLiteral("Verifica delle SCADENZE da eliminare"));
    EXPECT_EQ(messages.shown()[0].style, msg::YesNo + msg::Question);
    EXPECT_EQ(messages.last().text, QStringLiteral("Non esistono SCADENZE in data ") + kGiornoTesto);
    EXPECT_EQ(messages.last().title, QStringLiteral(" SCADENZE da eliminare"));
    EXPECT_EQ(messages.last().style, msg::Information);
    EXPECT_EQ(soundNames(), QStringList{QStringLiteral("MsgInfo")});
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(table().size(), 1);
}

// What is written, or read into the shared result, while the panel lists Acqua, Bollo, Canone with
// Bollo selected.
enum class Meanwhile {
    NeighbourDeleted,  // Acqua, above the selected row, deleted by the agenda
    InsertedBefore,    // a deadline of the day added and the shared result read again with it first
    OtherDayOffer,     // an offer for a free day, which reads the shared result for that day
};

struct RowCase {
    const char* name;
    Meanwhile meanwhile;
    int button;  // Modifica or Elimina
};

void PrintTo(const RowCase& c, std::ostream* out) { *out << c.name; }

class DeadlinesMeanwhile : public Deadlines, public ::testing::WithParamInterface<RowCase> {};

// Regression: rows found their deadline by its place in the shared result, so a deadline written
// meanwhile made Modifica and Elimina act on the deadline next to the one listed.
TEST_P(DeadlinesMeanwhile, ButtonsActOnTheDeadlineTheRowShows) {
    const RowCase& c = GetParam();
    const Record acqua = add(kGiorno, QStringLiteral("Acqua"));
    const Record bollo = add(kGiorno, QStringLiteral("Bollo"), QStringLiteral("1"), QStringLiteral("nota"));
    const Record canone = add(kGiorno, QStringLiteral("Canone"));
    const bool modifica = c.button == PanAgenda::kModifica;
    messages.answer(msg::Yes);
    if (modifica)
        scadenze->agg_agenda(kAffitto);
    else
        scadenze->clear_agenda(kGiorno);
    panel().Grid2->setCurrentCell(1, 1);
    ASSERT_EQ(cell(1, 1), QStringLiteral("Bollo"));

    Record abbonamento = 0;
    switch (c.meanwhile) {
        case Meanwhile::NeighbourDeleted:
            remove(acqua);
            break;
        case Meanwhile::InsertedBefore:
            abbonamento = add(kGiorno, QStringLiteral("Abbonamento"));
            // Another window reads the day again through the shared result, in its own order.
            tabelle().rs_agesca3 = Dynaset::open(
                tabelle().db_agesca3,
                QStringLiteral(
                    "select * from agesca3 where datevalue([scadenza]) = datevalue(?) order by argom"),
                {kGiorno});
            break;
        case Meanwhile::OtherDayOffer:
            messages.answer(msg::Yes);
            if (modifica)
                scadenze->agg_agenda(
                    {QStringLiteral("Stipendio"), 2000000, kAltroGiorno, QStringLiteral("A")});
            else
                scadenze->clear_agenda(kAltroGiorno);
            break;
    }
    if (!modifica) messages.answer(msg::Yes);
    panel().NewSca[c.button]->click();

    if (modifica) {
        const std::optional<Deadline> changed = find(bollo);
        ASSERT_TRUE(changed);
        EXPECT_EQ(changed->argom, kTestoAffitto);
        EXPECT_EQ(changed->spunta, QStringLiteral("0"));
        EXPECT_EQ(changed->note.toString(), QStringLiteral("nota"));
    } else {
        EXPECT_FALSE(find(bollo));
    }
    if (c.meanwhile != Meanwhile::NeighbourDeleted) {
        EXPECT_EQ(argomOf(acqua), QStringLiteral("Acqua"));
    }
    EXPECT_EQ(argomOf(canone), QStringLiteral("Canone"));
    if (abbonamento) {
        EXPECT_EQ(argomOf(abbonamento), QStringLiteral("Abbonamento"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeadlinesMeanwhile,
    ::testing::Values(RowCase{"ModificaNeighbourDeleted", Meanwhile::NeighbourDeleted, PanAgenda::kModifica},
                      RowCase{"ModificaInsertedBefore", Meanwhile::InsertedBefore, PanAgenda::kModifica},
                      RowCase{"ModificaOtherDayOffer", Meanwhile::OtherDayOffer, PanAgenda::kModifica},
                      RowCase{"EliminaNeighbourDeleted", Meanwhile::NeighbourDeleted, PanAgenda::kElimina},
                      RowCase{"EliminaInsertedBefore", Meanwhile::InsertedBefore, PanAgenda::kElimina},
                      RowCase{"EliminaOtherDayOffer", Meanwhile::OtherDayOffer, PanAgenda::kElimina}),
    [](const ::testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

TEST_F(Deadlines, ARowWhoseDeadlineWasDeletedMeanwhileWritesNothing) {
    const Record gas = add(kGiorno, QStringLiteral("Gas"));
    const Record luce = add(kGiorno, QStringLiteral("Luce"));
    messages.answer(msg::Yes);
    scadenze->agg_agenda(kAffitto);
    remove(gas);

    panel().NewSca[PanAgenda::kModifica]->click();
    EXPECT_EQ(messages.last().text, QStringLiteral("la scadenza selezionata non esiste più"));
    EXPECT_EQ(messages.last().style, msg::Exclamation);
    ASSERT_EQ(table().size(), 1);
    EXPECT_EQ(argomOf(luce), QStringLiteral("Luce"));
    EXPECT_EQ(cell(0, 1), QStringLiteral("Luce")) << "the list shows the day as it is now";
    EXPECT_TRUE(panelShown());
}

}  // namespace
}  // namespace vestaro
