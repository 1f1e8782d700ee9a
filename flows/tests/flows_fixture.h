#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>

#include "data/flows_tables.h"
#include "data/ledger_tables.h"
#include "flows/assegni.h"
#include "flows/pagina_carta.h"
#include "flows/pagina_cassa.h"
#include "flows/pagina_conto.h"
#include "flows/pannello_opzioni.h"
#include "flows/vista_giornale.h"
#include "platform/dbase/connection.h"
#include "platform/dbase/dbf_table.h"
#include "platform/dbase/dynaset.h"
#include "tests/support/area_fixture.h"
#include "tests/support/frame_areas.h"
#include "tests/support/qt_printers.h"

namespace vestaro::test {

// The main window on the shared installation, with its own copy of the working database: the
// money-flows window opens on tables the test fills beforehand.
class Flows : public TabelleProprie {
protected:
    // Opens the window as the File menu does.
    assegni& open() {
        apri_banca();
        auto* window = qobject_cast<assegni*>(finestra_area(kBanca));
        EXPECT_NE(window, nullptr);
        return *window;
    }
    // Opens it, its account view and the journal of the account shown.
    assegni& openJournal() {
        assegni& window = open();
        window.banca_menu_Click();
        window.Movim_cmd_Click();
        return window;
    }

    void account(const QString& conto, const QString& titolare = QStringLiteral("Rossi Mario")) const {
        append(data::kInfoccFile,
               {conto, titolare, QStringLiteral("Banca Uno"), QStringLiteral("01005"),
                QStringLiteral("03200"), QStringLiteral("Centro"), QVariant(), QVariant()});
    }
    // One t96mov row written straight into the table; an invalid value stays Null.
    void movement(const QString& conto, const QDate& datareg, const QVariant& dataval, const QString& causale,
                  double importo, const QVariant& daravere) const {
        append(data::kT96movFile,
               {conto, datareg, dataval.isValid() ? dataval : QVariant(datareg), causale, importo, daravere,
                QStringLiteral("rif"), QVariant(), QVariant(), QVariant()});
    }
    void condition(const QString& conto, const QString& tipo, const QDate& data, const QString& causale,
                   double giorni) const {
        append(data::kOpen2File, {conto, tipo, data, causale, giorni});
    }
    void holder(double code, const QString& name) const { append(data::kTitcostoFile, {code, name}); }
    void cash(double tit, const QDate& day, const QString& daravere, double importo) const {
        append(data::kCassaFile, {tit, day, QStringLiteral("Spesa"), daravere, importo, QVariant()});
    }
    // Fields of the settings row, by position.
    void settings(const QList<std::pair<int, QVariant>>& fields) const {
        const auto t = dbase::DbfTable::open(table(data::kTr9figFile));
        t->update(1, fields);
        t->flush();
    }

    // One column of the journal's listed rows.
    static QStringList gridColumn(const assegni& window, int column) {
        QStringList out;
        for (int row = 0; row < window.vista().giornale()->movimenti(); ++row)
            out << window.vista().giornale()->cella(row, column);
        return out;
    }
    // The six balance values as shown: period in, out, balance; to the date in, out, balance.
    static QStringList balances(const assegni& w) {
        return {w.vista().sdoper_ver->text(), w.vista().sdoper_prel->text(), w.vista().sdoper->text(),
                w.vista().sdodat_ver->text(), w.vista().sdodat_prel->text(), w.vista().sdodat->text()};
    }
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
    // Types a text into an editable combo.
    static void type(QComboBox* combo, const QString& text) {
        combo->setCurrentIndex(-1);
        combo->setEditText(text);
    }
};

}  // namespace vestaro::test
