#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/dbase/tests/dynaset_fixture.h"

namespace vestaro::dbase::testing {
namespace {

TEST(DynasetWrite, WritingNeedsAnEditOrANewRecord) {
    EngineFolder folder;
    auto rs = Dynaset::open(folder.connect(), "piano");
    const QString noEdit = QStringLiteral("Update o CancelUpdate senza AddNew o Edit.");
    EXPECT_EQ(errorOf([&] { rs->setValue("vox", "x"); }), noEdit);
    EXPECT_EQ(errorOf([&] { rs->update(); }), noEdit);
    EXPECT_EQ(errorOf([&] { rs->cancelUpdate(); }), noEdit);
    rs->edit();
    EXPECT_FALSE(errorOf([&] { rs->setValue("nessuno", "x"); }).isEmpty());
    rs->moveNext();  // moving drops the edit
    EXPECT_FALSE(rs->editing());
    EXPECT_EQ(errorOf([&] { rs->update(); }), noEdit);
    EXPECT_EQ(DbfTable::open(folder.path("piano"))->value(1, 0), "Casa");
}

TEST(DynasetWrite, AddNewJoinsTheEndAndKeepsThePreviousCurrentRecord) {
    EngineFolder folder;
    auto rs = Dynaset::open(folder.connect(), "select * from piano where tipo = 'v' order by vox");
    rs->moveNext();
    ASSERT_EQ(rs->value("vox"), "Luce");
    rs->addNew();
    EXPECT_TRUE(rs->editing());
    EXPECT_TRUE(rs->isNull("vox"));  // the new record's buffer is read while adding
    rs->setValue("vox", "Acqua");
    rs->setValue(1, "c");  // not matching the WHERE: it joins the result all the same
    EXPECT_EQ(rs->value("vox"), "Acqua");
    rs->update();
    EXPECT_FALSE(rs->editing());
    EXPECT_EQ(rs->value("vox"), "Luce");
    EXPECT_EQ(rs->recordCount(), 4);
    EXPECT_EQ(rs->lastModified(), 6u);
    EXPECT_EQ(column(*rs, "vox"), (QVariantList{"Gas", "Luce", "Scuola", "Acqua"}));
    auto table = DbfTable::open(folder.path("piano"));
    EXPECT_EQ(table->recordCount(), 6u);
    EXPECT_EQ(table->value(6, 1), "c");
}

TEST(DynasetWrite, EditChangesOnlyTheFieldsSetAndCancelDropsTheBuffer) {
    EngineFolder folder;
    auto rs = Dynaset::open(folder.connect(), "select capitolo, note from homebil where tit = 1");
    rs->edit();
    rs->setValue("capitolo", "Mutuo");
    EXPECT_EQ(rs->value("capitolo"), "Mutuo");
    EXPECT_EQ(rs->value("note"), "affitto");
    rs->cancelUpdate();
    EXPECT_EQ(rs->value("capitolo"), "Casa");

    rs->edit();
    rs->setValue("note", QString(700, u'x'));  // a memo longer than one block
    rs->update();
    EXPECT_EQ(rs->lastModified(), 1u);
    auto table = DbfTable::open(folder.path("homebil"));
    EXPECT_EQ(table->value(1, 4), QString(700, u'x'));
    EXPECT_EQ(table->value(1, 2), "Casa");
    EXPECT_EQ(table->value(1, 1).toDouble(), 1250000.0);
    rs->addNew();
    rs->cancelUpdate();
    EXPECT_EQ(rs->value("note"), QString(700, u'x'));
    EXPECT_EQ(table->recordCount(), 4u);
}

TEST(DynasetWrite, DeleteLeavesNoCurrentRecordAndMovingGoesOn) {
    EngineFolder folder;
    auto rs = Dynaset::open(folder.connect(), "select * from piano order by vox");
    rs->moveNext();  // Casa
    rs->deleteRecord();
    EXPECT_EQ(errorOf([&] { rs->value("vox"); }), "Nessun record corrente");
    EXPECT_EQ(errorOf([&] { rs->deleteRecord(); }), "Nessun record corrente");
    EXPECT_EQ(rs->absolutePosition(), -1);
    EXPECT_EQ(rs->recordCount(), 4);
    rs->moveNext();
    EXPECT_EQ(rs->value("vox"), "Gas");
    rs->deleteRecord();
    rs->movePrevious();
    EXPECT_EQ(rs->value("vox"), "Auto");
    EXPECT_EQ(column(*rs, "vox"), (QVariantList{"Auto", "Luce", "Scuola"}));
    EXPECT_TRUE(DbfTable::open(folder.path("piano"))->isDeleted(1));
    EXPECT_EQ(column(*Dynaset::open(folder.connect(), "piano"), "vox"),
              (QVariantList{"Luce", "Auto", "Scuola"}));
}

TEST(DynasetWrite, SnapshotIsNotUpdatable) {
    EngineFolder folder;
    auto rs = Dynaset::open(folder.connect(), "select tipo, count(*) as n from piano group by tipo");
    EXPECT_FALSE(rs->updatable());
    EXPECT_EQ(rs->recordCount(), 2);
    EXPECT_EQ(rs->value("n").toInt(), 2);
    const QString readOnly = QStringLiteral("Impossibile aggiornare. Database o oggetto di sola lettura.");
    EXPECT_EQ(errorOf([&] { rs->addNew(); }), readOnly);
    EXPECT_EQ(errorOf([&] { rs->edit(); }), readOnly);
    EXPECT_EQ(errorOf([&] { rs->deleteRecord(); }), readOnly);
    for (const QString& query : {QStringLiteral("select distinct tipo from piano"),
                                 QStringLiteral("select lcase(vox) as v from piano")}) {
        EXPECT_FALSE(Dynaset::open(folder.connect(), query)->updatable()) << query.toStdString();
    }
}

TEST(DynasetWrite, ExecuteAppendsATableToAnotherAndCountsTheRows) {
    EngineFolder folder;
    DbfTable::open(folder.path("piano"))->markDeleted(3);
    DbfTable::create(folder.path("pack"), DbfTable::open(folder.path("piano"))->fields());
    auto db = folder.connect(Connection::Mode::Exclusive);
    EXPECT_EQ(db->execute("INSERT INTO pack SELECT * FROM piano"), 4);
    EXPECT_EQ(column(*Dynaset::open(db, "pack"), "vox"), (QVariantList{"Casa", "Luce", "Auto", "Scuola"}));
    EXPECT_EQ(db->execute("delete from pack where tipo = ?", {"c"}), 2);
    EXPECT_FALSE(errorOf([&] { db->execute("insert into nessuna select * from piano"); }).isEmpty());
    EXPECT_EQ(db->tableNames(), (QStringList{"homebil", "pack", "piano", "titcosto"}));
}

TEST(DynasetWrite, PackingCopiesTheLiveRecordsWithTheirMemos) {
    EngineFolder folder;
    {
        auto homebil = DbfTable::open(folder.path("homebil"));
        homebil->update(2, {{4, QString(600, u'n')}});  // a memo of two blocks
        homebil->markDeleted(3);
    }
    DbfTable::create(folder.path("pack"), DbfTable::open(folder.path("homebil"))->fields());
    auto db = folder.connect(Connection::Mode::Exclusive);
    EXPECT_EQ(db->execute("insert into [PACK] select * from Homebil"), 3);
    db->close();

    // Read from copies of the files, as a fresh reader finds them.
    QFile::copy(folder.path("pack"), folder.path("check"));
    QFile::copy(folder.folder() + "/pack.dbt", folder.folder() + "/check.dbt");
    auto check = DbfTable::open(folder.path("check"));
    ASSERT_EQ(check->recordCount(), 3u);
    const QVariantList expected[] = {
        {QDate(1997, 3, 5), 1250000.0, "Casa", 1.0, "affitto"},
        {QDate(1997, 3, 1), 80000.0, "Luce", 1.0, QString(600, u'n')},
        {QDate(1997, 4, 2), 300000.0, "Auto", 1.0, QVariant()},
    };
    for (quint32 recno = 1; recno <= 3; ++recno) {
        EXPECT_FALSE(check->isDeleted(recno));
        for (int field = 0; field < 5; ++field) {
            EXPECT_EQ(check->value(recno, field), expected[recno - 1][field]) << recno << " " << field;
        }
    }
    QFile file(folder.path("check"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().back(), '\x1a');
}

TEST(DynasetWrite, AppendingToATableOfAnotherLayoutConvertsTheValues) {
    EngineFolder folder;
    DbfTable::create(folder.path("nomi"),
                     {{"vox", FieldType::Character, 3, 0}, {"tipo", FieldType::Character, 1, 0}});
    EXPECT_EQ(folder.connect()->execute("INSERT INTO nomi SELECT * FROM piano"), 5);
    EXPECT_EQ(column(*Dynaset::open(folder.connect(), "nomi"), "vox"),
              (QVariantList{"Cas", "Luc", "Gas", "Aut", "Scu"}));
}

TEST(DynasetWrite, TextThatWindows1252CannotHoldIsRefusedAndNothingIsWritten) {
    // AddNew and Edit stored "Őrség ✓" as "?rség ?".
    EngineFolder folder;
    const QString memoPath = folder.folder() + QStringLiteral("/homebil.dbt");
    const auto files = [&] {
        QFile table(folder.path("homebil"));
        QFile memos(memoPath);
        table.open(QIODevice::ReadOnly);
        memos.open(QIODevice::ReadOnly);
        return table.readAll() + memos.readAll();
    };
    const QByteArray before = files();
    const QString text = QString::fromUtf8("Őrség ✓");
    auto rs = Dynaset::open(folder.connect(), "homebil");
    for (const char* field : {"capitolo", "note"}) {
        SCOPED_TRACE(field);
        rs->addNew();
        rs->setValue("importo", 1.0);
        rs->setValue(field, text);
        QString error = errorOf([&] { rs->update(); });
        EXPECT_TRUE(error.contains(QStringLiteral("il campo %1 del file \"%2\"")
                                       .arg(field, QDir::toNativeSeparators(folder.path("homebil")))))
            << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8("\"Ő\", \"✓\""))) << error.toStdString();
        rs->cancelUpdate();
        rs->moveFirst();
        rs->edit();
        rs->setValue(field, text);
        error = errorOf([&] { rs->update(); });
        EXPECT_TRUE(error.contains(QStringLiteral("il campo %1").arg(field))) << error.toStdString();
        rs->cancelUpdate();
    }
    EXPECT_EQ(rs->recordCount(), 4);
    EXPECT_EQ(files(), before);
}

}  // namespace
}  // namespace vestaro::dbase::testing
