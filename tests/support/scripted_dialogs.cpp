#include "tests/support/scripted_dialogs.h"

#include <gtest/gtest.h>

namespace vestaro::test {

ScriptedDialogs::ScriptedDialogs() : previous_(setDialogService(this)) {}

ScriptedDialogs::~ScriptedDialogs() {
    setDialogService(previous_);
    if (!answers_.empty()) ADD_FAILURE() << answers_.size() << " queued dialog answer(s) never used";
}

ScriptedDialogs& ScriptedDialogs::print(int copies, const QString& printer) {
    answers_.push_back({true, printer, copies});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::cancelPrint() {
    answers_.push_back({false, {}, 1});
    return *this;
}

PrinterChoice ScriptedDialogs::printer(const QStringList& printers, const QString& current) {
    shown_.push_back({printers, current});
    PrinterChoice choice{true, current, 1};
    if (!answers_.empty()) {
        choice = answers_.front();
        answers_.pop_front();
        if (choice.printer.isEmpty()) choice.printer = current;
        if (choice.accepted && !printers.contains(choice.printer))
            ADD_FAILURE() << "printer \"" << choice.printer.toStdString() << "\" is not in the dialog's list";
    }
    return choice;
}

}  // namespace vestaro::test
