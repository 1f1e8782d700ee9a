#pragma once

#include <QDialog>
#include <QPointer>

class QLineEdit;
class QPushButton;

namespace vestaro {

// The change of the access code: the new code typed twice; when both agree it goes into the
// configuration window's code box, which stores it at its own confirmation.
class frm_new_pass : public QDialog {
    Q_OBJECT
public:
    // configuration: the window it is centred over; target: that window's code box.
    frm_new_pass(QWidget* configuration, QLineEdit* target);

    QLineEdit* txt_pass[2];  // "Nuovo" and "Ripeti Nuovo"
    QPushButton* cmd_ok;
    QPushButton* cmd_annulla;

private:
    void layOut();
    void centreOver(const QWidget* configuration);
    void ok();
    void annulla();

    QPointer<QLineEdit> target_;
};

}  // namespace vestaro
