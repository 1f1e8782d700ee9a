#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;

namespace vestaro {

class ClipBox;

// The introduction window: the program's picture with the introduction clip played over it, and
// the choice of not showing it at the next start. Its Load runs as it is built.
class Introd : public QDialog {
    Q_OBJECT

public:
    explicit Introd(QWidget* parent = nullptr);

    QLabel* Imgback() const { return imgback_; }
    ClipBox* pctVideo() const { return pctVideo_; }
    QCheckBox* Check1() const { return check1_; }

    // Unload: the check box decides whether the introduction shows at the next start.
    void done(int result) override;

protected:
    // A click anywhere on the window, its picture or its clip box unloads it.
    void mousePressEvent(QMouseEvent* event) override;

private:
    void layOut();
    void Load();

    QLabel* imgback_ = nullptr;
    ClipBox* pctVideo_ = nullptr;
    QCheckBox* check1_ = nullptr;
};

}  // namespace vestaro
