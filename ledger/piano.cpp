#include "ledger/piano.h"

#include <algorithm>

#include "platform/dbase/dynaset.h"

namespace vestaro {

ListePiano leggi_piano(const data::Db& piano) {
    ListePiano lists;
    lists.selCap << kTuttiCapitoli;
    lists.selVoc << kTutteVoci;
    auto rs = dbase::Dynaset::open(piano, QStringLiteral("select * from piano order by vox"));
    const int vox = rs->fieldIndex(QStringLiteral("vox"));
    const int tipo = rs->fieldIndex(QStringLiteral("tipo"));
    for (; !rs->eof(); rs->moveNext()) {
        const QVariant name = rs->value(vox);
        if (!name.isValid()) continue;
        // As the removal's query compares it: ignoring case.
        if (rs->value(tipo).toString().compare(QLatin1String("c"), Qt::CaseInsensitive) == 0) {
            lists.capitoli << name.toString();
            lists.selCap << name.toString();
        } else {
            lists.voci << name.toString();
            lists.selVoc << name.toString();
        }
    }
    // The chart's order ignores case; the sorted control keeps its own.
    std::stable_sort(lists.capitoli.begin(), lists.capitoli.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return lists;
}

int posizione_ordinata(const QStringList& sorted, const QString& name) {
    const auto at = std::upper_bound(
        sorted.begin(), sorted.end(), name,
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return int(at - sorted.begin());
}

}  // namespace vestaro
