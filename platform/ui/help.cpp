#include "platform/ui/help.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include "platform/ui/help_window.h"

namespace vestaro {

namespace help {

QString pagina(const QString& file, int context) {
    return file + QLatin1Char('/') + QString::number(context) + QStringLiteral(".html");
}

QString indice(const QString& file) { return file + QStringLiteral("/indice.html"); }

}  // namespace help

namespace {

// One help window for the whole run, as the system's viewer was: each request shows its page there.
class WindowHelpService : public HelpService {
public:
    void show(const QString& file, int context) override {
        if (!window_) {
            window_ = new HelpWindow;
            window_->setAttribute(Qt::WA_DeleteOnClose);
            if (const QScreen* screen = QGuiApplication::primaryScreen()) {
                QRect place = window_->frameGeometry();
                place.moveCenter(screen->availableGeometry().center());
                window_->move(place.topLeft());
            }
            // The window has no parent: it goes with the program.
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, window_,
                             [window = window_] { delete window; });
        }
        window_->apri(file, context);
        window_->show();
        window_->raise();
        window_->activateWindow();
    }

private:
    QPointer<HelpWindow> window_;
};

HelpService*& installed() {
    static HelpService* service = nullptr;
    return service;
}

}  // namespace

HelpService& helpService() {
    static WindowHelpService window;
    return installed() ? *installed() : window;
}

void setHelpService(HelpService* service) { installed() = service; }

}  // namespace vestaro
