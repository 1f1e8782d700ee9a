#include "platform/serial/serial_link.h"

#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include "platform/serial/qt_serial_link.h"
#include "platform/serial/reply_wait.h"
#include "tests/support/application.h"
#include "tests/support/modem/fake_modem.h"
#include "tests/support/qt_printers.h"
#include "tests/support/recording_serial_link.h"
#include "tests/support/wait_until.h"

namespace vestaro::serial {
namespace {

using namespace std::chrono_literals;
using test::FakeModem;
using test::waitUntil;

// How many times a wait ended each way.
struct Ends {
    explicit Ends(ReplyWait& wait) {
        QObject::connect(&wait, &ReplyWait::answered, [this] { ++answered; });
        QObject::connect(&wait, &ReplyWait::timedOut, [this] { ++timedOut; });
    }
    int answered = 0;
    int timedOut = 0;
};

TEST(LinkSettings, TheSetUpsTextWithItsBlanksAndTheHandshakingCode) {
    const struct {
        const char* text;
        int handshaking;
        const char* read;  // settingsText, or "" when refused
    } cases[] = {
        {" 9600,N, 8, 1", 0, "9600,N,8,1,0"},
        {" 28800,e, 7, 2", 3, "28800,E,7,2,3"},
        {"2400,O,8,1", 1, "2400,O,8,1,1"},
        {" 9600,N, 8, 1", 4, ""},
        {" 9600,N, 8, 1", -1, ""},
        {" 9600,X, 8, 1", 0, ""},
        {" 9600,N, 9, 1", 0, ""},
        {" 9600,N, 8, 3", 0, ""},
        {" 0,N, 8, 1", 0, ""},
        {"9600,N,8", 0, ""},
        {"9600,N,8,1,1", 0, ""},
        {"veloce,N,8,1", 0, ""},
        {"", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto settings = linkSettings(QLatin1String(c.text), c.handshaking);
        EXPECT_EQ(settings ? settingsText(*settings) : QString(), c.read);
    }
}

// The QSerialPort link over a pseudo-terminal with a scripted modem on its other side.
class PtyLink : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(modem.pty().ok()) << modem.pty().error().toStdString(); }

    // Events run for the link and the modem.
    QApplication& app = test::application();

    bool openLink(const LinkSettings& settings = {}) { return link.open(modem.device(), settings); }
    // Lets events run until the modem has received the bytes.
    bool modemGot(const QByteArray& bytes) {
        return waitUntil([&] { return modem.received() == bytes; });
    }

    FakeModem modem;
    QtSerialLink link;
};

TEST_F(PtyLink, TheModemReceivesTheExactBytesAndTheAnswerArrives) {
    ASSERT_TRUE(openLink());
    ReplyWait wait(link);
    Ends ends(wait);
    ASSERT_TRUE(link.write("ATZ\r"));
    wait.start("OK", 0ms);
    ASSERT_TRUE(modemGot("ATZ\r"));
    ASSERT_TRUE(waitUntil([&] { return ends.answered == 1; }));
    EXPECT_EQ(wait.collected(), "\r\nOK\r\n");
    EXPECT_FALSE(wait.waiting());

    ASSERT_TRUE(link.write("ATX3DT123456;\r"));
    ASSERT_TRUE(link.write("ATH0\r"));
    ASSERT_TRUE(modemGot("ATZ\rATX3DT123456;\rATH0\r"));
    EXPECT_EQ(modem.lines(), (QList<QByteArray>{"ATZ", "ATX3DT123456;", "ATH0"}));
}

// What the settings make of the line, read on the device's side. A pseudo-terminal always has eight
// data bits and no parity, so those two are not seen here.
TEST_F(PtyLink, TheLineIsSetAsTheSettingsSay) {
    const struct {
        LinkSettings settings;
        speed_t speed;
        bool twoStops;
        bool rtsCts;
        bool xonXoff;
    } cases[] = {
        {{9600, Parity::None, 8, 1, Handshake::None}, B9600, false, false, false},
        {{2400, Parity::Even, 7, 2, Handshake::XonXoff}, B2400, true, false, true},
        {{19200, Parity::Odd, 8, 1, Handshake::RtsCts}, B19200, false, true, false},
        {{1200, Parity::None, 8, 2, Handshake::Both}, B1200, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(settingsText(c.settings).toStdString());
        ASSERT_TRUE(openLink(c.settings)) << link.errorText().toStdString();
        const termios line = modem.pty().slaveSettings();
        EXPECT_EQ(cfgetospeed(&line), c.speed);
        EXPECT_EQ(cfgetispeed(&line), c.speed);
        EXPECT_EQ((line.c_cflag & CSTOPB) != 0, c.twoStops);
        EXPECT_EQ((line.c_cflag & CRTSCTS) != 0, c.rtsCts);
        EXPECT_EQ((line.c_iflag & IXON) != 0, c.xonXoff);
        EXPECT_EQ((line.c_iflag & IXOFF) != 0, c.xonXoff);
        // Raw bytes: no line editing, no echo, no CR translation.
        EXPECT_EQ(line.c_lflag & (ICANON | ECHO), 0u);
        EXPECT_EQ(line.c_iflag & (ICRNL | INLCR), 0u);
        link.close();
        EXPECT_FALSE(link.isOpen());
    }
}

TEST_F(PtyLink, AnAnswerInTwoReadsIsAccepted) {
    modem.answer("ATZ", {"\r\nO", "K\r\n"});
    ASSERT_TRUE(openLink());
    ReplyWait wait(link);
    Ends ends(wait);
    QList<QByteArray> seen;
    QObject::connect(&link, &SerialLink::bytesArrived, &wait, [&] { seen << wait.collected(); });
    link.write("ATZ\r");
    wait.start("OK", 5s);
    ASSERT_TRUE(waitUntil([&] { return ends.answered == 1; }));
    // The wait had only "O" after the first read, and still found the answer.
    ASSERT_GE(seen.size(), 2);
    EXPECT_EQ(seen.first(), "\r\nO");
    EXPECT_EQ(wait.collected(), "\r\nOK\r\n");
}

TEST_F(PtyLink, SilenceEndsTheWaitAtItsLimitAndABusyLineOnlyWhenStopped) {
    modem.answer("ATZ", {});
    modem.answer("ATX3DT123456;", {FakeModem::kBusy});
    ASSERT_TRUE(openLink());
    ReplyWait wait(link);
    Ends ends(wait);

    link.write("ATZ\r");
    wait.start("OK", 150ms);
    ASSERT_TRUE(waitUntil([&] { return ends.timedOut == 1; }));
    EXPECT_TRUE(wait.collected().isEmpty());
    EXPECT_FALSE(wait.waiting());

    link.write("ATX3DT123456;\r");
    wait.start("OK", 0ms);
    ASSERT_TRUE(waitUntil([&] { return wait.collected().contains("BUSY"); }));
    // No limit: a busy line keeps the wait until it is stopped.
    waitUntil([] { return false; }, 200);
    EXPECT_TRUE(wait.waiting());
    wait.stop();
    EXPECT_FALSE(wait.waiting());
    EXPECT_EQ(ends.answered, 0);
    EXPECT_EQ(ends.timedOut, 1);
}

TEST_F(PtyLink, DiscardDropsWhatArrivedAndReadAllTakesWhatWaitsWithoutEvents) {
    ASSERT_TRUE(openLink());
    modem.send("RING\r\n");
    // Nothing runs the event loop: the bytes are still in the system's buffer.
    ASSERT_TRUE(waitUntil([&] { return modem.pty().unreadBySlave() > 0 || !modem.sending(); }));
    ::usleep(50000);
    EXPECT_EQ(link.readAll(), "RING\r\n");

    modem.send("RING\r\n");
    ::usleep(50000);
    link.discardInput();
    EXPECT_TRUE(link.readAll().isEmpty());
    ReplyWait wait(link);
    link.write("ATZ\r");
    wait.start("OK", 2s);
    ASSERT_TRUE(waitUntil([&] { return !wait.waiting(); }));
    EXPECT_EQ(wait.collected(), "\r\nOK\r\n");
}

TEST_F(PtyLink, CloseSendsWhatIsQueuedFirst) {
    ASSERT_TRUE(openLink());
    link.write("ATH0\r");
    link.close();
    EXPECT_TRUE(modemGot("ATH0\r"));
    EXPECT_FALSE(link.write("ATZ\r"));
}

// A pseudo-terminal has no DTR line: the setting is kept, nothing else fails.
TEST_F(PtyLink, DtrIsBestEffort) {
    EXPECT_TRUE(link.dtr());
    EXPECT_TRUE(link.setDtr(false));  // closed: only noted
    ASSERT_TRUE(openLink());
    EXPECT_FALSE(link.dtr());
    EXPECT_FALSE(link.setDtr(true));
    EXPECT_TRUE(link.dtr());
    ASSERT_TRUE(link.write("ATH0\r"));
    EXPECT_TRUE(modemGot("ATH0\r"));
}

TEST(SerialLink, AMissingDeviceIsNotOpened) {
    QtSerialLink link;
    EXPECT_FALSE(link.open(QStringLiteral("/dev/pts/assente"), {}));
    EXPECT_FALSE(link.isOpen());
    EXPECT_FALSE(link.errorText().isEmpty());
    EXPECT_FALSE(link.write("ATZ\r"));
    EXPECT_TRUE(link.readAll().isEmpty());
    // A file that is no terminal is refused too.
    EXPECT_FALSE(link.open(QStringLiteral("/dev/null"), {}));
    EXPECT_FALSE(link.isOpen());
}

TEST(SerialLink, ATestFactoryStandsInForTheRealLinkWhileInstalled) {
    {
        test::RecordingSerialLinks links;
        links.dtrRefused = true;
        const auto link = newSerialLink();
        ASSERT_EQ(link.get(), links.last());
        ASSERT_TRUE(link->open(QStringLiteral("/dev/pts/3"), {2400, Parity::Even, 7, 2, Handshake::RtsCts}));
        EXPECT_FALSE(link->setDtr(false));
        link->write("ATH0\r");
        link->close();
        EXPECT_EQ(links.last()->events,
                  (QStringList{"open /dev/pts/3 2400,E,7,2,2", "write ATH0\\r", "close"}));
    }
    EXPECT_NE(dynamic_cast<QtSerialLink*>(newSerialLink().get()), nullptr);
}

}  // namespace
}  // namespace vestaro::serial
