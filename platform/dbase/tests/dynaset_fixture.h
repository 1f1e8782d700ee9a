#pragma once

#include <QDate>
#include <QDebug>
#include <QFile>
#include <QVariant>
#include <cstdio>
#include <memory>
#include <ostream>

#include "platform/dbase/connection.h"
#include "platform/dbase/db_error.h"
#include "platform/dbase/dbf_table.h"
#include "platform/dbase/dynaset.h"
#include "tests/support/temp_folder.h"

// Values in failure messages as QDebug shows them.
inline void PrintTo(const QVariant& value, std::ostream* out) {
    QString text;
    QDebug(&text) << value;
    *out << text.toStdString();
}

namespace vestaro::dbase::testing {

// A folder with two small tables:
//   piano   (vox C25, tipo C1): "Casa" c, "Luce" v, "Gas" v, "Auto" c, "Scuola" v
//   homebil (datareg D, importo N12, capitolo C25, tit N5, note M): four entries, tit 1 1 2 1
//   titcosto (tit N5, nometit C32): empty
class EngineFolder {
public:
    EngineFolder() {
        DbfTable::create(path("piano"),
                         {{"vox", FieldType::Character, 25, 0}, {"tipo", FieldType::Character, 1, 0}});
        auto piano = DbfTable::open(path("piano"));
        for (const auto& [vox, tipo] :
             {std::pair{"Casa", "c"}, {"Luce", "v"}, {"Gas", "v"}, {"Auto", "c"}, {"Scuola", "v"}}) {
            piano->append({QString::fromUtf8(vox), QString::fromUtf8(tipo)});
        }
        piano->flush();
        DbfTable::create(path("homebil"), {{"datareg", FieldType::Date, 8, 0},
                                           {"importo", FieldType::Numeric, 12, 0},
                                           {"capitolo", FieldType::Character, 25, 0},
                                           {"tit", FieldType::Numeric, 5, 0},
                                           {"note", FieldType::Memo, 10, 0}});
        auto homebil = DbfTable::open(path("homebil"));
        homebil->append(
            {QDate(1997, 3, 5), 1250000.0, QStringLiteral("Casa"), 1.0, QStringLiteral("affitto")});
        homebil->append({QDate(1997, 3, 1), 80000.0, QStringLiteral("Luce"), 1.0, QVariant()});
        homebil->append({QDate(1997, 2, 20), 50000.0, QStringLiteral("Gas"), 2.0, QVariant()});
        homebil->append({QDate(1997, 4, 2), 300000.0, QStringLiteral("Auto"), 1.0, QString()});
        homebil->flush();
        DbfTable::create(path("titcosto"),
                         {{"tit", FieldType::Numeric, 5, 0}, {"nometit", FieldType::Character, 32, 0}});
    }

    QString folder() const { return dir_.path(); }
    QString path(const QString& table) const { return dir_.file(table + QStringLiteral(".dbf")); }

    // Another program puts a new chart in place of "piano": one row, "Mutuo", written under the work
    // name and renamed over the table.
    void replaceChartWithMutuo(const QString& workName) const {
        const QString work = dir_.file(workName);
        DbfTable::create(work, DbfTable::open(path("piano"))->fields());
        {
            auto pack = DbfTable::open(work);
            pack->append({QStringLiteral("Mutuo"), QStringLiteral("c")});
            pack->flush();
        }
        ASSERT_EQ(
            std::rename(QFile::encodeName(work).constData(), QFile::encodeName(path("piano")).constData()),
            0);
    }
    std::shared_ptr<Connection> connect(Connection::Mode mode = Connection::Mode::Shared) const {
        return Connection::open(folder(), mode);
    }

private:
    test::TempFolder dir_;
};

// Every value of one field, walking the dynaset from its first row.
inline QVariantList column(Dynaset& dynaset, const QString& field) {
    QVariantList values;
    for (dynaset.moveFirst(); !dynaset.eof(); dynaset.moveNext()) values << dynaset.value(field);
    return values;
}

// The message of the DbError that call throws; empty when it throws none.
template <typename Call>
QString errorOf(Call call) {
    try {
        call();
    } catch (const DbError& error) {
        return error.message();
    }
    return {};
}

}  // namespace vestaro::dbase::testing
