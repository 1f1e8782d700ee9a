#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>

#include "app/families/visore_pagine.h"
#include "app/finestre_collegate.h"
#include "data/flows_tables.h"
#include "data/ledger_tables.h"
#include "data/statements_tables.h"
#include "flows/assegni.h"
#include "flows/pagina_carta.h"
#include "flows/pagina_cassa.h"
#include "flows/pagina_conto.h"
#include "flows/pannello_opzioni.h"
#include "flows/vista_giornale.h"
#include "platform/dbase/dbf_table.h"
#include "statements/estratti.h"
#include "tests/support/area_fixture.h"
#include "tests/support/captured_print.h"
#include "tests/support/frame_areas.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scripted_dialogs.h"

namespace vestaro::test {

// The main window on the shared installation with its own copy of the working database, the
// money-flows window open on it: the statements open over it on tables the test fills beforehand.
class Estratti : public TabelleProprie {
protected:
    void SetUp() override {
        registra_estratti();
        Frame::SetUp();
    }

    // The money-flows window, opened as the File menu does.
    assegni& flussi() {
        if (!finestra_area(kBanca)) apri_banca();
        auto* window = qobject_cast<assegni*>(finestra_area(kBanca));
        EXPECT_NE(window, nullptr);
        return *window;
    }
    // A statement window opened from the money-flows window's menu; null when it refused to open.
    template <typename Window>
    Window* apri(const QString& nome) {
        return qobject_cast<Window*>(apri_collegata(nome, flussi()));
    }

    void account(const QString& conto, const QString& titolare = QStringLiteral("Mario Rossi"),
                 const QString& istituto = QStringLiteral("Banca Uno"), const QString& agenzia = {},
                 const QString& abi = QStringLiteral("01234"),
                 const QString& cab = QStringLiteral("56789")) const {
        append(data::kInfoccFile, {conto,
                                   titolare,
                                   istituto,
                                   abi,
                                   cab,
                                   agenzia.isEmpty() ? QVariant() : QVariant(agenzia),
                                   {},
                                   {}});
    }
    // One t96mov row; an invalid value stays Null.
    void movement(const QString& conto, const QDate& datareg, const QDate& dataval, const QString& causale,
                  double importo, const QString& daravere, const QString& assegni = {},
                  const QString& note = {}) const {
        append(data::kT96movFile, {conto,
                                   datareg,
                                   dataval,
                                   causale,
                                   importo,
                                   daravere,
                                   assegni.isEmpty() ? QVariant() : QVariant(assegni),
                                   {},
                                   note.isEmpty() ? QVariant() : QVariant(note),
                                   {}});
    }
    void rate(const QString& conto, const QString& tipo, const QDate& data, double massimo, double tasso,
              double riten) const {
        append(data::kOpen1File, {conto, tipo, data, massimo, tasso, riten});
    }
    void valueDays(const QString& conto, const QString& tipo, const QDate& data, const QString& causale,
                   double giorni) const {
        append(data::kOpen2File, {conto, tipo, data, causale, giorni});
    }
    void reason(const QString& causale, const QString& tipo = QStringLiteral("v")) const {
        append(data::kCauccFile, {causale, tipo});
    }
    // The settings row's field at a position.
    void lastChoice(int position, const QVariant& value) const {
        const auto t = dbase::DbfTable::open(table(data::kTr9figFile));
        t->update(1, {{position, value}});
        t->flush();
    }

    // The lines of every page built, without their trailing blanks.
    static QStringList pageLines(const visore_pagine& visore) {
        QStringList out;
        for (int page = 0; page < visore.num_pagine; ++page)
            for (QString line : visore.testo(page).split(QStringLiteral("\r\n"))) {
                while (line.endsWith(QLatin1Char(' '))) line.chop(1);
                out << line;
            }
        return out;
    }
};

}  // namespace vestaro::test
