#include "ledger/registrazioni_report.h"

#include <gtest/gtest.h>

#include "platform/runtime/basic.h"
#include "tests/support/qt_printers.h"

namespace vestaro {
namespace {

TEST(RegistrazioniReport, DatesWrittenStraightReadAsFormatWritesThem) {
    const QDate date[] = {{2026, 3, 5},   {1997, 12, 31}, {2000, 1, 1},
                          {1899, 12, 30}, {9999, 12, 31}, {100, 1, 1}};
    for (const QDate& d : date) {
        EXPECT_EQ(data_report(d, true), basic::Format(d, "dd/mm/yyyy")) << d.toString().toStdString();
        EXPECT_EQ(data_report(d, false), basic::Format(d, "Short Date")) << d.toString().toStdString();
    }
    EXPECT_EQ(data_report(QDate(2026, 3, 5), false), "05/03/26");
    EXPECT_EQ(data_report(QDate(), true), "");
}

}  // namespace
}  // namespace vestaro
