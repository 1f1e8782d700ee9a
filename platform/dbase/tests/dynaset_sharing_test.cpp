#include <gtest/gtest.h>

#include <QFile>
#include <cstdio>
#include <functional>

#include "platform/dbase/tests/dynaset_fixture.h"

namespace vestaro::dbase::testing {
namespace {

const QString kClosed = QStringLiteral("Oggetto non valido o non più impostato.");

TEST(DynasetSharing, WritesAreSeenAtTheNextReadOfEveryDynaset) {
    EngineFolder folder;
    auto first = folder.connect();
    auto second = folder.connect();
    auto writer = Dynaset::open(first, "select * from piano order by vox");
    auto sameConnection = Dynaset::open(first, "piano");
    auto otherConnection = Dynaset::open(second, "select vox from piano where tipo = 'c'");
    ASSERT_EQ(otherConnection->value("vox"), "Casa");
    writer->findFirst("vox = 'Casa'");
    writer->edit();
    writer->setValue("vox", "Casa e mutuo");
    writer->update();
    EXPECT_EQ(sameConnection->value("vox"), "Casa e mutuo");
    EXPECT_EQ(otherConnection->value("vox"), "Casa e mutuo");
    writer->addNew();
    writer->setValue("vox", "Bollo");
    writer->setValue("tipo", "c");
    writer->update();
    EXPECT_EQ(sameConnection->recordCount(), 6);  // a whole table takes in later appends
    sameConnection->moveLast();
    EXPECT_EQ(sameConnection->value("vox"), "Bollo");
    EXPECT_EQ(otherConnection->recordCount(), 2);  // a query keeps the rows it found
}

// Another program renames a new file over the table: later dynasets read it; earlier ones, whose
// record numbers belonged to the old file, refuse to go on rather than show other records.
TEST(DynasetSharing, ATableRenamedOverIsReadAfreshAndEarlierDynasetsRefuseIt) {
    EngineFolder folder;
    auto db = folder.connect();
    auto before = Dynaset::open(db, "select * from piano order by vox");
    folder.replaceChartWithMutuo(QStringLiteral("pack.dbf"));

    for (const char* source :
         {"piano", "select * from piano order by vox", "select * from piano where tipo = 'c'"}) {
        auto after = Dynaset::open(db, QString::fromUtf8(source));
        EXPECT_EQ(column(*after, "vox"), QVariantList{"Mutuo"}) << source;
    }
    for (const auto& read : std::initializer_list<std::function<void()>>{
             [&] { before->moveNext(); }, [&] { before->moveFirst(); }, [&] { before->value("vox"); },
             [&] { before->findFirst("tipo = 'c'"); }}) {
        try {
            read();
            ADD_FAILURE() << "an earlier dynaset read the new file";
        } catch (const DbError& error) {
            EXPECT_EQ(error.message(),
                      QStringLiteral("La tabella \"piano\" è stata sostituita: occorre leggerla di nuovo."));
        }
    }
}

TEST(DynasetSharing, ARecordDeletedElsewhereIsSkippedAndCannotBeRead) {
    EngineFolder folder;
    auto other =
        Dynaset::open(folder.connect(), "select * from piano order by vox");  // Auto Casa Gas Luce Scuola
    auto rs = Dynaset::open(folder.connect(), "piano");
    rs->findFirst("vox = 'Gas'");
    rs->deleteRecord();
    other->moveNext();  // Casa
    other->moveNext();  // Gas is gone
    EXPECT_EQ(other->value("vox"), "Luce");
    other->movePrevious();
    EXPECT_EQ(other->value("vox"), "Casa");
    rs->findFirst("vox = 'Casa'");
    rs->deleteRecord();
    EXPECT_EQ(errorOf([&] { other->value("vox"); }), "Il record è stato eliminato.");
    EXPECT_EQ(errorOf([&] { other->edit(); }), "Il record è stato eliminato.");
    EXPECT_EQ(column(*other, "vox"), (QVariantList{"Auto", "Luce", "Scuola"}));
}

TEST(DynasetSharing, AnExclusiveConnectionAndAnyOtherShareNoTable) {
    EngineFolder folder;
    auto shared = folder.connect();
    auto sharedPiano = Dynaset::open(shared, "piano");
    auto exclusive = folder.connect(Connection::Mode::Exclusive);
    const QString inUse = QStringLiteral("Impossibile utilizzare \"piano\": file già in uso.");
    EXPECT_EQ(errorOf([&] { Dynaset::open(exclusive, "piano"); }), inUse);
    EXPECT_EQ(errorOf([&] { Dynaset::open(exclusive, "select * from piano"); }), inUse);
    EXPECT_EQ(errorOf([&] { exclusive->execute("delete from piano"); }), inUse);
    EXPECT_EQ(DbfTable::open(folder.path("piano"))->recordCount(), 5u);

    // The other table of the folder is free for the exclusive connection, and then refused to the others.
    auto exclusiveHomebil = Dynaset::open(exclusive, "homebil");
    EXPECT_EQ(exclusiveHomebil->recordCount(), 4);
    const QString homebilInUse = QStringLiteral("Impossibile utilizzare \"homebil\": file già in uso.");
    EXPECT_EQ(errorOf([&] { Dynaset::open(shared, "select * from homebil"); }), homebilInUse);
    EXPECT_EQ(errorOf([&] { Dynaset::open(folder.connect(Connection::Mode::Exclusive), "homebil"); }),
              homebilInUse);
    auto otherSpelling = Connection::open(folder.folder() + "/./", Connection::Mode::Exclusive);
    EXPECT_EQ(errorOf([&] { Dynaset::open(otherSpelling, "PIANO"); }), inUse);
    EXPECT_EQ(sharedPiano->recordCount(), 5);
    EXPECT_EQ(Dynaset::open(folder.connect(), "piano")->recordCount(), 5);  // shared users share

    // Closing releases the connection's tables.
    shared->close();
    EXPECT_EQ(Dynaset::open(exclusive, "piano")->recordCount(), 5);
    exclusive->close();
    EXPECT_EQ(Dynaset::open(folder.connect(), "homebil")->recordCount(), 4);
}

TEST(DynasetSharing, ClosingAConnectionEndsItsDynasetsAndClosingAgainDoesNothing) {
    EngineFolder folder;
    auto db = folder.connect();
    auto table = Dynaset::open(db, "piano");
    auto keyset = Dynaset::open(db, "select * from piano order by vox");
    auto snapshot = Dynaset::open(db, "select count(*) as n from piano");
    auto otherDb = folder.connect();
    auto other = Dynaset::open(otherDb, "piano");
    db->close();
    db->close();
    EXPECT_FALSE(db->isOpen());
    for (Dynaset* rs : {table.get(), keyset.get(), snapshot.get()}) {
        EXPECT_FALSE(rs->isOpen());
        EXPECT_EQ(errorOf([&] { rs->moveFirst(); }), kClosed);
        EXPECT_EQ(errorOf([&] { rs->value(0); }), kClosed);
        EXPECT_EQ(errorOf([&] { rs->eof(); }), kClosed);
        rs->close();
    }
    EXPECT_EQ(errorOf([&] { Dynaset::open(db, "piano"); }), kClosed);
    EXPECT_EQ(errorOf([&] { db->execute("delete from piano"); }), kClosed);
    EXPECT_TRUE(other->isOpen());
    EXPECT_EQ(other->value("vox"), "Casa");
    other->close();
    other->close();
    EXPECT_FALSE(other->isOpen());
    EXPECT_TRUE(otherDb->isOpen());
}

TEST(DynasetSharing, AFailedOpenLeavesThePreviousDynasetUsable) {
    EngineFolder folder;
    auto db = folder.connect();
    auto rs = Dynaset::open(db, "select * from piano order by vox");
    rs->moveNext();
    for (const QString& bad :
         {QStringLiteral("select * from piano where"), QStringLiteral("select * from nessuna"),
          QStringLiteral("nessuna"), QStringLiteral("select nessuno from piano")}) {
        EXPECT_FALSE(errorOf([&] { rs = Dynaset::open(db, bad); }).isEmpty()) << bad.toStdString();
    }
    ASSERT_TRUE(rs->isOpen());
    EXPECT_EQ(rs->value("vox"), "Casa");
    rs->moveNext();
    EXPECT_EQ(rs->value("vox"), "Gas");
    EXPECT_FALSE(errorOf([] { Connection::open("/nessuna/cartella"); }).isEmpty());
}

}  // namespace
}  // namespace vestaro::dbase::testing
