#pragma once

#include "app/areas.h"

namespace vestaro {

// The budget area window: the monthly family budget against the actual figures.
class budget : public AreaWindow {
    Q_OBJECT

public:
    explicit budget(QWidget* parent = nullptr);
};

}  // namespace vestaro
