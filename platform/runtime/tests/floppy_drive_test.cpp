#include "platform/runtime/floppy_drive.h"

#include <gtest/gtest.h>

#include <QDir>

#include "tests/support/temp_folder.h"

namespace vestaro {
namespace {

TEST(FloppyDrive, NoFolderMeansNoDisk) {
    test::TempFolder temp;
    const FloppyDrive drive(temp.file("drive"));
    EXPECT_FALSE(drive.ready());
    EXPECT_EQ(drive.freeSpace(), -1);
    EXPECT_FALSE(drive.write("file_id.dat", "x"));
}

TEST(FloppyDrive, AFileThatDoesNotFitIsRefusedWhole) {
    test::TempFolder temp;
    QDir(temp.path()).mkpath("drive/sub");
    const QString big = temp.write("big.dbf", QByteArray(FloppyDrive::kCapacity - 1000, 'b'));
    temp.write("drive/sub/old.txt", QByteArray(600, 'o'));
    const FloppyDrive drive(temp.file("drive"));

    ASSERT_TRUE(drive.copyIn(big, "big.dbf"));
    EXPECT_EQ(drive.freeSpace(), 400);
    EXPECT_FALSE(drive.write("more.dbf", QByteArray(401, 'm')));
    EXPECT_FALSE(QFile::exists(temp.file("drive/more.dbf")));
    // Replacing a file frees its old length first.
    EXPECT_TRUE(drive.write("BIG.DBF", QByteArray(1000, 'n')));
    EXPECT_EQ(drive.files("*.db*"), QStringList({"big.dbf"}));
    EXPECT_EQ(drive.freeSpace(), FloppyDrive::kCapacity - 1600);
}

}  // namespace
}  // namespace vestaro
