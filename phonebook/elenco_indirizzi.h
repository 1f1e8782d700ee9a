#pragma once

// The address list without its window: the contacts' fixed-column lines, the preview's pages (one
// per initial) and the printed copy's steps (a section per initial, each on a new page), over the
// address book's records. The preview shows the pages; the print hands the steps to stampa_report.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "app/avviso.h"
#include "app/passi_stampa.h"
#include "data/phonebook_records.h"

namespace vestaro {

// Width of a preview line (each followed by CR LF in the page) and of a printed line.
constexpr int kRigaAnteprima = 73;
constexpr int kRigaStampaRubrica = 80;

// The preview's column headings (the heading panel over the pages).
inline const QStringList kColonneAnteprima{
    QStringLiteral("TITOLO   NOME"),
    QStringLiteral("         INDIRIZZO                    CAP   CITTA'   PROV"),
    QStringLiteral("         TELEFONO1          TELEFONO2          FAX"),
};
// The printed column headings, before the 6 blanks each line is printed after.
inline const QStringList kColonneStampaRubrica{
    QStringLiteral("TITOLO   NOME"),
    QStringLiteral("         INDIRIZZO                   CAP  CITTA'          PROV"),
    QStringLiteral("         TELEFONO1         TELEFONO2         FAX"),
};

// Where a contact's lines go: line 1 differs, lines 2 to 5 share the layout at the medium's width.
enum class SupportoRubrica { Anteprima, Stampa };

// A contact's five lines, every one given, blank or not, each as wide as its medium:
//   1  titolo (1-8); nome (10-44) in the preview; printed, nome in 35 columns from 16, or from 19
//      when the title is empty or begins with a blank
//   2  "Lavoro : " and the first 26 characters of the work address (1-35), only when there is one;
//      postcode (39-43); town (45-60); province (63-64)
//   3  first phone (10-27); second phone (29-46); fax (48-65), each cut to 18
//   4  "Casa :   " and the home address, as line 2; then the home block's postcode, town, province
//   5  the home block's phones and fax, as line 3
// A field is cut to its columns; the line breaks of a multi-line address become blanks.
QStringList righe_contatto(const data::ContactCard& contatto, SupportoRubrica supporto);

// The initial a contact is paged and printed under: the first character of the name upper-cased, so
// that a name stored in lower case stands with the others of its letter.
QString iniziale_rubrica(const data::ContactCard& contatto);

// One preview page: the contacts of one initial.
struct PaginaRubrica {
    QString iniziale;
    QString testo;  // each contact's five lines, each followed by CR LF
};
// The preview's pages of contacts in name order: a new page at each change of initial. No contact
// gives no page.
std::vector<PaginaRubrica> pagine_rubrica(const std::vector<data::ContactCard>& contatti);
// The caption over a page: "Lettera : " and its initial.
QString didascalia_lettera(const QString& iniziale);
// The preview of no contact: the message the window shows with an empty first page.
Avviso avviso_rubrica_vuota();

// The steps of one printed copy after the print date that stampa_report prints: the title, then per
// initial its "LETTERA : " line and the column heading (each section after the first on a new page,
// its footer at the foot of the page before), each contact's line 1 in "Times New Roman" 12 bold
// behind 14 blanks and lines 2 to 5 in "Courier" 12 behind 7 blanks; last a blank line that closes
// the document. Every line repeats the column heading after a page break.
std::vector<PassoStampa> passi_stampa_rubrica(const std::vector<data::ContactCard>& contatti);

// The contacts of a result from its first row, in its order; tra_contatti runs before each (the
// window lets its events run). Throws dbase::DbError.
std::vector<data::ContactCard> leggi_rubrica(dbase::Dynaset& rs,
                                             const std::function<void()>& tra_contatti = {});

// "Tutta la Rubrica": the whole book when ticked, otherwise the contacts of the letter tab's letter.
std::unique_ptr<dbase::Dynaset> contatti_anteprima(const data::Db& rubrica, bool tutta,
                                                   const QString& lettera);
// "&Stampa Rubrica": the whole book, unless the preview page is shown with "Tutta la Rubrica"
// unticked: then the contacts of the letter tab's letter.
std::unique_ptr<dbase::Dynaset> contatti_stampa(const data::Db& rubrica, bool anteprima_visibile, bool tutta,
                                                const QString& lettera);

}  // namespace vestaro
