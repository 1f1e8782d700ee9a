#pragma once

#include "maintenance/MaintenanceWindow.h"

namespace vestaro {

// The capture of an earlier edition's data, opened by the Mfrom_VS2 item.
class Capt_VS2 : public MaintenanceWindow {
    Q_OBJECT
public:
    Capt_VS2();
};

}  // namespace vestaro
