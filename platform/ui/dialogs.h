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

// What an open or save dialog gave back.
struct FileChoice {
    bool accepted = false;  // false: the user cancelled, no file was chosen
    QString path;           // the file chosen, absolute
};

// The common dialogs. The program uses the widget ones; a test installs a scripted one
// (tests/support/scripted_dialogs.h) that answers from a queue.
class DialogService {
public:
    virtual ~DialogService() = default;
    // The printer dialog: a printer of the list (current preselected) and the number of copies,
    // without page ranges, selection or print-to-file.
    virtual PrinterChoice printer(const QStringList& printers, const QString& current) = 0;

    // The open dialog: a file that exists, shown through a filter in the form
    // "Testi RTF|*.rtf|Testi ASCII|*.txt|Tutti i file(*.*)|*.*" (pairs of a description and its
    // patterns, separated by ";"), starting in folder (empty: the user's documents).
    virtual FileChoice openDialog(const QString& title, const QString& filter, const QString& folder) = 0;
    // The save dialog: a name for a file, existing or not; it asks nothing (saveFile below asks
    // before a file is replaced).
    virtual FileChoice saveDialog(const QString& title, const QString& filter, const QString& folder) = 0;
};

// The service in use (the widget one unless a test installed another). Never null.
DialogService& dialogService();
// Installs a service (nullptr restores the widget one). The caller keeps ownership.
// Returns the service installed before (nullptr for the widget one).
DialogService* setDialogService(DialogService* service);

// The open dialog of the service in use.
FileChoice openFile(const QString& filter, const QString& folder = {},
                    const QString& title = QStringLiteral("Apri"));
// The save dialog of the service in use. A file that exists is chosen only after Yes to the question
// "<file> esiste già." / "Sostituirlo?" (No, the default answer, shows the dialog again).
FileChoice saveFile(const QString& filter, const QString& folder = {},
                    const QString& title = QStringLiteral("Salva con nome"));

// A filter of the dialogs' form as QFileDialog takes it: "Testi RTF (*.rtf)", "Tutti i file (*)".
QStringList nameFilters(const QString& filter);

}  // namespace vestaro
