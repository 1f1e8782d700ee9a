#include "budget/analisi.h"

#include <gtest/gtest.h>

#include "app/righe_report.h"
#include "app/shared_state.h"
#include "app/stampa.h"
#include "data/budget_tables.h"
#include "platform/dbase/dbf_table.h"
#include "tests/support/application.h"
#include "tests/support/captured_print.h"
#include "tests/support/qt_printers.h"
#include "tests/support/temp_folder.h"

namespace vestaro {
namespace {

using std::nullopt;
using Tipo = PassoStampaAnalisi::Tipo;

VoceAnalisi voce(const char* anno, const char* mese, const char* segno, const char* capitolo,
                 std::optional<double> prevent, std::optional<double> consunt) {
    return {anno, mese, segno, QString::fromUtf8(capitolo), prevent, consunt};
}

// Four cells of a line whose cells start at the columns given (from 1), each `larghezza` wide but the
// percentage, six.
QStringList cellsAt(const QString& line, int prevent, int consunt, int differenza, int percento,
                    int larghezza) {
    return {line.mid(prevent - 1, larghezza), line.mid(consunt - 1, larghezza),
            line.mid(differenza - 1, larghezza), line.mid(percento - 1, 6)};
}

TEST(BudgetAnalysisLines, RowsAndTotalsStandInTheirColumnsOnScreenAndOnPaper) {
    const VoceAnalisi casa = voce("1997", "3", "D", "Casa", 1500000, 1200000);
    struct Case {
        const char* what;
        QString line;
        QString label;
        QStringList cells;
    };
    const SupportoAnalisi video = SupportoAnalisi::Schermo;
    const SupportoAnalisi carta = SupportoAnalisi::Stampa;
    const SommeAnalisi netto{-1300000, -700000};
    const Case cases[] = {
        {"row on screen", riga_voce_analisi(casa, video), "Casa",
         cellsAt(riga_voce_analisi(casa, video), 27, 42, 56, 69, 12)},
        {"row on paper", riga_voce_analisi(casa, carta), "Casa",
         cellsAt(riga_voce_analisi(casa, carta), 28, 43, 57, 70, 12)},
        {"group on screen", riga_gruppo_analisi({1800000, 1200000}, video), "Totali",
         cellsAt(riga_gruppo_analisi({1800000, 1200000}, video), 27, 42, 56, 69, 12)},
        {"group on paper", riga_gruppo_analisi({1800000, 1200000}, carta), "TOTALI",
         cellsAt(riga_gruppo_analisi({1800000, 1200000}, carta), 28, 43, 57, 70, 12)},
        {"month with sign", riga_mese_analisi(netto, true, video), "Totali del mese",
         cellsAt(riga_mese_analisi(netto, true, video), 27, 42, 56, 69, 12)},
        {"last month without sign", riga_mese_analisi(netto, false, carta), "Totali del mese",
         cellsAt(riga_mese_analisi(netto, false, carta), 28, 43, 57, 70, 12)},
        {"progressive on screen", riga_progressivi_analisi(netto, video), "Totali progressivi",
         cellsAt(riga_progressivi_analisi(netto, video), 28, 43, 57, 69, 11)},
        {"progressive on paper", riga_progressivi_analisi(netto, carta), "Totali progressivi",
         cellsAt(riga_progressivi_analisi(netto, carta), 29, 44, 58, 70, 11)},
    };
    const QStringList expected[] = {
        {"   1.500.000", "   1.200.000", "    -300.000", "  -20,"},
        {"   1.500.000", "   1.200.000", "    -300.000", "  -20,"},
        {"   1.800.000", "   1.200.000", "    -600.000", "-33,33"},
        {"   1.800.000", "   1.200.000", "    -600.000", "-33,33"},
        {"  -1.300.000", "    -700.000", "     600.000", "-46,15"},
        {"   1.300.000", "     700.000", "     600.000", "-46,15"},
        {"  1.300.000", "    700.000", "    600.000", "-46,15"},
        {"  1.300.000", "    700.000", "    600.000", "-46,15"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(c.line.size(), 80) << c.what;
        EXPECT_TRUE(c.line.startsWith(c.label + ' ')) << c.what;
        EXPECT_EQ(c.cells, expected[i]) << c.what;
    }
}

TEST(BudgetAnalysisLines, EmptyAmountsLeaveBlankCellsAndWideFiguresAreStarredNeverCut) {
    const QString empty =
        riga_voce_analisi(voce("1997", "3", "D", "Casa", 1500000, nullopt), SupportoAnalisi::Schermo);
    EXPECT_EQ(empty.mid(26, 12), "   1.500.000");
    EXPECT_EQ(empty.mid(38).trimmed(), "");
    const QString wide = riga_voce_analisi(
        voce("1997", "3", "D", "Un capitolo dal nome lunghissimo", 1, 10000), SupportoAnalisi::Schermo);
    EXPECT_TRUE(wide.startsWith("Un capitolo dal nome lun  "));
    EXPECT_EQ(wide.mid(68, 6), "******");
    EXPECT_EQ(riga_gruppo_analisi({1e12, 0}, SupportoAnalisi::Schermo).mid(26, 12), "************");
    // A zero plan gives a zero percentage.
    EXPECT_EQ(riga_voce_analisi(voce("1997", "3", "D", "Casa", 0, 500), SupportoAnalisi::Schermo).mid(68, 6),
              "     ,");
    EXPECT_EQ(riga_intestazione_analisi(voce("1997", "10", "A", "x", 1, 1)).trimmed(),
              "Mese di Ottobre 1997 : INCASSI");
    EXPECT_EQ(riga_intestazione_analisi(voce("1998", "1", "X", "x", 1, 1)).trimmed(),
              "Mese di Gennaio 1998 : SPESE");
}

TEST(BudgetAnalysisRequest, ComparisonBoxesAreCompletedAndTheFromYearIsRequired) {
    struct Case {
        const char *meseda, *annoda, *mesea, *annoa;
        const char *mesea_dopo, *annoa_dopo;
        bool completo;
    };
    const Case cases[] = {
        {"3", "1996", "5", "1997", "5", "1997", true},
        {"", "1996", "5", "1998", "", "1998", true},
        {"3", "1996", "", "", "3", "1996", true},
        {"3", "", "3", "1997", "3", "1997", false},
    };
    for (const Case& c : cases) {
        QString md = c.meseda, ad = c.annoda, ma = c.mesea, aa = c.annoa;
        EXPECT_EQ(confronto_completo(md, ad, ma, aa), c.completo) << c.meseda << "/" << c.annoda;
        EXPECT_EQ(ma, c.mesea_dopo);
        EXPECT_EQ(aa, c.annoa_dopo);
    }
}

TEST(BudgetAnalysisRequest, ComparisonShowsTheTwoMonthsNamedAndNoYearBetween) {
    RichiestaAnalisi r;
    r.confronto = true;
    r.meseda = "3";
    r.annoda = "1996";
    r.mesea = "5";
    r.annoa = "1998";
    EXPECT_TRUE(voce_mostrata(voce("1996", "3", "D", "Casa", 1, 1), r));
    EXPECT_FALSE(voce_mostrata(voce("1996", "5", "D", "Casa", 1, 1), r));
    EXPECT_FALSE(voce_mostrata(voce("1997", "3", "D", "Casa", 1, 1), r));
    EXPECT_TRUE(voce_mostrata(voce("1998", "5", "A", "Casa", 1, 1), r));
    r.meseda.clear();
    r.mesea.clear();
    EXPECT_TRUE(voce_mostrata(voce("1996", "11", "D", "Casa", 1, 1), r));
    EXPECT_FALSE(voce_mostrata(voce("1997", "11", "D", "Casa", 1, 1), r));
    r.confronto = false;
    EXPECT_TRUE(voce_mostrata(voce("1997", "11", "D", "Casa", 1, 1), r));
    r.testo_mese = "Marzo";
    r.testo_anno = "1997";
    EXPECT_EQ(sottotitolo_video(r), " BUDGET FAMILIARE da Marzo 1997 a oggi ");
    EXPECT_EQ(sottotitolo_stampa(r), "BUDGET FAMILIARE da Marzo 1997 a oggi");
}

// A small budget over several months: March 1997 of both sides, April 1997's expenses.
std::vector<VoceAnalisi> tabella() {
    return {voce("1997", "3", "A", "Stipendio", 2000000, 2100000),
            voce("1997", "3", "D", "Auto", 300000, nullopt), voce("1997", "3", "D", "Casa", 1500000, 1200000),
            voce("1997", "4", "D", "Casa", 1500000, 1600000)};
}

TEST(BudgetAnalysisPages, EverySideOfEveryMonthStartsAPageAndTheReportEndsWithItsTotals) {
    const std::vector<VoceAnalisi> voci = tabella();
    RichiestaAnalisi situazione;
    situazione.mese = 3;
    situazione.anno = 1997;
    const auto v = SupportoAnalisi::Schermo;
    const QString blank(80, ' ');
    const QString n = kCrLf;
    const QStringList pagine = pagine_analisi(voci, situazione, 30);
    ASSERT_EQ(pagine.size(), 3);
    EXPECT_EQ(pagine[0], riga_intestazione_analisi(voci[0]) + n + n + riga_voce_analisi(voci[0], v) + n +
                             blank + n + riga_gruppo_analisi({2000000, 2100000}, v) + n + n + blank);
    EXPECT_EQ(pagine[1], riga_intestazione_analisi(voci[1]) + n + n + riga_voce_analisi(voci[1], v) + n +
                             riga_voce_analisi(voci[2], v) + n + blank + n +
                             riga_gruppo_analisi({1800000, 1200000}, v) + n + n + blank + n +
                             riga_mese_analisi({200000, 900000}, true, v) + n + n + blank);
    EXPECT_EQ(pagine[2], riga_intestazione_analisi(voci[3]) + n + n + riga_voce_analisi(voci[3], v) + n +
                             blank + n + riga_gruppo_analisi({1500000, 1600000}, v) + n + n + blank + n +
                             riga_mese_analisi({-1500000, -1600000}, false, v) + n + n + blank + n +
                             riga_progressivi_analisi({-1300000, -700000}, v));

    // "Confronto" has no progressive totals; rows the filter drops count for nothing.
    RichiestaAnalisi confronto;
    confronto.confronto = true;
    confronto.meseda = confronto.mesea = "4";
    confronto.annoda = confronto.annoa = "1997";
    const QStringList aprile = pagine_analisi(voci, confronto, 30);
    ASSERT_EQ(aprile.size(), 1);
    EXPECT_TRUE(aprile[0].startsWith(riga_intestazione_analisi(voci[3])));
    EXPECT_TRUE(aprile[0].endsWith(riga_mese_analisi({-1500000, -1600000}, false, v) + n + n));

    // Months that match no row leave only the closing totals, with empty amounts.
    confronto.meseda = confronto.mesea = "7";
    const QStringList nessuna = pagine_analisi(voci, confronto, 30);
    ASSERT_EQ(nessuna.size(), 1);
    EXPECT_EQ(nessuna[0], blank + n + riga_gruppo_analisi({}, v) + n + n + blank + n +
                              riga_mese_analisi({}, false, v) + n + n);
}

TEST(BudgetAnalysisPages, AFullPageEndsWithTheLineThatFilledIt) {
    std::vector<VoceAnalisi> voci;
    for (int i = 0; i < 12; ++i) voci.push_back(voce("1997", "3", "D", "Capitolo", 100 + i, 100));
    RichiestaAnalisi situazione;
    const auto v = SupportoAnalisi::Schermo;
    // Ten lines a page: the heading counts 2 with the row's own count, every row 2.
    const QStringList pagine = pagine_analisi(voci, situazione, 10);
    ASSERT_GE(pagine.size(), 2);
    const QStringList prima = pagine[0].split(kCrLf);
    EXPECT_EQ(prima.first(), riga_intestazione_analisi(voci[0]));
    EXPECT_EQ(prima.last(), riga_voce_analisi(voci[3], v));
    EXPECT_EQ(prima.size(), 6);
    EXPECT_TRUE(pagine[1].startsWith(riga_voce_analisi(voci[4], v) + kCrLf));
}

TEST(BudgetAnalysisPrint, EveryMonthAfterTheFirstStartsANewPageAndTheLastLineEndsTheCopy) {
    const std::vector<VoceAnalisi> voci = tabella();
    RichiestaAnalisi situazione;
    situazione.mese = 3;
    situazione.anno = 1997;
    situazione.testo_mese = "Marzo";
    situazione.testo_anno = "1997";
    const auto passi = passi_stampa_analisi(voci, situazione);
    QStringList seen;
    for (const PassoStampaAnalisi& p : passi) {
        const QString kind = p.tipo == Tipo::Riga ? "R" : p.tipo == Tipo::Diretta ? "D" : "P";
        seen << QStringLiteral("%1%2 %3 %4%5")
                    .arg(kind, p.ultima ? "!" : "", p.carattere.name)
                    .arg(p.carattere.points)
                    .arg(p.testo.trimmed().left(22));
    }
    EXPECT_EQ(seen, (QStringList{
                        "R Times New Roman 12ANALISI di BILANCIO CO",
                        "R Times New Roman 12BUDGET FAMILIARE da Ma",
                        "R Times New Roman 12Mese di Marzo 1997 : I",
                        "R Courier 10CAPITOLO              ",
                        "R Courier 10Stipendio             ",
                        "R Courier 10",
                        "R Courier 10TOTALI                ",
                        "R Courier 10Mese di Marzo 1997 : S",
                        "R Courier 10CAPITOLO              ",
                        "R Courier 10Auto                  ",
                        "R Courier 10Casa                  ",
                        "R Courier 10",
                        "R Courier 10TOTALI                ",
                        "D Courier 10Totali del mese       ",
                        "P Courier 10",
                        "R Courier 10Mese di Aprile 1997 : ",
                        "R Courier 10CAPITOLO              ",
                        "R Courier 10Casa                  ",
                        "R Courier 10",
                        "R Courier 10TOTALI                ",
                        "R Courier 10Totali del mese       ",
                        "R! Courier 10Totali progressivi    ",
                    }));
    // Lines carry their indent and the column heading once it has been printed.
    EXPECT_TRUE(passi[0].testo.startsWith(QString(40, ' ') + "ANALISI"));
    EXPECT_TRUE(passi[4].testo.startsWith(QString(7, ' ') + "Stipendio"));
    EXPECT_EQ(passi[2].intestazione, "");
    EXPECT_EQ(passi[4].intestazione.trimmed(), kColonneAnalisiStampa);
    EXPECT_TRUE(passi[3].carattere.bold);
    EXPECT_EQ(passi[4].testo.mid(7), riga_voce_analisi(voci[0], SupportoAnalisi::Stampa).leftJustified(90));
}

// The copy printed on a captured page: footers on every page after a month, numbers running on.
TEST(BudgetAnalysisPrint, PrintedCopyClosesThePageAtEachMonthWithItsFooter) {
    test::application();
    test::CapturedPrint printer;
    stato().pagina_stampa = 1;
    RichiestaAnalisi situazione;
    stampa_passi_analisi(passi_stampa_analisi(tabella(), situazione));
    printSurface().endDoc();
    ASSERT_EQ(printer.jobs.size(), 1u);
    const auto& pages = printer.jobs[0].pages;
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].texts().last(), riga_piede(1).mid(2));
    EXPECT_EQ(pages[1].texts().first(), " ");
    EXPECT_EQ(pages[1].texts().last(), riga_piede(2).mid(2));
    EXPECT_EQ(stato().pagina_stampa, 2);
    azzera_stato();
}

// The queries on a table: numbers order the months, the first month bounds the situation.
TEST(BudgetAnalysisQuery, SituationRunsFromItsMonthOnInCalendarOrderAndComparisonCoversItsYears) {
    test::application();
    test::TempFolder folder;
    dbase::DbfTable::create(folder.file(data::kBudgetFile), data::budgetFields());
    {
        const auto t = dbase::DbfTable::open(folder.file(data::kBudgetFile));
        for (const auto& [anno, mese, segno] :
             std::vector<std::tuple<const char*, const char*, const char*>>{{"1998", "2", "D"},
                                                                            {"1997", "9", "D"},
                                                                            {"1997", "12", "D"},
                                                                            {"1997", "10", "D"},
                                                                            {"1997", "10", "A"},
                                                                            {"1999", "1", "A"},
                                                                            {"1996", "11", "A"}})
            t->append({anno, mese, "Casa", segno, 1, 1});
        t->flush();
    }
    auto db = dbase::Connection::open(folder.path());
    const auto mesi = [&db](const RichiestaAnalisi& r) {
        const QueryBudget q = query_analisi(r);
        const auto rs = dbase::Dynaset::open(db, q.testo, q.parametri);
        QStringList out;
        for (const VoceAnalisi& v : leggi_analisi(*rs)) out << v.anno + "/" + v.mese + v.segno;
        return out;
    };
    RichiestaAnalisi situazione;
    situazione.mese = 10;
    situazione.anno = 1997;
    EXPECT_EQ(mesi(situazione), (QStringList{"1997/10A", "1997/10D", "1997/12D", "1998/2D", "1999/1A"}));
    RichiestaAnalisi confronto;
    confronto.confronto = true;
    confronto.annoda = "1997";
    confronto.annoa = "1998";
    EXPECT_EQ(mesi(confronto), (QStringList{"1997/9D", "1997/10A", "1997/10D", "1997/12D", "1998/2D"}));
    confronto.annoda = "1999";
    EXPECT_TRUE(mesi(confronto).isEmpty());
    db->close();
}

}  // namespace
}  // namespace vestaro
