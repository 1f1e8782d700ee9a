/*
 * Has a Python script write the dBASE tables, so that the files come from code independent of the
 * engine. All tables travel as one JSON document through the script's standard input, and the
 * script appends their rows in the order given. A failure in any of them fails the whole run.
 */
#include "tests/support/foreign_tables.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace vestaro::test {

namespace {

// Reads the tables from its standard input as JSON; a date is {"d": "yyyy-mm-dd"}.
const char kWriter[] = R"(
import datetime, json, os, sys
import dbf

job = json.load(sys.stdin)

def value(v):
    if isinstance(v, dict):
        return datetime.date.fromisoformat(v["d"])
    return v

for t in job["tables"]:
    table = dbf.Table(os.path.join(job["folder"], t["file"]), t["fields"], dbf_type="db3", codepage="cp1252")
    table.open(dbf.READ_WRITE)
    for row in t["rows"]:
        table.append(tuple(value(v) for v in row))
    table.close()
)";

// JSON has no date type, so a date travels as an object: 21 December 2026 becomes {"d":
// "2026-12-21"}, which the script's value() turns back into a date. An invalid QVariant becomes
// null, hence None in Python.
QJsonValue json(const QVariant& value) {
    if (!value.isValid()) return QJsonValue::Null;
    if (value.typeId() == QMetaType::QDate)
        return QJsonObject{{QStringLiteral("d"), value.toDate().toString(Qt::ISODate)}};
    return QJsonValue::fromVariant(value);
}

}  // namespace

void writeForeignTables(const QString& folder, const QList<ForeignTable>& tables) {
    QDir().mkpath(folder);
    QJsonArray list;
    for (const ForeignTable& t : tables) {
        QJsonArray rows;
        for (const QVariantList& row : t.rows) {
            QJsonArray values;
            for (const QVariant& v : row) values.append(json(v));
            rows.append(values);
        }
        list.append(QJsonObject{{QStringLiteral("file"), t.file},
                                {QStringLiteral("fields"), t.fields},
                                {QStringLiteral("rows"), rows}});
    }
    const QJsonObject job{{QStringLiteral("folder"), QDir(folder).absolutePath()},
                          {QStringLiteral("tables"), list}};
    QProcess writer;
    writer.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(kWriter)});
    writer.write(QJsonDocument(job).toJson(QJsonDocument::Compact));
    // json.load reads to the end of its input, so without this the script would wait until the
    // timeout.
    writer.closeWriteChannel();
    const bool finished = writer.waitForFinished(60000);
    // A failed assertion leaves only this function; the caller's test goes on unless it checks for
    // the failure. The script's error output, a Python traceback for instance, becomes the
    // message.
    ASSERT_TRUE(finished && writer.exitStatus() == QProcess::NormalExit && writer.exitCode() == 0)
        << writer.readAllStandardError().toStdString();
}

}  // namespace vestaro::test
