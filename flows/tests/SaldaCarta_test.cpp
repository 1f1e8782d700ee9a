#include "flows/SaldaCarta.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "app/date_picker.h"
#include "app/table_handles.h"
#include "flows/tests/flows_fixture.h"
#include "platform/dbase/db_error.h"
#include "tests/support/captured_print.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/user_input.h"

namespace vestaro::test {
namespace {

const QString kConto = QStringLiteral("IT001");
const QString kCarta = QStringLiteral("4000");

class Settlement : public Flows {
protected:
    void SetUp() override {
        Flows::SetUp();
        account(kConto);
        card(kCarta, kConto);
        settings({{data::kTr9figNumcard, kCarta}});
    }

    void card(const QString& numcard, const QString& conto) const {
        append(data::kInfocardFile, {numcard, conto, QVariant(), QVariant(), QVariant()});
    }
    void operation(const QString& numcard, const QDate& day, const QString& desc, double importo,
                   double spese, const QString& rif) const {
        append(data::kCardsFile, {numcard, day, desc, importo, spese, rif, QVariant()});
    }

    // Opens the dialog from the window's menu, hands it to work, and waits for it to close.
    void settle(const std::function<void(SaldaCarta&)>& work) {
        assegni& w = open();
        w.MCarta_Click();
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<SaldaCarta*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            seen = true;
            work(*dialog);
            if (dialog->isVisible()) dialog->mov_Click(2);
        });
        w.menuItem("MSaldo_carta")->trigger();
        EXPECT_TRUE(seen);
    }
    static int lineOf(const QListWidget* list, const QString& rif) {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().trimmed().endsWith(rif)) return i;
        return -1;
    }

    ScriptedDialogs dialogs;
    CapturedPrint printer;
};

// Regression: the dialog's hint bar lay over its totals. A hint shows beside the button the pointer
// is over, covers neither the totals nor the dates nor the other buttons, and goes when the pointer
// leaves.
TEST_F(Settlement, TheButtonsHintsLeaveTheTotalsInView) {
    operation(kCarta, QDate(2026, 11, 1), "Libri", 50000, 0, "R1");
    settle([&](SaldaCarta& d) {
        d.Carta_op_list_Click(lineOf(d.Carta_op_list, "R1"));
        const auto onScreen = [](const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
        for (size_t i = 0; i < d.mov.size(); ++i) {
            SCOPED_TRACE(i);
            pointAt(d.mov[i]);
            ASSERT_TRUE(d.ipertesto->isVisible());
            for (const QWidget* other : std::initializer_list<const QWidget*>{
                     d.Saldo_rip, d.spese_rip, d.pnl_datareg, d.pnl_dataval, d.mov[0], d.mov[1], d.mov[2]})
                EXPECT_FALSE(onScreen(other).intersects(onScreen(d.ipertesto)))
                    << other->objectName().toStdString();
        }
        pointAt(d.Carta_op_list);
        EXPECT_FALSE(d.ipertesto->isVisible());
    });
}

TEST(CardLines, ListAndPrintedLinesKeepTheirColumns) {
    const OperazioneCarta o{7,
                            QDate(2026, 11, 3),
                            QStringLiteral("Ristorante del Porto Vecchio"),
                            1250000.0,
                            2500.0,
                            QStringLiteral("RIC-2026-000123456")};
    EXPECT_EQ(riga_lista_carta(o), "03/11/26 Ristorante del Por    1250000   2500 RIC-2026-000123");
    EXPECT_EQ(riga_lista_carta(o).size(), 61);
    EXPECT_EQ(riga_stampa_carta(o),
              QString("03/11/26 Ristorante del Porto Vecc    1.250.000    2.500 RIC-2026-000123")
                  .leftJustified(80));
    // Null fields leave their columns blank; a figure too wide for its column is never cut.
    const OperazioneCarta empty{8, QDate(2026, 11, 4), QString(), QVariant(), 12345678.0, QString()};
    EXPECT_EQ(riga_lista_carta(empty), QString("04/11/26") + QString(31, ' ') + "******" + QString(16, ' '));
    EXPECT_EQ(riga_totali_carta(1252500, 0), "Totali" + QString(29, ' ') + "   1.252.500" + "        0");
}

TEST_F(Settlement, ThePickedOperationsAreChargedWithTheirFeesAndOnlyTheyAreRemoved) {
    operation(kCarta, QDate(2026, 11, 1), "Libri", 50000, 0, "R1");
    operation(kCarta, QDate(2026, 11, 2), "Benzina", 80000, 1500, "R2");
    operation(kCarta, QDate(2026, 11, 3), "Cena", 120000, 0, "R3");
    settle([&](SaldaCarta& d) {
        EXPECT_EQ(d.windowTitle(), "Addebito in c/c");
        EXPECT_EQ(d.Carta_add->currentText(), kCarta) << "the last card shown is chosen";
        EXPECT_EQ(d.cc_lab->text(), kConto);
        EXPECT_EQ(d.Tit_lab->text(), "Rossi Mario");
        ASSERT_EQ(d.Carta_op_list->count(), 3);
        EXPECT_TRUE(d.Saldo_rip->text().isEmpty());
        d.Carta_op_list_Click(lineOf(d.Carta_op_list, "R3"));
        d.Carta_op_list_Click(lineOf(d.Carta_op_list, "R1"));
        d.Carta_op_list_Click(lineOf(d.Carta_op_list, "R2"));
        EXPECT_EQ(d.Saldo_rip->text(), "L. 250.000");
        EXPECT_EQ(d.spese_rip->text(), "L. 1.500");
        // R1 goes back.
        d.carta_op_add->item(lineOf(d.carta_op_add, "R1"))->setSelected(true);
        d.carta_op_add_Click();
        EXPECT_EQ(d.Carta_op_list->count(), 1);
        EXPECT_EQ(d.Saldo_rip->text(), "L. 200.000");
        d.pnl_dataval->setDate(QDate(2026, 12, 15));
        d.mov_Click(1);
    });
    EXPECT_EQ(
        messages.last().text,
        "L'operazione di riporto a saldo della Carta di Credito n° 4000 è stata effettuata con addebito in "
        "conto corrente n° IT001 al lordo delle spese.");
    EXPECT_EQ(rows("select * from t96mov"),
              (QStringList{"IT001|2026-12-21|2026-12-15|Saldo Carta di Credito|200000|D|Ric. N°|-|-|-",
                           "IT001|2026-12-21|2026-12-15|Spese Carta di Credito|1500|D|Ric. N°|-|-|-"}));
    EXPECT_EQ(rows("select rif from cards"), QStringList{"R1"});
}

// Regression: the removal matched the card and the reference, so of two operations sharing a
// reference the first was removed whichever was picked.
TEST_F(Settlement, OfTwoOperationsWithTheSameReferenceOnlyThePickedOneGoes) {
    operation(kCarta, QDate(2026, 11, 1), "Libri", 50000, 0, "R1");
    operation(kCarta, QDate(2026, 11, 2), "Cena", 70000, 0, "R1");
    settle([&](SaldaCarta& d) {
        ASSERT_EQ(d.Carta_op_list->count(), 2);
        d.Carta_op_list_Click(1);
        d.mov_Click(1);
    });
    EXPECT_EQ(rows("select desc from cards"), QStringList{"Libri"});
    EXPECT_EQ(rows("select causale, importo from t96mov"), QStringList{"Saldo Carta di Credito|70000"})
        << "no fees: one row";
}

TEST_F(Settlement, RefusedChargesWriteNothing) {
    operation(kCarta, QDate(2026, 11, 1), "Libri", 50000, 0, "R1");
    operation(QStringLiteral("5000"), QDate(2026, 11, 1), "Cena", 9000, 0, "R9");
    card(QStringLiteral("5000"), QStringLiteral("IT999"));
    settle([&](SaldaCarta& d) {
        d.mov_Click(1);
        EXPECT_EQ(messages.last().text, "il saldo a riportare è nullo");
        EXPECT_EQ(messages.last().title, " Attenzione : Procedura annullata");
        EXPECT_EQ(messages.last().style, msg::Critical);
        d.Carta_op_list_Click(0);
        choose(d.Carta_add, QStringLiteral("5000"));
        EXPECT_EQ(d.carta_op_add->count(), 0) << "another card empties the picked list";
        EXPECT_TRUE(d.Saldo_rip->text().isEmpty());
        EXPECT_EQ(d.cc_lab->text(), "IT999");
        EXPECT_TRUE(d.Tit_lab->text().isEmpty());
        d.Carta_op_list_Click(0);
        d.mov_Click(1);
        EXPECT_EQ(messages.last().text, "Conto Corrente di addebito mancante o non registrato");
        EXPECT_TRUE(d.isVisible());
    });
    EXPECT_TRUE(rows("select * from t96mov").isEmpty());
    EXPECT_EQ(rows("select rif from cards").size(), 2);
}

TEST_F(Settlement, ACardWhoseLookUpFailsKeepsNoAccountOfTheCardChosenBefore) {
    // Regression: the labels kept the account of the card chosen before, and the charge went to it.
    account(QStringLiteral("IT002"), QStringLiteral("Bianchi Anna"));
    card(QStringLiteral("5000"), QStringLiteral("IT002"));
    operation(QStringLiteral("5000"), QDate(2026, 11, 1), "Cena", 9000, 0, "R9");
    settle([&](SaldaCarta& d) {
        ASSERT_EQ(d.cc_lab->text(), kConto);
        tabelle().db_infocard->close();
        ASSERT_TRUE(QFile::remove(table(data::kInfocardFile)));
        ASSERT_TRUE(QDir().mkdir(table(data::kInfocardFile)));
        apri_connessione(tabelle().db_infocard);
        const qsizetype before = messages.shown().size();
        choose(d.Carta_add, QStringLiteral("5000"));
        EXPECT_TRUE(d.cc_lab->text().isEmpty());
        EXPECT_TRUE(d.Tit_lab->text().isEmpty());
        ASSERT_GT(messages.shown().size(), before);
        EXPECT_EQ(messages.shown()[size_t(before)].style, msg::Critical);
        EXPECT_TRUE(messages.shown()[size_t(before)].text.contains("infocard", Qt::CaseInsensitive));
        d.Carta_op_list_Click(0);
        d.mov_Click(1);
        EXPECT_EQ(messages.last().text, "Conto Corrente di addebito mancante o non registrato");
    });
    EXPECT_TRUE(rows("select * from t96mov").isEmpty());
    EXPECT_EQ(rows("select rif from cards").size(), 1);
}

TEST_F(Settlement, AFailingWriteLeavesTheAccountAndTheCardAsTheyWere) {
    operation(kCarta, QDate(2026, 11, 1), "Libri", 50000, 100, "R1");
    open();
    const TableHandles& t = tabelle();
    // The second operation's record was never there: the whole charge is undone.
    AddebitoCarta charge{kConto, QDate(2026, 12, 1), QDate(2026, 12, 1), 50000, 100, {1, 99}};
    EXPECT_THROW(addebita_carta(t.db_t96mov, t.db_cards, charge), dbase::DbError);
    EXPECT_TRUE(rows("select * from t96mov").isEmpty());
    EXPECT_EQ(rows("select rif from cards"), QStringList{"R1"});
}

TEST_F(Settlement, TheTickListPrintsEveryOperationOfTheCardWithTotals) {
    operation(kCarta, QDate(2026, 11, 1), "Libri", 50000, 0, "R1");
    operation(kCarta, QDate(2026, 11, 2), "Benzina", 80000, 1500, "R2");
    settle([&](SaldaCarta& d) {
        d.Carta_op_list_Click(0);
        messages.answer(msg::No);
        d.mov_Click(0);
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(printer.jobs.empty());
        messages.answer(msg::Yes);
        d.mov_Click(0);
    });
    EXPECT_EQ(messages.shown()[1].title, " Spunta delle operazioni effettuate");
    ASSERT_EQ(printer.jobs.size(), 1u);
    const QStringList lines = printer.jobs[0].pages[0].texts();
    const auto indented = [](int blanks, const QString& text) {
        return QString(blanks, ' ') + text.leftJustified(80);
    };
    EXPECT_TRUE(lines.contains(indented(30, "CARTA di CREDITO 4000"))) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains(indented(40, "Addebito in c/c n°IT001  di Rossi Mario")));
    EXPECT_TRUE(
        lines.contains(indented(7, "DATA    CAUSALE                      IMPORTO   SPESE RIFERIMENTI")));
    EXPECT_TRUE(lines.contains(QString(7, ' ') +
                               riga_stampa_carta({0, QDate(2026, 11, 1), "Libri", 50000.0, 0.0, "R1"})));
    EXPECT_EQ(lines.last(), indented(7, riga_totali_carta(130000, 1500)));
    EXPECT_EQ(rows("select rif from cards").size(), 2) << "printing changes nothing";
}

TEST_F(Settlement, ACardWithoutOperationsPrintsTheNoOperationLine) {
    settle([&](SaldaCarta& d) {
        messages.answer(msg::Yes);
        d.mov_Click(0);
    });
    ASSERT_EQ(printer.jobs.size(), 1u);
    const QStringList lines = printer.jobs[0].pages[0].texts();
    EXPECT_EQ(lines.last(),
              QString(7, ' ') +
                  QString("Nessuna operazione è stata effettuata nel periodo indicato").leftJustified(80));
}

}  // namespace
}  // namespace vestaro::test
