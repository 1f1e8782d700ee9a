#pragma once

#include <QFrame>
#include <QString>

class QLabel;
class QPushButton;
class QTableWidget;

namespace vestaro {

// The deadline panel of the ledger window: one day's agenda deadlines, listed so that the offered
// deadline can be added, written over a listed one, or a listed one deleted. Not modal: the window
// stays usable while it is open. Hidden until an offer shows it; what its buttons do is up to its owner.
class PanAgenda : public QFrame {
    Q_OBJECT

public:
    static constexpr int kRighe = 100;  // rows of the list, 0 to 99
    // The buttons by index.
    static constexpr int kNuova = 0;
    static constexpr int kModifica = 1;
    static constexpr int kElimina = 2;
    static constexpr int kEsci = 3;

    // host: the ledger window, whose font the list's columns are measured in.
    explicit PanAgenda(QWidget* host);

    // Widths of the mark and text columns from their sample texts in the host window's font.
    void misura_colonne();
    // Shown by an offer after a save (add and overwrite) or after a delete (delete only).
    void mostra(const QString& titolo, bool dopo_salvataggio);
    // The text of the list's selected cells, the current cell's when none is selected.
    QString testo_selezionato() const;
    // Every cell of the list emptied.
    void svuota();

    // TopGrid2[0] a small picture (none when the file is missing), TopGrid2[1] the title.
    QLabel* TopGrid2[2];
    // The list: column 0 the happened mark, column 1 the deadline's text; no heading row or column.
    QTableWidget* Grid2;
    // "Nuova", "Modifica", "Elimina", "Esci".
    QPushButton* NewSca[4];

signals:
    void NewSca_Click(int index);

private:
    void layOut();

    QWidget* host_;
};

}  // namespace vestaro
