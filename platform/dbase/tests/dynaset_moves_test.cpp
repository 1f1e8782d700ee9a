#include <gtest/gtest.h>

#include "platform/dbase/tests/dynaset_fixture.h"

namespace vestaro::dbase::testing {
namespace {

const QString kNoCurrent = QStringLiteral("Nessun record corrente");

TEST(DynasetMoves, EmptyResultIsAtBothEnds) {
    EngineFolder folder;
    auto db = folder.connect();
    for (const QString& source :
         {QStringLiteral("select * from piano where tipo = 'x'"), QStringLiteral("piano")}) {
        if (source == QStringLiteral("piano")) {
            auto all = Dynaset::open(db, source);
            while (!all->eof()) {
                all->deleteRecord();
                all->moveNext();
            }
        }
        auto rs = Dynaset::open(db, source);
        EXPECT_TRUE(rs->bof()) << source.toStdString();
        EXPECT_TRUE(rs->eof());
        EXPECT_EQ(rs->recordCount(), 0);
        EXPECT_EQ(rs->absolutePosition(), -1);
        rs->moveFirst();
        rs->moveLast();
        EXPECT_TRUE(rs->bof() && rs->eof());
        EXPECT_EQ(errorOf([&] { rs->value("vox"); }), kNoCurrent);
        EXPECT_EQ(errorOf([&] { rs->moveNext(); }), kNoCurrent);
        EXPECT_EQ(errorOf([&] { rs->bookmark(); }), kNoCurrent);
    }
}

TEST(DynasetMoves, WalksBothWaysAndStopsAtTheEnds) {
    EngineFolder folder;
    auto rs = Dynaset::open(folder.connect(), "select * from piano where tipo = 'v' order by vox");
    EXPECT_EQ(rs->recordCount(), 3);
    EXPECT_EQ(column(*rs, "vox"), (QVariantList{"Gas", "Luce", "Scuola"}));
    EXPECT_TRUE(rs->eof());
    EXPECT_FALSE(rs->bof());
    EXPECT_EQ(errorOf([&] { rs->moveNext(); }), kNoCurrent);
    rs->movePrevious();
    EXPECT_EQ(rs->value("vox"), "Scuola");
    EXPECT_EQ(rs->absolutePosition(), 2);
    rs->movePrevious();
    rs->movePrevious();
    EXPECT_EQ(rs->absolutePosition(), 0);
    rs->movePrevious();
    EXPECT_TRUE(rs->bof());
    EXPECT_FALSE(rs->eof());
    EXPECT_EQ(rs->absolutePosition(), -1);
    EXPECT_EQ(errorOf([&] { rs->movePrevious(); }), kNoCurrent);
    rs->moveNext();
    EXPECT_EQ(rs->value("vox"), "Gas");
    rs->moveLast();
    EXPECT_EQ(rs->value("vox"), "Scuola");
}

TEST(DynasetMoves, AQueryTakesBoundParameters) {
    EngineFolder folder;
    auto rs =
        Dynaset::open(folder.connect(), "select vox from piano where tipo = ? and vox <> ? order by vox",
                      {QStringLiteral("v"), QStringLiteral("Gas")});
    EXPECT_EQ(column(*rs, "vox"), (QVariantList{"Luce", "Scuola"}));
}

TEST(DynasetMoves, TableByNameIsItsLiveRecordsInRecordOrder) {
    EngineFolder folder;
    DbfTable::open(folder.path("piano"))->markDeleted(2);
    auto rs = Dynaset::open(folder.connect(), "PIANO");
    EXPECT_TRUE(rs->updatable());
    EXPECT_EQ(rs->recordCount(), 4);
    EXPECT_EQ(column(*rs, "vox"), (QVariantList{"Casa", "Gas", "Auto", "Scuola"}));
    rs->moveFirst();
    EXPECT_EQ(rs->bookmark(), 1u);
    rs->moveNext();
    EXPECT_EQ(rs->bookmark(), 3u);
}

TEST(DynasetMoves, FieldsByPositionMatchFieldsByName) {
    EngineFolder folder;
    auto db = folder.connect();
    for (const QString& source :
         {QStringLiteral("homebil"), QStringLiteral("select * from homebil order by importo"),
          QStringLiteral("select tit, [capitolo], importo from homebil")}) {
        auto rs = Dynaset::open(db, source);
        ASSERT_GT(rs->fieldCount(), 2) << source.toStdString();
        for (int i = 0; i < rs->fieldCount(); ++i) {
            const QString name = rs->field(i).name;
            EXPECT_EQ(rs->fieldIndex(name.toUpper()), i);
            EXPECT_EQ(rs->value(i), rs->value(name.toUpper())) << name.toStdString();
        }
        EXPECT_EQ(rs->fieldIndex("nessuno"), -1);
        EXPECT_EQ(errorOf([&] { rs->value("nessuno"); }), "Elemento non trovato in questo insieme: nessuno");
        EXPECT_FALSE(errorOf([&] { rs->value(rs->fieldCount()); }).isEmpty());
    }
    auto three = Dynaset::open(db, "select tit, [capitolo], importo from homebil");
    EXPECT_EQ(three->field(1).name, "capitolo");
    EXPECT_EQ(three->field(1).type, FieldType::Character);
    EXPECT_EQ(three->field(1).width, 25);
    EXPECT_EQ(three->value(1), "Casa");
    EXPECT_TRUE(three->updatable());
}

TEST(DynasetMoves, ValuesAreTypedAndBlankFieldsAreNull) {
    EngineFolder folder;
    auto rs = Dynaset::open(folder.connect(), "homebil");
    EXPECT_EQ(rs->value("datareg"), QDate(1997, 3, 5));
    EXPECT_EQ(rs->value("importo").toDouble(), 1250000.0);
    EXPECT_EQ(rs->value("note"), "affitto");
    rs->moveNext();
    EXPECT_TRUE(rs->isNull("note"));
    EXPECT_FALSE(rs->isNull("capitolo"));
}

TEST(DynasetMoves, BookmarksStayOnTheirRecordsAfterDeletesAndAppends) {
    EngineFolder folder;
    auto db = folder.connect();
    for (const QString& source :
         {QStringLiteral("piano"), QStringLiteral("select * from piano order by vox")}) {
        auto rs = Dynaset::open(db, source);
        const QString added = QStringLiteral("Nuova %1").arg(source.size());
        QList<Dynaset::Bookmark> marks;
        QVariantList names;
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
            marks << rs->bookmark();
            names << rs->value("vox");
        }
        rs->setBookmark(marks[1]);
        rs->deleteRecord();
        rs->addNew();
        rs->setValue("vox", added);
        rs->update();
        for (int i = 0; i < marks.size(); ++i) {
            if (i == 1) {
                EXPECT_FALSE(errorOf([&] { rs->setBookmark(marks[i]); }).isEmpty());
                continue;
            }
            rs->setBookmark(marks[i]);
            EXPECT_EQ(rs->value("vox"), names[i]) << source.toStdString();
            EXPECT_EQ(rs->bookmark(), marks[i]);
        }
        rs->setBookmark(rs->lastModified());
        EXPECT_EQ(rs->value("vox"), added);
        EXPECT_EQ(errorOf([&] { rs->setBookmark(999); }), "Segnalibro non valido.");
    }
}

}  // namespace
}  // namespace vestaro::dbase::testing
