#include "app/porte_seriali.h"

#include <gtest/gtest.h>

namespace vestaro {
namespace {

TEST(PorteSeriali, PortNumbersCountTheSystemsPortsInNaturalOrder) {
    const QStringList ports = ordina_porte({"ttyS10", "ttyUSB0", "ttyS2", "ttyS0", "ttyACM0", "ttyS1"});
    EXPECT_EQ(ports, (QStringList{"ttyACM0", "ttyS0", "ttyS1", "ttyS2", "ttyS10", "ttyUSB0"}));
    EXPECT_EQ(porta_di_sistema(1, ports), "ttyACM0");
    EXPECT_EQ(porta_di_sistema(4, ports), "ttyS2");
    for (int beyond : {0, -1, 7}) EXPECT_TRUE(porta_di_sistema(beyond, ports).isEmpty()) << beyond;
    EXPECT_TRUE(porta_di_sistema(1, {}).isEmpty());
}

}  // namespace
}  // namespace vestaro
