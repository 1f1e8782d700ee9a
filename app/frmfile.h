#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace vestaro {

// The file chooser of the sounds-and-pictures dialog: a drive, a folder and a file of the pattern,
// with a preview for pictures and a trial for sounds. Modal over frm_setloc; its OK puts the chosen
// path into suono_scelto or immagine_scelta.
class frmfile : public QDialog {
    Q_OBJECT

public:
    enum class Modo { Suono, Immagine };

    // A drive of the list: the folder it stands for and how the list names it.
    struct Unita {
        QString folder;
        QString caption;
    };
    // The drives: the floppy drive's folder ("a:"), the installation folder ("c:"), the user's home
    // and the root of the file system; folders given twice appear once.
    static QList<Unita> unita();

    frmfile(Modo mode, QWidget* parent = nullptr);

    // The strip's text, the drive and folder of path, the pattern ("*.wav"...). The folder is the
    // text left of path's last separator; a folder that does not exist gives the drive's own.
    void prepara(const QString& strip, const QString& path, const QStringList& patterns);
    // The folder the folder list shows (Dir1.Path).
    QString cartella() const { return folder_; }

    void Drive1_Change();
    void Dir1_Change(const QString& folder);
    void File1_Click();
    void File1_DblClick();
    void opt_ante_Click();
    void cmd_ok_Click();
    void cmd_ann_Click();
    void cmd_prova_Click();

    QLabel* pnl_file = nullptr;
    QListWidget* Dir1 = nullptr;
    QComboBox* Drive1 = nullptr;
    QListWidget* File1 = nullptr;
    QLabel* img_imm = nullptr;
    QCheckBox* opt_ante = nullptr;
    QPushButton* cmd_ok = nullptr;
    QPushButton* cmd_ann = nullptr;
    QPushButton* cmd_prova = nullptr;

private:
    void layOut();
    int unita_di(const QString& path) const;
    QString percorso_file(const QString& name) const;
    QString nome_scelto() const;
    // The strip's "File: " and the path, and the file "&Prova" plays.
    void mostra_file(const QString& path);

    Modo mode_;
    QList<Unita> drives_;
    QString folder_;
    QString file_;  // the path the strip names
    QStringList patterns_;
    int drive_ = -1;  // the drive the folder list is on
};

}  // namespace vestaro
