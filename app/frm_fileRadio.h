#pragma once

#include <QDialog>
#include <QListWidget>
#include <QString>
#include <array>

class QComboBox;
class QFrame;
class QPushButton;
class QRadioButton;

namespace vestaro {

class MusicPanel;

// A folder list: the folders from the root down to the open one, then the open one's subfolders,
// each entered by a double click or Enter.
class DirList : public QListWidget {
    Q_OBJECT

public:
    explicit DirList(QWidget* parent = nullptr);
    // The open folder.
    QString path() const { return path_; }
    // Opens a folder; false (and nothing changed) when it cannot be read.
    bool setPath(const QString& folder);

private:
    void enter(QListWidgetItem* item);

    QString path_;
};

// The music-source dialog "Sorgente dei Suoni": an audio CD, or the wave or MIDI files of a folder,
// for the music panel.
class frm_fileRadio : public QDialog {
    Q_OBJECT

public:
    // opt_tipo indexes, right to left.
    static constexpr int kMidi = 0;
    static constexpr int kWav = 1;
    static constexpr int kCd = 2;

    explicit frm_fileRadio(MusicPanel& panel, QWidget* parent = nullptr);

    QRadioButton* opt_tipo(int index) const { return options_.at(index); }
    DirList* Dir1() const { return dir1_; }
    QComboBox* Drive1() const { return drive1_; }
    QPushButton* cmd_ok() const { return ok_; }
    QPushButton* cmd_ann() const { return cancel_; }

    void opt_tipo_Click(int index);
    void Drive1_Change();
    void cmd_ok_Click();
    void cmd_ann_Click();

private:
    void layOut();
    void Load();
    // The drive list's entry of the drive that holds folder.
    void selectDrive(const QString& folder);

    MusicPanel& panel_;
    QFrame* pnl_file_ = nullptr;
    std::array<QRadioButton*, 3> options_{};
    DirList* dir1_ = nullptr;
    QComboBox* drive1_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace vestaro
