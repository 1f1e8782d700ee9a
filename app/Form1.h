#pragma once

#include <QDate>
#include <QDialog>

class QCalendarWidget;

namespace vestaro {

// The date picker: a small modal month calendar; a click on a day is the pick.
class Form1 : public QDialog {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);

    // Shows the month of this date with the date selected.
    void preset(const QDate& date);
    // Places the window's top left at screen coordinates given in twips.
    void placeAt(int left, int top);

    QCalendarWidget* Calendar1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void pick(const QDate& date);
};

}  // namespace vestaro
