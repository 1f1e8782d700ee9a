#pragma once

#include "app/areas.h"

namespace vestaro {

// The household-ledger area window: the journal of income and expenses by holder.
class Home : public AreaWindow {
    Q_OBJECT

public:
    explicit Home(QWidget* parent = nullptr);

    void Load() override;

protected:
    void closeOwnWindows() override;
};

// Registers the ledger's window with the frame's openers.
void registra_bilancio();

}  // namespace vestaro
