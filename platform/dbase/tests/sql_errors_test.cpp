// Statements that must fail cleanly, and outside text that must stay a value.

#include <gtest/gtest.h>

#include "platform/dbase/tests/sql_fixture.h"

using namespace vestaro;
using namespace vestaro::dbase;
using namespace vestaro::dbase::test;

namespace {

// Every test starts with its own folder holding one table of three records, so what one test
// deletes cannot reach another.
class SqlErrors : public ::testing::Test {
protected:
    void SetUp() override {
        // The session member is already open when this runs, so it starts on an empty folder and
        // has to find the table later, when a statement names it.
        makeTable(folder, "titcosto.dbf",
                  {{"TIT", FieldType::Numeric, 4, 0}, {"NOMETIT", FieldType::Character, 32, 0}},
                  {{1, "Anna"}, {2, u8("l'uomo \"grande\"")}, {3, "Mario"}});
    }

    // The statement is really executed, not just checked: one that is accepted changes the table.
    // An empty result means it ran to its end.
    QString errorOf(const QString& statement, const QVariantList& params = {}) {
        try {
            run(session, statement, params);
        } catch (const DbError& error) {
            return error.message();
        }
        return {};
    }

    // Must stay declared before session, whose initializer needs the path. Destruction runs the
    // other way round, so the session goes before its folder.
    vestaro::test::TempFolder folder;
    SqlSession session{folder.path()};
};

}  // namespace

TEST(SqlSessionOpen, AMissingFolderIsAnError) {
    vestaro::test::TempFolder folder;
    // The folder itself exists, but "manca" inside it is never created, and the constructor has to
    // throw rather than wait for the first statement.
    EXPECT_THROW(SqlSession(folder.file("manca")), DbError);
}

TEST_F(SqlErrors, UnknownNamesAndBadSyntaxAreNamedInItalian) {
    const struct {
        const char* statement;
        // A fragment of the expected message; empty marks a statement that has to run without
        // error.
        const char* named;
    } cases[] = {
        {"select * from nonesiste", "La tabella \"nonesiste\" non esiste nella cartella"},
        {"insert into pack select * from titcosto", "La tabella \"pack\" non esiste"},
        {"select pippo from titcosto", "il campo \"pippo\" non esiste"},
        {"select * from titcosto where [nonesiste] = 1", "il campo \"nonesiste\" non esiste"},
        {"select * from titcosto order by \"nometit\"", ""},  // a text literal: valid, sorts nothing
        {"select * form titcosto", "errore di sintassi vicino a"},
        {"select * from titcosto where", "istruzione incompleta"},
        {"select * from titcosto where tit = = 1", "errore di sintassi vicino a \"=\""},
        {"select pippo(tit) from titcosto", "la funzione \"pippo\" non esiste"},
        {"select left(nometit) from titcosto", "numero di argomenti errato"},
        {"select * from titcosto where nometit = 'Anna", "testo tra virgolette non chiuso"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        const QString message = errorOf(c.statement);
        // Needed as a separate branch, since every text contains the empty one and the check below
        // would pass with any error.
        if (*c.named == '\0') {
            EXPECT_TRUE(message.isEmpty()) << message.toStdString();
            continue;
        }
        EXPECT_TRUE(message.contains(u8(c.named))) << message.toStdString();
        // The message also quotes the statement, with runs of blanks reduced to one, hence
        // simplified().
        EXPECT_TRUE(message.contains(u8(c.statement).simplified())) << message.toStdString();
    }
    EXPECT_EQ(run(session, "select * from titcosto").rows.size(), 3);  // the session still works
}

TEST_F(SqlErrors, ParametersMustMatchTheStatement) {
    EXPECT_TRUE(errorOf("select * from titcosto where tit = ?")
                    .contains("richiede 1 parametri, ne sono stati passati 0"));
    // Too many values are refused like too few, instead of being ignored.
    EXPECT_TRUE(
        errorOf("select * from titcosto", {1}).contains("richiede 0 parametri, ne sono stati passati 1"));
    // Goes straight to prepare(), past the translation, which has a check of its own for a second
    // statement.
    EXPECT_THROW(session.prepare("select 1; select 2"), DbError);
}

// SQLite has no boolean type, so true comes back as the number 1 and not as the "T" that render()
// writes for a Bool. An invalid QDate is bound as NULL, just like an empty QVariant.
TEST_F(SqlErrors, ParametersOfEveryKindAreBound) {
    const Result result = run(session, "select ? as t, ? as d, ? as i, ? as b, ? as n, ? as g, ? as z",
                              {u8("è"), 2.5, 7, true, QVariant(), QDate(1997, 3, 5), QDate()});
    EXPECT_EQ(result.show(), QStringList{u8("è|2.5|7|1|NULL|1997-03-05|NULL")});
}

// Pasted into the statement, these texts would close the literal and add to the condition. Bound
// to "?", they are compared whole and equal no name in the table.
TEST_F(SqlErrors, OutsideTextInAParameterStaysAValue) {
    const char* attacks[] = {
        "x\" or \"1\"=\"1",
        "x' or '1'='1",
        "'; drop table titcosto; --",
        "Anna' --",
    };
    for (const char* attack : attacks) {
        SCOPED_TRACE(attack);
        EXPECT_TRUE(run(session, "select * from titcosto where nometit = ?", {u8(attack)}).rows.isEmpty());
        EXPECT_EQ(run(session, "delete from titcosto where nometit = ?", {u8(attack)}).changes, 0);
    }
    EXPECT_EQ(run(session, "select * from titcosto").rows.size(), 3);
    // Opens the file anew, so the count does not depend on what the session believes.
    EXPECT_EQ(DbfTable::open(folder.file("titcosto.dbf"))->recordCount(), 3u);

    // Quotes in a parameter do not prevent a match: this one finds record 2, ignoring case.
    EXPECT_EQ(run(session, "select tit from titcosto where nometit = ?", {u8("L'UOMO \"GRANDE\"")}).show(),
              QStringList{"2"});
}

// Regression: SQLite ran these with the condition and its parameter commented out, deleting every row.
TEST_F(SqlErrors, ACommentThatWouldSwallowAConditionIsRefusedRatherThanRun) {
    // The whole content is kept, because a count of records would not notice an update that ran.
    const QByteArray before = folder.read("titcosto.dbf");
    const struct {
        const char* statement;
        // As many values as there are "?" outside the comments, so a wrong parameter count cannot
        // be the cause of the refusal.
        QVariantList params;
    } cases[] = {
        {"delete from titcosto where tit > 0 -- and nometit = ?", {}},
        {"delete from titcosto where tit > 0 /* and nometit = ? */", {}},
        {"delete from titcosto where tit > 0 /* and nometit = ? */ or nometit = ?", {u8("Anna")}},
        {"update titcosto set nometit = ? -- where tit = ?\n", {u8("tutti")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        EXPECT_TRUE(errorOf(u8(c.statement), c.params).startsWith("Istruzione SQL non valida"));
    }
    EXPECT_EQ(folder.read("titcosto.dbf"), before);
    EXPECT_EQ(run(session, "select * from titcosto").rows.size(), 3);
}

TEST_F(SqlErrors, QuotesInsideLiteralsAreTranslated) {
    EXPECT_EQ(run(session, R"(select tit from titcosto where nometit = "l'uomo ""grande""")").show(),
              QStringList{"2"});
    EXPECT_EQ(run(session, R"(select tit from titcosto where nometit = 'l''uomo "grande"')").show(),
              QStringList{"2"});
    // The doubled quotes keep all this in one literal, Anna" or "1"="1, which no record holds.
    // Were they read as closing quotes, the condition would be true for every record.
    EXPECT_EQ(run(session, R"(select tit from titcosto where nometit = "Anna"" or ""1""=""1")").rows.size(),
              0);
}
