#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

#include "budget/budget.h"
#include "budget/registrazione_budget.h"
#include "budget/vista_budget.h"
#include "data/budget_tables.h"
#include "data/ledger_tables.h"
#include "platform/dbase/dbf_table.h"
#include "platform/dbase/dynaset.h"
#include "tests/support/area_fixture.h"
#include "tests/support/captured_print.h"
#include "tests/support/frame_areas.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scripted_dialogs.h"

namespace vestaro::test {

// The main window on the shared installation, with its own copy of the working database: the budget
// window opens on tables the test fills beforehand, on a day of March 1997.
class Budget : public TabelleProprie {
protected:
    void configure() override {
        TabelleProprie::configure();
        Clock::set(QDateTime(QDate(1997, 3, 10), QTime(9, 0)));
    }

    // Opens the budget window as the File menu does.
    budget& open() {
        apri_budget();
        auto* window = qobject_cast<budget*>(finestra_area(kBudget));
        EXPECT_NE(window, nullptr);
        return *window;
    }
    // Opens it on the expenses of the month its lists show.
    budget& openExpenses() {
        budget& window = open();
        window.MSpe_Click();
        return window;
    }

    void chart(const QString& vox, const QString& tipo = QStringLiteral("c")) const {
        append(data::kPianoFile, {vox, tipo});
    }
    // One budget row written straight into the table; an invalid amount stays Null.
    void row(const QString& anno, const QString& mese, const QString& capitolo, const QString& segno,
             const QVariant& prevent = {}, const QVariant& consunt = {}) const {
        append(data::kBudgetFile, {anno, mese, capitolo, segno, prevent, consunt});
    }

    // Every row of a query on the test's tables; the budget table's when none is named.
    QStringList rows(const QString& sql = QStringLiteral("budget")) const {
        return TabelleProprie::rows(sql);
    }

    // The grid's listed rows, each row's cells joined with "|".
    static QStringList gridRows(const budget& window) {
        QStringList out;
        const ModelloBudget& model = *window.vista().griglia();
        for (int r = 0; r < int(model.voci().size()); ++r) {
            QStringList cells;
            for (int c = 0; c < kColonneBudget; ++c) cells << model.cella(r, c);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    // The six totals as shown: planned income, expenses, balance; actual income, expenses, balance.
    static QStringList totals(const budget& window) {
        return {window.vista().sdoincpre->text(), window.vista().sdospepre->text(),
                window.vista().saldopre->text(),  window.vista().sdoinc->text(),
                window.vista().sdospe->text(),    window.vista().saldo->text()};
    }

    // The registration frame filled as the user fills it.
    static void fill(budget& window, const QString& capitolo, const QString& prevent,
                     const QString& consunt) {
        window.registrazione().Capit->setCurrentIndex(-1);
        window.registrazione().Capit->setEditText(capitolo);
        window.registrazione().prev->setText(prevent);
        window.registrazione().cons->setText(consunt);
    }
    // " Nuovo Capitolo", the frame filled, " Registra ".
    static void saveNew(budget& window, const QString& capitolo, const QString& prevent,
                        const QString& consunt = {}) {
        window.registrazione().shut_Click(3);
        fill(window, capitolo, prevent, consunt);
        window.registrazione().shut_Click(0);
    }
};

}  // namespace vestaro::test
