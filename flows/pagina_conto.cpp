/*
 * Shows a bank account on its tab page and adds, edits or deletes accounts through a second panel,
 * PanCC. Choosing a number leads to intesta(), which looks the account up, fills the header and
 * records it as the last one shown. apri_pannello() decides between a new account and an edit, and
 * leaves that decision in stato_cc and in_modifica_ for salvaconto() to act on when out_Click(0)
 * is pressed. The tab strip stays disabled while the panel is open, and out_Click() enables it
 * again. creaScheda() and creaPannello() must both have run before the panel is opened, because
 * the methods use the widgets of both.
 */
#include "flows/pagina_conto.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/controlli.h"
#include "app/cp1252_validator.h"
#include "app/date_picker.h"
#include "app/nomi.h"
#include "app/shared_state.h"
#include "app/sound_effects.h"
#include "app/suggerimento.h"
#include "app/table_handles.h"
#include "data/flows_records.h"
#include "flows/assegni.h"
#include "flows/registri.h"
#include "flows/vista_giornale.h"
#include "platform/dbase/db_error.h"
#include "platform/ui/messages.h"

namespace vestaro {

namespace {

// The longest account number infocc holds.
constexpr int kAccountLength = 15;

const QString kAttenzione = QStringLiteral(" Attenzione ");
const QString kAttenzioneEsclamativo = QStringLiteral(" Attenzione! ");

// The width is reckoned on at most 30 letters M, taken at three quarters because ordinary text is
// narrower. With an M 12 pixels wide, a box of 40 characters gets 30 * 12 * 3 / 4 = 270 pixels and
// one of 5 gets 45. The cap limits the width alone: setMaxLength() still admits the full length.
QLineEdit* casella(const QString& name, QWidget* parent, int length) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(length);
    box->setValidator(new ValidatoreCp1252(box));
    box->setMinimumWidth(
        box->fontMetrics().horizontalAdvance(QString(std::min(length, 30), QLatin1Char('M'))) * 3 / 4);
    return box;
}

// Tab moves on to the next box instead of being typed into the text. Unlike casella(), this box
// has no validator and no length limit, so salvaconto() checks its characters before writing.
QPlainTextEdit* memo(const QString& name, QWidget* parent, bool readOnly) {
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(readOnly);
    box->setTabChangesFocus(true);
    return box;
}

// Any answer other than Yes, closing the box included, counts as a refusal.
bool chiedi(const QString& text, int style, const QString& title) {
    return msgBox(text, style, title) == msg::Yes;
}

}  // namespace

PaginaConto::PaginaConto(assegni& window) : QObject(&window), window_(window) {}

QWidget* PaginaConto::creaScheda(QWidget* hints) {
    const SchedaRegistro parti = nuova_scheda(QStringLiteral("tab_conto"), 0);
    QWidget* page = parti.pagina;
    QVBoxLayout* column = parti.colonna;
    Shape5 = parti.Shape5;
    auto* grid = new QGridLayout(Shape5);
    grid->setContentsMargins(3, 4, 3, 4);
    numerocc = new QComboBox(Shape5);
    numerocc->setObjectName(QStringLiteral("numerocc"));
    // This has to come before the event filters below: lineEdit() returns null on a combo that is
    // not editable.
    campo_numero(numerocc, kAccountLength);
    // activated is sent for a choice made by the user, not for one made by code, so filling the
    // combo from here does not run the window's handler.
    connect(numerocc, &QComboBox::activated, &window_, &assegni::numerocc_Click);
    numerocc->installEventFilter(this);
    // The focus can sit on the combo or on the line edit inside it, so both are watched for the
    // FocusOut that restores the colour.
    numerocc->lineEdit()->installEventFilter(this);
    Titolare = valore_intestazione(QStringLiteral("Titolare_0"), Shape5, 35);
    Istituto = valore_intestazione(QStringLiteral("Istituto_0"), Shape5, 40);
    ABI = valore_intestazione(QStringLiteral("ABI_0"), Shape5, 6);
    CAB = valore_intestazione(QStringLiteral("CAB_0"), Shape5, 6);
    ipertestab = etichetta_suggerimento(QStringLiteral("ipertestab"), hints);
    auto* pair = new CoppiaPulsanti(Shape5, ipertestab, QStringLiteral("apricc_%1"), 0,
                                    {QStyle::SP_FileIcon, QStyle::SP_TrashIcon},
                                    [this](int i) { window_.apricc_Click(i); });
    pair->testi = {QStringLiteral(" Nuovo/Modifica "), QStringLiteral(" Elimina ")};
    apricc = pair->pulsanti;
    grid->addWidget(new QLabel(QStringLiteral("C/C"), Shape5), 0, 0);
    grid->addWidget(numerocc, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("di"), Shape5), 0, 2);
    grid->addWidget(Titolare, 0, 3, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Banca"), Shape5), 1, 0);
    grid->addWidget(Istituto, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("ABI"), Shape5), 1, 4);
    grid->addWidget(ABI, 1, 5);
    grid->addWidget(new QLabel(QStringLiteral("CAB"), Shape5), 1, 6);
    grid->addWidget(CAB, 1, 7);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(apricc[0]);
    buttons->addWidget(apricc[1]);
    buttons->addStretch();
    // Over the codes: beside the bank they would not fit the 640x480 layout.
    grid->addLayout(buttons, 0, 6, 1, 2);
    // The holder and bank values both span column 3, so the spare width goes to them and not to
    // the codes.
    grid->setColumnStretch(3, 1);
    column->addWidget(Shape5);

    // The three texts and their captions share one widget, so mostra_dettagli() shows or hides
    // them in a single call.
    dettagli_ = new QWidget(page);
    dettagli_->setObjectName(QStringLiteral("dettagli_conto"));
    auto* details = new QGridLayout(dettagli_);
    details->setContentsMargins(0, 4, 0, 0);
    Agenzia = memo(QStringLiteral("Agenzia"), dettagli_, true);
    Firme = memo(QStringLiteral("Firme"), dettagli_, true);
    Note = memo(QStringLiteral("Note"), dettagli_, true);
    details->addWidget(new QLabel(QStringLiteral("Agenzia/Filiale di"), dettagli_), 0, 0);
    details->addWidget(new QLabel(QStringLiteral("Firme"), dettagli_), 0, 1);
    details->addWidget(new QLabel(QStringLiteral("Note"), dettagli_), 0, 2);
    details->addWidget(Agenzia, 1, 0);
    details->addWidget(Firme, 1, 1);
    details->addWidget(Note, 1, 2);
    column->addWidget(dettagli_);
    column->addStretch();
    return page;
}

QGroupBox* PaginaConto::creaPannello(QWidget* parent, QWidget* hints) {
    PanCC = new QGroupBox(QStringLiteral("Registrazione di Conto Corrente"), parent);
    PanCC->setObjectName(QStringLiteral("PanCC"));
    auto* grid = new QGridLayout(PanCC);
    grid->setContentsMargins(8, 6, 8, 6);
    numcc = casella(QStringLiteral("numcc"), PanCC, kAccountLength);
    titolcc = casella(QStringLiteral("titolcc"), PanCC, 35);
    istitcc = casella(QStringLiteral("istitcc"), PanCC, 40);
    ABIcc = casella(QStringLiteral("ABIcc"), PanCC, 5);
    CABcc = casella(QStringLiteral("CABcc"), PanCC, 5);
    // The required boxes stand out light yellow.
    for (QLineEdit* box : {numcc, titolcc, istitcc}) colora_campo(box, DatePanel::kPairColour);
    agenzcc = memo(QStringLiteral("agenzcc"), PanCC, false);
    firmecc = memo(QStringLiteral("firmecc"), PanCC, false);
    notecc = memo(QStringLiteral("notecc"), PanCC, false);
    ipertestoc = etichetta_suggerimento(QStringLiteral("ipertestoc"), hints);
    auto* pair = new CoppiaPulsanti(PanCC, ipertestoc, QStringLiteral("out_%1"), 0,
                                    {QStyle::SP_DialogSaveButton, QStyle::SP_DialogCancelButton},
                                    [this](int i) { out_Click(i); });
    pair->testi = {QStringLiteral(" Nuovo "), QStringLiteral(" Elimina ")};
    out = pair->pulsanti;
    grid->addWidget(new QLabel(QStringLiteral("C/C"), PanCC), 0, 0);
    grid->addWidget(numcc, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("di"), PanCC), 0, 2);
    grid->addWidget(titolcc, 0, 3, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Banca"), PanCC), 1, 0);
    grid->addWidget(istitcc, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("ABI"), PanCC), 1, 4);
    auto* codes = new QHBoxLayout;
    codes->addWidget(ABIcc);
    codes->addWidget(new QLabel(QStringLiteral("CAB"), PanCC));
    codes->addWidget(CABcc);
    grid->addLayout(codes, 1, 5);
    grid->addWidget(new QLabel(QStringLiteral("Agenzia"), PanCC), 2, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Firme"), PanCC), 2, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Note"), PanCC), 2, 4, 1, 2);
    grid->addWidget(agenzcc, 3, 0, 1, 2);
    grid->addWidget(firmecc, 3, 2, 1, 2);
    grid->addWidget(notecc, 3, 4, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(out[0]);
    buttons->addWidget(out[1]);
    buttons->addStretch();
    grid->addLayout(buttons, 4, 0, 1, 6);
    // The filter gives each box its colour back on FocusOut and handles the click that empties
    // numcc.
    for (QLineEdit* box : {numcc, titolcc, istitcc, ABIcc, CABcc}) box->installEventFilter(this);
    for (QPlainTextEdit* box : {agenzcc, firmecc, notecc}) box->installEventFilter(this);
    // Without tracking, Qt sends MouseMove only while a button is held, and the hint would not be
    // hidden when the pointer merely passes over the panel.
    PanCC->setMouseTracking(true);
    PanCC->installEventFilter(this);
    PanCC->hide();
    return PanCC;
}

void PaginaConto::mostra_dettagli(bool shown) { dettagli_->setVisible(shown); }

// Empties the combo first, so a failed read of the settings row leaves no old number selected.
// intesta() stands outside the try because it catches its own database errors.
void PaginaConto::if_numcc() {
    svuota_combo(numerocc);
    try {
        const QString last = data::lastShown(tabelle().db_tr9fig, data::LastShown::Account);
        if (!last.isEmpty()) mostra_voce(numerocc, last);
    } catch (const dbase::DbError& error) {
        window_.segnala_errore(error.message());
        return;
    }
    intesta();
}

// Fills the header from a record already in hand, without reading the table. Both intesta() and
// salvaconto() end up here, so the found flag and the window's header state are set the same way
// after a look-up and after a save.
void PaginaConto::mostra_intestazione(const data::Account& account) {
    mostra_valore(Titolare, account.titolare);
    mostra_valore(Istituto, account.istituto);
    ABI->setText(account.abi);
    CAB->setText(account.cab);
    Firme->setPlainText(account.firme);
    Agenzia->setPlainText(account.agenzia);
    Note->setPlainText(account.note);
    stato().trovato = 1;
    window_.setIntestazione(true);
}

// A number that is not in the table leaves the header and the settings row as they were.
void PaginaConto::intesta() {
    const TableHandles& t = tabelle();
    try {
        const auto found = data::findAccount(t.db_infocc, numerocc->currentText());
        if (!found) return;
        mostra_intestazione(found->value);
        // The number remembered is the one stored in the record, not the text typed in the combo.
        // It is written after the header is filled, so an error here is reported with the account
        // already on show.
        data::setLastShown(t.db_tr9fig, data::LastShown::Account, found->value.conto);
    } catch (const dbase::DbError& error) {
        window_.segnala_errore(error.message());
    }
}

// Opens the panel in one of two modes. A null number or one not found gives empty boxes and a new
// account, and the text in the combo is not carried over; a number found gives its data for
// editing. The focus then goes to numcc for a new account and to titolcc for an edit, where numcc
// is disabled and could not take it.
void PaginaConto::apri_pannello() {
    // The strip is locked so that the account shown cannot be changed under the open panel.
    window_.SSTab1->setEnabled(false);
    window_.setAltezzaPangrid(assegni::kTabDetails);
    std::optional<data::Found<data::Account>> found;
    if (const QString number = numerocc->currentText(); !nome_nullo(number)) {
        try {
            found = data::findAccount(tabelle().db_infocc, number);
        } catch (const dbase::DbError& error) {
            // A look-up that failed is no answer: the panel does not open on a new account that may
            // well be the one shown.
            window_.SSTab1->setEnabled(true);
            window_.segnala_errore(error.message());
            return;
        }
    }
    if (!found) {
        stato_cc = Salvataggio::Aggiunto;
        in_modifica_ = 0;
        for (QLineEdit* box : {numcc, titolcc, istitcc, ABIcc, CABcc}) box->clear();
        for (QPlainTextEdit* box : {agenzcc, firmecc, notecc}) box->clear();
    } else {
        stato_cc = Salvataggio::Aggiornato;
        // The record position is kept for editAccount(), so the save goes to the record found now
        // and does not search by number again.
        in_modifica_ = found->record;
        const data::Account& a = found->value;
        numcc->setText(a.conto);
        titolcc->setText(a.titolare);
        istitcc->setText(a.istituto);
        ABIcc->setText(a.abi);
        CABcc->setText(a.cab);
        // The number is the account's identity in every other table.
        numcc->setEnabled(false);
        firmecc->setPlainText(a.firme);
        agenzcc->setPlainText(a.agenzia);
        notecc->setPlainText(a.note);
    }
    ipertestab->hide();
    PanCC->setTitle(QStringLiteral("Registrazione di Conto Corrente"));
    PanCC->show();
    PanCC->raise();
    window_.applica_altezze();
    (stato_cc == Salvataggio::Aggiunto ? numcc : titolcc)->setFocus();
}

// Index 0 checks and saves before closing; any other index closes without writing. salvaconto()
// calls this method with 1 after a successful write, so on a save the closing steps run there and
// once more after it returns; they only set states, and the second pass changes nothing further.
void PaginaConto::out_Click(int index) {
    if (index == 0) {
        const std::pair<QLineEdit*, const char*> required[] = {
            {numcc, "Inserire il numero di conto"},        {titolcc, "Inserire il titolare del conto"},
            {istitcc, "Inserire l'Istituto bancario"},     {ABIcc, "Inserire il codice ABI della Banca"},
            {CABcc, "Inserire il codice CAB della Banca"},
        };
        // The boxes are checked in the order of the table and the first empty one stops the save.
        // With titolcc and CABcc both empty, only the holder is asked for; the CAB code comes up
        // at the next attempt.
        for (const auto& [box, message] : required)
            if (box->text().isEmpty()) {
                effetto_sonoro(QStringLiteral("MsgInfo"));
                msgBox(QString::fromUtf8(message), msg::Information, kAttenzione);
                rifiuta_campo(box);
                return;
            }
        // A save refused keeps the panel open with what was typed.
        if (!salvaconto()) return;
    }
    assegni::setModoLavoro(ModoLavoro::Semplice);
    window_.Pan_condiz->hide();
    PanCC->hide();
    // apri_pannello() disables this box for an edit, and it must be enabled again here or the next
    // new account could not be given a number.
    numcc->setEnabled(true);
    window_.SSTab1->setEnabled(true);
    window_.setAltezzaTab(assegni::kTabDetails);
}

bool PaginaConto::salvaconto() {
    const TableHandles& t = tabelle();
    // The values go in by position: number, holder, bank, ABI, CAB, agency, signatures, notes.
    // Nearly all are plain strings, so two of them swapped would still compile and land in the
    // wrong fields.
    const data::Account account{numcc->text(),          titolcc->text(),      istitcc->text(),
                                ABIcc->text(),          CABcc->text(),        agenzcc->toPlainText(),
                                firmecc->toPlainText(), notecc->toPlainText()};
    // The multi-line boxes take any character: one the table cannot hold is refused here, in its box.
    for (QPlainTextEdit* box : {agenzcc, firmecc, notecc})
        if (const QStringList missing = caratteri_non_cp1252(box->toPlainText()); !missing.isEmpty()) {
            effetto_sonoro(QStringLiteral("MsgInfo"));
            msgBox(testo_caratteri_non_ammessi(missing), msg::Information, kAttenzione);
            rifiuta_campo(box);
            return false;
        }
    try {
        if (stato_cc == Salvataggio::Aggiunto) {
            // One number, one account: the movements and cards name an account by it.
            if (!data::addAccount(t.db_infocc, t.db_tr9fig, account)) {
                effetto_sonoro(QStringLiteral("MsgInfo"));
                msgBox(QStringLiteral("Il Conto ") + account.conto +
                           QString::fromUtf8(" è già registrato : registrazione non consentita"),
                       msg::Exclamation, kAttenzione);
                rifiuta_campo(numcc);
                return false;
            }
        } else if (!data::editAccount(t.db_infocc, t.db_tr9fig, in_modifica_, account)) {
            // The record found on opening is no longer there to edit. Nothing is written, and the
            // panel stays open with the text typed.
            window_.segnala_errore(QStringLiteral("Il Conto ") + account.conto +
                                   QString::fromUtf8(" non è più registrato : modifica annullata"));
            return false;
        }
    } catch (const dbase::DbError& error) {
        window_.segnala_errore(error.message());
        return false;
    }
    window_.SSTab1->setEnabled(true);
    // agg_cc: lists, header, and the balances of the account saved.
    window_.loadnum_cc();
    // The list has just been loaded again, so a number added a moment ago can be selected in it.
    mostra_voce(numerocc, account.conto);
    // The header is filled from the values just written, which saves a second look-up.
    mostra_intestazione(account);
    window_.vista().totali_cc();
    out_Click(1);
    return true;
}

// Asks once for an account without movements and three times for one that has them; a single
// refusal ends the method with nothing deleted. A database error also returns early, leaving the
// combo and header as they are.
void PaginaConto::elimina_conto() {
    const QString number = numerocc->currentText();
    if (nome_nullo(number)) {
        effetto_sonoro(QStringLiteral("MsgInfo"));
        msgBox(
            QStringLiteral("Numero di c/c nullo o caratteri nulli iniziali : cancellazione non consentita"),
            msg::Exclamation);
        rifiuta_campo(numerocc);
        return;
    }
    const int question = msg::YesNo + msg::Question;
    if (!chiedi(QStringLiteral("Si vuole eliminare il conto ") + number, question, kAttenzione)) return;
    const TableHandles& t = tabelle();
    bool eliminato = false;
    try {
        // The movements are counted before deleting because they stay in their table: they drop
        // out of view with the account, which the last question says.
        if (data::accountMovementCount(t.db_t96mov, number) > 0) {
            if (!chiedi(QStringLiteral("Sono presenti movimenti imputati al Conto ") + number +
                            QStringLiteral("\nVuoi proseguire l'eliminazione del Conto"),
                        question, kAttenzioneEsclamativo))
                return;
            if (!chiedi(QStringLiteral("Tutti i movimenti del Conto ") + number +
                            QString::fromUtf8(" non saranno più visibili dopo l'eliminazione del Conto.") +
                            QStringLiteral("\nVuoi proseguire"),
                        question, kAttenzioneEsclamativo))
                return;
        }
        // False means that no such account was there to delete, which is told apart from a
        // database error, reported through the catch.
        eliminato = data::deleteAccount(t.db_infocc, t.db_tr9fig, number);
    } catch (const dbase::DbError& error) {
        window_.segnala_errore(error.message());
        return;
    }
    if (eliminato) {
        effetto_sonoro(QStringLiteral("Pausa"));
        msgBox(QStringLiteral("Il Conto ") + number + QString::fromUtf8(" è stato eliminato."));
    } else {
        // Another copy of the program deleted it meanwhile: told, and the list read again without it.
        effetto_sonoro(QStringLiteral("MsgInfo"));
        msgBox(QStringLiteral("Il Conto ") + number +
                   QString::fromUtf8(" non esiste più: è già stato eliminato."),
               msg::Exclamation);
    }
    // From here on both outcomes are treated alike, because in either case the account is gone and
    // its number, header and balances must leave the page.
    window_.loadnum_cc();
    svuota_combo(numerocc);
    for (QLabel* label : {Titolare, Istituto, ABI, CAB}) label->clear();
    for (QPlainTextEdit* box : {Firme, Agenzia, Note}) box->clear();
    window_.vista().totali_cc();
}

// Adjusts colours, numcc and the hint, then passes every event on, so the boxes still get their
// normal handling.
bool PaginaConto::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // A refused field gets its colour back when it loses the focus; the required boxes of the
    // account panel their light yellow.
    if (type == QEvent::FocusOut) {
        if (watched == numerocc || watched == numerocc->lineEdit()) ripristina_campo(numerocc);
        for (QLineEdit* box : {numcc, titolcc, istitcc})
            if (watched == box) colora_campo(box, DatePanel::kPairColour);
        for (QWidget* box : std::initializer_list<QWidget*>{ABIcc, CABcc, agenzcc, firmecc, notecc})
            if (watched == box) ripristina_campo(box);
    }
    // A click in the number box empties it for a fresh entry. The isEnabled() test spares the
    // number of an account being edited, since a filter can see mouse presses on a disabled widget
    // too.
    if (watched == numcc && type == QEvent::MouseButtonPress && numcc->isEnabled()) numcc->clear();
    if (watched == PanCC && type == QEvent::MouseMove) ipertestoc->hide();
    return QObject::eventFilter(watched, event);
}

}  // namespace vestaro
