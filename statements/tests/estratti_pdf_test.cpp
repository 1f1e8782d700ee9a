#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>

#include "platform/ui/printer_device.h"
#include "statements/PrtCassa.h"
#include "statements/graph1.h"
#include "statements/prtmov1.h"
#include "statements/prtmov2.h"
#include "statements/tests/estratti_fixture.h"

namespace vestaro {
namespace {

const QString kPdfToText = "/usr/bin/pdftotext";

QString testo_pdf(const QString& file) {
    QProcess process;
    process.start(kPdfToText, {"-layout", file, "-"});
    if (!process.waitForFinished(30000) || process.exitCode() != 0) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The figures of a line, in order, as a pattern that pdftotext's spacing does not break.
QRegularExpression parole(const QString& riga) {
    QStringList parts;
    for (const QString& word : riga.split(' ', Qt::SkipEmptyParts)) parts << QRegularExpression::escape(word);
    return QRegularExpression(parts.join("\\s+"));
}

// A new user's year: an account with its conditions and a year of salary, bills and a cheque that
// takes it into debit, printed to PDF from the money-flows menus; and a holder's cash chart.
class EstrattiPdf : public test::Estratti {
protected:
    void SetUp() override {
        test::Estratti::SetUp();
        device = std::make_unique<PrinterDevice>(documenti.file("Documenti"));
        before = setPrintDevice(device.get());
    }
    void TearDown() override {
        setPrintDevice(before);
        test::Estratti::TearDown();
    }
    void anno() {
        account("IT001", "Mario Rossi", "Banca Uno", "Agenzia Centro");
        lastChoice(data::kTr9figNumerocc, "IT001");
        rate("IT001", "c", QDate(2026, 1, 1), 0, 1.5, 27);
        rate("IT001", "c", QDate(2026, 1, 1), 20000000, 2.25, 27);
        rate("IT001", "d", QDate(2026, 1, 1), 0, 13.875, 0);
        valueDays("IT001", "v", QDate(2026, 1, 1), "Stipendio", 1);
        valueDays("IT001", "p", QDate(2026, 1, 1), "Utenze", 2);
        reason("Stipendio");
        reason("Utenze", "p");
        for (int m = 1; m <= 12; ++m) {
            movement("IT001", QDate(2026, m, 27), QDate(2026, m, 28), "Stipendio", 2850000, "A");
            movement("IT001", QDate(2026, m, 5), QDate(2026, m, 3), "Utenze", 385000 + 1000 * m, "D");
        }
        movement("IT001", QDate(2026, 6, 15), QDate(2026, 6, 15), "Assegno", 14000000, "D", "n. 1234567");
    }
    QString pdf(const QString& documento) const {
        const QStringList files =
            QDir(documenti.file("Documenti")).entryList({documento + "*.pdf"}, QDir::Files, QDir::Name);
        return files.isEmpty() ? QString() : documenti.file("Documenti/" + files.last());
    }

    test::TempFolder documenti;
    std::unique_ptr<PrinterDevice> device;
    PrintDevice* before = nullptr;
    test::ScriptedDialogs dialogs;
};

TEST_F(EstrattiPdf, InterestAndAccountStatementsPrintedToPdfKeepEveryFigureWhole) {
    ASSERT_TRUE(QFileInfo::exists(kPdfToText))
        << "pdftotext missing: tools/install-deps.sh installs poppler-utils";
    anno();
    flussi().menuItem("MScalare")->trigger();
    QPointer<prtmov2> scalare;
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* w = qobject_cast<prtmov2*>(widget)) scalare = w;
    ASSERT_TRUE(scalare);
    dialogs.print(1, kPdfPrinter);
    scalare->schedaprt();
    const QString testo = testo_pdf(pdf("Rendiconto Interessi"));
    ASSERT_FALSE(testo.isEmpty());
    // Every line of the screen is in the print with all its figures, the rightmost included.
    for (const QString& riga : pageLines(scalare->visore())) {
        if (riga.trimmed().isEmpty()) continue;
        EXPECT_TRUE(parole(riga).match(testo).hasMatch()) << riga.toStdString();
    }
    EXPECT_TRUE(parole("CALCOLO SCALARE del CONTO CORRENTE N° IT001").match(testo).hasMatch());
    EXPECT_TRUE(parole("BANCA : Banca Uno Agenzia Centro").match(testo).hasMatch());
    scalare->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    flussi().menuItem("MEstratto")->trigger();
    QPointer<prtmov1> estratto;
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* w = qobject_cast<prtmov1*>(widget)) estratto = w;
    ASSERT_TRUE(estratto);
    // From the first movement to today: December's salary, registered on the 27th, is not yet listed.
    EXPECT_EQ(estratto->estratto().movimenti.size(), 24);
    dialogs.print(1, kPdfPrinter);
    estratto->schedaprt();
    const QString conto = testo_pdf(pdf("Estratto conto"));
    ASSERT_FALSE(conto.isEmpty());
    for (const QString& riga : estratto->estratto().movimenti)
        EXPECT_TRUE(parole(riga).match(conto).hasMatch()) << riga.toStdString();
    EXPECT_TRUE(parole(estratto->estratto().totali()).match(conto).hasMatch());
    EXPECT_TRUE(parole(estratto->estratto().saldo(QDate(2026, 12, 21))).match(conto).hasMatch());
}

TEST_F(EstrattiPdf, HoldersCashChartPrintsToPdf) {
    append(data::kTitcostoFile, {1.0, "Mario"});
    const auto t = dbase::DbfTable::open(table(data::kTr9figFile));
    t->update(1, {{data::kTr9figTit, 1.0}});
    t->flush();
    for (int m = 9; m <= 12; ++m) {
        append(data::kCassaFile, {1.0, QDate(2026, m, 1), "Prelievo", "A", 500000.0, {}});
        append(data::kCassaFile, {1.0, QDate(2026, m, 20), "Spesa", "D", 320000.0, {}});
    }
    flussi().menuItem("MPrtCassa")->trigger();
    QPointer<PrtCassa> cassa;
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* w = qobject_cast<PrtCassa*>(widget)) cassa = w;
    ASSERT_TRUE(cassa);
    cassa->MGraph->trigger();
    QPointer<graph1> chart;
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* g = qobject_cast<graph1*>(widget)) chart = g;
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->legenda(), "Esistenza L. 720.000");
    chart->MPrint->trigger();
    const QString file = pdf("Grafico");
    ASSERT_FALSE(file.isEmpty());
    EXPECT_GT(QFileInfo(file).size(), 1000);
}

}  // namespace
}  // namespace vestaro
