#pragma once

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTableView>

#include "data/flows_tables.h"
#include "data/ledger_tables.h"
#include "ledger/Home.h"
#include "ledger/vista_prima_nota.h"
#include "platform/dbase/dbf_table.h"
#include "platform/dbase/dynaset.h"
#include "tests/support/area_fixture.h"
#include "tests/support/frame_areas.h"
#include "tests/support/qt_printers.h"

namespace vestaro::test {

// The main window on the shared installation, with its own copy of the working database: the
// ledger window opens on tables the test fills beforehand.
class Ledger : public TabelleProprie {
protected:
    // Opens the ledger window as the File menu does.
    Home& open() {
        apri_bilancio();
        auto* home = qobject_cast<Home*>(finestra_area(kBilancio));
        EXPECT_NE(home, nullptr);
        return *home;
    }
    // Opens it and its journal.
    Home& openJournal() {
        Home& home = open();
        home.inc_cmd_Click();
        return home;
    }

    void holder(double code, const QString& name) const { append(data::kTitcostoFile, {code, name}); }
    void chart(const QString& vox, const QString& tipo) const { append(data::kPianoFile, {vox, tipo}); }
    void cash(double tit) const {
        append(data::kCassaFile,
               {tit, QDate(2026, 12, 1), QStringLiteral("Spesa"), QStringLiteral("D"), 1000, {}});
    }
    // One journal entry written straight into the table; an invalid value stays Null.
    void entry(const QDate& datareg, const QVariant& importo, const QString& daravere,
               const QVariant& capitolo, const QVariant& voce, const QString& fatto, double tit,
               const QString& note = {}, const QVariant& residuo = {}, const QVariant& saldacc = {}) const {
        append(data::kHomebilFile, {datareg, importo, daravere, capitolo, voce, fatto, tit,
                                    note.isEmpty() ? QVariant() : QVariant(note), residuo, saldacc});
    }
    // The settings row's current holder and last code issued.
    void settings(double tit, double riten) const {
        const auto t = dbase::DbfTable::open(table(data::kTr9figFile));
        t->update(1, {{data::kTr9figTit, tit}, {data::kTr9figRiten, riten}});
        t->flush();
    }

    // The grid's listed rows, each row's cells joined with "|".
    static QStringList gridRows(const Home& home) {
        QStringList out;
        const ModelloPrimaNota& model = *home.vista().griglia();
        for (int row = 0; row < model.registrazioni(); ++row) {
            QStringList cells;
            for (int column = 0; column < kColonnePrimaNota; ++column) cells << model.cella(row, column);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    // One column of the listed rows.
    static QStringList gridColumn(const Home& home, int column) {
        QStringList out;
        for (int row = 0; row < home.vista().griglia()->registrazioni(); ++row)
            out << home.vista().griglia()->cella(row, column);
        return out;
    }
    // The three totals as shown: income, expenses, balance.
    static QStringList totals(const Home& home) {
        return {home.vista().sdoinc->text(), home.vista().sdospe->text(), home.vista().saldo->text()};
    }
    // The items of a combo's list.
    static QStringList items(const QComboBox* combo) {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
        return out;
    }

    // Chooses an entry of a combo's list as the user does.
    static void choose(QComboBox* combo, const QString& text) {
        const int index = combo->findText(text, Qt::MatchFixedString);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // Types a name into an editable combo.
    static void type(QComboBox* combo, const QString& text) {
        combo->setCurrentIndex(-1);
        combo->setEditText(text);
    }
    // Clicks a filter box.
    static void click(QCheckBox* box) { box->click(); }
};

}  // namespace vestaro::test
