#pragma once

#include <QDialog>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QWidget>

namespace vestaro {

// Stand-ins for windows whose work comes later: each shows its caption and keeps the opening and
// closing handshakes the frame relies on.

// The configuration window: modeless, it disables the main window while it is open; closing it
// enables the main window again and sets config_chiusa = 1 and segnale = 1.
class Inizio : public QWidget {
    Q_OBJECT
public:
    explicit Inizio(QWidget* parent = nullptr);
    // The window open now; null when none.
    static Inizio* aperto();

protected:
    void closeEvent(QCloseEvent* event) override;
};

// The introduction window, shown modal.
class Introd : public QDialog {
    Q_OBJECT
public:
    explicit Introd(QWidget* parent = nullptr);
};

// The desktop-picture window: a maximised child of the main window behind every area window.
class frm_filtro : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit frm_filtro(QWidget* parent = nullptr);
};

// The maintenance windows: the history-database update and the capture of an earlier edition.
// Closing one enables its menu item and the main window, shows the music panel and sets
// segnale = 0, so that the start-up block runs again at the next activation.
class MaintenanceWindow : public QWidget {
    Q_OBJECT
public:
    MaintenanceWindow(const QString& name, const QString& caption, const QString& menuItem);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QString menuItem_;
};
MaintenanceWindow* crea_riorga();
MaintenanceWindow* crea_capt_vs2();

// The floppy-save progress window, shown while the working database is saved.
// Its music plays while it is open.
class frm_backup : public QWidget {
    Q_OBJECT
public:
    explicit frm_backup(QWidget* parent = nullptr);
    ~frm_backup() override;
};

// The music player panel of the main window's top strip.
class MusicPanel : public QLabel {
    Q_OBJECT
public:
    explicit MusicPanel(QWidget* parent = nullptr);
};

// A plain window named by the item that opens it (help, about box, video guide).
void mostra_segnaposto(const QString& itemCaption);

}  // namespace vestaro
