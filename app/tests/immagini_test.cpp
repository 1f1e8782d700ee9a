/*
 * Checks which picture lies behind the area windows and the desktop window, and when it is loaded
 * again. The tests compare a label's pixmap, as an image, with the file that the shared state
 * names for it. They reach the layout code by calling Form_Resize, by minimising an area or by
 * changing the desktop window's state, after setting the flags in stato() that the case depends
 * on.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QPixmap>

#include "app/families/menu_immagini.h"
#include "app/frm_filtro.h"
#include "app/pictures.h"
#include "tests/support/frame_suites.h"

namespace vestaro::test {
namespace {

// An area window whose view the test opens and closes.
class Vista : public AreaWindow {
public:
    Vista() : AreaWindow(kAgenda, AreaLayout{}) {
        imgback = new QLabel(this);
        img_sfondo = new QLabel(this);
    }
    // Passes the current value of aperta on every call, so a test flips the flag and calls this
    // again to get the other layout. The fixed rectangle lets the geometry be checked without
    // showing the window.
    void Form_Resize() override { disponi_immagini(imgback, img_sfondo, aperta, QRect(0, 0, 300, 200)); }
    QLabel* imgback;
    QLabel* img_sfondo;
    bool aperta = false;
};

TEST_F(Immagini, AreaResizeStretchesTheAreaPictureUnlessTheWindowIsLoading) {
    stato().immagini_desktop = 1;
    show();
    apri_agenda();
    QLabel* back = background(finestra_area(kAgenda));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->hasScaledContents());
    EXPECT_EQ(back->pixmap().toImage(), picture(stato().immagine_agenda));

    // Emptied first, so that a picture loaded again by Form_Resize would be noticed.
    back->clear();
    stato().no_ridisegno = -1;
    finestra_area(kAgenda)->Form_Resize();
    EXPECT_TRUE(back->pixmap().isNull());
    // The phone book does not look at the flag.
    apri_rubrica();
    QLabel* phone = background(finestra_area(kRubrica));
    phone->clear();
    finestra_area(kRubrica)->Form_Resize();
    EXPECT_EQ(phone->pixmap().toImage(), picture(stato().immagine_rubrica));
}

TEST_F(Immagini, WithTheViewShownTheBackgroundIsTheDesktopAndTheClipPanelTheArea) {
    Vista area;
    area.Form_Resize();
    EXPECT_EQ(area.imgback->pixmap().toImage(), picture(stato().immagine_agenda));
    EXPECT_TRUE(area.img_sfondo->pixmap().isNull());
    area.aperta = true;
    area.Form_Resize();
    EXPECT_EQ(area.imgback->pixmap().toImage(), picture(stato().file_desktop));
    EXPECT_EQ(area.img_sfondo->pixmap().toImage(), picture(stato().immagine_agenda));
    EXPECT_EQ(area.imgback->geometry(), QRect(0, 0, 300, 200));
}

TEST_F(Immagini, MinimisingAnAreaMaximisesTheDesktopPicture) {
    apri_agenda();
    // Starts from the normal state, so that the maximised state found below can only come from
    // minimising the area.
    window->filtro()->showNormal();
    finestra_area(kAgenda)->showMinimized();
    EXPECT_TRUE(window->filtro()->isMaximized());
}

TEST_F(Immagini, DesktopPictureCoversTheMainWindowsClientArea) {
    show();
    frm_filtro* desktop = window->filtro();
    desktop->showNormal();
    QCoreApplication::processEvents();
    EXPECT_EQ(desktop->size(), QSize(625, 421));
    // The label is measured against the viewport and not against its own window, which is 625 by
    // 421 here.
    const QSize client = window->mdiArea()->viewport()->size();
    EXPECT_EQ(desktop->img_filtro()->geometry(), QRect(QPoint(0, 0), client));
    desktop->showMaximized();
    QCoreApplication::processEvents();
    EXPECT_EQ(desktop->img_filtro()->size(), window->mdiArea()->viewport()->size());

    // Loaded with the desktop picture named, it shows it.
    frm_filtro named;
    EXPECT_EQ(named.img_filtro()->pixmap().toImage(), picture(stato().file_desktop));
}

}  // namespace
}  // namespace vestaro::test
