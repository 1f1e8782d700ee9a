#include "app/MusicPanel.h"

namespace vestaro {

MusicPanel::MusicPanel(QWidget* parent) : QLabel(QStringLiteral(" Base Musicale "), parent) {
    setObjectName(QStringLiteral("radio_set"));
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
}

}  // namespace vestaro
