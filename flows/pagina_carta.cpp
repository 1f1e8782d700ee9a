#include "flows/pagina_carta.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/controlli.h"
#include "app/nomi.h"
#include "app/shared_state.h"
#include "app/sound_effects.h"
#include "app/suggerimento.h"
#include "app/table_handles.h"
#include "flows/assegni.h"
#include "flows/pagina_conto.h"
#include "flows/registri.h"
#include "flows/vista_giornale.h"
#include "platform/dbase/db_error.h"
#include "platform/ui/messages.h"

namespace vestaro {

namespace {

// The longest numbers the registries hold.
constexpr int kAccountLength = 15;
constexpr int kCardLength = 20;

}  // namespace

PaginaCarta::PaginaCarta(assegni& window, data::CardKind kind)
    : QObject(&window), window_(window), kind_(kind) {}

int PaginaCarta::scheda() const { return int(debito() ? Scheda::Bancomat : Scheda::Carta); }

const data::Db& PaginaCarta::registro() const {
    return debito() ? tabelle().db_infoban : tabelle().db_infocard;
}

QWidget* PaginaCarta::creaScheda(QWidget* hints) {
    const int tab = scheda();
    const SchedaRegistro parti =
        nuova_scheda(debito() ? QStringLiteral("tab_bancomat") : QStringLiteral("tab_carta"), tab);
    QWidget* page = parti.pagina;
    QVBoxLayout* column = parti.colonna;
    Shape5 = parti.Shape5;
    auto* grid = new QGridLayout(Shape5);
    grid->setContentsMargins(3, 4, 3, 4);
    numero = new QComboBox(Shape5);
    numero->setObjectName(debito() ? QStringLiteral("numbanco") : QStringLiteral("numcarta"));
    campo_numero(numero, kCardLength);
    connect(numero, &QComboBox::activated, &window_,
            debito() ? &assegni::numbanco_Click : &assegni::numcarta_Click);
    ccmat = new QComboBox(Shape5);
    ccmat->setObjectName(QStringLiteral("ccmat_%1").arg(tab - 1));
    ccmat->setMinimumContentsLength(kAccountLength);
    ccmat->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Titolare = valore_intestazione(QStringLiteral("Titolare_%1").arg(tab), Shape5, 35);
    Istituto = valore_intestazione(QStringLiteral("Istituto_%1").arg(tab), Shape5, 40);
    ipertesto =
        etichetta_suggerimento(debito() ? QStringLiteral("ipertestba") : QStringLiteral("ipertestca"), hints);
    const int first = 2 * tab;
    auto* pair = new CoppiaPulsanti(Shape5, ipertesto, QStringLiteral("apricc_%1"), first,
                                    {QStyle::SP_FileIcon, QStyle::SP_TrashIcon},
                                    [this, first](int i) { window_.apricc_Click(first + i); });
    pair->testi = {QStringLiteral(" Nuovo "), QStringLiteral(" Elimina ")};
    apricc = pair->pulsanti;
    grid->addWidget(new QLabel(debito() ? QStringLiteral("BANCOMAT") : QStringLiteral("Carta"), Shape5), 0,
                    0);
    grid->addWidget(numero, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("di"), Shape5), 0, 2);
    grid->addWidget(Titolare, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("c/c"), Shape5), 1, 0);
    grid->addWidget(ccmat, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Banca"), Shape5), 1, 2);
    grid->addWidget(Istituto, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(apricc[0]);
    buttons->addWidget(apricc[1]);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 4, 2, 1);
    grid->setColumnStretch(3, 1);
    column->addWidget(Shape5);
    column->addStretch();
    numero->installEventFilter(this);
    numero->lineEdit()->installEventFilter(this);
    ccmat->installEventFilter(this);
    return page;
}

void PaginaCarta::carica_numeri() {
    QStringList numbers;
    try {
        numbers = data::cardNumbers(registro(), kind_);
    } catch (const dbase::DbError& error) {
        window_.segnala_errore(error.message());
        return;
    }
    numero->clear();
    numero->addItems(numbers);
    svuota_combo(numero);
}

void PaginaCarta::ultima_usata() {
    try {
        const QString last = data::lastShown(
            tabelle().db_tr9fig, debito() ? data::LastShown::DebitCard : data::LastShown::CreditCard);
        if (!last.isEmpty()) mostra_voce(numero, last);
    } catch (const dbase::DbError& error) {
        window_.segnala_errore(error.message());
        return;
    }
    intesta();
}

void PaginaCarta::intesta() {
    const TableHandles& t = tabelle();
    try {
        const auto card = data::findCard(registro(), kind_, numero->currentText());
        if (!card) return;
        const auto account = data::findAccount(t.db_infocc, card->value.conto);
        if (!account) return;
        stato().trovato = 1;
        window_.setIntestazione(true);
        mostra_valore(Titolare, account->value.titolare);
        mostra_valore(Istituto, account->value.istituto);
        mostra_voce(ccmat, account->value.conto);
        mostra_voce(window_.conto().numerocc, account->value.conto);
        data::setLastShown(t.db_tr9fig, debito() ? data::LastShown::DebitCard : data::LastShown::CreditCard,
                           card->value.numero);
    } catch (const dbase::DbError& error) {
        window_.segnala_errore(error.message());
    }
}

bool PaginaCarta::numero_mancante(const QString& action) {
    if (!nome_nullo(numero->currentText())) return false;
    effetto_sonoro(QStringLiteral("MsgInfo"));
    msgBox(debito() ? QStringLiteral("Numero di BANCOMAT nullo o caratteri nulli iniziali : ") + action +
                          QStringLiteral(" non consentita")
                    : QString::fromUtf8("Il Numero della Carta di credito è nullo o sono presenti caratteri "
                                        "nulli iniziali : ") +
                          action + QStringLiteral(" non consentita"),
           msg::Exclamation);
    rifiuta_campo(numero);
    return true;
}

void PaginaCarta::salva() {
    if (numero_mancante(QStringLiteral("registrazione"))) return;
    const TableHandles& t = tabelle();
    try {
        const bool added =
            data::saveCard(registro(), t.db_tr9fig, kind_, {numero->currentText(), ccmat->currentText()});
        salvataggio = added ? Salvataggio::Aggiunto : Salvataggio::Aggiornato;
    } catch (const dbase::DbError& error) {
        window_.segnala_errore(error.message());
        return;
    }
    if (debito())
        window_.Bancomat_cmd_Click();
    else
        window_.MCarta_Click();
}

void PaginaCarta::elimina() {
    if (numero_mancante(QStringLiteral("cancellazione"))) return;
    const QString number = numero->currentText();
    const int question = msg::YesNo + msg::Question;
    if (msgBox((debito() ? QStringLiteral("Si vuole eliminare la tessera BANCOMAT ")
                         : QStringLiteral("Si vuole eliminare la Carta di Credito ")) +
                   number,
               question, QStringLiteral(" Attenzione ")) != msg::Yes)
        return;
    const TableHandles& t = tabelle();
    bool eliminata = false;
    try {
        if (!debito() && data::cardOperationCount(t.db_cards, number) > 0) {
            effetto_sonoro(QStringLiteral("Pausa"));
            msgBox(QStringLiteral("Sono presenti operazioni imputate alla Carta di Credito ") + number +
                       QStringLiteral("\nEliminazione della Carta di Credito non consentita"),
                   question, QStringLiteral(" Attenzione!"));
            return;
        }
        eliminata = data::deleteCard(registro(), t.db_tr9fig, kind_, number);
    } catch (const dbase::DbError& error) {
        window_.segnala_errore(error.message());
        return;
    }
    if (!eliminata) {
        // Another copy of the program deleted it meanwhile: told, and the list read again without it.
        effetto_sonoro(QStringLiteral("MsgInfo"));
        msgBox((debito() ? QStringLiteral("La tessera BANCOMAT ") : QStringLiteral("La Carta di Credito ")) +
                   number + QString::fromUtf8(" non esiste più: è già stata eliminata."),
               msg::Exclamation);
    } else if (!debito()) {
        effetto_sonoro(QStringLiteral("Pausa"));
        msgBox(QStringLiteral("La Carta di Credito ") + number + QString::fromUtf8(" è stata eliminata."));
    }
    carica_numeri();
    svuota_combo(numero);
    mostra_valore(Titolare, {});
    mostra_valore(Istituto, {});
    svuota_combo(ccmat);
    window_.vista().totali_cc();
}

bool PaginaCarta::eventFilter(QObject* watched, QEvent* event) {
    // A refused field gets its colour back when it loses the focus.
    if (event->type() == QEvent::FocusOut) {
        if (watched == numero || watched == numero->lineEdit()) ripristina_campo(numero);
        if (watched == ccmat) ripristina_campo(ccmat);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace vestaro
