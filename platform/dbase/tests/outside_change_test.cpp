// Files changed under the engine by another program: cut short, grown again, deleted, moved aside.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/dbase/sql_session.h"
#include "platform/dbase/tests/child_process.h"
#include "platform/dbase/tests/dynaset_fixture.h"
#include "platform/dbase/tests/sql_fixture.h"
#include "platform/dbase/transaction.h"

namespace vestaro::dbase::testing {
namespace {

// piano's layout: a header of 32 + 2 * 32 + 1 bytes, records of 1 + 25 + 1.
constexpr int kPianoHeader = 97;
constexpr int kPianoRecord = 27;

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void cutTo(const QString& path, qint64 size) {
    ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), size), 0);
}

// Grows the file back to size with bytes none of its records held.
void growTo(const QString& path, qint64 size) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(QByteArray(size - file.size(), 'Z'));
}

// Every way a holder reads the table: an open table, a dynaset, statements of a connection and of a
// session without one. Each gives the values now on disk, or a DbError.
struct Holders {
    explicit Holders(const EngineFolder& folder)
        : path(folder.path("piano")),
          table(DbfTable::open(path)),
          db(folder.connect()),
          rs(Dynaset::open(db, "piano")),
          session(folder.folder()) {
        rs->moveLast();
        rs->value("vox");
        test::run(session, "select * from piano");
    }

    // Name of the read, and what it gave ("vox|vox|..." or the error's message).
    std::vector<std::pair<const char*, QString>> readAll() {
        const auto outcome = [](const std::function<QString()>& read) {
            try {
                return read();
            } catch (const DbError& error) {
                return QStringLiteral("error: ") + error.message();
            }
        };
        const auto join = [](const QVariantList& values) {
            QStringList texts;
            for (const QVariant& value : values) texts << test::render(value);
            return texts.join(u'|');
        };
        return {
            {"table", outcome([&] {
                 table->refresh();
                 return test::render(table->value(table->recordCount(), 0));
             })},
            {"dynaset", outcome([&] {
                 rs->moveLast();
                 return test::render(rs->value("vox"));
             })},
            {"dynaset walk", outcome([&] { return join(column(*rs, "vox")); })},
            {"count", outcome([&] {
                 return join(column(*Dynaset::open(db, "select count(*) as n from piano"), "n"));
             })},
            {"select",
             outcome([&] { return join(column(*Dynaset::open(db, "select vox from piano"), "vox")); })},
            {"session count",
             outcome([&] { return test::run(session, "select count(*) from piano").show().join(u'|'); })},
            {"session select",
             outcome([&] { return test::run(session, "select vox from piano").show().join(u'|'); })},
        };
    }

    QString path;
    std::shared_ptr<DbfTable> table;
    std::shared_ptr<Connection> db;
    std::unique_ptr<Dynaset> rs;
    SqlSession session;
};

// Regression: a table cut short under a reader crashed the process (SIGBUS through its mapping).
TEST(OutsideChange, AFileCutShortAndGrownAgainGivesErrorsOrItsNewBytes) {
    struct Case {
        const char* name;
        qint64 cut;
        bool readableGrown;  // grown again with other bytes, the header is whole again
    };
    for (const Case& c : {Case{"within the header", 66, false},
                          Case{"within record 3", kPianoHeader + 2 * kPianoRecord + 13, true},
                          Case{"to nothing", 0, false}}) {
        SCOPED_TRACE(c.name);
        EngineFolder folder;
        Holders holders(folder);
        const qint64 size = readFile(holders.path).size();
        const QString error = QStringLiteral("error: Il file \"%1\" è danneggiato: ")
                                  .arg(QDir::toNativeSeparators(holders.path));

        cutTo(holders.path, c.cut);
        for (const auto& [read, outcome] : holders.readAll())
            EXPECT_TRUE(outcome.startsWith(error)) << read << ": " << outcome.toStdString();

        growTo(holders.path, size);
        // Record 3 keeps its first bytes; the rest is what was written, never the records there before.
        const QString z = QString(25, u'Z');
        const QString all = QStringList{"Casa", "Luce", "Gas         " + QString(13, u'Z'), z, z}.join(u'|');
        const std::map<std::string, QString> grown = {
            {"table", z},    {"dynaset", z},         {"dynaset walk", all},   {"count", "5"},
            {"select", all}, {"session count", "5"}, {"session select", all},
        };
        for (const auto& [read, outcome] : holders.readAll()) {
            if (c.readableGrown)
                EXPECT_EQ(outcome.toStdString(), grown.at(read).toStdString()) << read;
            else
                EXPECT_TRUE(outcome.startsWith(error)) << read << ": " << outcome.toStdString();
        }
    }
}

// What a read gave: its text, or "error: " and the DbError's message.
QString outcome(const std::function<QString()>& read) {
    try {
        return read();
    } catch (const DbError& error) {
        return QStringLiteral("error: ") + error.message();
    }
}

void renameOver(const QString& from, const QString& to) {
    ASSERT_EQ(std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()), 0);
}

// A table another program deleted, or moved aside, is neither written nor made again under its name.
TEST(OutsideChange, ATableDeletedOrMovedAsideIsNeverWrittenNorMadeAgain) {
    for (const bool deleted : {true, false}) {
        SCOPED_TRACE(deleted ? "deleted" : "moved aside");
        EngineFolder folder;
        Holders holders(folder);
        const QString aside = folder.folder() + QStringLiteral("/piano.bak");
        if (deleted)
            ASSERT_EQ(::unlink(QFile::encodeName(holders.path).constData()), 0);
        else
            renameOver(holders.path, aside);
        const QByteArray asideBytes = readFile(aside);

        if (deleted) {
            const std::string gone = QStringLiteral("error: Il file \"%1\" non esiste più.")
                                         .arg(QDir::toNativeSeparators(holders.path))
                                         .toStdString();
            const QString moved =
                outcome([&] { return (holders.rs->moveNext(), holders.rs->value("vox").toString()); });
            EXPECT_EQ(moved.toStdString(), gone);
            EXPECT_EQ(outcome([&] { return (holders.table->refresh(), QString()); }).toStdString(), gone);
        }
        for (const auto& [what, write] :
             std::initializer_list<std::pair<const char*, std::function<QString()>>>{
                 {"select",
                  [&] {
                      return column(*Dynaset::open(holders.db, "select vox from piano"), "vox")
                          .first()
                          .toString();
                  }},
                 {"insert",
                  [&] {
                      return QString::number(holders.db->execute("insert into piano (vox) values ('X')"));
                  }},
                 {"session insert",
                  [&] {
                      return test::run(holders.session, "insert into piano (vox) values ('Y')")
                          .show()
                          .join(u'|');
                  }},
                 {"dynaset add",
                  [&] {
                      holders.rs->addNew();
                      holders.rs->setValue("vox", "Z");
                      holders.rs->update();
                      return QString();
                  }},
                 {"table append",
                  [&] {
                      holders.table->append({QStringLiteral("W")});
                      holders.table->flush();
                      return QString();
                  }},
             }) {
            const QString got = outcome(write);
            EXPECT_TRUE(got.startsWith("error: ") && got.contains("piano"))
                << what << ": " << got.toStdString();
        }
        EXPECT_FALSE(QFile::exists(holders.path));
        EXPECT_EQ(readFile(aside), asideBytes);
    }
}

// Writes waiting for their end (a transaction's, or those made outside any statement) while another
// program renames a new file over the table: refused, and written neither into the new file nor into
// the old one. Regression: the commit went through, into the unlinked old file, and the rows were lost.
TEST(OutsideChange, WritesWaitingWhileTheFileIsReplacedAreRefused) {
    for (const bool transaction : {true, false}) {
        SCOPED_TRACE(transaction ? "transaction" : "outside any statement");
        EngineFolder folder;
        auto db = folder.connect();
        const QString path = folder.path("piano");
        auto table = DbfTable::open(path);
        std::optional<Transaction> under;
        if (transaction) {
            under.emplace();
            ASSERT_EQ(db->execute("insert into piano (vox, tipo) values ('Perso', 'c')"), 1);
        } else {
            table->append({QStringLiteral("Perso"), QStringLiteral("c")});
        }

        const QString old = folder.folder() + QStringLiteral("/piano-vecchio.dbf");
        ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(old).constData()), 0);
        const QByteArray oldBytes = readFile(old);
        const QString work = folder.folder() + QStringLiteral("/lavoro.dbf");
        DbfTable::create(work, table->fields());
        {
            auto pack = DbfTable::open(work);
            pack->append({QStringLiteral("Mutuo"), QStringLiteral("c")});
            pack->flush();
        }
        const QByteArray newBytes = readFile(work);
        renameOver(work, path);

        const QString refused = outcome([&] {
            if (transaction)
                under->commit();
            else
                table->flush();
            return QString();
        });
        EXPECT_EQ(
            refused.toStdString(),
            QStringLiteral("error: Il file \"%1\" è stato sostituito da un altro programma: le modifiche non "
                           "sono state scritte.")
                .arg(QDir::toNativeSeparators(path))
                .toStdString());
        EXPECT_EQ(readFile(old), oldBytes);
        EXPECT_EQ(readFile(path), newBytes);
        // The table goes on with the new file.
        EXPECT_EQ(db->execute("insert into piano (vox, tipo) values ('Dopo', 'v')"), 1);
        EXPECT_EQ(column(*Dynaset::open(db, "select vox from piano"), "vox"),
                  (QVariantList{"Mutuo", "Dopo"}));
        EXPECT_EQ(readFile(old), oldBytes);
    }
}

// A memo file whose header another program damaged in place (its first free block far past its end) is
// refused by every later statement, not only by the first. Regression: the second went on with the
// header read before, and wrote into the damaged file.
TEST(OutsideChange, AMemoFileDamagedInPlaceIsRefusedByEveryStatement) {
    EngineFolder folder;
    auto db = folder.connect();
    ASSERT_EQ(column(*Dynaset::open(db, "select note from homebil"), "note").first(), "affitto");
    const QString memo = folder.folder() + QStringLiteral("/homebil.dbt");
    {
        QFile file(memo);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.write(QByteArray(4, '\xFF'));
    }
    const QByteArray damaged = readFile(memo);
    const QString error =
        QStringLiteral("Il file \"%1\" è danneggiato: ").arg(QDir::toNativeSeparators(memo));
    for (const auto& [what, statement] : std::initializer_list<std::pair<const char*, std::function<void()>>>{
             {"select", [&] { Dynaset::open(db, "select note from homebil"); }},
             {"select again", [&] { Dynaset::open(db, "select note from homebil"); }},
             {"insert",
              [&] { db->execute("insert into homebil (capitolo, note) values ('Nuovo', 'memo nuovo')"); }},
             {"dynaset", [&] { Dynaset::open(db, "homebil"); }},
         }) {
        const QString got = errorOf(statement);
        EXPECT_TRUE(got.startsWith(error)) << what << ": " << got.toStdString();
    }
    EXPECT_EQ(readFile(memo), damaged);
}

// Another program puts a new memo file alone in place of the table's: statements read and write the
// new one, the dynaset opened before refuses to write, and the old one is never written.
TEST(OutsideChange, AMemoFileReplacedAloneIsTakenUpAndTheOldOneNeverWritten) {
    EngineFolder folder;
    auto db = folder.connect();
    auto rs = Dynaset::open(db, "homebil");
    ASSERT_EQ(rs->value("note"), "affitto");
    const QString memo = folder.folder() + QStringLiteral("/homebil.dbt");
    const QString old = folder.folder() + QStringLiteral("/homebil-vecchio.dbt");
    ASSERT_EQ(::link(QFile::encodeName(memo).constData(), QFile::encodeName(old).constData()), 0);
    const QByteArray oldBytes = readFile(old);
    QByteArray other = oldBytes;
    other.replace(512, 7, "canone!");
    const QString work = folder.folder() + QStringLiteral("/lavoro.dbt");
    {
        QFile file(work);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(other);
    }
    renameOver(work, memo);

    EXPECT_EQ(column(*Dynaset::open(db, "select note from homebil"), "note").first(), "canone!");
    EXPECT_EQ(db->execute("insert into homebil (capitolo, note) values ('Nuovo', 'memo nuovo')"), 1);
    EXPECT_EQ(errorOf([&] {
                  rs->addNew();
                  rs->setValue("note", "dal dynaset");
                  rs->update();
              }).toStdString(),
              "La tabella \"homebil\" è stata sostituita: occorre leggerla di nuovo.");
    auto fresh = Dynaset::open(db, "homebil");
    fresh->moveLast();
    EXPECT_EQ(fresh->value("note"), "memo nuovo");
    EXPECT_EQ(fresh->recordCount(), 5);
    EXPECT_TRUE(readFile(memo).contains("memo nuovo"));
    EXPECT_EQ(readFile(old), oldBytes);
}

// A table that may only be read (copied from a read-only disc, say) reads as any other, and a write is
// refused at once as read-only. Regression: every write waited the lock wait and then said "file già in
// uso", as if another program held the table. Run by a user who may not write the file: as root, in a
// child process that gives up root first.
TEST(OutsideChange, ATableThatMayOnlyBeReadIsReportedReadOnlyAtOnce) {
    EngineFolder folder;
    const QString path = folder.path("piano");
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    ASSERT_TRUE(QFile::setPermissions(folder.folder(), QFile::ReadOwner | QFile::WriteOwner |
                                                           QFile::ExeOwner | QFile::ReadOther |
                                                           QFile::ExeOther));
    ChildProcess reader([&](ChildProcess& self) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return;
        auto db = Connection::open(folder.folder());
        self.sendLine(QString::number(Dynaset::open(db, "select * from piano")->recordCount()).toStdString());
        auto rs = Dynaset::open(db, "piano");
        for (const std::function<void()>& write : std::initializer_list<std::function<void()>>{
                 [&] { db->execute("insert into piano (vox) values ('Nuovo')"); },
                 [&] {
                     rs->edit();
                     rs->setValue("vox", "Cambiato");
                     rs->update();
                 },
             }) {
            QElapsedTimer waited;
            waited.start();
            const QString error = errorOf(write);
            self.sendLine(QStringLiteral("%1 (%2)")
                              .arg(error, waited.elapsed() < 1000 ? "at once" : "late")
                              .toStdString());
        }
    });
    ASSERT_TRUE(reader.started());
    EXPECT_EQ(reader.receiveLine(), "5");
    const std::string readOnly =
        QStringLiteral("Errore di scrittura del file \"%1\": il file è di sola lettura. (at once)")
            .arg(QDir::toNativeSeparators(path))
            .toStdString();
    EXPECT_EQ(reader.receiveLine(), readOnly) << "insert";
    EXPECT_EQ(reader.receiveLine(), readOnly) << "dynaset update";
    std::string message;
    EXPECT_EQ(reader.finish(&message), 0) << message;
    EXPECT_EQ(DbfTable::open(path)->recordCount(), 5u);
}

}  // namespace
}  // namespace vestaro::dbase::testing
