#include "budget/stampe_budget.h"

#include <gtest/gtest.h>

#include "data/budget_tables.h"
#include "data/ledger_tables.h"
#include "platform/dbase/dbf_table.h"
#include "platform/runtime/clock.h"
#include "tests/support/application.h"
#include "tests/support/captured_print.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/temp_folder.h"

namespace vestaro {
namespace {

using std::nullopt;

// The cells of a month print line: chapter, planned, actual, difference, percentage.
QStringList cellsOf(const QString& line) {
    return {line.mid(0, 24), line.mid(25, 12), line.mid(38, 12), line.mid(51, 12), line.mid(64, 7)};
}

TEST(BudgetPrint, RowLinesPutEachFigureInItsColumns) {
    struct Case {
        const char* what;
        const char* capitolo;
        std::optional<double> prevent;
        std::optional<double> consunt;
        QStringList cells;
    };
    const Case cases[] = {
        {"both amounts",
         "Casa",
         1500000,
         1200000,
         {"Casa", "   1.500.000", "   1.200.000", "    -300.000", " -20,00"}},
        {"planned only", "Casa", 1500000, nullopt, {"Casa", "   1.500.000", "", "", ""}},
        {"made automatically", "Svago", nullopt, nullopt, {"Svago", "", "", "", ""}},
        {"planned 0", "Gas", 0, 500, {"Gas", "", "         500", "         500", "    ,00"}},
        {"name cut at 24",
         "Manutenzione straordinaria",
         1,
         2,
         {"Manutenzione straordinar", "           1", "           2", "           1", " 100,00"}},
        {"too wide for 12",
         "Casa",
         1e12,
         1,
         {"Casa", "************", "           1", "************", "-100,00"}},
    };
    for (const Case& c : cases) {
        const QString line = riga_voce_stampa({1, QString::fromUtf8(c.capitolo), c.prevent, c.consunt});
        ASSERT_EQ(line.size(), 80) << c.what;
        QStringList expected = c.cells;
        expected[0] = expected[0].leftJustified(24);
        for (int i = 1; i < 5; ++i) expected[i] = expected[i].rightJustified(i == 4 ? 7 : 12);
        EXPECT_EQ(cellsOf(line), expected) << c.what;
        EXPECT_EQ(line.mid(71).trimmed(), "") << c.what;
    }
}

TEST(BudgetPrint, TotalsLineShowsTheSumsWithoutSignAndAZeroPercentageOnAnEmptyPlan) {
    const QString line = riga_totali_stampa(1800000, 1200000);
    EXPECT_TRUE(line.startsWith("Totali" + QString(19, ' ')));
    EXPECT_EQ(cellsOf(line).mid(1), (QStringList{"   1.800.000", "   1.200.000", "    -600.000", " -33,33"}));
    EXPECT_EQ(riga_totali_stampa(0, 0).trimmed(), "Totali" + QString(62, ' ') + ",00");
    EXPECT_EQ(kIntestazioneStampaMese.indexOf("PREVENTIVO"), 24);
}

TEST(BudgetPrint, MonthDocumentPrintsTheIncomeBlockThenTheEmptyExpenses) {
    const DocumentoBudget doc =
        documento_mese(1997, 3, QDate(1997, 3, 10),
                       {{1, "Stipendio", 2000000, 2100000}, {2, "Svago", nullopt, nullopt}}, {});
    QStringList lines;
    for (const RigaBudgetStampa& r : doc) {
        lines << QStringLiteral("%1|%2 %3%4|%5")
                     .arg(r.testo.trimmed(), r.carattere.name)
                     .arg(r.carattere.points)
                     .arg(r.carattere.bold ? " bold" : "")
                     .arg(r.a_capo);
    }
    EXPECT_EQ(
        lines,
        (QStringList{
            "Stampato  10/03/1997|Courier New 8|1",
            "Stampa di spunta del Budget Familiare|Times New Roman 12 bold|1",
            "Incassi del mese di Marzo 1997|Times New Roman 12 bold|0",
            kIntestazioneStampaMese + "|Courier 10 bold|1",
            riga_voce_stampa({1, "Stipendio", 2000000, 2100000}).trimmed() + "|Courier 10|0",
            "Svago|Courier 10|0",
            "|Courier 10|0",
            riga_totali_stampa(2000000, 2100000).trimmed() + "|Courier 10|2",
            "Spese del mese di Marzo 1997|Times New Roman 12 bold|0",
            QString::fromUtf8("Il Budget spese del mese di Marzo 1997 è vuoto!|Times New Roman 12 bold|0"),
        }));
    // Blanks before the buffers: 57 for the date, 40 the title, 15 the sides, 7 the table.
    EXPECT_TRUE(doc[0].testo.startsWith(QString(57, ' ') + "Stampato"));
    EXPECT_TRUE(doc[1].testo.startsWith(QString(40, ' ') + "Stampa"));
    EXPECT_TRUE(doc[2].testo.startsWith(QString(15, ' ') + "Incassi"));
    EXPECT_TRUE(doc[3].testo.startsWith(QString(7, ' ') + "CAPITOLO"));
    EXPECT_EQ(doc[3].testo.size(), 87);
}

// A budget table and a chart in a folder, the prints going to a captured printer.
class BudgetPrints : public ::testing::Test {
protected:
    void SetUp() override {
        test::application();
        Clock::set(QDateTime(QDate(1997, 3, 10), QTime(9, 0)));
        dbase::DbfTable::create(folder.file(data::kBudgetFile), data::budgetFields());
        dbase::DbfTable::create(folder.file(data::kPianoFile), data::pianoFields());
        db = dbase::Connection::open(folder.path());
    }
    void TearDown() override {
        db->close();
        Clock::reset();
    }

    void append(const char* file, const QList<QVariant>& values) {
        const auto t = dbase::DbfTable::open(folder.file(QLatin1String(file)));
        t->append(values);
        t->flush();
    }

    static QStringList trimmed(const QStringList& texts) {
        QStringList out;
        for (const QString& text : texts) out << text.trimmed();
        return out;
    }

    test::TempFolder folder;
    std::shared_ptr<dbase::Connection> db;
    test::CapturedPrint printer;
    test::ScriptedDialogs dialogs;
    test::ScriptedMessages messages;
};

TEST_F(BudgetPrints, EachCopyOfTheMonthIsAJobOfItsOwnWithBothSides) {
    append(data::kBudgetFile, {"1997", "3", "Casa", "D", 1500000, 1200000});
    append(data::kBudgetFile, {"1997", "3", "Auto", "D", 300000, {}});
    append(data::kBudgetFile, {"1997", "4", "Casa", "D", 1, 1});
    append(data::kBudgetFile, {"1997", "3", "Stipendio", "A", 2000000, 2100000});
    dialogs.print(2, kPdfPrinter);
    ASSERT_TRUE(schedabud(db, 1997, 3));
    ASSERT_EQ(printer.jobs.size(), 2u);
    for (const PrintJob& job : printer.jobs) {
        EXPECT_EQ(job.printer, kPdfPrinter);
        EXPECT_EQ(job.document, "Budget Marzo 1997");
        ASSERT_EQ(job.pages.size(), 1u);
        const QStringList texts = trimmed(job.pages[0].texts());
        EXPECT_EQ(texts.mid(4, 6),
                  (QStringList{"Incassi del mese di Marzo 1997", kIntestazioneStampaMese, "",
                               riga_voce_stampa({1, "Stipendio", 2000000, 2100000}).trimmed(), "",
                               riga_totali_stampa(2000000, 2100000).trimmed()}));
        EXPECT_EQ(texts.mid(12), (QStringList{"Spese del mese di Marzo 1997", kIntestazioneStampaMese, "",
                                              riga_voce_stampa({1, "Auto", 300000, nullopt}).trimmed(),
                                              riga_voce_stampa({1, "Casa", 1500000, 1200000}).trimmed(), "",
                                              riga_totali_stampa(1800000, 1200000).trimmed()}));
    }
    // Where the files went is told once, after both copies.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text,
              "Le copie della stampa sono state salvate nei file\n/documenti/Budget Marzo 1997.pdf\n"
              "/documenti/Budget Marzo 1997.pdf");
}

TEST_F(BudgetPrints, CancelledDialogPrintsNothingAndLeavesNoJobOpen) {
    append(data::kBudgetFile, {"1997", "3", "Casa", "D", 1500000, {}});
    printSurface().print("pending");
    dialogs.cancelPrint();
    EXPECT_FALSE(schedabud(db, 1997, 3));
    dialogs.cancelPrint();
    EXPECT_FALSE(schedaconti(db));
    EXPECT_TRUE(printer.jobs.empty());
    EXPECT_FALSE(printSurface().jobOpen());
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(BudgetPrints, ChartPrintsChaptersAndItemsOnAPageEachAndRunsOnWhenAPageIsFull) {
    append(data::kPianoFile, {"Casa", "c"});
    append(data::kPianoFile, {"Auto", "c"});
    append(data::kPianoFile, {"Un nome di capitolo oltre 25", "c"});
    append(data::kPianoFile, {"Affitto", "v"});
    dialogs.print(1);
    ASSERT_TRUE(schedaconti(db));
    ASSERT_EQ(printer.jobs.size(), 1u);
    const PrintJob& job = printer.jobs[0];
    ASSERT_EQ(job.pages.size(), 2u);
    EXPECT_EQ(
        trimmed(job.pages[0].texts()),
        (QStringList{"Stampato  10/03/1997", "", "Elenco CAPITOLI e VOCI nel PIANO dei CONTI", "",
                     "I CAPITOLI disponibili sono :", "", "Auto", "Casa", "Un nome di capitolo oltre"}));
    EXPECT_EQ(trimmed(job.pages[1].texts()),
              (QStringList{"Stampato  10/03/1997", "", "Elenco CAPITOLI e VOCI nel PIANO dei CONTI", "", "",
                           "Le VOCI disponibili sono :", "", "Affitto"}));
    EXPECT_TRUE(job.pages[0].lines[6].text.startsWith(QString(15, ' ') + "Auto"));

    // A page that holds five lines: the chapters run on to a page of their own before the items'.
    printer.jobs.clear();
    printer.area = QSizeF(11520, 5 * test::CapturedPrint::lineOf(12));
    dialogs.print(1);
    ASSERT_TRUE(schedaconti(db));
    ASSERT_EQ(printer.jobs.size(), 1u);
    ASSERT_EQ(printer.jobs[0].pages.size(), 4u);
    EXPECT_EQ(trimmed(printer.jobs[0].pages[1].texts()),
              (QStringList{"", "Auto", "Casa", "Un nome di capitolo oltre"}));
    EXPECT_EQ(trimmed(printer.jobs[0].pages[3].texts()),
              (QStringList{"Le VOCI disponibili sono :", "", "Affitto"}));
    for (const PrintedPage& page : printer.jobs[0].pages)
        for (const PrintedLine& line : page.lines)
            EXPECT_LE(line.top + test::CapturedPrint::lineOf(line.font.points), printer.area.height());
}

TEST_F(BudgetPrints, EmptyChartAndEmptyMonthSayWhatIsMissing) {
    dialogs.print(1).print(1);
    ASSERT_TRUE(schedaconti(db));
    ASSERT_TRUE(schedabud(db, 1997, 3));
    ASSERT_EQ(printer.jobs.size(), 2u);
    EXPECT_TRUE(
        trimmed(printer.jobs[0].pages[0].texts()).contains("Non sono presenti CAPITOLI nel PIANO dei CONTI"));
    EXPECT_TRUE(
        trimmed(printer.jobs[0].pages[1].texts()).contains("Non sono presenti VOCI nel PIANO dei CONTI"));
    const QStringList month = trimmed(printer.jobs[1].pages[0].texts());
    EXPECT_TRUE(month.contains(QString::fromUtf8("Il Budget incassi del mese di Marzo 1997 è vuoto!")));
    EXPECT_EQ(month.last(), QString::fromUtf8("Il Budget spese del mese di Marzo 1997 è vuoto!"));
}

}  // namespace
}  // namespace vestaro
