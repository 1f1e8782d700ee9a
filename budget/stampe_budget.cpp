#include "budget/stampe_budget.h"

#include <cmath>
#include <limits>

#include "app/busy_pointer.h"
#include "app/righe_report.h"
#include "app/shared_state.h"
#include "app/stampa.h"
#include "platform/dbase/db_error.h"
#include "platform/runtime/basic.h"
#include "platform/runtime/clock.h"
#include "platform/ui/dialogs.h"

namespace vestaro {

namespace {

const PrintFont kData{QStringLiteral("Courier New"), 8, false};
const PrintFont kTitolo{QStringLiteral("Times New Roman"), 12, true};
const QString kFormatoImporti = QStringLiteral("###,###,###");
const QString kFormatoPercento = QStringLiteral("##.#0");

PrintFont grassetto(PrintFont carattere) {
    carattere.bold = true;
    return carattere;
}

QString nome_mese(int mese) {
    const QStringList& mesi = stato().mesi;
    return mese >= 1 && mese <= mesi.size() ? mesi[mese - 1] : QString();
}

RigaBudgetStampa riga_data(const QDate& oggi) {
    return {riga_buffer(57, QStringLiteral("Stampato  ") + oggi.toString(QStringLiteral("dd/MM/yyyy"))),
            kData, 1};
}

// One side of the month print: its title, then its heading, rows and totals, or the line saying it
// is empty.
void lato_mese(DocumentoBudget& documento, bool incassi, const QString& mese_anno,
               const std::vector<VoceBudget>& voci) {
    documento.push_back({riga_buffer(15, (incassi ? QStringLiteral("Incassi del mese di ")
                                                  : QStringLiteral("Spese del mese di ")) +
                                             mese_anno),
                         kTitolo});
    if (voci.empty()) {
        documento.push_back({riga_buffer(7, (incassi ? QStringLiteral("Il Budget incassi del mese di ")
                                                     : QStringLiteral("Il Budget spese del mese di ")) +
                                                mese_anno + QString::fromUtf8(" è vuoto!")),
                             kTitolo, incassi ? 1 : 0});
        return;
    }
    documento.push_back({riga_buffer(7, kIntestazioneStampaMese), grassetto(kTabellaStampa), 1});
    double prevent = 0;
    double consunt = 0;
    for (const VoceBudget& voce : voci) {
        if (voce.prevent) prevent += *voce.prevent;
        if (voce.consunt) consunt += *voce.consunt;
        documento.push_back({riga_buffer(7, riga_voce_stampa(voce)), kTabellaStampa});
    }
    documento.push_back({riga_buffer(0, QString()), kTabellaStampa});
    documento.push_back(
        {riga_buffer(7, riga_totali_stampa(prevent, consunt)), kTabellaStampa, incassi ? 2 : 0});
}

// Prints one physical line, on a new page when it would pass the printable height.
void stampa_linea(PrintSurface& printer, const QString& testo) {
    if (printer.currentY() > 0 && printer.currentY() + printer.textHeight(testo) > printer.scaleHeight())
        printer.newPage();
    printer.print(testo);
}

// The printer dialog and the copies, each a job of its own.
bool stampa_copie(const QString& nome, const std::function<DocumentoBudget()>& documento) {
    PrintSurface& printer = printSurface();
    puntatore_attesa();
    const PrinterChoice scelta = dialogService().printer(printer.printers(), printer.currentPrinter());
    if (!scelta.accepted) {
        printer.killDoc();
        puntatore_normale();
        return false;
    }
    printer.choosePrinter(scelta.printer);
    printer.setDocumentName(nome);
    printer.endDoc();
    bool riuscita = true;
    for (int copia = 0; copia < scelta.copies && riuscita; ++copia) {
        try {
            stampa_documento(documento());
            printer.endDoc();
        } catch (const std::exception& error) {
            copia_non_riuscita(error);
            riuscita = false;
        }
    }
    puntatore_normale();
    avvisa_esito_stampa();
    return riuscita;
}

// Throws dbase::DbError: the copy that reads it is then not printed.
std::vector<VoceBudget> voci_lato(const data::Db& budget, data::BudgetSide side, int anno, int mese) {
    const QueryBudget query = query_vista(side, anno, mese);
    const auto rs = dbase::Dynaset::open(budget, query.testo, query.parametri);
    return leggi_voci(*rs, std::numeric_limits<int>::max());
}

}  // namespace

QString riga_buffer(int rientro, const QString& testo) {
    return QString(std::max(0, rientro), QLatin1Char(' ')) +
           testo.left(kBufferStampa).leftJustified(kBufferStampa, QLatin1Char(' '));
}

QString riga_voce_stampa(const VoceBudget& voce) {
    RigaReport riga(kBufferStampa);
    riga.a_sinistra(1, 24, voce.capitolo);
    if (voce.prevent) riga.importo(26, 37, *voce.prevent, kFormatoImporti);
    if (voce.consunt) riga.importo(39, 50, *voce.consunt, kFormatoImporti);
    if (voce.prevent && voce.consunt) {
        riga.importo(52, 63, *voce.consunt - *voce.prevent, kFormatoImporti);
        riga.importo(65, 71, scostamento(voce.prevent, voce.consunt).value_or(0), kFormatoPercento);
    }
    return riga.testo();
}

QString riga_totali_stampa(double prevent, double consunt) {
    const double p = std::fabs(prevent);
    const double c = std::fabs(consunt);
    RigaReport riga(kBufferStampa);
    riga.scrivi(1, QStringLiteral("Totali"));
    riga.importo(26, 37, p, kFormatoImporti);
    riga.importo(39, 50, c, kFormatoImporti);
    riga.importo(52, 63, consunt - prevent, kFormatoImporti);
    riga.importo(65, 71, p == 0 ? 0 : (c - p) / p * 100, kFormatoPercento);
    return riga.testo();
}

DocumentoBudget documento_mese(int anno, int mese, const QDate& oggi, const std::vector<VoceBudget>& incassi,
                               const std::vector<VoceBudget>& spese) {
    const QString mese_anno = nome_mese(mese) + QLatin1Char(' ') + QString::number(anno);
    DocumentoBudget documento;
    documento.push_back(riga_data(oggi));
    documento.push_back(
        {riga_buffer(40, QStringLiteral("Stampa di spunta del Budget Familiare")), kTitolo, 1});
    lato_mese(documento, true, mese_anno, incassi);
    lato_mese(documento, false, mese_anno, spese);
    return documento;
}

DocumentoBudget documento_piano(const QDate& oggi, const QStringList& capitoli, const QStringList& voci) {
    DocumentoBudget documento;
    const auto intestazione = [&documento, &oggi](bool pagina_nuova) {
        RigaBudgetStampa data = riga_data(oggi);
        data.pagina_nuova = pagina_nuova;
        documento.push_back(data);
        documento.push_back(
            {riga_buffer(40, QStringLiteral("Elenco CAPITOLI e VOCI nel PIANO dei CONTI")), kTitolo, 1});
    };
    const auto nomi = [&documento](const QStringList& elenco) {
        for (const QString& nome : elenco)
            documento.push_back(
                {riga_buffer(15, nome.left(25).leftJustified(25, QLatin1Char(' '))), kTitolo});
    };
    intestazione(false);
    if (capitoli.isEmpty()) {
        documento.push_back(
            {riga_buffer(15, QStringLiteral("Non sono presenti CAPITOLI nel PIANO dei CONTI")), kTitolo, 1});
    } else {
        documento.push_back({riga_buffer(15, QStringLiteral("I CAPITOLI disponibili sono :")), kTitolo, 1});
        nomi(capitoli);
    }
    intestazione(true);
    if (voci.isEmpty()) {
        documento.push_back(
            {riga_buffer(15, QStringLiteral("Non sono presenti VOCI nel PIANO dei CONTI")), kTitolo, 1});
    } else {
        documento.push_back({riga_buffer(0, QString()), kTitolo});
        documento.push_back({riga_buffer(15, QStringLiteral("Le VOCI disponibili sono :")), kTitolo, 1});
        nomi(voci);
    }
    return documento;
}

void stampa_documento(const DocumentoBudget& documento) {
    PrintSurface& printer = printSurface();
    for (const RigaBudgetStampa& riga : documento) {
        if (riga.pagina_nuova) printer.newPage();
        printer.setFont(riga.carattere);
        stampa_linea(printer, riga.testo);
        for (int i = 0; i < riga.a_capo; ++i) stampa_linea(printer, QString());
    }
}

bool schedabud(const data::Db& budget, int anno, int mese) {
    return stampa_copie(
        QStringLiteral("Budget ") + nome_mese(mese) + QLatin1Char(' ') + QString::number(anno),
        [&budget, anno, mese] {
            const auto incassi = voci_lato(budget, data::BudgetSide::Income, anno, mese);
            const auto spese = voci_lato(budget, data::BudgetSide::Expenses, anno, mese);
            return documento_mese(anno, mese, Clock::today(), incassi, spese);
        });
}

bool schedaconti(const data::Db& piano) {
    return stampa_copie(QStringLiteral("Capitoli e Voci"), [&piano] {
        // A chart that cannot be read throws: the copy is then not printed.
        return documento_piano(Clock::today(), nomi_piano(piano, true), nomi_piano(piano, false));
    });
}

}  // namespace vestaro
