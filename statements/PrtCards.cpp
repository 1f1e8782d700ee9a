#include "statements/PrtCards.h"

#include "app/date_picker.h"
#include "app/errori.h"
#include "app/righe_report.h"
#include "app/shared_state.h"
#include "app/stampa.h"
#include "app/table_handles.h"
#include "platform/dbase/db_error.h"
#include "platform/ui/messages.h"
#include "statements/comuni.h"

namespace vestaro {

namespace {

EstrattoOperazioni::Aspetto aspetto() {
    return {QStringLiteral("PrtCards"),
            QStringLiteral(" Estratto delle Operazioni effettuate con Carta di Credito"),
            QStringLiteral("Carta di Credito :"),
            QColor(0x00, 0x00, 0xC0),  // &H00C00000&
            140,
            false,
            QStringLiteral("Non esistono carte di credito aperte!"),
            msg::Exclamation,
            QStringLiteral("MsgInfo"),
            QStringLiteral("ATTENZIONE : Carta N° "),
            QStringLiteral("DATA     CAUSALE                        IMPORTO    SPESE RIFERIMENTI"),
            QStringLiteral("DATA    CAUSALE                      IMPORTO   SPESE RIFERIMENTI"),
            QStringLiteral("Estratto Carta di Credito")};
}

QString campo(const QString& testo) { return testo.leftJustified(kLarghezzaRiga, QLatin1Char(' '), true); }

}  // namespace

PrtCards::PrtCards(QWidget* apertore) : EstrattoOperazioni(aspetto(), apertore) {
    crea_pulsanti(false);
    createMenu(QStringLiteral("&Estratto da Carta di Credito"), QStringLiteral("MCard_print"),
               QStringLiteral("MExit"));
    TableHandles& t = tabelle();
    archivi_aperti_ = apri_connessioni({&t.db_infocard, &t.db_infocc, &t.db_cards, &t.db_tr9fig});
}

QStringList PrtCards::elenco() { return data::cardNumbers(tabelle().db_infocard, data::CardKind::Credit); }

QString PrtCards::preselezione() { return data::lastShown(tabelle().db_tr9fig, data::LastShown::CreditCard); }

bool PrtCards::Tit_reach(const QString& numero) {
    const TableHandles& t = tabelle();
    std::optional<data::Found<data::Card>> carta;
    std::optional<data::Found<data::Account>> conto;
    try {
        carta = data::findCard(t.db_infocard, data::CardKind::Credit, numero);
        if (carta) {
            // The account number is kept as soon as the card is found.
            conto_.conto = carta->value.conto;
            conto = data::findAccount(t.db_infocc, carta->value.conto);
        }
    } catch (const dbase::DbError& error) {
        // A look-up that failed is no card without an account: the user is told why.
        avvisa_errore(error);
        return false;
    }
    if (!carta || !conto) return false;
    carta_ = numero;
    conto_ = conto->value;
    leggi(t.db_cards,
          QStringLiteral("select * from cards where numcard = ? and datevalue([datareg]) >= datevalue(?) and "
                         "datevalue([datareg]) <= datevalue(?) order by datareg asc"),
          {numero, pnl_dadata->date(), pnl_adata->date()},
          {QStringLiteral("datareg"), QString(), QStringLiteral("importo"), QStringLiteral("spese"),
           QStringLiteral("desc"), QStringLiteral("rif"), QString()});
    return true;
}

void PrtCards::somma(TotaliOperazioni& t, const Operazione& o) const {
    if (o.importo.isValid()) t.importo += o.importo.toDouble();
    if (o.spese.isValid()) t.spese += o.spese.toDouble();
}

QString PrtCards::riga_totali(const TotaliOperazioni& t, Supporto) const {
    return totali_carta(t.importo, t.spese);
}

QString PrtCards::totali_stampati(const TotaliOperazioni& t) const {
    return riga_totali(t, Supporto::Stampa) + kCrLf + kCrLf;
}

QString PrtCards::intestazione1() const {
    if (carta_.isEmpty()) return QString();
    return QStringLiteral("CARTA di CREDITO ") + carta_ + QStringLiteral(" - C/C ") + conto_.conto +
           QStringLiteral(" di ") + conto_.titolare + QLatin1Char(' ');
}

QString PrtCards::intestazione2() const {
    if (carta_.isEmpty()) return QString();
    return QStringLiteral("BANCA ") + conto_.istituto + QStringLiteral("  ABI ") + conto_.abi +
           QStringLiteral("  CAB ") + conto_.cab;
}

void PrtCards::stampa_titoli() const {
    const QString venti(20, QLatin1Char(' '));
    stampa_riga(QString(15, QLatin1Char(' ')) + campo(QStringLiteral("CARTA di CREDITO ") + carta_), kTimes,
                12, true, QString(), false);
    stampa_riga(venti +
                    campo(QStringLiteral("C/C ") + conto_.conto + QStringLiteral("  di ") + conto_.titolare) +
                    kCrLf + venti + campo(intestazione2()) + kCrLf,
                kTimes, 10, true, QString(), false);
}

}  // namespace vestaro
