/*
 * Pins the text of the agenda's previews and printed copies, from single 80-column lines up to a
 * PDF read back as text. Rows stored by the fixture are selected with seleziona(); the result then
 * goes to schedavid or schedapvid, which return page strings, or to passi_stampa_agenda, schedaprt
 * and schedapprt, which give print steps and jobs. Expected pages are largely built from the same
 * line functions the code offers, so the first test, which spells those lines out in full, anchors
 * the later ones. The printing tests script the dialog's answer before they start a print, and
 * their fixture fixes the clock because the date is printed.
 */
#include "agenda/anteprima_agenda.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>

#include "agenda/tests/agenda_fixture.h"
#include "app/families/visore_pagine.h"
#include "platform/dbase/db_error.h"
#include "platform/ui/printer_device.h"
#include "tests/support/captured_print.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/scripted_sound.h"

namespace vestaro {
namespace {

using data::Appointment;
using data::Deadline;
using test::incontro;

// Day and month have one digit, so zero padding shows in the expected "05/mar/97".
const QDate kGiorno(1997, 3, 5);
// This is the multiplication sign, not the letter x. The printed table heading has a plain "x" in
// the same column, so the two cannot be swapped in expected texts.
const QString kX = QStringLiteral("\u00D7");
// Holds one CR LF pair in spite of the 2 in its name; an empty line between two entries therefore
// takes two of them in a row.
const QString kCrLf2 = QStringLiteral("\r\n");

QString blanks(int n) { return QString(n, QLatin1Char(' ')); }
// leftJustified pads but does not cut here, so a text that is already over 80 characters keeps its
// length.
QString riga80(const QString& testo) { return testo.leftJustified(80, QLatin1Char(' ')); }

// The columns add up as follows: mark and space (2), date (9) and a space put the deadline text at
// column 12, which leaves 80 - 12 = 68 characters for it. In an appointment the time (7) and a
// space follow at column 12, so the labels start at column 20. A missing date or a hidden one is
// replaced by blanks, so what follows does not shift.
TEST(AgendaLines, DeadlineAndAppointmentLinesStandAtTheirColumns) {
    const struct {
        const char* what;
        QString line;
        QString expected;
    } cases[] = {
        {"a happened deadline", riga_scadenza({kGiorno, "Gas", {}, true}), riga80(kX + " 05/mar/97 Gas")},
        {"an expected one", riga_scadenza({kGiorno, "Gas", {}, false}), riga80("  05/mar/97 Gas")},
        {"a 72-character text keeps 68", riga_scadenza({kGiorno, QString(68, 'a') + "bbbb", {}, false}),
         "  05/mar/97 " + QString(68, 'a')},
        {"no date", riga_scadenza({QDate(), "Gas", {}, false}), riga80(blanks(12) + "Gas")},
        {"an appointment's first line", prima_riga_appuntamento(incontro(kGiorno, "14:30:00", "Mutuo"), true),
         riga80("  05/mar/97 02:30PM ARGOMENTO : Mutuo")},
        {"held, without its date",
         [] {
             // The mark is set on the record afterwards, as the incontro() calls here pass no held
             // flag. With the date hidden, the mark and 11 blanks still fill the 12 columns before
             // the time.
             Appointment a = incontro(kGiorno, "09:05:00", "Mutuo");
             a.held = true;
             return prima_riga_appuntamento(a, false);
         }(),
         riga80(kX + blanks(11) + "09:05AM ARGOMENTO : Mutuo")},
        {"no subject", prima_riga_appuntamento(incontro(kGiorno, "00:00:00"), true),
         riga80("  05/mar/97 12:00AM")},
        {"a subject of 30 characters",
         prima_riga_appuntamento(incontro(kGiorno, "12:00:00", QString(30, 's')), false),
         riga80(blanks(12) + "12:00PM ARGOMENTO : " + QString(30, 's'))},
        {"a place line", riga_luogo(incontro(kGiorno, "12:00:00", {}, "Banca dell'Agricoltura")),
         riga80(blanks(20) + "LUOGO/SOCIETA' : Banca dell'Agricoltura")},
        {"a place of 40 characters shows 25",
         riga_luogo(incontro(kGiorno, "12:00:00", {}, QString(25, 'p') + QString(15, 'q'))),
         riga80(blanks(20) + "LUOGO/SOCIETA' : " + QString(25, 'p'))},
        {"a person line", riga_persona(incontro(kGiorno, "12:00:00", {}, {}, "Rossi")),
         riga80(blanks(20) + "INCONTRO CON : Rossi")},
        {"a person of 40 characters shows 20",
         riga_persona(incontro(kGiorno, "12:00:00", {}, {}, QString(20, 'r') + QString(20, 'z'))),
         riga80(blanks(20) + "INCONTRO CON : " + QString(20, 'r'))},
        {"no person: a blank line, not the place line", riga_persona(incontro(kGiorno, "12:00:00")),
         blanks(80)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.line, c.expected) << c.what;
        // Equality alone would accept two texts of the same wrong width, so the width is checked
        // on its own.
        EXPECT_EQ(c.line.size(), 80) << c.what;
    }
    // The 15 obtained here is also the page capacity that the paging tests below use by default.
    EXPECT_EQ(righe_per_pagina(3255), 15);
    EXPECT_EQ(righe_per_pagina(2200), 10);
}

// One selection is changed step by step, so each check depends on the fields left by the earlier
// ones. The two heading functions word a period differently: header_vid writes "dalla data ...
// alla data", header_vidap a range with a dash.
TEST(AgendaHeading, TitlePeriodAndFilterOfEachKind) {
    const QDate oggi(2026, 12, 21);
    SelezioneAgenda s{ModoAgenda::Scadenze, kGiorno, {}, {}, {}, kEventiAttesi};
    const IntestazioneAgenda giorno = header_vid(s, oggi);
    EXPECT_EQ(giorno.data, QStringLiteral("Stampato  21/12/26"));
    EXPECT_EQ(giorno.titolo, QStringLiteral("SCADENZE SELEZIONATE"));
    EXPECT_EQ(giorno.periodo, QStringLiteral(" in data 05/mar/97"));
    EXPECT_EQ(giorno.colonne, QStringLiteral("SCADENZA  Eventi Attesi "));

    // Filling periodo replaces the single-day wording " in data 05/mar/97" in the deadline
    // heading.
    s.periodo = PeriodoAgenda{kGiorno, QDate(1997, 4, 30)};
    s.filtro = kEventiAvvenuti;
    EXPECT_EQ(header_vid(s, oggi).periodo, QStringLiteral(" dalla data 05/mar/97  alla data 30/apr/97"));
    EXPECT_EQ(header_vid(s, oggi).colonne, QStringLiteral("SCADENZA  Eventi già Avvenuti "));

    // The period set above is still in place, so header_vidap is checked with a range first; the
    // reset further down brings back the single-day wording, leading blank included.
    s.tipo = ModoAgenda::Appuntamenti;
    s.filtro = kTuttiGliEventi;
    const IntestazioneAgenda periodo = header_vidap(s, oggi);
    EXPECT_EQ(periodo.titolo, QStringLiteral("APPUNTAMENTI SELEZIONATI"));
    EXPECT_EQ(periodo.periodo, QStringLiteral("in data 05/mar/97 - 30/apr/97"));
    EXPECT_EQ(periodo.colonne, QStringLiteral("DATA      ORA     Tutti gli Eventi "));
    s.periodo.reset();
    EXPECT_EQ(header_vidap(s, oggi).periodo, QStringLiteral(" in data 05/mar/97"));
}

// Runs a selection and its page build in one call. Both helpers use the full year 1997 as period,
// so rows on days other than kGiorno are selected too.
class Pagine : public test::AgendaTables {
protected:
    std::vector<QString> scadenze(int righe_pagina = 15) {
        const auto pagine =
            schedavid(seleziona(tabelle().db_agesca3,
                                {ModoAgenda::Scadenze, kGiorno, periodo, {}, {}, kTuttiGliEventi}),
                      righe_pagina);
        // EXPECT is used because ASSERT can only return from a void function. If no pages come
        // back, the failure is recorded and the caller gets an empty vector, on which its own size
        // check fails or at(0) throws.
        EXPECT_TRUE(pagine);
        return pagine.value_or(std::vector<QString>{});
    }
    // Takes the appointments from their own table through schedapvid. Its pages fill differently
    // from the deadline ones: an appointment's place, person and memo lines do not use up the
    // capacity.
    std::vector<QString> appuntamenti(int righe_pagina = 15) {
        const auto pagine =
            schedapvid(seleziona(tabelle().db_ageapp,
                                 {ModoAgenda::Appuntamenti, kGiorno, periodo, {}, {}, kTuttiGliEventi}),
                       righe_pagina);
        EXPECT_TRUE(pagine);
        return pagine.value_or(std::vector<QString>{});
    }

    // Tests that store rows in April or on the days after kGiorno rely on this range; a selection
    // without a period would look at kGiorno alone.
    std::optional<PeriodoAgenda> periodo = PeriodoAgenda{QDate(1997, 1, 1), QDate(1997, 12, 31)};
};

// A deadline takes its line and an empty one. Seven of them use 14 of the 15 lines, the eighth's
// own line is the fifteenth, and the ninth has to go to page two.
TEST_F(Pagine, EightDeadlinesAPageTheNinthStartsPageTwo) {
    for (int i = 1; i <= 9; ++i) scadenza(kGiorno, QStringLiteral("S%1").arg(i));
    const std::vector<QString> pagine = scadenze();
    ASSERT_EQ(pagine.size(), 2u);
    QStringList prima;
    for (int i = 1; i <= 8; ++i) prima << riga_scadenza({kGiorno, QStringLiteral("S%1").arg(i), {}, false});
    // A full page closes with 80 blanks directly after its last deadline, with no line end between
    // them. The unfinished page below ends with two line ends instead.
    EXPECT_EQ(pagine[0], prima.join(kCrLf2 + kCrLf2) + blanks(80));
    EXPECT_EQ(pagine[1], riga_scadenza({kGiorno, "S9", {}, false}) + kCrLf2 + kCrLf2);
}

// The page is closed as soon as it is full, before it is known whether another deadline follows.
// With exactly eight, page two is therefore opened and stays empty, and it still counts as a page.
TEST_F(Pagine, DeadlinesThatExactlyFillAPageEndOnAnEmptyOne) {
    for (int i = 1; i <= 8; ++i) scadenza(kGiorno, QStringLiteral("S%1").arg(i));
    const std::vector<QString> pagine = scadenze();
    ASSERT_EQ(pagine.size(), 2u);
    EXPECT_EQ(pagine[1], QString());
}

// The number of pieces matches length / 69 + 1 in whole numbers: 69 characters give 2, 70 give 2
// and 5 give 1. Deadlines without a memo, as in the tests above, get no piece at all.
TEST_F(Pagine, ADeadlinesNoteGoesUnderItInPiecesOf69) {
    // The digits at the end make a cut one character too early visible, which a run of equal
    // letters would hide less clearly.
    const QString nota69 = QString(60, 'n') + "123456789";
    scadenza(kGiorno, QStringLiteral("Gas"), true, nota69);
    scadenza(kGiorno.addDays(1), QStringLiteral("Luce"), false, QString(70, 'm'));
    scadenza(kGiorno.addDays(2), QStringLiteral("Acqua"), false, QStringLiteral("breve"));
    const std::vector<QString> pagine = scadenze();
    ASSERT_EQ(pagine.size(), 1u);
    const QStringList righe = pagine[0].split(kCrLf2);
    // Memo pieces are indented by 12 to stand under the deadline's text and are not padded to 80.
    // Of the two empty strings at the end, one is the empty line after the last deadline and the
    // other is what split() returns after the final line end.
    const QStringList attese{
        riga_scadenza({kGiorno, "Gas", {}, true}),
        blanks(12) + nota69,
        blanks(12) + "",  // a memo of exactly 69 characters takes a second, empty piece
        "",
        riga_scadenza({kGiorno.addDays(1), "Luce", {}, false}),
        blanks(12) + QString(69, 'm'),
        blanks(12) + "m",
        "",
        riga_scadenza({kGiorno.addDays(2), "Acqua", {}, false}),
        blanks(12) + "breve",
        "",
        "",
    };
    EXPECT_EQ(righe, attese);
}

TEST_F(Pagine, MemosCountTowardsThePage) {
    // Each deadline takes 1 + 3 memo lines + the empty one: after the third (13 + 2 > 15) the page is full.
    for (int i = 1; i <= 4; ++i) scadenza(kGiorno, QStringLiteral("S%1").arg(i), false, QString(150, 'n'));
    const std::vector<QString> pagine = scadenze();
    ASSERT_EQ(pagine.size(), 2u);
    // The count looks for blank mark, date and "S" together, so memo pieces, which begin with
    // blanks and hold only "n", are not counted.
    EXPECT_EQ(pagine[0].count(QStringLiteral("  05/mar/97 S")), 3);
    // The first two pieces take 2 x 69 = 138 of the 150 characters, which leaves 12 for the third.
    // The closing blanks follow it directly.
    EXPECT_TRUE(pagine[0].endsWith(blanks(12) + QString(150 - 138, 'n') + blanks(80)));
    EXPECT_TRUE(pagine[1].startsWith(riga_scadenza({kGiorno, "S4", {}, false})));
}

// Only the first line of an appointment counts towards the page, so the break can fall in the
// middle of one. The minutes 08:01 to 08:15 give the rows a definite order.
TEST_F(Pagine, FourteenAppointmentsAPageTheirOtherLinesUncounted) {
    for (int i = 1; i <= 15; ++i)
        appuntamento(incontro(kGiorno, QTime(8, i).toString("hh:mm:ss"),
                              QStringLiteral("A%1").arg(i, 2, 10, QChar('0'))));
    const std::vector<QString> pagine = appuntamenti();
    ASSERT_EQ(pagine.size(), 2u);
    EXPECT_EQ(pagine[0].count(QStringLiteral("ARGOMENTO : ")), 14);
    // The fourteenth's first line closes the page; its place and person lines open the next one.
    EXPECT_TRUE(pagine[0].endsWith(prima_riga_appuntamento(incontro(kGiorno, "08:14:00", "A14"), false) +
                                   kCrLf2 + blanks(80)));
    // The page opens with what was left of A14: its place line, its person line (80 blanks, as
    // there is no person) and the empty line. A15 therefore starts at index 3.
    const QStringList due = pagine[1].split(kCrLf2);
    // The indexing below needs these entries, so a shorter page must end the test here.
    ASSERT_GE(due.size(), 5);
    EXPECT_EQ(due[0], riga_luogo(incontro(kGiorno, "08:14:00")));
    EXPECT_EQ(due[1], blanks(80));
    EXPECT_EQ(due[2], "");
    EXPECT_EQ(due[3], prima_riga_appuntamento(incontro(kGiorno, "08:15:00", "A15"), false))
        << "the same day shows no date on a new page";
    // An appointment without memos takes four entries (first line, place, person, empty line), so
    // the second one begins at index 4.
    const QStringList uno = pagine[0].split(kCrLf2);
    EXPECT_EQ(uno[0], prima_riga_appuntamento(incontro(kGiorno, "08:01:00", "A01"), true));
    EXPECT_EQ(uno[4], prima_riga_appuntamento(incontro(kGiorno, "08:02:00", "A02"), false));
}

// The dates are chosen so that comparing a part of them would fail: 5 March and 5 April share the
// day number, 5 and 6 April share the month. The second row of 5 April is the one that must hide
// its date.
TEST_F(Pagine, AnAppointmentsDateShowsWheneverItChanges) {
    appuntamento(incontro(QDate(1997, 3, 5), "14:00:00", "marzo"));
    appuntamento(incontro(QDate(1997, 4, 5), "09:00:00", "aprile"));
    appuntamento(incontro(QDate(1997, 4, 5), "10:00:00", "aprile bis"));
    appuntamento(incontro(QDate(1997, 4, 6), "10:00:00", "il 6"));
    const QStringList righe = appuntamenti().at(0).split(kCrLf2);
    QStringList date;
    // mid(2, 9) skips the mark and its space and takes the nine date columns, so a hidden date
    // reads as nine blanks.
    for (const QString& r : righe)
        if (r.contains(QLatin1String("ARGOMENTO"))) date << r.mid(2, 9);
    EXPECT_EQ(date, (QStringList{"05/mar/97", "05/apr/97", blanks(9), "06/apr/97"}));
}

// Each memo follows the line it belongs to: note under the subject, address under the place,
// information under the person. The address is empty and adds no line, while the information is
// printed even though the person is empty and its line is blank.
TEST_F(Pagine, AnAppointmentsMemosFollowTheirLinesAndAnEmptyOneAddsNothing) {
    Appointment a = incontro(kGiorno, "10:00:00", "Mutuo", "Banca", {});
    // Appointment memos are cut at 59 characters, not 69, so these 60 give two pieces.
    a.note = QString(59, 'n') + "x";
    a.personInfo = QStringLiteral("il direttore");
    appuntamento(a);
    const QStringList righe = appuntamenti().at(0).split(kCrLf2);
    const QStringList attese{
        prima_riga_appuntamento(a, true),
        blanks(20) + QString(59, 'n'),
        blanks(20) + "x",
        riga_luogo(a),
        riga_persona(a),
        blanks(20) + "il direttore",
        "",
        "",
    };
    EXPECT_EQ(righe, attese);
}

// A stop gives no value at all rather than the pages built so far, so a caller cannot take a
// partial result for a complete one.
TEST_F(Pagine, AStopGivesNoPages) {
    for (int i = 1; i <= 3; ++i) scadenza(kGiorno, QStringLiteral("S%1").arg(i));
    int chiesto = 0;
    const auto rs =
        seleziona(tabelle().db_agesca3, {ModoAgenda::Scadenze, kGiorno, {}, {}, {}, kTuttiGliEventi});
    // The callback agrees once and refuses the second time. A final count of 2 with three
    // deadlines shows that the build does not ask again after a refusal.
    EXPECT_FALSE(schedavid(rs, 15, [&] { return ++chiesto < 2; }));
    EXPECT_EQ(chiesto, 2);
}

// The window may drop its selection for a new one while the pages of the last are built: the
// build holds the result it reads.
TEST_F(Pagine, ANewSelectionDuringABuildLeavesTheBuildItsRecords) {
    for (int i = 1; i <= 3; ++i) scadenza(kGiorno, QStringLiteral("S%1").arg(i));
    std::shared_ptr<dbase::Dynaset> della_finestra =
        seleziona(tabelle().db_agesca3, {ModoAgenda::Scadenze, kGiorno, {}, {}, {}, kTuttiGliEventi});
    // Each call replaces the pointer passed to the build, so the first result stays alive only
    // through the share that the build itself holds.
    const auto nuova = [&] {
        della_finestra = seleziona(tabelle().db_agesca3,
                                   {ModoAgenda::Scadenze, kGiorno.addDays(1), {}, {}, {}, kTuttiGliEventi});
        return true;
    };
    const auto pagine = schedavid(della_finestra, 15, nuova);
    ASSERT_TRUE(pagine);
    // The replacement selects the following day, which has no deadlines; the three lines can only
    // come from the first result.
    EXPECT_EQ(pagine->at(0).count(QStringLiteral(" 05/mar/97 S")), 3);
}

// Page numbers count from 1 in pagina_cur and in the label, but testo() takes an index from 0. The
// label pads both numbers to two places, hence "Pagina  1/ 2".
TEST_F(Pagine, ThePagesGoIntoTheViewer) {
    for (int i = 1; i <= 9; ++i) scadenza(kGiorno, QStringLiteral("S%1").arg(i));
    const std::vector<QString> pagine = scadenze();
    visore_pagine visore;
    mostra_pagine(visore, pagine);
    EXPECT_EQ(visore.num_pagine, 2);
    EXPECT_EQ(visore.pagina_cur, 1);
    EXPECT_EQ(visore.Prt_page()->text(), QStringLiteral("Pagina  1/ 2"));
    EXPECT_EQ(visore.testo(0), pagine[0]);
    EXPECT_EQ(visore.testo(1), pagine[1]);
}

// The printouts: "Courier" 12 lines of 288 twips, the report printer's dialog and messages scripted.
class Stampe : public Pagine {
protected:
    // The base SetUp runs first, then the clock is fixed: the expected "Stampato  21/12/2026"
    // depends on this date.
    void SetUp() override {
        Pagine::SetUp();
        Clock::set(QDateTime(QDate(2026, 12, 21), QTime(10, 30)));
    }
    // Finds the footers by their text, since they are captured among the other lines of the page,
    // and trims them so the tests do not depend on their position.
    static QStringList footers(const PrintedPage& page) {
        QStringList found;
        for (const PrintedLine& line : page.lines)
            if (line.text.contains(QLatin1String("- pag."))) found << line.text.trimmed();
        return found;
    }

    // As members these exist before SetUp runs and stay in place until the test has ended, so a
    // print started in a test meets the scripted objects.
    test::CapturedPrint printer;
    test::ScriptedDialogs dialogs;
    test::ScriptedMessages messages;
    test::ScriptedSound sounds;
};

// Checks the steps before any printer is involved. A deadline memo is cut at 68 characters on
// paper, against 69 in the preview, so 68 letters and an "x" give two pieces.
TEST_F(Stampe, ADeadlineCopysLinesAndFonts) {
    scadenza(kGiorno, QStringLiteral("Gas"), true, QString(68, 'n') + "x");
    scadenza(kGiorno, QStringLiteral("Luce"));
    const SelezioneAgenda s{ModoAgenda::Scadenze, kGiorno, {}, {}, {}, kTuttiGliEventi};
    // The selection is a temporary that lives until this statement ends. The steps are read only
    // afterwards, from the vector that now holds them.
    const std::vector<PassoStampa> righe = passi_stampa_agenda(*seleziona(tabelle().db_agesca3, s), s);
    const QString testata = blanks(7) + riga80("x SCADENZA Tutti gli Eventi ") + kCrLf2;
    EXPECT_EQ(intestazione_stampa(s), testata);
    // Margins are part of the text: 40 blanks for titles, 7 for the table, and 7 + 12 = 19 for
    // memo pieces, which keeps them under the deadline's text. The last two empty steps are the
    // line after the final deadline and one that closes the copy.
    const struct {
        QString testo;
        QString carattere;
        bool grassetto;
    } attese[] = {
        {blanks(40) + riga80("SCADENZE SELEZIONATE") + kCrLf2, "Times New Roman", true},
        {blanks(40) + riga80(" in data 05/mar/97") + kCrLf2, "Times New Roman", true},
        {testata, "Courier", true},
        {blanks(7) + riga_scadenza({kGiorno, "Gas", {}, true}), "Courier", false},
        {blanks(19) + QString(68, 'n'), "Courier", false},
        {blanks(19) + "x", "Courier", false},
        {"", "Courier", false},
        {blanks(7) + riga_scadenza({kGiorno, "Luce", {}, false}), "Courier", false},
        {"", "Courier", false},
        {"", "Courier", false},
    };
    // The loop indexes attese by the number of steps, so a different size must stop the test
    // before it.
    ASSERT_EQ(righe.size(), std::size(attese));
    for (size_t i = 0; i < righe.size(); ++i) {
        EXPECT_EQ(righe[i].tipo, PassoStampa::Tipo::Riga) << i;
        EXPECT_EQ(righe[i].testo, attese[i].testo) << i;
        EXPECT_EQ(righe[i].carattere, (PrintFont{attese[i].carattere, 12, attese[i].grassetto})) << i;
        // The table heading travels with each step, titles included, so it is at hand wherever a
        // page break falls.
        EXPECT_EQ(righe[i].intestazione, testata) << i;
        EXPECT_EQ(righe[i].ultima, i + 1 == righe.size()) << i;
    }
}

// A printed period uses numeric dates with four-digit years, unlike the preview; 5 March plus 30
// days is 4 April. Place and person used as selection criteria add one title line each, and the
// empty note and information add no steps.
TEST_F(Stampe, AnAppointmentCopyNamesPeriodPlaceAndPerson) {
    Appointment a = incontro(kGiorno, "15:00:00", "Mutuo", "Banca dell'Agricoltura", "Rossi");
    a.address = QStringLiteral("Via Roma 1");
    appuntamento(a);
    const SelezioneAgenda s{ModoAgenda::Appuntamenti,
                            kGiorno,
                            PeriodoAgenda{kGiorno, kGiorno.addDays(30)},
                            QStringLiteral("Banca dell'Agricoltura"),
                            QStringLiteral("Rossi"),
                            kEventiAttesi};
    const std::vector<PassoStampa> righe = passi_stampa_agenda(*seleziona(tabelle().db_ageapp, s), s);
    QStringList testi;
    for (const PassoStampa& r : righe) testi << r.testo;
    EXPECT_EQ(testi, (QStringList{
                         blanks(40) + riga80("APPUNTAMENTI SELEZIONATI") + kCrLf2,
                         blanks(40) + riga80("dalla data 05/03/1997  alla data 04/04/1997") + kCrLf2,
                         blanks(40) + riga80("Luogo/Società Banca dell'Agricoltura") + kCrLf2,
                         blanks(40) + riga80("Persona Rossi") + kCrLf2,
                         blanks(7) + riga80("x DATA      ORA     Eventi Attesi ") + kCrLf2,
                         blanks(7) + prima_riga_appuntamento(a, true),
                         blanks(7) + riga_luogo(a),
                         blanks(29) + "Via Roma 1",
                         blanks(7) + riga_persona(a),
                         "",
                         "",
                     }));
    // Indexes 0 to 3 are the titles and 4 is the table heading, so 5 is the appointment's first
    // line and 7 its address. Appointment lines are bold, where deadline lines are regular.
    EXPECT_TRUE(righe[5].carattere.bold);
    EXPECT_FALSE(righe[7].carattere.bold) << "memos in regular";
    EXPECT_TRUE(righe.back().carattere.bold);
    EXPECT_TRUE(righe.back().ultima);
}

// Each copy is a print job of its own, which is why its page numbers start again from 1.
TEST_F(Stampe, TwoCopiesEachNumberedFromPageOneWithTheHeadingOnEveryPage) {
    for (int i = 1; i <= 30; ++i) scadenza(kGiorno, QStringLiteral("S%1").arg(i, 2, 10, QChar('0')));
    const SelezioneAgenda s{ModoAgenda::Scadenze, kGiorno, {}, {}, {}, kEventiAttesi};
    // The number of copies comes from the dialog, so the answer must be scripted before schedaprt
    // is called.
    dialogs.print(2);
    ASSERT_TRUE(schedaprt(seleziona(tabelle().db_agesca3, s), s));
    ASSERT_EQ(printer.jobs.size(), 2u);
    // The captured line carries no line end, so the CR LF that belongs to the heading step is left
    // out here.
    const QString testata = (blanks(7) + riga80("x SCADENZA Eventi Attesi "));
    for (const PrintJob& job : printer.jobs) {
        EXPECT_EQ(job.document, QStringLiteral("Scadenze selezionate"));
        ASSERT_EQ(job.pages.size(), 2u);
        EXPECT_EQ(footers(job.pages[0]), QStringList{"- pag.  1 -"});
        EXPECT_EQ(footers(job.pages[1]), QStringList{"- pag.  2 -"});
        EXPECT_TRUE(job.pages[1].texts().contains(testata));
        EXPECT_TRUE(job.pages[0].texts().contains(blanks(40) + riga80("SCADENZE SELEZIONATE")));
    }
    // The second copy is examined, to show that it gets the printing date as well. The year has
    // four digits here and two in the preview heading.
    const QStringList prima = printer.jobs[1].pages[0].texts();
    ASSERT_FALSE(prima.isEmpty());
    EXPECT_TRUE(prima[0].contains(QLatin1String("Stampato  21/12/2026")));
    // Two copies of 30 deadlines make 60; one lost or repeated at a page break would change the
    // total.
    int elencate = 0;
    for (const PrintJob& job : printer.jobs)
        for (const PrintedPage& page : job.pages)
            for (const QString& t : page.texts()) elencate += t.contains(QLatin1String(" 05/mar/97 S"));
    EXPECT_EQ(elencate, 60);
}

// Cancelling is reported through the false result alone: no job is started and no message is
// shown.
TEST_F(Stampe, ACancelledDialogPrintsNothing) {
    appuntamento(incontro(kGiorno, "15:00:00", "Mutuo"));
    const SelezioneAgenda s{ModoAgenda::Appuntamenti, kGiorno, {}, {}, {}, kEventiAttesi};
    dialogs.cancelPrint();
    EXPECT_FALSE(schedapprt(seleziona(tabelle().db_ageapp, s), s));
    EXPECT_TRUE(printer.jobs.empty());
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(Stampe, AFailedReadIsNotPrintedAsAWholeCopy) {
    scadenza(kGiorno, QStringLiteral("Gas"));
    const SelezioneAgenda s{ModoAgenda::Scadenze, kGiorno, {}, {}, {}, kEventiAttesi};
    const auto rs = seleziona(tabelle().db_agesca3, s);
    // Closing the connection ends the selection although rs still holds it. The print must then
    // throw, because false is the answer for a cancelled dialog and would hide the failure.
    tabelle().db_agesca3->close();
    EXPECT_THROW(schedaprt(rs, s), dbase::DbError);
}

TEST_F(Stampe, TheAppointmentsPrintToAPdfThatReadsBack) {
    const QString pdftotext = QStringLiteral("/usr/bin/pdftotext");
    // Checked before the print device is replaced, so leaving the test here changes nothing
    // shared.
    ASSERT_TRUE(QFileInfo::exists(pdftotext))
        << "pdftotext missing: tools/install-deps.sh installs poppler-utils";
    test::TempFolder documenti;
    PrinterDevice device(documenti.file(QStringLiteral("Documenti")));
    // The current device is kept because it has to be put back; the new one is a local object and
    // is gone when the test ends.
    PrintDevice* prima = setPrintDevice(&device);
    Appointment a = incontro(kGiorno, "15:00:00", "Mutuo", "Banca dell'Agricoltura", "Rossi");
    a.held = true;
    appuntamento(a);
    const SelezioneAgenda s{ModoAgenda::Appuntamenti, kGiorno, {}, {}, {}, kTuttiGliEventi};
    dialogs.print(1, kPdfPrinter);
    // The result is kept and checked after the old device is back. An assertion placed before that
    // would return from the test and leave a pointer to a destroyed device.
    const bool stampata = schedapprt(seleziona(tabelle().db_ageapp, s), s);
    setPrintDevice(prima);
    ASSERT_TRUE(stampata);
    const QStringList files =
        QDir(documenti.file(QStringLiteral("Documenti"))).entryList({QStringLiteral("*.pdf")});
    // One copy must give one file, and files[0] below needs it to exist.
    ASSERT_EQ(files.size(), 1);
    QProcess process;
    // "-layout" keeps the lines as they stand on the page, and the final "-" sends the text to
    // standard output, where the test reads it.
    process.start(pdftotext, {QStringLiteral("-layout"),
                              documenti.file(QStringLiteral("Documenti/") + files[0]), QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished(30000));
    // simplified() turns each run of white space into one blank, so the expected texts have single
    // blanks and this test says nothing about columns.
    const QString testo = QString::fromUtf8(process.readAllStandardOutput()).simplified();
    for (const char* atteso : {"Stampato 21/12/2026", "APPUNTAMENTI SELEZIONATI", "in data 05/mar/97",
                               "x DATA ORA Tutti gli Eventi", "\u00D7 05/mar/97 03:00PM ARGOMENTO : Mutuo",
                               "LUOGO/SOCIETA' : Banca dell'Agricoltura", "INCONTRO CON : Rossi"})
        EXPECT_TRUE(testo.contains(QString::fromUtf8(atteso))) << atteso << "\n" << testo.toStdString();
}

}  // namespace
}  // namespace vestaro
