#pragma once

#include <QDialog>

namespace vestaro {

// The introduction window, shown modal; a stand-in until its work comes.
class Introd : public QDialog {
    Q_OBJECT
public:
    explicit Introd(QWidget* parent = nullptr);
};

}  // namespace vestaro
