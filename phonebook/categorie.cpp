#include "phonebook/categorie.h"

#include <QComboBox>

#include "platform/dbase/db_error.h"
#include "platform/dbase/dynaset.h"

namespace vestaro {

namespace {

constexpr int kCodeWidth = 2;

}  // namespace

QStringList voci_categoria(dbase::Dynaset* rs_tabcat) {
    QStringList items{kNessuna};
    if (!rs_tabcat) return items;
    try {
        for (rs_tabcat->moveFirst(); !rs_tabcat->eof(); rs_tabcat->moveNext()) {
            const QVariant cat = rs_tabcat->value(QStringLiteral("cat"));
            const QVariant desc = rs_tabcat->value(QStringLiteral("desc"));
            if (!cat.isValid() || !desc.isValid()) continue;
            const QString item = cat.toString().leftJustified(kCodeWidth, QLatin1Char(' '), true) +
                                 QLatin1Char(' ') + desc.toString();
            items << item.leftJustified(kCategoryItemWidth, QLatin1Char(' '), true);
        }
    } catch (const dbase::DbError&) {
        // A table that cannot be read offers no category, as an empty one.
        return {kNessuna};
    }
    return items;
}

void LoadCAT(QComboBox* cat0, QComboBox* cat1, dbase::Dynaset* rs_tabcat) {
    const QStringList items = voci_categoria(rs_tabcat);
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
