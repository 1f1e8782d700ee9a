#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QPlainTextEdit;

namespace vestaro {

// The journal's note popup: one entry's note, read only, shown modally from the grid. Its title
// and text come in stato().campo1 and campo2; a click on its frame closes it.
class desk2 : public QDialog {
    Q_OBJECT

public:
    explicit desk2(QWidget* parent = nullptr);

    QGroupBox* Frame1;
    QPlainTextEdit* Text1;
    // Receives the title; it lies outside the visible area.
    QLabel* Label1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
};

}  // namespace vestaro
