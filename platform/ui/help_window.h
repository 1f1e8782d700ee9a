#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>

class QLabel;
class QPushButton;
class QTextBrowser;

namespace vestaro {

// The help window: shows the pages of the program's help files (see platform/ui/help.h), follows
// their links, and keeps a history to go back and forward in, like the system's help viewer did.
class HelpWindow : public QWidget {
    Q_OBJECT

public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the page of a context of a help file; a missing page shows the contents page with a note.
    void apri(const QString& file, int context);
    // Shows the contents page of the help file of the page shown.
    void indice();

    // The page shown (a file URL), and the note above it (empty when there is none).
    QUrl pagina() const;
    const QString& nota() const { return nota_; }
    QTextBrowser* browser() const { return browser_; }

private:
    // Shows a page of the help; a local page that is missing shows its folder's contents page with
    // a note naming what was asked for. Other links are not followed.
    void vai(const QUrl& url);
    void mostraConNota(const QString& contents, const QString& note);
    void aggiornaTitolo();

    QTextBrowser* browser_ = nullptr;
    QPushButton* indietro_ = nullptr;
    QPushButton* avanti_ = nullptr;
    QLabel* notaLabel_ = nullptr;
    QString nota_;
};

}  // namespace vestaro
