#include "platform/ui/help_window.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>

#include "platform/ui/help.h"
#include "tests/support/application.h"
#include "tests/support/temp_folder.h"

namespace vestaro::test {
namespace {

QByteArray page(const char* title, const char* body) {
    return QByteArray("<!DOCTYPE html><html lang=\"it\"><head><meta charset=\"utf-8\"><title>") + title +
           "</title></head><body><h1>" + title + "</h1>" + body + "</body></html>";
}

// A help file of two pages, its contents page, and a second file the pages link to.
class Help : public ::testing::Test {
protected:
    void SetUp() override {
        application();
        manual.write("manuale/indice.html", page("Indice", "<a href=\"13.html\">Bilancio</a>"));
        manual.write("manuale/13.html",
                     page("Bilancio Familiare",
                          "<a href=\"20.html\">Registrazione</a> <a href=\"99.html\">x</a> "
                          "<a href=\"../leggimi/1.html\">Leggimi</a>"));
        manual.write("manuale/20.html", page("Registrazione", "Il riquadro di registrazione."));
        manual.write("leggimi/1.html", page("Leggimi", "Note."));
    }

    QString file() const { return manual.file("manuale"); }
    static QString shown(const HelpWindow& window) { return window.pagina().fileName(); }

    TempFolder manual;
};

TEST_F(Help, AMissingPageShowsTheContentsWithANote) {
    HelpWindow window;
    window.apri(file(), 98);
    EXPECT_EQ(shown(window), "indice.html");
    EXPECT_EQ(window.nota(),
              "La pagina 98 di questa guida non è disponibile: scegliere l'argomento dall'indice.");
    EXPECT_FALSE(window.findChild<QLabel*>("nota")->isHidden());

    // The note goes with the page it was shown over.
    window.apri(file(), 13);
    EXPECT_EQ(shown(window), "13.html");
    EXPECT_TRUE(window.nota().isEmpty());
    EXPECT_TRUE(window.findChild<QLabel*>("nota")->isHidden());
}

TEST_F(Help, AMissingFolderSaysTheGuideIsNotInstalled) {
    HelpWindow window;
    window.apri(manual.file("altrove"), 1);
    EXPECT_TRUE(window.browser()->toPlainText().contains("Guida non trovata"));
    EXPECT_FALSE(window.nota().isEmpty());
}

TEST_F(Help, APageOpensAtItsContextWithItsTitle) {
    HelpWindow window;
    window.apri(file(), 13);
    EXPECT_EQ(shown(window), "13.html");
    EXPECT_TRUE(window.browser()->toPlainText().contains("Bilancio Familiare"));
    EXPECT_EQ(window.windowTitle(), "Bilancio Familiare - Guida di VESTARO R7");
}

TEST_F(Help, LinksLeadToOtherPagesAndBackAndToTheOtherFile) {
    HelpWindow window;
    window.apri(file(), 13);
    emit window.browser()->anchorClicked(QUrl("20.html"));
    EXPECT_EQ(shown(window), "20.html");
    auto* back = window.findChild<QPushButton*>("indietro");
    ASSERT_TRUE(back->isEnabled());
    back->click();
    EXPECT_EQ(shown(window), "13.html");
    EXPECT_TRUE(window.findChild<QPushButton*>("avanti")->isEnabled());

    emit window.browser()->anchorClicked(QUrl("../leggimi/1.html"));
    EXPECT_EQ(window.pagina().toLocalFile(), manual.file("leggimi/1.html"));

    window.apri(file(), 13);
    emit window.browser()->anchorClicked(QUrl("99.html"));
    EXPECT_EQ(shown(window), "indice.html");
    EXPECT_EQ(window.nota(), "La pagina \"99.html\" non è disponibile: scegliere l'argomento dall'indice.");

    window.apri(file(), 20);
    window.findChild<QPushButton*>("indice")->click();
    EXPECT_EQ(shown(window), "indice.html");
}

TEST_F(Help, TheServiceShowsOneWindowForEveryRequest) {
    helpService().show(file(), 13);
    helpService().show(file(), 20);
    QList<HelpWindow*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* help = qobject_cast<HelpWindow*>(widget)) windows.append(help);
    ASSERT_EQ(windows.size(), 1);
    EXPECT_TRUE(windows.front()->isVisible());
    EXPECT_EQ(shown(*windows.front()), "20.html");
    windows.front()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
}  // namespace vestaro::test
