#include "phonebook/categorie.h"

#include <QComboBox>

#include "app/errori.h"
#include "platform/dbase/db_error.h"
#include "platform/dbase/dynaset.h"

namespace vestaro {

namespace {

constexpr int kCodeWidth = 2;

// voci_categoria's items; throws when the table cannot be read.
QStringList leggi_voci(dbase::Dynaset& rs_tabcat) {
    QStringList items{kNessuna};
    for (rs_tabcat.moveFirst(); !rs_tabcat.eof(); rs_tabcat.moveNext()) {
        const QVariant cat = rs_tabcat.value(QStringLiteral("cat"));
        const QVariant desc = rs_tabcat.value(QStringLiteral("desc"));
        if (!cat.isValid() || !desc.isValid()) continue;
        const QString item = cat.toString().leftJustified(kCodeWidth, QLatin1Char(' '), true) +
                             QLatin1Char(' ') + desc.toString();
        items << item.leftJustified(kCategoryItemWidth, QLatin1Char(' '), true);
    }
    return items;
}

}  // namespace

QStringList voci_categoria(dbase::Dynaset* rs_tabcat) {
    if (!rs_tabcat) return {kNessuna};
    try {
        return leggi_voci(*rs_tabcat);
    } catch (const dbase::DbError&) {
        // As documented: the lists offer no category; LoadCAT tells the user why.
        return {kNessuna};
    }
}

void LoadCAT(QComboBox* cat0, QComboBox* cat1, dbase::Dynaset* rs_tabcat) {
    QStringList items{kNessuna};
    try {
        if (rs_tabcat) items = leggi_voci(*rs_tabcat);
    } catch (const dbase::DbError& error) {
        // A contact shown with "Nessuna" for want of the list would lose its category when saved:
        // the user is told the table could not be read.
        avvisa_errore(error);
    }
    for (QComboBox* list : {cat0, cat1}) {
        list->clear();
        list->addItems(items);
        list->setCurrentIndex(0);
    }
}

int search_category(const QStringList& items, const QString& code) {
    // The table drops a code's trailing blank ("5 " reads "5"): the code is compared as stored.
    const QString stored = code.leftJustified(kCodeWidth, QLatin1Char(' '));
    for (int i = 0; i < items.size(); ++i)
        if (items[i].startsWith(stored)) return i;
    return 0;
}

int search_category(const QComboBox& list, const QString& code) {
    QStringList items;
    for (int i = 0; i < list.count(); ++i) items << list.itemText(i);
    return search_category(items, code);
}

QString codice_categoria(const QString& item) { return item.left(kCodeWidth); }

}  // namespace vestaro
