#include "app/frm_setloc.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "app/Inizio.h"
#include "app/MainMDI.h"
#include "app/frmfile.h"
#include "app/settings.h"
#include "app/shared_state.h"
#include "app/table_handles.h"
#include "app/tests/settings_fixture.h"
#include "platform/runtime/ini.h"
#include "tests/support/application.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/scripted_sound.h"
#include "tests/support/user_input.h"

namespace vestaro::test {
namespace {

// The sounds-and-pictures dialog opened from the configuration window, over a complete settings
// file; a folder of music and pictures to choose from.
class SetLoc : public SettingsHome {
protected:
    void SetUp() override {
        SettingsHome::SetUp();
        application();
        writeCompleteSettings();
        ASSERT_TRUE(loadconfig());
        for (const char* name : {"media/Valzer.WAV", "media/rondo.wav", "media/note.txt", "media/Agenda.bmp"})
            temp.write(name, "x");
        QDir().mkpath(temp.file("media/altro"));
        before = settingsBytes();
        configuration = new Inizio;
    }
    void TearDown() override {
        delete dialog.data();
        delete configuration.data();
        chiudi_db();
        SettingsHome::TearDown();
    }

    // The configuration window's button of a row: the dialog opens for that area.
    void openRow(int row) {
        configuration->cmd_change[size_t(row)]->click();
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<frm_setloc*>(top); found && found->isVisible()) dialog = found;
        ASSERT_NE(dialog, nullptr);
    }
    // Runs the file chooser that the button opens, acting on it through the given steps.
    void choose(QPushButton* button, const std::function<void(frmfile&)>& steps) {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* chooser = qobject_cast<frmfile*>(QApplication::activeModalWidget());
            ASSERT_NE(chooser, nullptr);
            ran = true;
            steps(*chooser);
        });
        button->click();
        EXPECT_TRUE(ran);
    }
    static void pick(frmfile& chooser, const QString& name) {
        const QList<QListWidgetItem*> found = chooser.File1->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        chooser.File1->setCurrentItem(found.first());
        chooser.File1_Click();
    }

    ScriptedMessages messages;
    ScriptedSound sounds;
    QByteArray before;
    QPointer<Inizio> configuration;
    QPointer<frm_setloc> dialog;
};

TEST(SetLocPaths, LongPathsShowTheirLast20CharactersInLowerCase) {
    const QString twenty = "/Musica/Preludio.WAV";
    ASSERT_EQ(twenty.size(), 20);
    const struct {
        QString path;
        QString shown;
    } cases[] = {
        {"", ""},
        {twenty, "/musica/preludio.wav"},
        // One separator, the system's: "...\\" before a "/" path mixed them.
        {"a" + twenty, ".../musica/preludio.wav"},
        {"/home/Anna/Vestaro/Immagini/Rubrica.BMP", ".../immagini/rubrica.bmp"},
        {"C:\\Vestaro\\Suoni\\Valzer.wav", ".../aro/suoni/valzer.wav"},
        {"Media\\Music/Valzer.wav", ".../dia/music/valzer.wav"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(frm_setloc::percorso_breve(c.path), c.shown) << c.path.toStdString();
    EXPECT_EQ(frm_setloc::search_path("/home/anna/a.wav"), "/home/anna");
    EXPECT_EQ(frm_setloc::search_path("a.wav"), "");
}

TEST_F(SetLoc, LettersHaveMusicOnlyAndWriteNoPicture) {
    openRow(1);
    EXPECT_EQ(dialog->windowTitle(), "Suoni & immagini di: Posta");
    EXPECT_FALSE(dialog->fra_imm->isEnabled());
    // No music yet: the music frame is disabled too.
    EXPECT_FALSE(dialog->fra_suoni->isEnabled());
    EXPECT_FALSE(configuration->isEnabled());
    EXPECT_TRUE(stato().da_config);

    stato().suono_scelto = temp.file("media/rondo.wav");
    dialog->cmd_ok->click();
    QByteArray expected = before;
    expected.replace("editor=\r\n", ("editor=" + temp.file("media/rondo.wav") + "\r\n").toUtf8());
    EXPECT_EQ(settingsBytes(), expected);
    EXPECT_EQ(stato().suono_editor, temp.file("media/rondo.wav"));
    EXPECT_EQ(configuration->PathSnd[1]->text(), "rondo.wav");
    EXPECT_TRUE(configuration->isEnabled());
    EXPECT_TRUE(dialog.isNull() || dialog->isHidden());
}

TEST_F(SetLoc, FilesChosenInTheChooserAreWrittenToTheAreasKeys) {
    stato().suono_agenda = temp.file("media/Valzer.WAV");
    stato().immagine_agenda = temp.file("media/Agenda.bmp");
    openRow(2);
    EXPECT_EQ(dialog->windowTitle(), "Suoni & immagini di: Agenda");
    EXPECT_EQ(dialog->pnl_suono->text(), ".../" + temp.file("media/valzer.wav").toLower().right(20));

    choose(dialog->cmd_suono, [this](frmfile& chooser) {
        EXPECT_EQ(chooser.windowTitle(), "Scelta suono");
        EXPECT_EQ(chooser.size(), QSize(366, 240));
        // The music path in lower case, the folder's files of the pattern in any case.
        EXPECT_EQ(chooser.pnl_file->text(), "File: " + temp.file("media/Valzer.WAV").toLower());
        EXPECT_EQ(chooser.cartella(), temp.file("media"));
        EXPECT_EQ(chooser.File1->count(), 2);
        EXPECT_TRUE(chooser.img_imm->isHidden());
        pick(chooser, "rondo.wav");
        EXPECT_EQ(chooser.pnl_file->text(), "File: " + temp.file("media/rondo.wav"));
        clickOn(chooser.cmd_prova);
        chooser.cmd_ok->click();
    });
    EXPECT_EQ(sounds.played.back(), temp.file("media/rondo.wav"));
    EXPECT_EQ(stato().suono_scelto, temp.file("media/rondo.wav"));

    choose(dialog->cmd_imm, [this](frmfile& chooser) {
        EXPECT_EQ(chooser.windowTitle(), "Scelta immagine");
        EXPECT_EQ(chooser.width(), 508);
        // The picture path as stored, its file selected.
        EXPECT_EQ(chooser.pnl_file->text(), "File: " + temp.file("media/Agenda.bmp"));
        ASSERT_NE(chooser.File1->currentItem(), nullptr);
        EXPECT_EQ(chooser.File1->currentItem()->text(), "Agenda.bmp");
        EXPECT_TRUE(chooser.cmd_prova->isHidden());
        EXPECT_TRUE(chooser.opt_ante->isChecked());
        // No file chosen: the folder followed by a separator.
        chooser.File1->clearSelection();
        chooser.cmd_ok->click();
    });
    EXPECT_EQ(stato().immagine_scelta, temp.file("media") + "/");

    dialog->cmd_ok->click();
    EXPECT_EQ(profileString(settingsFile(), "Suoni", "agenda"), temp.file("media/rondo.wav"));
    EXPECT_EQ(profileString(settingsFile(), "Image", "agenda"), temp.file("media") + "/");
    EXPECT_EQ(stato().suono_agenda, temp.file("media/rondo.wav"));
    EXPECT_EQ(configuration->PathSnd[2]->text(), "rondo.wav");
    EXPECT_EQ(configuration->PathImg[2]->text(), "");
}

TEST_F(SetLoc, CancelGivesTheConfigurationBackAndKeepsTheMainWindowDisabled) {
    ServiziPrincipali services;
    services.loadconfig = [] { return true; };
    services.salva_stato_finestra = {};
    services.file_impostazioni = {};
    MainMDI main(services);
    ASSERT_TRUE(main.Load());
    delete configuration.data();
    configuration = new Inizio;
    EXPECT_FALSE(main.isEnabled());
    openRow(0);
    stato().suono_scelto = temp.file("media/rondo.wav");
    dialog->cmd_annulla->click();
    EXPECT_TRUE(configuration->isEnabled());
    EXPECT_FALSE(main.isEnabled());
    EXPECT_EQ(settingsBytes(), before);
    EXPECT_EQ(stato().suono_rubrica, root() + "/mus/r.mid");
    delete configuration.data();
}

TEST_F(SetLoc, APathWithALineBreakWritesNothingAndKeepsTheDialog) {
    openRow(4);
    stato().suono_scelto = temp.file("media/a\nb.wav");
    dialog->cmd_ok->click();
    EXPECT_EQ(messages.last().title, "Attenzione!");
    EXPECT_TRUE(messages.last().text.startsWith("Le impostazioni non sono state registrate.\n"));
    EXPECT_EQ(settingsBytes(), before);
    EXPECT_TRUE(stato().suono_bilancio.isEmpty());
    EXPECT_FALSE(dialog->isHidden());
    EXPECT_FALSE(configuration->isEnabled());
}

TEST_F(SetLoc, AFileStripWiderThanTheChooserLosesItsMiddleAndIsReadWholeInItsHint) {
    stato().suoni_attivi = 1;
    const QString deep = temp.file("media/Raccolta di musiche per le serate in famiglia/Valzer lento.wav");
    frmfile chooser(frmfile::Modo::Suono);
    chooser.show();
    chooser.prepara(deep, deep, {"*.wav"});
    const QString whole = "File: " + deep;
    // The strip's text in its font fits the room inside its frame.
    EXPECT_LE(chooser.pnl_file->fontMetrics().horizontalAdvance(chooser.pnl_file->text()),
              chooser.pnl_file->contentsRect().width());
    EXPECT_TRUE(chooser.pnl_file->text().startsWith("File: /"));
    EXPECT_TRUE(chooser.pnl_file->text().endsWith("Valzer lento.wav"));
    EXPECT_EQ(chooser.pnl_file->toolTip(), whole);
    clickOn(chooser.cmd_prova);
    EXPECT_EQ(sounds.played.back(), deep) << "the trial plays the whole path, not the shortened text";

    // A stored path with "\\" is shown with one separator.
    chooser.prepara("c:\\suoni\\valzer.wav", "", {"*.wav"});
    EXPECT_EQ(chooser.pnl_file->text(), "File: c:/suoni/valzer.wav");
}

TEST_F(SetLoc, ADriveThatCannotBeReadGivesTheMessageAndGoesBack) {
    stato().dir_floppy = temp.file("nessun_floppy");
    frmfile chooser(frmfile::Modo::Immagine);
    chooser.prepara("", temp.file("media/Agenda.bmp"), {"*.bmp"});
    const int before = chooser.Drive1->currentIndex();
    ASSERT_EQ(chooser.Drive1->itemText(0), "a: [floppy]");
    chooser.Drive1->setCurrentIndex(0);
    chooser.Drive1_Change();
    EXPECT_EQ(messages.last().text, "Errore68:Periferica non disponibile.");
    EXPECT_EQ(messages.last().style, msg::Critical);
    EXPECT_EQ(messages.last().title, "errore di unità/direttori");
    EXPECT_EQ(chooser.Drive1->currentIndex(), before);
    EXPECT_EQ(chooser.cartella(), temp.file("media"));
}

}  // namespace
}  // namespace vestaro::test
