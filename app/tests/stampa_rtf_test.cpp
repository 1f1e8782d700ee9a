#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "app/shared_state.h"
#include "app/stampa.h"
#include "platform/runtime/clock.h"
#include "platform/ui/printer_device.h"
#include "tests/support/application.h"
#include "tests/support/captured_print.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/scripted_sound.h"
#include "tests/support/temp_folder.h"

namespace vestaro {
namespace {

using test::CapturedPrint;

// A letter of paragraphs "Riga 1 ..." to "Riga n ..." in 12-point Courier New, the first centred, the
// last right-aligned, each long enough to wrap at the printed width.
void scriviLettera(QTextDocument& lettera, int paragrafi) {
    lettera.setDefaultFont(QFont("Courier New", 12));
    QTextCursor cursor(&lettera);
    for (int i = 1; i <= paragrafi; ++i) {
        QTextBlockFormat formato;
        formato.setAlignment(i == 1 ? Qt::AlignHCenter : i == paragrafi ? Qt::AlignRight : Qt::AlignLeft);
        if (i == 1)
            cursor.setBlockFormat(formato);
        else
            cursor.insertBlock(formato);
        cursor.insertText(
            QString("Riga %1 della lettera, con parole che vanno a capo entro i margini della pagina.")
                .arg(i));
    }
}

// Every word of a text, in order.
QStringList parole(const QString& testo) {
    return testo.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
}

class StampaRtf : public ::testing::Test {
protected:
    void SetUp() override {
        test::application();
        azzera_stato();
        // A sheet of 12240 x 15120 twips (8.5 x 10.5 inches), its printable area a quarter inch in.
        printer.area = QSizeF(11520, 14400);
        printer.offset = QPointF(360, 360);
    }

    // The lines of every page, and a check that each stands inside the margins.
    void restaNeiMargini(const PrintJob& job, double sinistro, double alto, double destro, double basso) {
        const PageGeometry foglio = printSurface().pageGeometry();
        for (std::size_t p = 0; p < job.pages.size(); ++p) {
            ASSERT_EQ(job.pages[p].richText.size(), 1u) << "page " << p + 1;
            const PrintedRichText& parte = job.pages[p].richText[0];
            ASSERT_FALSE(parte.lines.empty()) << "page " << p + 1;
            for (const PrintedTextLine& riga : parte.lines) {
                // From the paper's edges.
                const QRectF sulFoglio = riga.rect.translated(foglio.offset);
                EXPECT_GE(sulFoglio.left(), sinistro - 0.5) << riga.text.toStdString();
                EXPECT_GE(sulFoglio.top(), alto - 0.5) << riga.text.toStdString();
                EXPECT_LE(sulFoglio.right(), foglio.paper.width() - destro + 0.5) << riga.text.toStdString();
                EXPECT_LE(sulFoglio.bottom(), foglio.paper.height() - basso + 0.5) << riga.text.toStdString();
            }
        }
    }

    static QStringList paroleStampate(const PrintJob& job) {
        QStringList tutte;
        for (const PrintedPage& pagina : job.pages)
            for (const PrintedRichText& parte : pagina.richText)
                for (const PrintedTextLine& riga : parte.lines) tutte << parole(riga.text);
        return tutte;
    }

    CapturedPrint printer;
    test::ScriptedMessages messages;
    test::ScriptedSound sounds;
};

TEST_F(StampaRtf, TwoPageLetterStaysInsideItsMarginsAndLosesNoWord) {
    printer.area = QSizeF(11520, 7200);  // a short sheet: the letter needs two
    QTextDocument lettera;
    scriviLettera(lettera, 14);
    ASSERT_TRUE(stampa_rtf(lettera, 1440, 1440, 1800, 1080, "Lettera ad Anna"));

    ASSERT_EQ(printer.jobs.size(), 1u);
    const PrintJob& job = printer.jobs[0];
    EXPECT_EQ(job.document, "Lettera ad Anna");
    EXPECT_EQ(job.orientation, PageOrientation::Portrait);
    ASSERT_EQ(job.pages.size(), 2u);
    restaNeiMargini(job, 1440, 1440, 1800, 1080);
    EXPECT_EQ(paroleStampate(job).join(' ').toStdString(),
              parole(lettera.toPlainText()).join(' ').toStdString());

    const PrintedRichText& uno = job.pages[0].richText[0];
    const PrintedRichText& due = job.pages[1].richText[0];
    // The text starts at the margins, measured from the paper's edges: a quarter inch less inside
    // the printable area.
    EXPECT_EQ(uno.rect, QRectF(1080, 1080, 12240 - 1440 - 1800, 7920 - 1440 - 1080));
    EXPECT_EQ(uno.lines.front().rect.top(), 1080);
    EXPECT_EQ(due.lines.front().rect.top(), 1080);
    // Each line is 12 points of Courier New high, laid out for the printer; the centred one stands in
    // the middle, the right-aligned one against the right margin.
    for (const PrintedTextLine& riga : uno.lines) EXPECT_NEAR(riga.rect.height(), 272, 40);
    const PrintedTextLine& centrata = uno.lines.front();
    EXPECT_NEAR(centrata.rect.center().x(), uno.rect.center().x(), 150);
    const PrintedTextLine& destra = due.lines.back();
    EXPECT_NEAR(destra.rect.right(), due.rect.right(), 150);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(StampaRtf, LandscapeTurnsTheSheetForThisAndEveryLaterLetter) {
    QTextDocument lettera;
    scriviLettera(lettera, 3);
    printSurface().setOrientation(PageOrientation::Landscape);
    EXPECT_EQ(printSurface().scaleWidth(), 14400);
    ASSERT_TRUE(stampa_rtf(lettera, 1440, 1440, 1440, 1440));
    ASSERT_TRUE(stampa_rtf(lettera, 1440, 1440, 1440, 1440));
    ASSERT_EQ(printer.jobs.size(), 2u);
    for (const PrintJob& job : printer.jobs) {
        EXPECT_EQ(job.orientation, PageOrientation::Landscape);
        ASSERT_EQ(job.pages.size(), 1u);
        restaNeiMargini(job, 1440, 1440, 1440, 1440);
        EXPECT_EQ(job.pages[0].richText[0].rect.width(), 15120 - 2880);
    }
}

TEST_F(StampaRtf, MarginsThatLeaveNoRoomAreRefusedAndPrintNothing) {
    QTextDocument lettera;
    scriviLettera(lettera, 2);
    // The sheet is 12240 x 15120 twips.
    for (const QRectF margini : {QRectF(6120, 1440, 6120, 1440), QRectF(8000, 1440, 5000, 1440),
                                 QRectF(1440, 7560, 1440, 7560), QRectF(1440, 15000, 1440, 5000)}) {
        EXPECT_TRUE(area_lettera(margini.x(), margini.y(), margini.width(), margini.height()).isEmpty());
        EXPECT_FALSE(stampa_rtf(lettera, int(margini.x()), margini.y(), margini.width(), margini.height()));
    }
    EXPECT_TRUE(printer.jobs.empty());
    EXPECT_FALSE(printSurface().jobOpen());
    // What the printer cannot reach is left out: margins inside the unprintable edge start at it.
    EXPECT_EQ(area_lettera(0, 100, 0, 0), QRectF(0, 0, 11520, 14400));
}

TEST_F(StampaRtf, LineTallerThanThePageGoesOnAPageOfItsOwn) {
    // A height of 200 twips takes no 12-point line: every line still gets its page, and printing ends.
    QTextDocument lettera;
    scriviLettera(lettera, 2);
    ASSERT_TRUE(stampa_rtf(lettera, 1440, 7000, 1440, 15120 - 7200));
    ASSERT_EQ(printer.jobs.size(), 1u);
    const PrintJob& job = printer.jobs[0];
    EXPECT_GE(job.pages.size(), 4u);
    for (const PrintedPage& pagina : job.pages) {
        ASSERT_EQ(pagina.richText.size(), 1u);
        EXPECT_EQ(pagina.richText[0].lines.size(), 1u);
        EXPECT_EQ(pagina.richText[0].to - pagina.richText[0].from, 200);
    }
    EXPECT_EQ(paroleStampate(job).join(' ').toStdString(),
              parole(lettera.toPlainText()).join(' ').toStdString());
}

TEST_F(StampaRtf, EmptyLetterPrintsOneEmptyPage) {
    QTextDocument lettera;
    ASSERT_TRUE(stampa_rtf(lettera, 1440, 1440, 1440, 1440));
    ASSERT_EQ(printer.jobs.size(), 1u);
    ASSERT_EQ(printer.jobs[0].pages.size(), 1u);
}

TEST_F(StampaRtf, LetterBoxBreaksItsLinesAtThePrintedWidth) {
    QTextEdit box;
    box.document()->setDocumentMargin(4);
    EXPECT_EQ(imposta_rtf_stampante(box, 1440, 1440), 12240 - 2880);
    EXPECT_EQ(box.lineWrapMode(), QTextEdit::FixedPixelWidth);
    EXPECT_EQ(box.lineWrapColumnOrWidth(), (12240 - 2880) / 15 + 8);

    printSurface().setOrientation(PageOrientation::Landscape);
    EXPECT_EQ(imposta_rtf_stampante(box, 1440, 1440), 15120 - 2880);
    EXPECT_EQ(box.lineWrapColumnOrWidth(), (15120 - 2880) / 15 + 8);

    // No room: the box keeps its width.
    EXPECT_EQ(imposta_rtf_stampante(box, 8000, 8000), 0);
    EXPECT_EQ(box.lineWrapColumnOrWidth(), (15120 - 2880) / 15 + 8);
}

const QString kPdfToText = "/usr/bin/pdftotext";

TEST(StampaRtfPdf, LetterPrintedToThePdfPrinterReadsBackPageByPage) {
    ASSERT_TRUE(QFileInfo::exists(kPdfToText))
        << "pdftotext missing: tools/install-deps.sh installs poppler-utils";
    test::application();
    Clock::set(QDateTime(QDate(2026, 3, 3), QTime(9, 0)));
    test::TempFolder documenti;
    PrinterDevice device(documenti.path());
    PrintDevice* before = setPrintDevice(&device);
    test::ScriptedMessages messages;
    test::ScriptedSound sounds;
    printSurface().choosePrinter(kPdfPrinter);

    QTextDocument lettera;
    scriviLettera(lettera, 40);
    const bool stampata = stampa_rtf(lettera, 1440, 1440, 1440, 1440, "Lettera");
    const PageGeometry foglio = printSurface().pageGeometry();
    setPrintDevice(before);
    Clock::reset();
    ASSERT_TRUE(stampata);
    // An A4 sheet, its printable area a quarter inch in.
    EXPECT_NEAR(foglio.paper.width(), 210 / 25.4 * 1440, 10);
    EXPECT_NEAR(foglio.offset.x(), 360, 1);

    const QString file = documenti.file("Lettera 2026-03-03.pdf");
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(messages.last().text,
              "La stampa \u00E8 stata salvata nel file\n" + QDir::toNativeSeparators(file));

    QProcess process;
    process.start(kPdfToText, {file, "-"});
    ASSERT_TRUE(process.waitForFinished(30000));
    QStringList pagine = QString::fromUtf8(process.readAllStandardOutput()).split('\f');
    if (!pagine.isEmpty() && pagine.last().trimmed().isEmpty()) pagine.removeLast();
    ASSERT_EQ(pagine.size(), 2);
    EXPECT_TRUE(pagine[0].contains("Riga 1 della lettera")) << pagine[0].toStdString();
    EXPECT_TRUE(pagine[1].contains("Riga 40 della lettera")) << pagine[1].toStdString();
    QStringList lette;
    for (const QString& pagina : pagine) lette << parole(pagina);
    EXPECT_EQ(lette.join(' ').toStdString(), parole(lettera.toPlainText()).join(' ').toStdString());
}

}  // namespace
}  // namespace vestaro
