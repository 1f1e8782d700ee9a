#include "app/settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>

#include "app/shared_state.h"
#include "app/tests/settings_fixture.h"
#include "platform/runtime/floppy_drive.h"
#include "platform/runtime/ini.h"
#include "platform/ui/messages.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/scripted_sound.h"

namespace vestaro {
namespace {

class Settings : public test::SettingsHome {
protected:
    // The complete file with one key's line replaced ("key=value") or, with an empty replacement, dropped.
    QStringList withLine(const QString& section, const QString& key, const QString& replacement) const {
        QStringList lines = completeLines(root());
        QString current;
        for (int i = 0; i < lines.size(); ++i) {
            if (lines[i].startsWith('[')) current = lines[i];
            if (current == "[" + section + "]" && lines[i].startsWith(key + "=")) {
                if (replacement.isEmpty()) {
                    lines.removeAt(i);
                } else {
                    lines[i] = replacement;
                }
                return lines;
            }
        }
        ADD_FAILURE() << "no key " << key.toStdString();
        return lines;
    }
};

TEST_F(Settings, MissingTrueFalseKeyEndsTheProgramBeforeAnyWindow) {
    writeSettings(withLine("Setup", "intro", {}));
    test::ScriptedMessages messages;
    test::ScriptedSound sounds;

    EXPECT_FALSE(loadconfig());

    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(*ended, 1);
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[0].text, "File mancante : Errore  ( 13).");
    EXPECT_EQ(messages.shown()[0].style, msg::Exclamation);
    EXPECT_EQ(messages.last().text, "Procedura annullata");
    EXPECT_EQ(messages.last().style, msg::Critical);
    EXPECT_EQ(messages.last().title, " Errore di configurazione ");
    // Sounds are read after intro: nothing can play yet.
    EXPECT_TRUE(sounds.played.isEmpty());
}

// One bad or good value of a settings file each.
struct Case {
    const char* section;
    const char* key;
    const char* line;  // the key's new line; "" drops the key
    bool good;
};

class SettingsCases : public Settings, public ::testing::WithParamInterface<Case> {};

TEST_P(SettingsCases, LoadOrEnd) {
    const Case c = GetParam();
    writeSettings(withLine(c.section, c.key, c.line));
    test::ScriptedMessages messages;
    test::ScriptedSound sounds;

    EXPECT_EQ(loadconfig(), c.good);
    EXPECT_EQ(ended.has_value(), !c.good);
    if (c.good) {
        EXPECT_TRUE(messages.shown().empty());
    } else {
        ASSERT_FALSE(messages.shown().empty());
        EXPECT_EQ(messages.last().text, "Procedura annullata");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SettingsCases,
    ::testing::Values(Case{"Setup", "snd", "snd=si", false}, Case{"Setup", "snd", "", false},
                      Case{"Setup", "intro", "intro=forse", false},
                      Case{"Setup", "intro", "intro=True", true}, Case{"Setup", "intro", "intro=false", true},
                      Case{"Setup", "intro", "intro=-1", true}, Case{"Setup", "desk", "desk=70000", false},
                      Case{"Setup", "desk", "desk=", false}, Case{"Setup", "com", "com=2,5", true},
                      Case{"Setup", "conn", "conn=1x", false}, Case{"Setup", "yesnoimg", "", false},
                      Case{"Comm", "speed", "", false}, Case{"Comm", "speed", "speed=veloce", false},
                      Case{"Comm", "eco", "", false}, Case{"Comm", "stop", "stop=-40000", false},
                      Case{"Comm", "chiamata", "chiamata=", true}, Case{"Comm", "chiamata", "", true},
                      Case{"Setup", "printer", "printer=", true}, Case{"Setup", "qset", "", true},
                      Case{"Suoni", "banca", "", true}, Case{"Image", "rubrica", "", true},
                      Case{"Root", "dir", "dir=/nessuna/cartella", false}),
    [](const ::testing::TestParamInfo<Case>& info) {
        return std::string(info.param.section) + "_" + info.param.key + "_" + std::to_string(info.index);
    });

TEST_F(Settings, CompleteFileFillsTheStateAndTheFolders) {
    writeCompleteSettings();
    ASSERT_TRUE(loadconfig());
    const SharedState& s = stato();
    EXPECT_EQ(s.dir_root, root());
    EXPECT_EQ(QDir::currentPath(), root());
    EXPECT_EQ(s.dir_dbase, root() + "/dbase");
    EXPECT_EQ(s.dir_backup, root() + "/backup");
    EXPECT_EQ(s.dir_park, root() + "/park");
    EXPECT_EQ(s.dir_suoni, root() + "/suoni");
    EXPECT_EQ(s.dir_picture, root() + "/picture");
    EXPECT_EQ(s.file_desktop, root() + "/picture/desk.dib");
    EXPECT_EQ(s.dir_sorgente, root() + "/media");
    EXPECT_EQ(s.dir_cd, root() + "/media");
    EXPECT_EQ(s.dir_video, root() + "/media/video");
    EXPECT_EQ(s.help_manuale, root() + "/help/manuale");
    EXPECT_EQ(s.help_leggimi, root() + "/help/leggimi");
    EXPECT_EQ(s.suono_avvio, root() + "/suoni/Tada.Wav");
    EXPECT_EQ(s.suono_uscita, root() + "/suoni/Sttng.Wav");
    EXPECT_EQ(s.setup_qset, "1");
    EXPECT_TRUE(s.intro_attiva);
    EXPECT_EQ(s.porta_com, 2);
    EXPECT_EQ(s.stampante, "Nessuna");
    EXPECT_EQ(s.stato_finestra, 2);
    EXPECT_EQ(s.immagini_desktop, 1);
    EXPECT_EQ(s.suoni_attivi, 1);
    EXPECT_EQ(s.chiave_codifica, "Orbitable");
    EXPECT_EQ(s.dir_floppy, FloppyDrive::defaultFolder());
    EXPECT_EQ(s.suono_rubrica, root() + "/mus/r.mid");
    EXPECT_EQ(s.immagine_bilancio, "b.bmp");
    EXPECT_EQ(s.comm_stazione, "casa");
    EXPECT_EQ(s.comm_linea, "1");
    EXPECT_EQ(s.comm_speed, 9600.0);
    EXPECT_EQ(s.comm_flusso, 2);
    EXPECT_EQ(s.comm_dati, 8);
    EXPECT_EQ(s.comm_stop, 1);
    EXPECT_EQ(s.comm_chiamata, "DT");
    EXPECT_EQ(s.comm_at, "AT");
    EXPECT_EQ(s.comm_eco, 0);
    EXPECT_EQ(s.comm_parita, "N");
    EXPECT_EQ(s.segnale, 0);
}

TEST_F(Settings, FailureAfterTheSoundSwitchPlaysSoundba) {
    writeSettings(withLine("Comm", "dati", {}));
    test::ScriptedMessages messages;
    test::ScriptedSound sounds;
    EXPECT_FALSE(loadconfig());
    EXPECT_EQ(sounds.played, QStringList{root() + "/suoni/soundba.Wav"});
    EXPECT_EQ(messages.last().text, "Procedura annullata");
}

TEST_F(Settings, ThePrinterOfTheSettingsIsOfferedToThePrintService) {
    writeSettings(withLine("Setup", "printer", "printer=Laser Ufficio"));
    QStringList chosen;
    setSceltaStampante([&](const QString& name) { chosen.append(name); });
    const bool loaded = loadconfig();
    setSceltaStampante({});
    ASSERT_TRUE(loaded);
    EXPECT_EQ(chosen, QStringList{"Laser Ufficio"});
}

TEST_F(Settings, MissingOrUnreadableFileEndsTheProgram) {
    test::ScriptedMessages messages;
    EXPECT_FALSE(loadconfig());
    EXPECT_EQ(messages.last().text, "Procedura annullata");

    ended.reset();
    messages.clear();
    QDir().mkpath(settingsFile());
    EXPECT_FALSE(loadconfig());
    EXPECT_TRUE(ended.has_value());
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[0].text, "File mancante : Errore  ( 75).");
}

TEST_F(Settings, IntegersRoundHalvesToEven) {
    writeSettings(withLine("Setup", "com", "com=2,5"));
    ASSERT_TRUE(loadconfig());
    EXPECT_EQ(stato().porta_com, 2);
}

TEST_F(Settings, WithoutSourceAndRootWorksOnDriveCAndTakesVideoFromDriveA) {
    QStringList lines = completeLines(root());
    lines.erase(lines.begin(), lines.begin() + 4);
    writeSettings(lines);
    QDir().mkpath(cartella_installazione());
    ASSERT_TRUE(loadconfig());
    EXPECT_EQ(stato().dir_root, temp.file("data/vestaro"));
    EXPECT_EQ(stato().dir_dbase, temp.file("data/vestaro/dbase"));
    EXPECT_EQ(stato().dir_video, temp.file("data/vestaro/floppy/video"));
}

TEST_F(Settings, PathsTakeEitherSeparatorTrailingSeparatorsAndDriveLetters) {
    QDir().mkpath(temp.file("data/vestaro/Prog R7"));
    const QStringList forms{"c:\\Prog R7", "C:\\Prog R7\\", "c:/Prog R7/", "c:\\Prog R7\\\\"};
    for (const QString& form : forms) {
        QStringList lines = withLine("Root", "dir", "dir=" + form);
        lines[1] = "dir=A:\\";
        writeSettings(lines);
        stato() = SharedState{};
        ASSERT_TRUE(loadconfig()) << form.toStdString();
        EXPECT_EQ(stato().dir_root, temp.file("data/vestaro/Prog R7")) << form.toStdString();
        EXPECT_EQ(stato().dir_dbase, temp.file("data/vestaro/Prog R7/dbase")) << form.toStdString();
        EXPECT_EQ(stato().dir_cd, temp.file("data/vestaro/floppy")) << form.toStdString();
    }
    EXPECT_EQ(percorso_impostazione("\\\\srv\\x\\", temp.file("drive")), "/srv/x");
    EXPECT_EQ(percorso_impostazione("", temp.file("drive")), "");
}

TEST_F(Settings, DriveLettersOfTheFloppySettingMapWhenItIsRead) {
    // Regression: floppy=a:\ was mapped through the raw value already stored, giving the folder "a:\".
    struct Case {
        QString value;     // [Setup] floppy
        QString expected;  // the drive's folder
    };
    const QString drive = FloppyDrive::defaultFolder();
    const QString installation = temp.file("data/vestaro");
    const Case cases[] = {
        {"a:\\", drive},
        {"A:", drive},
        {"a:/", drive},
        {"b:\\", drive},
        {"a:\\disco2\\", drive + "/disco2"},
        {"c:\\floppy", installation + "/floppy"},
        {"C:\\", installation},
    };
    for (const Case& c : cases) {
        QStringList lines = completeLines(root());
        lines.insert(lines.indexOf("[Setup]") + 1, "floppy=" + c.value);
        lines[1] = "dir=a:\\media";
        writeSettings(lines);
        stato() = SharedState{};
        ASSERT_TRUE(loadconfig()) << c.value.toStdString();
        EXPECT_EQ(stato().dir_floppy, c.expected) << c.value.toStdString();
        EXPECT_EQ(stato().dir_sorgente, c.expected + "/media") << c.value.toStdString();
    }
}

TEST_F(Settings, FloppyFolderIsASetting) {
    QStringList lines = completeLines(root());
    lines.insert(lines.indexOf("[Setup]") + 1, "floppy=" + temp.file("drive") + "/");
    lines[1] = "dir=a:\\media";
    writeSettings(lines);
    ASSERT_TRUE(loadconfig());
    EXPECT_EQ(stato().dir_floppy, temp.file("drive"));
    EXPECT_EQ(stato().dir_sorgente, temp.file("drive/media"));
}

TEST_F(Settings, ValuesAreCutTo79Characters) {
    const QString longName = root() + "/" + QString(100, 'm') + ".mid";
    writeSettings(withLine("Suoni", "agenda", "agenda=" + longName));
    ASSERT_TRUE(loadconfig());
    EXPECT_EQ(stato().suono_agenda, longName.left(79));
}

TEST_F(Settings, KeyNamesAndTheFileNameIgnoreCase) {
    QStringList lines = completeLines(root());
    for (QString& line : lines)
        line = line.contains('=') ? line.section('=', 0, 0).toUpper() + "=" + line.section('=', 1)
                                  : line.toLower();
    temp.write("config/vestaro/VTR9.INI", (lines.join("\r\n") + "\r\n").toUtf8());
    ASSERT_TRUE(loadconfig());
    EXPECT_EQ(stato().comm_speed, 9600.0);
    EXPECT_EQ(stato().comm_at, "AT");
}

TEST_F(Settings, AFolderNamedAsTheFileDoesNotHideTheFileInAnotherCase) {
    // Regression: a folder "Vtr9.ini" beside "VTR9.INI" ended the program as a missing file.
    test::ScriptedMessages messages;
    QDir().mkpath(settingsFile());
    temp.write("config/vestaro/VTR9.INI", (completeLines(root()).join("\r\n") + "\r\n").toUtf8());
    ASSERT_TRUE(loadconfig());
    EXPECT_EQ(stato().comm_at, "AT");
}

TEST_F(Settings, WindowStateIsWrittenInPlace) {
    writeCompleteSettings();
    const QByteArray before = settingsBytes();
    stato().stato_finestra = 0;
    salva_stato_finestra();
    QByteArray expected = before;
    expected.replace("desk=2\r\n", "desk=0\r\n");
    EXPECT_EQ(settingsBytes(), expected);
}

// A value longer than the reader keeps was written whole, then came back cut without a word.
TEST_F(Settings, ValueTooLongToReadBackIsRefusedWithAMessage) {
    writeCompleteSettings();
    const QByteArray before = settingsBytes();
    test::ScriptedMessages messages;
    test::ScriptedSound sounds;
    const QString longName = QString(96, 'm') + ".mid";

    EXPECT_FALSE(scrivi_impostazione("Suoni", "agenda", longName));

    EXPECT_EQ(settingsBytes(), before);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text,
              "L'impostazione [Suoni] agenda non è stata registrata.\n"
              "Valore non ammesso per [Suoni] agenda: è lungo 100 caratteri, al massimo se ne possono "
              "registrare 79\nResta in vigore il valore precedente.");
    EXPECT_EQ(messages.last().style, msg::Exclamation);

    const QString fits = QString(75, 'm') + ".mid";
    EXPECT_TRUE(scrivi_impostazione("Suoni", "agenda", fits));
    EXPECT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(profileString(settingsFile(), "Suoni", "agenda"), fits);
}

}  // namespace
}  // namespace vestaro
