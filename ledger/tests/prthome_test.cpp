#include "ledger/prthome.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include "app/date_picker.h"
#include "app/stampa.h"
#include "ledger/tests/ledger_fixture.h"
#include "ledger/tests/report_fixture.h"
#include "platform/ui/fonts.h"
#include "platform/ui/printer_device.h"
#include "tests/support/captured_print.h"
#include "tests/support/scripted_dialogs.h"

namespace vestaro::test {
namespace {

using S = Supporto;

const QString kTitoloSaldate = colonne({{1, "PARTITE SALDATE "}});
const QString kTitoloImpegni = colonne({{1, "IMPEGNI "}});
const QString kNessunImpegno = colonne({{1, "Non esistono IMPEGNI nel periodo indicato"}});

QString spunta(const RegistrazioneReport& r, bool impegni = false, S s = S::Schermo) {
    return riga_registrazione_spunta(r, impegni, s);
}

// --- Lines ------------------------------------------------------------------------------------------

TEST(SpuntaRighe, EachLineHasItsFieldsAtTheirColumns) {
    const QDate d(2026, 3, 5);
    struct Caso {
        const char* nome;
        QString ottenuta;
        QString attesa;
    };
    const Caso casi[] = {
        {"an expense under Dare, 52-62", spunta(voce(d, 1250000, "D", "Casa", "Affitto")),
         colonne({{1, "05/03/26"}, {10, "Casa"}, {31, "Affitto"}, {52, "  1.250.000"}})},
        {"income under Avere, 64-74 on screen", spunta(voce(d, 2000000, "A", "Lavoro", "Stipendio")),
         colonne({{1, "05/03/26"}, {10, "Lavoro"}, {31, "Stipendio"}, {64, "  2.000.000"}})},
        {"income printed in 65-75", spunta(voce(d, 2000000, "A", "Lavoro", "Stipendio"), false, S::Stampa),
         colonne({{1, "05/03/26"}, {10, "Lavoro"}, {31, "Stipendio"}, {65, "  2.000.000"}})},
        {"any side but D is Avere", spunta(voce(d, 7, "Z", "Casa", "Luce")),
         colonne({{1, "05/03/26"}, {10, "Casa"}, {31, "Luce"}, {64, "          7"}})},
        {"chapter and item cut to 20",
         spunta(voce(d, 1, "D", "Manutenzione straordinaria", "Assicurazione automobile")),
         colonne({{1, "05/03/26"}, {10, "Manutenzione straord"}, {31, "Assicurazione automo"}, {62, "1"}})},
        {"the pending mark from 76 on screen", spunta(voce(d, 5, "D", "Casa", "Gas", "0", {}, "Y"), true),
         colonne({{1, "05/03/26"}, {10, "Casa"}, {31, "Gas"}, {62, "5"}, {76, "Y"}})},
        {"the pending mark printed from 77",
         spunta(voce(d, 5, "A", "Casa", "Gas", "0", {}, "Y"), true, S::Stampa),
         colonne({{1, "05/03/26"}, {10, "Casa"}, {31, "Gas"}, {75, "5"}, {77, "Y"}})},
        {"no mark in the settled section", spunta(voce(d, 5, "D", "Casa", "Gas", "1", {}, "Y")),
         colonne({{1, "05/03/26"}, {10, "Casa"}, {31, "Gas"}, {62, "5"}})},
        {"a remainder in place of the amount", spunta(voce(d, 400, "D", "Casa", "Rata", "0", 150), true),
         colonne({{1, "05/03/26"}, {10, "Casa"}, {31, "Rata"}, {60, "150"}})},
        {"a zero remainder leaves the amount", spunta(voce(d, 400, "D", "Casa", "Rata", "0", 0), true),
         colonne({{1, "05/03/26"}, {10, "Casa"}, {31, "Rata"}, {60, "400"}})},
        {"a figure wider than its column", spunta(voce(d, 1000000000, "D", "Casa", "Villa")),
         colonne({{1, "05/03/26"}, {10, "Casa"}, {31, "Villa"}, {52, "***********"}})},
        {"no amount, no date", spunta(voce(QDate(), {}, "D", "Casa", "Nulla")),
         colonne({{10, "Casa"}, {31, "Nulla"}})},
    };
    for (const Caso& c : casi) {
        EXPECT_EQ(c.ottenuta.size(), 80) << c.nome;
        EXPECT_EQ(c.ottenuta, c.attesa) << c.nome;
    }
}

TEST(SpuntaRighe, TotalsAndImbalancesStandUnderTheirColumns) {
    struct Caso {
        const char* nome;
        QString ottenuta;
        QString attesa;
    };
    const SommeSpunta entrate{100000, 250000};
    const SommeSpunta uscite{300000, 250000};
    const SommeSpunta pari{5, 5};
    const Caso casi[] = {
        {"day totals", riga_totali_gruppo(true, entrate, S::Schermo),
         colonne({{1, "Totali del giorno "}, {52, "    100.000"}, {64, "    250.000"}})},
        {"month totals printed, a zero one blank", riga_totali_gruppo(false, {100000, 0}, S::Stampa),
         colonne({{1, "Totali del mese "}, {52, "    100.000"}})},
        {"a day's larger income under Avere", riga_sbilancio_gruppo(true, entrate, S::Schermo),
         QString("Sbilancio del giorno ") + QString(42, ' ') + "    150.000" + QString(6, ' ')},
        {"a day's larger expense under Dare", riga_sbilancio_gruppo(true, uscite, S::Stampa),
         QString("Sbilancio del giorno ") + QString(30, ' ') + "     50.000" + QString(18, ' ')},
        {"a month's income printed", riga_sbilancio_gruppo(false, entrate, S::Stampa),
         QString("Sbilancio del mese ") + QString(45, ' ') + "    150.000" + QString(5, ' ')},
        {"equal totals: blanks under Dare", riga_sbilancio_gruppo(true, pari, S::Schermo),
         colonne({{1, "Sbilancio del giorno "}})},
        {"section totals, a figure too wide", riga_totali_progressivi({1e9, 2}, S::Schermo),
         colonne({{1, "Totali progressivi "}, {52, "***********"}, {74, "2"}})},
        {"section imbalance printed", riga_sbilancio_totale({0, 750000}, S::Stampa),
         QString("Sbilancio totale ") + QString(47, ' ') + "    750.000" + QString(5, ' ')},
        {"section imbalance on screen", riga_sbilancio_totale({750000, 0}, S::Schermo),
         QString("Sbilancio totale ") + QString(34, ' ') + "    750.000" + QString(18, ' ')},
    };
    for (const Caso& c : casi) EXPECT_EQ(c.ottenuta, c.attesa) << c.nome;
}

TEST(SpuntaRighe, QueriesSelectAStateAndTheHolderOrEveryHolderButTheReserved) {
    const QDate da(2026, 11, 1);
    const QDate a(2027, 3, 1);
    EXPECT_EQ(query_spunta(false, false, 3, da, a),
              "select * from homebil where fatto = '1' and tit =  3 and datevalue([datareg]) >= "
              "datevalue(\"01-nov-2026\") and datevalue([datareg]) <= datevalue(\"01-mar-2027\") order by "
              "datareg,capitolo");
    EXPECT_EQ(query_spunta(true, true, 3, da, a),
              "select * from homebil where fatto = '0' and tit <> 9999 and datevalue([datareg]) >= "
              "datevalue(\"01-nov-2026\") and datevalue([datareg]) <= datevalue(\"01-mar-2027\") order by "
              "datareg, capitolo");
}

// --- Pages ------------------------------------------------------------------------------------------

class SpuntaPagine : public ::testing::Test {
protected:
    // 4200 twips at 140 a line: 30 lines a page.
    void SetUp() override { visore.setAltezzaPagina(4200); }

    void costruisci(std::vector<RegistrazioneReport> saldate, std::vector<RegistrazioneReport> impegni,
                    bool giornalieri) {
        RegistrazioniElenco s(std::move(saldate));
        RegistrazioniElenco i(std::move(impegni));
        ASSERT_TRUE(scheda_spunta(visore, s, i, giornalieri));
    }

    QApplication& app = test::application();
    visore_pagine visore;
};

TEST_F(SpuntaPagine, ADayClosesWithItsTotalsAndImbalanceAndTheSectionWithItsOwn) {
    const RegistrazioneReport affitto = voce({2026, 3, 5}, 100000, "D", "Casa", "Affitto");
    const RegistrazioneReport stipendio = voce({2026, 3, 5}, 250000, "A", "Lavoro", "Stipendio");
    const RegistrazioneReport luce = voce({2026, 3, 6}, 50000, "D", "Casa", "Luce");
    costruisci({affitto, stipendio, luce}, {}, true);
    EXPECT_EQ(righe(visore, 0),
              (QStringList{kTitoloSaldate, kVuota, spunta(affitto), spunta(stipendio), kVuota,
                           colonne({{1, "Totali del giorno "}, {52, "    100.000"}, {64, "    250.000"}}),
                           colonne({{1, "Sbilancio del giorno "}, {64, "    150.000"}}), kVuota, spunta(luce),
                           kVuota, colonne({{1, "Totali del giorno "}, {52, "     50.000"}}),
                           colonne({{1, "Sbilancio del giorno "}, {52, "     50.000"}}), kVuota,
                           colonne({{1, "Totali progressivi "}, {52, "    150.000"}, {64, "    250.000"}}),
                           colonne({{1, "Sbilancio totale "}, {64, "    100.000"}}), kVuota}));
    // The pending entries start on a page of their own.
    EXPECT_EQ(righe(visore, 1), (QStringList{kTitoloImpegni, kVuota, kNessunImpegno}));
    EXPECT_EQ(visore.num_pagine, 2);
    EXPECT_EQ(visore.Prt_page()->text(), "Pagina  1/ 2");
}

TEST_F(SpuntaPagine, AMonthClosesAtTheNextMonthAndTheSameMonthOfAnotherYearIsAnother) {
    const RegistrazioneReport marzo = voce({2026, 3, 5}, 100000, "D", "Casa", "Affitto");
    const RegistrazioneReport fine_marzo = voce({2026, 3, 28}, 40000, "A", "Regali", "Nonna");
    const RegistrazioneReport aprile = voce({2026, 4, 5}, 10000, "D", "Casa", "Luce");
    const RegistrazioneReport aprile_dopo = voce({2027, 4, 5}, 20000, "D", "Casa", "Gas", "0", 5000);
    costruisci({}, {marzo, fine_marzo, aprile, aprile_dopo}, false);
    const bool impegni = true;
    EXPECT_EQ(righe(visore, 1),
              (QStringList{kTitoloImpegni,
                           kVuota,
                           spunta(marzo, impegni),
                           spunta(fine_marzo, impegni),
                           kVuota,
                           colonne({{1, "Totali del mese "}, {52, "    100.000"}, {64, "     40.000"}}),
                           colonne({{1, "Sbilancio del mese "}, {52, "     60.000"}}),
                           kVuota,
                           spunta(aprile, impegni),
                           kVuota,
                           colonne({{1, "Totali del mese "}, {52, "     10.000"}}),
                           colonne({{1, "Sbilancio del mese "}, {52, "     10.000"}}),
                           kVuota,
                           spunta(aprile_dopo, impegni),
                           kVuota,
                           colonne({{1, "Totali del mese "}, {52, "      5.000"}}),
                           colonne({{1, "Sbilancio del mese "}, {52, "      5.000"}}),
                           kVuota,
                           colonne({{1, "Totali progressivi "}, {52, "    115.000"}, {64, "     40.000"}}),
                           colonne({{1, "Sbilancio totale "}, {52, "     75.000"}})}));
    EXPECT_EQ(righe(visore, 0),
              (QStringList{kTitoloSaldate, kVuota,
                           colonne({{1, "Non esistono PARTITE SALDATE nel periodo indicato"}})}));
}

TEST_F(SpuntaPagine, TheFifthOfTwoMonthsAreTwoDays) {
    // Comparing the day number alone merged the 5th of March and the 5th of April into one day.
    const RegistrazioneReport marzo = voce({2026, 3, 5}, 100, "D", "Casa", "Luce");
    const RegistrazioneReport aprile = voce({2026, 4, 5}, 200, "D", "Casa", "Luce");
    costruisci({marzo, aprile}, {}, true);
    const QStringList pagina = righe(visore, 0);
    EXPECT_EQ(pagina.mid(2, 6),
              (QStringList{spunta(marzo), kVuota, colonne({{1, "Totali del giorno "}, {60, "100"}}),
                           colonne({{1, "Sbilancio del giorno "}, {60, "100"}}), kVuota, spunta(aprile)}));
}

TEST_F(SpuntaPagine, AnEntryMarkedXIsShownNowhereAndClosesNoDay) {
    const RegistrazioneReport prima = voce({2026, 3, 5}, 100, "D", "Casa", "Luce");
    const RegistrazioneReport importata = voce({2026, 3, 6}, 999, "D", "Vecchi", "Importati", "1", {}, "X");
    const RegistrazioneReport dopo = voce({2026, 3, 7}, 300, "A", "Casa", "Rimborso");
    costruisci({prima, importata, dopo}, {}, true);
    EXPECT_EQ(righe(visore, 0),
              (QStringList{kTitoloSaldate, kVuota, spunta(prima), kVuota,
                           colonne({{1, "Totali del giorno "}, {60, "100"}}),
                           colonne({{1, "Sbilancio del giorno "}, {60, "100"}}), kVuota, spunta(dopo), kVuota,
                           colonne({{1, "Totali del giorno "}, {72, "300"}}),
                           colonne({{1, "Sbilancio del giorno "}, {72, "300"}}), kVuota,
                           colonne({{1, "Totali progressivi "}, {60, "100"}, {72, "300"}}),
                           colonne({{1, "Sbilancio totale "}, {72, "200"}}), kVuota}));
}

TEST_F(SpuntaPagine, ThirtyEntriesOfADayFillFourteenToAPageUnderTheSectionTitle) {
    std::vector<RegistrazioneReport> trenta;
    for (int i = 1; i <= 30; ++i)
        trenta.push_back(voce({2026, 3, 5}, i, "D", "Casa", QString("Spesa %1").arg(i)));
    costruisci(trenta, {}, true);
    const auto pagina_di = [&](int da, int a) {
        QStringList attese{kTitoloSaldate, kVuota};
        for (int i = da; i <= a; ++i) attese << spunta(trenta[size_t(i - 1)]);
        return attese;
    };
    // Each entry counts two lines: the 14th brings the count to 2 + 2 x 14 = 30 and ends the page.
    EXPECT_EQ(righe(visore, 0), pagina_di(1, 14));
    EXPECT_EQ(righe(visore, 1), pagina_di(15, 28));
    const QStringList fine{kVuota,
                           colonne({{1, "Totali del giorno "}, {60, "465"}}),
                           colonne({{1, "Sbilancio del giorno "}, {60, "465"}}),
                           kVuota,
                           colonne({{1, "Totali progressivi "}, {60, "465"}}),
                           colonne({{1, "Sbilancio totale "}, {60, "465"}}),
                           kVuota};
    EXPECT_EQ(righe(visore, 2), pagina_di(29, 30) + fine);
    EXPECT_EQ(righe(visore, 3), (QStringList{kTitoloImpegni, kVuota, kNessunImpegno}));
    EXPECT_EQ(visore.num_pagine, 4);
}

TEST_F(SpuntaPagine, AnImbalanceThatEndsAPageLeavesOutItsEmptyLine) {
    std::vector<RegistrazioneReport> giorni;
    for (int i = 1; i <= 6; ++i)
        giorni.push_back(voce({2026, 3, i}, 10 * i, "D", "Casa", QString("Giorno %1").arg(i)));
    costruisci(giorni, {}, true);
    const QStringList prima = righe(visore, 0);
    EXPECT_EQ(prima.last(), colonne({{1, "Sbilancio del giorno "}, {61, "50"}}));
    EXPECT_EQ(righe(visore, 1).first(), spunta(giorni[5]));
}

// --- Print ------------------------------------------------------------------------------------------

class SpuntaStampa : public ::testing::Test {
protected:
    void SetUp() override {
        test::application();
        azzera_stato();
        Clock::set(QDateTime(QDate(2026, 12, 21), QTime(10, 30)));
    }
    void TearDown() override {
        Clock::reset();
        azzera_stato();
    }

    void stampa(std::vector<RegistrazioneReport> saldate, std::vector<RegistrazioneReport> impegni,
                const IntestazioneSpunta& h) {
        RegistrazioniElenco s(std::move(saldate));
        RegistrazioniElenco i(std::move(impegni));
        ASSERT_TRUE(stampa_report("Spunta di Prima Nota", [&] { stampa_spunta(h, s, i); }));
    }

    const IntestazioneSpunta testata{false, "Anna", false, "01-nov-2026", "01-mar-2027"};
    CapturedPrint printer;
    ScriptedDialogs dialogs;
    ScriptedMessages messages;
    ScriptedSound sounds;
};

TEST_F(SpuntaStampa, EachSectionPrintsItsTitleHeadingAndLinesBehindAMarginAndThePendingOnesOnANewPage) {
    const RegistrazioneReport affitto = voce({2026, 11, 5}, 100000, "D", "Casa", "Affitto");
    const RegistrazioneReport rata = voce({2026, 12, 1}, 400, "A", "Casa", "Rata", "0", 150, "Y");
    stampa({affitto}, {rata}, testata);
    ASSERT_EQ(printer.jobs.size(), 1u);
    const std::vector<PrintedPage>& pagine = printer.jobs[0].pages;
    ASSERT_EQ(pagine.size(), 2u);
    const QString m(7, ' ');
    const QString piede1 = QString(39, ' ') + "- pag.  1 -";
    const QString piede2 = QString(39, ' ') + "- pag.  2 -";
    EXPECT_EQ(pagine[0].texts(),
              (QStringList{" ",
                           QString(90, ' ') + QString("Stampato  21/12/2026").leftJustified(80),
                           QString(40, ' ') + "SPUNTA DELLE REGISTRAZIONI CONTABILI",
                           "",
                           QString(40, ' ') + "di Anna  con totali mensili",
                           "",
                           m + "PARTITE SALDATE NEL PERIODO 01-nov-2026 - 01-mar-2027",
                           "",
                           m + "DATA    CAPITOLO            VOCE                      DARE       AVERE",
                           "",
                           m + spunta(affitto, false, S::Stampa),
                           kVuota,
                           m + colonne({{1, "Totali del mese "}, {52, "    100.000"}}),
                           m + colonne({{1, "Sbilancio del mese "}, {52, "    100.000"}}),
                           "",
                           m + colonne({{1, "Totali progressivi "}, {52, "    100.000"}}),
                           m + colonne({{1, "Sbilancio totale "}, {52, "    100.000"}}),
                           "",
                           "",
                           "",
                           piede1}));
    EXPECT_EQ(pagine[1].texts(),
              (QStringList{" ", m + "IMPEGNI NEL PERIODO 01-nov-2026 - 01-mar-2027", "",
                           m + "DATA    CAPITOLO            VOCE                      DARE       AVERE S", "",
                           m + spunta(rata, true, S::Stampa), kVuota,
                           m + colonne({{1, "Totali del mese "}, {65, "        150"}}),
                           m + colonne({{1, "Sbilancio del mese "}, {65, "        150"}}), "",
                           m + colonne({{1, "Totali progressivi "}, {65, "        150"}}),
                           m + colonne({{1, "Sbilancio totale "}, {65, "        150"}}), "", piede2}));
    // The fixed-width lines are in the smaller Courier; the headings in Times.
    const PrintFont corpo{"Courier", kPuntiSpunta, false};
    const PrintFont titoli{"Courier", kPuntiSpunta, true};
    EXPECT_EQ(pagine[0].lines[2].font, (PrintFont{"Times New Roman", 12, true}));
    EXPECT_EQ(pagine[0].lines[6].font, titoli);
    EXPECT_EQ(pagine[0].lines[8].font, titoli);
    EXPECT_EQ(pagine[0].lines[10].font, corpo);
    EXPECT_EQ(pagine[1].lines[5].font, corpo);
    // The last footer stands on the page's last line.
    EXPECT_EQ(pagine[1].lines.back().top, printer.area.height() - CapturedPrint::lineOf(kPuntiSpunta));
}

TEST_F(SpuntaStampa, WithoutEntriesEachSectionSaysSoAndAllHoldersHaveTheirTitle) {
    stampa({}, {}, {true, "", true, "01-nov-2026", "01-mar-2027"});
    const std::vector<PrintedPage>& pagine = printer.jobs.at(0).pages;
    ASSERT_EQ(pagine.size(), 2u);
    const QStringList prima = pagine[0].texts();
    EXPECT_EQ(prima[4], QString(40, ' ') + "CONSOLIDATO FAMILIARE  con totali giornalieri");
    EXPECT_EQ(prima[8], QString(7, ' ') + "Non esistono PARTITE SALDATE nel periodo indicato");
    EXPECT_EQ(pagine[1].texts().mid(0, 4),
              (QStringList{" ", "       IMPEGNI NEL PERIODO 01-nov-2026 - 01-mar-2027", "",
                           "       Non esistono IMPEGNI nel periodo indicato"}));
}

TEST_F(SpuntaStampa, AfterAPageBreakTheColumnHeadingRepeatsInTheReportsOwnSize) {
    // Sixteen lines of the report's Courier to a page: the fourth entry goes onto the second.
    printer.area = QSizeF(11520, 16 * CapturedPrint::lineOf(kPuntiSpunta));
    std::vector<RegistrazioneReport> voci;
    for (int i = 1; i <= 12; ++i)
        voci.push_back(voce({2026, 11, 5}, i, "D", "Casa", QString("Spesa %1").arg(i)));
    stampa(voci, {}, testata);
    const PrintedPage& seconda = printer.jobs.at(0).pages.at(1);
    ASSERT_GE(seconda.lines.size(), 3u);
    EXPECT_EQ(seconda.lines[0].text, " ");
    EXPECT_EQ(seconda.lines[1].text,
              "       DATA    CAPITOLO            VOCE                      DARE       AVERE");
    EXPECT_EQ(seconda.lines[1].font, (PrintFont{"Courier", kPuntiSpunta, true}));
    EXPECT_EQ(seconda.lines[2].text, "       " + spunta(voci[3], false, S::Stampa));
    EXPECT_EQ(seconda.lines[2].font, (PrintFont{"Courier", kPuntiSpunta, false}));
}

TEST(SpuntaCarattere, TheWidestPrintedLineFitsAnA4PageInTheReportsSizeAndWouldNotIn12) {
    test::application();
    PrinterDevice device;
    const double larghezza_punti = device.printableArea(kPdfPrinter).width() / 20;
    // A margin of 7 and a whole 80-column line.
    const QString riga(87, QLatin1Char('0'));
    const auto punti = [&](double dimensione) {
        const QFontMetricsF metriche(reportFont(kCarattereSpunta, dimensione));
        return metriche.horizontalAdvance(riga) * 72.0 / metriche.fontDpi();
    };
    EXPECT_LE(punti(kPuntiSpunta), larghezza_punti);
    EXPECT_GT(punti(12), larghezza_punti);
}

// --- The window ---------------------------------------------------------------------------------------

class Spunta : public Ledger {
protected:
    prthome& apri() {
        Home& home = openJournal();
        home.Toolbar1_ButtonClick("anteprima");
        auto* review = window->findChild<prthome*>("prthome");
        EXPECT_NE(review, nullptr);
        return *review;
    }
    static void invio(QComboBox* combo) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(combo->lineEdit(), &press);
    }
    static QString testo(prthome& review) { return review.visore().testo(0); }
    // Every page of the review built last.
    static QString tutto(prthome& review) {
        QString pagine;
        for (int i = 0; i < review.visore().num_pagine; ++i) pagine += review.visore().testo(i) + "\r\n";
        return pagine;
    }
};

TEST_F(Spunta, TheLedgersReviewButtonOpensItOverItsPeriodAndClosingShowsTheLedgerAgain) {
    holder(1, "Anna");
    settings(1, 1);
    entry(QDate(2026, 11, 3), 2000000, "A", "Lavoro", "Stipendio", "1", 1);
    entry(QDate(2026, 12, 10), 750000, "D", "Casa", "Affitto", "0", 1, "", 300000);
    entry(QDate(2026, 10, 31), 1000, "D", "Casa", "Prima", "1", 1);
    Home& home = openJournal();
    home.Toolbar1_ButtonClick("anteprima");
    auto* review = window->findChild<prthome*>("prthome");
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->windowTitle(), "Spunta di Prima Nota");
    EXPECT_FALSE(review->isHidden());
    EXPECT_TRUE(home.isHidden());
    visore_pagine& v = review->visore();
    EXPECT_EQ(v.Prt_data()->text(), "Stampato  21/12/2026");
    EXPECT_EQ(v.Prt_Titolo()->text(), "SPUNTA DELLE REGISTRAZIONI CONTABILI");
    EXPECT_EQ(v.Prt_test1()->text(), " di Anna ");
    EXPECT_EQ(v.Prt_test2()->text(),
              "INCASSI E SPESE NEL PERIODO  01-nov-2026 - 01-mar-2027  con Totali mensili");
    EXPECT_EQ(v.Prt_test3()->text(),
              "DATA     CAPITOLO             VOCE                        DARE       AVERE");
    EXPECT_TRUE(v.testo(0).contains(spunta(voce({2026, 11, 3}, 2000000, "A", "Lavoro", "Stipendio"))));
    EXPECT_FALSE(v.testo(0).contains("Prima"));
    EXPECT_TRUE(
        v.testo(1).contains(spunta(voce({2026, 12, 10}, 750000, "D", "Casa", "Affitto", "0", 300000), true)));
    EXPECT_EQ(v.Prt_page()->text(), "Pagina  1/ 2");

    review->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(home.isHidden());
}

TEST_F(Spunta, EnterOnAnEmptyHolderReviewsEveryHolderButTheReservedAndAPickReturnsToOne) {
    holder(1, "Anna");
    holder(2, "Bruno");
    settings(1, 2);
    entry(QDate(2026, 11, 3), 100, "D", "Casa", "Di Anna", "1", 1);
    entry(QDate(2026, 11, 4), 200, "D", "Casa", "Di Bruno", "1", 2);
    entry(QDate(2026, 11, 5), 300, "D", "Casa", "Riservato", "1", 9999);
    prthome& review = apri();
    EXPECT_FALSE(testo(review).contains("Di Bruno"));
    review.Titolare->setEditText("");
    invio(review.Titolare);
    EXPECT_EQ(stato().consolidato, 1);
    EXPECT_EQ(review.visore().Prt_test1()->text(), " CONSOLIDATO FAMILIARE ");
    EXPECT_TRUE(testo(review).contains("Di Anna"));
    EXPECT_TRUE(testo(review).contains("Di Bruno"));
    EXPECT_FALSE(testo(review).contains("Riservato"));

    choose(review.Titolare, "Bruno");
    EXPECT_EQ(stato().consolidato, 0);
    EXPECT_EQ(stato().tit_corrente, 2);
    EXPECT_EQ(rows("select tit from tr9fig"), QStringList{"2"});
    EXPECT_EQ(review.visore().Prt_test1()->text(), " di Bruno ");
    EXPECT_FALSE(testo(review).contains("Di Anna"));
    EXPECT_TRUE(testo(review).contains("Di Bruno"));
}

TEST_F(Spunta, ANameNotInTheListIsRefusedAndATypedNameWithEnterStaysOnTheCurrentHolder) {
    holder(1, "Anna");
    settings(1, 1);
    entry(QDate(2026, 11, 3), 100, "D", "Casa", "Di Anna", "1", 1);
    prthome& review = apri();
    review.Titolare->setEditText("Nessuno");
    emit review.Titolare->activated(-1);
    EXPECT_EQ(messages.last().text, "Selezionare un TITOLARE fra quelli disponibili");
    EXPECT_EQ(messages.last().style, msg::Exclamation);
    invio(review.Titolare);
    EXPECT_EQ(review.visore().Prt_test1()->text(), " di Nessuno ");
    EXPECT_TRUE(testo(review).contains("Di Anna"));
}

TEST_F(Spunta, TheTotalsButtonAndItsMenuItemSwitchBetweenDaysAndMonths) {
    holder(1, "Anna");
    settings(1, 1);
    entry(QDate(2026, 11, 3), 100, "D", "Casa", "Luce", "1", 1);
    prthome& review = apri();
    EXPECT_TRUE(testo(review).contains("Totali del mese "));
    review.puls->click();
    EXPECT_EQ(review.puls->text(), "&giorno");
    EXPECT_TRUE(review.visore().Prt_test2()->text().endsWith("con Totali giornalieri"));
    EXPECT_TRUE(testo(review).contains("Totali del giorno "));
    review.MQMese->trigger();
    EXPECT_EQ(review.puls->text(), "&mese");
    EXPECT_TRUE(review.visore().Prt_test2()->text().endsWith("con Totali mensili"));
}

TEST_F(Spunta, ARequestWhileTheReviewBuildsStopsItAndBuildsOnceAgainAndAPrintWaitsForNothing) {
    holder(1, "Anna");
    settings(1, 1);
    for (int i = 0; i < 60; ++i) entry(QDate(2026, 11, 1 + i % 28), 100 + i, "D", "Casa", "Luce", "1", 1);
    prthome& review = apri();
    ScriptedDialogs dialogs;
    // Both come at the first events the build lets run: the toggle back asks for a new build, the
    // print finds the window at work.
    QTimer::singleShot(0, &review, [&] {
        review.puls_Click();
        review.schedaprt();
    });
    review.puls_Click();
    EXPECT_EQ(review.puls->text(), "&mese");
    EXPECT_TRUE(tutto(review).contains("Totali del mese "));
    EXPECT_FALSE(tutto(review).contains("Totali del giorno "));
    EXPECT_TRUE(dialogs.printerDialogs().empty());
    EXPECT_FALSE(review.al_lavoro());
}

TEST_F(Spunta, ClosingWhileTheReviewBuildsClosesItWhenTheBuildHasStopped) {
    holder(1, "Anna");
    settings(1, 1);
    for (int i = 0; i < 60; ++i) entry(QDate(2026, 11, 1 + i % 28), 100 + i, "D", "Casa", "Luce", "1", 1);
    Home& home = openJournal();
    home.Toolbar1_ButtonClick("anteprima");
    QPointer<prthome> review = window->findChild<prthome*>("prthome");
    ASSERT_TRUE(review);
    QTimer::singleShot(0, review.data(), [&] { review->close(); });
    review->puls_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(review);
    EXPECT_FALSE(home.isHidden());
}

TEST_F(Spunta, ClosingTheLedgerWindowClosesItsReview) {
    holder(1, "Anna");
    settings(1, 1);
    Home& home = openJournal();
    home.Toolbar1_ButtonClick("anteprima");
    QPointer<prthome> review = window->findChild<prthome*>("prthome");
    ASSERT_TRUE(review);
    home.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(review);
}

const QString kPdfToText = "/usr/bin/pdftotext";

TEST_F(Spunta, PrintedToPdfEveryColumnReadsBackWholeWithTheFooterOnEachPage) {
    ASSERT_TRUE(QFileInfo::exists(kPdfToText));
    holder(1, "Anna");
    settings(1, 1);
    entry(QDate(2026, 11, 3), 999999999, "A", "Lavoro", "Stipendio", "1", 1);
    entry(QDate(2026, 12, 10), 750000, "A", "Regali", "Nonna", "0", 1, "", {}, "Y");
    prthome& review = apri();
    TempFolder documenti;
    PrinterDevice device(documenti.path());
    PrintDevice* prima = setPrintDevice(&device);
    ScriptedDialogs dialogs;
    dialogs.print(1, kPdfPrinter);
    review.PN_print->trigger();
    setPrintDevice(prima);
    const QStringList files = QDir(documenti.path()).entryList({"*.pdf"});
    ASSERT_EQ(files.size(), 1);
    QProcess process;
    process.start(kPdfToText, {"-layout", documenti.file(files[0]), "-"});
    ASSERT_TRUE(process.waitForFinished(30000));
    const QStringList pagine =
        QString::fromUtf8(process.readAllStandardOutput()).split('\f', Qt::SkipEmptyParts);
    ASSERT_GE(pagine.size(), 2);
    EXPECT_TRUE(pagine[0].contains("SPUNTA DELLE REGISTRAZIONI CONTABILI"));
    EXPECT_TRUE(QRegularExpression("Stipendio\\s+999\\.999\\.999\\s*\\n").match(pagine[0]).hasMatch())
        << pagine[0].toStdString();
    EXPECT_TRUE(QRegularExpression("Nonna\\s+750\\.000\\s+Y\\s*\\n").match(pagine[1]).hasMatch())
        << pagine[1].toStdString();
    EXPECT_TRUE(QRegularExpression("- pag\\.\\s+1 -").match(pagine[0]).hasMatch());
    EXPECT_TRUE(QRegularExpression("- pag\\.\\s+2 -").match(pagine[1]).hasMatch());
}

}  // namespace
}  // namespace vestaro::test
