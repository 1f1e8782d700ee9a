// GROUP BY and DISTINCT over a table: the module groups the records itself and hands them over in
// the order asked, so every grouping must come out as SQL orders it.
#include <gtest/gtest.h>

#include "platform/dbase/tests/sql_fixture.h"

namespace vestaro::dbase::test {
namespace {

TEST(SqlGrouping, GroupsComeTogetherInTheOrderAsked) {
    vestaro::test::TempFolder folder;
    const QString u8Casa = QString::fromUtf8("Càsa");
    makeTable(folder, "spese.dbf",
              {{"CAPITOLO", FieldType::Character, 10, 0},
               {"IMPORTO", FieldType::Numeric, 8, 2},
               {"GIORNO", FieldType::Date, 8, 0},
               {"PAGATO", FieldType::Logical, 1, 0}},
              {
                  {"Casa", 10.0, day(2026, 1, 2), true},
                  {"Zeta", 0.0, day(2025, 12, 31), false},
                  {"casa", 5.0, {}, false},
                  {u8Casa, 1.0, day(2026, 1, 2), {}},
                  {"Auto", 2.5, day(2025, 12, 31), true},
                  {{}, 7.0, day(2026, 1, 2), false},
                  {"Casa", 100.0, day(2026, 1, 2), true},  // deleted below
                  {"auto  ", -2.5, {}, true},
              },
              {7});
    SqlSession session(folder.path());
    // Which spelling of a group SQLite shows is its own: the groups show by their sums.
    const struct {
        const char* statement;
        QStringList rows;
    } cases[] = {
        {"select count(*) as n, sum(importo) as s from spese group by capitolo",
         {"1|7", "2|0", "3|16", "1|0"}},
        {"select count(*) as n, sum(importo) as s from spese group by capitolo order by capitolo desc",
         {"1|0", "3|16", "2|0", "1|7"}},
        {"select giorno, count(*) as n from spese group by giorno",
         {"NULL|2", "2025-12-31|2", "2026-01-02|3"}},
        {"select pagato, sum(importo) as s from spese group by pagato order by pagato desc",
         {"T|10", "F|12", "NULL|1"}},
        {"select importo, count(*) as n from spese group by importo order by importo",
         {"-2.5|1", "0|1", "1|1", "2.5|1", "5|1", "7|1", "10|1"}},
        {"select pagato, count(*) as n, sum(importo) as s from spese group by capitolo, pagato order by "
         "capitolo, pagato",
         {"F|1|7", "T|2|0", "NULL|1|1", "F|1|5", "T|1|10", "F|1|0"}},
        {"select distinct giorno from spese order by giorno desc", {"2026-01-02", "2025-12-31", "NULL"}},
        {"select count(*) as n from (select distinct capitolo from spese)", {"4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        EXPECT_EQ(run(session, QString::fromUtf8(c.statement)).show(), c.rows);
    }
}

}  // namespace
}  // namespace vestaro::dbase::test
