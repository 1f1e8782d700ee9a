#include "budget/analisi.h"

#include <cmath>

#include "app/righe_report.h"
#include "app/shared_state.h"
#include "app/stampa.h"
#include "data/budget_records.h"
#include "platform/runtime/basic.h"

namespace vestaro {

namespace {

const QString kOrdine = QStringLiteral(" order by anno + 0, mese + 0, segno, capitolo");
const QString kFormatoPercento = QStringLiteral("##.##");
constexpr int kLarghezzaStampa = 90;  // the printed content, left-aligned in its width
constexpr int kRientroStampa = 7;
constexpr int kRientroTitoli = 40;

const PrintFont kTitoloStampa{QStringLiteral("Times New Roman"), 12, true};

PrintFont grassetto(PrintFont carattere) {
    carattere.bold = true;
    return carattere;
}

// The columns of the four cells of a line, counted from 1.
struct Colonne {
    int prevent[2];
    int consunt[2];
    int differenza[2];
    int percento[2];
};

Colonne colonne(SupportoAnalisi supporto, bool progressivi) {
    const int d = supporto == SupportoAnalisi::Stampa ? 1 : 0;
    if (progressivi) return {{28 + d, 38 + d}, {43 + d, 53 + d}, {57 + d, 67 + d}, {69 + d, 74 + d}};
    return {{27 + d, 38 + d}, {42 + d, 53 + d}, {56 + d, 67 + d}, {69 + d, 74 + d}};
}

struct Celle {
    std::optional<double> prevent;
    std::optional<double> consunt;
    std::optional<double> differenza;
    std::optional<double> percento;
};

double percento(double differenza, double base) { return base == 0 ? 0 : differenza / base * 100; }

QString riga_celle(const QString& etichetta, const Celle& celle, const Colonne& c) {
    RigaReport riga(kLarghezzaRiga);
    riga.scrivi(1, etichetta);
    if (celle.prevent) riga.importo(c.prevent[0], c.prevent[1], *celle.prevent);
    if (celle.consunt) riga.importo(c.consunt[0], c.consunt[1], *celle.consunt);
    if (celle.differenza) riga.importo(c.differenza[0], c.differenza[1], *celle.differenza);
    if (celle.percento) riga.importo(c.percento[0], c.percento[1], *celle.percento, kFormatoPercento);
    return riga.testo();
}

Celle celle_netto(const SommeAnalisi& netto, bool con_segno) {
    const double differenza = netto.consunt - netto.prevent;
    return {con_segno ? netto.prevent : std::fabs(netto.prevent),
            con_segno ? netto.consunt : std::fabs(netto.consunt), differenza,
            percento(differenza, netto.prevent)};
}

int numero(const QString& testo) { return int(basic::Val(testo)); }

bool stesso_segno(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// What the walk of the kept rows meets, in order; the screen pages and the printed copy each lay it
// out their own way.
struct Evento {
    enum class Tipo {
        NuovaVoce,          // a kept row is taken up
        PrimaIntestazione,  // the first kept row opens the first group
        CambioGruppo,       // the row opens a new side, or a new month
        Voce,               // the row's own line
        Fine,               // after the last row
    };
    Tipo tipo = Tipo::Fine;
    const VoceAnalisi* voce = nullptr;
    SommeAnalisi gruppo;               // the group just ended (CambioGruppo, Fine)
    std::optional<SommeAnalisi> mese;  // the month just ended (CambioGruppo when it changed; Fine)
    SommeAnalisi progressivo;          // Fine
};

Evento evento(Evento::Tipo tipo, const VoceAnalisi* voce, const SommeAnalisi& gruppo = {},
              std::optional<SommeAnalisi> mese = {}, const SommeAnalisi& progressivo = {}) {
    Evento e;
    e.tipo = tipo;
    e.voce = voce;
    e.gruppo = gruppo;
    e.mese = mese;
    e.progressivo = progressivo;
    return e;
}

std::vector<Evento> eventi_analisi(const std::vector<VoceAnalisi>& voci, const RichiestaAnalisi& richiesta) {
    std::vector<Evento> eventi;
    bool primo = true;
    bool mese_chiuso = false;
    QString segno;
    int anno_corrente = 0;
    int mese_corrente = 0;
    SommeAnalisi gruppo;
    SommeAnalisi mese;
    SommeAnalisi progressivo;
    for (const VoceAnalisi& voce : voci) {
        if (!voce_mostrata(voce, richiesta)) continue;
        eventi.push_back(evento(Evento::Tipo::NuovaVoce, &voce));
        const int anno_voce = numero(voce.anno);
        const int mese_voce = numero(voce.mese);
        if (primo) {
            segno = voce.segno;
            anno_corrente = anno_voce;
            mese_corrente = mese_voce;
            eventi.push_back(evento(Evento::Tipo::PrimaIntestazione, &voce));
            primo = false;
        }
        if (anno_voce != anno_corrente || mese_voce != mese_corrente) {
            anno_corrente = anno_voce;
            mese_corrente = mese_voce;
            mese_chiuso = true;
            segno.clear();
        }
        if (!stesso_segno(voce.segno, segno)) {
            segno = voce.segno;
            Evento cambio = evento(Evento::Tipo::CambioGruppo, &voce, gruppo);
            if (mese_chiuso) {
                cambio.mese = mese;
                mese = {};
                mese_chiuso = false;
            }
            eventi.push_back(cambio);
            gruppo = {};
        }
        eventi.push_back(evento(Evento::Tipo::Voce, &voce));
        const double verso = data::isBudgetIncome(voce.segno) ? 1 : -1;
        if (voce.prevent) {
            gruppo.prevent += *voce.prevent;
            mese.prevent += verso * *voce.prevent;
            progressivo.prevent += verso * *voce.prevent;
        }
        if (voce.consunt) {
            gruppo.consunt += *voce.consunt;
            mese.consunt += verso * *voce.consunt;
            progressivo.consunt += verso * *voce.consunt;
        }
    }
    eventi.push_back(evento(Evento::Tipo::Fine, nullptr, gruppo, mese, progressivo));
    return eventi;
}

QString stampata(int rientro, const QString& contenuto) {
    return QString(rientro, QLatin1Char(' ')) + contenuto.leftJustified(kLarghezzaStampa, QLatin1Char(' '));
}

}  // namespace

bool confronto_completo(QString& meseda, QString& annoda, QString& mesea, QString& annoa) {
    if (meseda.isEmpty()) mesea.clear();
    if (mesea.isEmpty()) mesea = meseda;
    if (annoa.isEmpty()) annoa = annoda;
    return !annoda.isEmpty();
}

QueryBudget query_analisi(const RichiestaAnalisi& richiesta) {
    if (richiesta.confronto)
        return {QStringLiteral("select * from budget where anno + 0 >= ? and anno + 0 <= ?") + kOrdine,
                {basic::Val(richiesta.annoda), basic::Val(richiesta.annoa)}};
    return {QStringLiteral("select * from budget where anno + 0 > ? or (anno + 0 = ? and mese + 0 >= ?)") +
                kOrdine,
            {richiesta.anno, richiesta.anno, richiesta.mese}};
}

bool voce_mostrata(const VoceAnalisi& voce, const RichiestaAnalisi& richiesta) {
    if (!richiesta.confronto) return true;
    const bool da =
        voce.anno == richiesta.annoda && (richiesta.meseda.isEmpty() || voce.mese == richiesta.meseda);
    const bool a =
        voce.anno == richiesta.annoa && (richiesta.mesea.isEmpty() || voce.mese == richiesta.mesea);
    return da || a;
}

std::vector<VoceAnalisi> leggi_analisi(dbase::Dynaset& rs) {
    std::vector<VoceAnalisi> voci;
    if (rs.eof() && rs.bof()) return voci;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        VoceAnalisi voce;
        voce.anno = rs.value(QStringLiteral("anno")).toString();
        voce.mese = rs.value(QStringLiteral("mese")).toString();
        voce.segno = rs.value(QStringLiteral("segno")).toString();
        voce.capitolo = rs.value(QStringLiteral("capitolo")).toString();
        voce.prevent = importo_di(rs.value(QStringLiteral("prevent")));
        voce.consunt = importo_di(rs.value(QStringLiteral("consunt")));
        voci.push_back(std::move(voce));
    }
    return voci;
}

QString sottotitolo_video(const RichiestaAnalisi& r) {
    if (!r.confronto)
        return QStringLiteral(" BUDGET FAMILIARE da ") + r.testo_mese + QLatin1Char(' ') + r.testo_anno +
               QStringLiteral(" a oggi ");
    return QStringLiteral(" CONFRONTO ") + r.meseda + QLatin1Char('/') + r.annoda + QStringLiteral(" con ") +
           r.mesea + QLatin1Char('/') + r.annoa + QLatin1Char(' ');
}

QString sottotitolo_stampa(const RichiestaAnalisi& r) {
    if (!r.confronto)
        return QStringLiteral("BUDGET FAMILIARE da ") + r.testo_mese + QLatin1Char(' ') + r.testo_anno +
               QStringLiteral(" a oggi");
    return QStringLiteral("CONFRONTO ") + r.meseda + QLatin1Char('/') + r.annoda + QStringLiteral(" con ") +
           r.mesea + QLatin1Char('/') + r.annoa;
}

QString riga_intestazione_analisi(const VoceAnalisi& voce) {
    const QStringList& mesi = stato().mesi;
    const int mese = numero(voce.mese);
    const QString nome = mese >= 1 && mese <= mesi.size() ? mesi[mese - 1] : QString();
    return (QStringLiteral("Mese di ") + nome + QLatin1Char(' ') + voce.anno +
            (data::isBudgetIncome(voce.segno) ? QStringLiteral(" : INCASSI") : QStringLiteral(" : SPESE")))
        .leftJustified(kLarghezzaRiga, QLatin1Char(' '));
}

QString riga_voce_analisi(const VoceAnalisi& voce, SupportoAnalisi supporto) {
    Celle celle{voce.prevent, voce.consunt, std::nullopt, std::nullopt};
    if (voce.prevent && voce.consunt) {
        celle.differenza = *voce.consunt - *voce.prevent;
        celle.percento = percento(*celle.differenza, *voce.prevent);
    }
    return riga_celle(voce.capitolo.left(24), celle, colonne(supporto, false));
}

QString riga_gruppo_analisi(const SommeAnalisi& gruppo, SupportoAnalisi supporto) {
    const double differenza = gruppo.consunt - gruppo.prevent;
    const Celle celle{
        gruppo.prevent, gruppo.consunt, differenza,
        percento(std::fabs(gruppo.consunt) - std::fabs(gruppo.prevent), std::fabs(gruppo.prevent))};
    return riga_celle(
        supporto == SupportoAnalisi::Stampa ? QStringLiteral("TOTALI") : QStringLiteral("Totali"), celle,
        colonne(supporto, false));
}

QString riga_mese_analisi(const SommeAnalisi& netto, bool con_segno, SupportoAnalisi supporto) {
    return riga_celle(QStringLiteral("Totali del mese"), celle_netto(netto, con_segno),
                      colonne(supporto, false));
}

QString riga_progressivi_analisi(const SommeAnalisi& netto, SupportoAnalisi supporto) {
    return riga_celle(QStringLiteral("Totali progressivi "), celle_netto(netto, false),
                      colonne(supporto, true));
}

QStringList pagine_analisi(const std::vector<VoceAnalisi>& voci, const RichiestaAnalisi& richiesta,
                           int righe_pagina) {
    const SupportoAnalisi video = SupportoAnalisi::Schermo;
    const QString vuota(kLarghezzaRiga, QLatin1Char(' '));
    QStringList pagine;
    QString pagina;
    int riga = 0;
    const auto piena = [&riga, righe_pagina] {
        bool full = false;
        pagina_piena(riga, 1, 1, righe_pagina, full);
        return full;
    };
    const auto chiudi = [&](const QString& ultima) {
        pagine << pagina + ultima;
        pagina.clear();
        riga = 0;
    };
    const auto totale = [&](const QString& linea) {
        ++riga;
        if (piena()) {
            chiudi(linea);
        } else {
            pagina += linea + kCrLf + kCrLf;
            ++riga;
        }
    };
    const auto spazio = [&] {
        pagina += vuota + kCrLf;
        ++riga;
    };
    for (const Evento& e : eventi_analisi(voci, richiesta)) {
        switch (e.tipo) {
            case Evento::Tipo::NuovaVoce:
                ++riga;
                break;
            case Evento::Tipo::PrimaIntestazione:
                pagina += riga_intestazione_analisi(*e.voce) + kCrLf + kCrLf;
                ++riga;
                break;
            case Evento::Tipo::CambioGruppo:
                spazio();
                totale(riga_gruppo_analisi(e.gruppo, video));
                if (e.mese) {
                    spazio();
                    totale(riga_mese_analisi(*e.mese, true, video));
                }
                chiudi(vuota);
                pagina += riga_intestazione_analisi(*e.voce) + kCrLf + kCrLf;
                ++riga;
                break;
            case Evento::Tipo::Voce: {
                const QString linea = riga_voce_analisi(*e.voce, video);
                ++riga;
                if (piena())
                    chiudi(linea);
                else
                    pagina += linea + kCrLf;
                break;
            }
            case Evento::Tipo::Fine:
                spazio();
                totale(riga_gruppo_analisi(e.gruppo, video));
                spazio();
                totale(riga_mese_analisi(*e.mese, false, video));
                if (!richiesta.confronto)
                    pagina += vuota + kCrLf + riga_progressivi_analisi(e.progressivo, video);
                break;
        }
    }
    pagine << pagina;
    return pagine;
}

std::vector<PassoStampaAnalisi> passi_stampa_analisi(const std::vector<VoceAnalisi>& voci,
                                                     const RichiestaAnalisi& richiesta) {
    using Tipo = PassoStampaAnalisi::Tipo;
    const SupportoAnalisi carta = SupportoAnalisi::Stampa;
    const PrintFont tabella = kTabellaAnalisi;
    const QString vuota(kLarghezzaStampa, QLatin1Char(' '));
    const QString colonne = stampata(kRientroStampa, kColonneAnalisiStampa) + kCrLf;
    std::vector<PassoStampaAnalisi> passi;
    QString intestazione;
    const auto riga = [&](const QString& testo, const PrintFont& carattere, bool ultima = false) {
        passi.push_back({Tipo::Riga, testo, carattere, intestazione, ultima});
    };
    const auto testata_gruppo = [&](const VoceAnalisi& voce, const PrintFont& carattere) {
        riga(stampata(kRientroStampa, riga_intestazione_analisi(voce).trimmed()) + kCrLf, carattere);
        riga(colonne, grassetto(tabella));
        intestazione = colonne;
    };
    riga(stampata(kRientroTitoli, kTitoloAnalisi) + kCrLf, kTitoloStampa);
    riga(stampata(kRientroTitoli, sottotitolo_stampa(richiesta)) + kCrLf, kTitoloStampa);
    for (const Evento& e : eventi_analisi(voci, richiesta)) {
        switch (e.tipo) {
            case Evento::Tipo::NuovaVoce:
                break;
            case Evento::Tipo::PrimaIntestazione:
                testata_gruppo(*e.voce, kTitoloStampa);
                break;
            case Evento::Tipo::CambioGruppo:
                riga(vuota, tabella);
                riga(stampata(kRientroStampa, riga_gruppo_analisi(e.gruppo, carta)) + kCrLf, tabella);
                if (e.mese) {
                    passi.push_back({Tipo::Diretta,
                                     stampata(kRientroStampa, riga_mese_analisi(*e.mese, true, carta)),
                                     tabella, QString(), false});
                    passi.push_back({Tipo::ChiudiPagina, QString(), tabella, QString(), false});
                }
                testata_gruppo(*e.voce, tabella);
                break;
            case Evento::Tipo::Voce:
                riga(stampata(kRientroStampa, riga_voce_analisi(*e.voce, carta)), tabella);
                break;
            case Evento::Tipo::Fine: {
                riga(vuota, tabella);
                riga(stampata(kRientroStampa, riga_gruppo_analisi(e.gruppo, carta)) + kCrLf, tabella);
                const QString mese =
                    stampata(kRientroStampa, riga_mese_analisi(*e.mese, false, carta)) + kCrLf + kCrLf;
                if (richiesta.confronto) {
                    riga(mese, tabella, true);
                } else {
                    riga(mese, tabella);
                    riga(stampata(kRientroStampa, riga_progressivi_analisi(e.progressivo, carta)), tabella,
                         true);
                }
                break;
            }
        }
    }
    return passi;
}

}  // namespace vestaro
