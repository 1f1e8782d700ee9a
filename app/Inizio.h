#pragma once

#include <QWidget>

namespace vestaro {

// The configuration window, a stand-in until its work comes: modeless, it disables the main window
// while it is open; closing it enables the main window again and sets config_chiusa = 1 and
// segnale = 1.
class Inizio : public QWidget {
    Q_OBJECT
public:
    explicit Inizio(QWidget* parent = nullptr);
    // The window open now; null when none.
    static Inizio* aperto();

protected:
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace vestaro
