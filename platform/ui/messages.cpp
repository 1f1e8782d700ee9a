#include "platform/ui/messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QWindow>

namespace vestaro {

namespace {
// The parts of a style: button set, icon, default button.
constexpr int kButtonMask = 0x7;
constexpr int kIconMask = 0x70;
constexpr int kDefaultMask = 0x300;
}  // namespace

namespace msg {

std::vector<int> answers(int style) {
    switch (style & kButtonMask) {
        case OkCancel:
            return {Ok, Cancel};
        case AbortRetryIgnore:
            return {Abort, Retry, Ignore};
        case YesNoCancel:
            return {Yes, No, Cancel};
        case YesNo:
            return {Yes, No};
        case RetryCancel:
            return {Retry, Cancel};
        default:
            return {Ok};
    }
}

int defaultAnswer(int style) {
    const std::vector<int> all = answers(style);
    const size_t index = size_t((style & kDefaultMask) >> 8);
    return index < all.size() ? all[index] : all.front();
}

int escapeAnswer(int style) {
    switch (style & kButtonMask) {
        case OkCancel:
        case YesNoCancel:
        case RetryCancel:
            return Cancel;
        case AbortRetryIgnore:
            return 0;
        case YesNo:
            // A Windows Yes/No box ignores Escape; No is the safe reading of the user's intent.
            return No;
        default:
            return Ok;
    }
}

}  // namespace msg

namespace {

QString buttonText(int answer) {
    switch (answer) {
        case msg::Cancel:
            return QStringLiteral("Annulla");
        case msg::Abort:
            return QStringLiteral("Interrompi");
        case msg::Retry:
            return QStringLiteral("Riprova");
        case msg::Ignore:
            return QStringLiteral("Ignora");
        case msg::Yes:
            return QStringLiteral("S\u00EC");
        case msg::No:
            return QStringLiteral("No");
        default:
            return QStringLiteral("OK");
    }
}

// The role decides the button's place and whether Escape presses it; a box without Cancel or No keeps
// every button out of the reject roles, so that Escape and the close button do nothing.
QMessageBox::ButtonRole buttonRole(int answer, int style) {
    switch (answer) {
        case msg::Ok:
            return QMessageBox::AcceptRole;
        case msg::Cancel:
            return QMessageBox::RejectRole;
        case msg::Yes:
            return QMessageBox::YesRole;
        case msg::No:
            return QMessageBox::NoRole;
        default:
            return msg::escapeAnswer(style) == 0 ? QMessageBox::ActionRole : QMessageBox::AcceptRole;
    }
}

QMessageBox::Icon boxIcon(int style) {
    switch (style & kIconMask) {
        case msg::Critical:
            return QMessageBox::Critical;
        case msg::Question:
            return QMessageBox::Question;
        case msg::Exclamation:
            return QMessageBox::Warning;
        case msg::Information:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

// A message box over a window that is not its parent. A parent's style sheet reaches every widget
// below it, child windows included (the access window's white labels made a box's text white on
// grey), so the box has none: it is kept above the window and centred over it instead.
class Box : public QMessageBox {
public:
    explicit Box(QWidget* over) : over_(over) {
        setWindowModality(Qt::ApplicationModal);
        if (!over) return;
        winId();  // the native window, which takes the transient parent
        if (QWindow* window = over->window()->windowHandle()) windowHandle()->setTransientParent(window);
    }

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        if (over_ && !event->spontaneous()) adjustPosition(over_->window());
    }

private:
    QPointer<QWidget> over_;
};

// The program's message boxes: a modal QMessageBox over the active window.
class WidgetMessages : public MessageService {
public:
    int show(const QString& text, int style, const QString& title) override {
        Box box(QApplication::activeWindow());
        box.setWindowTitle(title);
        box.setTextFormat(Qt::PlainText);
        box.setText(text);
        box.setIcon(boxIcon(style));

        std::vector<std::pair<QAbstractButton*, int>> buttons;
        for (int answer : msg::answers(style)) {
            QPushButton* button = box.addButton(buttonText(answer), buttonRole(answer, style));
            buttons.emplace_back(button, answer);
            if (answer == msg::defaultAnswer(style)) box.setDefaultButton(button);
            if (answer == msg::escapeAnswer(style)) box.setEscapeButton(button);
        }
        box.exec();

        for (const auto& [button, answer] : buttons) {
            if (button == box.clickedButton()) return answer;
        }
        return msg::escapeAnswer(style) != 0 ? msg::escapeAnswer(style) : msg::defaultAnswer(style);
    }
};

MessageService* installed = nullptr;

}  // namespace

MessageService& messageService() {
    static WidgetMessages widgets;
    return installed ? *installed : widgets;
}

MessageService* setMessageService(MessageService* service) {
    MessageService* previous = installed;
    installed = service;
    return previous;
}

int msgBox(const QString& text, int style, const QString& title) {
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    return messageService().show(lines, style, title.isEmpty() ? kAppTitle : title);
}

int msgBox(const QStringList& lines, int style, const QString& title) {
    return msgBox(lines.join(u'\n'), style, title);
}

}  // namespace vestaro
