#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "app/shared_state.h"
#include "platform/dbase/connection.h"
#include "platform/dbase/dbf_table.h"
#include "platform/dbase/dynaset.h"
#include "tests/support/frame_fixture.h"
#include "tests/support/table_rows.h"
#include "tests/support/temp_folder.h"

namespace vestaro::test {

// The main window on the shared installation with a copy of the working database of the test's own:
// an area window opens on tables the test fills beforehand, on its picture (a test that wants it
// straight on its view says so).
class TabelleProprie : public Frame {
protected:
    void configure() override {
        const QDir source(installation() + QStringLiteral("/dbase"));
        for (const QString& file : source.entryList(QDir::Files)) {
            QFile::remove(dbase.file(file));
            QFile::copy(source.filePath(file), dbase.file(file));
        }
        stato().dir_dbase = dbase.path();
        stato().immagini_desktop = 1;
    }

    void TearDown() override {
        Frame::TearDown();
        QCoreApplication::processEvents();
    }

    QString table(const char* file) const { return dbase.file(QLatin1String(file)); }
    // A record written straight into a table.
    void append(const char* file, const QList<QVariant>& values) const {
        const auto t = dbase::DbfTable::open(table(file));
        t->append(values);
        t->flush();
    }

    // Every row of a query on the test's tables, its fields joined with "|" (Null as "-", dates as
    // yyyy-mm-dd, numbers whole).
    QStringList rows(const QString& sql) const {
        auto db = dbase::Connection::open(dbase.path());
        const QStringList out = righe_query(db, sql);
        db->close();
        return out;
    }

    TempFolder dbase;
};

}  // namespace vestaro::test
