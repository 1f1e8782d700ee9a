#include "platform/runtime/folders.h"

#include <gtest/gtest.h>

#include <QDir>

#include "platform/runtime/floppy_drive.h"
#include "tests/support/temp_folder.h"

namespace vestaro {
namespace {

// Sets the two XDG variables for a test and puts them back after it.
class XdgEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = qgetenv("XDG_DATA_HOME");
        config_ = qgetenv("XDG_CONFIG_HOME");
        hadData_ = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        hadConfig_ = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    }
    void TearDown() override {
        restore("XDG_DATA_HOME", hadData_, data_);
        restore("XDG_CONFIG_HOME", hadConfig_, config_);
    }

private:
    static void restore(const char* name, bool had, const QByteArray& value) {
        if (had)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    QByteArray data_, config_;
    bool hadData_ = false, hadConfig_ = false;
};

TEST_F(XdgEnvironment, AbsoluteVariablesPlaceTheFolders) {
    qputenv("XDG_DATA_HOME", "/srv/dati/");
    qputenv("XDG_CONFIG_HOME", "/srv/conf");
    EXPECT_EQ(dataFolder(), "/srv/dati/vestaro");
    EXPECT_EQ(configFolder(), "/srv/conf/vestaro");
    EXPECT_EQ(FloppyDrive::defaultFolder(), "/srv/dati/vestaro/floppy");
}

TEST_F(XdgEnvironment, UnsetEmptyOrRelativeVariablesFallBackToTheHomeFolder) {
    // Regression: a relative XDG_DATA_HOME put the floppy drive outside the installation folder.
    const QString home = QDir::homePath();
    for (const char* value : {static_cast<const char*>(nullptr), "", "relativa"}) {
        if (value) {
            qputenv("XDG_DATA_HOME", value);
            qputenv("XDG_CONFIG_HOME", value);
        } else {
            qunsetenv("XDG_DATA_HOME");
            qunsetenv("XDG_CONFIG_HOME");
        }
        EXPECT_EQ(dataFolder(), home + "/.local/share/vestaro") << (value ? value : "unset");
        EXPECT_EQ(configFolder(), home + "/.config/vestaro") << (value ? value : "unset");
        EXPECT_EQ(FloppyDrive::defaultFolder(), dataFolder() + "/floppy") << (value ? value : "unset");
    }
}

TEST(FindFileIgnoringCase, ExactSpellingFirstThenAnyCase) {
    test::TempFolder temp;
    temp.write("dbase/Budget.dbf", "a");
    temp.write("dbase/BUDGET.DBF", "b");
    temp.write("dbase/Cards.dbf", "c");
    QDir(temp.path()).mkpath("dbase/piano.dbf");
    const QString dbase = temp.file("dbase/");
    EXPECT_EQ(findFileIgnoringCase(dbase + "BUDGET.DBF"), dbase + "BUDGET.DBF");
    EXPECT_EQ(findFileIgnoringCase(dbase + "Budget.dbf"), dbase + "Budget.dbf");
    EXPECT_EQ(findFileIgnoringCase(dbase + "cards.DBF"), temp.file("dbase/Cards.dbf"));
    EXPECT_EQ(findFileIgnoringCase(dbase + "piano.dbf"), "");  // a folder is no file
    EXPECT_EQ(findFileIgnoringCase(dbase + "manca.dbf"), "");
    EXPECT_EQ(findFileIgnoringCase(temp.file("manca/Cards.dbf")), "");
    EXPECT_EQ(findFileIgnoringCase(dbase), "");
}

}  // namespace
}  // namespace vestaro
