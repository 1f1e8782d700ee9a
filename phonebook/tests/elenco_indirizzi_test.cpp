/*
 * Checks the printed and previewed address list from single lines up to whole pages. Contacts
 * become five fixed-width lines each, the lines are grouped by initial into preview pages or print
 * steps, and the steps go through the report printer into captured jobs whose text and fonts are
 * compared. A last group stores the same contacts in a table and checks which of them the preview
 * and print queries return. Those groups share the contacts of book(), whose order and number the
 * expected values rely on.
 */
#include "phonebook/elenco_indirizzi.h"

#include <gtest/gtest.h>

#include "app/shared_state.h"
#include "app/stampa.h"
#include "data/phonebook_tables.h"
#include "platform/dbase/connection.h"
#include "platform/dbase/dbf_table.h"
#include "platform/runtime/clock.h"
#include "tests/support/application.h"
#include "tests/support/captured_print.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/scripted_sound.h"
#include "tests/support/temp_folder.h"

namespace vestaro::test {
namespace {

using data::ContactCard;

// A contact with a title and a name only; a test adds the fields it needs.
ContactCard contact(const QString& titolo, const QString& nome) {
    ContactCard c;
    c.titolo = titolo;
    c.nome = nome;
    return c;
}

// Each expected line as written, filled with blanks to the medium's width.
QStringList padded(const QStringList& lines, int width) {
    // leftJustified pads but doesn't cut, so an expected line longer than the width stays longer
    // and fails the comparison.
    QStringList out;
    for (const QString& line : lines) out << line.leftJustified(width, ' ');
    return out;
}

// Several values are longer than their columns so that the cuts show. The work phone of 22
// characters keeps its first 18, "02-123456789012345", and the home city keeps 16, "Sesto San
// Giovan", before the two blanks that lead to the province.
const ContactCard kRossi = [] {
    ContactCard c = contact("Dott.", "ROSSI MARIO");
    c.work.address = "Via Giuseppe Garibaldi 123, scala B";
    c.work.postcode = "20100";
    c.work.city = "Milano";
    c.work.province = "MI";
    c.work.phone1 = "02-1234567890123456789";
    c.work.phone2 = "333 1234567";
    c.work.fax = "02 7654321";
    // The line break inside the address must come out as a single blank, or the contact would take
    // more than its five lines.
    c.home.address = "Piazza Duomo 1\r\nInterno 4";
    c.home.postcode = "20121";
    c.home.city = "Sesto San Giovanni Milano Nord";
    c.home.province = "MI";
    c.home.phone1 = "02 111";
    return c;
}();

// A contact with a work block but no work address.
const ContactCard kBianchi = [] {
    ContactCard c = contact("", "BIANCHI");
    c.work.postcode = "00100";
    c.work.city = "Roma";
    c.work.province = "RM";
    c.work.phone1 = "06 555";
    return c;
}();

TEST(AddressList, ContactLinesByTheirColumns) {
    const struct {
        const char* name;
        ContactCard card;
        QStringList screen;
        QString paperFirst;
    } cases[] = {
        {"every field, addresses cut at 26, phones at 18, a multi-line address on one line",
         kRossi,
         {"Dott.    ROSSI MARIO", "Lavoro : Via Giuseppe Garibaldi 123   20100 Milano            MI",
          "         02-123456789012345 333 1234567        02 7654321",
          "Casa :   Piazza Duomo 1 Interno 4     20121 Sesto San Giovan  MI", "         02 111"},
         "Dott.          ROSSI MARIO"},
        {"no address: no label, the other fields in their columns",
         kBianchi,
         {"         BIANCHI", "                                      00100 Roma              RM",
          "         06 555", "", ""},
         "                  BIANCHI"},
        {"a title that begins with a blank",
         contact(" Sig.", "VERDI"),
         {" Sig.    VERDI", "", "", "", ""},
         " Sig.             VERDI"},
        {"a title longer than its columns",
         contact("Ingegnere", "NERI"),
         {"Ingegner NERI", "", "", "", ""},
         "Ingegner       NERI"},
    };
    // Each card is laid out for both media. A contact always has five lines here, blank ones
    // included, which is what the page counts further down rely on.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(righe_contatto(c.card, SupportoRubrica::Anteprima), padded(c.screen, kRigaAnteprima));
        QStringList paper = c.screen;
        // Only the first line differs in text between screen and paper. On paper the name starts
        // at column 16, but at column 19 when the title is empty or begins with a blank, as for
        // BIANCHI and VERDI; on screen it starts at column 10 in each case.
        paper[0] = c.paperFirst;
        EXPECT_EQ(righe_contatto(c.card, SupportoRubrica::Stampa), padded(paper, kRigaStampaRubrica));
    }
    // A full name of 35 characters fills columns 10 to 44 on screen, 16 to 50 on paper.
    const QString name(35, 'Z');
    // Column 10 is index 9. Taking 36 characters covers the 35 of the name and the blank after it,
    // so a cut name or one run into other text would fail.
    EXPECT_EQ(righe_contatto(contact("Dott.", name), SupportoRubrica::Anteprima).first().mid(9, 36),
              name + ' ');
    EXPECT_EQ(righe_contatto(contact("Dott.", name), SupportoRubrica::Stampa).first().mid(15, 36),
              name + ' ');
}

// Contacts under A (one stored in lower case by a capture), C and M, in the engine's name order.
std::vector<ContactCard> book() {
    // The tests pick contacts by position, with MARIO at index 3, and expect four of them under
    // three initials. MARIO alone has an address, so his page also shows a labelled line.
    return {contact("", "ALDO"), contact("", "anna"), contact("", "CARLO"), [] {
                ContactCard c = contact("Dott.", "MARIO");
                c.work.address = "Via Roma 1";
                return c;
            }()};
}

TEST(AddressList, PreviewPagesOnePerInitialWhateverTheCase) {
    const std::vector<PaginaRubrica> pages = pagine_rubrica(book());
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].iniziale, "A");
    EXPECT_EQ(pages[1].iniziale, "C");
    EXPECT_EQ(pages[2].iniziale, "M");
    EXPECT_EQ(didascalia_lettera(pages[0].iniziale), "Lettera : A");
    // Each contact's five lines once, each ended by CR LF, the last contact's too.
    const QString mario = righe_contatto(book()[3], SupportoRubrica::Anteprima).join("\r\n") + "\r\n";
    EXPECT_EQ(pages[2].testo, mario);
    // Two contacts of five lines each, which also shows that "anna" shares the page of ALDO.
    EXPECT_EQ(pages[0].testo.count("\r\n"), 10);
    EXPECT_TRUE(pages[0].testo.contains("anna"));
    // No contacts give no pages at all, not one blank page.
    EXPECT_TRUE(pagine_rubrica({}).empty());
    EXPECT_EQ(avviso_rubrica_vuota(), (Avviso{"MsgInfo",
                                              msg::Critical,
                                              {"Non esistono nominativi con l'iniziale indicata"},
                                              " Stampa Rubrica "}));
}

class AddressListPrint : public ::testing::Test {
protected:
    void SetUp() override {
        application();
        azzera_stato();
        // A fixed time keeps anything the report takes from the clock the same in every run.
        Clock::set(QDateTime(QDate(2026, 12, 21), QTime(10, 30)));
    }
    void TearDown() override {
        Clock::reset();
        azzera_stato();
    }
    void print(const std::vector<ContactCard>& contacts, int copies = 1) {
        // The answer to the printer dialog is queued before the report starts, because the report
        // asks for it while it runs.
        dialogs.print(copies);
        const std::vector<PassoStampa> steps = passi_stampa_rubrica(contacts);
        // A failed ASSERT here leaves only this helper and not the test that called it, so the
        // tests check the number of jobs before they index them. The steps are captured by
        // reference and live until stampa_report has returned.
        ASSERT_TRUE(stampa_report("Rubrica", [&] { stampa_passi(steps); }));
    }
    // Counts lines, not occurrences: a line that holds the text twice counts once.
    static int linesHolding(const PrintedPage& page, const QString& text) {
        int n = 0;
        for (const PrintedLine& line : page.lines) n += line.text.contains(text) ? 1 : 0;
        return n;
    }

    CapturedPrint printer;
    ScriptedDialogs dialogs;
    ScriptedMessages messages;
    ScriptedSound sounds;
};

TEST_F(AddressListPrint, ASectionPerInitialOnAPageOfItsOwnAndCopiesEachFromPageOne) {
    print(book(), 2);
    // Two copies come out as two separate jobs, and the page numbers below start from 1 in both.
    ASSERT_EQ(printer.jobs.size(), 2u);
    for (const PrintJob& job : printer.jobs) {
        ASSERT_EQ(job.pages.size(), 3u);
        const QString sections[] = {"LETTERA : A", "LETTERA : C", "LETTERA : M"};
        for (int p = 0; p < 3; ++p) {
            SCOPED_TRACE(p);
            const PrintedPage& page = job.pages[size_t(p)];
            EXPECT_EQ(linesHolding(page, "LETTERA : "), 1);
            EXPECT_EQ(linesHolding(page, sections[p]), 1);
            EXPECT_EQ(linesHolding(page, QString("- pag.  %1 -").arg(p + 1)), 1);
            EXPECT_EQ(linesHolding(page, "TITOLO   NOME"), 1);
        }
        const PrintedPage& first = job.pages[0];
        EXPECT_EQ(linesHolding(first, "ELENCO INDIRIZZI DELLA RUBRICA"), 1);
        // The lower-case name stands in its letter's section.
        EXPECT_EQ(linesHolding(first, "anna"), 1);
        // A new page begins with one blank line, then its section.
        EXPECT_EQ(job.pages[1].lines[0].text, " ");
        EXPECT_EQ(job.pages[1].lines[1].text, QString(14, ' ') + QString("LETTERA : C").leftJustified(80));
        EXPECT_EQ(job.pages[1].lines[1].font, (PrintFont{"Times New Roman", 12, true}));
    }
    // Line 1 in "Times New Roman" 12 bold behind 14 blanks, the name at column 16 after a title;
    // lines 2 to 5 in "Courier" 12 behind 7 blanks.
    const PrintedPage& m = printer.jobs[0].pages[2];
    // The iterator is kept because the contact's next line is read as mario + 1; the check after
    // it makes sure that there is a line to start from.
    const auto mario = std::find_if(m.lines.begin(), m.lines.end(),
                                    [](const PrintedLine& l) { return l.text.contains("MARIO"); });
    ASSERT_NE(mario, m.lines.end());
    // Indexes count from 0: 14 blanks of margin and 15 for the title columns put the name at 29.
    EXPECT_EQ(mario->text.indexOf("MARIO"), 14 + 15);
    EXPECT_EQ(mario->font, (PrintFont{"Times New Roman", 12, true}));
    EXPECT_EQ((mario + 1)->text, QString(7, ' ') + QString("Lavoro : Via Roma 1").leftJustified(80));
    EXPECT_EQ((mario + 1)->font, (PrintFont{"Courier", 12, false}));
    const auto aldo =
        std::find_if(printer.jobs[0].pages[0].lines.begin(), printer.jobs[0].pages[0].lines.end(),
                     [](const PrintedLine& l) { return l.text.contains("ALDO"); });
    // ALDO has no title, so his name stands three places further right than MARIO's, at 14 + 18 =
    // 32.
    EXPECT_EQ(aldo->text.indexOf("ALDO"), 14 + 18);
}

TEST_F(AddressListPrint, ASectionPastItsPageRepeatsTheColumnHeading) {
    // Twenty lines of "Courier" 12 to a page: eight contacts of one letter do not fit on one.
    printer.area = QSizeF(11520, 20 * CapturedPrint::lineOf(12));
    std::vector<ContactCard> contacts;
    for (int i = 0; i < 8; ++i) contacts.push_back(contact("", QString("BRUNO %1").arg(i)));
    print(contacts);
    ASSERT_EQ(printer.jobs.size(), 1u);
    const std::vector<PrintedPage>& pages = printer.jobs[0].pages;
    ASSERT_GE(pages.size(), 2u);
    EXPECT_EQ(linesHolding(pages[1], "TITOLO   NOME"), 1);
    EXPECT_EQ(linesHolding(pages[1], "LETTERA : "), 0);
    EXPECT_EQ(pages[1].lines[1].font, (PrintFont{"Courier", 12, true}));
    // Every contact once.
    int names = 0;
    // Added over the pages, the names show whether the page break drops or repeats a contact.
    for (const PrintedPage& page : pages) names += linesHolding(page, "BRUNO ");
    EXPECT_EQ(names, 8);
}

// The address book's queries as the preview and the print choose them.
class AddressListBook : public ::testing::Test {
protected:
    void SetUp() override {
        dbase::DbfTable::create(folder.file(data::kRubricaFile), data::rubricaFields());
        db = dbase::Connection::open(folder.path());
        for (const ContactCard& c : book()) data::addContact(db, c);
    }
    void TearDown() override { db->close(); }
    QStringList names(dbase::Dynaset& rs) {
        QStringList out;
        int before = 0;
        for (const ContactCard& c : leggi_rubrica(rs, [&] { ++before; })) out << c.nome;
        // The callback must run once for each contact read, no more and no less.
        EXPECT_EQ(before, out.size());
        return out;
    }

    TempFolder folder;
    std::shared_ptr<dbase::Connection> db;
};

TEST_F(AddressListBook, TheLetterOrTheWholeBookAsTheCheckBoxAndThePreviewSay) {
    // With the flag set the letter is ignored. The dynaset is a temporary that lives to the end of
    // the whole expression, long enough for names to read it.
    EXPECT_EQ(names(*contatti_anteprima(db, true, "A")), (QStringList{"ALDO", "anna", "CARLO", "MARIO"}));
    EXPECT_EQ(names(*contatti_anteprima(db, false, "A")), (QStringList{"ALDO", "anna"}));
    // A letter without contacts gives an empty result and not an error.
    EXPECT_EQ(names(*contatti_anteprima(db, false, "Z")), QStringList{});
    // The letter limits the print only when the first flag is set and the second isn't. The two
    // pairs after it return all four contacts although "C" is passed.
    EXPECT_EQ(names(*contatti_stampa(db, true, false, "C")), QStringList{"CARLO"});
    EXPECT_EQ(names(*contatti_stampa(db, true, true, "C")).size(), 4);
    EXPECT_EQ(names(*contatti_stampa(db, false, false, "C")).size(), 4);
    // A result read to its end is read again from its first row.
    const auto rs = contatti_anteprima(db, true, "");
    // This reading is only there to leave the dynaset at its end. A second one that began from
    // there would find no contact.
    names(*rs);
    EXPECT_EQ(names(*rs).size(), 4);
}

}  // namespace
}  // namespace vestaro::test
