#include "platform/runtime/folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>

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

TEST(FindFileIgnoringCase, FollowsOneRule) {
    test::TempFolder temp;
    for (const char* name : {"Budget.dbf", "BUDGET.DBF", "Cards.dbf", "piano.dbf", "Piano.DBF", "PIANO.dbf",
                             ".vtr9.ini", ".Homebil.dbf", "CONTI.DBF"})
        temp.write(QString("dbase/") + name, name);
    const QDir dbase(temp.file("dbase"));
    dbase.mkpath("rubrica.dbf");
    dbase.mkpath("Conti.dbf");
    ASSERT_EQ(::mkfifo(QFile::encodeName(dbase.filePath("coda.dbf")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(dbase.filePath("Cards.dbf"), dbase.filePath("Link.dbf")));
    ASSERT_TRUE(QFile::link(dbase.filePath("manca.dbf"), dbase.filePath("rotto.dbf")));

    const struct {
        const char* asked;
        const char* found;  // relative to the temporary folder; "" for none
    } cases[] = {
        {"dbase/Budget.dbf", "dbase/Budget.dbf"},  // the exact spelling before a case variant
        {"dbase/BUDGET.DBF", "dbase/BUDGET.DBF"},
        {"dbase/cards.DBF", "dbase/Cards.dbf"},    // a case variant, in the folder's spelling
        {"dbase/budget.Dbf", "dbase/BUDGET.DBF"},  // several variants: the least in code-point order
        {"dbase/pIaNo.dbf", "dbase/PIANO.dbf"},
        {"dbase/.vtr9.ini", ""},  // a hidden file, even by its exact name
        {"dbase/.homebil.dbf", ""},
        {"dbase/rubrica.dbf", ""},               // a folder is no file
        {"dbase/Conti.dbf", "dbase/CONTI.DBF"},  // a folder with the exact name: the file is taken
        {"dbase/coda.dbf", ""},                  // a pipe is no file
        {"dbase/ROTTO.dbf", ""},                 // nor a broken link
        {"dbase/link.DBF", "dbase/Link.dbf"},    // a link to a file counts as the file
        {"dbase/manca.dbf", ""},
        {"DBASE/Cards.dbf", ""},  // only the file name's case is ignored
        {"manca/Cards.dbf", ""},
        {"dbase/", ""},
    };
    for (const auto& c : cases) {
        const QString found = *c.found ? temp.file(c.found) : QString();
        EXPECT_EQ(findFileIgnoringCase(temp.file(c.asked)), found) << c.asked;
    }
}

}  // namespace
}  // namespace vestaro
