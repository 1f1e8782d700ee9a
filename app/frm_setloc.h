#pragma once

#include <QDialog>
#include <QPixmap>
#include <QString>

class QGroupBox;
class QLabel;
class QPushButton;

namespace vestaro {

// The sounds-and-pictures dialog of one area (stato().finestra_area): the area's music file and
// background picture, chosen through frmfile and written to [Suoni] and [Image] at its OK. Modeless,
// with the configuration window disabled while it is open.
class frm_setloc : public QDialog {
    Q_OBJECT

public:
    explicit frm_setloc(QWidget* parent = nullptr);

    // Picks the area of finestra_area: its current music into suono_scelto, its picture (none for
    // the letters) into immagine_scelta. Returns the area's title; empty for an unknown area.
    QString search_par();
    // The text left of the last separator of path, without it; empty when there is none.
    static QString search_path(const QString& path);
    // A path as the dialog shows it: in lower case, and when longer than 20 characters "...\"
    // followed by its last 20.
    static QString percorso_breve(const QString& path);

    // The music or picture being edited shown again (after frmfile's OK).
    void mostra_suono();
    void mostra_immagine();

    void cmd_ok_Click();
    void cmd_annulla_Click();
    void cmd_prova_Click();
    void cmd_suono_Click();
    void cmd_imm_Click();

    QGroupBox* fra_imm = nullptr;
    QLabel* pnl_imm = nullptr;
    QLabel* IMG_IMM = nullptr;
    QPushButton* cmd_imm = nullptr;
    QGroupBox* fra_suoni = nullptr;
    QLabel* pnl_suono = nullptr;
    QPushButton* cmd_prova = nullptr;
    QPushButton* cmd_suono = nullptr;
    QPushButton* cmd_ok = nullptr;
    QPushButton* cmd_annulla = nullptr;

protected:
    // Esc cancels.
    void reject() override;

private:
    void layOut();
    void Load();
    void chiudi();
    void riabilita_configurazione();

    int area_ = -1;  // row of the area table
    QPixmap predefinita_;
};

}  // namespace vestaro
