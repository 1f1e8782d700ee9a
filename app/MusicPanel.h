#pragma once

#include <QLabel>

namespace vestaro {

// The music player panel of the main window's top strip.
class MusicPanel : public QLabel {
    Q_OBJECT
public:
    explicit MusicPanel(QWidget* parent = nullptr);
};

}  // namespace vestaro
