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

namespace vestaro::dbase::testing {
namespace {

struct FindCase {
    const char* source;    // the dynaset
    const char* criteria;  // as the windows write it
    QVariantList params;
    const char* field;  // read at the match
    QVariant expected;  // invalid: no match
};

TEST(DynasetFind, CriteriaAsTheWindowsWriteThem) {
    EngineFolder folder;
    DbfTable::create(folder.path("deb"),
                     {{"tax", FieldType::Numeric, 9, 4}, {"num", FieldType::Numeric, 19, 3}});
    auto deb = DbfTable::open(folder.path("deb"));
    for (const auto& [tax, num] : {std::pair{7.5, 100.0}, {5.5, 300.0}, {0.5, 7.0}, {10.0, 50.0}})
        deb->append({tax, num});
    deb->flush();
    DbfTable::create(folder.path("callday"), {{"ggmm", FieldType::Character, 4, 0},
                                              {"festivo", FieldType::Character, 1, 0},
                                              {"ricorrenza", FieldType::Character, 30, 0}});
    auto callday = DbfTable::open(folder.path("callday"));
    callday->append({QStringLiteral("0101"), QStringLiteral("Y"), QStringLiteral("Capodanno")});
    callday->append({QStringLiteral("0203"), QVariant(), QStringLiteral("Feriale")});
    callday->append({QStringLiteral("0601"), QStringLiteral("Y"), QStringLiteral("Epifania")});
    callday->flush();
    auto titcosto = DbfTable::open(folder.path("titcosto"));
    titcosto->append({3.0, QStringLiteral("Mario")});
    titcosto->append({1.0, QString::fromUtf8("Città")});
    titcosto->flush();

    const QList<FindCase> cases = {
        // the rate as Str writes it, one leading blank
        {"select * from deb", "tax = 5.5", {}, "num", 300.0},
        {"select * from deb", "tax = .5", {}, "num", 7.0},
        {"deb", "tax = 10", {}, "num", 50.0},
        {"select * from deb order by tax", "tax = 2.25", {}, "num", QVariant()},
        {"select * from callday where festivo = 'Y'", "ggmm = '0601'", {}, "ricorrenza", "Epifania"},
        {"select * from callday where festivo = 'Y'", "ggmm = '0203'", {}, "ricorrenza", QVariant()},
        {"select * from titcosto order by tit", "tit =  3", {}, "nometit", "Mario"},
        {"titcosto", "lcase(nometit) = ?", {QString::fromUtf8("città")}, "tit", 1.0},
        {"select * from piano order by vox", "lcase(vox) = ?", {QStringLiteral("luce")}, "tipo", "v"},
        {"select * from piano where tipo = 'c' order by vox",
         "lcase([vox]) = ?",
         {QStringLiteral("luce")},
         "tipo",
         QVariant()},
        {"select * from homebil where tit = 1 order by datareg desc, capitolo",
         "datevalue([datareg]) = datevalue(\"01-mar-1997\")",
         {},
         "capitolo",
         "Luce"},
    };
    auto db = folder.connect();
    for (const FindCase& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " / " + c.criteria);
        auto rs = Dynaset::open(db, QString::fromUtf8(c.source));
        const bool found = rs->findFirst(QString::fromUtf8(c.criteria), c.params);
        EXPECT_EQ(found, c.expected.isValid());
        EXPECT_EQ(rs->noMatch(), !c.expected.isValid());
        if (found) {
            EXPECT_EQ(rs->value(QString::fromUtf8(c.field)), c.expected);
        }
    }
}

// The interest computation sums numbers per rate: find the rate's row, else add one.
TEST(DynasetFind, AccumulatingByRateFindsTheRowsItAdded) {
    EngineFolder folder;
    DbfTable::create(folder.path("cre"),
                     {{"tax", FieldType::Numeric, 9, 4}, {"num", FieldType::Numeric, 19, 3}});
    auto rs = Dynaset::open(folder.connect(), "select * from cre");
    for (const auto& [rate, numbers] : {std::pair{QStringLiteral(" 5.5"), 10.0},
                                        {QStringLiteral(" 2.125"), 1.5},
                                        {QStringLiteral(" 5.5"), 2.25},
                                        {QStringLiteral(" .5"), 4.0},
                                        {QStringLiteral(" 2.125"), 0.5}}) {
        if (rs->findFirst(QStringLiteral("tax =") + rate)) {
            rs->edit();
            rs->setValue("num", rs->value("num").toDouble() + numbers);
        } else {
            rs->addNew();
            rs->setValue("tax", rate.toDouble());
            rs->setValue("num", numbers);
        }
        rs->update();
    }
    auto sorted = Dynaset::open(folder.connect(), "select * from cre order by tax");
    EXPECT_EQ(column(*sorted, "tax"), (QVariantList{0.5, 2.125, 5.5}));
    EXPECT_EQ(column(*sorted, "num"), (QVariantList{4.0, 2.0, 12.25}));
}

}  // namespace
}  // namespace vestaro::dbase::testing
