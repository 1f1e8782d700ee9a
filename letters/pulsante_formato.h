#pragma once

#include <QToolButton>

namespace vestaro {

// A check button of the format toolbar with a third, mixed state: shown hatched over its face while
// the selection holds both values of its style. The pressed state under it is kept, so a click on a
// mixed button leaves the mixed state and gives the style the button's new pressed state.
class PulsanteFormato : public QToolButton {
    Q_OBJECT

public:
    explicit PulsanteFormato(QAction* action, QWidget* parent = nullptr);

    bool misto() const { return misto_; }
    void setMisto(bool misto);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool misto_ = false;
};

}  // namespace vestaro
