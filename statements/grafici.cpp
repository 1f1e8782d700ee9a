#include "statements/grafici.h"

#include <algorithm>
#include <cmath>

#include "platform/dbase/dynaset.h"
#include "platform/runtime/basic.h"

namespace vestaro {

using dbase::Dynaset;

namespace {

// The sums of one direction by calendar month of the date field.
void somme(const data::Db& db, const QString& sql, const QVariantList& parametri,
           std::array<double, 13>& mesi) {
    auto rs = Dynaset::open(db, sql, parametri);
    for (; !rs->eof(); rs->moveNext()) {
        const int mese = rs->value(QStringLiteral("mese")).toInt();
        if (mese >= 1 && mese <= 12) mesi[size_t(mese)] = rs->value(QStringLiteral("somma")).toDouble();
    }
}

}  // namespace

const QStringList& sigle_mesi() {
    static const QStringList sigle{"Gen", "Feb", "Mar", "Apr", "Mag", "Giu",
                                   "Lug", "Ago", "Set", "Ott", "Nov", "Dic"};
    return sigle;
}

std::array<int, 12> mese_punto(int inizio) {
    std::array<int, 12> mesi{};
    for (int p = 0; p < 12; ++p) mesi[size_t(p)] = (inizio - 1 + p) % 12 + 1;
    return mesi;
}

QStringList etichette_mesi(int inizio) {
    QStringList out;
    for (const int mese : mese_punto(inizio)) out << sigle_mesi()[mese - 1];
    return out;
}

int intero_casella(const QString& testo) {
    // CInt refuses what a 16-bit whole number cannot hold; such a figure is out of every box's range.
    return basic::CInt(std::clamp(basic::Val(testo), -32768.0, 32767.0));
}

int correggi_mese(const QString& testo) { return std::clamp(intero_casella(testo), 1, 12); }

int correggi_anno(const QString& testo, int anno_oggi) {
    const int anno = intero_casella(testo);
    return anno < 1980 || anno > 2050 ? anno_oggi : anno;
}

QString testo_casella(int valore) { return basic::Str(valore); }

QDate fine_periodo(const QDate& inizio) { return inizio.addYears(1).addDays(-1); }

SommeMesi somme_cassa(const data::Db& cassa, double tit, const QDate& inizio) {
    SommeMesi out;
    const QString sql = QStringLiteral(
        "select month(datareg) as mese, sum(importo) as somma from cassa where tit = ? and daravere = ? and "
        "datevalue([datareg]) >= datevalue(?) and datevalue([datareg]) <= datevalue(?) group by "
        "month(datareg)");
    somme(cassa, sql, {tit, QStringLiteral("A"), inizio, fine_periodo(inizio)}, out.entrate);
    somme(cassa, sql, {tit, QStringLiteral("D"), inizio, fine_periodo(inizio)}, out.uscite);
    return out;
}

SommeMesi somme_conto(const data::Db& t96mov, const QString& conto, const QDate& inizio) {
    SommeMesi out;
    const QString sql = QStringLiteral(
        "select month(dataval) as mese, sum(importo) as somma from t96mov where conto = ? and daravere = ? "
        "and "
        "datevalue([dataval]) >= datevalue(?) and datevalue([dataval]) <= datevalue(?) group by "
        "month(dataval)");
    somme(t96mov, sql, {conto, QStringLiteral("A"), inizio, fine_periodo(inizio)}, out.entrate);
    somme(t96mov, sql, {conto, QStringLiteral("D"), inizio, fine_periodo(inizio)}, out.uscite);
    return out;
}

PuntiCassa punti_cassa(const SommeMesi& s, int inizio) {
    PuntiCassa out;
    double progressivo = 0;
    double entrata_massima = 0;
    const std::array<int, 12> mesi = mese_punto(inizio);
    for (size_t p = 0; p < 12; ++p) {
        const size_t mese = size_t(mesi[p]);
        progressivo += s.entrate[mese] - s.uscite[mese];
        out.punti[p] = progressivo;
        entrata_massima = std::max(entrata_massima, s.entrate[mese]);
    }
    out.esistenza = progressivo;
    const auto [basso, alto] = std::minmax_element(out.punti.begin(), out.punti.end());
    out.minimo = std::min(0.0, *basso);
    out.massimo = std::max({100.0, entrata_massima, out.esistenza, *alto});
    return out;
}

PuntiConto punti_conto(const SommeMesi& s, int inizio) {
    PuntiConto out;
    const std::array<int, 12> mesi = mese_punto(inizio);
    for (size_t p = 0; p < 12; ++p) {
        out.versamenti[p] = s.entrate[size_t(mesi[p])];
        out.prelievi[p] = s.uscite[size_t(mesi[p])];
    }
    return out;
}

}  // namespace vestaro
