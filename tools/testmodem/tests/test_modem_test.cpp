/*
 * Runs the test modem as a separate process and checks it from outside, through its link in a
 * temporary folder, its serial replies, its exit code and its standard output. The first test
 * follows one whole run: start, wait for the link, exchange commands, terminate, then look at what
 * is left behind. The second covers a start that must fail because the link's name is already in
 * use.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>

#include "platform/serial/porte_seriali.h"
#include "platform/serial/qt_serial_link.h"
#include "platform/serial/reply_wait.h"
#include "tests/support/application.h"
#include "tests/support/qt_printers.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"

namespace vestaro::test {
namespace {

using namespace std::chrono_literals;

// The tool as a user starts it: linked as COM 2 of a settings folder, then reached by the program's
// own rule for COM 2, answering, printing, and removing its link when it is told to end.
TEST(TestModem, AnswersAsCom2OfTheFolderAndRemovesItsLinkAtTheEnd) {
    application();
    TempFolder folder;
    QProcess tool;
    tool.start(QStringLiteral(TEST_MODEM_PATH), {"--folder", folder.path(), "--com", "2", "--busy"});
    ASSERT_TRUE(tool.waitForStarted());
    // A started process has not necessarily made its link yet, so resolving COM 2 before this wait
    // could race with the tool.
    ASSERT_TRUE(waitUntil([&] { return QFileInfo(folder.file("com2")).isSymLink(); }));

    const serial::PortaCom port = serial::dispositivo_com(2, folder.path());
    EXPECT_TRUE(port.collegamento);
    serial::QtSerialLink link;
    ASSERT_TRUE(link.open(port.dispositivo, {})) << link.errorText().toStdString();
    serial::ReplyWait wait(link);
    // With --busy the dial command must give BUSY, while ATZ before it and ATH0 after it still
    // give OK.
    for (const auto& [command, answer] : {std::pair<QByteArray, QByteArray>{"ATZ\r", "\r\nOK\r\n"},
                                          {"ATX3DT123456;\r", "\r\nBUSY\r\n"},
                                          {"ATH0\r", "\r\nOK\r\n"}}) {
        SCOPED_TRACE(command.toStdString());
        link.write(command);
        wait.start(answer, 5s);
        EXPECT_TRUE(waitUntil([&] { return !wait.waiting(); }));
        EXPECT_EQ(wait.collected(), answer);
    }
    link.close();

    // Termination is a request the tool must handle itself: death by an unhandled signal would
    // show as CrashExit, not NormalExit with code 0.
    tool.terminate();
    ASSERT_TRUE(tool.waitForFinished());
    EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tool.exitCode(), 0);
    EXPECT_FALSE(QFileInfo(folder.file("com2")).isSymLink());
    const QString printed = QString::fromUtf8(tool.readAllStandardOutput());
    // The doubled backslashes match control characters printed as visible text, so a carriage
    // return appears as a backslash and an r.
    EXPECT_TRUE(printed.contains("<- ATX3DT123456;\\r")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("-> \\r\\nBUSY\\r\\n")) << printed.toStdString();
}

TEST(TestModem, RefusesANameThatIsTaken) {
    TempFolder folder;
    folder.write("com1", "mine");
    QProcess tool;
    // No --com is passed, so the taken com1 also pins down the default number.
    tool.start(QStringLiteral(TEST_MODEM_PATH), {"--folder", folder.path()});
    ASSERT_TRUE(tool.waitForFinished());
    EXPECT_EQ(tool.exitCode(), 1);
    EXPECT_EQ(folder.read("com1"), "mine");
}

}  // namespace
}  // namespace vestaro::test
