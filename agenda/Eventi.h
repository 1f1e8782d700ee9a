#pragma once

#include <QDialog>
#include <array>

class QPushButton;
class QRadioButton;

namespace vestaro {

// The events filter dialog "SPUNTA EVENTI": all events, the expected ones or the happened ones. It
// shows without blocking its window; however it is closed (its confirm bar or its close box) it
// tells the option set once, through chiuso, and the window goes on from there.
class Eventi : public QDialog {
    Q_OBJECT

public:
    // filtro: the filter in force (0, 1, 2), which picks the option set at the load.
    explicit Eventi(int filtro, QWidget* parent = nullptr);

    std::array<QRadioButton*, 3> Opt{};
    QPushButton* OkSel = nullptr;

    // The number of the option set.
    int scelta() const;

    void Opt_Click(int index);

signals:
    // The dialog closed with this option set.
    void chiuso(int filtro);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void colora();

    bool detto_ = false;  // chiuso was emitted
};

}  // namespace vestaro
