#include "statements/PrtCassa.h"

#include <QComboBox>

#include "app/date_picker.h"
#include "app/righe_report.h"
#include "app/shared_state.h"
#include "app/stampa.h"
#include "app/table_handles.h"
#include "data/ledger_records.h"
#include "platform/dbase/db_error.h"
#include "platform/dbase/dynaset.h"
#include "platform/ui/messages.h"
#include "statements/comuni.h"
#include "statements/graph1.h"

namespace vestaro {

namespace {

EstrattoOperazioni::Aspetto aspetto() {
    return {QStringLiteral("PrtCassa"),
            QStringLiteral(" Estratto delle Operazioni di Cassa"),
            QStringLiteral("Titolare di Cassa :"),
            QColor(0x00, 0x00, 0x80),  // &H00800000&
            140,
            false,
            QStringLiteral("Non esistono titolari di cassa registrati!"),
            msg::Critical,
            QStringLiteral("Soundba"),
            QStringLiteral("ATTENZIONE "),
            QStringLiteral("DATA          IMPORTO D/A RIFERIMENTI"),
            QStringLiteral("DATA        IMPORTO D/A RIFERIMENTI"),
            QStringLiteral("Estratto di Cassa")};
}

}  // namespace

PrtCassa::PrtCassa(QWidget* apertore) : EstrattoOperazioni(aspetto(), apertore) {
    crea_pulsanti(true);
    createMenu(QStringLiteral("&Estratto di Cassa"), QStringLiteral("MCPrint"), QStringLiteral("MExit"),
               true);
    TableHandles& t = tabelle();
    archivi_aperti_ = apri_connessioni({&t.db_titcosto, &t.db_cassa, &t.db_tr9fig});
}

QStringList PrtCassa::elenco() {
    titolari_.clear();
    QStringList nomi;
    auto rs =
        dbase::Dynaset::open(tabelle().db_titcosto, QStringLiteral("select * from titcosto order by tit"));
    for (; !rs->eof(); rs->moveNext()) {
        const QVariant tit = rs->value(QStringLiteral("tit"));
        if (!tit.isValid()) continue;
        const QString nome = rs->value(QStringLiteral("nometit")).toString();
        titolari_.push_back({tit.toDouble(), nome});
        nomi << nome;
    }
    return nomi;
}

QString PrtCassa::preselezione() {
    const double corrente = data::currentHolder(tabelle().db_tr9fig);
    for (const Titolare& t : titolari_)
        if (t.tit == corrente) return t.nome;
    return QString();
}

bool PrtCassa::chktit(const QString& nome) {
    const Titolare* trovato = nullptr;
    for (const Titolare& t : titolari_)
        if (t.nome.compare(nome, Qt::CaseInsensitive) == 0) {
            trovato = &t;
            break;
        }
    if (!trovato) return false;
    stato().tit_grafico = trovato->tit;
    leggi(tabelle().db_cassa,
          QStringLiteral("select * from cassa where tit = ? and datevalue([datareg]) >= datevalue(?) and "
                         "datevalue([datareg]) <= datevalue(?) order by datareg desc"),
          {trovato->tit, pnl_dadata->date(), pnl_adata->date()},
          {QStringLiteral("datareg"), QString(), QStringLiteral("importo"), QString(), QStringLiteral("rif"),
           QString(), QStringLiteral("daravere")});
    return true;
}

void PrtCassa::somma(TotaliOperazioni& t, const Operazione& o) const {
    if (!o.importo.isValid()) return;
    const double importo = o.importo.toDouble();
    t.saldo += o.daravere.toString() == QLatin1String("A") ? importo : -importo;
}

QString PrtCassa::intestazione1() const {
    return scelta->currentIndex() < 0
               ? QString()
               : QStringLiteral(" CASSA CONTANTE di ") + scelta->currentText() + QLatin1Char(' ');
}

void PrtCassa::stampa_titoli() const {
    stampa_riga(QString(30, QLatin1Char(' ')) +
                    (QStringLiteral("CASSA CONTANTE di ") + scelta->currentText())
                        .leftJustified(kLarghezzaRiga, QLatin1Char(' '), true) +
                    kCrLf,
                kTimes, 12, true, QString(), false);
}

void PrtCassa::grafico() {
    grafico_ = apri_graph1(this, scelta->currentText(), stato().tit_grafico, pnl_dadata->date().year());
}

}  // namespace vestaro
