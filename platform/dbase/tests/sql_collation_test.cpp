// The text collation and the dialect's functions.

#include <gtest/gtest.h>

#include "platform/dbase/sql_functions.h"
#include "platform/dbase/tests/sql_fixture.h"

using namespace vestaro;
using namespace vestaro::dbase;
using namespace vestaro::dbase::test;

namespace {

int compare(const char* a, const char* b) {
    const int result = compareIgnoringCaseAndAccents(int(strlen(a)), a, int(strlen(b)), b);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

class SqlText : public ::testing::Test {
protected:
    void SetUp() override {
        makeTable(folder, "luoghi.dbf",
                  {{"NOME", FieldType::Character, 20, 0}, {"N", FieldType::Numeric, 3, 0}},
                  {{u8("Città"), 1},
                   {"citta", 2},
                   {"Zeta", 3},
                   {"CITTA", 4},
                   {u8("àlfa"), 5},
                   {"Beta", 6},
                   {u8("CITTÀ"), 7}});
    }
    vestaro::test::TempFolder folder;
};

}  // namespace

TEST(SqlCollation, ComparesIgnoringCaseAndAccents) {
    const struct {
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        {"Città", "citta", 0}, {"È", "e", 0},         {"àÁâÃäÅ", "AAAAAA", 0}, {"ç", "C", 0},
        {"Œuvre", "œUVRE", 0}, {"Šalom", "salom", 0}, {"ΑΛΦΑ", "αλφα", 0},     {"Ёлка", "елка", 0},
        {"a", "B", -1},        {"Zeta", "àlfa", 1},   {"abc", "abcd", -1},     {"", "", 0},
        {"", "a", -1},         {"b", "Ä", 1},         {"Rossi", "Rosà", 1},    {"10", "9", -1},
        {"Pàpa", "pápa", 0},   {"àb", "ác", -1},      {"Città", "Città", 0},   {"Cittàx", "Città", 1},
        {"가", "각", -1},      {"ﬁ", "fi", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(compare(c.a, c.b), c.order) << c.a << " vs " << c.b;
}

TEST_F(SqlText, EqualityOrderGroupingAndDistinctMergeVariants) {
    SqlSession session(folder.path());
    EXPECT_EQ(run(session, "select n from luoghi where nome = 'citta' order by n").show(),
              (QStringList{"1", "2", "4", "7"}));
    EXPECT_EQ(run(session, "select n from luoghi where nome = ? order by n", {u8("CITTÀ")}).show().size(), 4);
    EXPECT_EQ(run(session, "select n from luoghi where nome < 'b' order by n").show(), QStringList{"5"});
    EXPECT_EQ(run(session, "select nome from luoghi where n in (3, 5, 6) order by nome").show(),
              (QStringList{u8("àlfa"), "Beta", "Zeta"}));

    const Result groups = run(
        session, "select lcase(nome) as chiave, count(*) as volte from luoghi group by nome order by nome");
    ASSERT_EQ(groups.rows.size(), 4);
    EXPECT_EQ(groups.show({"volte"}), (QStringList{"1", "1", "4", "1"}));
    EXPECT_EQ(run(session, "select distinct nome from luoghi").rows.size(), 4);
}

TEST_F(SqlText, LikeTakesJetPatternsIgnoringCaseAndAccents) {
    SqlSession session(folder.path());
    const struct {
        const char* text;
        const char* pattern;
        bool matches;
    } cases[] = {
        {"Rossi", "ro*", true}, {"Rossi", "R?ssi", true}, {"Ròssi", "ROSS*", true}, {"Rossi", "ro", false},
        {"A1", "A#", true},     {"AB", "A#", false},      {"b", "[a-c]", true},     {"d", "[!a-c]", true},
        {"b", "[!a-c]", false}, {"50%", "50%", true},     {"5000", "50%", false},   {"a_b", "a_b", true},
        {"axb", "a_b", false},  {"", "*", true},          {"abc", "*b*", true},     {"[x", "[x", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " like " + c.pattern);
        const Result result = run(session, "select ? like ? as esito", {u8(c.text), u8(c.pattern)});
        EXPECT_EQ(result.show(), QStringList{c.matches ? "1" : "0"});
    }
}

TEST_F(SqlText, FunctionsOfTheDialect) {
    SqlSession session(folder.path());
    const struct {
        const char* expression;
        const char* value;
    } cases[] = {
        {"datevalue('05-mar-1997')", "1997-03-05"},
        {"datevalue(\" 1- 3- 1997\")", "1997-03-01"},
        {"datevalue('1997-03-05')", "1997-03-05"},
        {"datevalue('05/03/97')", "1997-03-05"},
        {"datevalue('31/02/1997')", "NULL"},
        {"datevalue('abc')", "NULL"},
        {"datevalue(null)", "NULL"},
        {"datevalue(35494)", "1997-03-05"},
        {"month('1997-03-05')", "3"},
        {"year(\"05-mar-1997\")", "1997"},
        {"day('05-mar-1997')", "5"},
        {"month('niente')", "NULL"},
        {"lcase('ÀBC Città')", "àbc città"},
        {"ucase('città')", "CITTÀ"},
        {"lcase(null)", "NULL"},
        {"left('Rossi', 2)", "Ro"},
        {"right('Rossi', 2)", "si"},
        {"mid('Rossi', 2, 3)", "oss"},
        {"mid('Rossi', 3)", "ssi"},
        {"len('Città')", "5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(run(session, "select " + u8(c.expression) + " as v").show(), QStringList{u8(c.value)});
    }
}
