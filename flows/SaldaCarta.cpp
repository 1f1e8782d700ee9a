#include "flows/SaldaCarta.h"

#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/MainMDI.h"
#include "app/busy_pointer.h"
#include "app/date_picker.h"
#include "app/errori.h"
#include "app/righe_report.h"
#include "app/shared_state.h"
#include "app/sound_effects.h"
#include "app/stampa.h"
#include "app/suggerimento.h"
#include "app/table_handles.h"
#include "data/flows_tables.h"
#include "flows/assegni.h"
#include "platform/dbase/db_error.h"
#include "platform/dbase/dynaset.h"
#include "platform/dbase/transaction.h"
#include "platform/runtime/basic.h"
#include "platform/runtime/clock.h"
#include "platform/ui/messages.h"

namespace vestaro {

namespace {

const QString kSaldoReason = QStringLiteral("Saldo Carta di Credito");
const QString kSpeseReason = QStringLiteral("Spese Carta di Credito");
const QString kRicevuta = QStringLiteral("Ric. N\u00B0");
const QString kRefusedTitle = QStringLiteral(" Attenzione : Procedura annullata");

constexpr int kListWidth = 61;
constexpr int kIndexRole = Qt::UserRole;

QString cifre(const QVariant& value) {
    return value.isValid() ? QString::number(value.toDouble(), 'f', 0) : QString();
}

QString in_campo(int rientro, const QString& testo) {
    return QString(rientro, QLatin1Char(' ')) + testo.leftJustified(kLarghezzaRiga, QLatin1Char(' '), true);
}

QString valuta(double amount) { return basic::Format(amount, QStringLiteral("Currency")); }

}  // namespace

QVector<OperazioneCarta> operazioni_carta(const data::Db& cards, const QString& numcard) {
    auto rs = dbase::Dynaset::open(
        cards, QStringLiteral("select * from cards where numcard = ? order by datareg"), {numcard});
    QVector<OperazioneCarta> out;
    for (; !rs->eof(); rs->moveNext())
        out.append({rs->bookmark(), rs->value(QStringLiteral("datareg")).toDate(),
                    rs->value(QStringLiteral("desc")).toString(), rs->value(QStringLiteral("importo")),
                    rs->value(QStringLiteral("spese")), rs->value(QStringLiteral("rif")).toString()});
    return out;
}

QString riga_lista_carta(const OperazioneCarta& o) {
    RigaReport riga(kListWidth);
    riga.a_sinistra(1, 8, data_report(o.datareg, false));
    riga.a_sinistra(10, 27, o.desc);
    if (o.importo.isValid()) riga.a_destra(29, 38, cifre(o.importo));
    if (o.spese.isValid()) riga.a_destra(40, 45, cifre(o.spese));
    riga.a_sinistra(47, 61, o.rif);
    return riga;
}

QString riga_stampa_carta(const OperazioneCarta& o) {
    RigaReport riga;
    riga.a_sinistra(1, 8, data_report(o.datareg, false));
    riga.a_sinistra(10, 34, o.desc);
    if (o.importo.isValid()) riga.importo(36, 47, o.importo.toDouble());
    if (o.spese.isValid()) riga.importo(49, 56, o.spese.toDouble());
    riga.a_sinistra(58, 72, o.rif);
    return riga;
}

QString riga_totali_carta(double importi, double spese) {
    return QStringLiteral("Totali") + QString(29, QLatin1Char(' ')) +
           importo_in_colonna(importi, 12, QStringLiteral("###,##0")) + QLatin1Char(' ') +
           importo_in_colonna(spese, 8, QStringLiteral("###,###,##0"));
}

void addebita_carta(const data::Db& t96mov, const data::Db& cards, const AddebitoCarta& a) {
    dbase::Transaction transaction;
    data::AccountMovement row;
    row.conto = a.conto;
    row.datareg = a.datareg;
    row.dataval = a.dataval;
    row.causale = kSaldoReason;
    row.importo = a.importo;
    row.deposit = false;
    row.assegni = kRicevuta;
    data::addAccountMovement(t96mov, row);
    if (a.spese > 0) {
        row.causale = kSpeseReason;
        row.importo = a.spese;
        data::addAccountMovement(t96mov, row);
    }
    for (const data::Record record : a.operazioni)
        if (!data::deleteMovement(cards, data::kCardsTable, record))
            throw dbase::DbError(
                QStringLiteral("Un'operazione scelta non si trova pi\u00F9 in \"Cards.dbf\"."));
    transaction.commit();
}

SaldaCarta::SaldaCarta(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SaldaCarta"));
    setWindowTitle(QStringLiteral("Addebito in c/c"));
    setModal(true);
    setMouseTracking(true);
    puntatore_attesa();

    QFont courier(QStringLiteral("Courier New"));
    courier.setPointSizeF(8.25);
    auto* column = new QVBoxLayout(this);
    Carta_add = new QComboBox(this);
    Carta_add->setObjectName(QStringLiteral("Carta_add"));
    connect(Carta_add, &QComboBox::activated, this, &SaldaCarta::Carta_add_Click);
    column->addWidget(Carta_add);
    column->addWidget(new QLabel(QStringLiteral("Elenco Operazioni con Carta di Credito "), this));
    auto* heading = new QLabel(
        QStringLiteral(
            "Data          Causale                             Importo   Spese  Riferimenti              "),
        this);
    heading->setObjectName(QStringLiteral("Label3"));
    column->addWidget(heading);
    const auto list = [&](const QString& name, QAbstractItemView::SelectionMode mode) {
        auto* l = new QListWidget(this);
        l->setObjectName(name);
        l->setFont(courier);
        l->setSelectionMode(mode);
        l->setMinimumWidth(
            QFontMetrics(courier).horizontalAdvance(QString(kListWidth + 4, QLatin1Char('0'))));
        return l;
    };
    Carta_op_list = list(QStringLiteral("Carta_op_list"), QAbstractItemView::SingleSelection);
    connect(Carta_op_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { Carta_op_list_Click(Carta_op_list->row(item)); });
    column->addWidget(Carta_op_list);
    auto* account = new QHBoxLayout;
    account->addWidget(new QLabel(QStringLiteral("Operazioni da saldare in c/c "), this));
    cc_lab = new QLabel(this);
    cc_lab->setObjectName(QStringLiteral("cc_lab"));
    account->addWidget(cc_lab);
    account->addWidget(new QLabel(QStringLiteral("di"), this));
    Tit_lab = new QLabel(this);
    Tit_lab->setObjectName(QStringLiteral("Tit_lab"));
    account->addWidget(Tit_lab, 1);
    column->addLayout(account);
    carta_op_add = list(QStringLiteral("carta_op_add"), QAbstractItemView::MultiSelection);
    carta_op_add->viewport()->setMouseTracking(true);
    carta_op_add->viewport()->installEventFilter(this);
    connect(carta_op_add, &QListWidget::itemClicked, this, &SaldaCarta::carta_op_add_Click);
    column->addWidget(carta_op_add);

    auto* strip = new QFrame(this);
    strip->setObjectName(QStringLiteral("SSPanel1"));
    strip->setFrameShape(QFrame::Panel);
    strip->setMouseTracking(true);
    strip->installEventFilter(this);
    auto* grid = new QGridLayout(strip);
    grid->addWidget(
        new QLabel(QStringLiteral("Registrazione    Valuta               Saldo a riportare  Spese"), strip),
        0, 0, 1, 4);
    const auto panel = [strip](const QString& name) {
        auto* p = new DatePanel(strip);
        p->setObjectName(name);
        p->setFrameShape(QFrame::Panel);
        p->setFrameShadow(QFrame::Sunken);
        p->setAlignment(Qt::AlignCenter);
        p->setDate(Clock::today());
        return p;
    };
    pnl_datareg = panel(QStringLiteral("pnl_datareg"));
    pnl_dataval = panel(QStringLiteral("pnl_dataval"));
    Saldo_rip = new QLabel(strip);
    Saldo_rip->setObjectName(QStringLiteral("Saldo_rip"));
    spese_rip = new QLabel(strip);
    spese_rip->setObjectName(QStringLiteral("spese_rip"));
    grid->addWidget(pnl_datareg, 1, 0);
    grid->addWidget(pnl_dataval, 1, 1);
    grid->addWidget(Saldo_rip, 1, 2);
    grid->addWidget(spese_rip, 1, 3);
    static const char* const kButtons[] = {"Stampa", "Addebita c/c", "Annulla"};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QPushButton(QString::fromUtf8(kButtons[i]), strip);
        button->setObjectName(QStringLiteral("mov_%1").arg(i));
        button->installEventFilter(this);
        connect(button, &QPushButton::clicked, this, [this, i] { mov_Click(i); });
        grid->addWidget(button, 1, 4 + i);
        mov[size_t(i)] = button;
    }
    // The hint floats beside its button, in no layout: in the strip's grid it lay over the totals.
    ipertesto = etichetta_suggerimento(QStringLiteral("ipertesto"), this);
    column->addWidget(strip);

    load_numcarta();
    puntatore_normale();
}

SaldaCarta::~SaldaCarta() {
    // The filtered widgets go with QWidget's destructor, after this object's own part.
    for (QObject* filtered : findChildren<QObject*>()) filtered->removeEventFilter(this);
}

void SaldaCarta::load_numcarta() {
    const TableHandles& t = tabelle();
    try {
        const QStringList numbers = data::cardNumbers(t.db_infocard, data::CardKind::Credit);
        for (const QString& number : numbers)
            if (!number.isEmpty()) Carta_add->addItem(number);
        Carta_add->model()->sort(0);
        Carta_add->setCurrentIndex(-1);
        const QString last = data::lastShown(t.db_tr9fig, data::LastShown::CreditCard);
        if (const int index = last.isEmpty() ? -1 : Carta_add->findText(last, Qt::MatchExactly); index >= 0) {
            Carta_add->setCurrentIndex(index);
            Carta_add_Click();
        }
    } catch (const dbase::DbError& error) {
        avvisa_errore(error);
    }
}

void SaldaCarta::Carta_add_Click() {
    Tit_reach();
    carta_op_add->clear();
    saldo_ = 0;
    spese_ = 0;
    Saldo_rip->clear();
    spese_rip->clear();
    loadlist();
}

void SaldaCarta::Tit_reach() {
    const TableHandles& t = tabelle();
    try {
        const auto card = data::findCard(t.db_infocard, data::CardKind::Credit, Carta_add->currentText());
        if (!card) return;
        cc_lab->setText(card->value.conto);
        const auto account = data::findAccount(t.db_infocc, card->value.conto);
        Tit_lab->setText(account ? account->value.titolare : QString());
    } catch (const dbase::DbError& error) {
        // The labels must not keep the account of the card chosen before: the debit goes to it.
        cc_lab->clear();
        Tit_lab->clear();
        avvisa_errore(error);
    }
}

void SaldaCarta::loadlist() {
    Carta_op_list->clear();
    operazioni_.clear();
    try {
        operazioni_ = operazioni_carta(tabelle().db_cards, Carta_add->currentText());
    } catch (const dbase::DbError& error) {
        avvisa_errore(error);
        return;
    }
    for (int i = 0; i < operazioni_.size(); ++i) {
        auto* item = new QListWidgetItem(riga_lista_carta(operazioni_[i]));
        item->setData(kIndexRole, i);
        Carta_op_list->addItem(item);
    }
}

void SaldaCarta::sposta(QListWidgetItem* item, QListWidget* to, int sign) {
    QListWidget* from = item->listWidget();
    const OperazioneCarta& o = operazioni_[item->data(kIndexRole).toInt()];
    from->takeItem(from->row(item));
    item->setSelected(false);
    to->addItem(item);
    item->setSelected(false);
    saldo_ += sign * o.importo.toDouble();
    spese_ += sign * o.spese.toDouble();
    mostra_totali();
}

void SaldaCarta::mostra_totali() {
    Saldo_rip->setText(valuta(saldo_));
    spese_rip->setText(valuta(spese_));
}

void SaldaCarta::Carta_op_list_Click(int row) {
    if (QListWidgetItem* item = Carta_op_list->item(row)) sposta(item, carta_op_add, 1);
}

void SaldaCarta::carta_op_add_Click() {
    for (int i = 0; i < carta_op_add->count(); ++i)
        if (QListWidgetItem* item = carta_op_add->item(i); item->isSelected()) {
            sposta(item, Carta_op_list, -1);
            return;
        }
}

bool SaldaCarta::addebita() {
    if (saldo_ == 0) {
        effetto_sonoro(QStringLiteral("Soundba"));
        msgBox(QStringLiteral("il saldo a riportare \u00E8 nullo"), msg::Critical, kRefusedTitle);
        return false;
    }
    const TableHandles& t = tabelle();
    const QString conto = cc_lab->text();
    bool registered = false;
    try {
        registered = !conto.isEmpty() && data::findAccount(t.db_infocc, conto).has_value();
    } catch (const dbase::DbError& error) {
        // A look-up that failed is no missing account: the debit is refused with the reason.
        avvisa_errore(error, kRefusedTitle);
        return false;
    }
    if (!registered) {
        effetto_sonoro(QStringLiteral("Soundba"));
        msgBox(QStringLiteral("Conto Corrente di addebito mancante o non registrato"), msg::Critical,
               kRefusedTitle);
        return false;
    }
    AddebitoCarta charge{conto, pnl_datareg->date(), pnl_dataval->date(), saldo_, spese_, {}};
    for (int i = 0; i < carta_op_add->count(); ++i)
        charge.operazioni.append(operazioni_[carta_op_add->item(i)->data(kIndexRole).toInt()].record);
    try {
        addebita_carta(t.db_t96mov, t.db_cards, charge);
    } catch (const dbase::DbError& error) {
        effetto_sonoro(QStringLiteral("Soundba"));
        msgBox(QStringList{error.message(),
                           QStringLiteral("L'addebito in conto corrente non \u00E8 stato effettuato.")},
               msg::Critical, kRefusedTitle);
        return false;
    }
    effetto_sonoro(QStringLiteral("Pausa"));
    msgBox(QStringLiteral("L'operazione di riporto a saldo della Carta di Credito n\u00B0 ") +
           Carta_add->currentText() +
           QStringLiteral(" \u00E8 stata effettuata con addebito in conto corrente n\u00B0 ") + conto +
           QStringLiteral(" al lordo delle spese."));
    return true;
}

bool SaldaCarta::schedaprt() {
    puntatore_attesa();
    const QString card = Carta_add->currentText();
    const QString account = cc_lab->text();
    const QString holder = Tit_lab->text();
    const QVector<OperazioneCarta> operations = card.isEmpty() ? QVector<OperazioneCarta>() : operazioni_;
    const QString heading =
        in_campo(7, QStringLiteral("DATA    CAUSALE                      IMPORTO   SPESE RIFERIMENTI")) +
        kCrLf;
    return stampa_report(QStringLiteral("Spunta Carta di Credito"), [&] {
        const QString tnr = QStringLiteral("Times New Roman");
        const QString courier = QStringLiteral("Courier");
        stampa_riga(in_campo(30, QStringLiteral("CARTA di CREDITO ") + card), tnr, 12, true, heading, false);
        stampa_riga(in_campo(40, QStringLiteral("Addebito in c/c n\u00B0") + account +
                                     QStringLiteral("  di ") + holder) +
                        kCrLf,
                    tnr, 10, true, heading, false);
        stampa_riga(in_campo(30, QStringLiteral("Elenco di tutte le Operazioni effettuate")) + kCrLf, tnr, 12,
                    true, heading, false);
        if (operations.isEmpty()) {
            stampa_riga(in_campo(7, QStringLiteral(
                                        "Nessuna operazione \u00E8 stata effettuata nel periodo indicato")),
                        courier, 12, false, heading, true);
            return;
        }
        stampa_riga(heading, courier, 12, true, heading, false);
        double amounts = 0;
        double fees = 0;
        for (const OperazioneCarta& o : operations) {
            stampa_riga(in_campo(7, riga_stampa_carta(o)), courier, 12, false, heading, false);
            amounts += o.importo.toDouble();
            fees += o.spese.toDouble();
        }
        stampa_riga(QString(kLarghezzaRiga, QLatin1Char(' ')), courier, 12, false, heading, false);
        stampa_riga(in_campo(7, riga_totali_carta(amounts, fees)), courier, 12, false, heading, true);
    });
}

void SaldaCarta::mov_Click(int index) {
    switch (index) {
        case 0:
            if (msgBox(QStringLiteral("La spunta delle operazioni della Carta di Credito n\u00B0 ") +
                           Carta_add->currentText() +
                           QStringLiteral(" \u00E8 in fase di stampa. Si vuole proseguire?"),
                       msg::YesNo + msg::Question,
                       QStringLiteral(" Spunta delle operazioni effettuate")) != msg::Yes)
                return;
            schedaprt();
            accept();
            return;
        case 1:
            if (addebita()) accept();
            return;
        case 2:
            reject();
            return;
        default:
            return;
    }
}

void SaldaCarta::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (const MainMDI* main = MainMDI::instance()) {
        const QPoint corner = main->geometry().topLeft();
        move(corner.x() + 1500 / 15, corner.y() + 2200 / 15);
    }
}

bool SaldaCarta::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter) {
        static const char* const kHints[] = {" Stampa ", " Addebita c/c ", " Annulla "};
        for (int i = 0; i < 3; ++i)
            if (watched == mov[size_t(i)])
                mostra_suggerimento(ipertesto, mov[size_t(i)], QString::fromUtf8(kHints[i]));
    } else if (event->type() == QEvent::MouseMove) {
        if (watched == carta_op_add->viewport() || watched->objectName() == QLatin1String("SSPanel1"))
            ipertesto->hide();
    }
    return QDialog::eventFilter(watched, event);
}

void MSaldo_carta_Click(assegni& window) {
    SaldaCarta dialog(&window);
    dialog.exec();
}

}  // namespace vestaro
