#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <map>
#include <utility>

#include "app/Inizio.h"
#include "budget/budget.h"
#include "budget/budprt.h"
#include "budget/registrazione_budget.h"
#include "data/budget_tables.h"
#include "data/flows_tables.h"
#include "flows/Pan_mov.h"
#include "flows/assegni.h"
#include "flows/vista_giornale.h"
#include "ledger/prtbook1.h"
#include "ledger/registrazione.h"
#include "ledger/tests/ledger_fixture.h"
#include "statements/estratti.h"
#include "tests/support/layout_audit.h"
#include "tests/support/user_input.h"

namespace vestaro::test {
namespace {

// The windows that still fail the audit, each with its defect; every fix removes its row. A window
// named here that passes fails the test, so that the row goes with the fix.
const std::map<QString, const char*> kDifettiNoti = {};

struct Disposizione {
    const char* nome;
    QSize finestra;  // the main window's size
};
// The main window's normal layout, and maximised on a 1280x1024 screen (less the window frame).
constexpr Disposizione kDisposizioni[] = {{"640x480", QSize(641, 481)}, {"1280x1024", QSize(1280, 1000)}};

// The main window with a few rows in every area's tables, pictures off (each area opens on its view).
class Layout : public Ledger {
protected:
    void configure() override {
        Ledger::configure();
        stato().immagini_desktop = 0;
    }
    void SetUp() override {
        registra_estratti();
        Ledger::SetUp();
        holder(1, "Anna Maria Bianchi");
        settings(1, 1);
        chart("Casa e famiglia", "c");
        chart("Affitto dell'appartamento", "v");
        chart("Stipendio", "c");
        chart("Stipendio mensile", "v");
        entry(QDate(2026, 11, 5), 1250000, "D", "Casa e famiglia", "Affitto dell'appartamento", "1", 1,
              "Pagato in banca");
        entry(QDate(2026, 12, 10), 2900000, "A", "Stipendio", "Stipendio mensile", "1", 1);
        entry(QDate(2026, 12, 27), 80000, "D", "Casa e famiglia", "Affitto dell'appartamento", "0", 1);
        append(data::kInfoccFile,
               {"IT0012345", "Anna Maria Bianchi", "Banca Uno", "01234", "56789", "Agenzia 3", {}, {}});
        append(data::kT96movFile, {"IT0012345",
                                   QDate(2026, 3, 10),
                                   QDate(2026, 3, 13),
                                   "Versamento",
                                   1000000,
                                   "A",
                                   {},
                                   {},
                                   {},
                                   {}});
        append(
            data::kT96movFile,
            {"IT0012345", QDate(2026, 4, 10), QDate(2026, 4, 7), "Stipendio", 2500000, "A", {}, {}, {}, {}});
        // A BANCOMAT card and a credit card on the account, each with a few movements in the statements'
        // period.
        append(data::kInfobanFile, {"BM-4455667788", "IT0012345", {}, {}});
        append(data::kInfocardFile, {"4000123456789012", "IT0012345", {}, {}, {}});
        for (int i = 0; i < 3; ++i) {
            append(data::kT96movFile, {"IT0012345",
                                       QDate(2026, 10 + i, 12),
                                       QDate(2026, 10 + i, 13),
                                       "BANCOMAT",
                                       150000.0 * (i + 1),
                                       "D",
                                       "prelievo",
                                       {},
                                       {},
                                       {}});
            append(data::kCardsFile, {"4000123456789012",
                                      QDate(2026, 10 + i, 3),
                                      "Ristorante",
                                      85000.0 * (i + 1),
                                      2500.0,
                                      "R-1",
                                      {}});
        }
        // The holder's cash on hand.
        append(data::kCassaFile, {1.0, QDate(2026, 11, 2), "Prelievo", "A", 300000.0, {}});
        append(data::kCassaFile, {1.0, QDate(2026, 12, 5), "Spesa", "D", 120000.0, {}});
        {
            // The account and the cards shown last, so that their statements and charts open on them.
            const auto t = dbase::DbfTable::open(table(data::kTr9figFile));
            t->update(1, {{data::kTr9figNumerocc, "IT0012345"},
                          {data::kTr9figNumbanco, "BM-4455667788"},
                          {data::kTr9figNumcard, "4000123456789012"}});
            t->flush();
        }
        // A budget month for the analysis: December of this year and of the next, the working year the
        // ledger's period leaves.
        for (const char* year : {"2026", "2027"}) {
            append(data::kBudgetFile, {year, "12", "Casa e famiglia", "D", 1500000, 1250000});
            append(data::kBudgetFile, {year, "12", "Stipendio", "A", 2900000, 2900000});
        }
        stato().segnale = 1;
        ASSERT_TRUE(showActive(window.get()));
    }

    // The audit of a child window of the main window, under its name and the layout's.
    void verifica(QMdiSubWindow* child, const QString& nome) {
        QCoreApplication::processEvents();
        if (!child) {
            ADD_FAILURE() << nome.toStdString()
                          << " did not open: " << messages.texts().join(" / ").toStdString();
            return;
        }
        trovati[nome] = difetti_layout(child, window->mdiArea()->viewport());
    }
    // Closes a child window as its close button does, and lets its deletion run as the event loop
    // would before the user's next click.
    static void chiudi(QWidget* child) {
        if (!child) return;
        child->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    QMdiSubWindow* figlia(const char* nome) const {
        return window->mdiArea()->findChild<QMdiSubWindow*>(QString::fromUtf8(nome));
    }

    std::map<QString, QStringList> trovati;
};

TEST_F(Layout, EveryWindowFitsAndReadsInBothLayouts) {
    for (const Disposizione& d : kDisposizioni) {
        window->resize(d.finestra);
        QCoreApplication::processEvents();
        const QString dove = QLatin1Char('@') + QString::fromUtf8(d.nome);
        for (int area = 0; area < kAree; ++area) {
            apri_area(area);
            verifica(finestra_area(area), nome_finestra(area) + dove);
        }
        // The ledger with its entry frame open, as "Nuova registrazione" opens it.
        auto* home = qobject_cast<Home*>(finestra_area(kBilancio));
        ASSERT_NE(home, nullptr);
        apri_area(kBilancio);
        clickOn(home->Nuovareg);
        EXPECT_TRUE(home->FramReg->isVisible());
        verifica(home, QStringLiteral("Home+FramReg") + dove);
        // The budget with its entry frame open, and its comparative analysis.
        if (auto* bud = qobject_cast<budget*>(finestra_area(kBudget))) {
            apri_area(kBudget);
            bud->registrazione().shut_Click(RegistrazioneBudget::kNuovo);
            EXPECT_TRUE(bud->registrazione().FramReg->isVisible());
            verifica(bud, QStringLiteral("budget+FramReg") + dove);
            bud->Toolbar1_ButtonClick(QStringLiteral("BudAnalisi"));
            verifica(figlia("budprt"), QStringLiteral("budprt") + dove);
            chiudi(figlia("budprt"));
        }
        // The money flows' journal of the account with a movement being entered.
        if (auto* flows = qobject_cast<assegni*>(finestra_area(kBanca))) {
            apri_area(kBanca);
            flows->menuItem(QStringLiteral("Movim_cmd"))->trigger();
            flows->registrazione()->mov_Click(RegistraMovimento::kRegistra);
            EXPECT_TRUE(flows->vista().Pan_mov->isVisible());
            verifica(flows, QStringLiteral("assegni+Pan_mov") + dove);
        }
        // The ledger's reports and chart.
        apri_area(kBilancio);
        home->toolbarButton(QStringLiteral("anteprima"))->trigger();
        verifica(figlia("prthome"), QStringLiteral("prthome") + dove);
        if (QMdiSubWindow* review = figlia("prthome")) review->close();
        QCoreApplication::processEvents();
        home->toolbarButton(QStringLiteral("bilancino"))->trigger();
        verifica(figlia("prtbook1"), QStringLiteral("prtbook1") + dove);
        if (auto* balance = qobject_cast<prtbook1*>(figlia("prtbook1"))) {
            balance->MGraph->trigger();
            verifica(figlia("graph2"), QStringLiteral("graph2") + dove);
            if (QMdiSubWindow* chart = figlia("graph2")) chart->close();
            QCoreApplication::processEvents();
            balance->close();
        }
        QCoreApplication::processEvents();
        // The statements, opened from the money flows, and the twelve-month charts of the account
        // and of the cash from their menus.
        const std::pair<const char*, const char*> statements[] = {{"prtmov1", "graph3"},
                                                                  {"prtmov2", nullptr},
                                                                  {"PrtBanco", nullptr},
                                                                  {"PrtCards", nullptr},
                                                                  {"PrtCassa", "graph1"}};
        for (const auto& [statement, chart] : statements) {
            messages.clear();
            auto* opened = qobject_cast<QMdiSubWindow*>(
                apri_collegata(QString::fromUtf8(statement), *finestra_area(kBanca)));
            if (!opened) {
                ADD_FAILURE() << statement << " was refused: " << messages.texts().join(" / ").toStdString();
                messages.clear();
                continue;
            }
            verifica(opened, QString::fromUtf8(statement) + dove);
            EXPECT_TRUE(messages.shown().empty())
                << statement << " showed no rows: " << messages.texts().join(" / ").toStdString();
            if (chart) {
                opened->findChild<QAction*>(QStringLiteral("MGraph"))->trigger();
                verifica(figlia(chart), QString::fromUtf8(chart) + dove);
                chiudi(figlia(chart));
            }
            chiudi(opened);
        }
        for (int area = 0; area < kAree; ++area)
            if (AreaWindow* open = finestra_area(area)) open->close();
        QCoreApplication::processEvents();
    }
    // The configuration window, a dialog of its own over the main window.
    auto* config = new Inizio;
    config->show();
    QCoreApplication::processEvents();
    trovati[QStringLiteral("Inizio")] = difetti_layout(config);
    config->close();
    QCoreApplication::processEvents();

    for (const auto& [nome, difetti] : trovati) {
        const auto noto = kDifettiNoti.find(nome);
        if (noto == kDifettiNoti.end())
            EXPECT_TRUE(difetti.isEmpty())
                << nome.toStdString() << ":\n  " << difetti.join("\n  ").toStdString();
        else
            EXPECT_FALSE(difetti.isEmpty())
                << nome.toStdString() << " now passes: remove its row (" << noto->second << ")";
    }
}

}  // namespace
}  // namespace vestaro::test
