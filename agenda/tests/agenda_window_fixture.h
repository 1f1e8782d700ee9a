#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <functional>

#include "agenda/Agenda.h"
#include "agenda/Registra.h"
#include "agenda/meeting.h"
#include "agenda/modo_anteprima.h"
#include "app/Form1.h"
#include "app/date_picker.h"
#include "data/agenda_records.h"
#include "data/agenda_tables.h"
#include "platform/dbase/connection.h"
#include "platform/dbase/dbf_table.h"
#include "platform/dbase/dynaset.h"
#include "tests/support/failing_writes.h"
#include "tests/support/frame_areas.h"
#include "tests/support/user_input.h"

namespace vestaro::test {

// The happened mark as the lists show it.
inline const QString kX = QStringLiteral("\u00D7");

// The main window shown and active on the shared installation, with its own copy of the working
// database, on Tuesday the 10th of March 2026: the agenda opens on tables the test fills, which
// another writer (the ledger, a second window) can write meanwhile.
class AgendaWindow : public Frame {
protected:
    static inline const QDate kOggi{2026, 3, 10};

    void configure() override {
        const QDir source(installation() + QStringLiteral("/dbase"));
        for (const QString& file : source.entryList(QDir::Files)) {
            QFile::remove(dbase.file(file));
            QFile::copy(source.filePath(file), dbase.file(file));
        }
        stato().dir_dbase = dbase.path();
        stato().immagini_desktop = 1;
        Clock::set(QDateTime(kOggi, QTime(9, 0)));
    }

    void SetUp() override {
        Frame::SetUp();
        // The first activation: the holiday table opens and the status line is today's.
        window->Activate();
        window->resize(640, 480);
        ASSERT_TRUE(showActive(window.get()));
        altro = dbase::Connection::open(dbase.path());
    }

    void TearDown() override {
        if (altro) altro->close();
        Frame::TearDown();
        QCoreApplication::processEvents();
    }

    // The agenda from the main window's toolbar, on its picture.
    Agenda& open() {
        clickOn(window->findChild<QToolBar*>(QStringLiteral("Toolbar1"))
                    ->widgetForAction(window->toolbarButton(QStringLiteral("agenda"))));
        QCoreApplication::processEvents();
        auto* agenda = qobject_cast<Agenda*>(finestra_area(kAgenda));
        EXPECT_NE(agenda, nullptr);
        return *agenda;
    }
    // The agenda with its list open, through its own "agenda" key.
    Agenda& openList() {
        Agenda& agenda = open();
        toolbar(agenda, "agenda");
        return agenda;
    }
    static void toolbar(Agenda& agenda, const char* key) {
        clickOn(agenda.toolbar()->widgetForAction(agenda.toolbarButton(QString::fromUtf8(key))));
        QCoreApplication::processEvents();
    }

    // A deadline or an appointment as another writer adds it.
    data::AgendaRecord deadline(const QDate& day, const QString& text, bool happened = false,
                                const QString& note = {}) {
        return data::addDeadline(altro, {day, text, note, happened});
    }
    data::AgendaRecord appointment(const QDate& day, const QString& time, const QString& place,
                                   const QString& person = {}, const QString& subject = {}, bool held = false,
                                   const QString& note = {}, const QString& address = {},
                                   const QString& info = {}) {
        data::Appointment a;
        a.day = day;
        a.time = time;
        a.place = place;
        a.person = person;
        a.subject = subject;
        a.held = held;
        a.note = note;
        a.address = address;
        a.personInfo = info;
        return data::addAppointment(altro, a);
    }
    std::optional<data::Deadline> deadlineOf(data::AgendaRecord record) {
        return data::deadlineAt(altro, record);
    }
    std::optional<data::Appointment> appointmentOf(data::AgendaRecord record) {
        return data::appointmentAt(altro, record);
    }
    // Every deadline of the table: "day|text|note|spunta".
    QStringList deadlines() {
        QStringList out;
        const auto rs = dbase::Dynaset::open(altro, QStringLiteral("agesca3"));
        for (; !rs->eof(); rs->moveNext()) {
            const data::Deadline d = data::readDeadline(*rs);
            out << QStringList{d.day.toString(Qt::ISODate), d.text, d.note, d.happened ? "1" : "0"}.join('|');
        }
        return out;
    }

    // The grid's listed rows, the cells of each joined with "|".
    static QStringList rows(const Agenda& agenda) {
        QStringList out;
        const ModelloAgenda& model = *agenda.griglia();
        for (int r = 0; r < model.elencate(); ++r) {
            QStringList cells;
            for (int c = 0; c < model.columnCount(); ++c) cells << model.cella(r, c);
            out << cells.join('|');
        }
        return out;
    }
    // A click on a grid cell where the user sees it, scrolled into view first.
    static void clickCell(Agenda& agenda, int row, int column) {
        const QModelIndex cell = agenda.griglia()->index(row, column);
        agenda.Grid1->scrollTo(cell);
        clickOn(agenda.Grid1->viewport(), Qt::LeftButton, agenda.Grid1->visualRect(cell).center());
        QCoreApplication::processEvents();
    }

    // What the user does in a modal window once it is open (a dialog, the date picker).
    template <class W>
    static void whenOpen(std::function<void(W&)> action) {
        QTimer::singleShot(0, [action] {
            auto* modal = qobject_cast<W*>(QApplication::activeModalWidget());
            ASSERT_NE(modal, nullptr) << "no modal window of the kind expected";
            action(*modal);
        });
    }
    // A right press on a date panel and a pick in the picker.
    static void pickDate(DatePanel* panel, const QDate& day) {
        whenOpen<Form1>([day](Form1& picker) { emit picker.Calendar1->clicked(day); });
        clickOn(panel, Qt::RightButton);
    }

    QString statusLine() const { return window->panelText(QStringLiteral("general")); }

    TempFolder dbase;
    WriteFault faults{QStringLiteral(".dbf")};
    std::shared_ptr<dbase::Connection> altro;
};

}  // namespace vestaro::test
