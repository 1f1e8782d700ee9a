#include "app/frm_pass.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include "app/codice_accesso.h"
#include "app/codifica.h"
#include "app/floppy.h"
#include "app/pictures.h"
#include "app/ripristino.h"
#include "app/settings.h"
#include "app/shared_state.h"
#include "app/tests/settings_fixture.h"
#include "platform/runtime/access_code.h"
#include "platform/runtime/ini.h"
#include "tests/support/access_code_rounds.h"
#include "tests/support/application.h"
#include "tests/support/floppy_disks.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/scripted_sound.h"
#include "tests/support/seen_colours.h"
#include "tools/setup/install.h"

namespace vestaro {
namespace {

const QString kWrong = "Il Codice d'accesso digitato non è corretto.\nRiprovare";
const QString kLength = "Il Codice d'accesso deve avere la lunghezza di 6 caratteri.\nRiprovare";
const QString kDenied = "Sono stati digitati 3 Codici d'accesso errati.\nIl permesso di accesso è NEGATO.";
const QString kNoDatabase =
    "Non è presente il Database di Lavoro nel sistema.\nOccorre effettuare il ripristino del Database da "
    "floppy.";

// A loaded installation with the code "abcdef" stored, a working database of one table, and the
// access window open.
class AccessWindow : public test::SettingsHome {
protected:
    void SetUp() override {
        SettingsHome::SetUp();
        test::application();
        writeCompleteSettings();
        ASSERT_TRUE(loadconfig());
        storePass(hashAccessCode("abcdef"));
        temp.write("inst/dbase/homebil.dbf", "x");
        setCaricaFloppy([this](const QString& folder) {
            loads.append(folder);
            if (!restoreSucceeds) return false;
            QFile(folder + "/piano.dbf").open(QIODevice::WriteOnly);
            stato().data_salvataggio = "07/06/26";
            return true;
        });
    }
    void TearDown() override {
        setCaricaFloppy({});
        window.reset();
        SettingsHome::TearDown();
    }

    void storePass(const QString& stored) const {
        writeProfileString(settingsFile(), "Setup", "pass", stored);
    }
    QString storedPass() const { return profileString(file_impostazioni(), "Setup", "pass"); }

    // A hash in the form stored before the count was part of it: 60,000 rounds.
    static QString earlierHash(const QString& code) {
        test::AccessCodeRounds rounds(kLegacyAccessCodeIterations);
        return "PB2$" + hashAccessCode(code).section('$', 2);
    }

    // Moves the Windows folder so deep that the settings file still reads but no temporary file fits
    // beside it, so no write can replace it: a read-only file would not stop a test run as root.
    void makeSettingsUnwritable() {
        const QByteArray bytes = settingsBytes();
        const QString tail = "/vestaro/Vtr9.ini";
        // PATH_MAX is 4096 with the final NUL; the replacement's temporary name adds 7 characters.
        const int folderLength = 4092 - int(tail.size());
        QString deep = temp.file("d");
        for (int left = folderLength - int(deep.size()); left > 1; left = folderLength - int(deep.size()))
            deep += "/" + QString(std::min(200, left - 1), 'd');
        ASSERT_TRUE(QDir().mkpath(deep + "/vestaro"));
        QFile file(deep + tail);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
        file.close();
        qputenv("XDG_CONFIG_HOME", deep.toUtf8());
        ASSERT_EQ(file_impostazioni(), deep + tail);
        ASSERT_THROW(writeProfileString(file_impostazioni(), "Setup", "intro", "1"), IniError);
    }

    frm_pass& open() {
        window = std::make_unique<frm_pass>();
        window->show();
        granted = 0;
        QObject::connect(window.get(), &frm_pass::accessoConsentito, [this] { ++granted; });
        return *window;
    }
    void type(const QString& code) {
        window->txt_pass->setText(code);
        window->cmd_ok->click();
    }
    bool accepted() const { return granted == 1 && !window->isVisible(); }

    test::AccessCodeRounds quick;
    test::ScriptedMessages messages;
    test::ScriptedSound sounds;
    std::unique_ptr<frm_pass> window;
    int granted = 0;    // accessoConsentito signals of the window open
    QStringList loads;  // folders restored into
    bool restoreSucceeds = true;
};

TEST_F(AccessWindow, ThreeWrongCodesOfSixCharactersEndTheProgram) {
    open();
    for (const QString code : {"zzzzzz", "abcdeg"}) {
        type(code);
        EXPECT_FALSE(ended.has_value());
        EXPECT_EQ(messages.last().text, kWrong);
        EXPECT_EQ(messages.last().style, msg::Exclamation);
        EXPECT_EQ(messages.last().title, "Codice d'accesso a VESTARO R7");
        EXPECT_EQ(window->txt_pass->text(), "");
    }
    EXPECT_EQ(sounds.played.back(), root() + "/suoni/MsgInfo.Wav");
    type("123456");
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(messages.last().text, kDenied);
    EXPECT_EQ(messages.last().title, "Applicazione terminata");
    EXPECT_EQ(sounds.played.back(), root() + "/suoni/Soundba.Wav");
    EXPECT_EQ(granted, 0);
}

TEST_F(AccessWindow, CodesOfOtherLengthsNeverCount) {
    open();
    type("zzzzzz");
    type("zzzzzz");
    for (const QString code : {"abcde", "", "a", "abcde", "xyzwv"}) {
        type(code);
        EXPECT_EQ(messages.last().text, kLength) << code.toStdString();
    }
    EXPECT_FALSE(ended.has_value());
    EXPECT_EQ(window->tentativi_errati, 2);
    type("abcdef");
    EXPECT_TRUE(accepted());
}

TEST_F(AccessWindow, EnterInTheCodeBoxActsAsOk) {
    open();
    window->txt_pass->setText("abcdef");
    emit window->txt_pass->returnPressed();
    EXPECT_TRUE(accepted());
}

TEST_F(AccessWindow, CodeTypedInUpperCaseIsAcceptedAndTheStoredHashChanges) {
    const QString before = storedPass();
    open();
    type("AbCDEF");
    ASSERT_TRUE(accepted());
    EXPECT_TRUE(messages.shown().empty());
    const QString after = storedPass();
    EXPECT_NE(after, before);
    EXPECT_TRUE(isHashedAccessCode(after));
    EXPECT_TRUE(verifyAccessCode("abcdef", after));
}

TEST_F(AccessWindow, OldScrambledCodeIsAcceptedOnceAndReplacedByAHash) {
    const QString old = codifica_con_seme("Orbitable", "abcdef", 42);
    storePass(old);
    open();
    type("abcdef");
    ASSERT_TRUE(accepted());
    const QString stored = storedPass();
    EXPECT_TRUE(isHashedAccessCode(stored));
    EXPECT_FALSE(stored.contains(old));
    EXPECT_FALSE(settingsBytes().contains(old.toLatin1()));

    open();
    type("abcdef");
    EXPECT_TRUE(accepted());
    EXPECT_NE(storedPass(), stored);
}

// A hash of 60,000 rounds, found offline in hours, stayed in the settings for ever.
TEST_F(AccessWindow, HashOfTheEarlierCountIsAcceptedAndRewrittenWithTheFullCount) {
    const QString earlier = earlierHash("abcdef");
    ASSERT_EQ(accessCodeHashRounds(earlier), 60000);
    storePass(earlier);
    test::AccessCodeRounds full(kAccessCodeIterations);
    open();
    type("ABCdef");
    ASSERT_TRUE(accepted());
    EXPECT_TRUE(messages.shown().empty());
    const QString stored = storedPass();
    EXPECT_EQ(stored.section('$', 1, 1), "600000");
    EXPECT_EQ(accessCodeHashRounds(stored), kAccessCodeIterations);
    EXPECT_TRUE(verifyAccessCode("abcdef", stored));
}

TEST_F(AccessWindow, NewCodeIsStoredWithTheFullCount) {
    test::AccessCodeRounds full(kAccessCodeIterations);
    EXPECT_TRUE(salva_codice_accesso("Nuovo7"));
    EXPECT_EQ(accessCodeHashRounds(storedPass()), kAccessCodeIterations);
    EXPECT_TRUE(codice_corrisponde("nuovo7", storedPass()));
    EXPECT_TRUE(messages.shown().empty());
}

// A rewrite that failed kept an old scrambled value or a weaker hash for ever without a word.
TEST_F(AccessWindow, FailedRewriteIsToldAndTheCodeStillOpensTheProgram) {
    const QString weaker = QString::fromUtf8(
        "Resta in vigore il Codice registrato prima, in una forma meno protetta: controllare che il file si "
        "possa scrivere.");
    const QString same = "Resta in vigore il Codice registrato prima.";
    const QString earlier = earlierHash("abcdef");
    // The stored form, the rounds a login would store now, the last line of the message.
    const struct {
        QString before;
        int rounds;
        QString last;
    } cases[] = {
        {codifica_con_seme("Orbitable", "abcdef", 42), kAccessCodeIterations, weaker},
        {earlier, kAccessCodeIterations, weaker},
        {hashAccessCode("abcdef"), accessCodeIterations(), same},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before.toStdString());
        test::AccessCodeRounds rounds(c.rounds);
        qputenv("XDG_CONFIG_HOME", temp.file("config").toUtf8());
        storePass(c.before);
        makeSettingsUnwritable();
        messages.clear();
        open();
        type("abcdef");
        EXPECT_TRUE(accepted());
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.last().text,
                  "Il Codice d'accesso non è stato registrato nel file delle impostazioni.\n"
                  "Impossibile scrivere il file delle impostazioni " +
                      QDir::toNativeSeparators(file_impostazioni()) + "\n" + c.last);
        EXPECT_EQ(messages.last().style, msg::Exclamation);
        EXPECT_EQ(messages.last().title, "Codice d'accesso a VESTARO R7");
        EXPECT_EQ(storedPass(), c.before);
    }
}

TEST_F(AccessWindow, OldScrambledCodeReadsWithTheKeyOfTheSettings) {
    writeProfileString(settingsFile(), "Setup", "chiave", "Zanzibar");
    ASSERT_TRUE(loadconfig());
    storePass(codifica_con_seme("Zanzibar", "abcdef", 200));
    open();
    type("abcdef");
    EXPECT_TRUE(accepted());
}

TEST_F(AccessWindow, EmptyStoredCodeAcceptsNone) {
    storePass("");
    open();
    type("abcdef");
    EXPECT_EQ(messages.last().text, kWrong);
    type("");
    EXPECT_EQ(messages.last().text, kLength);
}

TEST_F(AccessWindow, CorrectCodeOnAnEmptyWorkingFolderKeepsTheWindowOpen) {
    QFile::remove(root() + "/dbase/homebil.dbf");
    const QString before = storedPass();
    open();
    type("abcdef");
    EXPECT_EQ(messages.last().text, kNoDatabase);
    EXPECT_EQ(messages.last().style, msg::OkOnly + msg::Question);
    EXPECT_EQ(messages.last().title, "Attenzione!");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(granted, 0);
    EXPECT_EQ(window->txt_pass->text(), "abcdef");
    EXPECT_NE(storedPass(), before);
    EXPECT_FALSE(ended.has_value());
}

TEST_F(AccessWindow, HistoryRestoreSwitchesTheRunToTheHistoryFolder) {
    temp.write("inst/storico_dati/vecchio.dbf", "old");
    open();
    window->Check1[0]->click();
    type("abcdef");
    ASSERT_TRUE(accepted());
    EXPECT_EQ(loads, QStringList{root() + "/storico_dati"});
    EXPECT_FALSE(QFile::exists(root() + "/storico_dati/vecchio.dbf"));
    EXPECT_EQ(stato().dir_dbase, root() + "/storico_dati");
    EXPECT_TRUE(stato().storico_attivo);
    EXPECT_EQ(messages.last().text, "Il DataBase storico è stato copiato correttamente");
    EXPECT_EQ(messages.last().title, "Ripristino Database Storico");
    EXPECT_EQ(sounds.played.back(), root() + "/suoni/Pausa.Wav");
}

TEST_F(AccessWindow, FailedHistoryRestoreKeepsTheWindowOpen) {
    restoreSucceeds = false;
    open();
    window->Check1[0]->click();
    type("abcdef");
    EXPECT_EQ(messages.last().text, "Non è stata ultimata la copia del DataBase storico");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(stato().dir_dbase, root() + "/dbase");
    EXPECT_FALSE(stato().storico_attivo);
}

TEST_F(AccessWindow, DecliningTheOverwriteLeavesTheWorkingDatabaseAndClearsTheBox) {
    for (const int declineAt : {1, 2}) {
        messages.clear();
        open();
        window->Check1[1]->click();
        messages.answer(declineAt == 1 ? msg::No : msg::Yes);
        if (declineAt == 2) messages.answer(msg::No);
        type("abcdef");
        EXPECT_EQ(messages.shown()[0].text,
                  "Il DataBase di Lavoro è già presente nel sistema.\nOccorre sovrascriverlo ?");
        EXPECT_EQ(messages.shown()[0].style, msg::YesNo + msg::Question);
        EXPECT_EQ(messages.shown().size(), size_t(declineAt));
        EXPECT_TRUE(loads.isEmpty());
        EXPECT_FALSE(window->Check1[1]->isChecked());
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(temp.read("inst/dbase/homebil.dbf"), "x");
    }
}

TEST_F(AccessWindow, WorkingRestoreOverTheOldDatabaseAfterTwoYes) {
    stato().storico_attivo = true;
    open();
    window->Check1[1]->click();
    messages.answer(msg::Yes).answer(msg::Yes);
    type("abcdef");
    ASSERT_TRUE(accepted());
    EXPECT_EQ(loads, QStringList{root() + "/dbase"});
    EXPECT_EQ(messages.shown()[1].text, "Avvio sovrascrittura del DataBase di Lavoro. Confermi ?");
    EXPECT_EQ(messages.last().text, "Il DataBase di Lavoro è stato copiato correttamente");
    EXPECT_EQ(messages.last().title, "Ripristino Database di Lavoro");
    EXPECT_FALSE(stato().storico_attivo);
}

TEST_F(AccessWindow, WorkingRestoreOnAnEmptyFolderAsksNothing) {
    QFile::remove(root() + "/dbase/homebil.dbf");
    restoreSucceeds = false;
    open();
    window->Check1[1]->click();
    type("abcdef");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text, "Problemi durante la copiatura del Database di Lavoro");
    EXPECT_EQ(sounds.played.back(), root() + "/suoni/Soundba.Wav");
    EXPECT_FALSE(window->Check1[1]->isChecked());

    restoreSucceeds = true;
    window->Check1[1]->click();
    type("abcdef");
    EXPECT_TRUE(accepted());
    EXPECT_TRUE(QFile::exists(root() + "/dbase/piano.dbf"));
}

// A left click at the middle of a widget, as the pointer gives it.
void click(QWidget* widget) {
    const QPointF at = QRectF(widget->rect()).center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
}

// Keys typed on the keyboard: each goes to the widget that has the focus then.
void typeKeys(const QString& text, int finalKey) {
    const auto key = [](int code, const QString& typed) {
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            // Once the key has closed the window, nothing has the focus to take its release.
            QWidget* focus = QApplication::focusWidget();
            if (!focus) return;
            QKeyEvent event(type, code, Qt::NoModifier, typed);
            QApplication::sendEvent(focus, &event);
        }
    };
    // Letters and digits: Qt's key code is the upper-case character.
    for (const QChar c : text) key(c.toUpper().unicode(), c);
    key(finalKey, QString());
}

TEST_F(AccessWindow, WorkingRestoreTakesOnlyTheDisksOfTheSeriesBegun) {
    // Regression: two saves of one day had alike labels, and the restore took disk 2 of the other.
    setCaricaFloppy({});
    test::DiskBox disks(temp.file("box"), stato().dir_floppy);
    // The morning's save on disks 1 and 2, the evening's on disks 3 and 4: a table on each disk.
    for (const auto& [state, first] : {std::pair{'m', 1}, std::pair{'e', 3}}) {
        temp.write("inst/dbase/homebil.dbf", QByteArray(900000, state));
        temp.write("inst/dbase/piano.dbf", QByteArray(900000, state));
        test::DiskScript script;
        script.expect("Prego inserire il disco floppy non protetto da scrittura",
                      [&disks, first = first] { disks.insert(first); });
        script.expect("Prego inserire un altro disco floppy formattato",
                      [&disks, first = first] { disks.insert(first + 1); });
        ASSERT_TRUE(salva_floppy(stato().dir_dbase, cartelle_floppy(), QDate(2026, 6, 7)).completo);
        disks.insert(0);
    }
    temp.write("inst/dbase/homebil.dbf", "damaged");

    open();
    click(window->Check1[1]);
    ASSERT_TRUE(window->Check1[1]->isChecked());
    const QStringList expected{
        "Il DataBase di Lavoro è già presente nel sistema.\nOccorre sovrascriverlo ?",
        "Avvio sovrascrittura del DataBase di Lavoro. Confermi ?",
        "Inserire il primo disco floppy nel drive",
        "Il disco floppy inserito contiene il DataBase del salvataggio\neseguito in data: 07/06/26\nVuoi "
        "proseguire ?",
        "Inserire il disco floppy successivo",
        "disco floppy non in sequenza",
        "Inserire il disco floppy successivo",
        "Il DataBase di Lavoro è stato copiato correttamente",
    };
    test::DiskScript script;
    script.expect(expected[0], {}, msg::Yes);
    script.expect(expected[1], {}, msg::Yes);
    script.expect(expected[2], [&disks] { disks.insert(3); });
    script.expect(expected[3], {}, msg::Yes);
    script.expect(expected[4], [&disks] { disks.insert(2); });
    script.expect(expected[5]);
    script.expect(expected[6], [&disks] { disks.insert(4); });
    script.declineTheRest();
    // The user brings the window up and clicks into the code box.
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    click(window->txt_pass);
    window->txt_pass->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), window->txt_pass);
    typeKeys("abcdef", Qt::Key_Return);
    ASSERT_TRUE(accepted());
    EXPECT_EQ(script.texts(), expected);
    EXPECT_EQ(temp.read("inst/dbase/homebil.dbf"), QByteArray(900000, 'e'));
    EXPECT_EQ(temp.read("inst/dbase/piano.dbf"), QByteArray(900000, 'e'));
}

TEST_F(AccessWindow, RecoveryBoxesExcludeEachOther) {
    open();
    window->Check1[0]->click();
    window->Check1[1]->click();
    EXPECT_FALSE(window->Check1[0]->isChecked());
    EXPECT_TRUE(window->Check1[1]->isChecked());
    window->Check1[1]->click();
    EXPECT_FALSE(window->Check1[0]->isChecked());
    EXPECT_FALSE(window->Check1[1]->isChecked());
    window->Check1[0]->click();
    EXPECT_TRUE(window->Check1[0]->isChecked());
    EXPECT_FALSE(window->Check1[1]->isChecked());
}

TEST_F(AccessWindow, CancelEndsTheProgram) {
    open();
    window->cmd_annulla->click();
    EXPECT_TRUE(ended.has_value());
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(AccessWindow, StartSoundPlaysEvenWithTheSoundsOff) {
    stato().suoni_attivi = 0;
    open();
    EXPECT_EQ(sounds.played, QStringList{root() + "/suoni/Start.Wav"});
    type("abcde");
    EXPECT_EQ(sounds.played.size(), 1);
}

// Its messages came out white on light grey: the window's colours reached them.
TEST_F(AccessWindow, MessagesKeepThePlatformColoursAndTheWindowItsOwn) {
    const QPalette platform = QApplication::palette();
    open();
    window->activateWindow();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), window.get());

    const auto box = test::nextRealBox([this] { type("abc"); });
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->text, kLength);
    EXPECT_EQ(test::nameOf(box->colours.text), test::nameOf(platform.color(QPalette::WindowText)));
    EXPECT_EQ(test::nameOf(box->colours.background), test::nameOf(platform.color(QPalette::Window)));
    EXPECT_GE(box->colours.contrast, 4.5);
    EXPECT_EQ(box->transientParent, window->windowHandle());

    // The window keeps its white text on dark blue.
    QLabel* caption = nullptr;
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->text() == "Codice personale di accesso >") caption = label;
    ASSERT_NE(caption, nullptr);
    for (QWidget* text : {static_cast<QWidget*>(caption), static_cast<QWidget*>(window->Check1[0])}) {
        SCOPED_TRACE(text->metaObject()->className());
        const test::SeenColours own = test::seenColours(*window, *text);
        EXPECT_EQ(test::nameOf(own.text), "#ffffff");
        EXPECT_EQ(test::nameOf(own.background), "#20334f");
        EXPECT_GE(own.contrast, 4.5);
    }
}

TEST_F(AccessWindow, CodeBoxTakesSixCharactersShownAsX) {
    open();
    EXPECT_EQ(window->txt_pass->maxLength(), 6);
    EXPECT_EQ(window->txt_pass->echoMode(), QLineEdit::Password);
    EXPECT_EQ(window->windowTitle(), "Accesso a Vestaro R7");
}

}  // namespace
}  // namespace vestaro

namespace vestaro {
namespace {

// An installation made by the setup code, with the code "Casa42".
class AfterSetup : public test::SettingsHome {
protected:
    test::AccessCodeRounds quick;

    void SetUp() override {
        SettingsHome::SetUp();
        test::application();
        setup::Options options;
        options.root = root();
        options.configDir = windowsFolder();
        options.accessCode = []() -> std::optional<QString> { return QString("Casa42"); };
        ASSERT_EQ(setup::install(options).status, setup::Result::Status::Installed);
    }
};

TEST_F(AfterSetup, TheInstallationsSettingsLoadAndItsCodeOpensTheProgram) {
    test::ScriptedMessages messages;
    test::ScriptedSound sounds;
    ASSERT_TRUE(loadconfig());
    EXPECT_EQ(stato().dir_root, root());
    EXPECT_EQ(stato().setup_qset.right(1), "*");
    EXPECT_EQ(stato().dir_floppy, root() + "/floppy");
    EXPECT_EQ(stato().chiave_codifica, kChiaveCodifica);

    frm_pass window;
    int granted = 0;
    QObject::connect(&window, &frm_pass::accessoConsentito, [&] { ++granted; });
    window.show();
    window.txt_pass->setText("CASA42");
    window.cmd_ok->click();
    EXPECT_EQ(granted, 1);
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(sounds.played.first(), root() + "/suoni/Start.Wav");
}

// The ".dib" pictures were read as bitmaps without a file header and came out empty.
TEST_F(AfterSetup, PicturesAreReadByTheirContentWhateverTheirSuffix) {
    test::ScriptedMessages messages;
    test::ScriptedSound sounds;
    ASSERT_TRUE(loadconfig());
    for (const char* name : {"vtr9.dib", "DESK.DIB", "Help.ico", "help.ICO", "rubrica.bmp"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(carica_immagine(stato().dir_picture + "/" + QString(name)).isNull());
    }
    EXPECT_TRUE(carica_immagine(stato().dir_picture + "/nessuna.dib").isNull());

    frm_pass window;
    const auto* background = window.findChild<QLabel*>("sfondo");
    ASSERT_NE(background, nullptr);
    EXPECT_FALSE(background->pixmap().isNull());
}

}  // namespace
}  // namespace vestaro
