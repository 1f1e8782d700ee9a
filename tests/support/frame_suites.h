#pragma once

// The fixtures of the frame's suites that run in two programs: the app's tests, over stand-ins of the
// areas' windows, and the frame tests, over the real areas' windows.
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include "app/pictures.h"
#include "tests/support/frame_fixture.h"

namespace vestaro::test {

// The main window with the installation's area and desktop pictures named.
class Immagini : public Frame {
protected:
    void configure() override {
        SharedState& s = stato();
        s.immagine_agenda = installation() + "/picture/agenda.bmp";
        s.immagine_rubrica = installation() + "/picture/rubrica.bmp";
        s.file_desktop = installation() + "/picture/desk.dib";
    }
    static QLabel* background(AreaWindow* area) { return area->findChild<QLabel*>("imgback"); }
    // Shown, so that its windows get their resize events; the start-up block has run.
    void show() {
        stato().segnale = 1;
        window->show();
        QCoreApplication::processEvents();
    }
    static QImage picture(const QString& path) { return carica_immagine(path).toImage(); }
};

// The main window with the guide clips in a folder of their own.
class Video : public Frame {
protected:
    void SetUp() override {
        Frame::SetUp();
        stato().dir_video = "/media/video";
    }

    // The guide item of an open area window.
    void guide(int area) { finestra_area(area)->menuItem("MHelpVid")->trigger(); }
    static QWidget* clipBox(int area) { return finestra_area(area)->clipBox(); }
};

}  // namespace vestaro::test
