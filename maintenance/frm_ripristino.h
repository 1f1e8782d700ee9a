#pragma once

#include <QWidget>
#include <array>

class QPushButton;
class QRadioButton;

namespace vestaro {

// The restore-choice window: reloads the history database (which then becomes the run's database)
// or the working database from a floppy series. It belongs beside the access-code window and places
// itself over it; no command of the program opens it.
class frm_ripristino : public QWidget {
    Q_OBJECT
public:
    // sopra: the access-code window it is centred over; null: the screen.
    explicit frm_ripristino(QWidget* sopra = nullptr);

    // "&Ok" (0) restores the chosen database, "&Annulla" (1) unloads the window.
    void Command1_Click(int index);

    QRadioButton* opt_storici = nullptr;
    QRadioButton* opt_lavoro = nullptr;
    std::array<QPushButton*, 2> Command1{};

private:
    void ok();
};

}  // namespace vestaro
