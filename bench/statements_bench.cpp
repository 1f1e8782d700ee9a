// statements_bench [--rows=N] [--data=FOLDER] [--rounds=R]
//
// Builds (once, kept in FOLDER, default "statements_bench_data" in the working folder) a t96mov table
// holding N movements (default 100,000) of one account over ten years, beside movements of two other
// accounts, and the account's rate conditions; then times, R rounds each (default 5), the median:
//   query      the interest statement's query of the account's movements, opened as a dynaset and
//              stepped, the three fields the statement reads taken from every row
//   statement  the same query walked by the computation: every line, the scratch tables cre and deb
//              emptied and filled, read back, the closing blocks, and the whole built into the pages of
//              a paged viewer (the time of the lines and of the pages shown apart)
// and prints the ratio beside its target. Run offscreen: QT_QPA_PLATFORM=offscreen statements_bench.
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/families/visore_pagine.h"
#include "bench/bench_support.h"
#include "data/flows_tables.h"
#include "data/statements_tables.h"
#include "platform/dbase/connection.h"
#include "platform/dbase/dbf_table.h"
#include "platform/dbase/dynaset.h"
#include "statements/scalare.h"

using namespace vestaro;
using namespace vestaro::dbase;

namespace {

int gRows = 100000;
int gRounds = 5;
QString gData = QStringLiteral("statements_bench_data");

const QString kConto = QStringLiteral("IT0000001");
const QDate kFirstDay(2017, 1, 1);
const QDate kTo(2026, 12, 31);

QString dataFile(const QString& name) { return QDir(gData).filePath(name); }

void generate() {
    if (QFileInfo::exists(dataFile(data::kT96movFile))) return;
    QDir().mkpath(gData);
    std::fprintf(stderr, "generating %d movements in %s ...\n", gRows, qPrintable(gData));
    DbfTable::create(dataFile(data::kT96movFile), data::t96movFields());
    DbfTable::create(dataFile(data::kOpen1File), data::open1Fields());
    DbfTable::create(dataFile(data::kCreFile), data::creFields());
    DbfTable::create(dataFile(data::kDebFile), data::debFields());
    {
        auto open1 = DbfTable::open(dataFile(data::kOpen1File));
        open1->append({kConto, QStringLiteral("c"), kFirstDay, 0.0, 1.25, 27.0});
        open1->append({kConto, QStringLiteral("c"), kFirstDay, 50000000.0, 2.5, 27.0});
        open1->append({kConto, QStringLiteral("c"), QDate(2022, 1, 1), 0.0, 0.75, 26.0});
        open1->append({kConto, QStringLiteral("d"), kFirstDay, 0.0, 12.5, 0.0});
        open1->append({kConto, QStringLiteral("d"), kFirstDay, 10000000.0, 14.75, 0.0});
        open1->flush();
    }
    auto table = DbfTable::open(dataFile(data::kT96movFile));
    QRandomGenerator random(2026);
    const int days = int(kFirstDay.daysTo(kTo));
    const QString others[] = {QStringLiteral("IT0000002"), QStringLiteral("IT0000003")};
    for (int i = 0; i < gRows * 3 / 2; ++i) {
        const bool ours = i % 3 != 2;
        const QDate datareg = kFirstDay.addDays(random.bounded(days));
        const bool deposit = random.bounded(5) < 2;
        table->append({ours ? kConto : others[random.bounded(2)], datareg, datareg.addDays(random.bounded(4)),
                       deposit ? QStringLiteral("Versamento") : QStringLiteral("Assegno"),
                       double(1000 * (1 + random.bounded(deposit ? 3000 : 1900))),
                       deposit ? QStringLiteral("A") : QStringLiteral("D"), QStringLiteral("rif %1").arg(i),
                       QVariant(), QVariant(), QVariant()});
    }
    table->flush();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg.startsWith(QLatin1String("--rows="))) gRows = arg.mid(7).toInt();
        if (arg.startsWith(QLatin1String("--data="))) gData = arg.mid(7);
        if (arg.startsWith(QLatin1String("--rounds="))) gRounds = std::max(1, arg.mid(9).toInt());
    }
    generate();
    auto db = Connection::open(gData);
    const QVector<CondizioneTasso> credito = leggi_condizioni_tasso(db, kConto, QStringLiteral("c"));
    const QVector<CondizioneTasso> debito = leggi_condizioni_tasso(db, kConto, QStringLiteral("d"));

    std::vector<double> query;
    std::vector<double> statement;
    std::vector<double> computed;  // the statement's lines before they are paged
    int rows = 0;
    int pages = 0;
    for (int round = 0; round < gRounds; ++round) {
        {
            QElapsedTimer timer;
            timer.start();
            auto rs = Dynaset::open(db, query_scalare(), parametri_scalare(kConto, kTo));
            const int dataval = rs->fieldIndex(QStringLiteral("dataval"));
            const int daravere = rs->fieldIndex(QStringLiteral("daravere"));
            const int importo = rs->fieldIndex(QStringLiteral("importo"));
            double check = 0;
            rows = 0;
            for (; !rs->eof(); rs->moveNext(), ++rows)
                check += rs->value(dataval).toDate().day() + rs->value(daravere).toString().size() +
                         rs->value(importo).toDouble();
            query.push_back(timer.nsecsElapsed() / 1e6);
            if (check < 0) std::printf("?");
        }
        {
            visore_pagine visore;
            QElapsedTimer timer;
            timer.start();
            auto rs = Dynaset::open(db, query_scalare(), parametri_scalare(kConto, kTo));
            const int dataval = rs->fieldIndex(QStringLiteral("dataval"));
            const int daravere = rs->fieldIndex(QStringLiteral("daravere"));
            const int importo = rs->fieldIndex(QStringLiteral("importo"));
            CalcoloScalare calcolo(QDate(), kTo, credito, debito);
            calcolo.riserva(rs->recordCount());
            for (; !rs->eof(); rs->moveNext())
                calcolo.aggiungi({rs->value(dataval).toDate(),
                                  rs->value(daravere).toString() == QLatin1String("D"),
                                  rs->value(importo).toDouble()});
            rs.reset();
            calcolo.chiudi();
            scrivi_numeri(db, db, calcolo.numeri_credito(), calcolo.numeri_debito());
            RigheScalare righe = calcolo.prendi_righe();
            righe += blocchi_interessi(leggi_numeri(db, data::kCreTable), leggi_numeri(db, data::kDebTable),
                                       calcolo.ritenuta(), kTo);
            computed.push_back(timer.nsecsElapsed() / 1e6);
            pagine_scalare(visore, righe);
            statement.push_back(timer.nsecsElapsed() / 1e6);
            pages = visore.num_pagine;
        }
    }
    const double q = median(query);
    const double s = median(statement);
    const double c = median(computed);
    std::printf(
        "rows %d, pages %d\nquery      %9.1f ms\nstatement  %9.1f ms (lines %.1f ms, pages %.1f ms)\n\n",
        rows, pages, q, s, c, s - c);
    std::printf("ratio to the query alone:\n");
    bench::printFigure("interest statement", s / q, 1.25);
    db->close();
    return 0;
}
