#pragma once

#include <QObject>
#include <QString>
#include <QStyle>
#include <array>
#include <functional>

class QComboBox;
class QFrame;
class QVBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace vestaro {

// Pieces the registry pages of the money-flows window are built from.

// A tab page of the registries, named, holding the sunken frame Shape5(index) around its header at
// the top of its column: the page's layout is the column, the frame's is the caller's.
struct SchedaRegistro {
    QWidget* pagina;
    QVBoxLayout* colonna;
    QFrame* Shape5;
};
SchedaRegistro nuova_scheda(const QString& name, int index);

// A header value: a sunken panel as wide as the field it shows.
QLabel* valore_intestazione(const QString& name, QWidget* parent, int characters);
// The fewest characters a header value keeps room for.
inline constexpr int kCaratteriVisibili = 8;
// A header value with its whole text as its hint, for when the row cuts it.
void mostra_valore(QLabel* label, const QString& text);
// A combo whose typed text names a record (an account, a card, a holder): the field's characters
// and length, as wide as the longest.
void campo_numero(QComboBox* combo, int length);

// A pair of picture buttons of a registry (new or save, then delete or cancel) with the hover hint
// they share: over a button the hint shows its text beside the pair, off it the hint goes.
class CoppiaPulsanti : public QObject {
    Q_OBJECT

public:
    // name: the buttons' names, "apricc_%1" or "out_%1", numbered from first; click: a press, by the
    // button's index in the pair.
    CoppiaPulsanti(QWidget* parent, QLabel* hint, const QString& name, int first,
                   std::array<QStyle::StandardPixmap, 2> icons, std::function<void(int)> click);

    std::array<QPushButton*, 2> pulsanti{};
    QLabel* suggerimento = nullptr;
    // The hints of the two buttons.
    std::array<QString, 2> testi;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace vestaro
