#include "platform/ui/help_window.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "platform/ui/help.h"

namespace vestaro {

namespace {

constexpr int kWidth = 680;
constexpr int kHeight = 560;

// The look of every page: the pages themselves carry no style of their own.
const char* const kStyle =
    "body { font-family: 'DejaVu Sans', 'Liberation Sans', sans-serif; font-size: 10pt; }"
    "h1 { color: #000080; font-size: 15pt; }"
    "h2 { color: #000080; font-size: 12pt; margin-top: 14px; }"
    "p.nav { font-size: 9pt; }"
    "td, th { padding: 2px 6px; }"
    "th { background-color: #C0C0C0; }";

bool pagina_presente(const QUrl& url) { return url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile(); }

}  // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("finestra_aiuto"));
    setWindowTitle(QStringLiteral("Guida di VESTARO R7"));
    resize(kWidth, kHeight);

    auto* contents = new QPushButton(QStringLiteral("&Indice"));
    contents->setObjectName(QStringLiteral("indice"));
    indietro_ = new QPushButton(QStringLiteral("Ind&ietro"));
    indietro_->setObjectName(QStringLiteral("indietro"));
    indietro_->setEnabled(false);
    avanti_ = new QPushButton(QStringLiteral("&Avanti"));
    avanti_->setObjectName(QStringLiteral("avanti"));
    avanti_->setEnabled(false);
    auto* close = new QPushButton(QStringLiteral("&Chiudi"));
    close->setObjectName(QStringLiteral("chiudi"));

    notaLabel_ = new QLabel;
    notaLabel_->setObjectName(QStringLiteral("nota"));
    notaLabel_->setWordWrap(true);
    notaLabel_->setStyleSheet(
        QStringLiteral("background-color: #FFFFE0; border: 1px solid #808080; padding: 4px;"));
    notaLabel_->hide();

    browser_ = new QTextBrowser;
    browser_->setObjectName(QStringLiteral("pagine"));
    browser_->setOpenLinks(false);
    browser_->document()->setDefaultStyleSheet(QString::fromUtf8(kStyle));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(indietro_);
    buttons->addWidget(avanti_);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* column = new QVBoxLayout(this);
    column->addLayout(buttons);
    column->addWidget(notaLabel_);
    column->addWidget(browser_, 1);

    connect(contents, &QPushButton::clicked, this, &HelpWindow::indice);
    connect(indietro_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(avanti_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(browser_, &QTextBrowser::backwardAvailable, indietro_, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, avanti_, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpWindow::vai);
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
        // A note belongs to the page it was shown over.
        nota_.clear();
        notaLabel_->hide();
        aggiornaTitolo();
    });
}

QUrl HelpWindow::pagina() const { return browser_->source(); }

void HelpWindow::apri(const QString& file, int context) {
    const QString page = help::pagina(file, context);
    if (QFileInfo(page).isFile()) {
        browser_->setSource(QUrl::fromLocalFile(page));
        return;
    }
    mostraConNota(help::indice(file),
                  QStringLiteral("La pagina %1 di questa guida non è disponibile: scegliere l'argomento "
                                 "dall'indice.")
                      .arg(context));
}

void HelpWindow::indice() {
    const QUrl shown = browser_->source();
    if (!shown.isLocalFile()) return;
    const QString folder = QFileInfo(shown.toLocalFile()).absolutePath();
    if (QFileInfo(help::indice(folder)).isFile())
        browser_->setSource(QUrl::fromLocalFile(help::indice(folder)));
}

void HelpWindow::vai(const QUrl& link) {
    const QUrl url = browser_->source().resolved(link);
    if (!url.isLocalFile()) return;
    if (pagina_presente(url)) {
        browser_->setSource(url);
        return;
    }
    const QFileInfo missing(url.toLocalFile());
    mostraConNota(help::indice(missing.absolutePath()),
                  QStringLiteral("La pagina \"%1\" non è disponibile: scegliere l'argomento dall'indice.")
                      .arg(missing.fileName()));
}

void HelpWindow::mostraConNota(const QString& contents, const QString& note) {
    if (QFileInfo(contents).isFile()) {
        browser_->setSource(QUrl::fromLocalFile(contents));
    } else {
        browser_->setHtml(QStringLiteral("<h1>Guida non trovata</h1><p>Le pagine della guida non sono "
                                         "presenti nella cartella <b>%1</b>.</p>")
                              .arg(QFileInfo(contents).absolutePath().toHtmlEscaped()));
        aggiornaTitolo();
    }
    nota_ = note;
    notaLabel_->setText(note);
    notaLabel_->show();
}

void HelpWindow::aggiornaTitolo() {
    const QString title = browser_->documentTitle();
    setWindowTitle(title.isEmpty() ? QStringLiteral("Guida di VESTARO R7")
                                   : title + QStringLiteral(" - Guida di VESTARO R7"));
}

}  // namespace vestaro
