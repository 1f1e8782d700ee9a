#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <functional>

#include "data/phonebook_records.h"
#include "letters/frm_editor.h"
#include "platform/dbase/connection.h"
#include "tests/support/captured_print.h"
#include "tests/support/frame_fixture.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_folder.h"
#include "tests/support/user_input.h"

namespace vestaro::test {

// The letters window is the one real area of this program.
inline const bool kPostaRegistrata = [] {
    aree_del_programma() = [] { registra_posta(); };
    return true;
}();

// The main window on the shared installation, with its own copy of the working database (the phone
// book a test fills), the file dialogs and the printer scripted: the letters window opens on it.
class Posta : public Frame {
protected:
    void configure() override {
        const QDir source(installation() + QStringLiteral("/dbase"));
        for (const QString& file : source.entryList(QDir::Files))
            QFile::copy(source.filePath(file), dbase.file(file));
        stato().dir_dbase = dbase.path();
    }

    void TearDown() override {
        Frame::TearDown();
        QApplication::clipboard()->clear();
        QCoreApplication::processEvents();
    }

    // The main window shown and active, as the user sees it, for tests that click and type.
    void show() {
        window->resize(1024, 768);
        ASSERT_TRUE(showActive(window.get()));
    }

    // Opens the letters window as the File menu does.
    frm_editor& open() {
        apri_posta();
        auto* editor = qobject_cast<frm_editor*>(finestra_area(kPosta));
        EXPECT_NE(editor, nullptr);
        return *editor;
    }

    // A contact added to the phone book as the capture adds one, without a lookup of its name.
    data::Contact contact(const data::ContactCard& card) const {
        const auto db = dbase::Connection::open(dbase.path());
        const data::Contact record = data::addContact(db, card);
        db->close();
        return record;
    }

    // The letter's text with its paragraphs joined by "\n".
    static QString text(const frm_editor& w) { return w.txt->toPlainText(); }
    // Puts a text in the letter and selects the characters from..to.
    static void write(frm_editor& w, const QString& letter) { w.txt->setPlainText(letter); }
    static void select(frm_editor& w, int from, int to) {
        QTextCursor cursor(w.txt->document());
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        w.txt->setTextCursor(cursor);
    }

    TempFolder dbase;
    CapturedPrint printer;
    ScriptedDialogs dialogs;
};

// Runs step on the modal dialog of that class once it is shown, then closes it as Esc would when
// step left it open.
template <typename Dialog>
void whenShown(const std::function<void(Dialog&)>& step, bool* seen = nullptr) {
    QTimer::singleShot(0, [step, seen] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "no dialog shown";
        if (seen) *seen = true;
        // Keys go where the focus is: the dialog becomes the active window first, as it does for a user.
        EXPECT_TRUE(showActive(dialog));
        step(*dialog);
        if (dialog->isVisible()) dialog->reject();
    });
}

}  // namespace vestaro::test
