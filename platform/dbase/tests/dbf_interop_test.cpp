// Tables exchanged with independent dBASE readers and writers (Debian's python3-dbfread, python3-dbf).
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "platform/dbase/connection.h"
#include "platform/dbase/dbf_table.h"
#include "platform/dbase/dynaset.h"
#include "platform/runtime/clock.h"
#include "tests/support/temp_folder.h"

using namespace vestaro;
using namespace vestaro::dbase;

namespace {

const QString kPython = QStringLiteral("/usr/bin/python3");

QString script(const char* name) {
    return QStringLiteral(VESTARO_SOURCE_DIR "/platform/dbase/tests/") + name;
}

// Runs a script of this folder; returns its standard output, failing the test when it fails.
QByteArray runPython(const char* name, const QString& argument, const QStringList& options = {}) {
    QProcess process;
    process.start(kPython, QStringList{script(name), argument} + options);
    const bool finished = process.waitForFinished(60000);
    EXPECT_TRUE(finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

// True when dbfread's value is the one the engine reads (dbfread gives "" for a blank C field).
bool sameValue(const FieldDef& field, const QJsonValue& theirs, const QVariant& ours) {
    if (!ours.isValid())
        return theirs.isNull() || (field.type == FieldType::Character && theirs == QJsonValue(""));
    switch (field.type) {
        case FieldType::Character:
        case FieldType::Memo:
            return theirs.isString() && theirs.toString() == ours.toString();
        case FieldType::Numeric:
            return theirs.isDouble() && theirs.toDouble() == ours.toDouble();
        case FieldType::Date:
            return theirs.isString() && theirs.toString() == ours.toDate().toString(Qt::ISODate);
        case FieldType::Logical:
            return theirs.isBool() && theirs.toBool() == ours.toBool();
    }
    return false;
}

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

TEST(DbfInterop, DbfreadReadsOurTablesWithTheSameValues) {
    Clock::set(QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
    test::TempFolder folder;
    const QString path = folder.file("movim.dbf");
    DbfTable::create(path, {
                               {"DESCR", FieldType::Character, 30, 0},
                               {"IMPORTO", FieldType::Numeric, 12, 3},
                               {"NUMERO", FieldType::Numeric, 6, 0},
                               {"GIORNO", FieldType::Date, 8, 0},
                               {"FATTO", FieldType::Logical, 1, 0},
                               {"NOTE", FieldType::Memo, 10, 0},
                           });
    const QList<QList<QVariant>> rows = {
        {text("  Caffè àèìòù €"), 1234.567, 42.0, QDate(1997, 3, 5), true, text("riga uno\r\nriga due")},
        {{}, {}, {}, {}, {}, {}},
        {text("cancellato"), -0.001, -5.0, QDate(2000, 2, 29), false, QString(2000, QLatin1Char('m'))},
        {text("ultimo"), 0.1, 0.0, QDate(2026, 12, 31), {}, text("àèìòù €\n").repeated(200)},
    };
    {
        auto table = DbfTable::open(path);
        for (const auto& row : rows) table->append(row);
        table->markDeleted(3);
    }
    Clock::reset();
    auto table = DbfTable::open(path);

    const QJsonObject read = QJsonDocument::fromJson(runPython("dbf_read_with_dbfread.py", path)).object();
    EXPECT_EQ(read["date"].toString(), "2026-03-05");
    QJsonArray fields = read["fields"].toArray();
    ASSERT_EQ(fields.size(), table->fields().size());
    for (int f = 0; f < fields.size(); ++f) EXPECT_EQ(fields[f].toString(), table->fields()[f].name);

    const QJsonArray live = read["records"].toArray();
    const QJsonArray deleted = read["deleted"].toArray();
    ASSERT_EQ(live.size(), 3);
    ASSERT_EQ(deleted.size(), 1);
    const QJsonArray theirs[] = {live[0].toArray(), live[1].toArray(), deleted[0].toArray(),
                                 live[2].toArray()};
    for (quint32 r = 1; r <= 4; ++r)
        for (int f = 0; f < table->fields().size(); ++f)
            EXPECT_TRUE(sameValue(table->fields()[f], theirs[r - 1][f], table->value(r, f)))
                << "record " << r << " field " << f << ": "
                << table->value(r, f).toString().left(40).toStdString();
    // And ours are the values written.
    for (quint32 r = 1; r <= 4; ++r)
        for (int f = 0; f < 6; ++f) EXPECT_EQ(table->value(r, f), rows[r - 1][f]) << r << " " << f;
}

TEST(DbfInterop, TablesWrittenByPythonDbfReadExactly) {
    test::TempFolder folder;
    const QString path = folder.file("scritta.dbf");
    runPython("dbf_write_with_python_dbf.py", path);
    auto table = DbfTable::open(path);
    ASSERT_EQ(table->fields().size(), 5);
    EXPECT_EQ(table->fields()[0], (FieldDef{"NAME", FieldType::Character, 20, 0}));
    EXPECT_EQ(table->fields()[1], (FieldDef{"N", FieldType::Numeric, 10, 2}));
    EXPECT_EQ(table->fields()[2], (FieldDef{"D", FieldType::Date, 8, 0}));
    EXPECT_EQ(table->fields()[3], (FieldDef{"L", FieldType::Logical, 1, 0}));
    EXPECT_EQ(table->fields()[4], (FieldDef{"M", FieldType::Memo, 10, 0}));
    EXPECT_TRUE(table->hasMemo());
    ASSERT_EQ(table->recordCount(), 5u);
    const QList<QList<QVariant>> expected = {
        {text("Però àèìòù €"), 12.5, QDate(1997, 3, 5), true, text("riga uno\r\nriga due")},
        {"x", -0.25, {}, false, ""},
        {{}, {}, {}, {}, {}},
        {"cancellato", 1.0, QDate(2000, 2, 29), {}, QString(1000, QLatin1Char('y'))},
        {"ultimo", 99999.99, QDate(2026, 12, 31), false, text("àèìòù €\n").repeated(300)},
    };
    for (quint32 r = 1; r <= 5; ++r) {
        EXPECT_EQ(table->isDeleted(r), r == 4) << r;
        for (int f = 0; f < 5; ++f) EXPECT_EQ(table->value(r, f), expected[r - 1][f]) << r << " " << f;
    }

    // Appending to their table keeps it readable by them.
    table->append({"nostro", 7.5, QDate(2026, 1, 1), true, "memo nostro"});
    table->flush();
    const QJsonObject read = QJsonDocument::fromJson(runPython("dbf_read_with_dbfread.py", path)).object();
    const QJsonArray last = read["records"].toArray().last().toArray();
    EXPECT_EQ(last, (QJsonArray{"nostro", 7.5, "2026-01-01", true, "memo nostro"}));
    EXPECT_EQ(read["records"].toArray()[0].toArray()[4], QJsonValue(text("riga uno\r\nriga due")));
}

// Written by GDAL's ogr2ogr from a CSV with an empty value in each number column (fixtures/README).
TEST(DbfInterop, AGdalTableReadsWithItsStarredNumbersAsNull) {
    test::TempFolder folder;
    const QString path = folder.file("gdal_nulls.dbf");
    ASSERT_TRUE(QFile::copy(
        QStringLiteral(VESTARO_SOURCE_DIR "/platform/dbase/tests/fixtures/gdal_nulls.dbf"), path));
    auto table = DbfTable::open(path);
    ASSERT_EQ(table->fields(), (FieldList{{"NOME", FieldType::Character, 80, 0},
                                          {"NUMERO", FieldType::Numeric, 9, 0},
                                          {"IMPORTO", FieldType::Numeric, 24, 15}}));
    const QList<QList<QVariant>> expected = {
        {"uno", 42.0, 1250.5},
        {text("caffè"), {}, -0.25},
        {"tre", 7.0, {}},
    };
    ASSERT_EQ(table->recordCount(), 3u);
    for (quint32 r = 1; r <= 3; ++r)
        for (int f = 0; f < 3; ++f) EXPECT_EQ(table->value(r, f), expected[r - 1][f]) << r << " " << f;

    auto db = Connection::open(folder.path());
    auto nulls = Dynaset::open(db, "select nome from gdal_nulls where numero is null or importo is null");
    QStringList names;
    for (; !nulls->eof(); nulls->moveNext()) names << nulls->value("nome").toString();
    EXPECT_EQ(names, (QStringList{text("caffè"), "tre"}));
    auto totals =
        Dynaset::open(db, "select count(numero) as n, sum(importo) as s, count(*) as c from gdal_nulls");
    EXPECT_EQ(totals->value("n"), 2.0);
    EXPECT_EQ(totals->value("s"), 1250.25);
    EXPECT_EQ(totals->value("c"), 3.0);
}

// The code page mark (byte 29 = 0x03, Windows-1252) lets other readers decode our text unasked.
TEST(DbfInterop, OtherReadersDecodeOurTextByItsCodePageMark) {
    test::TempFolder folder;
    const QString path = folder.file("testi.dbf");
    DbfTable::create(path, {{"DESCR", FieldType::Character, 20, 0}, {"NOTE", FieldType::Memo, 10, 0}});
    const QString accents = text("àèìòù €");
    {
        auto table = DbfTable::open(path);
        table->append({accents, text("Però: ") + accents});
        table->flush();
    }
    EXPECT_EQ(quint8(folder.read("testi.dbf").at(29)), 0x03);

    const QJsonObject dbfread =
        QJsonDocument::fromJson(runPython("dbf_read_with_dbfread.py", path, {"--marked-encoding"})).object();
    EXPECT_EQ(dbfread["encoding"].toString(), "cp1252");
    EXPECT_EQ(dbfread["records"].toArray(), (QJsonArray{QJsonArray{accents, text("Però: ") + accents}}));

    const QJsonObject pythonDbf =
        QJsonDocument::fromJson(runPython("dbf_read_with_python_dbf.py", path)).object();
    EXPECT_EQ(pythonDbf["codepage"].toString(), "cp1252");
    EXPECT_EQ(pythonDbf["records"].toArray(), (QJsonArray{QJsonArray{accents, text("Però: ") + accents}}));
}
