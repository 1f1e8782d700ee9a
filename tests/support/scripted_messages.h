#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

#include "platform/ui/messages.h"

namespace vestaro::test {

// One message as the program showed it.
struct ShownMessage {
    QString text;    // lines joined with "\n"
    int style = 0;   // as given, e.g. msg::YesNo + msg::Question
    QString title;   // kAppTitle when the program gave none
    int answer = 0;  // what the service answered
};

// A message service for tests: installs itself for its lifetime (restoring the one before), records
// every message and answers from a queue without ever blocking. With the queue empty a message gets the
// answer Enter would give: OK for OK boxes, otherwise the first button (Yes, Abort, Retry), or the one
// DefaultButton2/3 names.
// The test fails when a queued answer is not one of the message's buttons, or when answers are left
// unused at the end (a question the test expected was never asked).
class ScriptedMessages : public MessageService {
public:
    ScriptedMessages();
    ~ScriptedMessages() override;
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    // Queues the answer to the next message: msg::Ok, Cancel, Yes, No...
    ScriptedMessages& answer(int answer);
    // Answers not used yet.
    int pending() const { return int(answers_.size()); }

    const std::vector<ShownMessage>& shown() const { return shown_; }
    // The latest message; fails the test and returns an empty one when none was shown.
    const ShownMessage& last() const;
    // The texts of every message, in order.
    QStringList texts() const;
    // Forgets the messages shown so far (the queue stays).
    void clear() { shown_.clear(); }

    int show(const QString& text, int style, const QString& title) override;

private:
    MessageService* previous_;
    std::deque<int> answers_;
    std::vector<ShownMessage> shown_;
};

}  // namespace vestaro::test
