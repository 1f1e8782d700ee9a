#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace vestaro {

// Message boxes with the styles and answers of the BASIC MsgBox: a style is the sum of one button
// set and one icon.
namespace msg {
// Buttons.
constexpr int OkOnly = 0;
constexpr int OkCancel = 1;
constexpr int AbortRetryIgnore = 2;
constexpr int YesNoCancel = 3;
constexpr int YesNo = 4;
constexpr int RetryCancel = 5;
// Icons.
constexpr int Critical = 16;
constexpr int Question = 32;
constexpr int Exclamation = 48;
constexpr int Information = 64;
// The button Enter presses, when not the first.
constexpr int DefaultButton2 = 256;
constexpr int DefaultButton3 = 512;
// Answers.
constexpr int Ok = 1;
constexpr int Cancel = 2;
constexpr int Abort = 3;
constexpr int Retry = 4;
constexpr int Ignore = 5;
constexpr int Yes = 6;
constexpr int No = 7;

// The answers of the style's buttons, in their order (an unknown button set shows OK).
std::vector<int> answers(int style);
// The answer of the button Enter presses: the first, or the one DefaultButton2/3 names.
int defaultAnswer(int style);
// The answer Escape or closing the box gives: Cancel, No, or OK for an OK box; 0 when Escape does
// nothing (Abort/Retry/Ignore).
int escapeAnswer(int style);
}  // namespace msg

// The title shown when a message has none of its own.
inline const QString kAppTitle = QStringLiteral("VESTARO R7");

// Shows modal messages and returns the answer. The program uses the widget implementation;
// a test installs a scripted one (tests/support) that records every message and answers from a queue.
class MessageService {
public:
    virtual ~MessageService() = default;
    // text: the lines already joined; title: never empty here.
    virtual int show(const QString& text, int style, const QString& title) = 0;
};

// The service in use (the widget one unless a test installed another). Never null.
MessageService& messageService();
// Installs a service (nullptr restores the widget one). The caller keeps ownership.
// Returns the service installed before (nullptr for the widget one).
MessageService* setMessageService(MessageService* service);

// Shows a message: an empty title becomes kAppTitle; a CR LF or a CR in the text becomes a line break.
// Returns the answer of the button pressed (msg::Ok, Cancel, Yes, No...).
int msgBox(const QString& text, int style = msg::OkOnly, const QString& title = QString());
// Several lines joined with a line break.
int msgBox(const QStringList& lines, int style = msg::OkOnly, const QString& title = QString());

}  // namespace vestaro
