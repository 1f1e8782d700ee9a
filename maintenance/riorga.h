#pragma once

#include "maintenance/MaintenanceWindow.h"

namespace vestaro {

// The history-database update, opened by the MRiorga item.
class riorga : public MaintenanceWindow {
    Q_OBJECT
public:
    riorga();
};

}  // namespace vestaro
