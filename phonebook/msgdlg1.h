#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace vestaro {

// The start-call hint (caption " AVVIO di CHIAMATA"): the two steps of a call, a number chosen with
// its phone icon, then the dial button. Not modal; a click on it or on its texts closes it, and its
// check box switches it off until the program ends.
class msgdlg1 : public QDialog {
    Q_OBJECT

public:
    explicit msgdlg1(QWidget* parent = nullptr);

    void Image1_Click();
    void ChkMess_Click();

    QLabel* Label1 = nullptr;  // the first step
    QLabel* Label2 = nullptr;  // the second step
    QLabel* Image1 = nullptr;
    QPushButton* SSCommand1 = nullptr;
    QCheckBox* ChkMess = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void mostra_telefono(bool rosso);
    bool rosso_ = false;
};

}  // namespace vestaro
