/*
 * Exercises the music panel together with its source dialog and the media error texts, against
 * recording devices that play nothing. A choice in the dialog fills the panel's track list and
 * sets the shared folder and device type; Play then opens a track on the device, and finish()
 * stands for the end of a track, to which the panel answers with the next track, the same one, or
 * none. Tests therefore choose a source first, then set the ribbons, then play. Sound effects go
 * through a separate recorder, where an empty name means silence.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

#include "app/MusicPanel.h"
#include "app/families/menu_musica.h"
#include "app/frm_fileRadio.h"
#include "app/mci_errors.h"
#include "tests/support/frame_fixture.h"

namespace vestaro::test {
namespace {

// The main window's music panel over a folder of three wave tracks (their extensions in three
// spellings), a MIDI track and a hidden wave file.
class MusicPanelTest : public Frame {
protected:
    void SetUp() override {
        Frame::SetUp();
        for (const char* name : {"Uno.wav", "due.WAV", "Tre.Wav", "Quattro.mid", ".nascosto.wav"})
            tracks.write(name, "RIFF");
        panel = window->musicPanel();
    }

    // The music-source dialog's OK with an option and a folder; true when the dialog closed.
    bool choose(int option, const QString& folder) {
        // The dialog is never executed: its handlers are called directly and result() is read
        // afterwards. It stays at Rejected until the dialog accepts, so false means that OK left
        // the dialog open.
        frm_fileRadio dialog(*panel);
        dialog.opt_tipo(option)->click();
        EXPECT_TRUE(dialog.Dir1()->setPath(folder));
        dialog.cmd_ok_Click();
        return dialog.result() == QDialog::Accepted;
    }

    QStringList listed() const {
        QStringList names;
        for (int i = 0; i < panel->cmb_filewav()->count(); ++i)
            names.append(panel->cmb_filewav()->itemText(i));
        return names;
    }

    // The file suona_musica opens for a listed track.
    QString fileOf(const QString& track, const QString& extension = ".wav") const {
        // The panel is expected to ask for the lower-case extension whatever the file's own
        // spelling: the track from due.WAV is opened as due.wav.
        return tracks.file(track + extension);
    }

    TempFolder tracks;
    MusicPanel* panel = nullptr;
};

TEST_F(MusicPanelTest, WaveFolderListsItsTracksWhateverTheCaseOfTheirExtension) {
    ASSERT_TRUE(choose(frm_fileRadio::kWav, tracks.path()));
    QStringList names = listed();
    EXPECT_EQ(names.size(), 3);
    // The order of the list is not fixed by this test, so it is sorted first. The sort is
    // case-sensitive, which puts due after Tre and Uno.
    names.sort();
    EXPECT_EQ(names, (QStringList{"Tre", "Uno", "due"}));
    EXPECT_EQ(panel->Lab_audio()->text(), "Wav");
    EXPECT_EQ(stato().tipo_musica, "WaveAudio");
    EXPECT_EQ(stato().dir_musica, tracks.path());
    EXPECT_EQ(panel->cmb_filewav()->currentIndex(), 0);
    EXPECT_TRUE(panel->cmd_suo(MusicPanel::kPlay)->isEnabled());
    EXPECT_FALSE(panel->cmd_suo(MusicPanel::kStop)->isEnabled());
    EXPECT_TRUE(panel->rib_seq()->isEnabled());
    EXPECT_TRUE(panel->rib_loop()->isEnabled());

    ASSERT_TRUE(choose(frm_fileRadio::kMidi, tracks.path()));
    EXPECT_EQ(listed(), QStringList{"Quattro"});
    EXPECT_EQ(stato().tipo_musica, "Sequencer");
    EXPECT_EQ(panel->Lab_audio()->text(), "Midi");
}

// Play opens the first track and each of the three ends opens one more, four in all. The third end
// comes on the last track, so the fourth name is the first again, and the combo box has to follow
// back to index 0.
TEST_F(MusicPanelTest, SequenceWrapsFromTheLastTrackToTheFirst) {
    ASSERT_TRUE(choose(frm_fileRadio::kWav, tracks.path()));
    const QStringList names = listed();
    panel->rib_seq()->click();
    panel->cmd_suo(MusicPanel::kPlay)->click();
    EXPECT_EQ(music.deviceType(), "WaveAudio");
    EXPECT_EQ(music.mode(), MediaDevice::kPlaying);
    for (int i = 0; i < 3; ++i) music.finish();
    EXPECT_EQ(music.opened,
              (QStringList{fileOf(names[0]), fileOf(names[1]), fileOf(names[2]), fileOf(names[0])}));
    EXPECT_EQ(panel->cmb_filewav()->currentIndex(), 0);
    EXPECT_EQ(music.mode(), MediaDevice::kPlaying);
}

TEST_F(MusicPanelTest, LoopRepeatsTheTrackAndNeverRunsWithTheSequence) {
    ASSERT_TRUE(choose(frm_fileRadio::kWav, tracks.path()));
    panel->cmb_filewav()->setCurrentIndex(1);
    const QString second = fileOf(listed()[1]);
    panel->rib_seq()->click();
    // Cleared here so that the one entry checked below comes from the loop ribbon switching the
    // sequence off, and not from an earlier click.
    sounds.played.clear();
    panel->rib_loop()->click();
    EXPECT_FALSE(panel->rib_seq()->isChecked());
    // The sequence going off silences the effects player.
    EXPECT_EQ(sounds.played, QStringList{""});

    panel->cmd_suo(MusicPanel::kPlay)->click();
    music.finish();
    music.finish();
    // One opening from Play and one after each of the two ends. The device is opened anew for
    // every repeat, always with the track at index 1.
    EXPECT_EQ(music.opened, (QStringList{second, second, second}));

    panel->rib_seq()->click();
    EXPECT_FALSE(panel->rib_loop()->isChecked());
}

// With neither ribbon pressed the end of a track opens nothing more: the count stays at one and
// Play becomes available again. While the track plays, the source button and the list are locked
// so that the track can't be changed under it.
TEST_F(MusicPanelTest, WithoutRibbonsATrackEndsAndThePanelWaits) {
    ASSERT_TRUE(choose(frm_fileRadio::kWav, tracks.path()));
    panel->cmd_suo(MusicPanel::kPlay)->click();
    EXPECT_FALSE(panel->cmd_suo(MusicPanel::kSource)->isEnabled());
    EXPECT_FALSE(panel->cmb_filewav()->isEnabled());
    music.finish();
    EXPECT_EQ(music.opened.size(), 1);
    EXPECT_TRUE(panel->cmd_suo(MusicPanel::kPlay)->isEnabled());
}

// Stop has to undo what Play did: the ribbon is released, source and list are unlocked, and Stop
// disables itself. The Play button is the exception and keeps the picture it got when it was
// pressed.
TEST_F(MusicPanelTest, StopShowsItsOffPictureAndNoNoticeFollows) {
    ASSERT_TRUE(choose(frm_fileRadio::kWav, tracks.path()));
    PictureButton* stop = panel->cmd_suo(MusicPanel::kStop);
    PictureButton* play = panel->cmd_suo(MusicPanel::kPlay);
    EXPECT_EQ(stop->picture(), "Stop_mus.bmp");
    panel->rib_seq()->click();
    play->click();
    EXPECT_EQ(stop->picture(), "Stop_on.bmp");
    EXPECT_EQ(play->picture(), "Play_muson.bmp");
    EXPECT_TRUE(stop->isEnabled());
    music.commands.clear();
    sounds.played.clear();

    stop->click();
    EXPECT_EQ(stop->picture(), "Stop_mus.bmp");
    EXPECT_EQ(play->picture(), "Play_muson.bmp");
    EXPECT_EQ(music.commands, (QStringList{"Stop", "Close"}));
    // The end notice must be off after Stop. Were it still on, closing the device could pass for
    // the end of a track and the sequence would start the next one.
    EXPECT_FALSE(music.notifies());
    EXPECT_EQ(sounds.played, QStringList{""});
    EXPECT_FALSE(panel->rib_seq()->isChecked());
    EXPECT_TRUE(panel->rib_seq()->isEnabled());
    EXPECT_TRUE(panel->rib_loop()->isEnabled());
    EXPECT_TRUE(play->isEnabled());
    EXPECT_TRUE(panel->cmd_suo(MusicPanel::kSource)->isEnabled());
    EXPECT_TRUE(panel->cmb_filewav()->isEnabled());
    EXPECT_FALSE(stop->isEnabled());
    EXPECT_EQ(panel->Lab_audio()->text(), "Wav");
}

TEST_F(MusicPanelTest, PlayWithSoundsOffChangesTheButtonsButPlaysNothing) {
    ASSERT_TRUE(choose(frm_fileRadio::kWav, tracks.path()));
    // The sound switch is read when Play is pressed. It holds back just the device commands; the
    // buttons go to their playing state all the same.
    stato().suoni_attivi = 0;
    panel->cmd_suo(MusicPanel::kPlay)->click();
    EXPECT_TRUE(music.commands.isEmpty());
    EXPECT_TRUE(panel->cmd_suo(MusicPanel::kStop)->isEnabled());
    EXPECT_FALSE(panel->cmd_suo(MusicPanel::kSource)->isEnabled());
    EXPECT_FALSE(panel->cmb_filewav()->isEnabled());
}

TEST_F(MusicPanelTest, FolderWithoutTracksOfTheTypeKeepsTheDialogOpen) {
    ASSERT_TRUE(choose(frm_fileRadio::kWav, tracks.path()));
    const QStringList before = listed();
    TempFolder onlyWaves;
    onlyWaves.write("Solo.wav", "RIFF");

    EXPECT_FALSE(choose(frm_fileRadio::kMidi, onlyWaves.path()));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text,
              "Nella cartella specificata non è presente alcun file del tipo specificato");
    EXPECT_EQ(messages.last().style, msg::Information);
    EXPECT_EQ(messages.last().title, "Attenzione");
    // The folder and the label have changed already; the list and the type have not.
    EXPECT_EQ(stato().dir_musica, onlyWaves.path());
    EXPECT_EQ(panel->Lab_audio()->text(), "Midi");
    EXPECT_EQ(listed(), before);
    EXPECT_EQ(stato().tipo_musica, "WaveAudio");
}

// Here the option's click alone closes the dialog, without OK, since a CD needs no folder. With no
// drive to open, the panel reports the device as busy and its label and list stay empty.
TEST_F(MusicPanelTest, AudioCdIsNeverThereAndItsChoiceSaysSo) {
    frm_fileRadio dialog(*panel);
    EXPECT_FALSE(panel->rib_seq()->isEnabled());
    dialog.opt_tipo(frm_fileRadio::kCd)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text, "Dispositivo Audio OCCUPATO");
    EXPECT_EQ(messages.last().style, msg::OkOnly);
    EXPECT_EQ(messages.last().title, "VESTARO R7");
    EXPECT_EQ(soundNames(), QStringList{"MsgInfo"});
    EXPECT_EQ(cd.deviceType(), "CDAudio");
    EXPECT_EQ(cd.mode(), MediaDevice::kNotOpen);
    EXPECT_EQ(panel->Lab_audio()->text(), "");
    EXPECT_EQ(panel->cmb_filewav()->count(), 0);
}

TEST_F(MusicPanelTest, AnAudioCdThatPlaysShowsItsSingleDisabledItem) {
    RecordingDevice drive;
    drive.setFileName("cdaudio");
    // Puts a working drive in place of the fixture's CD, which never opens. The devices are passed
    // as pointers and this one is local, so the last line of the test has to restore the others
    // before it goes out of scope.
    setMediaDevices(&music, &drive, &video);
    {
        frm_fileRadio dialog(*panel);
        dialog.opt_tipo(frm_fileRadio::kCd)->click();
    }
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(panel->Lab_audio()->text(), "Audio");
    EXPECT_EQ(listed(), QStringList{"Drive CD"});
    EXPECT_FALSE(panel->cmb_filewav()->isEnabled());
    EXPECT_FALSE(panel->cmd_suo(MusicPanel::kSource)->isEnabled());
    EXPECT_FALSE(panel->rib_seq()->isEnabled());

    panel->cmd_suo(MusicPanel::kStop)->click();
    EXPECT_EQ(drive.mode(), MediaDevice::kNotOpen);
    // Unlike with wave tracks, stopping a CD doesn't enable the sequence ribbon, as its list holds
    // a single item. Play then starts the drive again with no need to go back through the dialog.
    EXPECT_FALSE(panel->rib_seq()->isEnabled());
    panel->cmd_suo(MusicPanel::kPlay)->click();
    EXPECT_EQ(drive.mode(), MediaDevice::kPlaying);
    EXPECT_TRUE(messages.shown().empty());
    setMediaDevices(&music, &cd, &video);
}

TEST_F(MusicPanelTest, ElencaWavListsTheFolderAndSelectsTheGivenFile) {
    panel->elenca_wav(tracks.file("DUE.wav"));
    EXPECT_EQ(stato().dir_musica, tracks.path());
    EXPECT_EQ(stato().tipo_musica, "WaveAudio");
    EXPECT_EQ(panel->cmb_filewav()->count(), 3);
    EXPECT_EQ(panel->cmb_filewav()->currentText(), "due");
    panel->elenca_wav(tracks.file("Altro.wav"));
    EXPECT_EQ(panel->cmb_filewav()->currentIndex(), 0);
}

TEST_F(MusicPanelTest, SourceDialogOpensOnTheChosenFolderElseOnTheMediaMusic) {
    stato().dir_cd = tracks.path();
    // The fallback is the music folder inside dir_cd, so it must exist before the first dialog is
    // built. Once dir_musica is set it takes precedence, as the second dialog shows.
    QDir(tracks.path()).mkdir("music");
    {
        frm_fileRadio dialog(*panel);
        EXPECT_EQ(dialog.Dir1()->path(), tracks.file("music"));
        EXPECT_EQ(dialog.windowTitle(), "Sorgente dei Suoni");
    }
    stato().dir_musica = tracks.path();
    frm_fileRadio dialog(*panel);
    EXPECT_EQ(dialog.Dir1()->path(), tracks.path());
    EXPECT_FALSE(dialog.Drive1()->currentText().isEmpty());
}

// In the text that carries a number, a positive one keeps a blank in the place of the sign: 53
// gives ( 53) and -2 gives (-2). The other codes have a fixed text without it. A box given no
// title of its own shows the program's name.
TEST(MediaErrors, EachCodeGivesItsTextInAnUntitledExclamationBox) {
    application();
    const struct {
        int code;
        const char* text;
    } cases[] = {{53, "File mancante : Errore  ( 53)."},
                 {30257, "Codice del dispositivo non valido."},
                 {30263, "Il dispositivo non è aperto oppure è sconosciuto."},
                 {30266, "Errore nel caricamento del driver del dispositivo del supporto."},
                 {30274, "Azione non disponibile per questo dispositivo."},
                 {30304, "Nome di file non valido."},
                 {-2, "File mancante : Errore  (-2)."}};
    ScriptedMessages messages;
    for (const auto& c : cases) {
        messaggio_errore_mci(c.code);
        EXPECT_EQ(messages.last().text, QString::fromUtf8(c.text)) << c.code;
        EXPECT_EQ(messages.last().style, msg::Exclamation) << c.code;
        EXPECT_EQ(messages.last().title, "VESTARO R7") << c.code;
    }
}

}  // namespace
}  // namespace vestaro::test
