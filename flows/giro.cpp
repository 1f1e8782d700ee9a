#include "flows/giro.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/MainMDI.h"
#include "app/cp1252_validator.h"
#include "app/date_picker.h"
#include "app/db_utils.h"
#include "app/errori.h"
#include "app/nomi.h"
#include "app/shared_state.h"
#include "app/sound_effects.h"
#include "app/suggerimento.h"
#include "app/table_handles.h"
#include "data/flows_tables.h"
#include "data/titolari.h"
#include "flows/assegni.h"
#include "flows/pagina_carta.h"
#include "flows/pagina_cassa.h"
#include "flows/pagina_conto.h"
#include "flows/vista_giornale.h"
#include "platform/dbase/db_error.h"
#include "platform/dbase/transaction.h"
#include "platform/runtime/basic.h"
#include "platform/runtime/clock.h"
#include "platform/ui/messages.h"

namespace vestaro {

namespace {

constexpr int kReferenceLength = 20;  // assegni of t96mov
constexpr int kAmountLength = 15;
constexpr int kNoteLength = 25;

void colore(QWidget* field, const QColor& colour) {
    QPalette colours = field->palette();
    colours.setColor(QPalette::Base, colour);
    colours.setColor(QPalette::Button, colour);
    field->setPalette(colours);
}

void rifiuta(QWidget* field) {
    colore(field, DatePanel::kRefusedColour);
    field->setFocus();
}

void scrivi_lato(const data::Db& t96mov, const data::Db& cassa, const Giroconto& g, const LatoGiroconto& lato,
                 const LatoGiroconto& altro) {
    if (lato.tipo == LatoGiroconto::Tipo::Conto) {
        data::AccountMovement row;
        row.conto = lato.conto;
        row.datareg = g.data;
        row.dataval = g.data;
        row.causale = data::kTransferReason;
        row.importo = g.importo;
        row.deposit = lato.deposit;
        row.assegni = riferimento_giroconto(altro);
        row.note = g.note;
        data::addAccountMovement(t96mov, row);
    } else {
        data::CashMovement row;
        row.tit = lato.tit;
        row.datareg = g.data;
        row.rif = data::kTransferReason;
        row.deposit = lato.deposit;
        row.importo = g.importo;
        data::addCashMovement(cassa, row);
    }
}

// A page's choice that is empty or begins with a blank refuses the transfer.
bool scelta_mancante(QComboBox* combo, const QString& message, int style, const QString& sound) {
    if (!nome_nullo(combo->currentText())) return false;
    effetto_sonoro(sound);
    msgBox(message, style, QStringLiteral(" Funzione Giroconto annullata "));
    rifiuta(combo);
    return true;
}

}  // namespace

void MGiro_Click(assegni& window) {
    for (QComboBox* combo :
         {window.conto().numerocc, window.bancomat().ccmat, window.carta().ccmat, window.cassa().Tit_cassa})
        combo->setPalette(QPalette());
    const QString missingAccount = QStringLiteral("Conto Corrente correlato mancante");
    const QString info = QStringLiteral("MsgInfo");
    const QString error = QStringLiteral("Soundba");
    switch (window.scheda()) {
        case Scheda::Conto:
            if (scelta_mancante(window.conto().numerocc, QStringLiteral("Selezionare un Conto Corrente"),
                                msg::Information, info))
                return;
            break;
        case Scheda::Bancomat:
            if (scelta_mancante(window.bancomat().ccmat, missingAccount, msg::Critical, error)) return;
            break;
        case Scheda::Carta:
            if (scelta_mancante(window.carta().ccmat, missingAccount, msg::Critical, error)) return;
            break;
        case Scheda::Cassa:
            if (scelta_mancante(window.cassa().Tit_cassa, QStringLiteral("Titolare di Cassa mancante"),
                                msg::Information, info))
                return;
            break;
    }
    // A transfer written closes the dialog; a cancel, or a transfer that failed and said so, leaves
    // the tables as they were.
    bool scritto = false;
    {
        giro dialog(&window);
        scritto = dialog.exec() == QDialog::Accepted;
    }
    window.vista().rileggi(scritto);
}

QString riferimento_giroconto(const LatoGiroconto& altro) {
    const QString text = altro.tipo == LatoGiroconto::Tipo::Conto ? QStringLiteral("c/c ") + altro.conto
                                                                  : QStringLiteral("Cassa ") + altro.nometit;
    return text.left(kReferenceLength);
}

void registra_giroconto(const data::Db& t96mov, const data::Db& cassa, const Giroconto& giroconto) {
    if (giroconto.da.tipo == LatoGiroconto::Tipo::Nessuno || giroconto.a.tipo == LatoGiroconto::Tipo::Nessuno)
        throw dbase::DbError(QStringLiteral("Giroconto senza uno dei due lati."));
    dbase::Transaction transaction;
    scrivi_lato(t96mov, cassa, giroconto, giroconto.da, giroconto.a);
    scrivi_lato(t96mov, cassa, giroconto, giroconto.a, giroconto.da);
    transaction.commit();
}

giro::giro(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("giro"));
    setWindowTitle(QStringLiteral("Operazione di Giroconto"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);

    auto* column = new QVBoxLayout(this);
    SSFrame1[1] = createSide(0, QStringLiteral(" Da "));
    SSFrame1[0] = createSide(1, QStringLiteral(" A "));
    column->addWidget(SSFrame1[1]);
    column->addWidget(SSFrame1[0]);

    auto* bottom = new QFrame(this);
    bottom->setObjectName(QStringLiteral("SSPanel1"));
    bottom->setFrameShape(QFrame::Panel);
    bottom->setMouseTracking(true);
    bottom->installEventFilter(this);
    auto* grid = new QGridLayout(bottom);
    auto* caption = new QLabel(QStringLiteral(" Importo                    Note"), bottom);
    grid->addWidget(caption, 0, 1, 1, 2);
    pnl_datareg = new DatePanel(bottom);
    pnl_datareg->setObjectName(QStringLiteral("pnl_datareg"));
    pnl_datareg->setFrameShape(QFrame::Panel);
    pnl_datareg->setFrameShadow(QFrame::Sunken);
    pnl_datareg->setAlignment(Qt::AlignCenter);
    grid->addWidget(pnl_datareg, 1, 0);
    impo = new QLineEdit(bottom);
    impo->setObjectName(QStringLiteral("impo"));
    impo->setMaxLength(kAmountLength);
    impo->setAlignment(Qt::AlignRight);
    impo->installEventFilter(this);
    grid->addWidget(impo, 1, 1);
    rif = new QLineEdit(bottom);
    rif->setObjectName(QStringLiteral("rif"));
    rif->setMaxLength(kNoteLength);
    rif->setValidator(new ValidatoreCp1252(rif));
    grid->addWidget(rif, 1, 2);
    for (int i = 0; i < 2; ++i) {
        Ok[size_t(i)] =
            new QPushButton(i == 0 ? QStringLiteral("Registra") : QStringLiteral("Annulla"), bottom);
        Ok[size_t(i)]->setObjectName(QStringLiteral("Ok_%1").arg(i));
        Ok[size_t(i)]->installEventFilter(this);
        connect(Ok[size_t(i)], &QPushButton::clicked, this, [this, i] { Ok_Click(i); });
        grid->addWidget(Ok[size_t(i)], 1, 3 + i);
    }
    // The hint floats beside its button, in no layout, where it covers no other control.
    ipertesto = etichetta_suggerimento(QStringLiteral("ipertesto"), this);
    column->addWidget(bottom);

    loadnum_cc();
    load_cassa();
    pnl_datareg->setDate(Clock::today());
}

giro::~giro() {
    // The filtered widgets go with QWidget's destructor, after this object's own part.
    for (QObject* filtered : findChildren<QObject*>()) filtered->removeEventFilter(this);
}

QGroupBox* giro::createSide(int side, const QString& caption) {
    auto* frame = new QGroupBox(caption, this);
    frame->setObjectName(QStringLiteral("SSFrame1_%1").arg(side == 0 ? 1 : 0));
    frame->setMouseTracking(true);
    frame->installEventFilter(this);
    auto* grid = new QGridLayout(frame);
    const size_t s = size_t(side);
    for (int kind = 0; kind < 2; ++kind) {
        const int index = side * 2 + kind;
        Check[size_t(index)] =
            new QCheckBox(kind == 0 ? QStringLiteral("Conto Corrente") : QStringLiteral("Cassa di "), frame);
        Check[size_t(index)]->setObjectName(QStringLiteral("Check_%1").arg(index));
        connect(Check[size_t(index)], &QCheckBox::clicked, this, [this, index] { Check_Click(index); });
        grid->addWidget(Check[size_t(index)], kind, 0);
    }
    Conto_cc[s] = new QComboBox(frame);
    Conto_cc[s]->setObjectName(QStringLiteral("Conto_cc_%1").arg(side));
    Conto_cc[s]->setEnabled(false);
    Conto_cc[s]->installEventFilter(this);
    connect(Conto_cc[s], &QComboBox::activated, this, [this, side] { Conto_cc_Click(side); });
    grid->addWidget(Conto_cc[s], 0, 1);
    Tit_cc[s] = new QLabel(frame);
    Tit_cc[s]->setObjectName(QStringLiteral("Tit_cc_%1").arg(side));
    grid->addWidget(Tit_cc[s], 0, 2);
    Tit_cassa[s] = new QComboBox(frame);
    Tit_cassa[s]->setObjectName(QStringLiteral("Tit_cassa_%1").arg(side));
    Tit_cassa[s]->setEnabled(false);
    Tit_cassa[s]->installEventFilter(this);
    connect(Tit_cassa[s], &QComboBox::activated, this, [this, side] { Tit_cassa_Click(side); });
    grid->addWidget(Tit_cassa[s], 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Segno"), frame), 0, 3);
    // The " Da " side starts at "A" and the " A " side at "D": the user sets them.
    Daravere[s] = new QPushButton(side == 0 ? data::kDeposit : data::kWithdrawal, frame);
    Daravere[s]->setObjectName(QStringLiteral("Daravere_%1").arg(side));
    connect(Daravere[s], &QPushButton::clicked, this, [this, side] { Daravere_Click(side); });
    grid->addWidget(Daravere[s], 1, 3);
    return frame;
}

void giro::loadnum_cc() {
    try {
        const QStringList accounts = data::accountNumbers(tabelle().db_infocc);
        if (accounts.isEmpty()) return;
        for (QComboBox* list : Conto_cc) {
            list->clear();
            list->addItems(accounts);
            list->setCurrentIndex(-1);
        }
    } catch (const dbase::DbError& error) {
        avvisa_errore(error);
    }
}

void giro::load_cassa() {
    try {
        const QList<TitolareCosto> holders = elenco_titolari(tabelle().db_titcosto);
        if (holders.isEmpty()) return;
        for (QComboBox* list : Tit_cassa) {
            list->clear();
            for (const TitolareCosto& holder : holders) list->addItem(holder.nometit, holder.tit);
            list->setCurrentIndex(-1);
        }
    } catch (const dbase::DbError& error) {
        avvisa_errore(error);
    }
}

void giro::Check_Click(int index) {
    if (!Check[size_t(index)]->isChecked()) return;
    const size_t side = size_t(index / 2);
    const bool account = index % 2 == 0;
    Conto_cc[side]->setEnabled(account);
    Tit_cc[side]->setEnabled(account);
    Tit_cassa[side]->setEnabled(!account);
    Check[size_t(account ? index + 1 : index - 1)]->setChecked(false);
}

void giro::Conto_cc_Click(int side) {
    try {
        if (const auto found = data::findAccount(tabelle().db_infocc, Conto_cc[size_t(side)]->currentText()))
            Tit_cc[size_t(side)]->setText(found->value.titolare);
    } catch (const dbase::DbError& error) {
        // The label must not name the holder of the account chosen before.
        Tit_cc[size_t(side)]->clear();
        avvisa_errore(error);
    }
}

void giro::Tit_cassa_Click(int side) {
    try {
        if (const auto found = cerca_titolare(tabelle().db_titcosto, Tit_cassa[size_t(side)]->currentText()))
            (side == 0 ? tit_da : tit_a) = found->tit;
    } catch (const dbase::DbError& error) {
        // The holder chosen before must not receive this one's movement: the side is chosen again.
        (side == 0 ? tit_da : tit_a) = 0;
        Tit_cassa[size_t(side)]->setCurrentIndex(-1);
        avvisa_errore(error);
    }
}

void giro::Daravere_Click(int side) {
    QPushButton* clicked = Daravere[size_t(side)];
    const bool deposit = clicked->text() != data::kDeposit;
    clicked->setText(deposit ? data::kDeposit : data::kWithdrawal);
    Daravere[size_t(1 - side)]->setText(deposit ? data::kWithdrawal : data::kDeposit);
}

bool giro::lato(int side, LatoGiroconto& out) {
    const size_t s = size_t(side);
    out.deposit = Daravere[s]->text() == data::kDeposit;
    if (Check[s * 2]->isChecked()) {
        out.tipo = LatoGiroconto::Tipo::Conto;
        out.conto = Conto_cc[s]->currentText();
        if (!nome_nullo(out.conto)) return true;
        effetto_sonoro(QStringLiteral("MsgInfo"));
        msgBox(QStringLiteral("c/c nullo o caratteri nulli iniziali"), msg::Information,
               QStringLiteral(" inserire il numero di c/c"));
        rifiuta(Conto_cc[s]);
        return false;
    }
    out.tipo = LatoGiroconto::Tipo::Cassa;
    out.nometit = Tit_cassa[s]->currentText();
    out.tit = side == 0 ? tit_da : tit_a;
    if (!nome_nullo(out.nometit)) return true;
    effetto_sonoro(QStringLiteral("MsgInfo"));
    msgBox(QStringLiteral("selezionare il Titolare di cassa"), msg::Information,
           QStringLiteral(" Titolare di cassa mancante"));
    rifiuta(Tit_cassa[s]);
    return false;
}

void giro::Ok_Click(int index) {
    if (index != 0) {
        reject();
        return;
    }
    QString amount = impo->text();
    valore_importo(amount);
    const double importo = stato().importo_letto;
    impo->setText(basic::Str(importo).trimmed());
    if (importo == 0) {
        effetto_sonoro(QStringLiteral("MsgInfo"));
        msgBox(QStringLiteral("inserire l'importo dell'operazione"), msg::Information,
               QStringLiteral(" Attenzione "));
        rifiuta(impo);
        return;
    }
    for (int side = 0; side < 2; ++side) {
        if (Check[size_t(side * 2)]->isChecked() || Check[size_t(side * 2 + 1)]->isChecked()) continue;
        effetto_sonoro(QStringLiteral("MsgInfo"));
        msgBox(QStringLiteral("selezionare una casella \"%1\"")
                   .arg(side == 0 ? QStringLiteral("Da") : QStringLiteral("A")),
               msg::Information, QStringLiteral(" Attenzione "));
        return;
    }
    Giroconto g;
    if (!lato(0, g.da) || !lato(1, g.a)) return;
    g.data = pnl_datareg->date();
    g.importo = importo;
    g.note = rif->text();
    try {
        const TableHandles& t = tabelle();
        registra_giroconto(t.db_t96mov, t.db_cassa, g);
    } catch (const dbase::DbError& error) {
        // Nothing was written: the dialog stays as it was, for another try or a cancel.
        effetto_sonoro(QStringLiteral("Soundba"));
        msgBox(
            QStringList{error.message(), QStringLiteral("L'operazione di giroconto non è stata effettuata.")},
            msg::Critical, QStringLiteral(" Giroconto"));
        return;
    }
    effetto_sonoro(QStringLiteral("Pausa"));
    msgBox(QStringLiteral("L'operazione di giroconto è stata effettuata"));
    accept();
}

void giro::place() {
    if (const MainMDI* main = MainMDI::instance()) {
        const QPoint corner = main->geometry().topLeft();
        move(corner.x() + 1500 / 15, corner.y() + 2200 / 15);
    }
}

void giro::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    place();
}

bool giro::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter) {
        for (int i = 0; i < 2; ++i)
            if (watched == Ok[size_t(i)])
                mostra_suggerimento(ipertesto, Ok[size_t(i)],
                                    i == 0 ? QStringLiteral(" Registra ") : QStringLiteral(" Annulla "));
    } else if (event->type() == QEvent::MouseMove) {
        if (watched == SSFrame1[0] || watched == SSFrame1[1] ||
            watched->objectName() == QLatin1String("SSPanel1"))
            ipertesto->hide();
    } else if (event->type() == QEvent::FocusOut) {
        const QPalette plain = palette();
        if (watched == Conto_cc[0] || watched == Conto_cc[1])
            for (QComboBox* list : Conto_cc) list->setPalette(plain);
        if (watched == Tit_cassa[0] || watched == Tit_cassa[1])
            for (QComboBox* list : Tit_cassa) list->setPalette(plain);
        if (watched == impo) impo->setPalette(plain);
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace vestaro
