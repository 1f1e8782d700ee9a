#include "tools/setup/install.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QProcess>

#include "data/tables.h"
#include "platform/dbase/dbf_table.h"
#include "platform/runtime/access_code.h"
#include "platform/runtime/ini.h"
#include "tests/support/application.h"
#include "tests/support/temp_folder.h"
#include "tools/setup/help_pages.h"

using namespace vestaro;
using setup::Result;

namespace {

// A code the user did not confirm.
const QString kUnconfirmed = "<nessuno>";

struct Installation {
    Installation() { test::application(); }

    test::TempFolder temp;
    QString root = temp.file("vestaro");
    QString config = temp.file("config");
    QString dbase = root + "/dbase";
    QString settings = config + "/Vtr9.ini";
    int codeAsked = 0;

    Result run(const QString& code = "Abc123", bool force = false, bool ifMissing = false) {
        setup::Options options;
        options.root = root;
        options.configDir = config;
        options.force = force;
        options.ifMissing = ifMissing;
        options.accessCode = [this, code]() -> std::optional<QString> {
            ++codeAsked;
            if (code == kUnconfirmed) return std::nullopt;
            return code;
        };
        return setup::install(options);
    }

    // Every file under the temporary folder with its bytes and modification time.
    QMap<QString, std::pair<QByteArray, QDateTime>> snapshot() const {
        QMap<QString, std::pair<QByteArray, QDateTime>> files;
        QDirIterator it(temp.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            files[path] = {file.readAll(), QFileInfo(path).lastModified()};
        }
        return files;
    }
};

std::shared_ptr<dbase::DbfTable> openTable(const Installation& at, const char* file) {
    return dbase::DbfTable::open(at.dbase + "/" + file);
}

}  // namespace

TEST(Setup, BadCodeIsRefusedAndNothingIsWritten) {
    for (const QString& code :
         {QString("abc12"), QString("abc1234"), QString(), QString("ab\tc12"), kUnconfirmed}) {
        Installation at;
        const Result result = at.run(code);
        EXPECT_EQ(result.status, Result::Status::InvalidCode) << code.toStdString();
        EXPECT_EQ(result.exitCode(), 1);
        EXPECT_TRUE(result.message.contains("Codice d'accesso"));
        EXPECT_FALSE(QFileInfo::exists(at.root));
        EXPECT_FALSE(QFileInfo::exists(at.config));
    }
}

TEST(Setup, FolderTooLongForTheSettingsFileIsRefused) {
    Installation at;
    at.root = at.temp.file(QString(80, 'x'));
    const Result result = at.run();
    EXPECT_EQ(result.status, Result::Status::InvalidFolder);
    EXPECT_TRUE(result.message.contains("79"));
    EXPECT_FALSE(QFileInfo::exists(at.root));
    EXPECT_EQ(at.codeAsked, 0);
}

TEST(Setup, EveryTableOpensWithItsLayout) {
    Installation at;
    const Result result = at.run();
    ASSERT_EQ(result.status, Result::Status::Installed) << result.message.toStdString();
    EXPECT_EQ(result.exitCode(), 0);
    for (const auto& table : data::allTables()) {
        SCOPED_TRACE(table.file);
        const auto opened = openTable(at, table.file);
        EXPECT_EQ(opened->fields(), table.fields());
        EXPECT_EQ(opened->name() + ".dbf", QString(table.file));
        const QString name(table.name);
        EXPECT_EQ(opened->recordCount(), name == "tr9fig" ? 1u : name == "callday" ? 366u : 0u);
    }
    QStringList files = QDir(at.dbase).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(files.size(), 31) << files.join(' ').toStdString();
    for (const char* folder : {"suoni", "picture", "media/video", "media/music", "help"})
        EXPECT_TRUE(QFileInfo(at.root + "/" + folder).isDir()) << folder;
    // No scratch folder is left behind.
    EXPECT_EQ(QDir(at.root).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).size(), 5);
}

TEST(Setup, SettingsRowHasNoHolderYet) {
    Installation at;
    ASSERT_EQ(at.run().status, Result::Status::Installed);
    const auto tr9fig = openTable(at, data::kTr9figFile);
    EXPECT_EQ(tr9fig->value(1, data::kTr9figTit), QVariant(0.0));
    EXPECT_EQ(tr9fig->value(1, data::kTr9figRiten), QVariant(0.0));
    for (int field : {data::kTr9figNumerocc, data::kTr9figNumbanco, data::kTr9figAgenda, data::kTr9figCcban,
                      data::kTr9figNumcard})
        EXPECT_FALSE(tr9fig->value(1, field).isValid()) << field;
}

TEST(Setup, HolidayCalendarHasEveryDayInOrder) {
    Installation at;
    ASSERT_EQ(at.run().status, Result::Status::Installed);
    const auto callday = openTable(at, data::kCalldayFile);
    ASSERT_EQ(callday->recordCount(), 366u);

    const QMap<QString, QString> holidays{
        {" 1 Gennaio", "Capodanno"},
        {" 6 Gennaio", "Epifania"},
        {" 25 Aprile", "Festa della Liberazione"},
        {" 1 Maggio", "Festa del Lavoro"},
        {" 2 Giugno", "Festa della Repubblica"},
        {" 15 Agosto", "Ferragosto"},
        {" 1 Novembre", "Ognissanti"},
        {" 8 Dicembre", "Immacolata Concezione"},
        {" 25 Dicembre", "Natale"},
        {" 26 Dicembre", "Santo Stefano"},
    };
    const char* const months[] = {"Gennaio", "Febbraio", "Marzo",     "Aprile",  "Maggio",   "Giugno",
                                  "Luglio",  "Agosto",   "Settembre", "Ottobre", "Novembre", "Dicembre"};
    quint32 recno = 1;
    int marked = 0;
    for (QDate day(2024, 1, 1); day.year() == 2024; day = day.addDays(1), ++recno) {
        const QString key = QString(" %1 %2").arg(day.day()).arg(months[day.month() - 1]);
        SCOPED_TRACE(key.toStdString());
        EXPECT_EQ(callday->value(recno, data::kCalldayGgmm).toString(), key);
        const QVariant festivo = callday->value(recno, data::kCalldayFestivo);
        const QVariant ricorrenza = callday->value(recno, data::kCalldayRicorrenza);
        if (holidays.contains(key)) {
            ++marked;
            EXPECT_EQ(festivo.toString(), "Y");
            EXPECT_EQ(ricorrenza.toString(), holidays[key]);
        } else {
            EXPECT_FALSE(festivo.isValid());
            EXPECT_FALSE(ricorrenza.isValid());
        }
    }
    EXPECT_EQ(marked, 10);
    EXPECT_EQ(callday->value(60, data::kCalldayGgmm).toString(), " 29 Febbraio");
}

TEST(Setup, SettingsFileHoldsEveryKey) {
    Installation at;
    ASSERT_EQ(at.run().status, Result::Status::Installed);

    // Every key the program reads; the numeric and true/false ones must convert.
    const std::pair<const char*, const char*> textKeys[] = {
        {"Source", "dir"},    {"Root", "dir"},       {"Setup", "qset"},    {"Setup", "printer"},
        {"Setup", "pass"},    {"Setup", "floppy"},   {"Setup", "chiave"},  {"Suoni", "rubrica"},
        {"Suoni", "agenda"},  {"Suoni", "bilancio"}, {"Suoni", "editor"},  {"Suoni", "banca"},
        {"Suoni", "budget"},  {"Image", "budget"},   {"Image", "agenda"},  {"Image", "bilancio"},
        {"Image", "banca"},   {"Image", "rubrica"},  {"Comm", "stazione"}, {"Comm", "linea"},
        {"Comm", "chiamata"}, {"Comm", "comAT"},     {"Comm", "parita"},
    };
    const std::pair<const char*, const char*> numberKeys[] = {
        {"Setup", "intro"},    {"Setup", "conn"}, {"Setup", "com"},  {"Setup", "desk"},
        {"Setup", "yesnoimg"}, {"Setup", "snd"},  {"Comm", "speed"}, {"Comm", "flusso"},
        {"Comm", "dati"},      {"Comm", "stop"},  {"Comm", "eco"},
    };
    for (const auto& [section, key] : textKeys)
        EXPECT_TRUE(readProfileValue(at.settings, section, key).has_value()) << section << " " << key;
    for (const auto& [section, key] : numberKeys) {
        const auto value = readProfileValue(at.settings, section, key);
        ASSERT_TRUE(value.has_value()) << section << " " << key;
        bool number = false;
        value->toInt(&number);
        EXPECT_TRUE(number) << section << " " << key;
    }

    EXPECT_EQ(profileString(at.settings, "Root", "dir"), at.root);
    EXPECT_EQ(profileString(at.settings, "Source", "dir"), at.root + "/media");
    EXPECT_TRUE(profileString(at.settings, "Setup", "qset").endsWith("*"));
    EXPECT_EQ(profileString(at.settings, "Setup", "floppy"), at.root + "/floppy");
    EXPECT_EQ(profileString(at.settings, "Setup", "chiave"), "Orbitable");
    // Every area starts with its delivered music and picture (the letters editor has music only).
    for (const char* key : {"rubrica", "agenda", "bilancio", "editor", "banca", "budget"})
        EXPECT_TRUE(QFileInfo(profileString(at.settings, "Suoni", key)).isFile()) << key;
    for (const char* key : {"rubrica", "agenda", "bilancio", "banca", "budget"})
        EXPECT_TRUE(QFileInfo(profileString(at.settings, "Image", key)).isFile()) << key;
    EXPECT_FALSE(readProfileValue(at.settings, "Image", "editor").has_value());
    const QString pass = profileString(at.settings, "Setup", "pass");
    EXPECT_TRUE(isHashedAccessCode(pass));
    EXPECT_EQ(accessCodeHashRounds(pass), kAccessCodeIterations);
    EXPECT_TRUE(verifyAccessCode("abc123", pass));
    EXPECT_FALSE(verifyAccessCode("abc124", pass));

    const QByteArray bytes = at.temp.read("config/Vtr9.ini");
    EXPECT_TRUE(bytes.startsWith("[Source]\r\n"));
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
}

TEST(Setup, SecondRunChangesNothingAndSaysWhy) {
    Installation at;
    ASSERT_EQ(at.run().status, Result::Status::Installed);
    const auto before = at.snapshot();
    at.codeAsked = 0;

    const Result again = at.run("zzz999");
    EXPECT_EQ(again.status, Result::Status::Refused);
    EXPECT_EQ(again.exitCode(), 1);
    EXPECT_TRUE(again.message.contains("già presente")) << again.message.toStdString();
    EXPECT_TRUE(again.message.contains("--force"));

    const Result quiet = at.run("zzz999", false, true);
    EXPECT_EQ(quiet.status, Result::Status::Present);
    EXPECT_EQ(quiet.exitCode(), 0);
    EXPECT_TRUE(quiet.message.isEmpty());

    EXPECT_EQ(at.codeAsked, 0);
    EXPECT_EQ(at.snapshot(), before);
}

// An installation made before the manual existed stayed without it: every help request found nothing.
TEST(Setup, IfMissingAddsTheHelpPagesAnEarlierInstallationLacks) {
    Installation at;
    ASSERT_EQ(at.run().status, Result::Status::Installed);
    const QStringList pages = setup::helpFiles();
    ASSERT_FALSE(pages.isEmpty());
    const QString kept = at.root + "/" + pages.first();
    QFile::remove(at.root + "/" + pages.last());
    ASSERT_TRUE(QFile::resize(kept, 1));
    at.codeAsked = 0;

    EXPECT_EQ(at.run("zzz999", false, true).status, Result::Status::Present);
    EXPECT_EQ(at.codeAsked, 0);
    EXPECT_TRUE(QFileInfo::exists(at.root + "/" + pages.last()));
    EXPECT_EQ(QFileInfo(kept).size(), 1);  // a page already there is left as it is
}

TEST(Setup, IncompleteInstallationIsRefusedEvenIfMissingIsAsked) {
    Installation at;
    ASSERT_EQ(at.run().status, Result::Status::Installed);
    QFile::remove(at.dbase + "/Budget.dbf");
    const Result result = at.run("abc123", false, true);
    EXPECT_EQ(result.status, Result::Status::Refused);
    EXPECT_TRUE(result.message.contains("incompleta"));
    EXPECT_FALSE(QFileInfo::exists(at.dbase + "/Budget.dbf"));

    // A settings file alone (spelled in another case) is an installation too.
    Installation other;
    other.temp.write("config/VTR9.INI", "[Root]\r\n");
    EXPECT_EQ(other.run().status, Result::Status::Refused);
    EXPECT_FALSE(QFileInfo::exists(other.root));
}

TEST(Setup, ForceReplacesOnlyTheInstallationsFiles) {
    Installation at;
    ASSERT_EQ(at.run().status, Result::Status::Installed);
    openTable(at, data::kPianoFile)->append({QString("Casa"), QString("c")});
    const QString oldPass = profileString(at.settings, "Setup", "pass");
    at.temp.write("vestaro/dbase/appunti.txt", "mio");

    const Result result = at.run("nuovo1", true);
    ASSERT_EQ(result.status, Result::Status::Installed) << result.message.toStdString();
    EXPECT_EQ(openTable(at, data::kPianoFile)->recordCount(), 0u);
    EXPECT_EQ(openTable(at, data::kCalldayFile)->recordCount(), 366u);
    const QString pass = profileString(at.settings, "Setup", "pass");
    EXPECT_NE(pass, oldPass);
    EXPECT_TRUE(verifyAccessCode("NUOVO1", pass));
    EXPECT_EQ(at.temp.read("vestaro/dbase/appunti.txt"), "mio");
    EXPECT_EQ(QDir(at.dbase).entryList(QDir::Files).size(), 32);
}

// An independent dBASE reader reads every installed table.
TEST(Setup, DebianDbfreadReadsEveryTable) {
    Installation at;
    ASSERT_EQ(at.run().status, Result::Status::Installed);
    const char* script = R"(
import sys, dbfread
for name in sys.argv[1:]:
    table = dbfread.DBF(name, encoding='cp1252', char_decode_errors='strict')
    rows = list(table)
    print(table.name, len(rows), len(table.fields))
)";
    QStringList arguments{"-c", script};
    for (const auto& table : data::allTables()) arguments << at.dbase + "/" + table.file;
    QProcess python;
    python.start("/usr/bin/python3", arguments);
    ASSERT_TRUE(python.waitForFinished(60000));
    const QString out = QString::fromUtf8(python.readAllStandardOutput());
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QStringList lines = out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), data::kTableCount);
    EXPECT_TRUE(lines.contains(QString("callday 366 3"))) << out.toStdString();
    EXPECT_TRUE(lines.contains(QString("tr9fig 1 7"))) << out.toStdString();
    EXPECT_TRUE(lines.contains(QString("homebil 0 10"))) << out.toStdString();
}

TEST(Setup, DefaultFoldersFollowXdg) {
    const QByteArray data = qgetenv("XDG_DATA_HOME"), config = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_DATA_HOME", "/srv/dati");
    qputenv("XDG_CONFIG_HOME", "/srv/conf");
    EXPECT_EQ(setup::defaultRoot(), "/srv/dati/vestaro");
    EXPECT_EQ(setup::defaultConfigDir(), "/srv/conf/vestaro");
    qunsetenv("XDG_DATA_HOME");
    qputenv("XDG_CONFIG_HOME", "relativa");
    EXPECT_EQ(setup::defaultRoot(), QDir::homePath() + "/.local/share/vestaro");
    EXPECT_EQ(setup::defaultConfigDir(), QDir::homePath() + "/.config/vestaro");
    qputenv("XDG_DATA_HOME", data);
    qputenv("XDG_CONFIG_HOME", config);
    if (data.isEmpty()) qunsetenv("XDG_DATA_HOME");
    if (config.isEmpty()) qunsetenv("XDG_CONFIG_HOME");
}
