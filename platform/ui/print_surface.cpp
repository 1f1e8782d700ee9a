#include "platform/ui/print_surface.h"

#include <QPainter>

#include "platform/ui/printer_device.h"

namespace vestaro {

namespace {

// Pictures are drawn into an image of this resolution before they go into the job.
constexpr double kPictureDpi = 300;

// Never destroyed: a printer set up for measuring must not outlive the application at exit.
PrintDevice& systemDevice() {
    static PrinterDevice* device = new PrinterDevice;
    return *device;
}

PrintDevice*& installedDevice() {
    static PrintDevice* device = nullptr;
    return device;
}

}  // namespace

QString refusedQueue(const QString& printer) {
    return QStringLiteral("La coda della stampante \"") + printer + QStringLiteral("\" non accetta stampe");
}

QString silentPrinter(const QString& printer) {
    return QStringLiteral("La stampante \"") + printer + QStringLiteral("\" non risponde");
}

QStringList PrintedPage::texts() const {
    QStringList all;
    for (const PrintedLine& line : lines) all << line.text;
    return all;
}

PageGeometry PrintDevice::pageGeometry(const QString& printer, PageOrientation orientation) const {
    QSizeF area = printableArea(printer);
    if (orientation == PageOrientation::Landscape) area.transpose();
    return {area, QPointF(0, 0), area};
}

PrintDevice& PrintSurface::device() const { return device_ ? *device_ : systemDevice(); }

void PrintSurface::setDevice(PrintDevice* device) {
    device_ = device;
    current_.clear();
    document_ = QStringLiteral("Stampa");
    font_ = {QStringLiteral("Courier New"), 10, false};
    y_ = 0;
    job_.reset();
    outcome_ = {};
    orientation_ = PageOrientation::Portrait;
}

QStringList PrintSurface::printers() const { return device().printers(); }

QString PrintSurface::currentPrinter() const {
    if (!current_.isEmpty()) return current_;
    return device().defaultPrinter();
}

bool PrintSurface::choosePrinter(const QString& name) {
    if (!printers().contains(name)) return false;
    current_ = name;
    return true;
}

double PrintSurface::scaleWidth() const { return pageGeometry().printable.width(); }
double PrintSurface::scaleHeight() const { return pageGeometry().printable.height(); }

PageGeometry PrintSurface::pageGeometry() const {
    return device().pageGeometry(currentPrinter(), orientation_);
}

double PrintSurface::textHeight(const QString& text) const {
    const qsizetype lines = text.split(QStringLiteral("\r\n")).size();
    return double(lines) * device().lineHeight(currentPrinter(), font_);
}

void PrintSurface::open() {
    if (job_) return;
    job_ = PrintJob{currentPrinter(), document_, {PrintedPage{}}, orientation_};
}

void PrintSurface::print(const QString& text) {
    open();
    const double height = device().lineHeight(job_->printer, font_);
    for (const QString& line : text.split(QStringLiteral("\r\n"))) {
        job_->pages.back().lines.push_back({line, font_, y_});
        y_ += height;
    }
}

void PrintSurface::newPage() {
    open();
    job_->pages.emplace_back();
    y_ = 0;
}

void PrintSurface::drawPicture(const QSizeF& twips, const Drawing& drawing) {
    open();
    const QSize pixels = (twips * (kPictureDpi / kTwipsPerInch)).toSize();
    if (pixels.isEmpty()) return;
    QImage image(pixels, QImage::Format_RGB32);
    const int dotsPerMeter = qRound(kPictureDpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        drawing(painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    }
    job_->pages.back().pictures.push_back({QRectF(QPointF(0, 0), twips), image});
}

void PrintSurface::printRichText(PrintedRichText part) {
    open();
    job_->pages.back().richText.push_back(std::move(part));
}

void PrintSurface::endDoc() {
    y_ = 0;
    if (!job_) return;
    const PrintJob job = std::move(*job_);
    job_.reset();
    const Delivery delivery = device().deliver(job);
    if (!delivery.file.isEmpty()) outcome_.files << delivery.file;
    if (!delivery.error.isEmpty()) outcome_.errors << delivery.error;
}

void PrintSurface::killDoc() {
    y_ = 0;
    job_.reset();
}

PrintOutcome PrintSurface::takeOutcome() { return std::exchange(outcome_, {}); }

PrintSurface& printSurface() {
    static PrintSurface surface;
    return surface;
}

PrintDevice* setPrintDevice(PrintDevice* device) {
    PrintDevice* before = installedDevice();
    installedDevice() = device;
    printSurface().setDevice(device);
    return before;
}

}  // namespace vestaro
