#include "platform/ui/print_queue.h"

#include <cups/cups.h>

#include <QByteArray>
#include <QPageLayout>
#include <QPrinter>

#include "platform/ui/print_surface.h"

namespace vestaro {

namespace {

// The queue of a printer as the print system lists it: "queue", or "queue/instance" for a set of
// the user's own settings, which are the print dialog's business and not ours.
QByteArray queueOf(const QString& printer) { return printer.section(QLatin1Char('/'), 0, 0).toLocal8Bit(); }

}  // namespace

QString queueRefusal(const QString& printer) {
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queueOf(printer).constData(), nullptr);
    if (!dest) return silentPrinter(printer);
    const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    const bool refuses = accepting && qstrcmp(accepting, "false") == 0;
    cupsFreeDests(1, dest);
    return refuses ? refusedQueue(printer) : QString();
}

QString submitToQueue(const QString& printer, const QString& file, const QString& title,
                      const QPrinter& settings) {
    cups_option_t* options = nullptr;
    int count = 0;
    const auto option = [&](const char* name, const QByteArray& value) {
        count = cupsAddOption(name, value.constData(), count, &options);
    };
    // As Qt's own hand-over gives them.
    const QPageLayout layout = settings.pageLayout();
    const bool portrait = layout.orientation() == QPageLayout::Portrait;
    option("media", layout.pageSize().key().toLatin1());
    switch (settings.duplex()) {
        case QPrinter::DuplexNone:
            option("sides", "one-sided");
            break;
        case QPrinter::DuplexAuto:
            option("sides", portrait ? "two-sided-long-edge" : "two-sided-short-edge");
            break;
        case QPrinter::DuplexLongSide:
            option("sides", "two-sided-long-edge");
            break;
        case QPrinter::DuplexShortSide:
            option("sides", "two-sided-short-edge");
            break;
    }
    if (!portrait) option("landscape", "");

    const int job = cupsPrintFile(queueOf(printer).constData(), file.toLocal8Bit().constData(),
                                  title.toUtf8().constData(), count, options);
    cupsFreeOptions(count, options);
    if (job > 0) return {};
    if (cupsLastError() == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS) return refusedQueue(printer);
    if (cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) return silentPrinter(printer);
    return QStringLiteral("La stampante \"") + printer + QStringLiteral("\" non ha accettato la stampa (") +
           QString::fromUtf8(cupsLastErrorString()) + QLatin1Char(')');
}

}  // namespace vestaro
