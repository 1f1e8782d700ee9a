#pragma once

#include <QString>
#include <QStringList>

namespace vestaro {

// What the printer dialog gave back.
struct PrinterChoice {
    bool accepted = false;  // false: the user cancelled, nothing is to be printed
    QString printer;        // the printer chosen
    int copies = 1;         // 1 to 99
};

// The common dialogs. The program uses the widget ones; a test installs a scripted one
// (tests/support/scripted_dialogs.h) that answers from a queue.
class DialogService {
public:
    virtual ~DialogService() = default;
    // The printer dialog: a printer of the list (current preselected) and the number of copies,
    // without page ranges, selection or print-to-file.
    virtual PrinterChoice printer(const QStringList& printers, const QString& current) = 0;
};

// The service in use (the widget one unless a test installed another). Never null.
DialogService& dialogService();
// Installs a service (nullptr restores the widget one). The caller keeps ownership.
// Returns the service installed before (nullptr for the widget one).
DialogService* setDialogService(DialogService* service);

}  // namespace vestaro
