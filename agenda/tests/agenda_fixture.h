#pragma once

#include <gtest/gtest.h>

#include <QDate>
#include <QString>

#include "app/shared_state.h"
#include "app/table_handles.h"
#include "data/agenda_records.h"
#include "data/agenda_tables.h"
#include "platform/dbase/connection.h"
#include "platform/dbase/dbf_table.h"
#include "platform/runtime/clock.h"
#include "tests/support/application.h"
#include "tests/support/temp_folder.h"
#include "tools/setup/callday.h"

namespace vestaro::test {

// An appointment with its first fields; no memo, expected unless tenuto.
inline data::Appointment incontro(const QDate& giorno, const QString& ora, const QString& argomento = {},
                                  const QString& luogo = QStringLiteral("Banca"), const QString& persona = {},
                                  bool tenuto = false) {
    data::Appointment a;
    a.day = giorno;
    a.time = ora;
    a.subject = argomento;
    a.place = luogo;
    a.person = persona;
    a.held = tenuto;
    return a;
}

// The agenda's tables of a new installation (no deadline, no appointment, the delivered calendar)
// in a fresh working folder, reached through the shared connections as the agenda window opens
// them; another writer's connection adds records as the ledger or a second window would.
class AgendaTables : public ::testing::Test {
protected:
    void SetUp() override {
        application();
        azzera_stato();
        stato().dir_dbase = folder.path();
        dbase::DbfTable::create(folder.file(QLatin1String(data::kAgesca3File)), data::agesca3Fields());
        dbase::DbfTable::create(folder.file(QLatin1String(data::kAgeappFile)), data::ageappFields());
        dbase::DbfTable::create(folder.file(QLatin1String(data::kCalldayFile)), data::calldayFields());
        {
            const auto days = dbase::DbfTable::open(folder.file(QLatin1String(data::kCalldayFile)));
            for (const setup::CalldayRow& day : setup::calldayRows())
                days->append({day.ggmm, day.festivo ? QVariant(QStringLiteral("Y")) : QVariant(),
                              day.ricorrenza.isEmpty() ? QVariant() : QVariant(day.ricorrenza)});
            days->flush();
        }
        TableHandles& t = tabelle();
        t.db_agesca3 = dbase::Connection::open(folder.path());
        t.db_ageapp = dbase::Connection::open(folder.path());
        t.db_callday = dbase::Connection::open(folder.path());
        altro = dbase::Connection::open(folder.path());
    }
    void TearDown() override {
        altro->close();
        chiudi_db();
        Clock::reset();
        azzera_stato();
    }

    // A deadline as another writer adds it.
    data::AgendaRecord scadenza(const QDate& giorno, const QString& testo, bool avvenuta = false,
                                const QString& nota = {}) {
        return data::addDeadline(altro, {giorno, testo, nota, avvenuta});
    }
    // An appointment as another writer adds it.
    data::AgendaRecord appuntamento(const QDate& giorno, const QString& ora, const QString& luogo,
                                    const QString& persona = {}, const QString& argomento = {},
                                    bool tenuto = false) {
        return appuntamento(incontro(giorno, ora, argomento, luogo, persona, tenuto));
    }
    data::AgendaRecord appuntamento(const data::Appointment& a) { return data::addAppointment(altro, a); }

    TempFolder folder;
    std::shared_ptr<dbase::Connection> altro;
};

}  // namespace vestaro::test
