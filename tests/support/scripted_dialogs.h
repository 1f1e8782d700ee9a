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

// An open or save dialog as the program opened it.
struct ShownFileDialog {
    bool save = false;  // the save dialog; else the open dialog
    QString title;
    QString filter;
    QString folder;
};

// A dialog service for tests: installs itself for its lifetime (restoring the one before), records
// every dialog and answers from a queue without blocking. With the queue empty the printer dialog is
// confirmed as it opened (the current printer, one copy) and a file dialog is cancelled. The test
// fails when answers are left unused, or when an open dialog gets a save answer or the other way.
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

    // Queues the next open dialog's choice of a file (a path, taken as it is), or its cancellation.
    ScriptedDialogs& open(const QString& path);
    ScriptedDialogs& cancelOpen();
    // Queues the next save dialog's choice of a file name, or its cancellation. A file that exists
    // is then asked about through the message service (tests/support/scripted_messages.h).
    ScriptedDialogs& save(const QString& path);
    ScriptedDialogs& cancelSave();

    const std::vector<ShownPrinterDialog>& printerDialogs() const { return shown_; }
    const std::vector<ShownFileDialog>& fileDialogs() const { return shownFiles_; }

    PrinterChoice printer(const QStringList& printers, const QString& current) override;
    FileChoice openDialog(const QString& title, const QString& filter, const QString& folder) override;
    FileChoice saveDialog(const QString& title, const QString& filter, const QString& folder) override;

private:
    struct FileAnswer {
        bool save;
        FileChoice choice;
    };
    FileChoice fileDialog(bool save, const QString& title, const QString& filter, const QString& folder);

    DialogService* previous_;
    std::deque<PrinterChoice> answers_;
    std::vector<ShownPrinterDialog> shown_;
    std::deque<FileAnswer> fileAnswers_;
    std::vector<ShownFileDialog> shownFiles_;
};

}  // namespace vestaro::test
