#pragma once

#include <QString>
#include <QStringList>

#include "maintenance/MaintenanceWindow.h"
#include "maintenance/avanzamento.h"
#include "maintenance/cattura.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolBar;

namespace vestaro {

// The capture of an earlier edition's data, opened by the Mfrom_VS2 item: the user picks the
// edition and names the holder of its ledger entries; the window saves the working database to the
// floppies, captures the earlier tables, and can restore the saved series.
class Capt_VS2 : public MaintenanceWindow {
    Q_OBJECT
public:
    Capt_VS2();

    // The toolbar's keys: "Info", "Cattura", "Undo_capt", "Esci" (Toolbar1_ButtonClick). While the
    // capture or the restore runs, a click and the close box wait for its end.

    QWidget* SSPanel1 = nullptr;
    QComboBox* Versioni = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Titolare = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QPlainTextEdit* Text1 = nullptr;

    // The chosen edition's settings file (as found) and its bare name; the last search's outcome; the
    // last floppy save's or restore's.
    QString ini_prec;
    QString nome_ini_prec;
    EsitoRicerca esito_ricerca = EsitoRicerca::Trovata;
    bool esito_floppy = false;
    // The earlier edition's installation and database folders.
    QString path_lavoro;
    QString dbase_prec;

protected:
    bool comando(const QString& key) override;

private:
    void createStrip();
    void layOut();

    void info();
    // False when the window unloads (the edition was not found and the user gave up).
    bool cattura();
    void undo_capt();

    void altezza(int twips);
    // The holder box's refusal: its message, the box light cyan with the focus.
    void titolare_rifiutato(const QString& messaggio);
};

}  // namespace vestaro
