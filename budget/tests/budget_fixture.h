#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

#include "budget/budget.h"
#include "data/budget_tables.h"
#include "data/ledger_tables.h"
#include "platform/dbase/dbf_table.h"
#include "platform/dbase/dynaset.h"
#include "tests/support/captured_print.h"
#include "tests/support/frame_areas.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scripted_dialogs.h"

namespace vestaro::test {

// The main window on the shared installation, with its own copy of the working database: the budget
// window opens on tables the test fills beforehand, on a day of March 1997.
class Budget : public Frame {
protected:
    void configure() override {
        const QDir source(installation() + QStringLiteral("/dbase"));
        for (const QString& file : source.entryList(QDir::Files)) {
            QFile::remove(dbase.file(file));
            QFile::copy(source.filePath(file), dbase.file(file));
        }
        stato().dir_dbase = dbase.path();
        // The window opens on its picture; a test that wants a view opens it.
        stato().immagini_desktop = 1;
        Clock::set(QDateTime(QDate(1997, 3, 10), QTime(9, 0)));
    }

    void TearDown() override {
        Frame::TearDown();
        QCoreApplication::processEvents();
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

    QString table(const char* file) const { return dbase.file(QLatin1String(file)); }
    void append(const char* file, const QList<QVariant>& values) const {
        const auto t = dbase::DbfTable::open(table(file));
        t->append(values);
        t->flush();
    }
    void chart(const QString& vox, const QString& tipo = QStringLiteral("c")) const {
        append(data::kPianoFile, {vox, tipo});
    }
    // One budget row written straight into the table; an invalid amount stays Null.
    void row(const QString& anno, const QString& mese, const QString& capitolo, const QString& segno,
             const QVariant& prevent = {}, const QVariant& consunt = {}) const {
        append(data::kBudgetFile, {anno, mese, capitolo, segno, prevent, consunt});
    }

    // Every row of a query on the test's tables, its fields joined with "|" (Null as "-").
    QStringList rows(const QString& sql = QStringLiteral("budget")) const {
        QStringList out;
        auto db = dbase::Connection::open(dbase.path());
        auto rs = dbase::Dynaset::open(db, sql);
        for (; !rs->eof(); rs->moveNext()) {
            QStringList fields;
            for (int i = 0; i < rs->fieldCount(); ++i) {
                const QVariant v = rs->value(i);
                if (!v.isValid())
                    fields << QStringLiteral("-");
                else if (v.typeId() == QMetaType::Double)
                    fields << QString::number(v.toDouble(), 'f', 0);
                else
                    fields << v.toString();
            }
            out << fields.join(QLatin1Char('|'));
        }
        db->close();
        return out;
    }

    // The grid's listed rows, each row's cells joined with "|".
    static QStringList gridRows(const budget& window) {
        QStringList out;
        const ModelloBudget& model = *window.griglia();
        for (int r = 0; r < int(model.voci().size()); ++r) {
            QStringList cells;
            for (int c = 0; c < kColonneBudget; ++c) cells << model.cella(r, c);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    // The six totals as shown: planned income, expenses, balance; actual income, expenses, balance.
    static QStringList totals(const budget& window) {
        return {window.sdoincpre->text(), window.sdospepre->text(), window.saldopre->text(),
                window.sdoinc->text(),    window.sdospe->text(),    window.saldo->text()};
    }

    // The registration frame filled as the user fills it.
    static void fill(budget& window, const QString& capitolo, const QString& prevent,
                     const QString& consunt) {
        window.Capit->setCurrentIndex(-1);
        window.Capit->setEditText(capitolo);
        window.prev->setText(prevent);
        window.cons->setText(consunt);
    }
    // " Nuovo Capitolo", the frame filled, " Registra ".
    static void saveNew(budget& window, const QString& capitolo, const QString& prevent,
                        const QString& consunt = {}) {
        window.shut_Click(3);
        fill(window, capitolo, prevent, consunt);
        window.shut_Click(0);
    }

    TempFolder dbase;
};

}  // namespace vestaro::test
