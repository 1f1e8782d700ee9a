// The statements the windows write, run over a small folder of tables.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/dbase/tests/sql_fixture.h"

using namespace vestaro;
using namespace vestaro::dbase;
using namespace vestaro::dbase::test;

namespace {

// An empty QVariant, stored as an empty field; render() shows it as NULL when it is read back.
const QVariant null;

// The tables of the folder, with just the fields the statements use.
void buildFolder(const vestaro::test::TempFolder& folder) {
    // Records are out of TIT order, so a sort is visible. The fifth is marked as deleted, and
    // "Cancellato" must not turn up in any result.
    makeTable(folder, "titcosto.dbf",
              {{"TIT", FieldType::Numeric, 4, 0}, {"NOMETIT", FieldType::Character, 32, 0}},
              {{3, "Mario"}, {1, "Anna"}, {2, u8("Città")}, {9999, "Famiglia"}, {4, "Cancellato"}}, {5});

    // Mixed case and an accent test the comparison rules: "Ènel" has to sort between "bollette"
    // and "Luce", and the "C" of bollette has to match tipo = 'c'.
    makeTable(folder, "piano.dbf",
              {{"VOX", FieldType::Character, 25, 0}, {"TIPO", FieldType::Character, 1, 0}},
              {{"Spesa", "c"},
               {"affitto", "c"},
               {"Luce", "v"},
               {u8("Ènel"), "v"},
               {"bollette", "C"},
               {"Acqua", "v"}});

    // Casa, casa and Càsa must count as one text. The 1989 record and the one with TIT 9999 lie
    // outside most of the conditions, so they show up if a filter fails. Two records share 5 March
    // 1997, which leaves the second sort key to order them. Several expected sums and orders
    // depend on these values, so a new record here can change many forms.
    makeTable(folder, "homebil.dbf",
              {{"DATAREG", FieldType::Date, 8, 0},
               {"IMPORTO", FieldType::Numeric, 12, 0},
               {"DARAVERE", FieldType::Character, 1, 0},
               {"CAPITOLO", FieldType::Character, 25, 0},
               {"VOCE", FieldType::Character, 25, 0},
               {"FATTO", FieldType::Character, 1, 0},
               {"TIT", FieldType::Numeric, 4, 0},
               {"NOTE", FieldType::Memo, 10, 0}},
              {
                  {day(1997, 3, 5), 1000, "D", "Casa", "Affitto", "1", 1, "nota uno"},
                  {day(1997, 3, 5), 500, "D", "Auto", "Benzina", "0", 1, ""},
                  {day(1997, 2, 10), 2000, "D", "casa", "Luce", "1", 1, null},
                  {day(1989, 12, 31), 700, "D", "Casa", "Vecchio", "1", 1, null},
                  {day(1997, 4, 1), 3000, "A", "Stipendio", "Paga", "1", 2, u8("nota «€»")},
                  {day(1997, 3, 20), 800, "D", "Auto", "Bollo", "1", 9999, null},
                  {day(1997, 3, 6), 250, "D", u8("Càsa"), "Gas", "0", 2, null},
              });

    // Times are not in order within the day, and one record has neither person nor place, so NULL
    // takes part in the distinct and sorted lists, where it comes first.
    makeTable(folder, "ageapp.dbf",
              {{"DATAPP", FieldType::Date, 8, 0},
               {"ORAPP", FieldType::Character, 5, 0},
               {"PERSONA", FieldType::Character, 30, 0},
               {"SPUNTA", FieldType::Character, 1, 0},
               {"LUOGO", FieldType::Character, 30, 0}},
              {{day(1997, 3, 5), "10:00", "Rossi", "0", "Ufficio"},
               {day(1997, 3, 5), "09:00", "Rossi", "1", "casa"},
               {day(1997, 3, 6), "08:00", "Bianchi", "0", "casa"},
               {day(1997, 3, 5), "11:00", null, "0", null},
               {day(1997, 3, 5), "12:00", u8("Àlberto"), "0", u8("Città")}});

    // The flag occurs as "Y", "y", "N" and empty: festivo = 'Y' must take both letter cases, which
    // gives 0101, 0601 and 2512, and leave out the empty one.
    makeTable(folder, "callday.dbf",
              {{"GGMM", FieldType::Character, 4, 0},
               {"FESTIVO", FieldType::Character, 1, 0},
               {"RICORRENZA", FieldType::Character, 30, 0}},
              {{"0101", "Y", "Capodanno"},
               {"0601", "Y", "Epifania"},
               {"0203", null, "Feriale"},
               {"2512", "y", "Natale"},
               {"1508", "N", "Ferragosto"}});

    // The statements write tabFSC, so the file has to be found whatever the case of its name. "B"
    // and "b" tie in the sort, which lets ORE decide: b at 00:00:00 comes before B at 08:00:00.
    makeTable(folder, "TabFSC.dbf",
              {{"CAT", FieldType::Character, 2, 0}, {"ORE", FieldType::Character, 8, 0}},
              {{"B", "08:00:00"}, {"A", "18:30:00"}, {"A", "08:00:00"}, {"b", "00:00:00"}});

    makeTable(folder, "TabCAT.dbf",
              {{"CAT", FieldType::Character, 2, 0}, {"DESCR", FieldType::Character, 30, 0}},
              {{"LA", "Lavoro"}, {"AM", "Amici"}});

    // With a field called DESC, "order by desc" has to sort by it. Ignoring case puts affitto
    // first; by character codes it would come last, after the capitals.
    makeTable(folder, "Cards.dbf",
              {{"DESC", FieldType::Character, 25, 0}, {"IMPORTO", FieldType::Numeric, 12, 0}},
              {{"Benzina", 50}, {"affitto", 900}, {"Cena", 120}});

    // Sorting must be numeric: 5.5, 7.5, 10. Compared as text, 10 would come first.
    makeTable(folder, "deb.dbf", {{"TAX", FieldType::Numeric, 6, 2}, {"NUM", FieldType::Numeric, 15, 0}},
              {{7.5, 100}, {5.5, 300}, {10, 50}});

    // More decimals than in deb, to see that 2.125 comes back unrounded, and an empty TAX, which
    // sorts before the numbers.
    makeTable(folder, "cre.dbf", {{"TAX", FieldType::Numeric, 9, 4}, {"NUM", FieldType::Numeric, 19, 3}},
              {{2.125, 10.5}, {0.5, 4}, {null, 1}});

    // ANNO and MESE are Character fields, which is why the statements compare them with quoted
    // text such as '1997' and '3'.
    makeTable(folder, "Budget.dbf",
              {{"ANNO", FieldType::Character, 4, 0},
               {"MESE", FieldType::Character, 2, 0},
               {"CAPITOLO", FieldType::Character, 25, 0},
               {"SEGNO", FieldType::Character, 1, 0}},
              {{"1997", "3", "Casa", "D"},
               {"1997", "3", "Auto", "D"},
               {"1997", "3", "Stipendio", "A"},
               {"1997", "4", "Casa", "D"},
               {"1996", "3", "Vitto", "D"}});

    // Bonifico occurs twice with the same type, so a distinct selection has something to merge.
    makeTable(folder, "caucc.dbf",
              {{"CAUSALE", FieldType::Character, 30, 0}, {"TIPOC", FieldType::Character, 1, 0}},
              {{"Bonifico", "v"}, {"Assegno", "p"}, {"Bonifico", "v"}, {"Versamento", "v"}});

    // For TIT 1 up to 1 March 1997, the two Spesa merge into one, the empty RIF remains as NULL,
    // and Regalo, dated 15 March, is left out.
    makeTable(folder, "cassa.dbf",
              {{"TIT", FieldType::Numeric, 4, 0},
               {"RIF", FieldType::Character, 20, 0},
               {"DATAREG", FieldType::Date, 8, 0}},
              {{1, "Spesa", day(1997, 2, 1)},
               {1, "Regalo", day(1997, 3, 15)},
               {1, "Spesa", day(1997, 2, 20)},
               {2, "Altro", day(1997, 1, 1)},
               {1, null, day(1997, 1, 5)}});

    // One date falls in 1998, just past the limit of the year's selection, and the three records
    // of conto 100 need the second sort key.
    makeTable(folder, "t96mov.dbf",
              {{"CONTO", FieldType::Character, 12, 0}, {"DATAVAL", FieldType::Date, 8, 0}},
              {{"200", day(1997, 5, 1)},
               {"100", day(1997, 3, 1)},
               {"100", day(1998, 1, 1)},
               {"100", day(1997, 1, 15)}});

    // Two records share a date but differ in SPUNTA. Sorting by date alone leaves their order
    // open, so a form that shows SPUNTA for both has to accept either order.
    makeTable(
        folder, "agesca3.dbf", {{"SCADENZA", FieldType::Date, 8, 0}, {"SPUNTA", FieldType::Character, 1, 0}},
        {{day(1997, 3, 5), "1"}, {day(1997, 3, 1), "1"}, {day(1997, 3, 5), "0"}, {day(1997, 2, 28), "1"}});

    // Under "RO*" all three matching names start with ro once case and accents are ignored. The
    // fourth letter or the one before it then decides: Ròmolo, rosa Anna, Rossi Mario.
    makeTable(folder, "rubrica.dbf", {{"NOME", FieldType::Character, 40, 0}},
              {{"Rossi Mario"}, {"rosa Anna"}, {"Bianchi"}, {u8("Ròmolo")}});
}

// One statement together with what it must return. The expected texts are those of Result::show(),
// with the cells of a row joined by "|".
struct Form {
    const char* statement;
    // Bound to the "?" of the statement in order; their number has to match exactly.
    QVariantList params;
    // Names are matched without regard to case. One that the statement does not return shows as
    // "?" in each row, so a misspelled name fails the comparison.
    QStringList columns;  // shown
    QStringList rows;     // expected, in order
    // For statements that leave the order open, because they have no "order by" or because the
    // sort keys tie. Being last and having a default, it can be left out of the other forms.
    bool anyOrder = false;
};

// Holds only the folder; each test opens its own sessions on it, after SetUp() has written the
// tables.
class SqlForms : public ::testing::Test {
protected:
    void SetUp() override { buildFolder(folder); }
    vestaro::test::TempFolder folder;
};

}  // namespace

// The sum by capitolo shows how the rules combine. Within the dates, with daravere 'D' and without
// TIT 9999, the records left are Casa 1000, casa 2000, Càsa 250 and Auto 500. The first three form
// one group of 3250, and Auto gives 500; its other record, 800, belongs to TIT 9999.
TEST_F(SqlForms, StatementsAsTheWindowsWriteThem) {
    // The date texts keep the shapes the windows produce, such as "01-gen-1990" or " 1- 3- 1997",
    // where blanks pad the numbers; the second is 1 March, day first. Forms without "order by" and
    // without anyOrder expect the records as they lie in the file, so titcosto gives 3, 1, 2,
    // 9999.
    const QList<Form> forms = {
        {"select * from titcosto order by tit",
         {},
         {"tit", "nometit"},
         {"1|Anna", u8("2|Città"), "3|Mario", "9999|Famiglia"}},
        {"select * from titcosto", {}, {"tit"}, {"3", "1", "2", "9999"}},
        {"select * from titcosto where tit = 2", {}, {"nometit"}, {u8("Città")}},
        {"select * from titcosto where lcase([nometit]) = lcase(?)", {u8("CITTÀ")}, {"tit"}, {"2"}},
        {"select * from titcosto where nometit = ?", {"citta"}, {"tit"}, {"2"}},
        {"select * from piano order by vox",
         {},
         {"vox"},
         {"Acqua", "affitto", "bollette", u8("Ènel"), "Luce", "Spesa"}},
        {"select * from piano where tipo = 'c' order by vox", {}, {"vox"}, {"affitto", "bollette", "Spesa"}},
        {"select * from piano where tipo = 'v' order by vox", {}, {"vox"}, {"Acqua", u8("Ènel"), "Luce"}},
        {"select * from homebil where tit =  1 and datevalue([datareg]) >= datevalue(\"01-gen-1990\") and "
         "datevalue([datareg]) <= datevalue(\"31-dic-1997\") order by datareg desc, capitolo",
         {},
         {"datareg", "capitolo"},
         {"1997-03-05|Auto", "1997-03-05|Casa", "1997-02-10|casa"}},
        {"select * from homebil where tit =  1 and capitolo = ? and datevalue([datareg]) >= datevalue(\"01- "
         "1- "
         "1997\") and datevalue([datareg]) <= datevalue(\"31-dic-1997\") order by datareg desc, capitolo",
         {"CASA"},
         {"datareg", "importo"},
         {"1997-03-05|1000", "1997-02-10|2000"}},
        {"select * from homebil where fatto = '1' and tit <> 9999 and datevalue([datareg]) >= datevalue(\" "
         "1- 3- "
         "1997\") and datevalue([datareg]) <= datevalue(\"30-apr-1997\") order by datareg,capitolo",
         {},
         {"datareg", "capitolo"},
         {"1997-03-05|Casa", "1997-04-01|Stipendio"}},
        {"select * from homebil where fatto = '0' order by datareg", {}, {"importo"}, {"500", "250"}},
        {"select capitolo, sum([importo]) as somma from homebil where tit <> 9999 and datevalue([datareg]) "
         ">= "
         "datevalue(\"01-gen-1990\") and datevalue([datareg]) <= datevalue(\"31-dic-1997\") and daravere = "
         "'D' "
         "group by capitolo order by sum([importo]) desc",
         {},
         {"somma"},
         {"3250", "500"}},
        {"select voce, sum([importo]) as somma from homebil where tit =  2 group by voce order by "
         "sum([importo]) desc",
         {},
         {"voce", "somma"},
         {"Paga|3000", "Gas|250"}},
        {"select * from homebil where month([datareg]) = 3 and year([datareg]) = 1997 order by importo",
         {},
         {"importo"},
         {"250", "500", "800", "1000"}},
        {"select * from homebil where datevalue([datareg]) > datevalue(\"31-mar-1997\") order by datareg",
         {},
         {"voce", "note"},
         {u8("Paga|nota «€»")}},
        {"select distinct persona from ageapp order by persona",
         {},
         {"persona"},
         {"NULL", u8("Àlberto"), "Bianchi", "Rossi"}},
        {"select * from ageapp where spunta = '0' and datevalue([datapp]) = datevalue(\"05-mar-1997\") order "
         "by "
         "datapp asc, orapp desc",
         {},
         {"orapp"},
         {"12:00", "11:00", "10:00"}},
        {"select * from callday where festivo = 'Y'", {}, {"ggmm"}, {"0101", "0601", "2512"}},
        {"select * from callday where ggmm = '2512'", {}, {"ricorrenza"}, {"Natale"}},
        {"select * from tabFSC order by cat, ore",
         {},
         {"cat", "ore"},
         {"A|08:00:00", "A|18:30:00", "b|00:00:00", "B|08:00:00"}},
        {"select * from tabCAT order by cat", {}, {"cat"}, {"AM", "LA"}},
        {"select * from cards order by desc", {}, {"desc"}, {"affitto", "Benzina", "Cena"}},
        {"select * from cards order by importo desc", {}, {"desc"}, {"affitto", "Cena", "Benzina"}},
        {"select desc, importo from cards where desc <> 'cena' order by desc desc",
         {},
         {"desc"},
         {"Benzina", "affitto"}},
        {"select * from deb order by tax", {}, {"tax", "num"}, {"5.5|300", "7.5|100", "10|50"}},
        {"select * from deb where tax = 5.5", {}, {"num"}, {"300"}},
        {"select * from deb", {}, {"tax"}, {"7.5", "5.5", "10"}},
        {"select * from budget where segno = 'D' and anno = '1997' and mese = '3' order by capitolo",
         {},
         {"capitolo"},
         {"Auto", "Casa"}},
        {"select * from budget where [segno] = 'A'", {}, {"capitolo"}, {"Stipendio"}},
        {"select * from budget where anno = '1997' and mese = '3' order by capitolo",
         {},
         {"capitolo"},
         {"Auto", "Casa", "Stipendio"}},
        {"select distinct causale from caucc where tipoc = 'v' order by causale asc",
         {},
         {"causale"},
         {"Bonifico", "Versamento"}},
        {"select distinct causale from caucc order by causale",
         {},
         {"causale"},
         {"Assegno", "Bonifico", "Versamento"}},
        {"select distinct rif from cassa where tit =  1 and datevalue([datareg]) <= datevalue(\"01- 3- "
         "1997\")",
         {},
         {"rif"},
         {"NULL", "Spesa"},
         true},
        {"select * from cassa where tit =  1", {}, {"rif"}, {"Spesa", "Regalo", "Spesa", "NULL"}},
        {"select * from cassa order by tit, datareg",
         {},
         {"rif"},
         {"NULL", "Spesa", "Spesa", "Regalo", "Altro"}},
        {"select * from t96mov where datevalue([dataval]) <= datevalue(\"31-dic-1997\") order by dataval asc",
         {},
         {"dataval"},
         {"1997-01-15", "1997-03-01", "1997-05-01"}},
        {"select * from t96mov order by conto, dataval",
         {},
         {"conto", "dataval"},
         {"100|1997-01-15", "100|1997-03-01", "100|1998-01-01", "200|1997-05-01"}},
        {"select * from agesca3 where datevalue([scadenza]) = datevalue('05-mar-1997') order by scadenza",
         {},
         {"spunta"},
         {"1", "0"},
         true},
        {"select * from agesca3 where spunta = '1' and datevalue([scadenza]) >= datevalue(\"01-mar-1997\") "
         "order by "
         "scadenza desc",
         {},
         {"scadenza"},
         {"1997-03-05", "1997-03-01"}},
        {"select * from agesca3 where datevalue([scadenza]) <= datevalue(\"01-mar-1997\") and spunta = '1' "
         "order by "
         "scadenza",
         {},
         {"scadenza"},
         {"1997-02-28", "1997-03-01"}},
        {"select * from agesca3 where scadenza = ?", {day(1997, 2, 28)}, {"spunta"}, {"1"}},
        {"select * from homebil where tit =  1 and fatto = '0' and datevalue([datareg]) >= "
         "datevalue(\"01-mar-1997\") "
         "and datevalue([datareg]) <= datevalue(\"31-mar-1997\") order by datareg desc, capitolo",
         {},
         {"voce"},
         {"Benzina"}},
        {"select * from homebil where fatto = '0' and tit <> 9999 and datevalue([datareg]) >= datevalue(\" "
         "1- 1- 1997\") and datevalue([datareg]) <= datevalue(\"31-dic-1997\") order by datareg, capitolo",
         {},
         {"voce"},
         {"Benzina", "Gas"}},
        {"select * from homebil where tit =  1 and datevalue([datareg]) >= datevalue(\"01-gen-1997\") and "
         "datevalue([datareg]) <= datevalue(\"31-dic-1997\") order by capitolo,datareg",
         {},
         {"capitolo", "datareg"},
         {"Auto|1997-03-05", "casa|1997-02-10", "Casa|1997-03-05"}},
        {"select * from homebil where tit =  1 and voce = ? and datevalue([datareg]) >= "
         "datevalue(\"01-gen-1990\") "
         "and datevalue([datareg]) <= datevalue(\"31-dic-1997\") order by datareg desc, capitolo",
         {"luce"},
         {"importo"},
         {"2000"}},
        {"select * from homebil where datevalue([datareg]) <= datevalue(\"31-dic-1989\") and fatto = '1' "
         "order by "
         "datareg",
         {},
         {"voce"},
         {"Vecchio"}},
        {"select * from homebil order by tit, datareg",
         {},
         {"tit", "datareg"},
         {"1|1989-12-31", "1|1997-02-10", "1|1997-03-05", "1|1997-03-05", "2|1997-03-06", "2|1997-04-01",
          "9999|1997-03-20"}},
        {"select * from ageapp where datevalue([datapp]) = datevalue(\"05-mar-1997\") order by datapp asc, "
         "orapp "
         "asc",
         {},
         {"orapp"},
         {"09:00", "10:00", "11:00", "12:00"}},
        {"select * from ageapp where spunta = '1' and datevalue([datapp]) = datevalue(\"05-mar-1997\") order "
         "by "
         "datapp asc, orapp desc",
         {},
         {"orapp"},
         {"09:00"}},
        {"select distinct luogo from ageapp order by luogo",
         {},
         {"luogo"},
         {"NULL", "casa", u8("Città"), "Ufficio"}},
        {"select * from agesca3 where spunta = '0' order by scadenza asc", {}, {"scadenza"}, {"1997-03-05"}},
        {"select * from agesca3 order by scadenza desc",
         {},
         {"scadenza"},
         {"1997-03-05", "1997-03-05", "1997-03-01", "1997-02-28"}},
        {"select * from agesca3 where datevalue([scadenza]) = datevalue('01-mar-1997') order by scadenza asc",
         {},
         {"spunta"},
         {"1"}},
        {"select * from agesca3 where datevalue([scadenza]) > datevalue(\"28-feb-1997\") order by scadenza",
         {},
         {"scadenza"},
         {"1997-03-01", "1997-03-05", "1997-03-05"}},
        {"select distinct causale from caucc where tipoc = 'p' order by causale asc",
         {},
         {"causale"},
         {"Assegno"}},
        {"select * from budget where segno = 'D'", {}, {"capitolo"}, {"Casa", "Auto", "Casa", "Vitto"}},
        {"select * from cre order by tax", {}, {"tax", "num"}, {"NULL|1", "0.5|4", "2.125|10.5"}},
        {"select * from cre where tax = .5", {}, {"num"}, {"4"}},
        {"select * from rubrica where nome like ? order by nome",
         {"RO*"},
         {"nome"},
         {u8("Ròmolo"), "rosa Anna", "Rossi Mario"}},
        {"select * from rubrica where nome like ? & '*' order by nome", {"ross"}, {"nome"}, {"Rossi Mario"}},
        {"select * from rubrica where ucase(left([nome], 1)) = ? order by nome",
         {"B"},
         {"nome"},
         {"Bianchi"}},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.statement);
        // A new session for each form, so that no result can depend on the statements run before
        // it.
        SqlSession session(folder.path());
        try {
            QStringList rows =
                run(session, QString::fromUtf8(form.statement), form.params).show(form.columns);
            QStringList expected = form.rows;
            // Both sides are sorted, not just the result, so the expected rows can be listed in
            // any order. Repeated rows still have to occur equally often.
            if (form.anyOrder) {
                rows.sort();
                expected.sort();
            }
            EXPECT_EQ(rows, expected);
        } catch (const DbError& error) {
            // Reports the error and lets the loop go on. Without the catch, the first failing
            // statement would end the test and hide the state of all later forms.
            ADD_FAILURE() << error.message().toStdString();
        }
    }
}

// The opposite of the loop above: here one session has to stay usable from statement to statement
// and table to table.
TEST_F(SqlForms, OneSessionServesManyStatements) {
    SqlSession session(folder.path());
    EXPECT_EQ(run(session, "select * from piano order by vox").rows.size(), 6);
    // The same table as before under another spelling. The three rows include bollette, whose type
    // is a capital C.
    EXPECT_EQ(run(session, "select * from PIANO where tipo = 'c'").rows.size(), 3);
    EXPECT_EQ(run(session, "select count(*) as n from homebil").show({"n"}), QStringList{"7"});
    // Translation alone, without running the statement: the table name must come from the file in
    // the folder, TabFSC, and not from the spelling in the text.
    const TranslatedQuery query = session.translate("select * from tabfsc order by cat, ore");
    EXPECT_EQ(query.tables, QStringList{"TabFSC"});
}

// Copies one table into an empty one of the same structure, with a deleted record in the source.
// The target is then checked record by record through DbfTable, and once more through SQL.
TEST_F(SqlForms, CopyIntoPackKeepsEveryLiveRowWithItsMemo) {
    {
        // The inner block makes sure that this table object is gone before a session opens the
        // same file.
        auto homebil = DbfTable::open(folder.file("homebil.dbf"));
        // Record numbers start at 1, so this is the Benzina record. A gap in the middle is what
        // makes source and target numbers drift apart below.
        homebil->markDeleted(2);
        homebil->flush();
        // The insert names no columns, so values are paired by position; taking the source's own
        // field list keeps both sides in step.
        DbfTable::create(folder.file("pack.dbf"), homebil->fields());
    }
    SqlSession session(folder.path());
    const Result copy = run(session, "INSERT INTO pack SELECT * FROM homebil");
    // Seven records less the deleted one: the copy passes over it instead of carrying the mark
    // along.
    EXPECT_EQ(copy.changes, 6);

    // The session is still open at this point, so the rows must have reached the file when the
    // statement finished, not only when the session closes.
    auto pack = DbfTable::open(folder.file("pack.dbf"));
    auto homebil = DbfTable::open(folder.file("homebil.dbf"));
    // ASSERT and not EXPECT, because the loop below reads the target by number and would ask for
    // records that do not exist.
    ASSERT_EQ(pack->recordCount(), 6u);
    // Advances only for live records: source 1 is target 1, source 2 is skipped, source 3 is
    // target 2, and so on up to source 7, which is target 6.
    quint32 target = 1;
    for (quint32 source = 1; source <= homebil->recordCount(); ++source) {
        if (homebil->isDeleted(source)) continue;
        // Field indexes start at 0, unlike record numbers. The memo is included, so what is
        // compared is its text and not a reference into a memo file.
        for (int f = 0; f < homebil->fields().size(); ++f)
            EXPECT_EQ(pack->value(target, f), homebil->value(source, f))
                << "record " << source << " field " << f;
        ++target;
    }
    // The comparison above would also pass if both sides were misread alike, so one memo is
    // checked against its known text. Source record 5 has moved to 4, and 7 is the index of NOTE.
    EXPECT_EQ(pack->value(4, 7).toString(), u8("nota «€»"));

    // The copy read from the file again, as the pack step does after renaming it over the table.
    SqlSession fresh(folder.path());
    // A memo can be searched like other text, ignoring case: 'NOTA UNO' finds the first record,
    // with its amount of 1000.
    EXPECT_EQ(run(fresh, "select * from pack where note = 'NOTA UNO'").show({"importo"}),
              QStringList{"1000"});
}
