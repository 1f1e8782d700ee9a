// The engine over files that read short, cannot be mapped, or fail to write.
#include <gtest/gtest.h>

#include <QFile>

#include "platform/dbase/db_error.h"
#include "platform/dbase/dbf_table.h"
#include "platform/dbase/file_io.h"
#include "tests/support/temp_folder.h"

using namespace vestaro;
using namespace vestaro::dbase;

namespace {

// What the scripted files do; shared by every file opened while the script is in place.
struct Script {
    qint64 readLimit = 7;    // bytes one read gives at most
    qint64 writeLimit = 5;   // bytes one write takes at most
    int writesAllowed = -1;  // writes that succeed before every later one fails; -1: no limit
    int failAt = -1;         // the one write (counted from 0) that fails, as a full disk does; -1: none
    int writes = 0;          // writes seen
};

class ScriptedFile final : public FileIo {
public:
    ScriptedFile(std::unique_ptr<FileIo> real, Script* script) : real_(std::move(real)), script_(script) {}
    qint64 size() override { return real_->size(); }
    qint64 read(qint64 offset, char* data, qint64 length) override {
        return real_->read(offset, data, std::min(length, script_->readLimit));
    }
    qint64 write(qint64 offset, const char* data, qint64 length) override {
        if (script_->writesAllowed >= 0 && script_->writes >= script_->writesAllowed) return -1;
        if (script_->writes++ == script_->failAt) return -1;
        return real_->write(offset, data, std::min(length, script_->writeLimit));
    }
    bool truncate(qint64 length) override { return real_->truncate(length); }
    bool sync() override { return real_->sync(); }
    bool tryLock(LockKind kind) override { return real_->tryLock(kind); }
    bool setModified(qint64 nanoseconds) override { return real_->setModified(nanoseconds); }
    FileStamp stamp() override { return real_->stamp(); }
    QString errorText() const override { return QStringLiteral("disco pieno"); }

private:
    std::unique_ptr<FileIo> real_;
    Script* script_;
};

class DbfIoTest : public ::testing::Test {
protected:
    void SetUp() override {
        setFileOpener([this](const QString& path, OpenMode mode, QString* error) -> std::unique_ptr<FileIo> {
            auto real = openPosixFile(path, mode, error);
            if (!real) return nullptr;
            return std::make_unique<ScriptedFile>(std::move(real), &script);
        });
    }
    void TearDown() override { setFileOpener({}); }

    // A table with two records; the first has a memo.
    std::shared_ptr<DbfTable> sample() {
        const QString path = folder.file("t.dbf");
        DbfTable::create(path, {{"A", FieldType::Character, 30, 0}, {"M", FieldType::Memo, 10, 0}});
        auto table = DbfTable::open(path);
        table->append({"uno", QString(700, QLatin1Char('u'))});
        table->append({"due"});
        table->flush();
        return table;
    }

    // The table as a fresh reader finds it on disk.
    std::shared_ptr<DbfTable> reopened(std::shared_ptr<DbfTable>& table) {
        table.reset();
        setFileOpener({});
        return DbfTable::open(folder.file("t.dbf"));
    }

    Script script;
    test::TempFolder folder;
};

}  // namespace

TEST_F(DbfIoTest, ShortReadsAndShortWrites) {
    auto table = sample();
    EXPECT_EQ(table->value(1, 1), QVariant(QString(700, QLatin1Char('u'))));
    table.reset();
    table = DbfTable::open(folder.file("t.dbf"));  // read 7 bytes at a time
    EXPECT_EQ(table->recordCount(), 2u);
    EXPECT_EQ(table->value(1, 0), QVariant("uno"));
    EXPECT_EQ(table->value(1, 1), QVariant(QString(700, QLatin1Char('u'))));
    table->update(2, {{0, "aggiornato"}, {1, "nota"}});
    table->flush();
    EXPECT_EQ(table->value(2, 0), QVariant("aggiornato"));
    EXPECT_EQ(table->value(2, 1), QVariant("nota"));
    auto fresh = reopened(table);
    EXPECT_EQ(fresh->value(2, 0), QVariant("aggiornato"));
    EXPECT_EQ(fresh->value(2, 1), QVariant("nota"));
}

TEST_F(DbfIoTest, AWriteThatFailsAnywhereLeavesTheTableAsBefore) {
    // An append and an update written sixteen bytes per call, one call failing as a full disk
    // fails it: every cut-off point. The files go back to before the statement; the table goes on.
    for (int failing = 0; failing < 100; ++failing) {
        SCOPED_TRACE(failing);
        test::TempFolder other;
        const QString path = other.file("t.dbf");
        script = Script{};
        script.writeLimit = 16;
        DbfTable::create(path, {{"A", FieldType::Character, 30, 0}, {"M", FieldType::Memo, 10, 0}});
        auto table = DbfTable::open(path);
        table->append({"uno", "prima"});
        table->flush();
        const QByteArray dbfBefore = other.read("t.dbf");
        const QByteArray dbtBefore = other.read("t.dbt");
        script.writes = 0;
        script.failAt = failing;
        table->append({"due", "seconda"});
        table->update(1, {{0, "UNO"}, {1, "prima, cambiata"}});
        bool failed = false;
        try {
            table->flush();
        } catch (const DbError& error) {
            failed = true;
            EXPECT_TRUE(error.message().contains("disco pieno")) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains("t.db")) << error.message().toStdString();
        }
        script.failAt = -1;
        if (failed) {
            EXPECT_EQ(other.read("t.dbf"), dbfBefore);
            EXPECT_EQ(other.read("t.dbt"), dbtBefore);
            EXPECT_EQ(table->recordCount(), 1u);
            EXPECT_EQ(table->value(1, 0), QVariant("uno"));
            EXPECT_EQ(table->value(1, 1), QVariant("prima"));
        }
        table->append({"tre", "terza"});  // the table goes on working
        table->flush();
        const quint32 count = table->recordCount();
        table.reset();
        setFileOpener({});
        auto fresh = DbfTable::open(path);
        ASSERT_EQ(fresh->recordCount(), count);
        EXPECT_EQ(fresh->value(1, 1), QVariant(failed ? "prima" : "prima, cambiata"));
        EXPECT_EQ(fresh->value(count, 0), QVariant("tre"));
        EXPECT_EQ(fresh->value(count, 1), QVariant("terza"));
        fresh.reset();
        SetUp();
        if (!failed) {
            EXPECT_GT(failing, 5);
            return;
        }
    }
    ADD_FAILURE() << "the write never succeeded";
}

TEST_F(DbfIoTest, AWriteThatFailsKeepsMemoryAsTheFileIs) {
    // The disk fails for good mid-way: what is read afterwards is what the file holds.
    auto table = sample();
    script.writes = 0;
    script.writesAllowed = 2;  // ten of the record's 31 bytes reach the file
    table->update(1, {{0, "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"}});
    table->update(2, {{0, "YYYYYYYYYYYYYYYYYYYYYYYYYYYYYY"}});
    EXPECT_THROW(table->flush(), DbError);
    const QByteArray inMemory(table->record(1), 31);
    auto fresh = reopened(table);
    EXPECT_EQ(QByteArray(fresh->record(1), 31), inMemory);
}

TEST_F(DbfIoTest, AFlushThatFailsLeavesTheEarlierCountAndTheTableGoesOn) {
    auto table = sample();
    table->append({"tre"});
    script.writes = 0;
    script.writesAllowed = 0;
    EXPECT_THROW(table->flush(), DbError);
    EXPECT_EQ(table->recordCount(), 2u);
    EXPECT_EQ(folder.read("t.dbf").mid(4, 4), QByteArray("\x02\x00\x00\x00", 4));
    script.writesAllowed = -1;
    table->append({"tre"});
    table->flush();
    auto fresh = reopened(table);
    ASSERT_EQ(fresh->recordCount(), 3u);
    EXPECT_EQ(fresh->value(3, 0), QVariant("tre"));
}

TEST_F(DbfIoTest, CreateThatCannotWriteLeavesNoFile) {
    script.writesAllowed = 1;
    EXPECT_THROW(DbfTable::create(folder.file("n.dbf"), {{"M", FieldType::Memo, 10, 0}}), DbError);
    EXPECT_FALSE(QFile::exists(folder.file("n.dbf")));
    EXPECT_FALSE(QFile::exists(folder.file("n.dbt")));
}
