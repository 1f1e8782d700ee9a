// One table per file in the process, whoever holds it: SQL, dynasets, another program's changes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cstdio>

#include "platform/dbase/sql_session.h"
#include "platform/dbase/tests/dynaset_fixture.h"
#include "platform/dbase/tests/sql_fixture.h"
#include "platform/dbase/transaction.h"

namespace vestaro::dbase::testing {
namespace {

const QString kReplaced =
    QStringLiteral("La tabella \"piano\" è stata sostituita: occorre leggerla di nuovo.");

// piano's layout: a header of 32 + 2 * 32 + 1 bytes, records of 1 + 25 + 1.
constexpr int kPianoHeader = 97;
constexpr int kPianoRecord = 27;

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

quint32 headerCount(const QByteArray& dbf) {
    quint32 count = 0;
    for (int i = 3; i >= 0; --i) count = (count << 8) | quint8(dbf[4 + i]);
    return count;
}

// A record of piano as the file holds it: live mark, vox, tipo.
QByteArray pianoRecord(const char* vox, char tipo) {
    return ' ' + QByteArray(vox).leftJustified(25, ' ') + tipo;
}

// What another program does to the file's time: an hour back.
void touch(const QString& path) {
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    const struct timespec times[2] = {st.st_atim, {st.st_mtim.tv_sec - 3600, st.st_mtim.tv_nsec}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// Regression: a touched file made a second table object; the dynaset's append overwrote the SQL row.
TEST(Sharing, ATouchedFileStaysOneTableAndLosesNoRow) {
    EngineFolder folder;
    auto db = folder.connect();
    auto rs = Dynaset::open(db, "piano");
    const DbfTable* before = DbfTable::open(folder.path("piano")).get();
    EXPECT_EQ(db->execute("insert into piano (vox, tipo) values ('Uno', 'c')"), 1);
    touch(folder.path("piano"));
    EXPECT_EQ(db->execute("insert into piano (vox, tipo) values ('Due', 'v')"), 1);
    rs->addNew();
    rs->setValue("vox", "Tre");
    rs->setValue("tipo", "c");
    rs->update();
    EXPECT_EQ(DbfTable::open(folder.path("piano")).get(), before);

    const QVariantList all{"Casa", "Luce", "Gas", "Auto", "Scuola", "Uno", "Due", "Tre"};
    EXPECT_EQ(column(*rs, "vox"), all);
    EXPECT_EQ(column(*Dynaset::open(folder.connect(), "select vox from piano"), "vox"), all);
    const QByteArray bytes = readFile(folder.path("piano"));
    EXPECT_EQ(headerCount(bytes), 8u);
    EXPECT_EQ(bytes.size(), kPianoHeader + 8 * kPianoRecord + 1);
    EXPECT_EQ(bytes.mid(kPianoHeader + 5 * kPianoRecord, 3 * kPianoRecord),
              pianoRecord("Uno", 'c') + pianoRecord("Due", 'v') + pianoRecord("Tre", 'c'));
}

// Another program packs the table (a new file renamed over it) while a dynaset, a connection and a
// session without connection hold it: SQL goes on with the new file; the dynaset, whose record numbers
// belonged to the old one, refuses to go on; nothing is ever written into the old file.
// Regression: the dynaset's later writes went to the unlinked old file.
TEST(Sharing, AFileRenamedOverIsTakenUpBySqlAndTheOldOneIsNeverWritten) {
    EngineFolder folder;
    auto db = folder.connect();
    auto rs = Dynaset::open(db, "piano");
    rs->moveNext();
    ASSERT_EQ(db->execute("update piano set tipo = 'v' where vox = 'Casa'"), 1);
    SqlSession session(folder.folder());
    ASSERT_EQ(test::run(session, "select count(*) from piano").show(), QStringList{"5"});

    // A hard link keeps the old file reachable, to see that nothing writes into it.
    const QString old = folder.folder() + QStringLiteral("/piano-vecchio.dbf");
    ASSERT_EQ(::link(QFile::encodeName(folder.path("piano")).constData(), QFile::encodeName(old).constData()),
              0);
    const QByteArray oldBytes = readFile(old);
    folder.replaceChartWithMutuo(QStringLiteral("lavoro.dbf"));

    EXPECT_EQ(db->execute("insert into piano (vox, tipo) values ('Nuovo', 'v')"), 1);
    EXPECT_EQ(test::run(session, "insert into piano (vox, tipo) values ('Altro', 'c')").changes, 1);
    EXPECT_EQ(test::run(session, "select vox from piano").show(), (QStringList{"Mutuo", "Nuovo", "Altro"}));
    EXPECT_EQ(column(*Dynaset::open(db, "piano"), "vox"), (QVariantList{"Mutuo", "Nuovo", "Altro"}));

    const auto refused = [&](const char* what, const std::function<void()>& call) {
        EXPECT_EQ(errorOf(call).toStdString(), kReplaced.toStdString()) << what;
    };
    refused("move", [&] { rs->moveNext(); });
    refused("value", [&] { rs->value("vox"); });
    refused("add", [&] {
        rs->addNew();
        rs->setValue("vox", "Perso");
        rs->update();
    });
    refused("delete", [&] { rs->deleteRecord(); });

    const QByteArray bytes = readFile(folder.path("piano"));
    EXPECT_EQ(headerCount(bytes), 3u);
    EXPECT_EQ(bytes.size(), kPianoHeader + 3 * kPianoRecord + 1);
    EXPECT_EQ(bytes.mid(kPianoHeader, 3 * kPianoRecord),
              pianoRecord("Mutuo", 'c') + pianoRecord("Nuovo", 'v') + pianoRecord("Altro", 'c'));
    EXPECT_EQ(readFile(old), oldBytes);
}

// A keyset opened by a second connection while a transaction had appended a row keeps that row's number;
// the rollback gives the number back and the next append takes it. The keyset must not then show or
// change the new row, which is none of its rows and does not match its condition.
TEST(Sharing, AKeysetHoldingARowOfARolledBackTransactionDoesNotTakeTheNextRowForIt) {
    EngineFolder folder;
    auto first = folder.connect();
    auto second = folder.connect();
    std::unique_ptr<Dynaset> during;
    {
        Transaction transaction;
        first->execute("insert into piano (vox, tipo) values ('Prova', 'c')");
        during = Dynaset::open(second, "select * from piano where tipo = 'c'");
        ASSERT_EQ(column(*during, "vox"), (QVariantList{"Casa", "Auto", "Prova"}));
        transaction.rollback();
    }
    first->execute("insert into piano (vox, tipo) values ('Altro', 'v')");
    EXPECT_EQ(column(*during, "vox"), (QVariantList{"Casa", "Auto"}));
    during->moveLast();
    if (!during->eof() && during->value("vox") == "Altro") {
        during->edit();
        during->setValue("tipo", "c");
        during->update();
    }
    EXPECT_EQ(column(*Dynaset::open(first, "select tipo from piano where vox = 'Altro'"), "tipo"),
              QVariantList{"v"});
}

}  // namespace
}  // namespace vestaro::dbase::testing
