#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <vector>

#include "app/tariffe.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace vestaro {

// The "COMUNICAZIONI" tab of the configuration window: the phone tariff tables tabCAT, tabFSC and
// tabTAR, one at a time in the grid, each with an editor of one row that lies over the grid's lower
// half.
class TabComunicazioni : public QWidget {
    Q_OBJECT

public:
    // One editor panel: its boxes in the order of the fields they write, its three buttons (save,
    // delete, close) and its hint panel.
    struct Editore {
        QFrame* panel = nullptr;
        std::vector<QLineEdit*> boxes;
        std::vector<QString> fields;  // the field each box writes, by name, in the order written
        std::array<QToolButton*, 3> cmd{};
        QLabel* hint = nullptr;
    };

    explicit TabComunicazioni(QWidget* parent = nullptr);

    // Opens db_tabcat, db_tabfsc, db_tabtar on the working database and their dynasets, in that
    // order; a table that cannot be opened is skipped.
    void apri_tabelle();
    // Only the chooser buttons show again (another tab was chosen).
    void azzera_vista();
    // The hover hints of the editors' buttons 0, 1 and 2.
    void imposta_suggerimenti(const std::array<QString, 3>& hints) { hints_ = hints; }

    // A table chosen (0 categories, 1 time bands, 2 tariffs): nothing while an editor is open.
    void SelCom_Click(int index);
    // A double click on a cell: opens the editor of the table shown, on the row or on a new one.
    void Grid1_DblClick(int row, int column);
    // The open editor's buttons.
    void Registra_Click();
    void Elimina_Click();
    void Esci_Click();

    // Fill the grid from the table's dynaset.
    void gridCAT() { riempi_griglia(TabellaTariffe::Categorie); }
    void gridFSC() { riempi_griglia(TabellaTariffe::Fasce); }
    void gridTAR() { riempi_griglia(TabellaTariffe::Tariffe); }
    // Move the table's dynaset to the record of the remembered grid row.
    void rigaCAT() { posiziona(TabellaTariffe::Categorie); }
    void rigaFSC() { posiziona(TabellaTariffe::Fasce); }
    void rigaTAR() { posiziona(TabellaTariffe::Tariffe); }

    // The table shown, -1 before one is chosen.
    int tabella_scelta() const { return scelta_; }
    // The grid row last opened for editing; 0 after a table is chosen or a row deleted.
    int riga_ricordata() const { return riga_; }
    // The editor of a table, and the one open now (null when none is).
    Editore& editore(TabellaTariffe table) { return editori_[size_t(table)]; }
    Editore* editore_aperto();

    std::array<QPushButton*, 3> SelCom{};
    std::array<QLabel*, 4> TitCat{};
    std::array<QLabel*, 6> TitFSC{};
    std::array<QLabel*, 4> TitTab{};
    QFrame* PanCFT = nullptr;
    QTableWidget* Grid1 = nullptr;
    // The time box of the time-band editor (its mask "##:##:##").
    QLineEdit* DaOra = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();
    // A box of an editor as it lies in the panel: its name, the field it holds and its width.
    struct Casella {
        QString name;
        QString field;
        int width;  // characters
    };
    void creaEditore(TabellaTariffe table, const QString& name, const QString& buttons, const QString& hint,
                     const std::vector<Casella>& boxes, const std::vector<QString>& writeOrder);
    void riempi_griglia(TabellaTariffe table);
    // Makes the record of row riga_ current; false, told, when the table cannot be read.
    bool posiziona(TabellaTariffe table);
    void riapri(TabellaTariffe table);
    void disponi_titoli();
    std::vector<QLabel*> titoli(int table) const;
    // The widths, in pixels, of a column of the table shown: its title's text, and its figures.
    int larghezza_titolo(int column) const;
    int larghezza_colonna(int column) const;
    // The free-text column narrowed to what the grid shows.
    void adatta_colonne();
    void rifiuta(QLineEdit* box);
    void chiudi_editore();

    std::array<Editore, 3> editori_;
    std::array<QString, 3> hints_;
    QWidget* titles_ = nullptr;
    int scelta_ = -1;
    int riga_ = 0;
};

}  // namespace vestaro
