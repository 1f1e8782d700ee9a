#include "platform/ui/printer_device.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include "platform/runtime/clock.h"
#include "platform/ui/fonts.h"
#include "platform/ui/print_queue.h"
#include "platform/ui/rich_text_print.h"

namespace vestaro {

namespace {

// The PDF printer's margins: what a laser printer cannot reach anyway.
constexpr double kPdfMarginMillimetres = 6.35;

std::unique_ptr<QPrinter> setUp(const QString& name) {
    std::unique_ptr<QPrinter> printer;
    if (name == kPdfPrinter) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        const QMarginsF margins(kPdfMarginMillimetres, kPdfMarginMillimetres, kPdfMarginMillimetres,
                                kPdfMarginMillimetres);
        printer->setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, margins, QPageLayout::Millimeter));
    } else {
        printer = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
    }
    printer->setFullPage(false);
    printer->setCopyCount(1);
    return printer;
}

// A document name as a file name: no separators or control characters.
QString fileStem(const QString& document) {
    QString stem;
    for (const QChar c : document)
        stem += (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
                    ? QLatin1Char(' ')
                    : c;
    stem = stem.simplified();
    return stem.isEmpty() ? QStringLiteral("Stampa") : stem;
}

// Creates an empty file of a name no other file has, so that nothing else takes it before the job is
// written; returns its path, or an empty text when the folder cannot hold one.
QString newFile(const QString& folder, const QString& document) {
    if (!QDir().mkpath(folder)) return {};
    const QString base =
        fileStem(document) + QLatin1Char(' ') + Clock::today().toString(QStringLiteral("yyyy-MM-dd"));
    for (int n = 1; n < 1000; ++n) {
        const QString name = n == 1 ? base : base + QStringLiteral(" (%1)").arg(n);
        QFile file(QDir(folder).filePath(name + QStringLiteral(".pdf")));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return QFileInfo(file).absoluteFilePath();
        if (!file.exists()) return {};
    }
    return {};
}

QPageLayout::Orientation pageOrientation(PageOrientation orientation) {
    return orientation == PageOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

}  // namespace

PrinterDevice::PrinterDevice(QString pdfFolder) : pdfFolder_(std::move(pdfFolder)) {}
PrinterDevice::~PrinterDevice() = default;

QString PrinterDevice::pdfFolder() const {
    if (!pdfFolder_.isEmpty()) return pdfFolder_;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

QStringList PrinterDevice::printers() const {
    QStringList all = QPrinterInfo::availablePrinterNames();
    all.removeAll(kPdfPrinter);
    all << kPdfPrinter;
    return all;
}

QString PrinterDevice::refusal(const QString& printer) const {
    return printer == kPdfPrinter ? QString() : queueRefusal(printer);
}

QString PrinterDevice::defaultPrinter() const {
    const QString system = QPrinterInfo::defaultPrinterName();
    return system.isEmpty() ? kPdfPrinter : system;
}

QPrinter& PrinterDevice::measured(const QString& printer) const {
    if (!measured_ || measuredName_ != printer) {
        measured_ = setUp(printer);
        measuredName_ = printer;
        heights_.clear();
    }
    return *measured_;
}

QSizeF PrinterDevice::printableArea(const QString& printer) const {
    return measured(printer).pageLayout().paintRect(QPageLayout::Inch).size() * kTwipsPerInch;
}

double PrinterDevice::lineHeight(const QString& printer, const PrintFont& font) const {
    QPrinter& device = measured(printer);
    const QString key = QStringLiteral("%1|%2|%3").arg(font.name).arg(font.points).arg(font.bold);
    if (const auto found = heights_.constFind(key); found != heights_.constEnd()) return *found;
    const QFontMetricsF metrics(reportFont(font.name, font.points, font.bold), &device);
    const double height = metrics.lineSpacing() * kTwipsPerInch / device.logicalDpiY();
    heights_.insert(key, height);
    return height;
}

PageGeometry PrinterDevice::pageGeometry(const QString& printer, PageOrientation orientation) const {
    QPageLayout layout = measured(printer).pageLayout();
    layout.setOrientation(pageOrientation(orientation));
    const QRectF paint = layout.paintRect(QPageLayout::Inch);
    return {layout.fullRect(QPageLayout::Inch).size() * kTwipsPerInch, paint.topLeft() * kTwipsPerInch,
            paint.size() * kTwipsPerInch};
}

Delivery PrinterDevice::deliver(const PrintJob& job) {
    Delivery delivery;
    const bool pdf = job.printer == kPdfPrinter;
    std::unique_ptr<QPrinter> printer = setUp(job.printer);
    printer->setDocName(job.document);
    printer->setPageOrientation(pageOrientation(job.orientation));
    std::unique_ptr<QTemporaryFile> spool;
    if (pdf) {
        delivery.file = newFile(pdfFolder(), job.document);
        if (delivery.file.isEmpty()) {
            delivery.error = QStringLiteral("Impossibile creare il file PDF nella cartella ") +
                             QDir::toNativeSeparators(pdfFolder());
            return delivery;
        }
        printer->setOutputFileName(delivery.file);
    } else {
        // A system printer's job is drawn into a file of ours and handed to its queue below: Qt's
        // own hand-over drops the queue's answer, so a job the queue refused would vanish unseen.
        delivery.error = refusal(job.printer);
        if (!delivery.error.isEmpty()) return delivery;
        // No ".pdf" at the end: the printer keeps its own engine and paper, and only writes the file.
        spool = std::make_unique<QTemporaryFile>(
            QDir(QDir::tempPath()).filePath(QStringLiteral("vestaro-XXXXXX")));
        if (!spool->open()) {
            delivery.error = silentPrinter(job.printer);
            return delivery;
        }
        printer->setOutputFileName(spool->fileName());
    }
    QPainter painter;
    if (!painter.begin(printer.get())) {
        if (pdf) {
            QFile::remove(delivery.file);
            delivery.error =
                QStringLiteral("Impossibile scrivere il file PDF ") + QDir::toNativeSeparators(delivery.file);
            delivery.file.clear();
        } else {
            delivery.error = silentPrinter(job.printer);
        }
        return delivery;
    }
    const double across = printer->logicalDpiX() / kTwipsPerInch;
    const double down = printer->logicalDpiY() / kTwipsPerInch;
    bool first = true;
    for (const PrintedPage& page : job.pages) {
        if (!first) printer->newPage();
        first = false;
        for (const PrintedPicture& picture : page.pictures) {
            const QRectF rect = picture.rect;
            painter.drawImage(
                QRectF(rect.x() * across, rect.y() * down, rect.width() * across, rect.height() * down),
                picture.image);
        }
        for (const PrintedLine& line : page.lines) {
            if (line.text.trimmed().isEmpty()) continue;
            const QFont font = reportFont(line.font.name, line.font.points, line.font.bold);
            painter.setFont(font);
            const QFontMetricsF metrics(font, printer.get());
            painter.drawText(QPointF(0, line.top * down + metrics.ascent()), line.text);
        }
        for (const PrintedRichText& part : page.richText) drawRichText(painter, part, across, down);
    }
    if (!painter.end()) {
        delivery.error = pdf ? QStringLiteral("Impossibile scrivere il file PDF ") +
                                   QDir::toNativeSeparators(delivery.file)
                             : silentPrinter(job.printer);
        if (pdf) QFile::remove(delivery.file);
        delivery.file.clear();
    } else if (spool) {
        delivery.error = submitToQueue(job.printer, spool->fileName(), job.document, *printer);
    }
    return delivery;
}

}  // namespace vestaro
