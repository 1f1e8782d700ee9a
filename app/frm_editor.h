#pragma once

#include "app/areas.h"

namespace vestaro {

// The letters area window: letters and mailings with addresses from the phone book.
class frm_editor : public AreaWindow {
    Q_OBJECT

public:
    explicit frm_editor(QWidget* parent = nullptr);

protected:
    bool usesNoRedraw() const override { return false; }
};

}  // namespace vestaro
