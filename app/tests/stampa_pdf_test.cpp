#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <cstdlib>

#include "app/shared_state.h"
#include "app/stampa.h"
#include "platform/runtime/clock.h"
#include "platform/ui/print_queue.h"
#include "platform/ui/printer_device.h"
#include "tests/support/application.h"
#include "tests/support/cups_server.h"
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

// pdftotext lays the text out again: blanks between words are not kept exactly.
bool ha_parole(const QString& page, const QString& words) {
    QStringList parts;
    for (const QString& word : words.split(' ', Qt::SkipEmptyParts))
        parts << QRegularExpression::escape(word);
    return QRegularExpression(parts.join("\\s+")).match(page).hasMatch();
}

const QString kIntestazioneBilancino =
    "       DATA      VOCE                           IMPORTO      RESIDUO S";

// A report of 150 lines, as the trial balance prints it: several pages.
bool stampa_bilancino() {
    return stampa_report("Bilancino di Verifica", [&] {
        stampa_riga(QString(23, ' ') + "BILANCINO DI VERIFICA", "Times New Roman", 12, true, QString(),
                    false);
        stampa_riga(kIntestazioneBilancino, "Courier", 12, true, kIntestazioneBilancino, false);
        for (int i = 1; i <= 150; ++i)
            stampa_riga(QString("       %1 Spesa numero %2").arg(i, 3).arg(i), "Courier", 12, false,
                        kIntestazioneBilancino, i == 150);
    });
}

// The report's pages read back: the date and title on the first, the heading and the page's footer on
// every one, the last line on the last.
void controlla_bilancino(const QString& file) {
    const QStringList pages = pagine_pdf(file);
    ASSERT_GE(pages.size(), 3) << file.toStdString();
    EXPECT_TRUE(ha_parole(pages[0], "Stampato 21/12/2026"));
    EXPECT_TRUE(ha_parole(pages[0], "BILANCINO DI VERIFICA"));
    for (int i = 0; i < pages.size(); ++i) {
        const QString& page = pages[i];
        EXPECT_TRUE(ha_parole(page, "DATA VOCE IMPORTO RESIDUO S")) << "page " << i + 1;
        const QRegularExpression footer(QString("- pag\\.\\s+%1 -").arg(i + 1));
        EXPECT_TRUE(footer.match(page).hasMatch()) << "page " << i + 1 << ":\n" << page.toStdString();
    }
    EXPECT_TRUE(ha_parole(pages.last(), "150 Spesa numero 150"));
}

// The pages of a PDF file drawn in grey at 20 dots an inch.
QList<QImage> immagini_pdf(const QString& file) {
    test::TempFolder out;
    QProcess process;
    process.start("/usr/bin/pdftoppm", {"-r", "20", "-gray", file, out.file("p")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
    QList<QImage> pages;
    for (const QString& name : QDir(out.path()).entryList({"p-*.pgm"}, QDir::Files, QDir::Name))
        pages << QImage(out.file(name)).convertToFormat(QImage::Format_Grayscale8);
    return pages;
}

// How far apart two drawings of a page are: the mean difference of their grey levels, 255 when their
// sizes differ.
double distanza_pagine(const QImage& a, const QImage& b) {
    if (a.isNull() || a.size() != b.size()) return 255;
    double difference = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) difference += std::abs(a.scanLine(y)[x] - b.scanLine(y)[x]);
    return difference / (double(a.width()) * a.height());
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

    dialogs.print(1, kPdfPrinter);
    ASSERT_TRUE(stampa_bilancino());
    setPrintDevice(before);
    Clock::reset();

    const QStringList files = QDir(documenti.file("Documenti")).entryList({"*.pdf"});
    ASSERT_EQ(files, QStringList{"Bilancino di Verifica 2026-12-21.pdf"});
    const QString file = documenti.file("Documenti/" + files[0]);
    EXPECT_EQ(messages.last().text,
              "La stampa \u00E8 stata salvata nel file\n" + QDir::toNativeSeparators(file));
    controlla_bilancino(file);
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

TEST(StampaCups, AReportGoesThroughARealQueueAndAQueueThatRefusesJobsIsTold) {
    // Regression: a job the queue refused gave no job, no file and no message.
    test::CupsServer cups;
    if (!cups.unavailable().isEmpty()) GTEST_SKIP() << cups.unavailable().toStdString();
    ASSERT_TRUE(cups.ready()) << cups.log().toStdString();
    test::application();
    azzera_stato();
    Clock::set(QDateTime(QDate(2026, 12, 21), QTime(10, 30)));
    PrinterDevice device;
    PrintDevice* before = setPrintDevice(&device);
    test::ScriptedDialogs dialogs;
    test::ScriptedMessages messages;
    test::ScriptedSound sounds;
    ASSERT_TRUE(printSurface().printers().contains(cups.queue()))
        << printSurface().printers().join(", ").toStdString();

    // Two copies: two jobs, each read back whole.
    dialogs.print(2, cups.queue());
    ASSERT_TRUE(stampa_bilancino());
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("\n").toStdString();
    const QStringList files = cups.waitForFiles(2);
    const QStringList documents = cups.documents();
    ASSERT_EQ(files.size(), 2) << cups.log().toStdString();
    ASSERT_EQ(documents.size(), 2);
    for (int copy = 0; copy < 2; ++copy) {
        // The text as the queue received it.
        controlla_bilancino(documents[copy]);
        // The queue's file is that document drawn again with glyphs of its own: each page within a
        // few grey levels of the document's, while the next page, of other lines, is farther.
        const QList<QImage> sent = immagini_pdf(documents[copy]);
        const QList<QImage> printed = immagini_pdf(files[copy]);
        ASSERT_GE(sent.size(), 3);
        ASSERT_EQ(printed.size(), sent.size()) << "copy " << copy + 1;
        for (int page = 0; page < sent.size(); ++page)
            EXPECT_LT(distanza_pagine(sent[page], printed[page]), 8)
                << "copy " << copy + 1 << ", page " << page + 1;
        EXPECT_GT(distanza_pagine(sent[0], printed[1]), 10);
    }

    // The same queue refusing jobs: told before anything is printed, naming it.
    ASSERT_TRUE(cups.acceptJobs(false));
    const QString refused = "La coda della stampante \"" + cups.queue() + "\" non accetta stampe";
    dialogs.print(1, cups.queue());
    EXPECT_FALSE(stampa_bilancino());
    EXPECT_EQ(messages.texts(),
              QStringList{refused + ".\nNon \u00E8 stato stampato nulla: scegliere un'altra "
                                    "stampante o riattivarne la coda."});
    // A job handed to it all the same is a failure with the queue's reason, never a success.
    test::TempFolder spool;
    const QString drawn = spool.write("lavoro", "%PDF-1.4\n");
    EXPECT_EQ(submitToQueue(cups.queue(), drawn, "Prova", QPrinter()), refused);
    EXPECT_EQ(cups.waitForFiles(2).size(), 2);

    setPrintDevice(before);
    Clock::reset();
}

}  // namespace
}  // namespace vestaro
