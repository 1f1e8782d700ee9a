#include "tests/support/scripted_dialogs.h"

#include <gtest/gtest.h>

namespace vestaro::test {

ScriptedDialogs::ScriptedDialogs() : previous_(setDialogService(this)) {}

ScriptedDialogs::~ScriptedDialogs() {
    setDialogService(previous_);
    if (!answers_.empty()) ADD_FAILURE() << answers_.size() << " queued dialog answer(s) never used";
    if (!fileAnswers_.empty())
        ADD_FAILURE() << fileAnswers_.size() << " queued file dialog answer(s) never used";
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

ScriptedDialogs& ScriptedDialogs::open(const QString& path) {
    fileAnswers_.push_back({false, {true, path}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::cancelOpen() {
    fileAnswers_.push_back({false, {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::save(const QString& path) {
    fileAnswers_.push_back({true, {true, path}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::cancelSave() {
    fileAnswers_.push_back({true, {}});
    return *this;
}

FileChoice ScriptedDialogs::openDialog(const QString& title, const QString& filter, const QString& folder) {
    return fileDialog(false, title, filter, folder);
}

FileChoice ScriptedDialogs::saveDialog(const QString& title, const QString& filter, const QString& folder) {
    return fileDialog(true, title, filter, folder);
}

FileChoice ScriptedDialogs::fileDialog(bool save, const QString& title, const QString& filter,
                                       const QString& folder) {
    shownFiles_.push_back({save, title, filter, folder});
    if (fileAnswers_.empty()) return {};
    const FileAnswer answer = fileAnswers_.front();
    fileAnswers_.pop_front();
    if (answer.save != save) {
        ADD_FAILURE() << "a " << (answer.save ? "save" : "open") << " answer was queued for the "
                      << (save ? "save" : "open") << " dialog";
        return {};
    }
    return answer.choice;
}

}  // namespace vestaro::test
