// The app's tests link no area: the maintenance windows the main window opens by name are stand-ins
// that close as the real ones do (their sound, then the main window given back).
#include <QCloseEvent>
#include <QWidget>

#include "app/MainMDI.h"
#include "app/finestre_frame.h"
#include "app/sound_effects.h"

namespace vestaro::test {
namespace {

class ManutenzioneProvvisoria : public QWidget {
public:
    ManutenzioneProvvisoria(const QString& nome, const QString& titolo, const QString& voce)
        : QWidget(MainMDI::instance(), Qt::Window), voce_(voce) {
        setObjectName(nome);
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(titolo);
        show();
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        effetto_sonoro(QStringLiteral("Soundfd"));
        if (MainMDI* main = MainMDI::instance()) main->fine_manutenzione(voce_);
        QWidget::closeEvent(event);
    }

private:
    QString voce_;
};

const bool kRegistrate = [] {
    registra_finestra_frame(QStringLiteral("riorga"), [] {
        return new ManutenzioneProvvisoria(QStringLiteral("riorga"),
                                           QStringLiteral("Aggiorna il DATABASE Storico"),
                                           QStringLiteral("MRiorga"));
    });
    registra_finestra_frame(QStringLiteral("Capt_VS2"), [] {
        return new ManutenzioneProvvisoria(QStringLiteral("Capt_VS2"),
                                           QStringLiteral("Cattura i Dati da VESTARO 2.x"),
                                           QStringLiteral("Mfrom_VS2"));
    });
    return true;
}();

}  // namespace
}  // namespace vestaro::test
