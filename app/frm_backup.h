#pragma once

#include <QWidget>

namespace vestaro {

// The floppy-save progress window, shown while the working database is saved.
// Its music plays while it is open.
class frm_backup : public QWidget {
    Q_OBJECT
public:
    explicit frm_backup(QWidget* parent = nullptr);
    ~frm_backup() override;
};

}  // namespace vestaro
