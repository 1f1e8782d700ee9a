#pragma once

#include <QMdiSubWindow>

class QLabel;

namespace vestaro {

// The desktop-picture window: a maximised child of the main window, behind every area window, whose
// picture covers the main window's whole client area.
class frm_filtro : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit frm_filtro(QWidget* parent = nullptr);

    QLabel* img_filtro() const { return img_filtro_; }

    // In the normal state the window takes its own size; unless minimised, the picture covers the
    // main window's client area from the window's top left corner.
    void Form_Resize();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QLabel* img_filtro_ = nullptr;
    bool ridimensiona_ = false;  // Form_Resize is setting the window's size
};

}  // namespace vestaro
