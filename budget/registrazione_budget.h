#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <optional>

#include "platform/dbase/dynaset.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace vestaro {

class budget;

// The budget window's registration frame FramReg under the grid, which adds, rewrites and deletes a
// row of the month shown (the month mesean, the chapter Capit, the planned prev and the actual
// cons), and the frame FramOpen with the new chapter and the automatic creation of the month.
class RegistrazioneBudget : public QObject {
    Q_OBJECT

public:
    // The buttons shut by index.
    enum Pulsante { kSalva = 0, kElimina = 1, kChiudi = 2, kNuovo = 3, kCreazione = 4 };
    // What a save does: add a row, or rewrite the frame's row; none before the frame first opened.
    enum class Modo { Nessuno = 0, Nuova = 1, Modifica = 2 };

    explicit RegistrazioneBudget(budget& window);

    // The two frames, for the window's PanGrid.
    QGroupBox* creaRegistrazione(QWidget* parent);
    QGroupBox* creaApertura(QWidget* parent);

    QGroupBox* FramReg = nullptr;
    QLabel* mesean = nullptr;
    QComboBox* Capit = nullptr;
    QLineEdit* prev = nullptr;
    QLineEdit* cons = nullptr;
    std::array<QPushButton*, 5> shut{};
    std::array<QLabel*, 2> ipertesreg{};
    QGroupBox* FramOpen = nullptr;

    Modo modo_bud = Modo::Nessuno;
    // The record the frame holds: the row picked, or the row its last save wrote.
    std::optional<dbase::Dynaset::Bookmark> riga_registrata() const { return riga_; }

    // A left press on a grid cell, the row counted from 1 (the heading is row 0).
    void Grid1_Press(int riga, int colonna);
    // The buttons: save, delete, close, new chapter, automatic creation.
    void shut_Click(int index);
    // Fills the chapter list.
    void loadcapit();
    // Writes the frame's row.
    void savebud();
    // The record of the grid row riga_sel becomes the frame's row.
    void verriga();
    // Adds the chart's chapters the month's side does not hold yet.
    void crea_capitoli();
    // Another month or side is shown: the frame no longer holds a row of the view; an open frame
    // starts a new row of the month shown, so that its next save neither goes astray nor is lost.
    void vista_cambiata();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apri();
    void chiudi();
    void prepara_nuova();
    void salva();
    void elimina();
    void creazione_automatica();
    void mostra_suggerimento(int button);

    budget& window_;
    std::optional<dbase::Dynaset::Bookmark> riga_;
};

}  // namespace vestaro
