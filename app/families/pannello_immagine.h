#pragma once

#include <QFrame>

class QLabel;
class QPixmap;

namespace vestaro {

class Calcolatrice;
class ClipBox;

// The picture panel VideoClip of an area window's side column: the small area picture img_sfondo,
// the calculator's keypad that takes the picture's place (family calcolatrice) and the clip box
// pctVideo the guide clips play in (family guida_video), all three at the same place, the clip box
// on top. The keypad and the clip box start hidden.
class PannelloImmagine : public QFrame {
    Q_OBJECT

public:
    // window: the area window's name, which gives the keypad its keys' names and its percent word.
    PannelloImmagine(const QString& window, QWidget* parent);

    QLabel* img_sfondo = nullptr;
    ClipBox* pctVideo = nullptr;
    Calcolatrice* calcolatrice = nullptr;

    // "&Calcolatrice" and the toolbar's "calcola": the keypad in place of the picture, or the
    // picture in place of the keypad; nothing while a clip is shown.
    void calcola();
    // A clip starts: the keypad gives the picture its place back.
    void nascondi_calcolatrice();
    // The small area picture, or the area's caption on dark blue where the picture is missing.
    void immagine_o_titolo(const QPixmap& image, const QString& caption);
};

}  // namespace vestaro
