#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace vestaro {

// The about box "setup": the program's name, edition and version, shown modal and above every other
// window until it is closed. The class carries the frm_ prefix because vestaro::setup is the
// installer's namespace; the window is named "setup".
class frm_setup : public QDialog {
    Q_OBJECT

public:
    explicit frm_setup(QWidget* parent = nullptr);

    QLabel* titolo() const { return titolo_; }
    QLabel* sistema() const { return sistema_; }
    QPushButton* Out() const { return out_; }

    // The unload: every way of closing the box comes here.
    void done(int result) override;

private:
    QLabel* titolo_ = nullptr;
    QLabel* sistema_ = nullptr;
    QPushButton* out_ = nullptr;
};

}  // namespace vestaro
