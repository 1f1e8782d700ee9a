#include "app/stampa.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>

#include "app/shared_state.h"
#include "platform/dbase/db_error.h"
#include "platform/runtime/clock.h"
#include "tests/support/application.h"
#include "tests/support/captured_print.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/scripted_sound.h"
#include "tests/support/temp_folder.h"

namespace vestaro {
namespace {

using test::CapturedPrint;

const QString kIntestazione = "       DATA    CAPITOLO            VOCE                      DARE       AVERE";
const double kRiga12 = CapturedPrint::lineOf(12);
const QString kPiede1 = QString(39, ' ') + "- pag.  1 -";
const QString kPiede2 = QString(39, ' ') + "- pag.  2 -";

class Stampa : public ::testing::Test {
protected:
    void SetUp() override {
        test::application();
        azzera_stato();
        Clock::set(QDateTime(QDate(2026, 12, 21), QTime(10, 30)));
        // Ten lines of "Courier" 12 to a page.
        printer.area = QSizeF(11520, 10 * kRiga12);
    }
    void TearDown() override {
        Clock::reset();
        azzera_stato();
    }

    // A report as the report windows print it: a title, the column heading, then the body lines in
    // "Courier" 12, the last one closing the document.
    void stampa(int righe, bool grassetto = false, const QString& intestazione = kIntestazione) {
        stampa_report("Prova", [=] {
            stampa_riga(QString(40, ' ') + "TITOLO", "Times New Roman", 12, true, QString(), false);
            stampa_riga(intestazione, "Courier", 12, true, intestazione, false);
            for (int i = 1; i <= righe; ++i)
                stampa_riga(QString("       riga %1").arg(i), "Courier", 12, grassetto && i == 5,
                            intestazione, i == righe);
        });
    }

    static QStringList footers(const PrintedPage& page) {
        QStringList found;
        for (const PrintedLine& line : page.lines)
            if (line.text.contains("- pag.")) found << line.text;
        return found;
    }

    CapturedPrint printer;
    test::ScriptedDialogs dialogs;
    test::ScriptedMessages messages;
    test::ScriptedSound sounds;
};

TEST_F(Stampa, CancelledDialogPrintsNothingAndThrowsTheOpenJobAway) {
    printSurface().print("rimasto aperto");
    dialogs.cancelPrint();
    bool printed = false;
    EXPECT_FALSE(stampa_report("Prova", [&] { printed = true; }));
    EXPECT_FALSE(printed);
    EXPECT_FALSE(printSurface().jobOpen());
    printSurface().endDoc();
    EXPECT_TRUE(printer.jobs.empty());
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(Stampa, OnePageDocumentOpensWithTheDateAndHasNoFooter) {
    stampa(3);
    ASSERT_EQ(printer.jobs.size(), 1u);
    ASSERT_EQ(printer.jobs[0].pages.size(), 1u);
    const PrintedPage& page = printer.jobs[0].pages[0];
    ASSERT_EQ(page.lines.size(), 7u);
    EXPECT_EQ(page.lines[0].text, " ");
    EXPECT_EQ(page.lines[1].text, QString(90, ' ') + QString("Stampato  21/12/2026").leftJustified(80));
    EXPECT_EQ(page.lines[1].font, (PrintFont{"Courier New", 8, false}));
    EXPECT_EQ(page.lines[2].font, (PrintFont{"Times New Roman", 12, true}));
    EXPECT_EQ(page.lines[3].font, (PrintFont{"Courier", 12, true}));
    EXPECT_EQ(page.lines[4].font, (PrintFont{"Courier", 12, false}));
    EXPECT_EQ(page.lines[6].text, "       riga 3");
    EXPECT_TRUE(footers(page).isEmpty());
    EXPECT_EQ(printer.jobs[0].document, "Prova");
    EXPECT_EQ(printer.jobs[0].printer, "Laser");
}

TEST_F(Stampa, PageBreaksWithFooterThenRepeatsTheHeadingAndTheLastPageEndsWithItsFooter) {
    // Page 1 holds " ", the date, the title, the heading and four lines: after them fewer than three
    // lines are free.
    for (const bool grassetto : {false, true}) {
        printer.jobs.clear();
        stampa(7, grassetto);
        ASSERT_EQ(printer.jobs.size(), 1u);
        const std::vector<PrintedPage>& pages = printer.jobs[0].pages;
        ASSERT_EQ(pages.size(), 2u);
        const std::vector<PrintedLine>& uno = pages[0].lines;
        ASSERT_EQ(uno.size(), 10u);
        EXPECT_EQ(uno[7].text, "       riga 4");
        EXPECT_EQ(uno[8].text, "");
        EXPECT_EQ(uno[9].text, kPiede1);
        EXPECT_EQ(uno[9].font, (PrintFont{"Courier", 12, grassetto}));  // in the caller's font
        EXPECT_LE(uno[9].top + kRiga12, printer.area.height());

        const std::vector<PrintedLine>& due = pages[1].lines;
        ASSERT_EQ(due.size(), 7u);
        EXPECT_EQ(due[0].text, " ");
        EXPECT_EQ(due[0].top, 0);
        EXPECT_EQ(due[1].text, kIntestazione);
        EXPECT_EQ(due[1].font, (PrintFont{"Courier", 12, true}));
        EXPECT_EQ(due[2].text, "       riga 5");
        EXPECT_EQ(due[2].font, (PrintFont{"Courier", 12, grassetto})) << "the line keeps its own weight";
        EXPECT_EQ(due[3].text, "       riga 6");
        EXPECT_EQ(due[3].font.bold, false);
        EXPECT_EQ(due[5].text, "");
        EXPECT_EQ(due[6].text, kPiede2);
        // The closing footer stands on the page's last line.
        EXPECT_EQ(due[6].top, printer.area.height() - kRiga12);
    }
}

TEST_F(Stampa, EmptyHeadingLeavesTheBlankLineAndAnEmptyLineOnTheNewPage) {
    stampa(6, false, QString());
    const PrintedPage& due = printer.jobs.at(0).pages.at(1);
    ASSERT_GE(due.lines.size(), 3u);
    EXPECT_EQ(due.texts().mid(0, 3), (QStringList{" ", "", "       riga 5"}));
}

// A second copy's pages were numbered on from the first copy's last page: 2 and 3.
TEST_F(Stampa, EachCopyIsAJobNumberedFromPageOne) {
    dialogs.print(2);
    stampa(7);
    ASSERT_EQ(printer.jobs.size(), 2u);
    for (const PrintJob& job : printer.jobs) {
        ASSERT_EQ(job.pages.size(), 2u);
        EXPECT_EQ(footers(job.pages[0]), QStringList{kPiede1});
        EXPECT_EQ(footers(job.pages[1]), QStringList{kPiede2});
    }
    // Only the first copy starts with the blank line; each starts with the print date.
    EXPECT_EQ(printer.jobs[0].pages[0].lines[0].text, " ");
    EXPECT_TRUE(printer.jobs[1].pages[0].lines[0].text.contains("Stampato  21/12/2026"));

    printer.jobs.clear();
    dialogs.print(2);
    stampa(2);
    ASSERT_EQ(printer.jobs.size(), 2u);
    for (const PrintJob& job : printer.jobs) {
        ASSERT_EQ(job.pages.size(), 1u);
        EXPECT_TRUE(footers(job.pages[0]).isEmpty());
    }
}

TEST_F(Stampa, ACopyWhoseLinesFailHalfWayIsNotPrintedAndTheFailureIsTold) {
    // Regression: the lines read before the failure went to the printer as a whole report.
    dialogs.print(2);
    int copie = 0;
    EXPECT_FALSE(stampa_report("Prova", [&] {
        ++copie;
        stampa_riga("       riga 1", "Courier", 12, false, kIntestazione, false);
        throw dbase::DbError("Errore di lettura del file \"homebil.dbf\": disco illeggibile.");
    }));
    EXPECT_EQ(copie, 1);
    EXPECT_TRUE(printer.jobs.empty());
    EXPECT_FALSE(printSurface().jobOpen());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text, "Errore di lettura del file \"homebil.dbf\": disco illeggibile.");
    EXPECT_EQ(messages.last().style, msg::Critical);
    EXPECT_EQ(messages.last().title, "Stampa");
}

TEST_F(Stampa, DialogOffersThePrintersWithTheCurrentOneAndTheChoiceStays) {
    dialogs.print(1, kPdfPrinter);
    stampa(1);
    dialogs.print(1);
    stampa(1);
    ASSERT_EQ(dialogs.printerDialogs().size(), 2u);
    EXPECT_EQ(dialogs.printerDialogs()[0].printers, (QStringList{"Laser", kPdfPrinter}));
    EXPECT_EQ(dialogs.printerDialogs()[0].current, "Laser");
    EXPECT_EQ(dialogs.printerDialogs()[1].current, kPdfPrinter);
    EXPECT_EQ(printer.jobs.at(1).printer, kPdfPrinter);
}

TEST_F(Stampa, PdfPrinterSaysWhereTheFilesWent) {
    dialogs.print(1, kPdfPrinter);
    stampa(1);
    EXPECT_EQ(messages.last().text,
              "La stampa \u00E8 stata salvata nel file\n" + QDir::toNativeSeparators("/documenti/Prova.pdf"));
    EXPECT_EQ(messages.last().style, msg::Information);
    EXPECT_EQ(messages.last().title, kPdfPrinter);

    dialogs.print(2);
    stampa(1);
    EXPECT_TRUE(messages.last().text.startsWith("Le copie della stampa sono state salvate nei file\n"));
    EXPECT_EQ(messages.last().text.count("Prova.pdf"), 2);
}

TEST_F(Stampa, FailedJobIsToldWithItsReason) {
    printer.failure = "La stampante \"Laser\" non risponde";
    stampa(1);
    EXPECT_EQ(messages.last().text, "La stampa non \u00E8 riuscita:\nLa stampante \"Laser\" non risponde");
    EXPECT_EQ(messages.last().style, msg::Critical);
}

TEST_F(Stampa, APrinterWhoseQueueRefusesJobsIsToldBeforeAnythingIsPrinted) {
    // Regression: a job the queue refused went nowhere, and nothing was said.
    printer.refusing = {"Laser"};
    dialogs.print(2, "Laser");
    bool printed = false;
    EXPECT_FALSE(stampa_report("Prova", [&] { printed = true; }));
    EXPECT_FALSE(printed);
    EXPECT_TRUE(printer.jobs.empty());
    EXPECT_EQ(messages.texts(),
              QStringList{"La coda della stampante \"Laser\" non accetta stampe.\nNon \u00E8 "
                          "stato stampato nulla: scegliere un'altra stampante o riattivarne la "
                          "coda."});
    EXPECT_EQ(messages.last().style, msg::Critical);
    EXPECT_EQ(messages.last().title, "Stampa");

    // A job that reaches a refusing queue all the same is a failure told with its reason.
    messages.clear();
    printSurface().print("riga");
    printSurface().endDoc();
    avvisa_esito_stampa();
    EXPECT_EQ(
        messages.texts(),
        QStringList{"La stampa non \u00E8 riuscita:\nLa coda della stampante \"Laser\" non accetta stampe"});

    // Another printer still prints.
    dialogs.print(1, kPdfPrinter);
    stampa(1);
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs[0].printer, kPdfPrinter);
}

TEST_F(Stampa, PictureFileIsPaintedAtItsSizeOnAPageOfItsOwn) {
    test::TempFolder folder;
    QImage bitmap(40, 20, QImage::Format_RGB32);
    bitmap.fill(Qt::red);
    const QString file = folder.file("grafico.bmp");
    ASSERT_TRUE(bitmap.save(file));

    stampa_immagine(file);
    ASSERT_EQ(printer.jobs.size(), 1u);
    ASSERT_EQ(printer.jobs[0].pages.size(), 1u);
    const PrintedPage& page = printer.jobs[0].pages[0];
    EXPECT_TRUE(page.lines.empty());
    ASSERT_EQ(page.pictures.size(), 1u);
    EXPECT_EQ(page.pictures[0].rect, QRectF(0, 0, 600, 300));
    const QImage& printed = page.pictures[0].image;
    EXPECT_EQ(printed.pixelColor(printed.width() / 2, printed.height() / 2), QColor(Qt::red));

    stampa_immagine(folder.file("manca.wmf"));
    EXPECT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(messages.shown().size(), 0u);
}

TEST_F(Stampa, ChartIsDrawnOnThePageWithNoFileInTheInstallation) {
    test::TempFolder installazione;
    stato().dir_root = installazione.path();
    printer.area = QSizeF(11520, 14400);
    // Twice the page's width: made smaller, keeping its shape.
    const QSizeF grande(2 * printer.area.width(), printer.area.width());
    QRectF given;
    stampa_immagine(grande, [&](QPainter& painter, const QRectF& rect) {
        given = rect;
        painter.fillRect(rect, Qt::blue);
    });
    ASSERT_EQ(printer.jobs.size(), 1u);
    const PrintedPicture& picture = printer.jobs[0].pages.at(0).pictures.at(0);
    EXPECT_EQ(picture.rect, QRectF(0, 0, printer.area.width(), printer.area.width() / 2));
    EXPECT_FALSE(given.isEmpty());
    EXPECT_EQ(picture.image.pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_TRUE(QDir(installazione.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

}  // namespace
}  // namespace vestaro
