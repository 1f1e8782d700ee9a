#include <gtest/gtest.h>

#include "platform/dbase/tests/dynaset_fixture.h"

namespace vestaro::dbase::testing {
namespace {

TEST(DynasetFind, FindFirstAndNextWalkTheMatchesInResultOrder) {
    EngineFolder folder;
    auto db = folder.connect();
    for (const QString& source :
         {QStringLiteral("select * from piano order by vox desc"),
          QStringLiteral("select vox, tipo from piano where vox <> 'x' order by vox desc")}) {
        auto rs = Dynaset::open(db, source);  // Scuola Luce Gas Casa Auto
        QVariantList found;
        for (bool hit = rs->findFirst("tipo = \"v\""); hit; hit = rs->findNext("tipo = \"v\"")) {
            EXPECT_FALSE(rs->noMatch());
            found << rs->value("vox");
        }
        EXPECT_EQ(found, (QVariantList{"Scuola", "Luce", "Gas"})) << source.toStdString();
        EXPECT_TRUE(rs->noMatch());
        EXPECT_EQ(rs->value("vox"), "Gas");  // no match leaves the position where it was
        EXPECT_EQ(rs->absolutePosition(), 2);
        EXPECT_TRUE(rs->findNext("[tipo] = 'c'"));
        EXPECT_EQ(rs->value("vox"), "Casa");
        EXPECT_FALSE(rs->findFirst("vox = 'Nessuna'"));
        EXPECT_EQ(rs->value("vox"), "Casa");
    }
}

TEST(DynasetFind, ABoundNameWithQuotesIsFoundIgnoringCase) {
    EngineFolder folder;
    auto rs = Dynaset::open(folder.connect(), "select * from titcosto order by tit");
    const QString name = QStringLiteral("D'Annunzio \"il Vate\"");
    rs->addNew();
    rs->setValue("tit", 7);
    rs->setValue("nometit", name);
    rs->update();
    rs->addNew();
    rs->setValue("tit", 8);
    rs->setValue("nometit", "Rossi");
    rs->update();
    EXPECT_TRUE(rs->findFirst("lcase(nometit) = ?", {name.toLower()}));
    EXPECT_EQ(rs->value("tit").toInt(), 7);
    EXPECT_TRUE(rs->findFirst("nometit = ?", {QStringLiteral("ROSSI")}));
    EXPECT_EQ(rs->value("tit").toInt(), 8);
    EXPECT_FALSE(rs->findFirst("nometit = ?", {QStringLiteral("d'annunzio")}));
    EXPECT_TRUE(rs->noMatch());
    EXPECT_EQ(rs->value("tit").toInt(), 8);
    EXPECT_FALSE(errorOf([&] { rs->findFirst("nometit = = ?", {name}); }).isEmpty());
}

TEST(DynasetFind, FindOnASnapshotSearchesItsRows) {
    EngineFolder folder;
    auto rs =
        Dynaset::open(folder.connect(), "select tit, sum([importo]) as somma from homebil group by tit");
    ASSERT_FALSE(rs->updatable());
    EXPECT_TRUE(rs->findFirst("somma > ?", {100000}));
    EXPECT_EQ(rs->value("tit").toInt(), 1);
    EXPECT_FALSE(rs->findNext("somma > ?", {100000}));
    EXPECT_TRUE(rs->findFirst("[tit] = 2 and somma = 50000"));
    EXPECT_EQ(rs->bookmark(), 2u);
    rs->moveFirst();
    rs->setBookmark(2);
    EXPECT_EQ(rs->value("somma").toDouble(), 50000.0);

    auto chapters =
        Dynaset::open(folder.connect(), "select distinct capitolo from homebil order by capitolo");
    EXPECT_TRUE(
        chapters->findFirst("capitolo = ?", {QStringLiteral("LUCE")}));  // texts compare ignoring case
    EXPECT_EQ(chapters->value(0), "Luce");
    EXPECT_TRUE(chapters->findFirst("lcase(capitolo) & \"!\" = 'casa!'"));
    EXPECT_EQ(chapters->value(0), "Casa");
}

TEST(DynasetFind, FindNextAfterADeleteStartsAtTheNextRow) {
    EngineFolder folder;
    auto rs = Dynaset::open(folder.connect(), "piano");  // Casa Luce Gas Auto Scuola
    ASSERT_TRUE(rs->findFirst("tipo = 'v'"));
    rs->deleteRecord();  // Luce
    ASSERT_TRUE(rs->findNext("tipo = 'v'"));
    EXPECT_EQ(rs->value("vox"), "Gas");
}

TEST(DynasetFind, DateCriteriaOfTheDialect) {
    EngineFolder folder;
    auto rs = Dynaset::open(folder.connect(),
                            "select * from homebil where tit = 1 order by datareg desc, capitolo");
    EXPECT_EQ(column(*rs, "capitolo"), (QVariantList{"Auto", "Casa", "Luce"}));
    EXPECT_TRUE(rs->findFirst("datevalue([datareg]) <= datevalue(\"01-mar-1997\")"));
    EXPECT_EQ(rs->value("capitolo"), "Luce");
}

}  // namespace
}  // namespace vestaro::dbase::testing
