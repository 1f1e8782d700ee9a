#pragma once

#include <QString>

namespace vestaro {

// The program's help files. A help file is a folder of HTML pages, one per context number
// ("13.html"), with its contents page "indice.html"; pages link to each other and to the pages of
// the other help file ("../leggimi/1.html").
namespace help {
// The page of a context in a help file, and the file's contents page.
QString pagina(const QString& file, int context);
QString indice(const QString& file);
}  // namespace help

// Opens help files at a context, as the system's help engine did. The program uses the help window
// (platform/ui/help_window.h); a test installs a recording one (tests/support/scripted_help.h).
class HelpService {
public:
    virtual ~HelpService() = default;
    // Shows the page of the context, bringing the help window forward. A page that is missing
    // shows the file's contents page with a note saying which page was asked for. Never reports a
    // failure: the caller does not test the result.
    virtual void show(const QString& file, int context) = 0;
};

// The service in use (the help window unless a test installed another). Never null.
HelpService& helpService();
// Installs a service (nullptr restores the help window). The caller keeps ownership.
void setHelpService(HelpService* service);

}  // namespace vestaro
