#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <map>

#include "app/Inizio.h"
#include "data/flows_tables.h"
#include "ledger/prtbook1.h"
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
        stato().segnale = 1;
        ASSERT_TRUE(showActive(window.get()));
    }

    // The audit of a child window of the main window, under its name and the layout's.
    void verifica(QMdiSubWindow* child, const QString& nome) {
        QCoreApplication::processEvents();
        if (!child) {
            ADD_FAILURE() << nome.toStdString() << " did not open";
            return;
        }
        trovati[nome] = difetti_layout(child, window->mdiArea()->viewport());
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
        // The ledger's reports and chart.
        auto* home = finestra_area(kBilancio);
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
        // The statements, opened from the money flows.
        for (const char* statement : {"prtmov1", "prtmov2", "PrtBanco", "PrtCards", "PrtCassa"}) {
            auto* opened = qobject_cast<QMdiSubWindow*>(
                apri_collegata(QString::fromUtf8(statement), *finestra_area(kBanca)));
            messages.clear();
            if (!opened) continue;  // refused: no movement of its kind
            verifica(opened, QString::fromUtf8(statement) + dove);
            opened->close();
            QCoreApplication::processEvents();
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
