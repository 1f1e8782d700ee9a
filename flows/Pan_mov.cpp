/*
 * Builds and runs the panel where a bank, BANCOMAT, card or cash movement is entered, changed,
 * posted to the ledger or deleted. The current tab decides which table is read and written, while
 * the window's modo_mov decides which fields show. An entry is opened by nuova or apri, checked by
 * controlla, written by scrivi, and the journal is then read again. movimento_ holds the record
 * being edited, 0 for a new one, and the dates of one entry are kept in the window as the proposal
 * for the next.
 */
#include "flows/Pan_mov.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <algorithm>
#include <cmath>

#include "app/cp1252_validator.h"
#include "app/date_picker.h"
#include "app/db_utils.h"
#include "app/errori.h"
#include "app/families/aiuto_contestuale.h"
#include "app/nomi.h"
#include "app/shared_state.h"
#include "app/sound_effects.h"
#include "app/suggerimento.h"
#include "app/table_handles.h"
#include "data/flows_tables.h"
#include "data/ledger_tables.h"
#include "data/record_at.h"
#include "flows/assegni.h"
#include "flows/gridfut.h"
#include "flows/pagina_cassa.h"
#include "flows/vista_giornale.h"
#include "platform/dbase/db_error.h"
#include "platform/dbase/dbf_table.h"
#include "platform/dbase/sql_functions.h"
#include "platform/runtime/basic.h"
#include "platform/ui/messages.h"

namespace vestaro {

using dbase::Dynaset;

namespace {

// A number keeps 15 digits exactly.
constexpr int kCifreEsatte = 15;
// The journal's "Bil" column on the account and BANCOMAT layouts.
constexpr int kColonnaBil = 7;
// Manual contexts of the entry panel: account or BANCOMAT, card, cash.
constexpr int kHelpConto = 37;
constexpr int kHelpCarta = 38;
constexpr int kHelpCassa = 36;

// The entry boxes' limits.
constexpr int kImportoLength = 15;
constexpr int kEstremiLength = 20;
constexpr int kNoteLength = 25;
constexpr int kCausaleLength = 30;
// The characters an entry box and the reason box keep room for.
constexpr int kCaratteriCasella = 12;

// These two captions are also the entry's direction: prelievo and Darave_Click compare the
// button's text with them, so a caption set from any other text would change what is saved.
const QString kVersa = QStringLiteral("Versa");
const QString kPreleva = QStringLiteral("Preleva");
const QString kAttenzione = QStringLiteral(" Attenzione ");
const QString kMsgInfo = QStringLiteral("MsgInfo");

// Adding 0.0 turns a negative zero into a plain one: -0.3 rounds to -0, which would otherwise show
// as "-0".
QString cifre(double value) { return QString::number(value + 0.0, 'f', 0); }

// A Null figure counts as 0.
double numero(const QVariant& value) { return value.isValid() ? value.toDouble() : 0; }

// Rows where the field is Null are left out; the others keep the query's order. The values in
// params are bound, so a quote in a name needs no escaping.
QStringList elenco(const data::Db& db, const QString& sql, const QVariantList& params, const char* field) {
    QStringList out;
    auto rs = Dynaset::open(db, sql, params);
    for (; !rs->eof(); rs->moveNext())
        if (const QVariant value = rs->value(QLatin1String(field)); value.isValid()) out << value.toString();
    return out;
}

// The record of a table made current; null when it is no longer there.
std::unique_ptr<Dynaset> al_record(const data::Db& db, const char* table, data::Record record) {
    // Record 0 stands for no record, as on a journal row without a movement; no query is made for
    // it.
    if (!db || record == 0) return nullptr;
    return data::recordAt(db, table, record);
}

QString testo(const Dynaset& rs, const char* field) { return rs.value(QLatin1String(field)).toString(); }

// A date panel has a colour setter of its own. For the other fields both roles are set, since a
// text box paints its background with Base and a combo box may use Button.
void colore(QWidget* field, const QColor& colour) {
    if (auto* panel = qobject_cast<DatePanel*>(field)) {
        panel->setBackColour(colour);
        return;
    }
    QPalette colours = field->palette();
    colours.setColor(QPalette::Base, colour);
    colours.setColor(QPalette::Button, colour);
    field->setPalette(colours);
}

// The limits in use, 15, 20 and 25, all exceed kCaratteriCasella, so these boxes get the same
// minimum width: three quarters of twelve "M", the room of nine. The validator is a child of the
// box and goes with it.
QLineEdit* casella(const QString& name, QWidget* parent, int length) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(length);
    box->setValidator(new ValidatoreCp1252(box));
    // Room for a few words: at 640x480 the panel is as narrow as the main panel, a longer text scrolls.
    box->setMinimumWidth(
        box->fontMetrics().horizontalAdvance(QString(std::min(length, kCaratteriCasella), QLatin1Char('M'))) *
        3 / 4);
    return box;
}

QLabel* etichetta(const QString& name, const QString& caption, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    return label;
}

}  // namespace

// --- What the movement entry computes -------------------------------------------------------------

double massimo_campo(const dbase::FieldDef& field) {
    // One position is kept for the sign and, with decimals, one more for the point. A field of
    // width 12 with 2 decimals leaves 12 - 1 - 3 = 8 digits, so 99999999. Width 20 without
    // decimals would leave 19 and is cut to 15. A field too narrow for a digit gives 0, which
    // makes each positive amount too large.
    int digits = field.width - 1 - (field.decimals > 0 ? field.decimals + 1 : 0);
    digits = std::clamp(digits, 0, kCifreEsatte);
    return std::pow(10.0, digits) - 1;
}

// Reads a typed figure and classes it against massimo. In the result, testo is the rounded figure
// in plain digits, except when the text cannot be read as a number: then it is the text as typed,
// and valore is not set from it.
CifraLetta leggi_cifra(const QString& testo, double massimo) {
    CifraLetta letta;
    QString text = testo;
    try {
        valore_importo(text);
    } catch (const basic::BasicError&) {
        // Beyond any number: too large, shown as typed.
        letta.esito = EsitoCifra::TroppoGrande;
        letta.testo = testo;
        return letta;
    }
    // valore_importo leaves the figure in the shared state, so it is taken from there straight
    // after the call. Rounding comes before the checks: 0.4 becomes 0 and counts as missing.
    letta.valore = std::nearbyint(stato().importo_letto);
    letta.testo = cifre(letta.valore);
    // Written as a negation so that a value that is not a number also lands here, since each
    // comparison with it is false.
    if (!(letta.valore > 0))
        letta.esito = EsitoCifra::Mancante;
    else if (letta.valore > massimo)
        letta.esito = EsitoCifra::TroppoGrande;
    else
        letta.esito = EsitoCifra::Valida;
    return letta;
}

// Returns the objection to show, or an empty text when the dates agree. For an operation of 5
// March, a withdrawal valued 6 March and a deposit valued 4 March are both objected to; equal
// dates pass in either direction.
QString regola_valuta(bool prelievo, const QDate& datareg, const QDate& dataval) {
    if (prelievo && dataval > datareg)
        return QStringLiteral(
            "la data valuta nel caso di prelievo deve essere < oppure = alla data di registrazione");
    if (!prelievo && dataval < datareg)
        return QStringLiteral(
            "la data valuta nel caso di versamento deve essere > oppure = alla data di registrazione");
    return {};
}

// tipoc is "v" for the reasons of deposits and "p" for those of withdrawals.
QStringList causali_conto(const data::Db& caucc, const QString& tipoc) {
    return elenco(caucc,
                  QStringLiteral("select distinct causale from caucc where tipoc = ? order by causale asc"),
                  {tipoc}, "causale");
}

// Cash reasons have no table of their own: the list is what this holder's movements up to adata
// have used, so a reason typed once is offered afterwards. The query sets no order; loadcausali
// sorts.
QStringList causali_cassa(const data::Db& cassa, double tit, const QDate& adata) {
    return elenco(cassa,
                  QStringLiteral("select distinct rif from cassa where tit = ? and datevalue([datareg]) <= "
                                 "datevalue(?)"),
                  {tit, adata}, "rif");
}

QStringList causali_carta(const data::Db& cards, const QString& numcard, const QDate& adata) {
    return elenco(
        cards,
        QStringLiteral("select distinct desc from cards where numcard = ? and datevalue([datareg]) <= "
                       "datevalue(?)"),
        {numcard, adata}, "desc");
}

// The whole reason must match, not just its beginning, but case and accents do not count:
// "BONIFICO" is found as "bonifico". The comparison works on UTF-8 bytes with their length, so the
// wanted text is converted once, outside the loop.
bool causale_elencata(const QStringList& causali, const QString& causale) {
    const QByteArray wanted = causale.toUtf8();
    return std::any_of(causali.begin(), causali.end(), [&wanted](const QString& entry) {
        const QByteArray listed = entry.toUtf8();
        return dbase::compareIgnoringCaseAndAccents(int(listed.size()), listed.constData(),
                                                    int(wanted.size()), wanted.constData()) == 0;
    });
}

// Rows come newest first, so the first one with the BANCOMAT reason holds the condition in force
// at adata. A Null in giorni gives 0 days, which differs from no result: without any such row the
// caller leaves the value date alone.
std::optional<double> giorni_bancomat(const data::Db& open2, const QString& conto, const QDate& adata) {
    auto rs = Dynaset::open(open2,
                            QStringLiteral("select * from open2 where conto = ? and datevalue([data]) <= "
                                           "datevalue(?) order by data desc"),
                            {conto, adata});
    for (; !rs->eof(); rs->moveNext())
        if (testo(*rs, "causale") == data::kBancomatReason)
            return numero(rs->value(QStringLiteral("giorni")));
    return std::nullopt;
}

// None when the record is gone. A movement counts as a deposit unless daravere holds the
// withdrawal mark, so a Null there reads as a deposit.
std::optional<data::AccountMovement> leggi_movimento_conto(const data::Db& t96mov, data::Record record) {
    const auto rs = al_record(t96mov, data::kT96movTable, record);
    if (!rs) return std::nullopt;
    data::AccountMovement m;
    m.conto = testo(*rs, "conto");
    m.datareg = rs->value(QStringLiteral("datareg")).toDate();
    m.dataval = rs->value(QStringLiteral("dataval")).toDate();
    m.causale = testo(*rs, "causale");
    m.importo = numero(rs->value(QStringLiteral("importo")));
    m.deposit = testo(*rs, "daravere") != data::kWithdrawal;
    m.assegni = testo(*rs, "assegni");
    m.note = testo(*rs, "note");
    m.posted = testo(*rs, "saldacc") == data::kPosted;
    return m;
}

// Card operations have no direction field: the panel shows them all as withdrawals. A Null fee
// reads as 0, which apri then shows as an empty box.
std::optional<data::CardOperation> leggi_operazione_carta(const data::Db& cards, data::Record record) {
    const auto rs = al_record(cards, data::kCardsTable, record);
    if (!rs) return std::nullopt;
    data::CardOperation o;
    o.numcard = testo(*rs, "numcard");
    o.datareg = rs->value(QStringLiteral("datareg")).toDate();
    o.desc = testo(*rs, "desc");
    o.importo = numero(rs->value(QStringLiteral("importo")));
    o.spese = numero(rs->value(QStringLiteral("spese")));
    o.rif = testo(*rs, "rif");
    o.posted = testo(*rs, "saldacc") == data::kPosted;
    return o;
}

// A cash movement keeps its reason in rif, the field that holds the reference on a card operation.
// Its direction is read as for an account movement.
std::optional<data::CashMovement> leggi_movimento_cassa(const data::Db& cassa, data::Record record) {
    const auto rs = al_record(cassa, data::kCassaTable, record);
    if (!rs) return std::nullopt;
    data::CashMovement m;
    m.tit = numero(rs->value(QStringLiteral("tit")));
    m.datareg = rs->value(QStringLiteral("datareg")).toDate();
    m.rif = testo(*rs, "rif");
    m.deposit = testo(*rs, "daravere") != data::kWithdrawal;
    m.importo = numero(rs->value(QStringLiteral("importo")));
    m.posted = testo(*rs, "saldacc") == data::kPosted;
    return m;
}

// --- The entry panel ---------------------------------------------------------------------------------

RegistraMovimento::RegistraMovimento(assegni& window) : QObject(nullptr), w_(window) { layOut(); }

RegistraMovimento::~RegistraMovimento() = default;

// Builds the fields once, inside the panel that the journal view owns. They are children of that
// panel, so Qt deletes them with it and this class frees none of them. The last step,
// show_pan_mov, brings the fields in line with the window's current mode, so it needs all of them
// created.
void RegistraMovimento::layOut() {
    QFrame* panel = w_.vista().Pan_mov;
    // The window's panel holds the value-date order box: it moves into the entry's grid.
    if (QLayout* old = panel->layout()) {
        // A widget can have only one layout, so the old one must be deleted before the grid is
        // installed. Deleting a layout leaves its widgets alive; the box is taken out first and
        // later put into the row of buttons.
        old->removeWidget(w_.vista().ChkValuta);
        delete old;
    }
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(2);

    Label21 = etichetta(QStringLiteral("Label21"), QStringLiteral("Data operazione"), panel);
    Label22 = etichetta(QStringLiteral("Label22"), QStringLiteral("Data valuta"), panel);
    Label23 = etichetta(QStringLiteral("Label23"), QStringLiteral("Importo"), panel);
    Label24 = etichetta(QStringLiteral("Label24"), QStringLiteral("Causale"), panel);
    Label25 = etichetta(QStringLiteral("Label25"), QStringLiteral("Riferimenti"), panel);
    Label26 = etichetta(QStringLiteral("Label26"), QStringLiteral("Note"), panel);
    pnl_datareg = new DatePanel(panel);
    pnl_datareg->setObjectName(QStringLiteral("pnl_datareg"));
    pnl_dataval = new DatePanel(panel);
    pnl_dataval->setObjectName(QStringLiteral("pnl_dataval"));
    for (DatePanel* date : {pnl_datareg, pnl_dataval})
        date->setMinimumWidth(date->fontMetrics().horizontalAdvance(QStringLiteral(" 00-mmm-0000 ")) + 8);
    pnl_dataval->setBackColour(DatePanel::kPairColour);
    Darave = new QPushButton(panel);
    Darave->setObjectName(QStringLiteral("Darave"));
    Darave->setMinimumWidth(Darave->fontMetrics().horizontalAdvance(kPreleva) + 24);
    connect(Darave, &QPushButton::clicked, this, &RegistraMovimento::Darave_Click);
    Cau_mov = new QComboBox(panel);
    Cau_mov->setObjectName(QStringLiteral("Cau_mov"));
    // The combo has a line edit only once it is editable, so the length limit and the validator
    // below must come after this. A typed reason is not added to the list, and with no completer
    // it is not completed either.
    Cau_mov->setEditable(true);
    Cau_mov->setInsertPolicy(QComboBox::NoInsert);
    Cau_mov->setCompleter(nullptr);
    Cau_mov->lineEdit()->setMaxLength(kCausaleLength);
    Cau_mov->lineEdit()->setValidator(new ValidatoreCp1252(Cau_mov));
    Cau_mov->setMinimumContentsLength(kCaratteriCasella);
    importo = casella(QStringLiteral("importo"), panel, kImportoLength);
    importo->setAlignment(Qt::AlignRight);
    estremi = casella(QStringLiteral("estremi"), panel, kEstremiLength);
    NoText = casella(QStringLiteral("NoText"), panel, kNoteLength);
    spese = casella(QStringLiteral("spese"), panel, kImportoLength);
    spese->setAlignment(Qt::AlignRight);

    const std::array<QStyle::StandardPixmap, 4> icons = {QStyle::SP_DialogSaveButton, QStyle::SP_TrashIcon,
                                                         QStyle::SP_DialogCancelButton,
                                                         QStyle::SP_ArrowRight};
    auto* buttons = new QHBoxLayout;
    // The button's position is the index mov_Click switches on and also the index of its hint, so
    // the order of icons must follow the button constants.
    for (int i = 0; i < 4; ++i) {
        QPushButton* button = mov[size_t(i)] =
            new QPushButton(w_.style()->standardIcon(icons[size_t(i)]), QString(), panel);
        button->setObjectName(QStringLiteral("mov_%1").arg(i));
        button->setMouseTracking(true);
        // The panel under a button would hide the button's hint as soon as it showed.
        button->setAttribute(Qt::WA_NoMousePropagation);
        button->installEventFilter(this);
        connect(button, &QPushButton::clicked, this, [this, i] { mov_Click(i); });
        buttons->addWidget(button);
    }
    buttons->addStretch();
    buttons->addWidget(w_.vista().ChkValuta);

    grid->addWidget(Label21, 0, 0);
    grid->addWidget(Label22, 0, 1);
    grid->addWidget(Label24, 0, 3);
    grid->addWidget(pnl_datareg, 1, 0);
    grid->addWidget(pnl_dataval, 1, 1);
    grid->addWidget(Darave, 1, 2);
    grid->addWidget(Cau_mov, 1, 3);
    grid->addWidget(Label23, 2, 0);
    grid->addWidget(Label25, 2, 1, 1, 2);
    grid->addWidget(Label26, 2, 3);
    grid->addWidget(importo, 3, 0);
    grid->addWidget(estremi, 3, 1, 1, 2);
    grid->addWidget(NoText, 3, 3);
    // The fee box shares its cell with the notes box above: show_pan_mov shows at most one of
    // them, notes in account mode and the fee in card mode.
    grid->addWidget(spese, 3, 3);
    grid->addLayout(buttons, 4, 0, 1, 4);
    grid->setColumnStretch(3, 1);

    for (QWidget* field : {static_cast<QWidget*>(importo), static_cast<QWidget*>(estremi),
                           static_cast<QWidget*>(NoText), static_cast<QWidget*>(spese),
                           static_cast<QWidget*>(Cau_mov), static_cast<QWidget*>(Cau_mov->lineEdit())})
        field->installEventFilter(this);
    // Without tracking, Qt reports mouse moves only while a button is held down, and eventFilter
    // hides the hint on a plain move over the panel.
    panel->setMouseTracking(true);
    panel->installEventFilter(this);
    w_.vista().Gridmover->installEventFilter(this);
    connect(w_.vista().Gridmover, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { Gridmover_Click(index.row(), index.column()); });
    show_pan_mov();
}

Scheda RegistraMovimento::scheda() const { return w_.scheda(); }

// The caption is the only place the direction is kept. Any text other than kPreleva, an empty one
// included, counts as a deposit.
bool RegistraMovimento::prelievo() const { return Darave->text() == kPreleva; }

// The largest amount a field takes: first from the table file itself, then from our layout when
// the file is not found, cannot be read or lacks the field. If the layout lacks it too the limit
// is 0, and no amount passes. A table name other than the three movement tables is taken as the
// ledger's.
double RegistraMovimento::massimo(const char* table, const char* field) const {
    const QString name = QLatin1String(field);
    const auto from = [&name](const dbase::FieldList& fields) -> std::optional<double> {
        for (const dbase::FieldDef& f : fields)
            if (f.name.compare(name, Qt::CaseInsensitive) == 0) return massimo_campo(f);
        return std::nullopt;
    };
    // The table's own field: files of earlier editions may be narrower than ours.
    const QString file =
        QLatin1String(table) == QLatin1String(data::kT96movTable)  ? QLatin1String(data::kT96movFile)
        : QLatin1String(table) == QLatin1String(data::kCardsTable) ? QLatin1String(data::kCardsFile)
        : QLatin1String(table) == QLatin1String(data::kCassaTable) ? QLatin1String(data::kCassaFile)
                                                                   : QLatin1String(data::kHomebilFile);
    try {
        const QString path = trova_file(stato().dir_dbase + QLatin1Char('/') + file);
        if (!path.isEmpty())
            if (const auto found = from(dbase::DbfTable::open(path)->fields())) return *found;
    } catch (const dbase::DbError&) {
        // Our own layout's width then: the write itself refuses a figure the file's field cannot hold.
    }
    const dbase::FieldList& layout = file == QLatin1String(data::kT96movFile)  ? data::t96movFields()
                                     : file == QLatin1String(data::kCardsFile) ? data::cardsFields()
                                     : file == QLatin1String(data::kCassaFile) ? data::cassaFields()
                                                                               : data::homebilFields();
    return from(layout).value_or(0);
}

// Replaces the list but keeps what is typed in the box: clear and the index -1 both empty the
// text, so it is saved first and put back last. Leaving no item selected keeps the list from
// choosing a reason by itself.
void RegistraMovimento::loadcausali(const QStringList& causali) {
    const QString text = Cau_mov->currentText();
    Cau_mov->clear();
    Cau_mov->addItems(causali);
    Cau_mov->model()->sort(0);
    Cau_mov->setCurrentIndex(-1);
    Cau_mov->setEditText(text);
}

// On a read error both the box and causali_ keep the former list. causali_ is the copy controlla
// checks the account's reason against, so it must change together with the direction shown.
void RegistraMovimento::carica_causali_conto(const QString& tipoc) {
    QStringList causali;
    try {
        causali = causali_conto(tabelle().db_caucc, tipoc);
    } catch (const dbase::DbError& error) {
        avvisa_errore(error);
        return;
    }
    causali_ = causali;
    // An empty list leaves the box as it was; the check then refuses every reason.
    if (!causali.isEmpty()) loadcausali(causali);
}

// The list is not copied to causali_: on the cash tab it is only a suggestion, and controlla
// accepts a reason that is not in it.
void RegistraMovimento::loadcau_cassa() {
    QStringList causali;
    try {
        causali = causali_cassa(tabelle().db_cassa, w_.titolare_corrente(), w_.pnl_adata->date());
    } catch (const dbase::DbError& error) {
        avvisa_errore(error);
        return;
    }
    loadcausali(causali);
}

void RegistraMovimento::loadcau_cards() {
    QStringList causali;
    try {
        causali = causali_carta(tabelle().db_cards, w_.carta_corrente(), w_.pnl_adata->date());
    } catch (const dbase::DbError& error) {
        avvisa_errore(error);
        return;
    }
    loadcausali(causali);
}

void RegistraMovimento::proponi_valuta_bancomat() {
    std::optional<double> giorni;
    try {
        giorni = giorni_bancomat(tabelle().db_open2, w_.conto_corrente(), w_.pnl_adata->date());
    } catch (const dbase::DbError& error) {
        // The value date proposed would not follow the account's conditions: the user is told.
        avvisa_errore(error);
        return;
    }
    if (!giorni) return;
    // The days are counted back from the operation date: with 2 days, 10 March proposes 8 March. A
    // fraction is cut, so 1.9 counts as 1. The result replaces the value date reimposta has just
    // put in the panel, so this must run after it.
    w_.ultima_dataval = w_.ultima_datareg.addDays(-qint64(*giorni));
    pnl_dataval->setDate(w_.ultima_dataval);
}

void RegistraMovimento::reimposta() {
    // A refusal belongs to the entry it was made on: the next one, on this tab or another, starts in
    // the fields' own colours.
    for (QWidget* field :
         {static_cast<QWidget*>(importo), static_cast<QWidget*>(estremi), static_cast<QWidget*>(NoText),
          static_cast<QWidget*>(spese), static_cast<QWidget*>(Cau_mov)})
        field->setPalette(QPalette());
    pnl_dataval->setBackColour(DatePanel::kPairColour);
    pnl_datareg->setDate(w_.ultima_datareg);
    pnl_dataval->setDate(w_.ultima_dataval);
    Darave->setEnabled(true);
    // All four boxes are emptied even if the tab does not use them: apri fills just the ones its
    // kind of movement has, and text from another tab must not stay behind in the rest.
    for (QLineEdit* box : {importo, estremi, NoText, spese}) box->clear();
    w_.vista().ChkValuta->hide();
    // While the journal shows, the tabs are locked: scrivi and elimina choose the table by the
    // current tab, so a tab changed with an entry open would pair movimento_ with another table.
    if (!w_.vista().Movimenti->isHidden()) w_.SSTab1->setEnabled(false);
}

// Opens an empty entry for the current tab. reimposta comes first because it enables the direction
// button and sets the proposed dates, which the cases below then change where their tab needs it.
void RegistraMovimento::nuova() {
    reimposta();
    movimento_ = 0;
    w_.tipo_mov = TipoMov::Nuovo;
    // Account and BANCOMAT share this mode; the card and cash cases replace it.
    w_.modo_mov = ModoMov::Conto;
    switch (scheda()) {
        case Scheda::Conto:
            carica_causali_conto(QStringLiteral("v"));
            Darave->setText(kVersa);
            break;
        case Scheda::Bancomat:
            Cau_mov->clear();
            // The only reason a BANCOMAT entry is offered. It is selected here, and the clearing
            // of the reason further down passes this tab by.
            Cau_mov->addItem(data::kBancomatReason);
            Cau_mov->setCurrentIndex(0);
            proponi_valuta_bancomat();
            Darave->setText(kPreleva);
            Darave->setEnabled(false);
            break;
        case Scheda::Carta:
            loadcau_cards();
            Darave->setText(kPreleva);
            Darave->setEnabled(false);
            w_.modo_mov = ModoMov::Carta;
            break;
        case Scheda::Cassa:
            // The direction keeps its caption: none before the first choice, which saves a deposit.
            loadcau_cassa();
            w_.modo_mov = ModoMov::Cassa;
            break;
    }
    // A new entry starts without a reason: the one of the entry before, on this tab or another, is
    // no reason of this one.
    if (scheda() != Scheda::Bancomat) {
        Cau_mov->setCurrentIndex(-1);
        Cau_mov->setEditText(QString());
    }
    show_pan_mov();
    importo->setFocus();
}

// Opens the movement of a journal row, reading it from its table rather than from the displayed
// row. At most one of the three optionals is filled, according to the tab, and the rest of the
// method follows the filled one. Rows count from 0 here and from 1 in riga_sel.
void RegistraMovimento::apri(int row) {
    reimposta();
    SharedState& s = stato();
    const TableHandles& t = tabelle();
    s.riga_sel = row + 1;
    w_.vista().Gridmover->setCurrentIndex(w_.vista().giornale()->index(row, 0));
    w_.vista().Gridmover->selectRow(row);
    const data::Record record = w_.vista().giornale()->movimento(row);
    std::optional<data::AccountMovement> account;
    std::optional<data::CardOperation> card;
    std::optional<data::CashMovement> cash;
    try {
        switch (scheda()) {
            case Scheda::Conto:
            case Scheda::Bancomat:
                account = leggi_movimento_conto(t.db_t96mov, record);
                break;
            case Scheda::Carta:
                card = leggi_operazione_carta(t.db_cards, record);
                break;
            case Scheda::Cassa:
                cash = leggi_movimento_cassa(t.db_cassa, record);
                break;
        }
    } catch (const dbase::DbError& error) {
        effetto_sonoro(QStringLiteral("Soundba"));
        msgBox(error.message(), msg::Critical, kAttenzione);
        return;
    }
    if (!account && !card && !cash) {
        movimento_scomparso();
        return;
    }
    // Set only after a successful read, so a failed one leaves movimento_ and tipo_mov as they
    // were.
    w_.tipo_mov = TipoMov::Scelto;
    movimento_ = record;
    // A record without a valid date leaves the panel on the date reimposta proposed.
    const auto mostra_data = [](DatePanel* panel, const QDate& date) {
        if (date.isValid()) panel->setDate(date);
    };
    if (account) {
        w_.modo_mov = ModoMov::Conto;
        mostra_data(pnl_datareg, account->datareg);
        mostra_data(pnl_dataval, account->dataval);
        importo->setText(cifre(account->importo));
        estremi->setText(account->assegni);
        NoText->setText(account->note);
        if (scheda() == Scheda::Conto) {
            Darave->setText(account->deposit ? kVersa : kPreleva);
            carica_causali_conto(account->deposit ? QStringLiteral("v") : QStringLiteral("p"));
        } else {
            Darave->setText(kPreleva);
            Darave->setEnabled(false);
        }
        // Set after the list is loaded: loadcausali puts back the text it found in the box, which
        // may still be the reason of the entry before.
        Cau_mov->setEditText(account->causale);
    } else if (card) {
        w_.modo_mov = ModoMov::Carta;
        loadcau_cards();
        Darave->setText(kPreleva);
        Darave->setEnabled(false);
        mostra_data(pnl_datareg, card->datareg);
        importo->setText(cifre(card->importo));
        // No fee shows as an empty box, which saves none.
        spese->setText(card->spese > 0 ? cifre(card->spese) : QString());
        Cau_mov->setEditText(card->desc);
        estremi->setText(card->rif);
    } else {
        w_.modo_mov = ModoMov::Cassa;
        loadcau_cassa();
        mostra_data(pnl_datareg, cash->datareg);
        importo->setText(cifre(cash->importo));
        Darave->setText(cash->deposit ? kVersa : kPreleva);
        Cau_mov->setEditText(cash->rif);
    }
    show_pan_mov();
    importo->setFocus();
}

// Shows the fields of the window's mode and hides the rest; cash keeps only date, direction,
// reason and amount. The save and cancel buttons are not in the list below, because they also
// serve with no entry open: the first opens a new one and cancel closes the journal.
void RegistraMovimento::show_pan_mov() {
    const ModoMov mode = w_.modo_mov;
    const bool open = mode != ModoMov::Nessuno;
    for (QWidget* widget :
         {static_cast<QWidget*>(Darave), static_cast<QWidget*>(pnl_datareg), static_cast<QWidget*>(Cau_mov),
          static_cast<QWidget*>(Label21), static_cast<QWidget*>(Label24), static_cast<QWidget*>(importo),
          static_cast<QWidget*>(Label23), static_cast<QWidget*>(mov[kElimina]),
          static_cast<QWidget*>(mov[kSaldaconto])})
        widget->setVisible(open);
    // Only account mode, which BANCOMAT shares, has a value date; cards and cash use the operation
    // date alone.
    pnl_dataval->setVisible(mode == ModoMov::Conto);
    Label22->setVisible(mode == ModoMov::Conto);
    estremi->setVisible(mode == ModoMov::Conto || mode == ModoMov::Carta);
    Label25->setVisible(mode == ModoMov::Conto || mode == ModoMov::Carta);
    NoText->setVisible(mode == ModoMov::Conto);
    spese->setVisible(mode == ModoMov::Carta);
    Label26->setVisible(mode == ModoMov::Conto || mode == ModoMov::Carta);
    Label26->setText(mode == ModoMov::Carta ? QStringLiteral("Spese") : QStringLiteral("Note"));
    if (!open) {
        w_.vista().ChkValuta->setVisible(w_.vista().giornale()->layout() == LayoutGiornale::Conto);
        // The tab may change again only with no entry open: the journal reopened by a menu closes it.
        w_.SSTab1->setEnabled(true);
    }
    w_.vista().ipertemov->hide();
    // The fields shown or hidden change the panel's height: the window measures it again.
    if (!w_.pangrid->isHidden()) w_.Form_Resize();
}

void RegistraMovimento::mostra_suggerimento(int button) {
    const QStringList& hints = w_.suggerimenti_mov();
    // The first button opens a new entry while none is open, and saves one that is.
    const QString text =
        button == kRegistra && w_.modo_mov == ModoMov::Nessuno ? hints.value(4) : hints.value(button);
    vestaro::mostra_suggerimento(w_.vista().ipertemov, mov[size_t(button)], text);
}

// Any button first drops the row selection and the refusal colour of the value date. Opening and
// cancelling call fine_pulsante here; salva, elimina and saldaconto call it themselves, because
// whether the dates are kept depends on how they end.
void RegistraMovimento::mov_Click(int index) {
    pnl_dataval->setBackColour(DatePanel::kPairColour);
    w_.vista().Gridmover->setCurrentIndex(QModelIndex());
    w_.vista().Gridmover->clearSelection();
    switch (index) {
        case kRegistra:
            if (w_.modo_mov == ModoMov::Nessuno) {
                nuova();
                fine_pulsante();
            } else {
                salva();
            }
            break;
        case kElimina:
            elimina();
            break;
        case kAnnulla:
            annulla();
            fine_pulsante();
            break;
        case kSaldaconto:
            saldaconto();
            break;
    }
}

void RegistraMovimento::Darave_Click() {
    switch (scheda()) {
        case Scheda::Conto: {
            // Holds the new direction, not the old one: a caption of "Versa" means the click turns
            // the entry into a withdrawal, so the caption becomes "Preleva" and the list is the
            // one for "p".
            const bool withdrawal = Darave->text() == kVersa;
            Darave->setText(withdrawal ? kPreleva : kVersa);
            carica_causali_conto(withdrawal ? QStringLiteral("p") : QStringLiteral("v"));
            break;
        }
        case Scheda::Cassa:
            // A cash entry with no caption yet becomes "Versa" at the first click. Cash reasons do
            // not depend on the direction, so the list is not loaded again.
            Darave->setText(Darave->text() == kVersa ? kPreleva : kVersa);
            w_.modo_mov = ModoMov::Cassa;
            break;
        case Scheda::Bancomat:
        case Scheda::Carta:
            break;
    }
}

// Only the first column opens an entry; clicks elsewhere just select. A row without a movement,
// whose record is 0, starts a new one.
void RegistraMovimento::Gridmover_Click(int row, int column) {
    if (column != 0 || w_.vista().Movimenti->isHidden()) return;
    pnl_dataval->setBackColour(DatePanel::kPairColour);
    if (w_.vista().giornale()->movimento(row) == 0)
        nuova();
    else
        apri(row);
}

// Delete acts only on the "Bil" column of the account and BANCOMAT journals, where it removes the
// posting mark and not the movement.
void RegistraMovimento::Gridmover_KeyDown(int key) {
    if (key != Qt::Key_Delete) return;
    const QModelIndex current = w_.vista().Gridmover->currentIndex();
    if (!current.isValid() || current.column() != kColonnaBil) return;
    if (scheda() != Scheda::Conto && scheda() != Scheda::Bancomat) return;
    cancella_segno();
}

void RegistraMovimento::rifiuta(QWidget* field, const QString& message, const QString& title) {
    effetto_sonoro(kMsgInfo);
    msgBox(message, msg::Information, title);
    // Coloured after the message has closed: the message takes the focus, and eventFilter clears
    // the colour of the amount, reference, fee and reason fields when they lose it.
    colore(field, DatePanel::kRefusedColour);
    field->setFocus();
}

// Checks the entry in a fixed order and stops at the first refusal, with that field coloured. It
// also rewrites the amount and fee boxes as whole figures, which scrivi and the posting dialog
// later read, so it must run before them. With posting set, the ledger's limit applies too and a
// card operation needs no reference.
bool RegistraMovimento::controlla(bool posting) {
    const Scheda tab = scheda();
    const char* table = tab == Scheda::Carta   ? data::kCardsTable
                        : tab == Scheda::Cassa ? data::kCassaTable
                                               : data::kT96movTable;
    // A posting writes the amount into the ledger too.
    double largest = massimo(table, "importo");
    // The smaller limit wins: if the movement's field takes 99999999 and the ledger's 9999999, an
    // amount of 20000000 can be saved but not posted.
    if (posting) largest = std::min(largest, massimo(data::kHomebilTable, "importo"));
    const auto troppo = [this](QLineEdit* box, double limit) {
        rifiuta(box,
                QString::fromUtf8("importo troppo grande: il massimo registrabile è ") +
                    basic::Format(limit, QStringLiteral("Currency")),
                QStringLiteral(" Importo troppo grande"));
    };
    const CifraLetta amount = leggi_cifra(importo->text(), largest);
    // An amount that is too large stays as typed, so the user can see and correct it.
    if (amount.esito != EsitoCifra::TroppoGrande) importo->setText(amount.testo);
    if (amount.esito == EsitoCifra::Mancante) {
        rifiuta(importo, QStringLiteral("inserire l'importo dell'operazione"), kAttenzione);
        return false;
    }
    if (amount.esito == EsitoCifra::TroppoGrande) {
        troppo(importo, largest);
        return false;
    }
    // A blank fee is not checked at all and is saved as 0.
    if (tab == Scheda::Carta && !spese->text().trimmed().isEmpty()) {
        const double limit = massimo(data::kCardsTable, "spese");
        const QString typed = spese->text();
        const CifraLetta fee = leggi_cifra(typed, limit);
        if (fee.esito != EsitoCifra::TroppoGrande) spese->setText(fee.testo);
        // No fee is the usual fee: a 0 typed is one, unlike a negative figure or a comma.
        if (fee.esito == EsitoCifra::Mancante && !zero_digitato(typed)) {
            rifiuta(spese, QStringLiteral("inserire l'importo dell'operazione"), kAttenzione);
            return false;
        }
        if (fee.esito == EsitoCifra::TroppoGrande) {
            troppo(spese, limit);
            return false;
        }
    }
    if (nome_nullo(Cau_mov->currentText())) {
        rifiuta(Cau_mov, QStringLiteral("Causale nulla o caratteri iniziali nulli"),
                QStringLiteral(" scegliere la causale dell'operazione"));
        return false;
    }
    // Only the account tab insists on a listed reason. causali_ holds the list of the direction
    // shown, so a deposit reason is refused on a withdrawal unless it is listed there as well.
    if (tab == Scheda::Conto && !causale_elencata(causali_, Cau_mov->currentText())) {
        rifiuta(
            Cau_mov,
            posting
                ? QStringLiteral("Selezionare una causale tra quelle indicate oppure    registrarne di nuove "
                                 "da CONDIZIONI CONTRATTUALI - VALUTA su VERSAMENTO/PRELIEVO")
                : QStringLiteral("Selezionare una causale tra quelle indicate oppure registrarne di nuove da "
                                 "CONDIZIONI CONTRATTUALI - VALUTA su VERSAMENTO/PRELIEVO"),
            QStringLiteral(" Attenzione : Causale c/c non presente in Tabella Condizioni"));
        return false;
    }
    if (tab == Scheda::Carta && !posting && estremi->text().isEmpty()) {
        rifiuta(estremi, QStringLiteral("inserire il riferimento dell'operazione"), kAttenzione);
        return false;
    }
    if (tab == Scheda::Conto || tab == Scheda::Bancomat) {
        // An empty rule means the dates agree, and no question is asked.
        const QString rule = regola_valuta(prelievo(), pnl_datareg->date(), pnl_dataval->date());
        // The only check the user may overrule: Cancel goes on with the dates as they are.
        if (!rule.isEmpty() &&
            msgBox(rule, msg::OkCancel | msg::Information,
                   QStringLiteral(" Attenzione : scegliere OK per correggere, Annulla per continuare")) ==
                msg::Ok) {
            pnl_dataval->setBackColour(DatePanel::kRefusedColour);
            return false;
        }
    }
    return true;
}

// Writes the panel's fields to the current tab's table, with the posting mark as given. False
// means that the record to edit is gone; adding a record gives true, and a failed write throws
// DbError. Nothing is checked here, so controlla must have passed first.
bool RegistraMovimento::scrivi(bool posted) {
    const TableHandles& t = tabelle();
    // A record number of 0 is treated as new whatever tipo_mov says, so an edit is not tried
    // without a record.
    const bool nuovo = w_.tipo_mov == TipoMov::Nuovo || movimento_ == 0;
    // The box holds the whole figure controlla wrote into it, not the user's own spelling of the
    // amount.
    const double amount = basic::Val(importo->text());
    switch (scheda()) {
        case Scheda::Conto:
        case Scheda::Bancomat: {
            data::AccountMovement m;
            m.conto = w_.conto_corrente();
            m.datareg = pnl_datareg->date();
            m.dataval = pnl_dataval->date();
            m.causale = Cau_mov->currentText();
            m.importo = amount;
            m.deposit = !prelievo();
            m.assegni = estremi->text();
            m.note = NoText->text();
            m.posted = posted;
            if (nuovo) {
                data::addAccountMovement(t.db_t96mov, m);
                return true;
            }
            return data::editAccountMovement(t.db_t96mov, movimento_, m);
        }
        case Scheda::Carta: {
            data::CardOperation o;
            o.numcard = w_.carta_corrente();
            o.datareg = pnl_datareg->date();
            o.desc = Cau_mov->currentText();
            o.importo = amount;
            o.spese = basic::Val(spese->text());
            o.rif = estremi->text();
            o.posted = posted;
            if (nuovo) {
                data::addCardOperation(t.db_cards, o);
                return true;
            }
            return data::editCardOperation(t.db_cards, movimento_, o);
        }
        case Scheda::Cassa: {
            data::CashMovement m;
            m.tit = w_.titolare_corrente();
            m.datareg = pnl_datareg->date();
            m.rif = Cau_mov->currentText();
            m.deposit = !prelievo();
            m.importo = amount;
            m.posted = posted;
            if (nuovo) {
                data::addCashMovement(t.db_cassa, m);
                return true;
            }
            return data::editCashMovement(t.db_cassa, movimento_, m);
        }
    }
    return false;
}

// Turns both failures of scrivi into a message and false, so salva can simply stop and leave the
// panel with what was typed.
bool RegistraMovimento::salvamov(bool posted) {
    try {
        if (!scrivi(posted)) {
            movimento_scomparso();
            return false;
        }
    } catch (const dbase::DbError& error) {
        errore_scrittura(error.message());
        return false;
    }
    return true;
}

// This and salvacassa do the same as salvamov: scrivi picks the table by the current tab, not by
// the method called.
bool RegistraMovimento::salvacards(bool posted) { return salvamov(posted); }

bool RegistraMovimento::salvacassa(bool posted) { return salvamov(posted); }

// Reads the journal and its totals again. Card and cash also reload their reasons, since these
// come from the movements themselves and the save may have added one; account reasons come from
// caucc, which a save does not touch.
void RegistraMovimento::aggiorna_dopo_scrittura() {
    switch (scheda()) {
        case Scheda::Conto:
        case Scheda::Bancomat:
            w_.vista().sel_mover();
            w_.vista().totali_cc();
            break;
        case Scheda::Carta:
            w_.vista().sel_mover();
            loadcau_cards();
            w_.vista().totali_cc();
            break;
        case Scheda::Cassa:
            w_.vista().sel_mover();
            w_.vista().totale_cassa();
            loadcau_cassa();
            break;
    }
}

void RegistraMovimento::salva() {
    if (!controlla(false)) return;
    if (!salvamov(false)) return;
    aggiorna_dopo_scrittura();
    // A cash save keeps the dates proposed to the next entry.
    if (scheda() != Scheda::Cassa) fine_pulsante();
}

// Posts the movement: the dialog collects the ledger entry, then the entry and the marked movement
// are written in one call to registra_saldaconto. The checks come first because the dialog is
// given the amount as controlla rewrote it.
void RegistraMovimento::saldaconto() {
    if (!controlla(true)) return;
    gridfut dialog({pnl_datareg->date(), importo->text(), prelievo() ? data::kWithdrawal : data::kDeposit},
                   w_.periodo(), &w_);
    dialog.exec();
    // The dialog's holder is the current one now: the cash tab names whose cash it lists.
    if (scheda() == Scheda::Cassa)
        if (const int shown = w_.cassa().Tit_cassa->findData(stato().tit_corrente); shown >= 0)
            w_.cassa().Tit_cassa->setCurrentIndex(shown);
    if (dialog.esito_fut == 1) {
        bool scomparso = false;
        try {
            // The movement is written from inside the ledger's write. The callback returns
            // nothing, so a movement that is gone is reported by an exception, which also keeps
            // the refresh below from running. scomparso tells the handler to show the message for
            // a missing movement rather than a write error.
            registra_saldaconto(tabelle().db_homebil, dialog.scrittura(), [this, &scomparso] {
                if (scrivi(true)) return;
                scomparso = true;
                throw dbase::DbError(QStringLiteral("movimento scomparso"));
            });
            aggiorna_dopo_scrittura();
        } catch (const dbase::DbError& error) {
            if (scomparso)
                movimento_scomparso();
            else
                errore_scrittura(error.message());
        }
    }
    // Reached after a cancelled dialog and after a failed write too, so the dates typed are
    // proposed again in each case.
    fine_pulsante();
}

// Deletes the movement being edited after a confirmation. A new entry has no record yet, so there
// is nothing to delete. A refusal at the question leaves the entry open.
void RegistraMovimento::elimina() {
    if (w_.tipo_mov == TipoMov::Nuovo) return;
    const Scheda tab = scheda();
    const QString title = tab == Scheda::Carta   ? QStringLiteral("Operazione di Carta di Credito")
                          : tab == Scheda::Cassa ? QStringLiteral("Operazione di Cassa")
                                                 : QStringLiteral("Operazione di Conto Corrente");
    if (msgBox(QStringLiteral("Si vuole eliminare l'operazione selezionata"), msg::YesNo | msg::Question,
               title) != msg::Yes) {
        fine_pulsante();
        return;
    }
    const TableHandles& t = tabelle();
    const auto& db = tab == Scheda::Carta ? t.db_cards : tab == Scheda::Cassa ? t.db_cassa : t.db_t96mov;
    const char* table = tab == Scheda::Carta   ? data::kCardsTable
                        : tab == Scheda::Cassa ? data::kCassaTable
                                               : data::kT96movTable;
    try {
        // A movement already gone is reported, then handled like a deleted one: the journal is
        // read again and the entry closes. A failed write returns instead, and the entry stays
        // open.
        if (!data::deleteMovement(db, table, movimento_)) movimento_scomparso();
    } catch (const dbase::DbError& error) {
        errore_scrittura(error.message());
        return;
    }
    // The old row may now hold another movement or lie past the end, so the selection returns to
    // the first row before the journal is read.
    stato().riga_sel = 1;
    if (tab == Scheda::Cassa) {
        w_.vista().totale_cassa();
        w_.vista().sel_mover();
    } else {
        w_.vista().sel_mover();
        w_.vista().totali_cc();
    }
    annulla();
    fine_pulsante();
}

// Works in two steps: with an entry open it closes the entry and forgets its record; with none
// open it closes the journal. The tabs are unlocked either way.
void RegistraMovimento::annulla() {
    if (w_.modo_mov != ModoMov::Nessuno) {
        w_.modo_mov = ModoMov::Nessuno;
        movimento_ = 0;
        w_.tipo_mov = TipoMov::Nuovo;
        w_.show_pan_mov();
    } else {
        w_.chiudi_giornale();
    }
    w_.SSTab1->setEnabled(true);
}

// Sets only the panels; the proposed dates kept in the window, which reimposta reads, are not
// assigned here.
void RegistraMovimento::giornale_aperto(const QDate& adata) {
    pnl_datareg->setDate(adata);
    pnl_dataval->setDate(adata);
}

// Keeps the panel's dates in the window, where reimposta finds them for the next entry: several
// movements of the same day need the date typed once.
void RegistraMovimento::fine_pulsante() {
    // A panel without a date never empties the dates proposed to the next entry.
    if (pnl_datareg->date().isValid()) w_.ultima_datareg = pnl_datareg->date();
    if (pnl_dataval->date().isValid()) w_.ultima_dataval = pnl_dataval->date();
    if (scheda() == Scheda::Conto || scheda() == Scheda::Bancomat) w_.vista().ChkValuta->show();
}

void RegistraMovimento::cancella_segno() {
    if (msgBox(QStringLiteral("Si vuole eliminare il rif. contabile del movimento"),
               msg::YesNo | msg::Question, QStringLiteral(" Attenzione : Operazioni di Banca")) != msg::Yes)
        return;
    SharedState& s = stato();
    // Taken before the journal is emptied, because the grid's current index does not outlast its
    // rows.
    const int row = w_.vista().Gridmover->currentIndex().row();
    s.riga_sel = row + 1;
    if (const data::Record record = w_.vista().giornale()->movimento(row)) {
        try {
            if (!data::clearPostedMark(tabelle().db_t96mov, record)) movimento_scomparso();
        } catch (const dbase::DbError& error) {
            errore_scrittura(error.message());
            return;
        }
    }
    w_.vista().giornale()->svuota();
    w_.vista().Gridmover->setFocus();
    // The row above the cleared movement comes to the top.
    const int top = std::max(1, s.riga_sel - 1);
    w_.vista().sel_mover();
    s.riga_sel = top;
    w_.vista().Gridmover->scrollTo(w_.vista().giornale()->index(top - 1, 0),
                                   QAbstractItemView::PositionAtTop);
}

void RegistraMovimento::errore_scrittura(const QString& message) {
    effetto_sonoro(QStringLiteral("Soundba"));
    msgBox(QStringList{message, QStringLiteral("Nulla è stato registrato.")}, msg::Critical, kAttenzione);
}

void RegistraMovimento::movimento_scomparso() {
    effetto_sonoro(kMsgInfo);
    msgBox(QString::fromUtf8("Il movimento scelto non è più in archivio: nulla è stato registrato."),
           msg::Information, kAttenzione);
    // The journal on screen still lists the missing movement, so it is read again.
    w_.vista().sel_mover();
}

// Handles hints, help, the Delete key and field colours for the panel, its fields and the grid. It
// returns true only for a help click that was taken and for Delete on the grid; other events go on
// to their widget.
bool RegistraMovimento::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Leave)
        for (QPushButton* button : mov)
            if (watched == button) w_.vista().ipertemov->hide();
    if (type == QEvent::Enter || type == QEvent::MouseMove)
        for (int i = 0; i < 4; ++i)
            if (watched == mov[size_t(i)]) {
                // False lets the button handle the event itself, so its own hover drawing still
                // works.
                mostra_suggerimento(i);
                return false;
            }
    if (watched == w_.vista().Pan_mov) {
        if (type == QEvent::MouseMove) {
            w_.vista().ipertemov->hide();
            puntatore_aiuto(w_.vista().Pan_mov);
        }
        if (type == QEvent::MouseButtonPress) {
            // With no entry open the mode is none of the first two, so the cash context is used.
            const int context = w_.modo_mov == ModoMov::Conto   ? kHelpConto
                                : w_.modo_mov == ModoMov::Carta ? kHelpCarta
                                                                : kHelpCassa;
            if (aiuto_controllo(static_cast<QMouseEvent*>(event)->button(), context)) return true;
        }
    }
    if (watched == w_.vista().Gridmover && type == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        // The key is consumed on any column, even where Gridmover_KeyDown does nothing with it.
        Gridmover_KeyDown(Qt::Key_Delete);
        return true;
    }
    if (type == QEvent::FocusOut)
        for (QWidget* box :
             {static_cast<QWidget*>(importo), static_cast<QWidget*>(estremi), static_cast<QWidget*>(spese)})
            if (watched == box) box->setPalette(QPalette());
    // The combo has the focus and hands its box the focus events by a direct call no filter sees.
    if (type == QEvent::FocusOut && (watched == Cau_mov || watched == Cau_mov->lineEdit()))
        Cau_mov->setPalette(QPalette());
    // A left click empties the amount, reference or notes box so that a new value can be typed at
    // once; the fee box keeps its text. The event still reaches the box, which places the cursor.
    if (type == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        for (QLineEdit* box : {importo, estremi, NoText})
            if (watched == box) box->clear();
    return QObject::eventFilter(watched, event);
}

}  // namespace vestaro
