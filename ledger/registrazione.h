#pragma once

#include <QDate>
#include <QMap>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <array>

#include "data/ledger_records.h"
#include "platform/dbase/dynaset.h"
#include "platform/dbase/field.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vestaro {

class DatePanel;
class Home;

// --- What the entry frame computes ----------------------------------------------------------------

// The largest amount an entry can hold: the whole lire the digits of the table's importo field
// hold, at most 15 digits, as many as a number keeps exactly.
double importo_massimo(const dbase::FieldDef& importo);

// How the save reads the amount box.
enum class EsitoImporto {
    Valido,        // a positive amount that fits
    Mancante,      // nothing, a comma, a value that is not positive: "inserire l'importo del movimento"
    TroppoGrande,  // more than the field holds
};
struct ImportoLetto {
    EsitoImporto esito = EsitoImporto::Mancante;
    double valore = 0;  // whole lire
    QString testo;      // what the box shows afterwards: the number read, as plain digits
};

// The amount text read through valore_importo (every "." a thousands separator, a "," makes it 0)
// and rounded to whole lire.
ImportoLetto leggi_importo(const QString& testo, double massimo);

// The entry frame's fields as the user sees them.
struct CampiRegistrazione {
    QDate data;
    QString importo;                         // the amount box's text
    QString daravere = QStringLiteral("A");  // the side button's caption: "A" income, "D" expense
    bool saldata = false;                    // the settled toggle
    QString capitolo;
    QString voce;
    QString note;
};

// The fields of the current record of a journal result, as the frame shows a selected entry: the
// amount (importo, not what is left of it) as plain digits, "A" for side "A" and "D" for any other,
// settled for fatto "1"; an entry without a date shows today. Throws dbase::DbError.
CampiRegistrazione campi_registrazione(const dbase::Dynaset& rs, const QDate& oggi);

// The entry the save writes: the frame's fields, the amount read from its box and the holder.
data::JournalEntry registrazione_da_campi(const CampiRegistrazione& campi, double importo, double tit);

// The settled toggle's picture: "check.bmp" settled; pending, "sad.bmp" for an expense and
// "happy.bmp" for an income.
QString immagine_fatto(bool saldata, const QString& daravere);

// --- The entry frame ------------------------------------------------------------------------------

// The ledger window's entry frame FramReg: records, changes and deletes the journal's entries. It
// lays its controls out in the window's FramReg around the window's Capitoli and Voci, and answers
// the grid's presses on the date and note columns.
//
// The frame keeps the selected entry's record number, also across a reload of the journal, so that a
// save edits that entry (never another one the grid now lists on its row, never a copy) and a save
// of an entry deleted meanwhile says so and writes nothing.
class Registrazione : public QObject {
    Q_OBJECT

public:
    explicit Registrazione(Home& home);

    DatePanel* pnl_datareg = nullptr;
    QLineEdit* importo = nullptr;
    QPushButton* Daravere = nullptr;
    QPushButton* Fatto = nullptr;
    QPlainTextEdit* Note = nullptr;
    // Save, delete, close.
    std::array<QPushButton*, 3> shut{};
    QLabel* ipertesreg = nullptr;

    static constexpr int kSalva = 0;
    static constexpr int kElimina = 1;
    static constexpr int kChiudi = 2;

    // The settled toggle.
    enum class StatoFatto { Saldata = 1, DaSaldare = 2 };
    StatoFatto stato_fatto() const { return stato_fatto_; }
    // The picture file Fatto shows.
    const QString& immagine() const { return immagine_; }
    // The record number of the entry the frame shows; 0 for a new entry.
    dbase::Dynaset::Bookmark selezionata() const { return selezionata_; }
    CampiRegistrazione campi() const;

    // "Nuova registrazione", and a press on an empty date cell.
    void Nuovareg_Click();
    // A left press on a grid cell (row from 0): the date column selects or starts an entry, the note
    // column shows the note.
    void Grid1_MouseDown(int row, int column);
    void Daravere_Click();
    void Fatto_Click();
    void shut_Click(int index);
    // Writes the frame into the journal: a new entry, or the selected one edited. False, after its
    // message, when nothing was written.
    bool salvamov();
    // Lays the frame out for its width: the entry on two rows at the frame's own height, or, in a
    // frame too narrow for them, on three (the note under the rest), the grid giving up the rows
    // the frame then takes.
    void disponi(int width);

    // The journal was read again: a selected entry stays selected while the frame shows it and the
    // holder is the one it was selected under; otherwise the frame holds a new pending entry.
    void prima_nota_riletta();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // How the frame places its controls.
    enum class Righe { Due, Tre };

    void layOut();
    void disponi_righe(Righe righe);
    // The frame's height in the journal's panel: what the grid gives up when the frame opens.
    int altezza_prevista() const;
    // The narrowest frame that holds the entry on two rows.
    int larghezza_due_righe() const;
    bool apri();
    void seleziona(int row);
    void mostra_nota(int row);
    void salva();
    void elimina();
    void chiudi();
    void rileggi();
    void nuova_registrazione();
    void prima_cella();
    void evidenzia(int row);
    void mostra_fatto();
    void mostra_campi(const CampiRegistrazione& campi);
    void rifiuta(QWidget* field, const QString& message, const QString& title);
    void registrazione_scomparsa();
    // The entry of that record number through the journal result the grid shows, which is left on it:
    // read, gone (deleted meanwhile), or unreadable (the user has been told why).
    enum class Lettura { Letta, Scomparsa, Illeggibile };
    Lettura leggi_selezionata(dbase::Dynaset::Bookmark mark, CampiRegistrazione& campi);
    double massimo() const;
    // The frame shows a selected entry: a save edits it.
    bool in_modifica() const;

    Home& home_;
    Righe righe_ = Righe::Due;
    StatoFatto stato_fatto_ = StatoFatto::DaSaldare;
    QString immagine_;
    QMap<QString, QPixmap> immagini_;
    dbase::Dynaset::Bookmark selezionata_ = 0;
    double titolare_selezionata_ = 0;  // the holder whose journal the entry was selected from
};

}  // namespace vestaro
