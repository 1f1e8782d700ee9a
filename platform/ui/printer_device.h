#pragma once

#include <QHash>
#include <QString>
#include <memory>

#include "platform/ui/print_surface.h"

class QPrinter;

namespace vestaro {

// The system's printers (through CUPS) and the PDF printer, which writes each job into a file of its
// own in the documents folder: "<document> <yyyy-mm-dd>.pdf", with " (2)", " (3)"... when the name is
// taken. A page is A4 for the PDF printer and the printer's own paper otherwise.
class PrinterDevice : public PrintDevice {
public:
    // pdfFolder: where the PDF files go; empty for the user's documents folder.
    explicit PrinterDevice(QString pdfFolder = {});
    ~PrinterDevice() override;

    QStringList printers() const override;
    QString defaultPrinter() const override;
    QSizeF printableArea(const QString& printer) const override;
    double lineHeight(const QString& printer, const PrintFont& font) const override;
    // A system printer's job goes to its queue only when the queue takes jobs; one it does not take
    // is a failure with the reason.
    Delivery deliver(const PrintJob& job) override;
    QString refusal(const QString& printer) const override;
    PageGeometry pageGeometry(const QString& printer, PageOrientation orientation) const override;

    // The folder the PDF printer writes into.
    QString pdfFolder() const;

private:
    // The printer measured last, kept: setting one up asks the print system.
    QPrinter& measured(const QString& printer) const;

    QString pdfFolder_;
    mutable QString measuredName_;
    mutable std::unique_ptr<QPrinter> measured_;
    mutable QHash<QString, double> heights_;
};

}  // namespace vestaro
