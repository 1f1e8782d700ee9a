#pragma once

#include "app/areas.h"

namespace vestaro {

// The money-flows area window: accounts, cards and cash with their movements.
class assegni : public AreaWindow {
    Q_OBJECT

public:
    explicit assegni(QWidget* parent = nullptr);

protected:
    void ownAreaItem() override;
};

}  // namespace vestaro
