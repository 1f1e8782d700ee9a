#include <gtest/gtest.h>

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <stdexcept>

#include "app/areas.h"
#include "app/families/calcolatrice.h"
#include "app/families/guida_video.h"
#include "app/families/pannello_immagine.h"
#include "app/pictures.h"
#include "tests/support/frame_fixture.h"

namespace vestaro::test {
namespace {

// An area window built the way the agenda, phone book and letters will be: its own toolbar button
// beside the shared ones, a view with a main panel and a side column, its Load steps.
class NuovaArea : public AreaWindow {
public:
    explicit NuovaArea(bool failing = false) : AreaWindow(kAgenda, layout()), failing_(failing) {
        creaToolbar();
        aggiungiPulsanti({{"proprio", "Proprio", QStyle::SP_FileIcon},
                          {nullptr, nullptr, {}},
                          {"calcola", "Calcolatrice", QStyle::SP_ComputerIcon},
                          {"guida", "Guida Multimediale", QStyle::SP_MediaPlay},
                          {"esci", "Uscita", QStyle::SP_DialogCloseButton}});
        QWidget* view = creaVista();
        pannello = new QFrame(view);
        pannello->setObjectName(QStringLiteral("pannello"));
        pannello->hide();
        setPannelloPrincipale(pannello);
        creaPannelloImmagine(view)->setFixedSize(200, 150);
    }

    void Toolbar1_ButtonClick(const QString& key) override {
        if (key == QLatin1String("proprio"))
            ++propri;
        else
            AreaWindow::Toolbar1_ButtonClick(key);
    }

    QFrame* pannello = nullptr;
    int propri = 0;
    QList<int> passi;  // the progress bar's value at each step of the area's own load
    int disposizioni = 0;

protected:
    void caricaArea() override {
        if (failing_) throw std::runtime_error("tabella illeggibile");
        passi.append(MainMDI::instance()->prgbar()->value());
        avanzaCaricamento();
        passi.append(MainMDI::instance()->prgbar()->value());
    }
    void disponiVista(const QRect& area) override {
        ++disposizioni;
        pannello->setGeometry(0, 0, area.width() / 2, area.height());
    }

private:
    static AreaLayout layout() {
        AreaLayout l;
        l.fileMenu = QStringLiteral("File_menu");
        l.esci = QStringLiteral("OutD");
        l.windowsMenu = QStringLiteral("Fine&stre");
        l.closeThis = QStringLiteral("Winoff");
        l.closeAll = QStringLiteral("Winall");
        l.progress = {20, 40, 60, 100};
        return l;
    }
    bool failing_;
};

using AreaScaffolding = Frame;

NuovaArea* apri(bool failing = false) {
    registra_finestra_area(kAgenda, [failing] { return new NuovaArea(failing); });
    apri_agenda();
    return static_cast<NuovaArea*>(finestra_area(kAgenda));
}

TEST_F(AreaScaffolding, TheLoadTakesTheLayoutsStepsAroundTheAreasOwn) {
    NuovaArea* area = apri();
    ASSERT_NE(area, nullptr);
    // 20 and 40 before the area's steps, which take 60; 100 comes after them.
    EXPECT_EQ(area->passi, (QList<int>{40, 60}));
    EXPECT_FALSE(window->prgbar()->isVisible());
    EXPECT_EQ(soundNames(), QStringList{"agenda"});
}

TEST_F(AreaScaffolding, AWindowThatFailsToLoadIsNotShownAndSaysWhy) {
    EXPECT_EQ(apri(true), nullptr);
    EXPECT_EQ(messages.last().text, "tabella illeggibile");
    EXPECT_EQ(messages.last().title, QString::fromUtf8("La finestra \"Agenda\" non si è aperta"));
    EXPECT_EQ(messages.last().style, msg::Critical);
    EXPECT_FALSE(window->prgbar()->isVisible());
    EXPECT_FALSE(window->indicatorVisible(kAgenda));
}

TEST_F(AreaScaffolding, TheToolbarsKeysGoToTheAreaAndTheSharedOnesToTheFrame) {
    NuovaArea* area = apri();
    QToolBar* toolbar = area->toolbar();
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->objectName(), "Toolbar1");
    EXPECT_EQ(area->toolbarButton("proprio")->toolTip(), "Proprio");
    EXPECT_EQ(area->toolbarButton("nessuno"), nullptr);

    area->toolbarButton("proprio")->trigger();
    EXPECT_EQ(area->propri, 1);
    Calcolatrice* keypad = area->tastiera();
    ASSERT_NE(keypad, nullptr);
    area->toolbarButton("calcola")->trigger();
    EXPECT_FALSE(keypad->isHidden());
    EXPECT_TRUE(area->areaPicture()->isHidden());
    // The File menu's item does the same.
    area->menuItem("calcola")->trigger();
    EXPECT_TRUE(keypad->isHidden());

    // The guide plays in the side column's clip box, not in a box of the frame's.
    stato().dir_video = "/media/video";
    area->toolbarButton("guida")->trigger();
    EXPECT_EQ(video.display(), area->clipBox());
    EXPECT_EQ(area->clipBox()->parentWidget(), area->pannelloImmagine());
    EXPECT_EQ(area->clipBoxAngolo(), nullptr);

    area->toolbarButton("esci")->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(finestra_area(kAgenda), nullptr);
}

TEST_F(AreaScaffolding, TheViewIsLaidOutOverTheDesktopPictureOnlyWhileItsMainPanelIsShown) {
    stato().immagine_agenda = installation() + "/picture/agenda.bmp";
    stato().file_desktop = installation() + "/picture/desk.dib";
    stato().immagini_desktop = 1;
    NuovaArea* area = apri();
    // The window is not shown: its client area is told of a resize only when it shows.
    area->client()->resize(600, 400);
    area->Form_Resize();
    EXPECT_EQ(area->disposizioni, 0);
    EXPECT_EQ(area->imgback()->pixmap().toImage(), carica_immagine(stato().immagine_agenda).toImage());
    EXPECT_EQ(area->imgback()->geometry(), QRect(0, 0, 600, 400));

    area->pannello->show();
    area->client()->resize(640, 420);
    area->Form_Resize();
    EXPECT_EQ(area->disposizioni, 1);
    EXPECT_EQ(area->pannello->geometry(), QRect(0, 0, 320, 420));
    EXPECT_EQ(area->imgback()->pixmap().toImage(), carica_immagine(stato().file_desktop).toImage());
    auto* picture = static_cast<QLabel*>(area->areaPicture());
    EXPECT_EQ(picture->pixmap().toImage(), carica_immagine(stato().immagine_agenda).toImage());
}

}  // namespace
}  // namespace vestaro::test
