#include "tests/support/scripted_messages.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vestaro::test {

ScriptedMessages::ScriptedMessages() : previous_(setMessageService(this)) {}

ScriptedMessages::~ScriptedMessages() {
    setMessageService(previous_);
    if (!answers_.empty()) ADD_FAILURE() << answers_.size() << " queued message answer(s) never used";
}

ScriptedMessages& ScriptedMessages::answer(int answer) {
    answers_.push_back(answer);
    return *this;
}

const ShownMessage& ScriptedMessages::last() const {
    static const ShownMessage none;
    if (shown_.empty()) {
        ADD_FAILURE() << "no message was shown";
        return none;
    }
    return shown_.back();
}

QStringList ScriptedMessages::texts() const {
    QStringList all;
    for (const ShownMessage& m : shown_) all << m.text;
    return all;
}

int ScriptedMessages::show(const QString& text, int style, const QString& title) {
    int answer = msg::defaultAnswer(style);
    if (!answers_.empty()) {
        const int queued = answers_.front();
        answers_.pop_front();
        const std::vector<int> buttons = msg::answers(style);
        if (std::find(buttons.begin(), buttons.end(), queued) != buttons.end()) {
            answer = queued;
        } else {
            ADD_FAILURE() << "queued answer " << queued << " is not a button of style " << style
                          << " (message \"" << text.toStdString() << "\")";
        }
    }
    shown_.push_back({text, style, title, answer});
    return answer;
}

}  // namespace vestaro::test
