#pragma once

#include <QObject>
#include <QPixmap>
#include <array>

class QFrame;
class QLabel;
class QToolButton;
class QWidget;

namespace vestaro {

class assegni;

// The drop-down option panel Pan_menu of the money-flows toolbar: under the button of accounts,
// debit cards, credit cards or cash, up to four entries (an arrow Pan_Cmd and a label Pan_Lab each)
// that run the items of the menu of the same name.
class PannelloOpzioni : public QObject {
    Q_OBJECT

public:
    // Which panel is open (menu_aperto).
    enum class Tendina { Nessuna = 0, Conti = 1, Bancomat = 2, Carte = 3, Cassa = 4 };

    explicit PannelloOpzioni(assegni& window);

    QFrame* crea(QWidget* parent);

    QFrame* Pan_menu = nullptr;
    QLabel* Pan_titolo = nullptr;
    std::array<QToolButton*, 4> Pan_Cmd{};
    std::array<QLabel*, 4> Pan_Lab{};
    Tendina menu_aperto = Tendina::Nessuna;

    // The panel of a toolbar button, under the button.
    void apri(Tendina menu, QWidget* under);
    // Hidden, its labels emptied, all four arrows shown.
    void chiudi();
    // An entry, by index (its label or its arrow; the arrow of entry 0 also enables the video guide).
    void Pan_Lab_Click(int entry);
    void Pan_Cmd_Click(int entry);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void evidenzia(int entry);

    assegni& window_;
    QPixmap freccia_grigia_;
    QPixmap freccia_rossa_;
};

}  // namespace vestaro
