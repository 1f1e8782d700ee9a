#pragma once

#include <QStringList>
#include <deque>
#include <vector>

#include "platform/ui/dialogs.h"

namespace vestaro::test {

// A printer dialog as the program opened it.
struct ShownPrinterDialog {
    QStringList printers;
    QString current;
};

// A dialog service for tests: installs itself for its lifetime (restoring the one before), records
// every dialog and answers from a queue without blocking. With the queue empty the printer dialog is
// confirmed as it opened: the current printer, one copy. The test fails when answers are left unused.
class ScriptedDialogs : public DialogService {
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    // Queues the next printer dialog's confirmation: copies, and a printer (empty: the current one).
    ScriptedDialogs& print(int copies = 1, const QString& printer = {});
    // Queues the next printer dialog's cancellation.
    ScriptedDialogs& cancelPrint();

    const std::vector<ShownPrinterDialog>& printerDialogs() const { return shown_; }

    PrinterChoice printer(const QStringList& printers, const QString& current) override;

private:
    DialogService* previous_;
    std::deque<PrinterChoice> answers_;
    std::vector<ShownPrinterDialog> shown_;
};

}  // namespace vestaro::test
