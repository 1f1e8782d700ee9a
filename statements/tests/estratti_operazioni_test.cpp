#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAreaSeries>
#include <QChart>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPointer>

#include "app/date_picker.h"
#include "statements/PrtBanco.h"
#include "statements/PrtCards.h"
#include "statements/PrtCassa.h"
#include "statements/estratto_operazioni.h"
#include "statements/graph1.h"
#include "statements/tests/estratti_fixture.h"

namespace vestaro {
namespace {

QDate d(int y, int m, int g) { return QDate(y, m, g); }

QString coda(QString s) {
    while (s.endsWith(QLatin1Char(' '))) s.chop(1);
    return s;
}

TEST(RigheOperazioni, ColumnsOfTheThreeStatements) {
    const Operazione banco{d(2026, 9, 5), d(2026, 9, 6), 125000, {}, "ric. 0001", "Supermercato", {}};
    // Screen: value date in 10-17, amount in 19-30, reference from 32, note from 48.
    EXPECT_EQ(coda(riga_banco(banco, Supporto::Schermo)),
              "05/09/26 06/09/26      125.000 ric. 0001       Supermercato");
    // Print: value date in 11-18, amount in 21-32, reference from 34, note from 51.
    EXPECT_EQ(coda(riga_banco(banco, Supporto::Stampa)),
              "05/09/26  06/09/26       125.000 ric. 0001        Supermercato");
    const Operazione carta{d(2026, 9, 5), {}, 80000, 2500, "Ristorante da Mario e figli al mare", "R-77", {}};
    EXPECT_EQ(coda(riga_carta(carta)), "05/09/26 Ristorante da Mario e fig       80.000    2.500 R-77");
    const Operazione cassa{d(2026, 9, 5), {}, 15000, {}, "Spesa al mercato del sabato mattina", {}, "D"};
    EXPECT_EQ(coda(riga_cassa(cassa)), "05/09/26       15.000  D  Spesa al mercato del saba");
    // An amount of 0 and Null fields leave their columns blank.
    EXPECT_EQ(coda(riga_banco({d(2026, 9, 5), {}, 0, {}, {}, {}, {}}, Supporto::Schermo)), "05/09/26");
}

TEST(RigheOperazioni, FigureThatDoesNotFitIsStarsNotCut) {
    // Regression: a fee of ten million kept its first eight characters and read as 10.000.00.
    const Operazione carta{d(2026, 9, 5), {}, 80000, 10000000, "Viaggio", "R-1", {}};
    EXPECT_EQ(riga_carta(carta).mid(48, 8), "********");
}

TEST(RigheOperazioni, TotalsLines) {
    EXPECT_EQ(coda(totali_banco(0, Supporto::Schermo)), "Totali" + QString(23, ' ') + "0");
    EXPECT_EQ(coda(totali_banco(125000, Supporto::Stampa)), "Totali" + QString(19, ' ') + "125.000");
    EXPECT_EQ(coda(totali_carta(80000, 0)), "Totali" + QString(35, ' ') + "80.000        0");
    EXPECT_EQ(coda(totali_cassa(0)), "Totali" + QString(14, ' ') + "0  D");
    EXPECT_EQ(coda(totali_cassa(-5000)), "Totali" + QString(10, ' ') + "5.000  D");
    EXPECT_EQ(coda(totali_cassa(5000)), "Totali" + QString(10, ' ') + "5.000  A");
}

TEST(RigheOperazioni, APageHoldsOneRowLessThanItsLines) {
    test::application();
    // 4185 twips at 160 a line: 26 lines, so 25 rows to a page.
    const auto pagine = [](int righe) {
        auto visore = std::make_unique<visore_pagine>();
        visore->setAltezzaPagina(4185);
        QStringList lines;
        for (int i = 1; i <= righe; ++i) lines << QString("riga %1").arg(i);
        pagine_operazioni(*visore, 160, lines, "Totali");
        return visore;
    };
    const auto ventiquattro = pagine(24);
    EXPECT_EQ(ventiquattro->num_pagine, 1);
    EXPECT_TRUE(ventiquattro->testo(0).endsWith("riga 24\r\n" + QString(80, ' ') + "\r\nTotali"));
    const auto venticinque = pagine(25);
    EXPECT_EQ(venticinque->num_pagine, 2);
    EXPECT_TRUE(venticinque->testo(0).endsWith("riga 25"));
    EXPECT_EQ(venticinque->testo(1), QString(80, ' ') + "\r\nTotali");
    EXPECT_EQ(venticinque->Prt_page()->text(), "Pagina  1/ 2");
}

// --- The windows -------------------------------------------------------------------------------------

class Operazioni : public test::Estratti {
protected:
    void carte() {
        account("IT001", "Mario Rossi", "Banca Uno");
        append(data::kInfobanFile, {"B-100", "IT001", {}, {}});
        append(data::kInfocardFile, {"C-200", "IT001", {}, {}, {}});
        lastChoice(data::kTr9figNumbanco, "B-100");
        lastChoice(data::kTr9figNumcard, "C-200");
        // The money-flows window's period: 1 September to 21 December 2026.
        movement("IT001", d(2026, 9, 1), d(2026, 9, 2), "BANCOMAT", 50000, "D", "ric. 1", "Benzina");
        movement("IT001", d(2026, 12, 21), d(2026, 12, 21), "BANCOMAT", 70000, "D", "ric. 2");
        movement("IT001", d(2026, 10, 1), d(2026, 10, 1), "Assegno", 999000, "D");
        movement("IT001", d(2026, 8, 31), d(2026, 8, 31), "BANCOMAT", 1000, "D");
        append(data::kCardsFile, {"C-200", d(2026, 10, 3), "Ristorante", 80000.0, 2500.0, "R-1", {}});
        append(data::kCardsFile, {"C-200", d(2026, 9, 10), "Libri", 40000.0, 0.0, "R-2", {}});
    }
    void cassa() {
        append(data::kTitcostoFile, {1.0, "Mario"});
        append(data::kTitcostoFile, {2.0, "Anna"});
        const auto t = dbase::DbfTable::open(table(data::kTr9figFile));
        t->update(1, {{data::kTr9figTit, 2.0}});
        t->flush();
        append(data::kCassaFile, {2.0, d(2026, 9, 5), "Stipendio", "A", 300000.0, {}});
        append(data::kCassaFile, {2.0, d(2026, 11, 5), "Spesa", "D", 120000.0, {}});
        append(data::kCassaFile, {2.0, d(2026, 10, 5), "Regalo", {}, 30000.0, {}});
        append(data::kCassaFile, {1.0, d(2026, 10, 5), "Altro titolare", "A", 5.0, {}});
    }
};

TEST_F(Operazioni, EmptyRegistryRefusesEachWindowWithItsMessage) {
    flussi().show();
    struct Caso {
        const char* nome;
        const char* testo;
        int stile;
        const char* suono;
    };
    const Caso casi[] = {
        {"PrtBanco", "Non esistono Tessere Bancomat aperte!", msg::Information, "MsgInfo"},
        {"PrtCards", "Non esistono carte di credito aperte!", msg::Exclamation, "MsgInfo"},
        {"PrtCassa", "Non esistono titolari di cassa registrati!", msg::Critical, "Soundba"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        sounds.played.clear();
        EXPECT_EQ(apri_collegata(c.nome, flussi()), nullptr);
        EXPECT_EQ(messages.last().text, c.testo);
        EXPECT_EQ(messages.last().style, c.stile);
        EXPECT_EQ(messages.last().title, " Attenzione : Procedura annullata");
        EXPECT_TRUE(soundNames().contains(c.suono));
        EXPECT_FALSE(flussi().isHidden());
    }
}

TEST_F(Operazioni, DebitCardStatementListsTheCardsPaymentsOfThePeriodWithItsHeadings) {
    carte();
    auto* w = apri<PrtBanco>("PrtBanco");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->scelta->currentText(), "B-100");
    EXPECT_EQ(w->pnl_dadata->text(), "01-set-2026");
    const QStringList righe = pageLines(w->visore());
    EXPECT_EQ(righe, (QStringList{"01/09/26 02/09/26       50.000 ric. 1          Benzina",
                                  "21/12/26 21/12/26       70.000 ric. 2", "",
                                  "Totali" + QString(17, ' ') + "120.000"}));
    EXPECT_EQ(w->visore().Prt_Titolo()->text(),
              "Estratto delle Operazioni effettuate nel periodo 01-set-2026 - 21-dic-2026");
    EXPECT_EQ(w->visore().Prt_test1()->text(), " BANCOMAT B-100 - C/C IT001 di Mario Rossi ");
    EXPECT_EQ(w->visore().Prt_test2()->text(), "BANCA Banca Uno  ABI 01234  CAB 56789");
    EXPECT_TRUE(flussi().isHidden());
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(flussi().isHidden());
}

TEST_F(Operazioni, DebitCardPrintTwoCopiesEachWithItsTitlesRowsAndTotals) {
    carte();
    test::CapturedPrint printer;
    test::ScriptedDialogs dialogs;
    dialogs.print(2);
    auto* w = apri<PrtBanco>("PrtBanco");
    ASSERT_NE(w, nullptr);
    w->visore().Comand(1)->click();
    ASSERT_EQ(printer.jobs.size(), 2u);
    for (size_t copia = 0; copia < 2; ++copia) {
        QStringList testi;
        for (const QString& t : printer.jobs[copia].pages[0].texts()) testi << coda(t);
        SCOPED_TRACE(testi.join('\n').toStdString());
        EXPECT_TRUE(testi.contains(QString(15, ' ') + "Tessera BANCOMAT B-100"));
        EXPECT_TRUE(testi.contains(QString(20, ' ') + "C/C IT001  di Mario Rossi"));
        EXPECT_TRUE(testi.contains(QString(20, ' ') + "BANCA Banca Uno  ABI 01234  CAB 56789"));
        EXPECT_TRUE(testi.contains(QString(7, ' ') + "DATA     VALUTA        IMPORTO RIFERIMENTI     NOTE"));
        EXPECT_TRUE(testi.contains(QString(7, ' ') + "01/09/26  02/09/26" + QString(8, ' ') +
                                   "50.000 ric. 1" + QString(11, ' ') + "Benzina"));
        EXPECT_EQ(testi.last(), QString(7, ' ') + "Totali" + QString(19, ' ') + "120.000");
        // The line holding one blank opens the first copy only.
        EXPECT_EQ(testi.first().isEmpty(), copia == 0);
    }
    EXPECT_DOUBLE_EQ(w->totali().importo, 120000);
}

TEST_F(Operazioni, CreditCardNotRegisteredSelectsNothingAndShowsNoMessage) {
    carte();
    lastChoice(data::kTr9figNumcard, "C-999");
    auto* w = apri<PrtCards>("PrtCards");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->scelta->currentIndex(), -1);
    EXPECT_EQ(w->visore().Prt_test1()->text(), "");
    EXPECT_EQ(w->visore().testo(0), "");
    EXPECT_TRUE(messages.shown().empty());
    // A choice builds the card's statement, oldest first, fees apart.
    w->scelta->setCurrentIndex(w->scelta->findText("C-200"));
    emit w->scelta->activated(w->scelta->currentIndex());
    EXPECT_EQ(pageLines(w->visore()),
              (QStringList{"10/09/26 Libri" + QString(27, ' ') + "40.000" + QString(10, ' ') + "R-2",
                           "03/10/26 Ristorante" + QString(22, ' ') + "80.000    2.500 R-1", "",
                           "Totali" + QString(34, ' ') + "120.000    2.500"}));
}

TEST_F(Operazioni, PeriodWithoutOperationsEmptiesThePageAndNamesTheCard) {
    carte();
    auto* w = apri<PrtCards>("PrtCards");
    ASSERT_NE(w, nullptr);
    w->pnl_dadata->setDate(d(2026, 11, 1));
    w->periodo_cambiato();
    EXPECT_EQ(messages.last().text, "Nessuna operazione è stata effettuata nel periodo indicato");
    EXPECT_EQ(messages.last().style, msg::Critical);
    EXPECT_EQ(messages.last().title, "ATTENZIONE : Carta N° C-200");
    EXPECT_EQ(w->visore().testo(0), "");
}

TEST_F(Operazioni, CashStatementNewestFirstWithItsBalanceAndItsChart) {
    cassa();
    auto* w = apri<PrtCassa>("PrtCassa");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->scelta->currentText(), "Anna");
    EXPECT_EQ(stato().tit_grafico, 2);
    EXPECT_EQ(
        pageLines(w->visore()),
        (QStringList{"05/11/26      120.000  D  Spesa", "05/10/26       30.000     Regalo",
                     "05/09/26      300.000  A  Stipendio", "", "Totali" + QString(8, ' ') + "150.000  A"}));
    EXPECT_EQ(w->visore().Prt_test1()->text(), " CASSA CONTANTE di Anna ");
    EXPECT_EQ(w->visore().Prt_test2()->text(), "");

    w->visore().Comand(2)->click();
    QPointer<graph1> chart;
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* g = qobject_cast<graph1*>(widget)) chart = g;
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->windowTitle(), "Situazione di CASSA CONTANTE al 21-dic-2026");
    EXPECT_TRUE(w->isHidden());
    // January to December 2026: each point the cash on hand at the end of its month, counted from
    // the income ("A") and the expenses ("D"); the row without a direction is neither.
    EXPECT_EQ(chart->etichette().first(), "Gen");
    const std::array<double, 12> attesi{0, 0, 0, 0, 0, 0, 0, 0, 300000, 300000, 180000, 180000};
    EXPECT_EQ(chart->punti().punti, attesi);
    EXPECT_EQ(chart->legenda(), "Esistenza L. 180.000");
    chart->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w->isHidden());
}

}  // namespace
}  // namespace vestaro
