#pragma once

#include <QString>
#include <QStringList>
#include <map>

#include "maintenance/MaintenanceWindow.h"
#include "maintenance/avanzamento.h"

class QAction;
class QLabel;
class QPlainTextEdit;
class QToolBar;

namespace vestaro {

class DatePanel;
class PassoLungo;

// The history-database update: the user picks a limit date, the window copies the working database
// into its work folders and reorganises it up to that date, offers one undo, and at its exit saves
// the removed records to floppies and merges them into the history database.
class riorga : public MaintenanceWindow {
    Q_OBJECT
public:
    riorga();

    // The toolbar's keys: "Info", "Riorga", "Restor_in", "Esci" (Toolbar1_ButtonClick).

    QWidget* SSPanel1 = nullptr;
    QLabel* Label1 = nullptr;
    DatePanel* pnl_adata = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QPlainTextEdit* Text1 = nullptr;

    // The last copy step: 1 every file was copied, 0 a copy failed.
    int esito_copia = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool comando(const QString& key) override;

private:
    void createStrip();
    void layOut();

    // The handlers of the four keys; esci returns true when the window unloads.
    void info();
    void riorganizza();
    void ripristino();
    bool esci();

    // The client height, in twips.
    void altezza(int twips);
    // The state of a window whose exit stopped half-way: its backup folder kept for another "Esci",
    // no new reorganisation and no undo.
    void uscita_sospesa();
    // The work copies of this window's back_park, when they hold no removed record yet (a copy that
    // failed, a run that did not start): removed, so that no exit saves or merges them.
    void rimuovi_copie();

    Avanzamento avanzamento();

    bool backup_proprio_ = false;  // the backup folder was written by this window's back_park
};

}  // namespace vestaro
