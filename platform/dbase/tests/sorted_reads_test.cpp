// A sorted result read again after its scan: the records its scan kept aside are read only while they
// are what the file and this process's writes hold.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>

#include "platform/dbase/tests/dynaset_fixture.h"

namespace vestaro::dbase::testing {
namespace {

// piano's layout: a header of 32 + 2 * 32 + 1 bytes, records of 1 + 25 + 1.
constexpr int kPianoHeader = 97;
constexpr int kPianoRecord = 27;
const QString kSorted = QStringLiteral("select * from piano order by vox");

// Another program writes the record's vox in place; its clock moves on, as a later write's would.
void rewriteVox(const QString& path, quint32 recno, const QByteArray& vox) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(kPianoHeader + qint64(recno - 1) * kPianoRecord + 1));
    ASSERT_EQ(file.write(vox.leftJustified(25, ' ')), 25);
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
}

QVariantList texts(std::initializer_list<const char*> values) {
    QVariantList list;
    for (const char* value : values) list << QString::fromUtf8(value);
    return list;
}

TEST(SortedReads, ARecordRewrittenByAnotherProgramAfterTheScanIsReadAnew) {
    EngineFolder folder;
    auto db = folder.connect();
    auto rows = Dynaset::open(db, kSorted);
    rewriteVox(folder.path("piano"), 2, "Lampada");  // was "Luce"
    // The rows keep their places; their values are the file's.
    EXPECT_EQ(column(*rows, "vox"), texts({"Auto", "Casa", "Gas", "Lampada", "Scuola"}));
    EXPECT_EQ(column(*Dynaset::open(db, kSorted), "vox"),
              texts({"Auto", "Casa", "Gas", "Lampada", "Scuola"}));
}

TEST(SortedReads, ARecordThisProcessWritesIsReadAsWritten) {
    EngineFolder folder;
    auto db = folder.connect();
    auto rows = Dynaset::open(db, kSorted);
    auto other = Dynaset::open(db, kSorted);
    rows->moveLast();  // "Scuola", record 5
    rows->edit();
    rows->setValue("vox", QStringLiteral("Asilo"));
    rows->update();
    EXPECT_EQ(column(*rows, "vox"), texts({"Auto", "Casa", "Gas", "Luce", "Asilo"}));
    EXPECT_EQ(column(*other, "vox"), texts({"Auto", "Casa", "Gas", "Luce", "Asilo"}));
    EXPECT_EQ(column(*Dynaset::open(db, kSorted), "vox"), texts({"Asilo", "Auto", "Casa", "Gas", "Luce"}));
}

TEST(SortedReads, AFileCutShortAfterTheScanGivesErrorsNotTheRecordsItHeld) {
    EngineFolder folder;
    auto db = folder.connect();
    auto rows = Dynaset::open(db, kSorted);
    const QString path = folder.path("piano");
    ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), kPianoHeader + 2 * kPianoRecord + 13), 0);
    const QString error =
        QStringLiteral("Il file \"%1\" è danneggiato: ").arg(QDir::toNativeSeparators(path));
    EXPECT_TRUE(errorOf([&] { column(*rows, "vox"); }).startsWith(error))
        << errorOf([&] { column(*rows, "vox"); }).toStdString();
    EXPECT_TRUE(errorOf([&] { Dynaset::open(db, kSorted); }).startsWith(error));
}

}  // namespace
}  // namespace vestaro::dbase::testing
