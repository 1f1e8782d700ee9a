#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QToolBar>

#include "data/frame_tables.h"
#include "data/phonebook_records.h"
#include "data/phonebook_tables.h"
#include "phonebook/Phone.h"
#include "phonebook/casella_multiriga.h"
#include "phonebook/scheda_rubrica.h"
#include "platform/dbase/connection.h"
#include "platform/dbase/dynaset.h"
#include "tests/support/failing_writes.h"
#include "tests/support/frame_areas.h"
#include "tests/support/rubrica_rows.h"
#include "tests/support/table_rows.h"
#include "tests/support/user_input.h"

namespace vestaro::test {

// The main window shown at 640 by 480 on the shared installation, with its own copy of the working
// database: the phone book opens on the contacts a test writes first, with its book view at once
// (desktop pictures off) unless the test says otherwise. The address book's records file fails its
// writes while writes.failing.
class Rubrica : public Frame {
protected:
    void configure() override {
        copia_database(dbase);
        stato().dir_dbase = dbase.path();
        stato().immagini_desktop = 0;
        stato().suoni_configurati = 1;
    }

    void TearDown() override {
        Frame::TearDown();
        QCoreApplication::processEvents();
    }

    // The main window shown and the phone book opened as its File menu opens it.
    Phone& open() {
        window->resize(640, 480);
        EXPECT_TRUE(showActive(window.get()));
        apri_rubrica();
        auto* phone = qobject_cast<Phone*>(finestra_area(kRubrica));
        EXPECT_NE(phone, nullptr);
        QCoreApplication::processEvents();
        return *phone;
    }

    std::shared_ptr<dbase::Connection> db() const { return dbase::Connection::open(dbase.path()); }

    // A contact written straight into the table: name, title, the work block's address and phones.
    void contact(const QString& nome, const QString& titolo = {}, const data::ContactBlock& work = {},
                 const data::ContactBlock& home = {}, const QString& note = {}) const {
        data::ContactCard c;
        c.nome = nome;
        c.titolo = titolo;
        c.work = work;
        c.home = home;
        c.note = note;
        const auto connection = db();
        data::addContact(connection, c);
        connection->close();
    }
    static data::ContactBlock block(const QString& address, const QString& phone1 = {},
                                    const QString& category1 = {}, const QString& phone2 = {},
                                    const QString& category2 = {}) {
        data::ContactBlock b;
        b.address = address;
        b.city = QStringLiteral("Roma");
        b.province = QStringLiteral("RM");
        b.country = QStringLiteral("Italia");
        b.postcode = QStringLiteral("00100");
        b.phone1 = phone1;
        b.category1 = category1;
        b.phone2 = phone2;
        b.category2 = category2;
        b.fax = QStringLiteral("06-999");
        return b;
    }
    // A row of a tariff table, its values in field order (null: no value).
    void row(const QString& table, const QStringList& values) const {
        const auto connection = db();
        addRow(connection, table, values);
        connection->close();
    }

    // Every contact of the table: name, title, work address, home address and notes ("-" for Null).
    QStringList rows() const {
        const auto connection = db();
        const QStringList out = righe_rubrica(connection);
        connection->close();
        return out;
    }

    static QStringList listed(const Phone& w) {
        QStringList names;
        for (int i = 0; i < w.List1->count(); ++i) names << w.List1->item(i)->text();
        return names;
    }
    // The card's title, name, address, town and both phones, joined with "|".
    static QString card(const Phone& w) {
        const SchedaRubrica& s = *w.scheda;
        return QStringList{s.tLName->text(), s.tFName->text(), s.tAddress->toPlainText(),
                           s.tCity->text(),  s.tPhone->text(), s.tPhone2->text()}
            .join(QLatin1Char('|'));
    }

    // Input as the user gives it.
    static void clickTab(QTabBar* bar, int index) {
        clickOn(bar, Qt::LeftButton, bar->tabRect(index).center());
        QCoreApplication::processEvents();
    }
    static void letter(Phone& w, char c) { clickTab(w.Sletter, c - 'A'); }
    static void tab(Phone& w, int index) { clickTab(w.SSTab1, index); }
    static void clickName(Phone& w, const QString& name) {
        const QList<QListWidgetItem*> found = w.List1->findItems(name, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << name.toStdString() << " is not listed";
        w.List1->scrollToItem(found.front());
        clickOn(w.List1->viewport(), Qt::LeftButton, w.List1->visualItemRect(found.front()).center());
        QCoreApplication::processEvents();
    }
    static void click(QWidget* widget) {
        clickOn(widget);
        QCoreApplication::processEvents();
    }
    // A box emptied by its click and given a text.
    static void fill(QWidget* box, const QString& text) {
        click(box);
        typeText(text);
    }
    static void search(Phone& w, const QString& text) {
        click(w.txt_ricerca);
        press(Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            press(Qt::Key_Backspace);
        else
            typeText(text);
        QCoreApplication::processEvents();
    }
    static void key(Phone& w, const char* name) {
        QAction* button = w.toolbarButton(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->isEnabled()) << name << " is disabled";
        QWidget* widget = w.toolbar()->widgetForAction(button);
        ASSERT_NE(widget, nullptr) << name;
        click(widget);
    }

    // The name box's colours: light yellow, light cyan once refused.
    inline static const QColor kGialloChiaro{255, 255, 192};
    inline static const QColor kCianoChiaro{0, 255, 255};
    // The number panel after a missing number, and after "&Disconnetti".
    inline static const QColor kCianoScuro{0, 128, 128};
    inline static const QColor kGrigio{192, 192, 192};

    TempFolder dbase;
};

}  // namespace vestaro::test
