#pragma once

#include <QString>

class QPrinter;

namespace vestaro {

// The system's print queues (CUPS), as the printer device hands jobs to them.

// Why a system printer takes no job now: its queue refuses jobs, or the print system does not know
// or cannot reach it. Empty when it takes jobs.
QString queueRefusal(const QString& printer);

// Hands a file drawn for a system printer to its queue as one job named title, with the paper,
// orientation and sides the printer was set up with. Empty when the queue took the job; otherwise
// why it did not.
QString submitToQueue(const QString& printer, const QString& file, const QString& title,
                      const QPrinter& settings);

}  // namespace vestaro
