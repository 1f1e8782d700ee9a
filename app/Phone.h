#pragma once

#include "app/areas.h"

namespace vestaro {

// The phone-book area window: the address book, the modem dialling and the call counter.
class Phone : public AreaWindow {
    Q_OBJECT

public:
    explicit Phone(QWidget* parent = nullptr);

protected:
    // The phone book never skips its first resize.
    bool usesNoRedraw() const override { return false; }
};

}  // namespace vestaro
