#include "ledger/prtbook1.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/date_picker.h"
#include "app/stampa.h"
#include "ledger/tests/ledger_fixture.h"
#include "ledger/tests/report_fixture.h"
#include "tests/support/captured_print.h"
#include "tests/support/scripted_dialogs.h"

namespace vestaro::test {
namespace {

QString bilancino(const RegistrazioneReport& r, bool per_capitoli = true) {
    return riga_registrazione_bilancino(r, per_capitoli);
}

// --- Lines ------------------------------------------------------------------------------------------

TEST(BilancinoRighe, EachLineHasItsFieldsAtTheirColumns) {
    const QDate d(2026, 3, 5);
    struct Caso {
        const char* nome;
        QString ottenuta;
        QString attesa;
    };
    const Caso casi[] = {
        {"chapter heading", riga_gruppo_bilancino(true, "Casa"), colonne({{1, "CAPITOLO : Casa"}})},
        {"item heading", riga_gruppo_bilancino(false, "Affitto"), colonne({{1, "VOCE : Affitto"}})},
        {"a settled expense by chapter shows the item", bilancino(voce(d, 1250000, "D", "Casa", "Affitto")),
         colonne({{1, "05/03/2026"}, {12, "Affitto"}, {39, "    1.250.000"}, {67, "D"}})},
        {"by item it shows the chapter", bilancino(voce(d, 1250000, "A", "Casa", "Affitto"), false),
         colonne({{1, "05/03/2026"}, {12, "Casa"}, {39, "    1.250.000"}, {67, "A"}})},
        {"a pending entry with a remainder", bilancino(voce(d, 400, "D", "Casa", "Rata", "0", 150)),
         colonne({{1, "05/03/2026"}, {12, "Rata"}, {49, "400"}, {52, "!"}, {63, "150"}, {67, "D"}})},
        {"a pending entry without one", bilancino(voce(d, 400, "D", "Casa", "Rata", "0")),
         colonne({{1, "05/03/2026"}, {12, "Rata"}, {49, "400"}, {52, "!"}, {67, "D"}})},
        {"a name cut to 25", bilancino(voce(d, 1, "D", "Auto", "Assicurazione automobile e moto")),
         colonne({{1, "05/03/2026"}, {12, "Assicurazione automobile "}, {51, "1"}, {67, "D"}})},
        {"a figure wider than its column", bilancino(voce(d, 1e13, "D", "Casa", "Villa")),
         colonne({{1, "05/03/2026"}, {12, "Villa"}, {39, "*************"}, {67, "D"}})},
        {"expense partial total", riga_parziale_bilancino(false, 100000, false),
         colonne({{12, "TOTALE PARZIALE "}, {39, "      100.000"}, {67, "D"}})},
        {"income partial total under an expense one", riga_parziale_bilancino(true, 30000, true),
         colonne({{39, "       30.000"}, {67, "A"}})},
        {"expense total", riga_totale_bilancino(false, 100000, false),
         colonne({{12, "TOTALI"}, {39, "      100.000"}, {67, "D"}})},
        {"income total alone", riga_totale_bilancino(true, 5, false),
         colonne({{12, "TOTALI"}, {51, "5"}, {67, "A"}})},
        {"income over expenses", riga_saldo_bilancino({100000, 2030000}),
         QString(11, ' ') + "SALDO AVERE" + QString(16, ' ') + "    1.930.000" + QString(15, ' ') + "A" +
             QString(13, ' ')},
        {"expenses over income", riga_saldo_bilancino({300, 100}),
         QString(11, ' ') + "SALDO DARE" + QString(17, ' ') + "          200" + QString(15, ' ') + "D" +
             QString(13, ' ')},
        {"equal totals", riga_saldo_bilancino({7, 7}), colonne({{12, "SALDO DARE"}, {67, "D"}})},
        {"printed partial total", riga_parziale_stampa(false, 100000, false),
         colonne({{19, "TOTALE PARZIALE "}, {46, "      100.000"}, {74, "D"}}, 74)},
        {"printed partial total without label", riga_parziale_stampa(true, 30000, true),
         colonne({{46, "       30.000"}, {74, "A"}}, 74)},
        {"printed expense total", riga_totale_spese_stampa(1e13),
         colonne({{19, "TOTALI"}, {46, "*************"}, {74, "D"}}, 74)},
    };
    for (const Caso& c : casi) EXPECT_EQ(c.ottenuta, c.attesa) << c.nome;
}

TEST(BilancinoRighe, QueryTakesHolderPeriodSelectorAndStateInGroupOrder) {
    FiltroBilancino f;
    f.tit = 2;
    f.dadata = QDate(2026, 11, 1);
    f.adata = QDate(2027, 3, 1);
    const QString periodo =
        " and datevalue([datareg]) >= datevalue(\"01-nov-2026\") and datevalue([datareg]) <= "
        "datevalue(\"01-mar-2027\")";
    EXPECT_EQ(query_bilancino(f),
              "select * from homebil where tit =  2" + periodo + " order by capitolo,datareg");
    f.consolidato = true;
    f.per_capitoli = false;
    f.selettore = "Affitto";
    f.impegni = true;
    EXPECT_EQ(query_bilancino(f), "select * from homebil where tit <> 9999" + periodo +
                                      " and voce = ? and fatto = '0' order by voce,datareg");
    f.saldato = true;
    EXPECT_EQ(query_bilancino(f),
              "select * from homebil where tit <> 9999" + periodo + " and voce = ? order by voce,datareg");
    EXPECT_EQ(testo_selezione_bilancino(true, false), "Tutte le Partite Saldate");
    EXPECT_EQ(testo_selezione_bilancino(false, true), "Tutti gli Impegni");
    EXPECT_EQ(testo_selezione_bilancino(true, true), "Tutti i Movimenti");
    EXPECT_EQ(testo_selezione_bilancino(false, false), "Tutti i Movimenti");
}

TEST(BilancinoRighe, DefaultPeriodRunsFromLastMonthToTheFirstOfTheMonthThreeAhead) {
    EXPECT_EQ(periodo_bilancino(QDate(2026, 5, 15)), std::make_pair(QDate(2026, 4, 1), QDate(2026, 8, 1)));
    EXPECT_EQ(periodo_bilancino(QDate(2026, 1, 15)), std::make_pair(QDate(2025, 12, 1), QDate(2026, 4, 1)));
    EXPECT_EQ(periodo_bilancino(QDate(2026, 10, 31)), std::make_pair(QDate(2026, 9, 1), QDate(2027, 1, 1)));
}

// --- Pages ------------------------------------------------------------------------------------------

class BilancinoPagine : public ::testing::Test {
protected:
    // 4080 twips at 140 a line: 29 lines a page.
    void SetUp() override { visore.setAltezzaPagina(4080); }

    void costruisci(std::vector<RegistrazioneReport> voci, bool per_capitoli = true) {
        RegistrazioniElenco elenco(std::move(voci));
        ASSERT_TRUE(scheda_bilancino(visore, elenco, per_capitoli));
    }

    QApplication& app = test::application();
    visore_pagine visore;
};

TEST_F(BilancinoPagine, GroupsCloseWithTheirPartialTotalsAndTheReportWithTotalsAndBalance) {
    const RegistrazioneReport affitto = voce({2026, 11, 5}, 100000, "D", "Casa", "Affitto");
    const RegistrazioneReport rimborso = voce({2026, 11, 9}, 30000, "A", "Casa", "Rimborso", "0");
    const RegistrazioneReport stipendio = voce({2026, 11, 27}, 2000000, "A", "Lavoro", "Stipendio");
    costruisci({affitto, rimborso, stipendio});
    EXPECT_EQ(righe(visore, 0),
              (QStringList{colonne({{1, "CAPITOLO : Casa"}}), bilancino(affitto), bilancino(rimborso), kVuota,
                           riga_parziale_bilancino(false, 100000, false),
                           riga_parziale_bilancino(true, 30000, true), kVuota,
                           colonne({{1, "CAPITOLO : Lavoro"}}), bilancino(stipendio), kVuota,
                           colonne({{12, "TOTALE PARZIALE "}, {39, "    2.000.000"}, {67, "A"}}), kVuota,
                           colonne({{12, "TOTALI"}, {39, "      100.000"}, {67, "D"}}),
                           colonne({{39, "    2.030.000"}, {67, "A"}}),
                           colonne({{12, "SALDO AVERE"}, {39, "    1.930.000"}, {67, "A"}})}));
    EXPECT_FALSE(visore.testo(0).endsWith("\r\n"));
    EXPECT_EQ(visore.num_pagine, 1);
}

TEST_F(BilancinoPagine, APageHoldsAGroupHeadingAndFourteenEntriesAndLaterPagesFourteen) {
    std::vector<RegistrazioneReport> voci;
    for (int i = 1; i <= 30; ++i)
        voci.push_back(voce({2026, 11, 5}, 10, "D", "Casa", QString("Spesa %1").arg(i)));
    costruisci(voci);
    QStringList prima{colonne({{1, "CAPITOLO : Casa"}})};
    QStringList seconda;
    for (int i = 0; i < 14; ++i) prima << bilancino(voci[size_t(i)]);
    for (int i = 14; i < 28; ++i) seconda << bilancino(voci[size_t(i)]);
    EXPECT_EQ(righe(visore, 0), prima);
    EXPECT_EQ(righe(visore, 1), seconda);
    EXPECT_EQ(righe(visore, 2),
              (QStringList{bilancino(voci[28]), bilancino(voci[29]), kVuota,
                           riga_parziale_bilancino(false, 300, false), kVuota,
                           riga_totale_bilancino(false, 300, false), riga_saldo_bilancino({300, 0})}));
    EXPECT_EQ(visore.num_pagine, 3);
}

TEST_F(BilancinoPagine, EntriesAllMarkedXLeaveTwoEmptyLinesAndAnEmptyBalance) {
    costruisci({voce({2026, 11, 5}, 10, "D", "Casa", "Luce", "1", {}, "X"),
                voce({2026, 11, 6}, 20, "A", "Casa", "Gas", "1", {}, "x")});
    EXPECT_EQ(righe(visore, 0), (QStringList{kVuota, kVuota, colonne({{12, "SALDO DARE"}, {67, "D"}})}));
}

TEST_F(BilancinoPagine, NamesDifferingInCaseAreOneGroupAndAnEntryWithoutOneStaysInTheGroupBefore) {
    const RegistrazioneReport a = voce({2026, 11, 5}, 10, "D", "Casa", "Luce");
    const RegistrazioneReport b = voce({2026, 11, 6}, 20, "D", "casa", "Gas");
    const RegistrazioneReport c = voce({2026, 11, 7}, 30, "D", "", "Varie");
    costruisci({a, b, c});
    EXPECT_EQ(righe(visore, 0).mid(0, 5), (QStringList{colonne({{1, "CAPITOLO : Casa"}}), bilancino(a),
                                                       bilancino(b), bilancino(c), kVuota}));
    EXPECT_EQ(righe(visore, 0)[5], riga_parziale_bilancino(false, 60, false));
}

// --- Print ------------------------------------------------------------------------------------------

class BilancinoStampa : public ::testing::Test {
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
    void stampa(std::vector<RegistrazioneReport> voci, bool per_capitoli = true) {
        RegistrazioniElenco elenco(std::move(voci));
        const IntestazioneBilancino h{false, "Anna", "Tutti i Movimenti", " dal 01-nov-2026 al 01-mar-2027"};
        ASSERT_TRUE(
            stampa_report("Bilancino di Verifica", [&] { stampa_bilancino(h, elenco, per_capitoli); }));
    }

    CapturedPrint printer;
    ScriptedDialogs dialogs;
    ScriptedMessages messages;
    ScriptedSound sounds;
};

TEST_F(BilancinoStampa, LinesPrintBehindTheirMarginsWithTheirEmptyLines) {
    const RegistrazioneReport affitto = voce({2026, 11, 5}, 100000, "D", "Casa", "Affitto");
    const RegistrazioneReport rimborso = voce({2026, 11, 9}, 30000, "A", "Casa", "Rimborso");
    const RegistrazioneReport stipendio = voce({2026, 11, 27}, 2000000, "A", "Lavoro", "Stipendio");
    stampa({affitto, rimborso, stipendio});
    ASSERT_EQ(printer.jobs.size(), 1u);
    ASSERT_EQ(printer.jobs[0].pages.size(), 1u);
    const PrintedPage& pagina = printer.jobs[0].pages[0];
    const QString t(23, ' ');
    const QString m(7, ' ');
    EXPECT_EQ(pagina.texts(),
              (QStringList{" ",
                           QString(90, ' ') + QString("Stampato  21/12/2026").leftJustified(80),
                           t + "BILANCINO DI VERIFICA",
                           t + "di Anna",
                           "",
                           t + "Tutti i Movimenti dal 01-nov-2026 al 01-mar-2027",
                           "",
                           kIntestazioneStampaBilancino,
                           "",
                           m + colonne({{1, "CAPITOLO : Casa"}}),
                           "",
                           m + bilancino(affitto),
                           m + bilancino(rimborso),
                           riga_parziale_stampa(false, 100000, false),
                           "",
                           riga_parziale_stampa(true, 30000, true),
                           "",
                           m + colonne({{1, "CAPITOLO : Lavoro"}}),
                           "",
                           m + bilancino(stipendio),
                           riga_parziale_stampa(true, 2000000, false),
                           "",
                           "",
                           riga_totale_spese_stampa(100000),
                           m + riga_totale_bilancino(true, 2030000, true),
                           "",
                           m + riga_saldo_bilancino({100000, 2030000})}));
    EXPECT_EQ(pagina.lines[2].font, (PrintFont{"Times New Roman", 12, true}));
    EXPECT_EQ(pagina.lines[7].font, (PrintFont{"Courier", 12, true}));
    EXPECT_EQ(pagina.lines[9].font, (PrintFont{"Courier", 12, true}));
    EXPECT_EQ(pagina.lines[11].font, (PrintFont{"Courier", 12, false}));
}

TEST_F(BilancinoStampa, AnEmptyReportPrintsItsHeadingsAndTheLineSayingSo) {
    stampa({});
    const QStringList righe = printer.jobs.at(0).pages.at(0).texts();
    EXPECT_EQ(righe.last(), "       Non esistono REGISTRAZIONI CONTABILI nel periodo indicato");
    EXPECT_FALSE(righe.contains(kIntestazioneStampaBilancino));
}

// --- The window ---------------------------------------------------------------------------------------

class Bilancino : public Ledger {
protected:
    void dati() {
        holder(1, "Anna");
        holder(2, "Bruno");
        settings(1, 2);
        chart("Casa", "c");
        chart("Lavoro", "c");
        chart("Affitto", "v");
        chart("Stipendio", "v");
        entry(QDate(2026, 11, 5), 100000, "D", "Casa", "Affitto", "1", 1);
        entry(QDate(2026, 11, 27), 2000000, "A", "Lavoro", "Stipendio", "1", 1);
        entry(QDate(2026, 12, 2), 50000, "D", "Casa", "Affitto", "0", 1, "", 20000);
        entry(QDate(2026, 12, 3), 70000, "D", "Casa", "Affitto", "1", 2);
        entry(QDate(2026, 12, 4), 80000, "D", "Casa", "Riservato", "1", 9999);
        entry(QDate(2026, 10, 31), 1000, "D", "Casa", "Prima", "1", 1);
    }
    prtbook1& apri() {
        Home& home = openJournal();
        home.Toolbar1_ButtonClick("bilancino");
        auto* finestra = window->findChild<prtbook1*>("prtbook1");
        EXPECT_NE(finestra, nullptr);
        return *finestra;
    }
    static QString testo(prtbook1& b) { return b.visore().testo(0); }
    static void invio(QWidget* widget) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
    }
};

TEST_F(Bilancino, TheLedgersButtonOpensItOnTheDefaultPeriodByChapter) {
    dati();
    Home& home = openJournal();
    home.Toolbar1_ButtonClick("bilancino");
    auto* b = window->findChild<prtbook1*>("prtbook1");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->windowTitle(), "Bilancino di Verifica");
    EXPECT_TRUE(home.isHidden());
    EXPECT_EQ(b->pnl_dadata->text(), "01-nov-2026");
    EXPECT_EQ(b->pnl_adata->text(), "01-mar-2027");
    EXPECT_EQ(stato().mese_cor, 3);
    EXPECT_EQ(stato().anno_cor, 2027);
    EXPECT_EQ(items(b->vox), (QStringList{"Casa", "Lavoro"}));
    EXPECT_EQ(b->vox->currentText(), "");
    visore_pagine& v = b->visore();
    EXPECT_EQ(v.Prt_Titolo()->text(), "BILANCINO DI VERIFICA");
    EXPECT_EQ(v.Prt_test1()->text(), " di Anna ");
    EXPECT_EQ(v.Prt_test2()->text(), "Tutti i Movimenti dal 01-nov-2026 al 01-mar-2027");
    EXPECT_EQ(v.Prt_test3()->text(), "DATA       VOCE                             IMPORTO       RESIDUO S");
    EXPECT_EQ(righe(v, 0).mid(0, 3),
              (QStringList{colonne({{1, "CAPITOLO : Casa"}}),
                           bilancino(voce({2026, 11, 5}, 100000, "D", "Casa", "Affitto")),
                           bilancino(voce({2026, 12, 2}, 50000, "D", "Casa", "Affitto", "0", 20000))}));
    EXPECT_TRUE(testo(*b).endsWith(colonne({{12, "SALDO AVERE"}, {39, "    1.850.000"}, {67, "A"}})));
    b->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(home.isHidden());
}

TEST_F(Bilancino, AnEmptyPeriodAtTheOpeningSaysSoOverAnEmptyPage) {
    holder(1, "Anna");
    settings(1, 1);
    prtbook1& b = apri();
    EXPECT_EQ(messages.last().text, "Non esistono REGISTRAZIONI CONTABILI nel periodo indicato");
    EXPECT_EQ(messages.last().style, msg::Critical);
    EXPECT_EQ(messages.last().title, " Attenzione : Anna");
    EXPECT_EQ(testo(b), "");
    EXPECT_EQ(b.visore().Prt_page()->text(), "Pagina  1/ 1");
}

TEST_F(Bilancino, AFilterFindingNothingKeepsThePagesAndThePrintSaysThereAreNone) {
    holder(1, "Anna");
    settings(1, 1);
    entry(QDate(2026, 11, 5), 100000, "D", "Casa", "Affitto", "1", 1);
    prtbook1& b = apri();
    const QString prima = testo(b);
    b.fattono->click();
    EXPECT_EQ(messages.last().text, QString::fromUtf8("Il Bilancino di Verifica è vuoto!"));
    EXPECT_EQ(messages.last().title, " Attenzione : Fine della procedura");
    EXPECT_EQ(testo(b), prima);
    EXPECT_EQ(b.visore().Prt_test2()->text(), "Tutti i Movimenti dal 01-nov-2026 al 01-mar-2027");
    CapturedPrint printer;
    ScriptedDialogs dialogs;
    b.MBil_Print->trigger();
    const QStringList stampate = printer.jobs.at(0).pages.at(0).texts();
    EXPECT_TRUE(stampate.contains(QString(23, ' ') + "Tutti gli Impegni dal 01-nov-2026 al 01-mar-2027"));
    EXPECT_EQ(stampate.last(), "       Non esistono REGISTRAZIONI CONTABILI nel periodo indicato");
}

TEST_F(Bilancino, StateBoxesAndTheirMenuItemsSelectSettledOrPendingEntries) {
    dati();
    prtbook1& b = apri();
    b.fattosi->click();
    EXPECT_EQ(b.visore().Prt_test2()->text(), "Tutte le Partite Saldate dal 01-nov-2026 al 01-mar-2027");
    EXPECT_FALSE(testo(b).contains("!"));
    b.fattosi->click();
    b.fattono->click();
    EXPECT_EQ(b.testo_selezione(), "Tutti gli Impegni");
    EXPECT_TRUE(testo(b).contains(bilancino(voce({2026, 12, 2}, 50000, "D", "Casa", "Affitto", "0", 20000))));
    EXPECT_FALSE(testo(b).contains("Stipendio"));
    // The menu item runs the box's handler and leaves the box as it is.
    b.MCons->trigger();
    EXPECT_FALSE(b.fattosi->isChecked());
    EXPECT_EQ(b.testo_selezione(), "Tutti gli Impegni");
    // Enter on "Saldato" rebuilds and leaves the selection's text.
    b.fattosi->setChecked(true);
    invio(b.fattosi);
    EXPECT_EQ(b.testo_selezione(), "Tutti gli Impegni");
    EXPECT_TRUE(testo(b).contains("Stipendio"));
}

TEST_F(Bilancino, GroupingByItemListsTheItemsAndShowsEachEntrysChapter) {
    dati();
    prtbook1& b = apri();
    choose(b.vox, "Lavoro");
    EXPECT_FALSE(testo(b).contains("CAPITOLO : Casa"));
    b.SelCmd->click();
    EXPECT_EQ(b.SelCmd->text(), "Voce");
    EXPECT_EQ(b.MCap_order->text(), "... per Voci");
    EXPECT_TRUE(b.MCap_order->isChecked());
    EXPECT_FALSE(b.per_capitoli());
    EXPECT_EQ(items(b.vox), (QStringList{"Affitto", "Stipendio"}));
    // The toggle empties the selector: every item is reported.
    EXPECT_EQ(b.vox->currentText(), "");
    EXPECT_EQ(b.visore().Prt_test3()->text(),
              "DATA       CAPITOLO                         IMPORTO       RESIDUO S");
    EXPECT_EQ(righe(b.visore(), 0).mid(0, 2),
              (QStringList{colonne({{1, "VOCE : Affitto"}}),
                           bilancino(voce({2026, 11, 5}, 100000, "D", "Casa", "Affitto"), false)}));
    EXPECT_TRUE(testo(b).contains("VOCE : Stipendio"));
    b.MCap_order->trigger();
    EXPECT_EQ(b.SelCmd->text(), "Capitolo");
    EXPECT_EQ(b.MCap_order->text(), "... per Capitoli");
    EXPECT_TRUE(testo(b).startsWith(colonne({{1, "CAPITOLO : Casa"}})));
}

TEST_F(Bilancino, EnterOnAnEmptyHolderCoversEveryHolderButTheReservedAndOnANameDoesNothing) {
    dati();
    prtbook1& b = apri();
    const QString uno = testo(b);
    b.Titolare->setEditText("Bruno");
    invio(b.Titolare->lineEdit());
    EXPECT_EQ(testo(b), uno);
    EXPECT_EQ(stato().consolidato, 0);
    b.Titolare->setEditText("");
    invio(b.Titolare->lineEdit());
    EXPECT_EQ(stato().consolidato, 1);
    EXPECT_EQ(b.visore().Prt_test1()->text(), " CONSOLIDATO FAMILIARE ");
    EXPECT_TRUE(testo(b).contains(bilancino(voce({2026, 12, 3}, 70000, "D", "Casa", "Affitto"))));
    EXPECT_FALSE(testo(b).contains("Riservato"));
    choose(b.Titolare, "Bruno");
    EXPECT_EQ(stato().consolidato, 0);
    EXPECT_EQ(rows("select tit from tr9fig"), QStringList{"2"});
    EXPECT_EQ(b.visore().Prt_test1()->text(), " di Bruno ");
}

TEST_F(Bilancino, AHolderPickedInTheLedgerWithoutBeingKeptNamesTheReportBuiltForHim) {
    dati();
    settings(0, 2);
    Home& home = openJournal();
    choose(home.Titolare, "Bruno");
    ASSERT_EQ(rows("select tit from tr9fig"), QStringList{"0"});
    home.Toolbar1_ButtonClick("bilancino");
    auto* b = window->findChild<prtbook1*>("prtbook1");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Titolare->currentText(), "Bruno");
    EXPECT_EQ(b->visore().Prt_test1()->text(), " di Bruno ");
    EXPECT_TRUE(testo(*b).contains(bilancino(voce({2026, 12, 3}, 70000, "D", "Casa", "Affitto"))));
    EXPECT_FALSE(testo(*b).contains(bilancino(voce({2026, 11, 5}, 100000, "D", "Casa", "Affitto"))));
}

}  // namespace
}  // namespace vestaro::test
