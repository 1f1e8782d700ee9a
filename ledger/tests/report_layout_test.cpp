// The ledger's report windows in the main window's 640x480 layout and at 1280x1024.
#include <gtest/gtest.h>

#include <QAbstractButton>

#include "app/families/visore_pagine.h"
#include "ledger/prtbook1.h"
#include "ledger/tests/ledger_fixture.h"
#include "tests/support/layout_checks.h"
#include "tests/support/user_input.h"

namespace vestaro::test {
namespace {

class ReportLayout : public Ledger {};

// Regression: the trial balance opened in a main window already large laid its bar out for the
// buttons' sizes before they had their style's, and Esci and the page buttons lay outside the bar.
TEST_F(ReportLayout, TrialBalanceShowsEveryButtonOfItsBar) {
    holder(1, "Anna");
    settings(1, 2);
    entry(QDate(2026, 11, 5), 1000.0, "D", "Casa", "Affitto", "1", 1);
    window->Activate();
    for (const QSize size : {QSize(1280, 1024), QSize(640, 480)}) {
        SCOPED_TRACE(size.width());
        window->resize(size);
        ASSERT_TRUE(showActive(window.get()));
        settle();
        Home& home = openJournal();
        home.Toolbar1_ButtonClick("bilancino");
        auto* bilancino = window->findChild<prtbook1*>("prtbook1");
        ASSERT_NE(bilancino, nullptr);
        settle();
        const visore_pagine& v = bilancino->visore();
        for (int i = 0; v.Comand(i); ++i) {
            SCOPED_TRACE(v.Comand(i)->text().toStdString());
            EXPECT_EQ(notWhole(v.Comand(i)), "");
            EXPECT_TRUE(captionWhole(v.Comand(i)));
        }
        bilancino->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace
}  // namespace vestaro::test
