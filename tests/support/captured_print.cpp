#include "tests/support/captured_print.h"

namespace vestaro::test {

CapturedPrint::CapturedPrint() : previous_(setPrintDevice(this)) {}

CapturedPrint::~CapturedPrint() { setPrintDevice(previous_); }

std::vector<PrintedPage> CapturedPrint::pages() const {
    std::vector<PrintedPage> all;
    for (const PrintJob& job : jobs) all.insert(all.end(), job.pages.begin(), job.pages.end());
    return all;
}

QString CapturedPrint::refusal(const QString& printer) const {
    return refusing.contains(printer) ? refusedQueue(printer) : QString();
}

Delivery CapturedPrint::deliver(const PrintJob& job) {
    if (!failure.isEmpty()) return {{}, failure};
    if (const QString refused = refusal(job.printer); !refused.isEmpty()) return {{}, refused};
    jobs.push_back(job);
    if (job.printer == kPdfPrinter)
        return {QStringLiteral("/documenti/") + job.document + QStringLiteral(".pdf"), {}};
    return {};
}

PageGeometry CapturedPrint::pageGeometry(const QString&, PageOrientation orientation) const {
    PageGeometry sheet{area + 2 * QSizeF(offset.x(), offset.y()), offset, area};
    if (orientation == PageOrientation::Landscape) {
        sheet.paper.transpose();
        sheet.offset = sheet.offset.transposed();
        sheet.printable.transpose();
    }
    return sheet;
}

}  // namespace vestaro::test
