#pragma once

#include <QFrame>
#include <QString>
#include <QToolButton>
#include <array>

class QComboBox;
class QLabel;

namespace vestaro {

// A button that shows a picture of the pictures folder; a picture that cannot be loaded leaves the
// button as it was.
class PictureButton : public QToolButton {
    Q_OBJECT

public:
    explicit PictureButton(QWidget* parent = nullptr);
    // Loads dir_picture & file; false (and nothing changed) when it cannot be loaded.
    bool setPicture(const QString& file);
    // The file of the picture shown; empty while the button shows its own.
    QString picture() const { return picture_; }

private:
    QString picture_;
};

// The music panel of the main window's top strip (radio_set): the tracks of a folder, played on
// MMControl1 in sequence or in a loop, or an audio CD on MMControl2.
class MusicPanel : public QFrame {
    Q_OBJECT

public:
    // cmd_suo indexes.
    static constexpr int kPlay = 0;
    static constexpr int kSource = 1;
    static constexpr int kStop = 2;

    explicit MusicPanel(QWidget* parent = nullptr);

    PictureButton* cmd_suo(int index) const { return buttons_.at(index); }
    QComboBox* cmb_filewav() const { return tracks_; }
    QLabel* Lab_audio() const { return mode_; }
    QToolButton* rib_seq() const { return sequence_; }
    QToolButton* rib_loop() const { return loop_; }

    // The buttons' first pictures, once the settings have named the pictures folder.
    void Load();

    void cmd_suo_Click(int index);
    // The end-of-track notice of MMControl1.
    void MMControl1_Done();
    // Plays the selected track on MMControl1.
    void suona_musica();
    // Lists the wave files of the folder of path (a wave file's full path) and selects that file.
    void elenca_wav(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOut();
    void play();
    void stop();
    void rib_seq_Change(bool on);
    void rib_loop_Change(bool on);

    std::array<PictureButton*, 3> buttons_{};
    QComboBox* tracks_ = nullptr;
    QLabel* mode_ = nullptr;
    QToolButton* sequence_ = nullptr;
    QToolButton* loop_ = nullptr;
};

// The track names of a folder's files matching pattern ("*.wav", "*.mid"), the extension's case
// ignored: without their extension, in the order the folder listing gives them.
QStringList elenco_brani(const QString& folder, const QString& pattern);

// The audio CD did not start: "MsgInfo" and a plain message, "Dispositivo Audio OCCUPATO" when its
// device is not open, else "Inserire un CD Audio nel Drive CD".
void avviso_cd();

}  // namespace vestaro
