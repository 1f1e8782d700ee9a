#pragma once

#include <QString>
#include <QWidget>

namespace vestaro {

class AreaWindow;

// The box a video clip plays in (pctVideo). It paints nothing of its own, so that the picture under
// it shows through whenever no clip is painted over it; a press of the left button is its click.
class ClipBox : public QWidget {
    Q_OBJECT

public:
    explicit ClipBox(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// The guide clip of an area ("video2.avi" ... "video6.avi"); empty for the letters, which have none.
QString clip_area(int area);

// Plays a clip of the clip folder on mmvideo in display: device type "AVIVideo", the file opened,
// the display set, then played, the end-of-clip notice on. True when the device plays afterwards.
bool suona_clip(const QString& clip, QWidget* display);

// Closes the clip open on mmvideo, whichever window plays it: the device stopped (unless ferma is
// false, as the introduction closes it) and closed, the box the clip played in hidden, and the area
// picture of that box's window shown again. Every way a clip closes goes through here: its end, a
// click on its box, a second use of a guide, an area window's unload, the introduction.
void chiudi_clip(bool ferma = true);

// The end-of-clip notice of mmvideo: the clip is closed where it played (not in the main window's
// active child, which by then may be another window).
void mmvideo_Done();

// The area window's guide item "Guida Multimediale" and its toolbar's "guida" button: closes any
// clip open anywhere, else plays the window's own clip in its clip box (the calculator hidden first).
void guida_video(AreaWindow* window);

// A click on an area window's clip box: closes an open clip and shows the area picture again.
void pctVideo_Click(AreaWindow* window);

}  // namespace vestaro
