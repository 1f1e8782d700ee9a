#pragma once

#include <QMdiSubWindow>

namespace vestaro {

// The desktop-picture window: a maximised child of the main window behind every area window.
class frm_filtro : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit frm_filtro(QWidget* parent = nullptr);
};

}  // namespace vestaro
