#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include "app/shared_state.h"
#include "app/stampa.h"
#include "platform/runtime/clock.h"
#include "platform/ui/printer_device.h"
#include "tests/support/application.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/scripted_sound.h"
#include "tests/support/temp_folder.h"

namespace vestaro {
namespace {

const QString kPdfToText = "/usr/bin/pdftotext";

// The text of each page of a PDF file, as pdftotext reads it with its layout.
QStringList pagine_pdf(const QString& file) {
    QProcess process;
    process.start(kPdfToText, {"-layout", file, "-"});
    if (!process.waitForFinished(30000) || process.exitCode() != 0) return {};
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split('\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

TEST(StampaPdf, ReportPrintedToThePdfPrinterReadsBackWithItsHeadingAndAFooterOnEveryPage) {
    ASSERT_TRUE(QFileInfo::exists(kPdfToText))
        << "pdftotext missing: tools/install-deps.sh installs poppler-utils";
    test::application();
    azzera_stato();
    Clock::set(QDateTime(QDate(2026, 12, 21), QTime(10, 30)));
    test::TempFolder documenti;
    PrinterDevice device(documenti.file("Documenti"));
    PrintDevice* before = setPrintDevice(&device);
    test::ScriptedDialogs dialogs;
    test::ScriptedMessages messages;
    test::ScriptedSound sounds;

    const QString intestazione = "       DATA      VOCE                           IMPORTO      RESIDUO S";
    dialogs.print(1, kPdfPrinter);
    ASSERT_TRUE(stampa_report("Bilancino di Verifica", [&] {
        stampa_riga(QString(23, ' ') + "BILANCINO DI VERIFICA", "Times New Roman", 12, true, QString(),
                    false);
        stampa_riga(intestazione, "Courier", 12, true, intestazione, false);
        for (int i = 1; i <= 150; ++i)
            stampa_riga(QString("       %1 Spesa numero %2").arg(i, 3).arg(i), "Courier", 12, false,
                        intestazione, i == 150);
    }));
    setPrintDevice(before);
    Clock::reset();

    const QStringList files = QDir(documenti.file("Documenti")).entryList({"*.pdf"});
    ASSERT_EQ(files, QStringList{"Bilancino di Verifica 2026-12-21.pdf"});
    const QString file = documenti.file("Documenti/" + files[0]);
    EXPECT_EQ(messages.last().text,
              "La stampa \u00E8 stata salvata nel file\n" + QDir::toNativeSeparators(file));

    const QStringList pages = pagine_pdf(file);
    ASSERT_GE(pages.size(), 3);
    // pdftotext lays the text out again: blanks between words are not kept exactly.
    const auto has = [](const QString& page, const QString& words) {
        QStringList parts;
        for (const QString& word : words.split(' ', Qt::SkipEmptyParts))
            parts << QRegularExpression::escape(word);
        return QRegularExpression(parts.join("\\s+")).match(page).hasMatch();
    };
    EXPECT_TRUE(has(pages[0], "Stampato 21/12/2026"));
    EXPECT_TRUE(has(pages[0], "BILANCINO DI VERIFICA"));
    for (int i = 0; i < pages.size(); ++i) {
        const QString& page = pages[i];
        EXPECT_TRUE(has(page, "DATA VOCE IMPORTO RESIDUO S")) << "page " << i + 1;
        const QRegularExpression footer(QString("- pag\\.\\s+%1 -").arg(i + 1));
        EXPECT_TRUE(footer.match(page).hasMatch()) << "page " << i + 1 << ":\n" << page.toStdString();
    }
    EXPECT_TRUE(has(pages.last(), "150 Spesa numero 150"));
}

TEST(StampaPdf, EachJobWritesAFileOfItsOwn) {
    test::application();
    test::TempFolder documenti;
    PrinterDevice device(documenti.path());
    const PrintJob job{kPdfPrinter, "Estratto c/c", {PrintedPage{{{"riga", {"Courier", 12, false}, 0}}, {}}}};
    const Delivery primo = device.deliver(job);
    const Delivery secondo = device.deliver(job);
    EXPECT_TRUE(primo.error.isEmpty()) << primo.error.toStdString();
    EXPECT_NE(primo.file, secondo.file);
    EXPECT_TRUE(QFileInfo(primo.file).fileName().startsWith("Estratto c c "));
    EXPECT_TRUE(QFileInfo(secondo.file).fileName().endsWith(" (2).pdf"));
    EXPECT_GT(QFileInfo(secondo.file).size(), 0);
}

TEST(StampaPdf, FolderThatCannotHoldTheFileIsToldNotWritten) {
    test::application();
    test::TempFolder documenti;
    const QString occupato = documenti.write("file", "non una cartella");
    PrinterDevice device(occupato + "/sotto");
    const Delivery delivery = device.deliver({kPdfPrinter, "Prova", {PrintedPage{}}});
    EXPECT_TRUE(delivery.file.isEmpty());
    EXPECT_TRUE(delivery.error.startsWith("Impossibile creare il file PDF nella cartella "))
        << delivery.error.toStdString();
}

}  // namespace
}  // namespace vestaro
