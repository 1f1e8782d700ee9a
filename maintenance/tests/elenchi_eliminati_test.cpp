/*
 * Prints the lists of eliminated records and compares them line by line with what is expected,
 * trailing blanks included. The tests on the Elenchi fixture add rows to the working tables, call
 * stampa() with a phase and read the captured pages back through testi(). inizio() supplies the
 * lines common to the lists and riga() the padding, so each test spells out only the body of its
 * own list. The last test prints to a real PDF through a device of its own and reads the text back
 * with pdftotext.
 */
#include "maintenance/elenchi_eliminati.h"

#include <gtest/gtest.h>

#include <QProcess>

#include "app/stampa.h"
#include "data/agenda_records.h"
#include "maintenance/tests/manutenzione_fixture.h"
#include "platform/ui/printer_device.h"

namespace vestaro::test {
namespace {

// Appears in the headings as 30/06/25. No row in these tests is dated later.
const QDate kLimite(2025, 6, 30);

// A printed line: blanks, then the text filled to 80 columns.
QString riga(int rientro, const QString& testo) { return QString(rientro, ' ') + testo.leftJustified(80); }

// The lines of a copy before its body: the print date, the list's title and the heading.
QStringList inizio(const QString& titolo, const QString& testata) {
    // The print date is fixed text, so the clock must stand at 2 March 2026. These five lines take
    // indexes 0 to 4, and the body starts at 5.
    return {" ", riga(90, "Stampato  02/03/2026"), riga(40, titolo), "",
            riga(15, testata + "    DATA LIMITE : 30/06/25")};
}

class Elenchi : public Manutenzione {
protected:
    // Prints the list of the rows of the working folder's table, as a phase prints its backup copy.
    void stampa(Fase fase, int copie = 1) {
        // The answer to the print dialog has to be queued before stampa_elenco() opens it.
        dialogs.print(copie);
        ASSERT_TRUE(stampa_elenco(fase, db, titolari, kLimite));
    }
    // Joins the pages of one print job, counted from 0, into a single list; page breaks are lost,
    // so tests about paging look at printer.jobs directly.
    QStringList testi(size_t lavoro = 0) const {
        QStringList out;
        for (const PrintedPage& page : printer.jobs.at(lavoro).pages) out << page.texts();
        return out;
    }

    // Codes 0 and 250 are missing on purpose: the lists must then show the code in place of a
    // name.
    QList<TitolareCosto> titolari{{1, "Mario"}, {3, "Anna"}};
};

// "A" prints as "v" and "D" as "p". In C1 1.500.000 in and 1.500.000 out leave 0; C2 has only 250
// out, so its total is 250 "p". The movement of C2 has no entry date, and blanks take its place so
// that the columns stay aligned.
TEST_F(Elenchi, TheBankListGroupsByAccountWithItsTotals) {
    aggiungi(db, "t96mov",
             {{"conto", "C1"},
              {"datareg", QDate(2025, 6, 1)},
              {"dataval", QDate(2025, 6, 2)},
              {"causale", "Versamento"},
              {"daravere", "A"},
              {"importo", 1500000}});
    aggiungi(db, "t96mov",
             {{"conto", "C1"},
              {"datareg", QDate(2025, 6, 3)},
              {"dataval", QDate(2025, 6, 3)},
              {"causale", "Prelievo"},
              {"daravere", "D"},
              {"importo", 1500000}});
    aggiungi(db, "t96mov",
             {{"conto", "C2"}, {"dataval", QDate(2025, 5, 1)}, {"daravere", "D"}, {"importo", 250}});
    stampa(Fase::Movimenti);
    const QString colonne = "DATA      VALUTA        IMPORTO p/v CAUSALE";
    // A group whose movements balance shows "0" with "p".
    const QStringList atteso =
        inizio("CONTI CORRENTI", "ELENCO REGISTRAZIONI ELIMINATE A FINE RIORGANIZZAZIONE") +
        QStringList{"",
                    QString(15, ' ') + "CONTO CORRENTE : C1",
                    "",
                    riga(7, colonne),
                    "",
                    riga(7, "01/06/25 02/06/25     1.500.000  v  Versamento"),
                    riga(7, "03/06/25 03/06/25     1.500.000  p  Prelievo"),
                    riga(7, "Totale                        0  p"),
                    "",
                    "",
                    "",
                    QString(15, ' ') + "CONTO CORRENTE : C2",
                    "",
                    riga(7, colonne),
                    "",
                    riga(7, "         01/05/25           250  p"),
                    "",
                    riga(7, "Totale                      250  p")};
    EXPECT_EQ(testi(), atteso);
    EXPECT_EQ(printer.jobs[0].document, "Movimenti di conto corrente eliminati");
    // Index 6 is the account heading, 8 the column heading and 10 the first movement. A line added
    // to inizio() or before the group would shift all three.
    EXPECT_EQ(printer.jobs[0].pages[0].lines[6].font, (PrintFont{"Times New Roman", 12, true}));
    EXPECT_EQ(printer.jobs[0].pages[0].lines[8].font, (PrintFont{"Courier", 12, true}));
    EXPECT_EQ(printer.jobs[0].pages[0].lines[10].font, (PrintFont{"Courier", 12, false}));
}

// For Mario 100 in less 30 out gives 70 "A"; the 5 without a direction is printed but not counted.
// The total shows the amount without a sign, and the letter tells which side is larger.
TEST_F(Elenchi, TheCashListHeadsAHolderTheRegistryLacksByItsCode) {
    aggiungi(
        db, "cassa",
        {{"tit", 1}, {"datareg", QDate(2025, 6, 1)}, {"rif", "Spesa"}, {"daravere", "A"}, {"importo", 100}});
    aggiungi(
        db, "cassa",
        {{"tit", 1}, {"datareg", QDate(2025, 6, 2)}, {"rif", "Pane"}, {"daravere", "D"}, {"importo", 30}});
    // A row without a direction counts in no total, as in no balance.
    aggiungi(db, "cassa", {{"tit", 1}, {"datareg", QDate(2025, 6, 3)}, {"rif", "Mancia"}, {"importo", 5}});
    aggiungi(db, "cassa",
             {{"tit", 250},
              {"datareg", QDate(2025, 6, 4)},
              {"rif", "Bar"},
              {"daravere", "D"},
              {"importo", 12000}});
    stampa(Fase::Cassa);
    const QString colonne = "DATA          IMPORTO D/A RIFERIMENTI";
    const QStringList atteso =
        inizio("CASSA CONTANTE", "ELENCO REGISTRAZIONI ELIMINATE A FINE RIORGANIZZAZIONE") +
        QStringList{"",
                    QString(15, ' ') + "TITOLARE : Mario",
                    "",
                    riga(7, colonne),
                    "",
                    riga(7, "01/06/25          100  A  Spesa"),
                    riga(7, "02/06/25           30  D  Pane"),
                    riga(7, "03/06/25            5     Mancia"),
                    "",
                    riga(7, "Totale             70  A"),
                    "",
                    "",
                    QString(15, ' ') + "TITOLARE : 250",
                    "",
                    riga(7, colonne),
                    "",
                    riga(7, "04/06/25       12.000  D  Bar"),
                    "",
                    riga(7, "Totale         12.000  D")};
    EXPECT_EQ(testi(), atteso);
}

// Unlike the bank and cash lists, this one has no totals. A capitolo is cut to 20 characters, so
// "Lavoro con un nome lungo" ends at "nome l", and a fatto of "1" prints as "x".
TEST_F(Elenchi, TheLedgerListAGroupPerHolderFromTheFirstRow) {
    // Holder 0 opens its group too: the first row always has a heading.
    aggiungi(db, "homebil",
             {{"datareg", QDate(2025, 1, 2)},
              {"importo", 80},
              {"daravere", "D"},
              {"capitolo", "Casa"},
              {"voce", "Luce"},
              {"fatto", "1"},
              {"tit", 0}});
    aggiungi(db, "homebil",
             {{"datareg", QDate(2025, 1, 3)},
              {"importo", 2500000},
              {"daravere", "A"},
              {"capitolo", "Lavoro con un nome lungo"},
              {"voce", "Stipendio"},
              {"fatto", "1"},
              {"tit", 3}});
    stampa(Fase::Registrazioni);
    const QString colonne = "DATA        IMPORTO D/A CAPITOLO            VOCE                FATTO";
    const QStringList atteso =
        inizio("BILANCIO FAMILIARE", "ELENCO RECORDS ELIMINATI A FINE RIORGANIZZAZIONE") +
        QStringList{
            "",         QString(15, ' ') + "TITOLARE : 0",
            "",         riga(7, colonne),
            "",         riga(7, "02/01/25           80  D  Casa                 Luce                   x"),
            "",         QString(15, ' ') + "TITOLARE : Anna",
            "",         riga(7, colonne),
            "",         riga(7, "03/01/25    2.500.000  A  Lavoro con un nome l Stipendio              x"),
            riga(0, "")};
    EXPECT_EQ(testi(), atteso);
    // Index 5 is the blank line before the first holder, which already has the font of the heading
    // below it.
    EXPECT_EQ(printer.jobs[0].pages[0].lines[5].font, (PrintFont{"Times New Roman", 12, true}));
}

// The same appointment is changed and added three times, so what is not reset carries over, such
// as the subject and the held mark. A note of 57 characters fills its line and is followed by a
// line with only the indent. An empty place or person still prints a padded blank line, while an
// empty note prints none.
TEST_F(Elenchi, TheAppointmentsShowADateWheneverItDiffers) {
    data::Appointment a;
    a.day = QDate(2025, 1, 5);
    a.time = "15:00:00";
    a.subject = "Mutuo";
    a.place = "Banca";
    a.note = QString(57, 'n');
    a.held = true;
    data::addAppointment(db, a);
    // The same day of the next month: the date differs, so it is shown.
    a.day = QDate(2025, 2, 5);
    a.note.clear();
    a.place.clear();
    a.person = "Rossi";
    data::addAppointment(db, a);
    // Only the time changes, so this third appointment prints blanks where the second shows
    // 05/feb/25.
    a.time = "16:30:00";
    data::addAppointment(db, a);
    stampa(Fase::Appuntamenti);
    const QStringList t = testi();
    const QString x = data::happenedMark();
    // Drops the common opening lines by their count, whatever their text.
    const QStringList corpo = t.mid(inizio("", "").size());
    EXPECT_EQ(
        corpo,
        (QStringList{riga(7, "x DATA      ORA    "), "", riga(7, x + " 05/gen/25 03:00PM ARGOMENTO : Mutuo"),
                     QString(29, ' ') + QString(57, 'n'), QString(29, ' '),
                     riga(7, "                    LUOGO/SOCIETA' : Banca"), riga(7, ""), "",
                     riga(7, x + " 05/feb/25 03:00PM ARGOMENTO : Mutuo"), riga(7, ""),
                     riga(7, "                    INCONTRO CON : Rossi"), "",
                     riga(7, x + "           04:30PM ARGOMENTO : Mutuo"), riga(7, ""),
                     riga(7, "                    INCONTRO CON : Rossi"), "", QString(80, ' ')}));
}

TEST_F(Elenchi, EveryCopyIsADocumentNumberedFromPageOne) {
    // Twenty lines of "Courier" 12 to a page: thirty deadlines fill two.
    printer.area = QSizeF(11520, 20 * CapturedPrint::lineOf(12));
    // The subjects run from "Scadenza 0" to "Scadenza 29", on thirty days in a row.
    for (int i = 0; i < 30; ++i)
        data::addDeadline(db, {QDate(2025, 1, 1).addDays(i), QStringLiteral("Scadenza %1").arg(i), {}, true});
    stampa(Fase::Scadenze, 2);
    // Two copies make two print jobs and not one job of double length, so the page numbers start
    // again at 1.
    ASSERT_EQ(printer.jobs.size(), 2u);
    for (const PrintJob& job : printer.jobs) {
        ASSERT_GE(job.pages.size(), 3u);
        EXPECT_TRUE(job.pages[0].texts().join("\n").contains("- pag.  1 -"));
        EXPECT_TRUE(job.pages[1].texts().join("\n").contains("- pag.  2 -"));
        // A new page repeats the column heading.
        EXPECT_EQ(job.pages[1].lines[1].text, riga(7, "x SCADENZA"));
    }
    // Each copy lists every deadline once.
    for (size_t copia = 0; copia < 2; ++copia)
        EXPECT_EQ(testi(copia).filter(" Scadenza ").size(), 30) << copia;
}

// A deadline is present, so the absence of a print job comes from the cancelled dialog and not
// from an empty list.
TEST_F(Elenchi, ACancelledDialogReadsAndPrintsNothing) {
    data::addDeadline(db, {QDate(2025, 1, 1), "Gas", {}, true});
    dialogs.cancelPrint();
    EXPECT_FALSE(stampa_elenco(Fase::Scadenze, db, titolari, kLimite));
    EXPECT_TRUE(printer.jobs.empty());
}

// A plain TEST without the fixture, so it sets up the application, state, clock, tables and
// scripted dialogs for itself.
TEST(ElenchiPdf, TheDeadlinesListPrintsToAPdfThatReadsBack) {
    const QString pdftotext = QStringLiteral("/usr/bin/pdftotext");
    // Checked before the clock and the print device are changed, since a failed ASSERT returns at
    // once and would skip putting them back.
    ASSERT_TRUE(QFileInfo::exists(pdftotext))
        << "pdftotext missing: tools/install-deps.sh installs poppler-utils";
    application();
    azzera_stato();
    Clock::set(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    TempFolder cartella;
    crea_tabelle(cartella.file("dbase"));
    const auto db = dbase::Connection::open(cartella.file("dbase"));
    data::addDeadline(db, {QDate(2025, 6, 30), "Bolletta del gas", "Pagata in posta", true});
    ScriptedDialogs dialogs;
    ScriptedMessages messages;
    ScriptedSound sounds;
    PrinterDevice device(cartella.file("Documenti"));
    // The device is a local object, so the previous one must be in place again before this test
    // returns, or the global pointer would outlive it.
    PrintDevice* prima = setPrintDevice(&device);
    dialogs.print(1, kPdfPrinter);
    // The result is kept and asserted only after the device and clock are restored, so a failed
    // print cannot leave them changed for other tests.
    const bool stampato = stampa_elenco(Fase::Scadenze, db, {}, kLimite);
    setPrintDevice(prima);
    db->close();
    Clock::reset();
    ASSERT_TRUE(stampato);
    const QStringList files = QDir(cartella.file("Documenti")).entryList({"*.pdf"});
    ASSERT_EQ(files.size(), 1);
    QProcess process;
    // The final "-" sends the text to standard output, where readAllStandardOutput() picks it up.
    process.start(pdftotext, {"-layout", cartella.file("Documenti/" + files[0]), "-"});
    ASSERT_TRUE(process.waitForFinished(30000));
    // simplified() turns each run of blanks and line ends into one blank, so the expected pieces
    // do not depend on the spacing of the layout: "Stampato  02/03/2026" is found with a single
    // blank.
    const QString testo = QString::fromUtf8(process.readAllStandardOutput()).simplified();
    // The pieces are searched one at a time and their order is not checked. The deadline falls on
    // the limit date itself and is still listed.
    for (const char* atteso : {"Stampato 02/03/2026", "SCADENZE in AGENDA",
                               "ELENCO RECORDS ELIMINATI A FINE RIORGANIZZAZIONE DATA LIMITE : 30/06/25",
                               "x SCADENZA", "\u00D7 30/giu/25 Bolletta del gas", "Pagata in posta"})
        EXPECT_TRUE(testo.contains(QString::fromUtf8(atteso))) << atteso << "\n" << testo.toStdString();
}

}  // namespace
}  // namespace vestaro::test
