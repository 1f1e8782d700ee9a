#pragma once

#include <QFrame>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "data/phonebook_records.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace vestaro {

class CasellaMultiriga;

// The phone book's card (SSPanel1): the title and name of one contact, one of its two blocks with the
// phones and their category lists, its notes, and the address-list preview, each shown on its tab of
// the tab strip over the card. It holds what the user types; the window reads and writes the table.
class SchedaRubrica : public QFrame {
    Q_OBJECT

public:
    // The tabs of the strip over the card.
    enum Scheda { Lavoro = 0, Casa = 1, Appunti = 2, Anteprima = 3 };

    explicit SchedaRubrica(QWidget* parent = nullptr);

    // Shows the controls of a tab and hides the others'. The preview's browse buttons are the
    // preview's own: the window shows them.
    void mostra_scheda(int scheda);
    int scheda() const { return scheda_; }

    // The eight boxes of the open block and its two categories, as typed and chosen.
    data::ContactBlock blocco() const;
    // loadwork and loadhome: the eight block boxes emptied and given the block's fields; each
    // category list selects the item of its stored code ("Nessuna" when none has it).
    void mostra_blocco(const data::ContactBlock& blocco);
    // The eight block boxes emptied and both categories "Nessuna".
    void svuota_blocco();
    // The name box's click: the whole card emptied, notes and categories included.
    void svuota_scheda();
    // Both phone icons with "phone.bmp", or the chosen one (0, 1) with "redphone.bmp".
    void icone_telefono(int scelto = -1);

    // The name box back to its light yellow, or light cyan with the focus after a refusal.
    void segna_nome(bool rifiutato);

    // The preview's page box of an index, made (hidden, under the first) when it does not exist yet.
    QPlainTextEdit* pagina(int indice);
    int pagine() const { return int(Video.size()); }
    // The page box that shows, at most one; -1 when none.
    int pagina_visibile() const;
    // Only the page box of that index shown.
    void mostra_pagina(int indice);
    void nascondi_pagine();

    // --- Controls ---------------------------------------------------------------------------------

    QLineEdit* tLName = nullptr;
    QLineEdit* tFName = nullptr;
    CasellaMultiriga* tAddress = nullptr;
    QLineEdit* tCity = nullptr;
    QLineEdit* tRegion = nullptr;
    QLineEdit* tCountry = nullptr;
    QLineEdit* tPost = nullptr;
    QLineEdit* tPhone = nullptr;
    QLineEdit* tPhone2 = nullptr;
    QLineEdit* tFAX = nullptr;
    QLabel* Phon1 = nullptr;
    QLabel* Phon2 = nullptr;
    QLabel* FAX = nullptr;
    std::array<QComboBox*, 2> Cat{};
    std::array<QPushButton*, 2> reg{};
    CasellaMultiriga* tNote = nullptr;
    std::array<QPushButton*, 4> NoteCmd{};
    std::vector<QPlainTextEdit*> Video;
    QFrame* pan_prt = nullptr;
    QLabel* Lettera_lab = nullptr;
    QCheckBox* Checkrub = nullptr;
    std::array<QPushButton*, 2> sfoglia{};
    QLabel* ipertesto = nullptr;

    // The hover hints: save, delete, back, forward.
    QStringList suggerimenti;

signals:
    // A left press on a phone icon: 0 the first phone, 1 the second.
    void telefonoScelto(int indice);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* creaTestata();
    QWidget* creaBlocco();
    QWidget* creaAppunti();
    QWidget* creaAnteprima();
    void allinea_colonne(int scostamento);
    // The hint of a button (0 save, 1 delete, 2 back, 3 forward) beside its row.
    void suggerisci(int indice);

    QStackedWidget* pagine_ = nullptr;  // the card's boxes, or the preview
    QStackedWidget* corpo_ = nullptr;   // under the title and name: the block, or the notes
    QWidget* testata_ = nullptr;
    QWidget* blocco_ = nullptr;
    QWidget* appunti_ = nullptr;
    QWidget* anteprima_ = nullptr;
    QWidget* fogli_ = nullptr;    // where the page boxes lie, one over the other
    QWidget* colonne_ = nullptr;  // the column headings, moved with the page's scrolling
    int scheda_ = Lavoro;
};

}  // namespace vestaro
