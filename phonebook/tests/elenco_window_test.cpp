// The address list on the card's "Anteprima" tab and through "&Stampa Rubrica".

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include "phonebook/elenco_indirizzi.h"
#include "phonebook/tests/phone_fixture.h"
#include "platform/ui/printer_device.h"
#include "tests/support/captured_print.h"
#include "tests/support/scripted_dialogs.h"

namespace vestaro::test {
namespace {

// Contacts under A, C and M, one of them stored in lower case as the capture of an earlier edition
// leaves it.
class Elenco : public Rubrica {
protected:
    // Five contacts make three pages: two under A, one under C and two under M. The lower-case
    // name is added last, although it sorts before MARINI once case is ignored.
    void configure() override {
        Rubrica::configure();
        contact("ALFA", "Dott.", block("Via Alfa 1", "06-1"));
        contact("ANNA", {}, block("Via Anna 2", "06-2"));
        contact("CARLI", "Sig.", block("Via Carli 3", "06-3"));
        contact("MARINI", {}, block("Via Marini 4", "06-4"));
        contact("mancini", {}, block("Via Mancini 5", "06-5"));
    }

    // The page shown: its caption and whether it holds a name.
    static QString shown(const Phone& w) {
        // Caption and page index are joined, as in "Lettera : C|1", so one comparison catches a
        // caption that doesn't follow the page. The index counts from 0, and with no page visible
        // the result is an empty string.
        const int page = w.scheda->pagina_visibile();
        return page < 0 ? QString() : w.scheda->Lettera_lab->text() + "|" + QString::number(page);
    }
    static bool holds(const Phone& w, int page, const char* name) {
        // Reads the text of the given page whether or not it is the one visible.
        return w.scheda->Video[size_t(page)]->toPlainText().contains(QLatin1String(name));
    }
    static void forward(Phone& w) { click(w.scheda->sfoglia[1]); }
    static void back(Phone& w) { click(w.scheda->sfoglia[0]); }

    // Every section heading and footer of a job's pages, page by page.
    static QStringList sections(const PrintJob& job) {
        // Each page gives one entry, even when it has neither heading nor footer, so the list also
        // checks the number of pages.
        QStringList out;
        for (const PrintedPage& page : job.pages) {
            QStringList found;
            for (const QString& t : page.texts())
                if (t.contains("LETTERA : ") || t.contains("- pag.")) found << t.trimmed();
            out << found.join(" / ");
        }
        return out;
    }

    CapturedPrint printer;
    ScriptedDialogs dialogs;
};

TEST_F(Elenco, TheWholeBookIsPagedByInitialAndBrowsedPageByPage) {
    // The tab opens on the letter A alone: one page, and no buttons to browse with.
    Phone& w = open();
    tab(w, SchedaRubrica::Anteprima);
    EXPECT_FALSE(w.scheda->sfoglia[0]->isVisible());
    EXPECT_EQ(shown(w), "Lettera : A|0");
    EXPECT_TRUE(holds(w, 0, "ALFA"));
    EXPECT_FALSE(holds(w, 0, "CARLI"));

    click(w.scheda->Checkrub);
    EXPECT_TRUE(w.scheda->sfoglia[1]->isVisible());
    EXPECT_EQ(w.num_pagine(), 3);
    EXPECT_EQ(w.iniziali_pagina(), (QStringList{"A", "C", "M"}));
    EXPECT_EQ(shown(w), "Lettera : A|0");
    forward(w);
    EXPECT_EQ(shown(w), "Lettera : C|1");
    forward(w);
    EXPECT_EQ(shown(w), "Lettera : M|2");
    // The name stored in lower case stands with the others of its letter.
    EXPECT_TRUE(holds(w, 2, "mancini"));
    EXPECT_TRUE(holds(w, 2, "MARINI"));
    // A step forward on the last page stays there. In the same way the third of the steps back
    // below has nowhere to go, since two already lead from index 2 to 0.
    forward(w);
    EXPECT_EQ(shown(w), "Lettera : M|2");
    back(w);
    back(w);
    back(w);
    EXPECT_EQ(shown(w), "Lettera : A|0");
    // Each page holds its contacts' five lines, as the list's layout makes them.
    const std::vector<PaginaRubrica> pages = pagine_rubrica(w.rs_rubrica());
    ASSERT_EQ(pages.size(), 3u);
    // The text widget gives back plain line feeds where the page text has CR LF. The page is
    // copied first because replace changes the string it is called on.
    EXPECT_EQ(w.scheda->Video[1]->toPlainText(), QString(pages[1].testo).replace("\r\n", "\n"));

    // Leaving the tab from any page hides that page.
    forward(w);
    tab(w, SchedaRubrica::Lavoro);
    EXPECT_EQ(w.scheda->pagina_visibile(), -1);
}

TEST_F(Elenco, WithTheWholeBookTickedALetterTabShowsItsOwnPage) {
    Phone& w = open();
    tab(w, SchedaRubrica::Anteprima);
    click(w.scheda->Checkrub);
    // With the whole book loaded a letter moves to its page, index 2 for M, and the three pages
    // stay. Once unticked, the same letter is the only page and its index becomes 0.
    letter(w, 'M');
    EXPECT_EQ(shown(w), "Lettera : M|2");
    EXPECT_EQ(w.num_pagine(), 3);
    // Unticked, the letter's own contacts only.
    click(w.scheda->Checkrub);
    EXPECT_FALSE(w.scheda->sfoglia[0]->isVisible());
    EXPECT_EQ(w.num_pagine(), 1);
    EXPECT_EQ(shown(w), "Lettera : M|0");
    EXPECT_TRUE(holds(w, 0, "MARINI"));
}

TEST_F(Elenco, ALetterWithoutContactsShowsAnEmptyPageWithoutAMessage) {
    Phone& w = open();
    tab(w, SchedaRubrica::Anteprima);
    letter(w, 'Z');
    // An empty letter still shows page 0 with its caption, although pagine_rubrica makes no page
    // from an empty list.
    EXPECT_EQ(shown(w), "Lettera : Z|0");
    EXPECT_EQ(w.scheda->Video[0]->toPlainText(), "");
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(Elenco, ThePrintCoversTheBookASectionPerInitialAndEveryCopyFromPageOne) {
    Phone& w = open();
    // The preview tab hasn't been opened, so the print takes the whole book and not a letter.
    dialogs.print(2, "Laser");
    key(w, "stampa");
    ASSERT_EQ(printer.jobs.size(), 2u);
    for (const PrintJob& job : printer.jobs) {
        EXPECT_EQ(sections(job), (QStringList{"LETTERA : A / - pag.  1 -", "LETTERA : C / - pag.  2 -",
                                              "LETTERA : M / - pag.  3 -"}));
        EXPECT_TRUE(job.pages[0].texts().join("\n").contains("ELENCO INDIRIZZI DELLA RUBRICA"));
    }
    EXPECT_EQ(w.rs_rubrica_print().size(), 5u);
}

TEST_F(Elenco, ThePrintOfTheLettersPreviewCoversThatLetterOnly) {
    Phone& w = open();
    tab(w, SchedaRubrica::Anteprima);
    letter(w, 'C');
    dialogs.print(1, "Laser");
    w.menuItem("MPrtRub")->trigger();
    ASSERT_EQ(printer.jobs.size(), 1u);
    // One letter prints its heading without the "- pag." footer that the whole book has on each
    // page.
    EXPECT_EQ(sections(printer.jobs[0]), QStringList{"LETTERA : C"});
}

TEST_F(Elenco, AnEmptyBookPrintsNothingAndAsksNothing) {
    // The list of rows is read once, before the first deletion, so removing contacts doesn't
    // disturb the loop. The name is the part of the row before the first bar, and each connection
    // is closed again before the window opens.
    for (const QString& nome : rows()) {
        const auto connection = db();
        data::deleteContact(connection, nome.section('|', 0, 0));
        connection->close();
    }
    Phone& w = open();
    key(w, "stampa");
    // The empty list is noticed before the printer dialog, so nothing is asked, printed or
    // reported.
    EXPECT_TRUE(dialogs.printerDialogs().empty());
    EXPECT_TRUE(printer.jobs.empty());
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(Elenco, TheListPrintedToAPdfReadsBack) {
    const QString pdftotext = QStringLiteral("/usr/bin/pdftotext");
    ASSERT_TRUE(QFileInfo::exists(pdftotext))
        << "pdftotext missing: tools/install-deps.sh installs poppler-utils";
    // The PDF printer of the real print device, in place of the captured one.
    TempFolder documenti;
    PrinterDevice device(documenti.file(QStringLiteral("Documenti")));
    // The device is a local object and the print device is global, so the earlier one is kept and
    // put back right after printing. Doing that before the assertions matters: a failed one leaves
    // the test, and the global pointer would refer to a destroyed device.
    PrintDevice* before = setPrintDevice(&device);
    Phone& w = open();
    dialogs.print(1, kPdfPrinter);
    key(w, "stampa");
    setPrintDevice(before);
    const QStringList files = QDir(documenti.file("Documenti")).entryList({"*.pdf"});
    // Exactly one file is needed before files[0] can be read.
    ASSERT_EQ(files.size(), 1);
    QProcess process;
    process.start(pdftotext,
                  {QStringLiteral("-layout"), documenti.file("Documenti/" + files[0]), QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished(30000));
    // simplified turns each run of blanks and line ends into one blank. The footer printed as "-
    // pag.  3 -" is therefore sought as "- pag. 3 -", and the address columns close up to "Via
    // Alfa 1 00100 Roma RM".
    const QString testo = QString::fromUtf8(process.readAllStandardOutput()).simplified();
    for (const char* atteso :
         {"Stampato 21/12/2026", "ELENCO INDIRIZZI DELLA RUBRICA", "LETTERA : A", "Dott. ALFA",
          "Lavoro : Via Alfa 1 00100 Roma RM", "06-1", "LETTERA : M", "mancini", "- pag. 3 -"})
        EXPECT_TRUE(testo.contains(QString::fromUtf8(atteso))) << atteso << "\n" << testo.toStdString();
}

}  // namespace
}  // namespace vestaro::test
