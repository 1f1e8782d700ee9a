#pragma once

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cmath>
#include <utility>

#include "app/shared_state.h"
#include "app/table_handles.h"
#include "data/tables.h"
#include "maintenance/avanzamento.h"
#include "platform/dbase/connection.h"
#include "platform/dbase/dbf_table.h"
#include "platform/dbase/dynaset.h"
#include "platform/runtime/clock.h"
#include "tests/support/application.h"
#include "tests/support/captured_print.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/scripted_sound.h"
#include "tests/support/temp_folder.h"

namespace vestaro::test {

// A field's value of a row being added.
using Valore = std::pair<const char*, QVariant>;

// Creates every table of the working database, empty, in a folder.
inline void crea_tabelle(const QString& cartella) {
    QDir().mkpath(cartella);
    for (const data::TableLayout& t : data::allTables())
        dbase::DbfTable::create(QDir(cartella).filePath(QLatin1String(t.file)), t.fields());
}

// Adds a row of the values given (the others left without value) to a table of the connection.
inline void aggiungi(const std::shared_ptr<dbase::Connection>& db, const char* tabella,
                     std::initializer_list<Valore> valori) {
    const auto rs = dbase::Dynaset::open(db, QLatin1String(tabella));
    rs->addNew();
    for (const Valore& v : valori) rs->setValue(QLatin1String(v.first), v.second);
    rs->update();
}

// A number as a row shows it: whole ones without decimals.
inline QString numero(double n) {
    return n == std::floor(n) ? QString::number(n, 'f', 0) : QString::number(n, 'g', 15);
}

// The rows of a query on a folder, each its values joined by "|": dates as yyyy-mm-dd, numbers as
// written, "-" for no value.
inline QStringList righe(const QString& cartella, const QString& sql, const QVariantList& valori = {}) {
    const auto db = dbase::Connection::open(cartella);
    QStringList out;
    {
        const auto rs = dbase::Dynaset::open(db, sql, valori);
        for (; !rs->eof(); rs->moveNext()) {
            QStringList campi;
            for (int i = 0; i < rs->fieldCount(); ++i) {
                const QVariant v = rs->value(i);
                campi << (!v.isValid()                      ? QStringLiteral("-")
                          : v.typeId() == QMetaType::QDate  ? v.toDate().toString(Qt::ISODate)
                          : v.typeId() == QMetaType::Double ? numero(v.toDouble())
                                                            : v.toString());
            }
            out << campi.join(QLatin1Char('|'));
        }
    }
    db->close();
    return out;
}

inline QByteArray leggi(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What a job told its window: the progress lines ("[caption]" before the first and where it changes,
// "fine" at the end) and the messages, recorded instead of shown.
struct Registro {
    QStringList progresso;
    QList<Avviso> avvisi;
    Avanzamento avanzamento{
        [this](const QString& titolo, const QString& riga) { progresso << "[" + titolo + "]" << riga; },
        [this](const QString& riga) { progresso << riga; },
        [this] { progresso << "fine"; },
        [this](const Avviso& a) { avvisi << a; },
        {},
        [this](const QString& titolo) { progresso << "[" + titolo + "]"; }};
};

// An installation of the maintenance: the working folder with every table, the park and backup
// folders beside it (not made yet), the day fixed; messages, sounds, dialogs and printing scripted.
class Manutenzione : public ::testing::Test {
protected:
    void SetUp() override {
        application();
        azzera_stato();
        Clock::set(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        SharedState& s = stato();
        s.dir_root = root.path();
        s.dir_dbase = root.file(QStringLiteral("dbase"));
        s.dir_park = root.file(QStringLiteral("park"));
        s.dir_backup = root.file(QStringLiteral("backup"));
        crea_tabelle(s.dir_dbase);
        db = dbase::Connection::open(s.dir_dbase);
    }
    void TearDown() override {
        db->close();
        chiudi_db();
        Clock::reset();
        azzera_stato();
    }

    static QString dbase() { return stato().dir_dbase; }
    static QString backup() { return stato().dir_backup; }
    static QString park() { return stato().dir_park; }

    TempFolder root;
    std::shared_ptr<dbase::Connection> db;
    ScriptedMessages messages;
    ScriptedSound sounds;
    ScriptedDialogs dialogs;
    CapturedPrint printer;
};

}  // namespace vestaro::test
