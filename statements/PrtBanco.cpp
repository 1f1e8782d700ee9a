#include "statements/PrtBanco.h"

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
    return {QStringLiteral("PrtBanco"),
            QStringLiteral("Estratto dei Pagamenti effettuati con Tessera BANCOMAT"),
            QStringLiteral("Tessera BANCOMAT:"),
            QColor(0xC0, 0x00, 0x00),  // &H000000C0&
            160,
            true,
            QStringLiteral("Non esistono Tessere Bancomat aperte!"),
            msg::Information,
            QStringLiteral("MsgInfo"),
            QStringLiteral(" ATTENZIONE : Bancomat N° "),
            QStringLiteral("DATA     VALUTA        IMPORTO RIFERIMENTI     NOTE"),
            QStringLiteral("DATA     VALUTA        IMPORTO RIFERIMENTI     NOTE"),
            QStringLiteral("Estratto Bancomat")};
}

QString campo(const QString& testo) { return testo.leftJustified(kLarghezzaRiga, QLatin1Char(' '), true); }

}  // namespace

PrtBanco::PrtBanco(QWidget* apertore) : EstrattoOperazioni(aspetto(), apertore) {
    crea_pulsanti(false);
    createMenu(QStringLiteral("&Estratto Bancomat"), QStringLiteral("MBPrint"), QStringLiteral("MExit_prt"));
    TableHandles& t = tabelle();
    archivi_aperti_ = apri_connessioni({&t.db_infoban, &t.db_infocc, &t.db_t96mov, &t.db_tr9fig});
}

QStringList PrtBanco::elenco() { return data::cardNumbers(tabelle().db_infoban, data::CardKind::Debit); }

QString PrtBanco::preselezione() { return data::lastShown(tabelle().db_tr9fig, data::LastShown::DebitCard); }

bool PrtBanco::Tit_reach(const QString& numero) {
    const TableHandles& t = tabelle();
    std::optional<data::Found<data::Card>> carta;
    std::optional<data::Found<data::Account>> conto;
    try {
        carta = data::findCard(t.db_infoban, data::CardKind::Debit, numero);
        if (carta) conto = data::findAccount(t.db_infocc, carta->value.conto);
    } catch (const dbase::DbError& error) {
        // A look-up that failed is no card without an account: the user is told why.
        avvisa_errore(error);
        return false;
    }
    if (!carta || !conto) return false;
    carta_ = numero;
    conto_ = conto->value;
    leggi(t.db_t96mov,
          QStringLiteral("select * from t96mov where conto = ? and causale = ? and datevalue([datareg]) >= "
                         "datevalue(?) and datevalue([datareg]) <= datevalue(?) order by datareg asc"),
          {conto_.conto, data::kBancomatReason, pnl_dadata->date(), pnl_adata->date()},
          {QStringLiteral("datareg"), QStringLiteral("dataval"), QStringLiteral("importo"), QString(),
           QStringLiteral("assegni"), QStringLiteral("note"), QString()});
    return true;
}

void PrtBanco::somma(TotaliOperazioni& t, const Operazione& o) const {
    if (o.importo.isValid()) t.importo += o.importo.toDouble();
}

QString PrtBanco::riga_totali(const TotaliOperazioni& t, Supporto s) const {
    return totali_banco(t.importo, s);
}

QString PrtBanco::intestazione1() const {
    if (carta_.isEmpty()) return QString();
    return QStringLiteral(" BANCOMAT ") + carta_ + QStringLiteral(" - C/C ") + conto_.conto +
           QStringLiteral(" di ") + conto_.titolare + QLatin1Char(' ');
}

QString PrtBanco::intestazione2() const {
    if (carta_.isEmpty()) return QString();
    return QStringLiteral("BANCA ") + conto_.istituto + QStringLiteral("  ABI ") + conto_.abi +
           QStringLiteral("  CAB ") + conto_.cab;
}

void PrtBanco::stampa_titoli() const {
    const QString venti(20, QLatin1Char(' '));
    stampa_riga(QString(15, QLatin1Char(' ')) + campo(QStringLiteral("Tessera BANCOMAT ") + carta_), kTimes,
                12, true, QString(), false);
    stampa_riga(venti +
                    campo(QStringLiteral("C/C ") + conto_.conto + QStringLiteral("  di ") + conto_.titolare) +
                    kCrLf + venti + campo(intestazione2()) + kCrLf,
                kTimes, 10, true, QString(), false);
}

}  // namespace vestaro
