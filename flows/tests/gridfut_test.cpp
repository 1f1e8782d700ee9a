#include "flows/gridfut.h"

#include <gtest/gtest.h>

#include "data/flows_tables.h"
#include "data/ledger_tables.h"
#include "platform/dbase/connection.h"
#include "platform/dbase/db_error.h"
#include "platform/dbase/dbf_table.h"
#include "platform/dbase/file_io.h"
#include "tests/support/failing_writes.h"
#include "tests/support/qt_printers.h"
#include "tests/support/table_rows.h"
#include "tests/support/temp_folder.h"

namespace vestaro {
namespace {

using dbase::Connection;
using dbase::DbfTable;
using dbase::Dynaset;

const Periodo kPeriodo{QDate(2026, 9, 1), QDate(2026, 12, 21)};

// The journal and the account movements in a fresh folder; t96mov's file fails its writes while
// failMovements is set.
class Saldaconto : public ::testing::Test {
protected:
    void SetUp() override {
        dbase::setFileOpener([this](const QString& path, dbase::OpenMode mode,
                                    QString* error) -> std::unique_ptr<dbase::FileIo> {
            auto real = dbase::openPosixFile(path, mode, error);
            if (!real || !path.endsWith(QLatin1String(data::kT96movFile))) return real;
            return std::make_unique<test::FailingFile>(std::move(real), &failMovements);
        });
        DbfTable::create(folder.file(data::kHomebilFile), data::homebilFields());
        DbfTable::create(folder.file(data::kT96movFile), data::t96movFields());
        db = Connection::open(folder.path());
    }
    void TearDown() override {
        db->close();
        dbase::setFileOpener({});
    }

    // A journal entry written straight into the table; an invalid value stays Null.
    data::Record entry(const QDate& datareg, double importo, const QString& daravere, const QString& fatto,
                       double tit, const QVariant& residuo = {}, const QVariant& saldacc = {},
                       const QString& capitolo = QStringLiteral("Casa")) {
        const auto table = DbfTable::open(folder.file(data::kHomebilFile));
        table->append({datareg, importo, daravere, capitolo, QStringLiteral("Affitto"), fatto, tit,
                       QStringLiteral("nota"), residuo, saldacc});
        table->flush();
        return data::Record(table->recordCount());
    }

    // Every row of a query, its fields joined with "|" (Null as "-").
    QStringList rows(const QString& sql) const { return test::righe_query(db, sql); }
    QStringList journal() const {
        return rows(QStringLiteral("select datareg, importo, daravere, fatto, tit, residuo from homebil"));
    }

    static ScritturaBilancio chosen(data::Record record, double importo, int fatto_fut) {
        ScritturaBilancio s;
        s.registrazione = record;
        s.datareg = QDate(2026, 12, 10);
        s.importo = importo;
        s.entrata = false;
        s.capitolo = QStringLiteral("Casa");
        s.voce = QStringLiteral("Affitto");
        s.note = QStringLiteral("nota");
        s.tit = 1;
        s.fatto_fut = fatto_fut;
        return s;
    }

    test::TempFolder folder;
    std::shared_ptr<Connection> db;
    bool failMovements = false;
};

TEST_F(Saldaconto, PendingExpenseSettledInPartThenInFull) {
    const data::Record rent = entry(QDate(2026, 11, 5), 100000, "D", "0", 1);
    salvafut(db, chosen(rent, 40000, kSaldoParziale));
    EXPECT_EQ(journal(), QStringList{"2026-12-10|100000|D|0|1|60000"});
    // What is due now is the remainder: 60000 settles it.
    salvafut(db, chosen(rent, 60000, kSaldoParziale));
    EXPECT_EQ(journal(), QStringList{"2026-12-10|100000|D|1|1|0"});
}

TEST_F(Saldaconto, SettlementNeverLeavesANegativeOrAnEmptyRemainderPending) {
    struct Case {
        double residuo;
        double importo;
        int fatto_fut;
        const char* expected;
    };
    const Case cases[] = {
        {60000, 80000, kSaldoParziale, "2026-12-10|100000|D|1|1|0"},  // more than is due
        {60000, 60000, kSaldoParziale, "2026-12-10|100000|D|1|1|0"},  // exactly what is due
        {60000, 10000, kSaldoTotale, "2026-12-10|100000|D|1|1|0"},    // in full whatever is left
        {60000, 10000, kSaldoParziale, "2026-12-10|100000|D|0|1|50000"},
    };
    for (const Case& c : cases) {
        const data::Record record = entry(QDate(2026, 11, 5), 100000, "D", "0", 1, c.residuo);
        salvafut(db, chosen(record, c.importo, c.fatto_fut));
        EXPECT_EQ(journal().value(int(record) - 1), QLatin1String(c.expected)) << c.importo;
    }
}

TEST_F(Saldaconto, ANewEntryFromAMovementIsWrittenSettledInEitherMode) {
    for (const int mode : {kSaldoTotale, kSaldoParziale}) {
        ScritturaBilancio s = chosen(0, 25000, mode);
        s.entrata = true;
        salvafut(db, s);
    }
    EXPECT_EQ(journal(), (QStringList{"2026-12-10|25000|A|1|1|0", "2026-12-10|25000|A|1|1|0"}));
    EXPECT_EQ(rows(QStringLiteral("select capitolo, voce, note, saldacc from homebil")).value(0),
              "Casa|Affitto|nota|-");
}

TEST_F(Saldaconto, AChosenEntryGoneOrSettledMeanwhileIsRefusedAndNothingWritten) {
    const data::Record settled = entry(QDate(2026, 11, 5), 100000, "D", "1", 1);
    const data::Record deleted = entry(QDate(2026, 11, 6), 5000, "D", "0", 1);
    {
        auto rs = Dynaset::open(db, QStringLiteral("homebil"));
        rs->setBookmark(deleted);
        rs->deleteRecord();
    }
    const QStringList before = journal();
    EXPECT_THROW(salvafut(db, chosen(settled, 40000, kSaldoParziale)), dbase::DbError);
    EXPECT_THROW(salvafut(db, chosen(deleted, 5000, kSaldoTotale)), dbase::DbError);
    EXPECT_EQ(journal(), before);
}

TEST_F(Saldaconto, APostingWhoseMovementWriteFailsLeavesBothTablesAsTheyWere) {
    const data::Record rent = entry(QDate(2026, 11, 5), 100000, "D", "0", 1);
    data::addAccountMovement(
        db, {"IT001", QDate(2026, 11, 1), QDate(2026, 11, 1), "Assegno", 5000, true, "", "", false});
    const QStringList ledger = journal();
    const QStringList movements = rows(QStringLiteral("select * from t96mov"));
    failMovements = true;
    EXPECT_THROW(registra_saldaconto(db, chosen(rent, 40000, kSaldoParziale),
                                     [this] {
                                         data::addAccountMovement(
                                             db, {"IT001", QDate(2026, 12, 10), QDate(2026, 12, 10),
                                                  "Assegno", 40000, false, "", "", true});
                                     }),
                 dbase::DbError);
    failMovements = false;
    EXPECT_EQ(journal(), ledger);
    EXPECT_EQ(rows(QStringLiteral("select * from t96mov")), movements);
    // A fresh reader finds the files so too.
    db->close();
    db = Connection::open(folder.path());
    EXPECT_EQ(journal(), ledger);
    EXPECT_EQ(rows(QStringLiteral("select * from t96mov")), movements);
}

TEST_F(Saldaconto, APostingWritesTheEntryAndTheMovementTogether) {
    const data::Record rent = entry(QDate(2026, 11, 5), 100000, "D", "0", 1);
    registra_saldaconto(db, chosen(rent, 100000, kSaldoTotale), [this] {
        data::addAccountMovement(
            db, {"IT001", QDate(2026, 12, 10), QDate(2026, 12, 10), "Assegno", 100000, false, "", "", true});
    });
    EXPECT_EQ(journal(), QStringList{"2026-12-10|100000|D|1|1|0"});
    EXPECT_EQ(rows(QStringLiteral("select importo, daravere, saldacc from t96mov")),
              QStringList{"100000|D|B"});
}

TEST_F(Saldaconto, PendingListTakesTheHoldersPendingEntriesOfThePeriodHiddenOnesLeftOut) {
    entry(QDate(2026, 11, 5), 1000, "D", "0", 1, {}, {}, "Zeta");
    entry(QDate(2026, 11, 5), 2000, "D", "0", 1, {}, "B", "Alfa");
    entry(QDate(2026, 12, 1), 3000, "A", "0", 1, 1500);
    entry(QDate(2026, 12, 2), 4000, "D", "0", 1, {}, "X");  // hidden from every list
    entry(QDate(2026, 12, 3), 5000, "D", "1", 1);           // settled
    entry(QDate(2026, 12, 4), 6000, "D", "0", 2);           // another holder
    entry(QDate(2026, 8, 31), 7000, "D", "0", 1);           // before the period
    entry(QDate(2026, 12, 22), 8000, "D", "0", 1);          // after it
    const QueryFlussi query = query_preventivi(1, kPeriodo);
    auto rs = Dynaset::open(db, query.testo, query.parametri);
    const QVector<Preventivo> list = leggi_preventivi(*rs);
    QStringList shown;
    for (const Preventivo& p : list) shown << celle_preventivo(p).join(QLatin1Char('|'));
    EXPECT_EQ(shown, (QStringList{"01/12/2026|3.000|1.500|A|Casa|Affitto", "05/11/2026|2.000||D|Alfa|Affitto",
                                  "05/11/2026|1.000||D|Zeta|Affitto"}));
    // Each row keeps the record it shows.
    EXPECT_EQ(list.value(0).registrazione, data::Record(3));
    EXPECT_EQ(list.value(0).dovuto(), 1500);
    EXPECT_EQ(list.value(1).dovuto(), 2000);
}

TEST_F(Saldaconto, PendingListStopsWhenFull) {
    for (int i = 0; i < 5; ++i) entry(QDate(2026, 12, 1), 1000 + i, "D", "0", 1);
    const QueryFlussi query = query_preventivi(1, kPeriodo);
    auto rs = Dynaset::open(db, query.testo, query.parametri);
    EXPECT_EQ(leggi_preventivi(*rs, 3).size(), 3);
}

}  // namespace
}  // namespace vestaro
