/*
 * Checks the translation of statements into SQLite's SQL on text alone: the tests create no table
 * file and open no session. translate() first reads the statement into a JetStatement, asks it
 * which tables it names, looks each name up in the fixed list of table() and hands the definitions
 * back for the translation itself. errorOf() takes the same path and turns a DbError into its
 * message, so the refusal tests can look for the fault in the text. The other tests compare SQL,
 * table lists, key statements and columns exactly, so blanks and letter case count too.
 */
#include <gtest/gtest.h>

#include "platform/dbase/db_error.h"
#include "platform/dbase/jet_dialect.h"
#include "platform/dbase/tests/sql_fixture.h"

using namespace vestaro::dbase;

namespace {

// Widths and decimals are filler in these three helpers, since no expected text mentions them;
// names and types are what the cases rely on.
FieldDef text(const char* name) { return {name, FieldType::Character, 20, 0}; }
FieldDef number(const char* name) { return {name, FieldType::Numeric, 10, 0}; }
// The Date type shows in the result: datevalue([datareg]) shrinks to "DATAREG", while
// datevalue(capitolo), on a Character field, keeps its call.
FieldDef date(const char* name) { return {name, FieldType::Date, 8, 0}; }

// The tables as they are on disk, by the name statements use for them.
JetTable table(const QString& name) {
    // The lookup ignores case, but the returned name carries the disk spelling, which is the one
    // expected between quotes in the SQL.
    if (name.compare("homebil", Qt::CaseInsensitive) == 0)
        return {"homebil",
                {date("DATAREG"), number("IMPORTO"), text("CAPITOLO"), number("TIT"), text("NOTE")}};
    if (name.compare("titcosto", Qt::CaseInsensitive) == 0)
        return {"titcosto", {number("TIT"), text("NOMETIT")}};
    // DESC is a field here and also the sort keyword, so the "order by desc" cases can check that
    // the two are told apart.
    if (name.compare("cards", Qt::CaseInsensitive) == 0) return {"Cards", {text("DESC"), number("IMPORTO")}};
    if (name.compare("tabcat", Qt::CaseInsensitive) == 0) return {"TabCAT", {text("CAT"), text("DESCR")}};
    if (name.compare("rubrica", Qt::CaseInsensitive) == 0)
        return {"rubrica", {text("NOME"), text("COGNOME")}};
    if (name.compare("pack", Qt::CaseInsensitive) == 0) return {"pack", {date("DATAREG"), number("IMPORTO")}};
    // A name outside the list keeps the statement's spelling and gets no fields, rather than
    // raising an error.
    return {name, {}};
}

TranslatedQuery translate(const QString& statement) {
    // The statement has to be read before anything else, because its table names decide which
    // definitions translate() receives.
    const JetStatement jet(statement);
    QList<JetTable> tables;
    for (const QString& name : jet.tableNames()) tables.append(table(name));
    return jet.translate(tables);
}

// Empty means that the statement was accepted. An empty text cannot start with the prefix the
// refusal tests ask for, so a statement accepted by mistake fails there as well.
QString errorOf(const QString& statement) {
    try {
        translate(statement);
    } catch (const DbError& error) {
        return error.message();
    }
    return {};
}

}  // namespace

// A faulty statement must give both the common prefix and a fragment telling which fault it is.
// #1997-13-45# is closed but has month 13, so it is an invalid date, while #1997-03-05 lacks its
// second "#". Blanks alone count as an empty statement, and text after a semicolon as a second
// one.
TEST(JetDialect, MalformedStatementsAreRefusedNamingTheFault) {
    const struct {
        const char* statement;
        const char* named;
    } cases[] = {
        {"select * from titcosto where nometit = 'Rossi", "virgolette"},
        {"select * from titcosto where nometit = \"Rossi", "virgolette"},
        {"select [nometit from titcosto", "parentesi quadre"},
        {"select [] from titcosto", "nome vuoto"},
        {"select * from homebil where datareg = #1997-13-45#", "data non valida #1997-13-45#"},
        {"select * from homebil where datareg = #1997-03-05", "data tra # non chiusa"},
        {"select * from titcosto; delete from titcosto", "una sola istruzione"},
        {"select * from titcosto where tit = ~1", "carattere non valido \"~\""},
        {"   ", "istruzione vuota"},
    };
    for (const auto& c : cases) {
        // The cases share the same EXPECT lines, so the trace is what tells which statement
        // failed.
        SCOPED_TRACE(c.statement);
        const QString message = errorOf(c.statement);
        EXPECT_TRUE(message.startsWith("Istruzione SQL non valida")) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.named))) << message.toStdString();
    }
}

// SQLite would read these as comments or as numbered and named parameters: a comment could swallow a
// condition or a "?", a numbered parameter rebind one. Inside literals and [names] they are text.
TEST(JetDialect, CommentsAndNumberedOrNamedParametersAreRefused) {
    const struct {
        const char* statement;
        const char* named;
    } refused[] = {
        {"delete from titcosto where tit = 1 -- and nometit = ?", "commento \"--\" non ammesso"},
        {"delete from titcosto where tit = 1--", "commento \"--\" non ammesso"},
        {"select * from titcosto where tit = 1 /* or tit = ? */", "commento \"/*\" non ammesso"},
        {"select * from titcosto where tit = 8/*2*/", "commento \"/*\" non ammesso"},
        {"select * from titcosto where tit = ?1", "parametro \"?1\" non ammesso"},
        {"select * from titcosto where tit = ? or tit = ?12", "parametro \"?12\" non ammesso"},
        {"select * from titcosto where nometit = :a", "parametro \":a\" non ammesso"},
        {"select * from titcosto where nometit = @a", "parametro \"@a\" non ammesso"},
        {"select * from titcosto where nometit = $a", "parametro \"$a\" non ammesso"},
        {"select * from titcosto where tit = $1", "parametro \"$1\" non ammesso"},
        {"select * from [titcosto] where nometit = :nome_1", "parametro \":nome_1\" non ammesso"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.statement);
        const QString message = errorOf(QString::fromUtf8(c.statement));
        EXPECT_TRUE(message.startsWith("Istruzione SQL non valida")) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.named))) << message.toStdString();
    }

    // The counterpart: the same characters pass inside literals and brackets, and so do the plain
    // operators. In "tit - -1" the blank keeps the two minus signs from forming a comment mark.
    const struct {
        const char* statement;
        const char* sql;
    } accepted[] = {
        {"select * from titcosto where nometit = '-- a /* b */ ?1 :a @a $a'",
         R"(select * from "titcosto" where "NOMETIT" = '-- a /* b */ ?1 :a @a $a')"},
        {R"(select * from titcosto where nometit = "--" or nometit = "/*")",
         R"(select * from "titcosto" where "NOMETIT" = '--' or "NOMETIT" = '/*')"},
        {"select [a--b], [c/*d*/], [?1], [:a], [@a], [$a] from titcosto",
         R"(select "a--b", "c/*d*/", "?1", ":a", "@a", "$a" from "titcosto")"},
        {"select * from titcosto where tit = ? and tit - -1 > ?",
         R"(select * from "titcosto" where "TIT" = ? and "TIT" - -1 > ?)"},
        {"select tit / 2, tit * 3 from titcosto", R"(select "TIT" / 2, "TIT" * 3 from "titcosto")"},
    };
    for (const auto& c : accepted) {
        SCOPED_TRACE(c.statement);
        // No errorOf() here: a refusal throws out of the loop, fails the test and leaves the later
        // cases unrun.
        EXPECT_EQ(translate(QString::fromUtf8(c.statement)).sql, QString::fromUtf8(c.sql));
    }
}

// Dates come out as ISO text, but the source form sets how they are read: datevalue('31/12/2030')
// has the day first, whereas #3/5/1997# has the month first and gives '1997-03-05'. "01-gen-1990"
// uses an Italian month name. 'ieri' is no date, so its datevalue() call stays in the SQL.
TEST(JetDialect, TranslatesLiteralsNamesAndOperators) {
    // In "order by desc desc" the first word stands where a sort key is due, so it becomes the
    // field "DESC", and the second remains the direction. Likewise "importo desc, desc" ends with
    // the field.
    const struct {
        // Double-quoted text turns into a single-quoted literal, because SQLite takes double
        // quotes for names: ""grande"" loses its doubling and the apostrophe of l'uomo gains one.
        // The call left() is written "left", which is otherwise a join keyword in SQLite.
        const char* statement;
        // Fields and tables are quoted in their disk spelling; aliases such as h and somma stay as
        // written. "delete *" only loses its star, hence the two blanks, and a closing semicolon
        // is dropped.
        const char* sql;
    } cases[] = {
        {"select * from titcosto order by tit", R"(select * from "titcosto" order by "TIT")"},
        {"select * from homebil where tit = 5 and datevalue([datareg]) >= datevalue(\"01-gen-1990\")",
         R"(select * from "homebil" where "TIT" = 5 and "DATAREG" >= '1990-01-01')"},
        {"select * from homebil where datareg <= datevalue( '31/12/2030' ) or datareg = datevalue('ieri')",
         R"(select * from "homebil" where "DATAREG" <= '2030-12-31' or "DATAREG" = datevalue('ieri'))"},
        {"select * from homebil where datevalue(capitolo) = datevalue(datareg)",
         R"(select * from "homebil" where datevalue("CAPITOLO") = "DATAREG")"},
        {R"(select * from titcosto where nometit = "l'uomo ""grande""")",
         R"(select * from "titcosto" where "NOMETIT" = 'l''uomo "grande"')"},
        {"select * from titcosto where nometit <> 'it''s' or not nometit is null",
         R"(select * from "titcosto" where "NOMETIT" <> 'it''s' or not "NOMETIT" is null)"},
        {"select * from cards order by desc", R"(select * from "Cards" order by "DESC")"},
        {"select * from cards order by importo desc, desc",
         R"(select * from "Cards" order by "IMPORTO" desc, "DESC")"},
        {"select desc from cards order by desc desc, importo asc",
         R"(select "DESC" from "Cards" order by "DESC" desc, "IMPORTO" asc)"},
        {"select capitolo, sum([importo]) as somma from homebil group by capitolo order by sum([importo]) "
         "desc",
         R"(select "CAPITOLO", sum("IMPORTO") as somma from "homebil" group by "CAPITOLO" order by sum("IMPORTO") desc)"},
        {"select * from homebil where datareg = #1997-03-05# or datareg = #3/5/1997#",
         R"(select * from "homebil" where "DATAREG" = '1997-03-05' or "DATAREG" = '1997-03-05')"},
        {"select * from homebil where tit = ? and importo > -1.5e3",
         R"(select * from "homebil" where "TIT" = ? and "IMPORTO" > -1.5e3)"},
        {"select * from rubrica where nome like ? & '*'",
         R"(select * from "rubrica" where "NOME" like ? || '*')"},
        {"select nome & ' ' & [cognome] as intero from rubrica",
         R"(select "NOME" || ' ' || "COGNOME" as intero from "rubrica")"},
        {"select * from rubrica where left(nome, 1) = 'A'",
         R"(select * from "rubrica" where "left"("NOME", 1) = 'A')"},
        {"select * from homebil where tit mod 2 = 1", R"(select * from "homebil" where "TIT" % 2 = 1)"},
        {"select * from homebil h where h.tit = 1 and homebil.importo > 0",
         R"(select * from "homebil" h where h."TIT" = 1 and "homebil"."IMPORTO" > 0)"},
        {"select * from [tabcat] order by [cat]", R"(select * from "TabCAT" order by "CAT")"},
        {"delete * from titcosto where tit = 3", R"(delete  from "titcosto" where "TIT" = 3)"},
        {"INSERT INTO pack SELECT * FROM homebil", R"(INSERT INTO "pack" SELECT * FROM "homebil")"},
        {"insert into pack (datareg, importo) values (?, 5)",
         R"(insert into "pack" ("DATAREG", "IMPORTO") values (?, 5))"},
        {"update titcosto set nometit = ? where tit = 3;",
         R"(update "titcosto" set "NOMETIT" = ? where "TIT" = 3)"},
        {"select * from homebil where tit in (select tit from titcosto where nometit = \"a\")",
         R"(select * from "homebil" where "TIT" in (select "TIT" from "titcosto" where "NOMETIT" = 'a'))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        EXPECT_EQ(translate(QString::fromUtf8(c.statement)).sql, QString::fromUtf8(c.sql));
    }
}

TEST(JetDialect, ListsTheTablesAsSpelledOnDisk) {
    // Tables come in order of appearance, the target of the insert first.
    EXPECT_EQ(translate("INSERT INTO pack SELECT * FROM homebil").tables, (QStringList{"pack", "homebil"}));
    EXPECT_EQ(translate("select * from tabCAT order by cat").tables, QStringList{"TabCAT"});
    // Commas, brackets, joins and both ways of giving an alias are covered: x and y must not be
    // listed, nor the prefixes in a.k = d.k taken for further tables.
    EXPECT_EQ(JetStatement("select * from a, b x, [c] as y join d on a.k = d.k").tableNames(),
              (QStringList{"a", "b", "c", "d"}));
    // Names differing only in case are one table, kept in the spelling met first, and the subquery
    // is searched too.
    EXPECT_EQ(JetStatement("select * from homebil where tit in (select tit from Homebil)").tableNames(),
              QStringList{"homebil"});
    EXPECT_TRUE(JetStatement("select datevalue('05-mar-1997')").tableNames().isEmpty());
}

// The key statement is the same selection with its list replaced by rowid. Condition, order and
// "?" stay, so the same parameters fit both and the keys come in the order of the rows.
TEST(JetDialect, SingleTableSelectionsGetTheirKeyStatement) {
    const TranslatedQuery all =
        translate("select * from homebil where tit = ? order by datareg desc, capitolo");
    EXPECT_TRUE(all.singleTable);
    EXPECT_EQ(all.keySql,
              R"(SELECT rowid from "homebil" where "TIT" = ? order by "DATAREG" desc, "CAPITOLO")");
    // A star expands to the fields of the table definition, in their order there.
    EXPECT_EQ(all.columns, (QStringList{"DATAREG", "IMPORTO", "CAPITOLO", "TIT", "NOTE"}));

    const TranslatedQuery some = translate("select nometit, [tit] from titcosto t where t.tit > 0");
    EXPECT_TRUE(some.singleTable);
    EXPECT_EQ(some.columns, (QStringList{"NOMETIT", "TIT"}));
    EXPECT_EQ(some.keySql, R"(SELECT rowid from "titcosto" t where t."TIT" > 0)");

    // The table prefix is dropped: columns holds bare field names.
    EXPECT_EQ(translate("select titcosto.nometit from titcosto").columns, QStringList{"NOMETIT"});

    // None of these may get a key statement: distinct, groups and aggregates merge records, sums
    // and renamed columns are not plain fields, pippo is not a field of the table, two tables or a
    // subquery go beyond one table, and the last two are not selections.
    const char* snapshots[] = {
        "select distinct capitolo from homebil",
        "select capitolo, sum([importo]) as somma from homebil group by capitolo",
        "select count(*) from homebil",
        "select * from homebil order by max(importo)",
        "select tit + 1 from titcosto",
        "select tit as codice from titcosto",
        "select nometit, pippo from titcosto",
        "select * from homebil, titcosto",
        "select * from homebil where tit in (select tit from titcosto)",
        "INSERT INTO pack SELECT * FROM homebil",
        "delete from titcosto",
    };
    for (const char* statement : snapshots) {
        SCOPED_TRACE(statement);
        // These must still translate without an error, even the one with the unknown field pippo.
        const TranslatedQuery query = translate(statement);
        EXPECT_FALSE(query.singleTable);
        EXPECT_TRUE(query.keySql.isEmpty());
        EXPECT_TRUE(query.columns.isEmpty());
    }
}
