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
#include "platform/dbase/dbf_table.h"
#include "platform/dbase/dynaset.h"
#include "tests/support/frame_areas.h"
#include "tests/support/qt_printers.h"

namespace vestaro::test {

// The main window on the shared installation, with its own copy of the working database: the
// ledger window opens on tables the test fills beforehand.
class Ledger : public Frame {
protected:
    void configure() override {
        const QDir source(installation() + QStringLiteral("/dbase"));
        for (const QString& file : source.entryList(QDir::Files)) {
            QFile::remove(dbase.file(file));
            QFile::copy(source.filePath(file), dbase.file(file));
        }
        stato().dir_dbase = dbase.path();
        // The window opens on its picture; a test that wants it straight on its journal says so.
        stato().immagini_desktop = 1;
    }

    void TearDown() override {
        Frame::TearDown();
        QCoreApplication::processEvents();
    }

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

    QString table(const char* file) const { return dbase.file(QLatin1String(file)); }

    void append(const char* file, const QList<QVariant>& values) const {
        const auto t = dbase::DbfTable::open(table(file));
        t->append(values);
        t->flush();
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

    // Every row of a query on the test's tables, its fields joined with "|" (Null as "-").
    QStringList rows(const QString& sql) const {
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
    static QStringList gridRows(const Home& home) {
        QStringList out;
        const ModelloPrimaNota& model = *home.griglia();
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
        for (int row = 0; row < home.griglia()->registrazioni(); ++row)
            out << home.griglia()->cella(row, column);
        return out;
    }
    // The three totals as shown: income, expenses, balance.
    static QStringList totals(const Home& home) {
        return {home.sdoinc->text(), home.sdospe->text(), home.saldo->text()};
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

    TempFolder dbase;
};

}  // namespace vestaro::test
