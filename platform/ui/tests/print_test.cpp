#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QProcess>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTimer>

#include "platform/ui/dialogs.h"
#include "platform/ui/fonts.h"
#include "platform/ui/print_surface.h"
#include "platform/ui/printer_device.h"
#include "tests/support/application.h"
#include "tests/support/captured_print.h"
#include "tests/support/qt_printers.h"
#include "tests/support/temp_folder.h"

namespace vestaro {
namespace {

TEST(ReportFonts, CourierNamesDrawWithAnInstalledFixedWidthFont) {
    test::application();
    for (const QString name : {"Courier", "Courier New", "courier", "courier new"}) {
        const QFont font = reportFont(name, 12, true);
        EXPECT_EQ(font.family(), name);
        EXPECT_TRUE(font.bold());
        EXPECT_TRUE(QFontDatabase::hasFamily(reportFamily(name))) << name.toStdString();
        EXPECT_TRUE(QFontInfo(font).fixedPitch())
            << name.toStdString() << " drawn with " << QFontInfo(font).family().toStdString();
        const QFontMetricsF metrics(font);
        EXPECT_EQ(metrics.horizontalAdvance("iiiii"), metrics.horizontalAdvance("WWWWW"))
            << name.toStdString();
    }
    const QFont times = reportFont("Times New Roman", 12);
    EXPECT_TRUE(QFontDatabase::hasFamily(reportFamily("Times New Roman")));
    EXPECT_FALSE(QFontInfo(times).fixedPitch());
}

TEST(PrintSurface, LinesGoDownThePageAndCrLfStartsANewOne) {
    test::CapturedPrint printer;
    PrintSurface& surface = printSurface();
    surface.setFont({"Courier", 12, false});
    surface.print("uno");
    surface.print("\r\ndue");
    EXPECT_EQ(surface.currentY(), 3 * 288);
    EXPECT_EQ(surface.textHeight("a\r\nb"), 2 * 288);
    surface.newPage();
    EXPECT_EQ(surface.currentY(), 0);
    surface.setFont({"Courier New", 8, true});
    surface.print("tre");
    surface.endDoc();
    ASSERT_EQ(printer.jobs.size(), 1u);
    const std::vector<PrintedPage>& pages = printer.jobs[0].pages;
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].texts(), (QStringList{"uno", "", "due"}));
    EXPECT_EQ(pages[0].lines[2].top, 2 * 288);
    EXPECT_EQ(pages[1].lines.at(0).font, (PrintFont{"Courier New", 8, true}));
    EXPECT_EQ(surface.currentY(), 0);
    // The font stays for the next job.
    EXPECT_EQ(surface.font(), (PrintFont{"Courier New", 8, true}));
}

TEST(PrintSurface, KilledJobNeverReachesThePrinter) {
    test::CapturedPrint printer;
    PrintSurface& surface = printSurface();
    surface.print("da buttare");
    surface.killDoc();
    surface.endDoc();
    surface.print("tenuto");
    surface.endDoc();
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs[0].pages.at(0).texts(), QStringList{"tenuto"});
}

TEST(PrintSurface, OnlyAListedPrinterCanBeChosen) {
    test::CapturedPrint printer;
    PrintSurface& surface = printSurface();
    EXPECT_EQ(surface.currentPrinter(), "Laser");
    EXPECT_FALSE(surface.choosePrinter("Nessuna"));
    EXPECT_EQ(surface.currentPrinter(), "Laser");
    EXPECT_TRUE(surface.choosePrinter(kPdfPrinter));
    EXPECT_EQ(surface.currentPrinter(), kPdfPrinter);
}

TEST(PrinterDevice, PdfPrinterIsListedLastAndMeasuresAnA4Page) {
    test::application();
    const PrinterDevice device("/tmp");
    EXPECT_EQ(device.printers().last(), kPdfPrinter);
    const QSizeF area = device.printableArea(kPdfPrinter);
    // A4 less a quarter inch all round.
    EXPECT_NEAR(area.width(), (210.0 / 25.4 - 0.5) * 1440, 10);
    EXPECT_NEAR(area.height(), (297.0 / 25.4 - 0.5) * 1440, 10);
    const double line = device.lineHeight(kPdfPrinter, {"Courier", 12, false});
    EXPECT_GE(line, 240);  // 12 points
    EXPECT_LE(line, 320);
}

TEST(PrinterDevice, PdfSheetTurnsForLandscapeAndTheFileIsWrittenSo) {
    test::application();
    test::TempFolder folder;
    PrinterDevice device(folder.path());
    const PageGeometry verticale = device.pageGeometry(kPdfPrinter, PageOrientation::Portrait);
    EXPECT_NEAR(verticale.paper.width(), 210.0 / 25.4 * 1440, 10);
    EXPECT_NEAR(verticale.paper.height(), 297.0 / 25.4 * 1440, 10);
    EXPECT_NEAR(verticale.offset.x(), 360, 1);
    EXPECT_NEAR(verticale.offset.y(), 360, 1);
    EXPECT_EQ(verticale.printable, device.printableArea(kPdfPrinter));
    const PageGeometry orizzontale = device.pageGeometry(kPdfPrinter, PageOrientation::Landscape);
    EXPECT_EQ(orizzontale.paper, verticale.paper.transposed());
    EXPECT_EQ(orizzontale.printable, verticale.printable.transposed());

    PrintJob job{kPdfPrinter, "Orizzontale", {PrintedPage{{{"riga", {"Courier", 12, false}, 0}}, {}}}};
    job.orientation = PageOrientation::Landscape;
    const Delivery delivery = device.deliver(job);
    ASSERT_TRUE(delivery.error.isEmpty()) << delivery.error.toStdString();
    QProcess pdfinfo;
    pdfinfo.start("/usr/bin/pdfinfo", {delivery.file});
    ASSERT_TRUE(pdfinfo.waitForFinished(30000));
    const QString info = QString::fromUtf8(pdfinfo.readAllStandardOutput());
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+84[12](\\.[0-9]+)? x 595(\\.[0-9]+)? pts")))
        << info.toStdString();
}

TEST(PrintSurface, OrientationLastsForEveryJobUntilTheDeviceChanges) {
    test::CapturedPrint printer;
    PrintSurface& surface = printSurface();
    EXPECT_EQ(surface.orientation(), PageOrientation::Portrait);
    EXPECT_EQ(surface.scaleWidth(), 11520);
    surface.setOrientation(PageOrientation::Landscape);
    const PageGeometry foglio = surface.pageGeometry();
    EXPECT_EQ(foglio.paper, QSizeF(15120, 12240));
    EXPECT_EQ(foglio.offset, QPointF(360, 360));
    EXPECT_EQ(surface.scaleWidth(), 14400);
    EXPECT_EQ(surface.scaleHeight(), 11520);
    surface.print("uno");
    surface.endDoc();
    surface.choosePrinter(kPdfPrinter);
    surface.print("due");
    surface.endDoc();
    ASSERT_EQ(printer.jobs.size(), 2u);
    EXPECT_EQ(printer.jobs[0].orientation, PageOrientation::Landscape);
    EXPECT_EQ(printer.jobs[1].orientation, PageOrientation::Landscape);
    {
        test::CapturedPrint another;
        EXPECT_EQ(surface.orientation(), PageOrientation::Portrait);
    }
}

// A device that knows only its printable area: the sheet is that area, and landscape turns it.
TEST(PrintDevice, SheetOfADeviceThatKnowsOnlyItsPrintableArea) {
    struct Area : test::CapturedPrint {
        PageGeometry pageGeometry(const QString& printer, PageOrientation orientation) const override {
            return PrintDevice::pageGeometry(printer, orientation);
        }
    } device;
    device.area = QSizeF(1000, 2000);
    const PageGeometry foglio = device.pageGeometry("Laser", PageOrientation::Landscape);
    EXPECT_EQ(foglio.paper, QSizeF(2000, 1000));
    EXPECT_EQ(foglio.offset, QPointF(0, 0));
    EXPECT_EQ(foglio.printable, QSizeF(2000, 1000));
}

// What the user does in the printer dialog once it is open.
void quandoSiApre(std::function<void(QDialog&)> azione) {
    QTimer::singleShot(0, [azione] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        azione(*dialog);
    });
}

TEST(PrinterDialog, GivesThePrinterAndTheCopiesChosenOrTheCancel) {
    test::application();
    const QStringList printers{"Laser", kPdfPrinter};
    QString preselected;
    quandoSiApre([&](QDialog& dialog) {
        auto* printer = dialog.findChild<QComboBox*>("stampante");
        preselected = printer->currentText();
        printer->setCurrentText("Laser");
        dialog.findChild<QSpinBox*>("copie")->setValue(3);
        dialog.accept();
    });
    const PrinterChoice chosen = dialogService().printer(printers, kPdfPrinter);
    EXPECT_EQ(preselected, kPdfPrinter);
    EXPECT_TRUE(chosen.accepted);
    EXPECT_EQ(chosen.printer, "Laser");
    EXPECT_EQ(chosen.copies, 3);

    quandoSiApre([](QDialog& dialog) { dialog.reject(); });
    EXPECT_FALSE(dialogService().printer(printers, "Laser").accepted);
}

}  // namespace
}  // namespace vestaro
