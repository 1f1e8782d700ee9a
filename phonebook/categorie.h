#pragma once

// The tariff category lists beside the card's two phone numbers: their items from tabCAT, the item of
// a stored code, and the code an item stores.

#include <QString>
#include <QStringList>

class QComboBox;

namespace vestaro {

namespace dbase {
class Dynaset;
}

// The first item of each list: no category. Stored as its first two characters, "Ne".
inline const QString kNessuna = QStringLiteral("Nessuna");

// Characters of an item: the code in 1-2, a blank, the description in 4-40.
inline constexpr int kCategoryItemWidth = 40;

// The items of a category list: "Nessuna", then one item per row of rs_tabcat ("select * from tabCAT
// order by cat"), from its first row on, that has both a code and a description: the code
// left-justified in two characters, a blank, and the description cut or filled with blanks to 37
// characters. A null result, or a table that cannot be read, gives "Nessuna" alone.
QStringList voci_categoria(dbase::Dynaset* rs_tabcat);

// Fills both lists with voci_categoria and selects "Nessuna" in each; a table that cannot be read
// is told in a critical box (its lists hold "Nessuna" alone).
void LoadCAT(QComboBox* cat0, QComboBox* cat1, dbase::Dynaset* rs_tabcat);

// The position of a stored category code among the items: the first item whose first two characters
// are the code filled with a blank to two ("5" and "5 " both find the item of category "5", never
// that of "50"); 0, "Nessuna", when none has it, as for "Ne", an empty code, a field without value
// and the code of a category deleted since.
int search_category(const QStringList& items, const QString& code);
int search_category(const QComboBox& list, const QString& code);

// The code a chosen item stores: its first two characters ("Ne" for "Nessuna", "5 " for category 5).
QString codice_categoria(const QString& item);

}  // namespace vestaro
