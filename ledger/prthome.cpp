/*
 * Builds the review of ledger entries for a period in two sections, settled then pending, as
 * viewer pages and as a printout. A query per section feeds a walker that skips hidden entries,
 * keeps running sums and reports each group (day or month) as the next one begins. Screen and
 * print share this walker and the line builders and differ in column positions and page handling.
 * The window keeps its choices in its controls and in the shared state, so a change redraws the
 * headings and then rebuilds the pages. Events run during a build: a new request stops it and
 * starts it again, and closing the window stops it for good.
 */
#include "ledger/prthome.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <cmath>

#include "app/date_picker.h"
#include "app/errori.h"
#include "app/families/aiuto_contestuale.h"
#include "app/families/chiudi_finestre.h"
#include "app/families/menu_report.h"
#include "app/impaginazione_report.h"
#include "app/passo_lungo.h"
#include "app/righe_report.h"
#include "app/shared_state.h"
#include "app/stampa.h"
#include "ledger/Home.h"
#include "ledger/controlli_report.h"
#include "platform/dbase/db_error.h"
#include "platform/runtime/basic.h"
#include "platform/runtime/clock.h"

namespace vestaro {

using dbase::Dynaset;

namespace {

// Columns of the lines, counted from 1.
constexpr int kDareDa = 52;
constexpr int kDareA = 62;
// Width of both amount columns, ends included: Dare runs from 52 to 52 + 11 - 1 = 62, and Avere
// from 64 to 74 on screen or from 65 to 75 in print. The state letter follows at 76 or 77, so
// moving one column means checking its neighbours.
constexpr int kLarghezzaImporto = 11;
int avere_da(Supporto s) { return s == Supporto::Schermo ? 64 : 65; }
int colonna_saldacc(Supporto s) { return s == Supporto::Schermo ? 76 : 77; }

// A line of blanks across the whole report width, used as a spacer on screen and before a group's
// totals in print.
const QString kVuota(kLarghezzaRiga, QLatin1Char(' '));
const QString kMargine(7, QLatin1Char(' '));

const QString kSaldate = QStringLiteral("PARTITE SALDATE ");
const QString kImpegni = QStringLiteral("IMPEGNI ");
const QString kNessunaSaldata = QStringLiteral("Non esistono PARTITE SALDATE nel periodo indicato");
const QString kNessunImpegno = QStringLiteral("Non esistono IMPEGNI nel periodo indicato");
const QString kColonneSaldate =
    QStringLiteral("DATA    CAPITOLO            VOCE                      DARE       AVERE");
const QString kColonneImpegni =
    QStringLiteral("DATA    CAPITOLO            VOCE                      DARE       AVERE S");
const QString kColonneSchermo =
    QStringLiteral("DATA     CAPITOLO             VOCE                        DARE       AVERE");
const QString kMese = QStringLiteral("&mese");
const QString kGiorno = QStringLiteral("&giorno");

QString riga_testo(const QString& testo) { return RigaReport().scrivi(1, testo); }

// A label from column 1 and a sum under the Dare or the Avere column.
RigaReport& importo_in(RigaReport& riga, double importo, bool avere, Supporto s) {
    // The side is shown by the column alone, so the sign is dropped here. A caller passing a
    // difference must choose the column itself.
    const int da = avere ? avere_da(s) : kDareDa;
    return riga.importo(da, da + kLarghezzaImporto - 1, std::abs(importo));
}

// Both sides are written even when one of them is zero, so a totals line has two amounts.
QString riga_totali(const QString& etichetta, const SommeSpunta& somme, Supporto s) {
    RigaReport riga;
    riga.scrivi(1, etichetta);
    importo_in(riga, somme.dare, false, s);
    importo_in(riga, somme.avere, true, s);
    return riga;
}

// The imbalance under Avere when Avere is the larger total, otherwise (equal ones too) under Dare.
QString riga_sbilancio(const QString& etichetta, const SommeSpunta& somme, Supporto s) {
    RigaReport riga;
    riga.scrivi(1, etichetta);
    // With 300 in Dare and 450 in Avere, 150 goes under Avere. With the two swapped the difference
    // is -150, the test is false, and 150 goes under Dare.
    importo_in(riga, somme.avere - somme.dare, somme.avere > somme.dare, s);
    return riga;
}

// The group of an entry: its whole date for a day, the first of its month for a month, so that the
// 5th of March and the 5th of April are two days and March of two years two months.
QDate chiave_gruppo(const QDate& data, bool giornalieri) {
    // An entry without a valid date keeps its invalid date as key. Such dates compare equal, so
    // consecutive undated entries form one group.
    if (giornalieri || !data.isValid()) return data;
    return QDate(data.year(), data.month(), 1);
}

// Walks a section's entries in order: the hidden ones are left out, and an entry of another day or
// month than the group's closes the group before it. The sums follow the entries walked.
class PercorsoSezione {
public:
    // One visible entry, together with the sums of the group that ended just before it, if one
    // did. The caller must write those totals ahead of the entry.
    struct Passo {
        RegistrazioneReport voce;
        std::optional<SommeSpunta> chiuso;  // the group this entry closes, with its sums
    };

    // Rewinds the source, so a walk starts from its first entry wherever it was left. The source
    // is held by reference and must outlive the walk, while prosegui is copied.
    PercorsoSezione(SorgenteRegistrazioni& sorgente, bool giornalieri, const Prosegui& prosegui)
        : sorgente_(sorgente), giornalieri_(giornalieri), prosegui_(prosegui) {
        sorgente_.dall_inizio();
    }

    // Gives the next visible entry, or nothing at the end of the source and also when prosegui
    // says stop. The two cases look the same to the caller until it asks fermato(). prosegui is
    // consulted before each read, hidden entries included, so a long run of hidden ones can still
    // be interrupted.
    std::optional<Passo> prossimo() {
        for (;;) {
            if (prosegui_ && !prosegui_()) {
                fermato_ = true;
                return std::nullopt;
            }
            std::optional<RegistrazioneReport> voce = sorgente_.prossima();
            if (!voce) return std::nullopt;
            // Skipped before its date is looked at, so a hidden entry neither opens nor closes a
            // group and adds nothing to the sums.
            if (voce->nascosta()) continue;
            Passo passo{std::move(*voce), std::nullopt};
            const QDate chiave = chiave_gruppo(passo.voce.datareg, giornalieri_);
            // The finished group is handed over and its sums cleared before the new amount is
            // added. Monthly, after 10 and 20 in March, an entry of 5 in April returns with chiuso
            // holding 30 and leaves 5 in gruppo_. On the first entry aperto_ is still false, so no
            // empty group is reported.
            if (aperto_ && chiave != chiave_) {
                passo.chiuso = gruppo_;
                gruppo_ = {};
            }
            chiave_ = chiave;
            aperto_ = true;
            // An entry without an importo is still returned and still decides the group, but
            // changes no sum.
            if (const auto importo = importo_spunta(passo.voce)) {
                gruppo_.aggiungi(*importo);
                sezione_.aggiungi(*importo);
            }
            return passo;
        }
    }

    // Once the walk has ended this holds the last group, which no later entry closes. The caller
    // has to write its totals itself.
    const SommeSpunta& gruppo() const { return gruppo_; }
    const SommeSpunta& sezione() const { return sezione_; }
    bool fermato() const { return fermato_; }

private:
    SorgenteRegistrazioni& sorgente_;
    bool giornalieri_;
    Prosegui prosegui_;
    bool aperto_ = false;
    QDate chiave_;
    SommeSpunta gruppo_;
    SommeSpunta sezione_;
    bool fermato_ = false;
};

// --- Screen ----------------------------------------------------------------------------------------

void chiudi_gruppo_schermo(impaginazione_report& p, const SommeSpunta& gruppo, bool impegni,
                           bool giornalieri) {
    // Monthly, the settled section tests the page after the first empty line too.
    if (!giornalieri && !impegni)
        p.aggiungi_con_test(kVuota);
    else
        p.aggiungi(kVuota);
    // The sums come from the walker's copy of the closed group. Its running sums may already
    // include the entry about to be written.
    p.aggiungi(riga_totali_gruppo(giornalieri, gruppo, Supporto::Schermo));
    // An imbalance that ends the page is not followed by its empty line.
    if (!p.aggiungi_con_test(riga_sbilancio_gruppo(giornalieri, gruppo, Supporto::Schermo)))
        p.aggiungi(kVuota);
}

// Writes one section into the pages and returns false only when prosegui stopped the walk. Lines
// added with aggiungi_con_test can end the page, and the call returns true when they did. The
// settled section finishes by closing its page, the pending one by calling fine, so the settled
// section has to come first.
bool sezione_schermo(impaginazione_report& p, SorgenteRegistrazioni& sorgente, bool impegni, bool giornalieri,
                     const Prosegui& prosegui) {
    const QString titolo = riga_testo(impegni ? kImpegni : kSaldate);
    p.aggiungi(titolo);
    p.aggiungi(kVuota);
    // With no entries the section is its title and one line. The endings still differ: the settled
    // section closes its page so that the pending one starts on a new page, and the pending one
    // ends the whole build.
    if (sorgente.conteggio() == 0) {
        const QString nessuna = riga_testo(impegni ? kNessunImpegno : kNessunaSaldata);
        if (impegni)
            p.fine(nessuna);
        else
            p.chiudi_pagina(nessuna);
        return true;
    }
    PercorsoSezione percorso(sorgente, giornalieri, prosegui);
    while (const auto passo = percorso.prossimo()) {
        p.conta();
        // Totals of the group just ended go above the entry that ended it, since that entry
        // already belongs to the next group.
        if (passo->chiuso) chiudi_gruppo_schermo(p, *passo->chiuso, impegni, giornalieri);
        // A page ended by an entry goes on under the section's title.
        if (p.aggiungi_con_test(riga_registrazione_spunta(passo->voce, impegni, Supporto::Schermo))) {
            p.aggiungi(titolo);
            p.aggiungi(kVuota);
        }
    }
    // A stopped walk has summed only part of the entries, so no totals are written.
    if (percorso.fermato()) return false;
    // The last group is still open here, so its totals are written below, followed by those of the
    // section.
    const SommeSpunta& gruppo = percorso.gruppo();
    const SommeSpunta& sezione = percorso.sezione();
    const QString totali = riga_totali_gruppo(giornalieri, gruppo, Supporto::Schermo);
    const QString sbilancio = riga_sbilancio_gruppo(giornalieri, gruppo, Supporto::Schermo);
    p.aggiungi(kVuota);
    p.aggiungi(totali);
    // Nothing follows the pending section, so its last line goes through fine and no page test is
    // needed for the lines before it.
    if (impegni) {
        p.aggiungi(sbilancio);
        p.aggiungi(kVuota);
        p.aggiungi(riga_totali_progressivi(sezione, Supporto::Schermo));
        p.fine(riga_sbilancio_totale(sezione, Supporto::Schermo));
        return true;
    }
    // The section's lines go onto the next page when the group's imbalance ends this one.
    p.aggiungi_con_test(sbilancio);
    p.aggiungi(kVuota);
    p.aggiungi(riga_totali_progressivi(sezione, Supporto::Schermo));
    // The pending section starts on a page of its own; a page the imbalance has just closed is not
    // closed again, which would leave an empty page between the sections.
    if (!p.aggiungi_con_test(riga_sbilancio_totale(sezione, Supporto::Schermo))) p.chiudi_pagina(kVuota);
    return true;
}

// --- Print -----------------------------------------------------------------------------------------

class StampaSezione {
public:
    // Keeps a reference to the caller's column heading, so both sections share it and the string
    // must outlive this object. The const methods can still assign it, because const does not
    // reach through a reference member.
    explicit StampaSezione(QString& intestazione) : intestazione_(intestazione) {}

    // Passes the current column heading along with each line; it is empty until a section with
    // entries sets it. ultima marks the line that ends the report.
    void riga(const QString& testo, bool grassetto, bool ultima = false) const {
        stampa_riga(testo, kCarattereSpunta, kPuntiSpunta, grassetto, intestazione_, ultima, kPuntiSpunta);
    }

    void chiudi_gruppo(const SommeSpunta& gruppo, bool giornalieri) const {
        riga(kVuota, false);
        riga(kMargine + riga_totali_gruppo(giornalieri, gruppo, Supporto::Stampa), false);
        riga(kMargine + riga_sbilancio_gruppo(giornalieri, gruppo, Supporto::Stampa), false);
        riga(QString(), false);
    }

    // Prints one section: title, column headings, entries with group totals, then the section's
    // totals. As on screen, the pending section is the one that ends the report, so only its
    // branches pass ultima as true.
    void sezione(SorgenteRegistrazioni& sorgente, bool impegni, const IntestazioneSpunta& h) const {
        riga(kMargine +
                 (impegni ? QStringLiteral("IMPEGNI NEL PERIODO ")
                          : QStringLiteral("PARTITE SALDATE NEL PERIODO ")) +
                 h.dadata + QStringLiteral(" - ") + h.adata,
             true);
        riga(QString(), true);
        // Returns before the column headings are set, so an empty section prints none and leaves
        // the shared heading as it was.
        if (sorgente.conteggio() == 0) {
            if (impegni) {
                riga(kMargine + kNessunImpegno, false, true);
            } else {
                riga(kMargine + kNessunaSaldata, true);
                riga(QString(), true);
            }
            return;
        }
        // Set before the first entry, so the lines that follow carry this section's headings. The
        // pending ones also have the S column.
        intestazione_ = kMargine + (impegni ? kColonneImpegni : kColonneSaldate);
        riga(intestazione_, true);
        riga(QString(), true);
        // No prosegui is given, so a printed section runs to the end of its entries and fermato()
        // need not be checked.
        PercorsoSezione percorso(sorgente, h.giornalieri, {});
        while (const auto passo = percorso.prossimo()) {
            if (passo->chiuso) chiudi_gruppo(*passo->chiuso, h.giornalieri);
            riga(kMargine + riga_registrazione_spunta(passo->voce, impegni, Supporto::Stampa), false);
        }
        // The walker reports a group only when another begins, so the last one is closed here.
        chiudi_gruppo(percorso.gruppo(), h.giornalieri);
        riga(kMargine + riga_totali_progressivi(percorso.sezione(), Supporto::Stampa), false);
        const QString sbilancio = kMargine + riga_sbilancio_totale(percorso.sezione(), Supporto::Stampa);
        if (impegni) {
            riga(sbilancio, false, true);
            return;
        }
        // Straight to the page: the totals line just printed has left room for it.
        PrintSurface& printer = printSurface();
        printer.setFont({kCarattereSpunta, kPuntiSpunta, false});
        printer.print(sbilancio);
        printer.print(QString());
        printer.print(QString());
    }

private:
    QString& intestazione_;
};

}  // namespace

// Gives the amount an entry counts for, and its side. A positive residuo replaces the importo: 500
// with a residuo of 120 counts as 120, while a residuo of zero, below zero or null leaves 500.
// Without an importo there is no amount, even if a residuo exists. Both the entry lines and the
// sums use this, which keeps the totals in step with the amounts shown.
std::optional<ImportoSpunta> importo_spunta(const RegistrazioneReport& r) {
    if (!r.importo) return std::nullopt;
    ImportoSpunta importo;
    importo.importo = r.residuo && *r.residuo > 0 ? *r.residuo : *r.importo;
    // Any value other than "D", an empty one included, counts as Avere.
    importo.dare = r.daravere == QLatin1String("D");
    return importo;
}

// The conditional picks the field itself, not a copy, so the addition lands in dare or avere.
void SommeSpunta::aggiungi(const ImportoSpunta& importo) { (importo.dare ? dare : avere) += importo.importo; }

// Lays out date, capitolo (columns 10 to 29), voce (31 to 50) and the amount under its side.
// Without an amount both columns stay blank.
QString riga_registrazione_spunta(const RegistrazioneReport& r, bool impegni, Supporto supporto) {
    RigaReport riga;
    riga.scrivi(1, data_report(r.datareg, false));
    riga.a_sinistra(10, 29, r.capitolo).a_sinistra(31, 50, r.voce);
    if (const auto importo = importo_spunta(r)) {
        const int da = importo->dare ? kDareDa : avere_da(supporto);
        // The amount is passed with its sign, unlike in the totals lines, where the sign is
        // dropped.
        riga.importo(da, da + kLarghezzaImporto - 1, importo->importo);
    }
    // The state letter belongs to the pending section only; settled lines leave its column empty.
    if (impegni && !r.saldacc.isEmpty()) riga.scrivi(colonna_saldacc(supporto), r.saldacc);
    return riga;
}

QString riga_totali_gruppo(bool giornalieri, const SommeSpunta& somme, Supporto supporto) {
    return riga_totali(
        giornalieri ? QStringLiteral("Totali del giorno ") : QStringLiteral("Totali del mese "), somme,
        supporto);
}

QString riga_sbilancio_gruppo(bool giornalieri, const SommeSpunta& somme, Supporto supporto) {
    return riga_sbilancio(
        giornalieri ? QStringLiteral("Sbilancio del giorno ") : QStringLiteral("Sbilancio del mese "), somme,
        supporto);
}

QString riga_totali_progressivi(const SommeSpunta& somme, Supporto supporto) {
    return riga_totali(QStringLiteral("Totali progressivi "), somme, supporto);
}

QString riga_sbilancio_totale(const SommeSpunta& somme, Supporto supporto) {
    return riga_sbilancio(QStringLiteral("Sbilancio totale "), somme, supporto);
}

// Both sections write through the same paginator, so the pending one carries on from where the
// settled one left the pages. A stop in the first section skips the second, and false tells the
// caller that the pages are incomplete.
bool scheda_spunta(visore_pagine& visore, SorgenteRegistrazioni& saldate, SorgenteRegistrazioni& impegni,
                   bool giornalieri, const Prosegui& prosegui) {
    impaginazione_report pagine(visore, 140);
    if (!sezione_schermo(pagine, saldate, false, giornalieri, prosegui)) return false;
    return sezione_schermo(pagine, impegni, true, giornalieri, prosegui);
}

// Prints the report's headings and then the two sections, with a forced page change between them.
// The headings are printed with an empty column heading, since no columns have started yet.
void stampa_spunta(const IntestazioneSpunta& h, SorgenteRegistrazioni& saldate,
                   SorgenteRegistrazioni& impegni) {
    const QString times = QStringLiteral("Times New Roman");
    const QString rientro(40, QLatin1Char(' '));
    stampa_riga(rientro + QStringLiteral("SPUNTA DELLE REGISTRAZIONI CONTABILI"), times, 12, true, QString(),
                false);
    stampa_riga(QString(), times, 12, true, QString(), false);
    stampa_riga(
        rientro +
            (h.consolidato ? QStringLiteral("CONSOLIDATO FAMILIARE") : QStringLiteral("di ") + h.titolare) +
            (h.giornalieri ? QStringLiteral("  con totali giornalieri")
                           : QStringLiteral("  con totali mensili")),
        times, 12, true, QString(), false);
    stampa_riga(QString(), times, 12, true, QString(), false);

    // Shared by both sections through StampaSezione, and declared first so that it is destroyed
    // after it.
    QString intestazione;
    const StampaSezione stampa(intestazione);
    stampa.sezione(saldate, false, h);
    // The pending entries start on a page of their own, under the settled section's footer.
    piede_in_fondo();
    PrintSurface& printer = printSurface();
    // The page is opened directly on the printer here, so the shared page number has to be
    // advanced by hand below.
    printer.newPage();
    printer.print(QStringLiteral(" "));
    ++stato().pagina_stampa;
    stampa.sezione(impegni, true, h);
}

// Settled entries have fatto '1' and pending ones '0'. Ordering by datareg is essential: the
// walker compares each entry only with the group before it, so unordered dates would split one day
// or month into several groups with partial totals.
QString query_spunta(bool impegni, bool consolidato, double tit, const QDate& dadata, const QDate& adata) {
    return QStringLiteral("select * from homebil where fatto = '") +
           (impegni ? QLatin1Char('0') : QLatin1Char('1')) + QStringLiteral("' and ") +
           criterio_titolare(consolidato, tit) + criterio_periodo(dadata, adata) +
           (impegni ? QStringLiteral(" order by datareg, capitolo")
                    : QStringLiteral(" order by datareg,capitolo"));
}

// ---------------------------------------------------------------------------------------------
// The window

prthome::prthome(QWidget* home, const QDate& dadata, const QDate& adata)
    : FinestraReport(QStringLiteral("prthome"), QStringLiteral("Spunta di Prima Nota"), home) {
    // Comes first because it creates the date panels that are filled below.
    layOut();
    createMenus();
    pnl_dadata->setDate(dadata);
    pnl_adata->setDate(adata);
    // Lets eventFilter see the ledger window close, so that this window can close with it.
    if (home) home->installEventFilter(this);
}

prthome::~prthome() {
    // It filters the holder combo's events: gone before the widgets are destroyed.
    delete selettore_;
}

void prthome::layOut() {
    visore_pagine& v = visore();
    QFrame* desk = v.pan_desk();
    // This window's own names for the button panel and the hint, which the help mode looks for.
    desk->setObjectName(QStringLiteral("Pan_desk"));
    v.ipertesto()->setObjectName(QStringLiteral("ipertestop"));
    v.aggiungi_controllo(new QLabel(QStringLiteral("Titolare"), desk));
    Titolare = new QComboBox(desk);
    Titolare->setObjectName(QStringLiteral("Titolare"));
    Titolare->setMinimumContentsLength(20);
    v.aggiungi_controllo(Titolare);
    selettore_ = new SelettoreTitolare(Titolare, this);
    // activated fires when the user picks an item, not when code fills the list or changes the
    // selection, so loading the holders does not start a build through this connection.
    connect(Titolare, &QComboBox::activated, this, &prthome::Titolare_Click);
    connect(selettore_, &SelettoreTitolare::invio, this, &prthome::Titolare_Invio);

    const PannelloPeriodo periodo = v.aggiungi_periodo();
    pnl_dadata = periodo.pnl_dadata;
    pnl_adata = periodo.pnl_adata;
    connect(periodo.coppia, &DatePair::periodChanged, this, &prthome::periodo_cambiato);

    v.aggiungi_controllo(new QLabel(QStringLiteral("Totali ogni :"), desk));
    // The button's text is also the setting: "&mese" means monthly totals, and giornalieri() reads
    // it from there. Changing the caption elsewhere would change the grouping.
    puls = new QPushButton(kMese, desk);
    puls->setObjectName(QStringLiteral("puls"));
    connect(puls, &QPushButton::clicked, this, &prthome::puls_Click);
    v.aggiungi_controllo(puls);

    v.setPulsanti({{ComandoVisore::Stampa, QStringLiteral(" Stampa "), [this] { schedaprt(); }},
                   {ComandoVisore::Chiudi, QStringLiteral(" esci "), {}},
                   {ComandoVisore::Indietro, QStringLiteral(" sfoglia indietro "), {}},
                   {ComandoVisore::Avanti, QStringLiteral(" sfoglia avanti "), {}}});
}

void prthome::createMenus() {
    QMenuBar* barra = body()->menuBar();
    QMenu* menu = barra->addMenu(QStringLiteral("&Spunta di PN"));
    MQMese = menu->addAction(QStringLiteral("Quadratura &giorno/mese"));
    MQMese->setObjectName(QStringLiteral("MQMese"));
    // Same slot as the button, so menu and button switch one and the same setting.
    connect(MQMese, &QAction::triggered, this, &prthome::puls_Click);
    PN_print = menu->addAction(QStringLiteral("&Stampa"));
    PN_print->setObjectName(QStringLiteral("PN_print"));
    connect(PN_print, &QAction::triggered, this, &prthome::schedaprt);
    QAction* esci = menu->addAction(QStringLiteral("&Esci"));
    connect(esci, &QAction::triggered, this, [this] { chiudi_questa_finestra(this); });
    visore().setSwitchSize(menu_comuni_report(barra, this, {kBilancio}));
    installa_aiuto_contestuale(this);
}

// Starts on a single holder, not the consolidated view. The holders are loaded before the
// headings, which show the combo's text, and the pages are built last from the same choices.
void prthome::Load() {
    stato().consolidato = 0;
    OpenTIT();
    header_vid();
    scheda();
}

void prthome::OpenTIT() { selettore_->OpenTIT(); }

void prthome::chktit() { selettore_->chktit(); }

// Compares with the very constant used to set the caption; any other text counts as daily.
bool prthome::giornalieri() const { return puls->text() != kMese; }

// Copies the current choices into the heading labels. Nothing refreshes them later and scheda()
// does not call this, so a handler that changes holder, grouping or period must call it before
// rebuilding.
void prthome::header_vid() {
    visore_pagine& v = visore();
    v.Prt_data()->setText(QStringLiteral("Stampato  ") +
                          Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    v.Prt_Titolo()->setText(QStringLiteral("SPUNTA DELLE REGISTRAZIONI CONTABILI"));
    v.Prt_test1()->setText(stato().consolidato == 1
                               ? QStringLiteral(" CONSOLIDATO FAMILIARE ")
                               : QStringLiteral(" di ") + Titolare->currentText() + QLatin1Char(' '));
    v.Prt_test2()->setText(QStringLiteral("INCASSI E SPESE NEL PERIODO  ") + pnl_dadata->text() +
                           QStringLiteral(" - ") + pnl_adata->text() + QStringLiteral("  con Totali ") +
                           (giornalieri() ? QStringLiteral("giornalieri") : QStringLiteral("mensili")));
    v.Prt_test3()->setText(kColonneSchermo);
}

// Reads holder and period at the moment of the call, so each rebuild picks up the latest choices.
// A DbError is left to the callers, which handle it differently for screen and print.
std::unique_ptr<Dynaset> prthome::query(bool impegni) const {
    const SharedState& s = stato();
    return Dynaset::open(tabelle().db_homebil, query_spunta(impegni, s.consolidato == 1, s.tit_corrente,
                                                            pnl_dadata->date(), pnl_adata->date()));
}

// Builds the pages, or, if work is already under way, only records the request. A handler can
// arrive here during a build because events are processed between entries; starting a second build
// inside the first would have both writing to the same viewer.
void prthome::scheda() {
    if (al_lavoro()) {
        rifare_ = true;
        return;
    }
    const Lavoro lavoro = inizia_lavoro();
    if (!lavoro) return;
    for (;;) {
        // Cleared before the build, not after, so that a request arriving while it runs is not
        // lost.
        rifare_ = false;
        // Repeats only when a build was stopped by a newer request. A completed build, a reported
        // error or the closing of the window ends the loop.
        if (costruisci() || interrompi_ || !rifare_) break;
    }
}

// Returns false only when the build was interrupted. A database error returns true, because
// repeating the build at once would serve no purpose after the user has been told.
bool prthome::costruisci() {
    std::unique_ptr<Dynaset> saldate;
    std::unique_ptr<Dynaset> impegni;
    try {
        saldate = query(false);
        impegni = query(true);
    } catch (const dbase::DbError& error) {
        // The build ends, and the user is told why the pages were not built again.
        avvisa_errore(error);
        return true;
    }
    // These read from the two result sets above, which are declared earlier and so outlive them.
    RegistrazioniDynaset s(*saldate);
    RegistrazioniDynaset i(*impegni);
    try {
        // Between entries pending events are let through, and the flags they may set are then
        // tested. This is how a click or a close reaches a build in progress.
        return scheda_spunta(visore(), s, i, giornalieri(),
                             lascia_eventi([this] { return !rifare_ && !interrompi_; }, this));
    } catch (const dbase::DbError& error) {
        // The build ends; the user is told that the pages stop where the entries could not be read.
        avvisa_errore(error);
        return true;
    }
}

// Prints the report from fresh queries, not from the pages on screen. The inner block matters: the
// work guard must be released before scheda() is called at the end, or that call would merely
// record another request and return.
void prthome::schedaprt() {
    {
        const Lavoro lavoro = inizia_lavoro();
        // A print asked for while other work is running is dropped, not queued as a rebuild would
        // be.
        if (!lavoro) return;
        const SharedState& st = stato();
        // The headings are copied before printing, so a control changed meanwhile does not alter
        // them.
        const IntestazioneSpunta h{st.consolidato == 1, Titolare->currentText(), giornalieri(),
                                   pnl_dadata->text(), pnl_adata->text()};
        std::unique_ptr<Dynaset> saldate;
        std::unique_ptr<Dynaset> impegni;
        try {
            saldate = query(false);
            impegni = query(true);
        } catch (const dbase::DbError& error) {
            // Entries that cannot be read are no empty review: nothing is printed.
            avvisa_errore(error);
            return;
        }
        // An empty source standing in for a result set that is null, so the section prints its
        // line for no entries.
        RegistrazioniElenco nessuna({});
        std::unique_ptr<RegistrazioniDynaset> s;
        std::unique_ptr<RegistrazioniDynaset> i;
        if (saldate) s = std::make_unique<RegistrazioniDynaset>(*saldate);
        if (impegni) i = std::make_unique<RegistrazioniDynaset>(*impegni);
        stampa_report(QStringLiteral("Spunta di Prima Nota"), [&] {
            // The casts give both branches the common base type, which the conditional needs
            // because the two source classes differ.
            stampa_spunta(h, s ? static_cast<SorgenteRegistrazioni&>(*s) : nessuna,
                          i ? static_cast<SorgenteRegistrazioni&>(*i) : nessuna);
        });
    }
    // Choices changed during printing could only be recorded, so the pages are rebuilt for them
    // now.
    if (rifare_) scheda();
}

void prthome::Titolare_Click() {
    // When no holder was chosen, headings and pages stay as they are.
    if (!selettore_->scelta()) return;
    header_vid();
    scheda();
}

void prthome::Titolare_Invio(bool vuoto) {
    // A typed name is not looked up: the review stays on the current holder, under the name typed.
    stato().consolidato = vuoto ? 1 : 0;
    header_vid();
    scheda();
}

// The caption changes first, because both the headings and the build read the grouping from it.
void prthome::puls_Click() {
    puls->setText(puls->text() == kMese ? kGiorno : kMese);
    header_vid();
    scheda();
}

void prthome::periodo_cambiato() {
    header_vid();
    scheda();
}

void prthome::closeEvent(QCloseEvent* event) {
    // Set before the base class handles the close, so a running build stops at its next check and
    // is not started again.
    if (al_lavoro()) interrompi_ = true;
    FinestraReport::closeEvent(event);
}

bool prthome::eventFilter(QObject* watched, QEvent* event) {
    // The ledger window's unload takes its reports with it.
    if (watched == apertore() && event->type() == QEvent::Close) close();
    return FinestraReport::eventFilter(watched, event);
}

// Opens the review on the ledger window's own period, passed to the constructor so that the first
// build already uses it. The window is shown before Load, which builds the pages.
prthome* apri_prthome(Home& home) {
    auto* finestra = new prthome(&home, home.pnl_dadata->date(), home.pnl_adata->date());
    mostra_finestra_report(finestra);
    home.hide();
    finestra->Load();
    pausa_eventi();
    return finestra;
}

}  // namespace vestaro
