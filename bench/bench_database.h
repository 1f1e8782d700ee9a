#pragma once

// What the maintenance benchmarks share: a working database of every table, folder copies, and
// messages answered without a window.

#include <QDir>
#include <QFile>
#include <QString>

#include "app/shared_state.h"
#include "data/tables.h"
#include "platform/dbase/dbf_table.h"
#include "platform/ui/messages.h"

namespace vestaro::bench {

// Every table of the working database, empty, in a folder (made when missing).
inline void createAll(const QString& dir) {
    QDir().mkpath(dir);
    for (const data::TableLayout& t : data::allTables())
        dbase::DbfTable::create(QDir(dir).filePath(QLatin1String(t.file)), t.fields());
}

// The files of a folder copied into a fresh folder.
inline void copyFolder(const QString& from, const QString& to) {
    QDir(to).removeRecursively();
    QDir().mkpath(to);
    for (const QString& f : QDir(from).entryList(QDir::Files))
        QFile::copy(QDir(from).filePath(f), QDir(to).filePath(f));
}

// A run's installation under root, its folders emptied; stato() points at them.
inline void installAt(const QString& root) {
    SharedState& s = stato();
    s.dir_root = root;
    s.dir_dbase = QDir(root).filePath(QStringLiteral("dbase"));
    s.dir_park = QDir(root).filePath(QStringLiteral("park"));
    s.dir_backup = QDir(root).filePath(QStringLiteral("backup"));
    QDir(root).removeRecursively();
}

// Every message answered OK without a window.
class Silent : public MessageService {
public:
    int show(const QString&, int, const QString&) override { return msg::Ok; }
};

}  // namespace vestaro::bench
