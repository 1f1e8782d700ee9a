#pragma once

#include "app/areas.h"

namespace vestaro {

// The agenda area window: deadlines, appointments and the holiday calendar.
class Agenda : public AreaWindow {
    Q_OBJECT

public:
    explicit Agenda(QWidget* parent = nullptr);

protected:
    void closeOwnWindows() override;
};

}  // namespace vestaro
