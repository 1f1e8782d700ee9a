#pragma once

#include <QPointF>
#include <QSizeF>
#include <QStringList>
#include <vector>

#include "platform/ui/print_surface.h"

namespace vestaro::test {

// A printer for tests: keeps every job the program ends instead of printing it. Installed for its
// lifetime behind printSurface(), which starts from a clean state. Every font's line is 1.2 times
// its size high (288 twips for 12 points); the page's printable area is set by the test. The sheet
// has the printable area at offset from its top-left corner, and as much paper again beyond its
// right and bottom edges; landscape turns all of it.
class CapturedPrint : public PrintDevice {
public:
    CapturedPrint();
    ~CapturedPrint() override;
    CapturedPrint(const CapturedPrint&) = delete;
    CapturedPrint& operator=(const CapturedPrint&) = delete;

    // The printable area in twips (8 by 10 inches unless the test sets it).
    QSizeF area{11520, 14400};
    // Where the printable area starts on the sheet, portrait, in twips.
    QPointF offset{360, 360};
    // The printers offered: one system printer and the PDF printer.
    QStringList printerNames{QStringLiteral("Laser"), kPdfPrinter};
    // When not empty, every job fails with this reason.
    QString failure;
    // The printers whose queue refuses jobs now: refusal() names them, and their jobs fail so.
    QStringList refusing;

    // Line height in twips of a font of this size.
    static double lineOf(double points) { return points * 24; }

    // The jobs ended, in order.
    std::vector<PrintJob> jobs;
    // All pages of all jobs, in order.
    std::vector<PrintedPage> pages() const;

    QStringList printers() const override { return printerNames; }
    QString defaultPrinter() const override { return printerNames.front(); }
    QSizeF printableArea(const QString&) const override { return area; }
    double lineHeight(const QString&, const PrintFont& font) const override { return lineOf(font.points); }
    // A job to the PDF printer gives the file "/documenti/<document>.pdf".
    Delivery deliver(const PrintJob& job) override;
    QString refusal(const QString& printer) const override;
    PageGeometry pageGeometry(const QString&, PageOrientation orientation) const override;

private:
    PrintDevice* previous_;
};

}  // namespace vestaro::test
