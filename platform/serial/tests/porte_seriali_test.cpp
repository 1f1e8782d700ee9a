#include "platform/serial/porte_seriali.h"

#include <gtest/gtest.h>

#include <QFile>

#include "tests/support/qt_printers.h"
#include "tests/support/temp_folder.h"

namespace vestaro::serial {
namespace {

TEST(PorteSeriali, PortNumbersCountTheSystemsPortsInNaturalOrder) {
    const QStringList ports = ordina_porte({"ttyS10", "ttyUSB0", "ttyS2", "ttyS0", "ttyACM0", "ttyS1"});
    EXPECT_EQ(ports, (QStringList{"ttyACM0", "ttyS0", "ttyS1", "ttyS2", "ttyS10", "ttyUSB0"}));
    EXPECT_EQ(porta_di_sistema(1, ports), "ttyACM0");
    EXPECT_EQ(porta_di_sistema(4, ports), "ttyS2");
    for (int beyond : {0, -1, 7}) EXPECT_TRUE(porta_di_sistema(beyond, ports).isEmpty()) << beyond;
    EXPECT_TRUE(porta_di_sistema(1, {}).isEmpty());
}

// A link comN in the settings folder names COM n, whatever it leads to; without one the n-th
// system port does.
TEST(PorteSeriali, AComLinkInTheSettingsFolderWinsOverTheSystemPort) {
    test::TempFolder folder;
    const QStringList system{"ttyS0", "ttyS1", "ttyUSB0"};
    ASSERT_TRUE(QFile::link("/dev/pts/7", folder.file("com1")));
    ASSERT_TRUE(QFile::link("/dev/ttyACM0", folder.file("COM2")));
    ASSERT_TRUE(QFile::link("/dev/assente", folder.file("com4")));
    folder.write("com3", "not a link");

    const struct {
        int number;
        const char* device;
        const char* name;
        bool link;
    } cases[] = {
        {1, "/dev/pts/7", "pts/7", true},
        {2, "/dev/ttyACM0", "ttyACM0", true},   // the name found ignoring case
        {3, "/dev/ttyUSB0", "ttyUSB0", false},  // a plain file is no link: the third system port
        {4, "/dev/assente", "assente", true},   // a link to nothing still names its device
        {5, "", "", false},
        {0, "", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        const PortaCom port = dispositivo_com(c.number, folder.path(), system);
        EXPECT_EQ(port.dispositivo, c.device);
        EXPECT_EQ(port.nome, c.name);
        EXPECT_EQ(port.collegamento, c.link);
    }

    // The exact spelling comes first; a relative link is read against its folder.
    ASSERT_TRUE(QFile::link("/dev/pts/9", folder.file("Com1")));
    EXPECT_EQ(dispositivo_com(1, folder.path(), system).dispositivo, "/dev/pts/7");
    QFile::remove(folder.file("com1"));
    EXPECT_EQ(dispositivo_com(1, folder.path(), system).dispositivo, "/dev/pts/9");
    ASSERT_TRUE(QFile::link("modem", folder.file("com6")));
    EXPECT_EQ(dispositivo_com(6, folder.path(), system).dispositivo, folder.file("modem"));
    EXPECT_EQ(dispositivo_com(6, folder.path(), system).nome, "modem");
}

}  // namespace
}  // namespace vestaro::serial
