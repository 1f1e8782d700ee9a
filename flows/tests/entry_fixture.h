#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "data/flows_tables.h"
#include "data/ledger_tables.h"
#include "flows/Pan_mov.h"
#include "flows/assegni.h"
#include "flows/gridfut.h"
#include "flows/pagina_carta.h"
#include "flows/pagina_cassa.h"
#include "flows/pagina_conto.h"
#include "flows/pannello_opzioni.h"
#include "flows/vista_giornale.h"
#include "platform/dbase/dbf_table.h"
#include "platform/dbase/dynaset.h"
#include "platform/dbase/file_io.h"
#include "tests/support/failing_writes.h"
#include "tests/support/frame_areas.h"
#include "tests/support/qt_printers.h"
#include "tests/support/table_rows.h"

namespace vestaro::test {

// The main window on the shared installation with its own copy of the working database, which
// holds the account IT001 (the last shown), the credit card 4000 on it, account reasons of both
// kinds, the holders 1 "Mario" (current) and 2 "Anna", and a chart; t96mov's file fails its writes
// while failMovements is set.
class EntryWindow : public Frame {
protected:
    void configure() override {
        dbase::setFileOpener([this](const QString& path, dbase::OpenMode mode,
                                    QString* error) -> std::unique_ptr<dbase::FileIo> {
            auto real = dbase::openPosixFile(path, mode, error);
            if (!real || !path.endsWith(QLatin1String(data::kT96movFile), Qt::CaseInsensitive)) return real;
            return std::make_unique<FailingFile>(std::move(real), &failMovements);
        });
        const QDir source(installation() + QStringLiteral("/dbase"));
        for (const QString& file : source.entryList(QDir::Files))
            QFile::copy(source.filePath(file), dbase.file(file));
        stato().dir_dbase = dbase.path();
        stato().immagini_desktop = 1;
        append(data::kInfoccFile, {"IT001", "Rossi Mario", "Banca Uno", "01234", "05678", {}, {}, {}});
        append(data::kInfocardFile, {"4000", "IT001", {}, {}, {}});
        for (const auto& [causale, tipo] :
             {std::pair{"Versamento", "v"}, {"Stipendio", "v"}, {"Assegno", "p"}, {"Prelievo", "p"}})
            append(data::kCauccFile, {causale, tipo});
        append(data::kTitcostoFile, {1, "Mario"});
        append(data::kTitcostoFile, {2, "Anna"});
        for (const auto& [vox, tipo] :
             {std::pair{"Casa", "c"}, {"Stipendi", "c"}, {"Affitto", "v"}, {"Luce", "v"}})
            append(data::kPianoFile, {vox, tipo});
        const auto settings = dbase::DbfTable::open(table(data::kTr9figFile));
        settings->update(1, {{data::kTr9figTit, 1.0},
                             {data::kTr9figRiten, 2.0},
                             {data::kTr9figNumerocc, QStringLiteral("IT001")},
                             {data::kTr9figNumcard, QStringLiteral("4000")}});
        settings->flush();
    }

    void TearDown() override {
        Frame::TearDown();
        QCoreApplication::processEvents();
        dbase::setFileOpener({});
    }

    QString table(const char* file) const { return dbase.file(QLatin1String(file)); }

    void append(const char* file, const QList<QVariant>& values) const {
        const auto t = dbase::DbfTable::open(table(file));
        QList<QVariant> row = values;
        while (row.size() < t->fields().size()) row.append(QVariant());
        t->append(row);
        t->flush();
    }
    // A journal entry written straight into the table.
    void entry(const QDate& datareg, double importo, const QString& daravere, const QString& fatto,
               double tit, const QVariant& residuo = {}, const QString& capitolo = QStringLiteral("Casa"),
               const QString& voce = QStringLiteral("Affitto")) const {
        append(data::kHomebilFile, {datareg, importo, daravere, capitolo, voce, fatto, tit, {}, residuo, {}});
    }
    void movement(const QDate& datareg, double importo, const QString& daravere, const QString& causale,
                  const QVariant& saldacc = {}) const {
        append(data::kT96movFile,
               {"IT001", datareg, datareg, causale, importo, daravere, "rif", {}, {}, saldacc});
    }

    // Every row of a query on the test's tables, its fields joined with "|" (Null as "-", dates ISO).
    QStringList rows(const QString& sql) const {
        auto db = dbase::Connection::open(dbase.path());
        const QStringList out = righe_query(db, sql);
        db->close();
        return out;
    }
    QStringList accountRows() const {
        return rows(
            QStringLiteral("select conto, datareg, dataval, causale, importo, daravere, assegni, note, "
                           "saldacc from t96mov"));
    }
    QStringList ledgerRows() const {
        return rows(QStringLiteral(
            "select datareg, importo, daravere, capitolo, voce, fatto, tit, residuo from homebil"));
    }

    // The window opened on the account's journal.
    assegni& openJournal() {
        apri_banca();
        auto* w = qobject_cast<assegni*>(finestra_area(kBanca));
        EXPECT_NE(w, nullptr);
        w->banca_menu_Click();
        w->Movim_cmd_Click();
        EXPECT_FALSE(w->vista().Movimenti->isHidden());
        return *w;
    }
    // The window opened on another tab's journal.
    assegni& openJournal(void (assegni::*opening)()) {
        assegni& w = openJournal();
        (w.*opening)();
        w.Movim_cmd_Click();
        return w;
    }
    static RegistraMovimento& entryOf(assegni& w) { return *w.registrazione(); }

    // A new movement typed in: amount, reason, and a withdrawal when asked.
    static void type(RegistraMovimento& e, const QString& amount, const QString& reason,
                     bool withdrawal = false) {
        if (withdrawal && e.Darave->text() != QLatin1String("Preleva")) e.Darave_Click();
        e.importo->setText(amount);
        e.Cau_mov->setEditText(reason);
    }

    // Runs the posting button, the dialog handled by script once it is up.
    void post(RegistraMovimento& e, const std::function<void(gridfut&)>& script) {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<gridfut*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            ran = true;
            script(*dialog);
            // A script that leaves the dialog open closes it as its close box does.
            if (dialog->isVisible()) dialog->close();
        });
        e.mov_Click(RegistraMovimento::kSaldaconto);
        EXPECT_TRUE(ran);
    }

    TempFolder dbase;
    bool failMovements = false;
};

}  // namespace vestaro::test
