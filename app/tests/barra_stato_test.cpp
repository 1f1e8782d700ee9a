#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>

#include "tests/support/frame_fixture.h"
#include "tests/support/layout_audit.h"
#include "tests/support/layout_checks.h"

namespace vestaro::test {
namespace {

// The bottom strip with every area's indicator shown, in the normal and the maximised layout.
class StatusStrip : public Frame {
protected:
    void show(bool maximised) {
        showAfterStartUp(maximised);
        for (int area = 0; area < kAree; ++area) window->showIndicator(area, true);
        QCoreApplication::processEvents();
    }
    QWidget* strip() const { return window->findChild<QWidget*>(QStringLiteral("Picture1")); }
    QLabel* panel(const char* key) const { return window->findChild<QLabel*>(QString::fromLatin1(key)); }
};

TEST_F(StatusStrip, TheDateLineIsWholeAndTheIndicatorsStayInTheWindow) {
    const char* const lines[] = {
        "Lunedi  5  Gennaio 2026  -  ",
        "Domenica  27  Dicembre 2026  -   [festivo]",
        "Sabato  25  Aprile 2026  -  Festa della Liberazione [festivo]",
        // The longest: the longest weekday and month, an anniversary of 25 characters.
        "Mercoledi  30  Settembre 2026  -  Festa del paese e della f [festivo]",
    };
    for (const bool maximised : {false, true}) {
        show(maximised);
        for (const char* line : lines) {
            SCOPED_TRACE(std::string(maximised ? "maximised: " : "normal: ") + line);
            window->setPanelText(QStringLiteral("general"), QString::fromUtf8(line));
            QCoreApplication::processEvents();
            QLabel* general = panel("general");
            // The text's width in the panel's font fits the room inside its frame.
            EXPECT_LE(textWidth(general, general->text()), general->contentsRect().width());
            const QStringList faults = difetti_layout(strip());
            EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
            for (int area = 0; area < kAree; ++area) {
                const QRect indicator = window->indicator(area)->geometry();
                EXPECT_TRUE(strip()->rect().contains(indicator)) << area;
                EXPECT_FALSE(indicator.intersects(window->findChild<QWidget*>("stato")->geometry())) << area;
            }
        }
        // A short line leaves the lock keys their panels.
        window->setPanelText(QStringLiteral("general"), QString::fromUtf8(lines[0]));
        QCoreApplication::processEvents();
        for (const char* key : {"time", "ins", "caps", "num"}) EXPECT_TRUE(panel(key)->isVisible()) << key;
    }
}

}  // namespace
}  // namespace vestaro::test
