#include "platform/runtime/ini.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "tests/support/temp_folder.h"

using namespace vestaro;
using vestaro::test::TempFolder;

namespace {

// Comments, blank lines, odd spacing, mixed case, an accented value, CR LF line ends.
const QByteArray kFixture =
    "; Impostazioni\r\n"
    "[Source]\r\n"
    "dir=a:\\\r\n"
    "\r\n"
    "[SETUP]\r\n"
    "  Intro =  1  \r\n"
    "conn=0\r\n"
    "printer=\r\n"
    "; fine Setup\r\n"
    "\r\n"
    "[Suoni]\r\n"
    "rubrica=c:\\suoni\\citt\xE0.mid\r\n"
    "\r\n";

QByteArray replaced(QByteArray bytes, const QByteArray& from, const QByteArray& to) {
    return bytes.replace(from, to);
}

}  // namespace

TEST(Ini, MissingFileSectionOrKeyGiveTheDefault) {
    TempFolder dir;
    const QString ini = dir.write("Vtr9.ini", kFixture);
    EXPECT_EQ(profileString(dir.file("none.ini"), "Root", "dir", "c:\\"), "c:\\");
    EXPECT_EQ(profileString(ini, "Root", "dir", "c:\\"), "c:\\");
    EXPECT_EQ(profileString(ini, "Setup", "desk", "x"), "x");
    EXPECT_EQ(readProfileValue(ini, "Setup", "desk"), std::nullopt);
    EXPECT_EQ(readProfileValue(dir.file("none.ini"), "Setup", "intro"), std::nullopt);
    // An empty value is present, not missing.
    EXPECT_EQ(readProfileValue(ini, "Setup", "printer"), QString(""));
    EXPECT_EQ(profileString(ini, "Setup", "printer", "x"), "");
}

TEST(Ini, UnreadableOrUnwritableFileIsAnError) {
    TempFolder dir;
    QDir(dir.path()).mkdir("Vtr9.ini");
    EXPECT_THROW(readProfileValue(dir.file("Vtr9.ini"), "Setup", "intro"), IniError);
    EXPECT_THROW(writeProfileString(dir.file("Vtr9.ini"), "Setup", "intro", "1"), IniError);
    dir.write("plain", "x");
    EXPECT_THROW(writeProfileString(dir.file("plain/Vtr9.ini"), "Setup", "intro", "1"), IniError);
}

TEST(Ini, ReadsAsWindowsDoes) {
    struct Case {
        QByteArray file;
        const char* section;
        const char* key;
        std::optional<QString> value;
    };
    const Case cases[] = {
        {kFixture, "setup", "INTRO", "1"},      // names ignore case, blanks trimmed
        {kFixture, " Setup ", " intro ", "1"},  // so do the names asked for
        {kFixture, "Source", "dir", "a:\\"},
        {kFixture, "Suoni", "rubrica", QString::fromUtf8("c:\\suoni\\città.mid")},  // Windows-1252
        {"[S]\nk=v\n", "S", "k", "v"},                                              // LF files
        {"[S]\nk=v", "S", "k", "v"},                                                // no final line end
        {"[S]\r\nk=\"  a b \"\r\n", "S", "k", "  a b "},                            // quotes removed
        {"[S]\r\nk='x'\r\n", "S", "k", "x"},
        {"[S]\r\nk=\"x'\r\n", "S", "k", "\"x'"},  // unmatched quotes stay
        {"[S]\r\nk=\"\r\n", "S", "k", "\""},
        {"[S]\r\nk=a=b\r\n", "S", "k", "a=b"},
        {"[S]\r\nk=1\r\nk=2\r\n[S]\r\nj=3\r\n", "S", "k", "1"},    // first key wins
        {"[S]\r\nk=1\r\n[S]\r\nj=3\r\n", "S", "j", std::nullopt},  // only the first section counts
        {"[S]\r\n;k=1\r\nk\r\n", "S", "k", std::nullopt},          // comments and lines without "="
        {"k=1\r\n[S]\r\n", "S", "k", std::nullopt},                // keys before any section
        {"[S] ; note\r\nk=1\r\n", "S", "k", "1"},
        {"[S]\r\n[T]\r\nk=1\r\n", "S", "k", std::nullopt},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        const QString ini = dir.write("a.ini", c.file);
        EXPECT_EQ(readProfileValue(ini, c.section, c.key), c.value) << c.file.constData() << " " << c.key;
    }
}

TEST(Ini, ValuesAreCutTo79Characters) {
    TempFolder dir;
    const QString long80 = QString(79, u'a') + u'b';
    const QString ini = dir.write("a.ini", "[Suoni]\r\nrubrica=" + long80.toLatin1() + "\r\n");
    EXPECT_EQ(profileString(ini, "Suoni", "rubrica"), QString(79, u'a'));
    EXPECT_EQ(readProfileValue(ini, "Suoni", "rubrica", -1), long80);
    EXPECT_EQ(profileString(ini, "Suoni", "agenda", long80), QString(79, u'a'));
}

TEST(Ini, FileNameIgnoresCase) {
    TempFolder dir;
    dir.write("VTR9.INI", "[Setup]\r\ndesk=0\r\n");
    EXPECT_EQ(profileString(dir.file("Vtr9.ini"), "Setup", "desk"), "0");
    writeProfileString(dir.file("Vtr9.ini"), "Setup", "desk", "2");
    EXPECT_EQ(dir.read("VTR9.INI"), "[Setup]\r\ndesk=2\r\n");
    EXPECT_FALSE(QFile::exists(dir.file("Vtr9.ini")));
}

TEST(Ini, HiddenFilesAreNeverReadNorWritten) {
    // Regression: a hidden ".vtr9.ini" asked by its name was read and rewritten.
    TempFolder dir;
    dir.write(".vtr9.ini", "[Setup]\r\ndesk=1\r\n");
    EXPECT_THROW(readProfileValue(dir.file(".vtr9.ini"), "Setup", "desk"), IniError);
    EXPECT_THROW(writeProfileString(dir.file(".vtr9.ini"), "Setup", "desk", "2"), IniError);
    EXPECT_THROW(writeProfileString(dir.file(".nuovo.ini"), "Setup", "desk", "2"), IniError);
    EXPECT_EQ(dir.read(".vtr9.ini"), "[Setup]\r\ndesk=1\r\n");
    EXPECT_FALSE(QFile::exists(dir.file(".nuovo.ini")));
}

TEST(Ini, AFolderOfTheExactNameDoesNotHideTheFile) {
    // Regression: a folder "Vtr9.ini" was taken for the file and "VTR9.INI" beside it was refused.
    TempFolder dir;
    QDir(dir.path()).mkdir("Vtr9.ini");
    dir.write("VTR9.INI", "[Setup]\r\ndesk=0\r\n");
    EXPECT_EQ(profileString(dir.file("Vtr9.ini"), "Setup", "desk"), "0");
    writeProfileString(dir.file("Vtr9.ini"), "Setup", "desk", "2");
    EXPECT_EQ(dir.read("VTR9.INI"), "[Setup]\r\ndesk=2\r\n");
}

TEST(Ini, WriteReplacesOnlyTheValue) {
    TempFolder dir;
    const QString ini = dir.write("Vtr9.ini", kFixture);
    writeProfileString(ini, "setup", "intro", "0");
    EXPECT_EQ(dir.read("Vtr9.ini"), replaced(kFixture, "  Intro =  1  \r\n", "  Intro =  0  \r\n"));
    writeProfileString(ini, "Setup", "printer", QString::fromUtf8("HP LaserJet è"));
    EXPECT_EQ(dir.read("Vtr9.ini"), replaced(replaced(kFixture, "  Intro =  1  \r\n", "  Intro =  0  \r\n"),
                                             "printer=\r\n", "printer=HP LaserJet \xE8\r\n"));
}

TEST(Ini, WriteAppendsAMissingKeyAfterTheSectionsLastKey) {
    TempFolder dir;
    const QString ini = dir.write("Vtr9.ini", kFixture);
    writeProfileString(ini, "Setup", "desk", "2");
    EXPECT_EQ(dir.read("Vtr9.ini"), replaced(kFixture, "printer=\r\n", "printer=\r\ndesk=2\r\n"));
    writeProfileString(ini, "Suoni", "agenda", "x.mid");
    EXPECT_EQ(profileString(ini, "Suoni", "agenda"), "x.mid");
    EXPECT_TRUE(dir.read("Vtr9.ini").endsWith(".mid\r\nagenda=x.mid\r\n\r\n"));
}

TEST(Ini, WriteAppendsAMissingSectionAtTheEnd) {
    struct Case {
        QByteArray before;
        QByteArray after;
    };
    const Case cases[] = {
        {"", "[Root]\r\ndir=c:\\\r\n"},
        {"[S]\nk=1\n", "[S]\nk=1\n\n[Root]\ndir=c:\\\n"},  // LF kept
        {"[S]\r\nk=1", "[S]\r\nk=1\r\n\r\n[Root]\r\ndir=c:\\\r\n"},
        {"[S]\r\nk=1\r\n\r\n", "[S]\r\nk=1\r\n\r\n[Root]\r\ndir=c:\\\r\n"},
        {"[S]\r\n", "[S]\r\n\r\n[Root]\r\ndir=c:\\\r\n"},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        const QString ini = c.before.isEmpty() ? dir.file("a.ini") : dir.write("a.ini", c.before);
        writeProfileString(ini, "Root", "dir", "c:\\");
        EXPECT_EQ(dir.read("a.ini"), c.after) << c.before.constData();
    }
}

TEST(Ini, WriteIntoSectionWithoutKeysOrFinalLineEnd) {
    struct Case {
        QByteArray before;
        QByteArray after;
    };
    const Case cases[] = {
        {"[S]\r\n\r\n[T]\r\n", "[S]\r\nk=v\r\n\r\n[T]\r\n"},
        {"[S]", "[S]\r\nk=v\r\n"},
        {"[S]\nj=1", "[S]\nj=1\nk=v\n"},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        const QString ini = dir.write("a.ini", c.before);
        writeProfileString(ini, "S", "k", "v");
        EXPECT_EQ(dir.read("a.ini"), c.after) << c.before.constData();
    }
}

TEST(Ini, ValuesReadBackAsWritten) {
    const QString values[] = {"", " lead", "trail ", "\"q\"", "'q'", "\"", "a;b", "=x", QString(79, u'z')};
    for (const QString& value : values) {
        TempFolder dir;
        const QString ini = dir.write("a.ini", "[S]\r\nk=old\r\n");
        writeProfileString(ini, "S", "k", value);
        EXPECT_EQ(readProfileValue(ini, "S", "k", -1), value) << value.toStdString();
    }
}

TEST(Ini, RefusedWritesLeaveTheFileUnchanged) {
    TempFolder dir;
    const QString ini = dir.write("Vtr9.ini", kFixture);
    const struct {
        const char* section;
        const char* key;
        QString value;
    } refused[] = {
        {"Setup", "intro", "1\r\n[Root]"},
        {"Setup", "intro", "a\nb"},
        {"Setup", "intro", QString("a") + QChar(u'\0')},
        {"Setup", "intro", QString::fromUtf8("\u4E2D")},
        {"Setup", "", "1"},
        {"Setup", "a=b", "1"},
        {"Setup", ";x", "1"},
        {"", "intro", "1"},
        {"Se]tup", "intro", "1"},
    };
    for (const auto& r : refused) {
        EXPECT_THROW(writeProfileString(ini, r.section, r.key, r.value), IniError) << r.key;
    }
    EXPECT_EQ(dir.read("Vtr9.ini"), kFixture);
    try {
        writeProfileString(ini, "Setup", "intro", "a\nb");
    } catch (const IniError& e) {
        EXPECT_EQ(e.message(),
                  "Valore non ammesso per [Setup] intro: contiene un ritorno a capo o un carattere nullo");
    }
}

// A value of 100 characters was written whole and came back cut to 79.
TEST(Ini, ValueLongerThanTheReaderKeepsIsRefused) {
    TempFolder dir;
    const QString ini = dir.write("Vtr9.ini", kFixture);
    try {
        writeProfileString(ini, "Suoni", "rubrica", QString(100, u'm'));
        ADD_FAILURE() << "a value of 100 characters was written";
    } catch (const IniError& e) {
        EXPECT_EQ(e.message(),
                  QString::fromUtf8("Valore non ammesso per [Suoni] rubrica: è lungo 100 caratteri, "
                                    "al massimo se ne possono registrare 79"));
    }
    EXPECT_THROW(writeProfileString(ini, "Setup", "printer", QString(80, u'p')), IniError);
    EXPECT_EQ(dir.read("Vtr9.ini"), kFixture);

    // At the limit a value reads back whole, even when quotes are added around it.
    for (const QString& value : {QString(79, u'm'), ' ' + QString(77, u'm') + ' '}) {
        writeProfileString(ini, "Suoni", "rubrica", value);
        EXPECT_EQ(profileString(ini, "Suoni", "rubrica"), value);
    }
}

TEST(Ini, FailedWriteKeepsTheOldFile) {
    // A name so long that no temporary file can be made beside it: the replacement cannot be written.
    TempFolder dir;
    const QString name = QString(248, u'v') + ".ini";
    const QString ini = dir.write(name, kFixture);
    ASSERT_EQ(dir.read(name), kFixture);
    EXPECT_THROW(writeProfileString(ini, "Setup", "intro", "0"), IniError);
    EXPECT_EQ(dir.read(name), kFixture);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(Ini, BatchWritesEveryKeyOrNone) {
    TempFolder dir;
    const QString ini = dir.write("Vtr9.ini", kFixture);
    EXPECT_THROW(writeProfileStrings(ini, {{"Setup", "conn", "1"}, {"Suoni", "rubrica", "a\r\n[Root]"}}),
                 IniError);
    EXPECT_EQ(dir.read("Vtr9.ini"), kFixture);

    writeProfileStrings(ini, {{"Setup", "conn", "1"}, {"Setup", "desk", "2"}, {"Comm", "eco", "0"}});
    EXPECT_EQ(dir.read("Vtr9.ini"),
              replaced(kFixture, "conn=0\r\nprinter=\r\n", "conn=1\r\nprinter=\r\ndesk=2\r\n") +
                  "[Comm]\r\neco=0\r\n");
}
