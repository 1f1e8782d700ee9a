/*
 * Keeps an account's dated conditions: interest rates in one table, days to the value date in
 * another, with a separate list of the reasons used for the latter. The free functions read and
 * write the tables, and the panel calls them from its buttons and grid. Choosing a table sets
 * tab_condiz and loads righe_ and the grid; a click on a row or "Nuovo" then opens the editor,
 * whose save or deletion reloads the grid. Everything rests on a few shared values: conto_ is the
 * account listed, modo() is 1 for a new row and 2 for a rewrite, and scelto_ is the record being
 * rewritten. condiz_aperta blocks a change of table while it is 1. Contratto_cmd_Click is the way
 * in: it needs an account chosen, and creates the panel at its first use.
 */
#include "flows/condizioni.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/cp1252_validator.h"
#include "app/date_picker.h"
#include "app/db_utils.h"
#include "app/errori.h"
#include "app/families/aiuto_contestuale.h"
#include "app/nomi.h"
#include "app/pictures.h"
#include "app/shared_state.h"
#include "app/sound_effects.h"
#include "app/suggerimento.h"
#include "app/table_handles.h"
#include "data/flows_tables.h"
#include "data/record_at.h"
#include "flows/assegni.h"
#include "flows/pagina_conto.h"
#include "flows/vista_giornale.h"
#include "platform/dbase/db_error.h"
#include "platform/dbase/dynaset.h"
#include "platform/dbase/transaction.h"
#include "platform/runtime/basic.h"
#include "platform/runtime/clock.h"
#include "platform/ui/messages.h"

namespace vestaro {

using dbase::Dynaset;

namespace {

constexpr int kHelpContext = 34;
// This is both the grid's row count and the limit given to the reading, so a row of righe_ always
// has a grid row to go into.
constexpr int kGridRows = 499;  // under the heading row
constexpr int kCausaleLength = 30;
const QColor kEditorColour(192, 192, 192);
// Room a grid cell or a box keeps around its text, in pixels.
constexpr int kCellPadding = 12;
// The reason box holds this many average characters in sight; longer reasons scroll.
constexpr int kCausaleInVista = 20;

// The width of the widest date the grid shows ("Medium Date": the month's abbreviation varies).
int larghezza_date(const QFontMetrics& fm) {
    int widest = 0;
    // The 28th exists in every month, so all twelve dates are valid, and the longest abbreviation
    // in the current font decides the width.
    for (int month = 1; month <= 12; ++month)
        widest = std::max(widest, fm.horizontalAdvance(
                                      basic::Format(QDate(2000, month, 28), QStringLiteral("Medium Date"))));
    return widest;
}

// The choice must agree with Condizioni::db(), which picks the database handle by the same test; a
// name from one and a handle from the other would not match.
const char* tableName(TabellaCondizioni t) {
    return tabella_tassi(t) ? data::kOpen1Table : data::kOpen2Table;
}

QString titolo(TabellaCondizioni t) {
    switch (t) {
        case TabellaCondizioni::TassiCredito:
            return QStringLiteral("Tassi a Credito");
        case TabellaCondizioni::TassiDebito:
            return QStringLiteral("Tassi a Debito");
        case TabellaCondizioni::ValutaVersamenti:
            return QStringLiteral("Valuta su Versamenti");
        case TabellaCondizioni::ValutaPrelievi:
            break;
    }
    // ValutaPrelievi leaves the switch to end here, so the function returns a text on every path.
    return QStringLiteral("Valuta su Prelievi");
}

// Headings and the sample texts that size the columns.
QVector<std::pair<QString, QString>> colonne(TabellaCondizioni t) {
    // The order of the columns is a contract with carica_griglia, which fills the cells by
    // position: date first, then the values in the order listed below.
    const std::pair<QString, QString> date{QStringLiteral("Dalla data"), QStringLiteral("01/01/2000")};
    switch (t) {
        case TabellaCondizioni::TassiCredito:
            return {date,
                    {QStringLiteral("Giacenza"), QStringLiteral("1234567890")},
                    {QStringLiteral("Tasso"), QStringLiteral("123456")},
                    {QStringLiteral("Rit.%"), QStringLiteral("12345")}};
        case TabellaCondizioni::TassiDebito:
            return {date,
                    {QStringLiteral("Fido"), QStringLiteral("1234567890")},
                    {QStringLiteral("Tasso"), QStringLiteral("123456")}};
        case TabellaCondizioni::ValutaVersamenti:
        case TabellaCondizioni::ValutaPrelievi:
            break;
    }
    // Both value-date tables share one layout, with the days before the reason.
    return {date,
            {QStringLiteral("gg"), QStringLiteral("123")},
            {QStringLiteral("Causale"), QStringLiteral("12345678901234567")}};
}

// A field without a value gives an empty text, so the grid and the editor can tell a missing rate
// from a rate of zero.
QString percento(const QVariant& value) {
    return value.isValid() ? basic::Format(value, QStringLiteral("##.#0")) : QString();
}

// Starts from the field's own palette, so the other colours stay. Both roles are set because line
// edits take their background from Base, while combo boxes may be drawn with Button.
void colore(QWidget* field, const QColor& colour) {
    QPalette colours = field->palette();
    colours.setColor(QPalette::Base, colour);
    colours.setColor(QPalette::Button, colour);
    field->setPalette(colours);
}

// The leading number of a text: digits with at most one decimal point.
std::optional<double> numero_iniziale(const QString& text) {
    // The pattern is tied to the start only, so what follows the number is ignored: "12.5 abc"
    // gives 12.5 and ".5" gives 0.5. A sign is not accepted, so "-3" gives no number.
    static const QRegularExpression number(QStringLiteral("^\\s*([0-9]+(\\.[0-9]*)?|\\.[0-9]+)"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch()) return std::nullopt;
    return match.captured(1).toDouble();
}

// The record of a condition table made current; null when it is no longer there.
std::unique_ptr<Dynaset> al_record(const data::Db& db, const char* table, data::Record record) {
    return data::recordAt(db, table, record);
}

// The one path for adding and rewriting: record 0 adds a row, any other value rewrites that row.
// The write callback only sets fields; opening, edit state and update stay here. Returns the
// written row's record, or 0 when the row to rewrite is no longer there.
template <typename Write>
data::Record scrivi(const data::Db& db, const char* table, data::Record record, Write write) {
    std::unique_ptr<Dynaset> rs;
    if (record == 0) {
        rs = Dynaset::open(db, QLatin1String(table));
        rs->addNew();
    } else {
        rs = al_record(db, table, record);
        // Leaves before the callback runs, so nothing is written for a row that has gone.
        if (!rs) return 0;
        rs->edit();
    }
    write(*rs);
    rs->update();
    // A new row has no record number until the update is done, so it is asked for only now; a
    // rewritten row keeps the one it had.
    return record == 0 ? rs->lastModified() : record;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Texts and tables

std::optional<double> leggi_tasso(const QString& text) {
    // Only the first comma becomes a decimal point: "3,25" is read as 3.25, while "3,2,5" becomes
    // "3.2,5" and is read as 3.2.
    QString rate = text;
    if (const qsizetype comma = rate.indexOf(QLatin1Char(',')); comma >= 0) rate[comma] = QLatin1Char('.');
    return numero_iniziale(rate);
}

// Unlike a rate, the whole text must fit: digits and dots, with blanks allowed around them. The
// dots are thousands marks and are dropped, so "1.500.000" gives 1500000. A comma or a sign makes
// the text refused rather than cut short.
std::optional<double> leggi_soglia(const QString& text) {
    static const QRegularExpression lire(QStringLiteral("^\\s*[0-9][0-9.]*\\s*$"));
    if (!lire.match(text).hasMatch()) return std::nullopt;
    QString digits = text.trimmed();
    digits.remove(QLatin1Char('.'));
    return digits.toDouble();
}

// The letters follow the order of the enumeration, which counts from 1: TassiDebito is 2 and takes
// entry 1, "d". The value must be one of the four tables, since there is no check on the index.
// The same letters mark the kind of a reason in caucc.
QString tipo_condizione(TabellaCondizioni tabella) {
    static const char* const kCodes[] = {"c", "d", "v", "p"};
    return QString::fromLatin1(kCodes[int(tabella) - 1]);
}

// This test decides the table, the handle, the columns and the editor's frame. Whatever is not one
// of the two rate tables is treated as value days, so callers first make sure that a table is
// chosen.
bool tabella_tassi(TabellaCondizioni tabella) {
    return tabella == TabellaCondizioni::TassiCredito || tabella == TabellaCondizioni::TassiDebito;
}

QVector<RigaCondizione> leggi_condizioni_conto(const data::Db& db, TabellaCondizioni tabella,
                                               const QString& conto, const QDate& adata, int righe) {
    // datevalue on both sides compares whole days, so a condition dated on adata itself is
    // included whatever its time of day. The newest condition comes first.
    const QString query = QStringLiteral(
                              "select * from %1 where tipo = ? and conto = ? and datevalue([data]) <= "
                              "datevalue(?) order by data desc")
                              .arg(QLatin1String(tableName(tabella)));
    auto rs = Dynaset::open(db, query, {tipo_condizione(tabella), conto, adata});
    QVector<RigaCondizione> out;
    const bool rates = tabella_tassi(tabella);
    // When there are more rows than righe the oldest are left out, because the order is
    // descending.
    for (; !rs->eof() && out.size() < righe; rs->moveNext()) {
        RigaCondizione row;
        // The bookmark is what later finds this row again for a rewrite or a deletion.
        row.record = rs->bookmark();
        row.data = rs->value(QStringLiteral("data")).toDate();
        if (rates) {
            row.massimo = rs->value(data::kOpen1Massimo).toDouble();
            // Rates, withholding and days stay variants so that an empty field remains distinct
            // from zero until it is shown; the threshold is turned into a plain number at once.
            row.tasso = rs->value(data::kOpen1Tasso);
            row.riten = rs->value(data::kOpen1Riten);
        } else {
            row.causale = rs->value(data::kOpen2Causale).toString();
            row.giorni = rs->value(data::kOpen2Giorni);
        }
        out.append(row);
    }
    return out;
}

data::Record salva_tasso(const data::Db& open1, TabellaCondizioni tabella, data::Record record,
                         const Tasso& t) {
    const bool credit = tabella == TabellaCondizioni::TassiCredito;
    return scrivi(open1, data::kOpen1Table, record, [&](Dynaset& rs) {
        rs.setValue(QStringLiteral("conto"), t.conto);
        rs.setValue(QStringLiteral("tipo"), tipo_condizione(tabella));
        rs.setValue(QStringLiteral("data"), t.data);
        rs.setValue(QStringLiteral("massimo"), t.massimo);
        rs.setValue(QStringLiteral("tasso"), t.tasso);
        // Withholding belongs to credit rates only. Rewriting a debit rate leaves the field as it
        // was in the table.
        if (credit) rs.setValue(QStringLiteral("riten"), t.riten);
    });
}

data::Record salva_valuta(const data::Db& open2, const data::Db& caucc, TabellaCondizioni tabella,
                          data::Record record, const Valuta& v) {
    const QString kind = tipo_condizione(tabella);
    // The condition and its reason are written as one unit: an error in the second write leaves
    // before the commit, as does the return below for a row that has gone.
    dbase::Transaction transaction;
    const data::Record saved = scrivi(open2, data::kOpen2Table, record, [&](Dynaset& rs) {
        rs.setValue(QStringLiteral("conto"), v.conto);
        rs.setValue(QStringLiteral("tipo"), kind);
        rs.setValue(QStringLiteral("data"), v.data);
        rs.setValue(QStringLiteral("causale"), v.causale);
        rs.setValue(QStringLiteral("giorni"), v.giorni);
    });
    if (saved == 0) return 0;
    // Text compares ignore case: a reason differing only in case is already listed.
    auto known = Dynaset::open(caucc, QStringLiteral("select * from caucc where tipoc = ? and causale = ?"),
                               {kind, v.causale});
    // The search includes the kind, so the same reason may stand once in the list for deposits and
    // once in the list for withdrawals.
    if (known->eof()) {
        auto all = Dynaset::open(caucc, QLatin1String(data::kCauccTable));
        all->addNew();
        all->setValue(QStringLiteral("causale"), v.causale);
        all->setValue(QStringLiteral("tipoc"), kind);
        all->update();
    }
    transaction.commit();
    return saved;
}

QStringList causali(const data::Db& caucc, const QString& tipoc) {
    QStringList out;
    auto rs = Dynaset::open(
        caucc, QStringLiteral("select distinct causale from caucc where tipoc = ? order by causale"),
        {tipoc});
    // The query has a single column, read by position. Empty reasons are left out of the list
    // offered to the user.
    for (; !rs->eof(); rs->moveNext())
        if (const QString reason = rs->value(0).toString(); !reason.isEmpty()) out << reason;
    return out;
}

// Works on the list of reasons alone: conditions already saved carry the reason as their own text
// and keep it. Returns false when the reason is not listed for this kind.
bool elimina_causale(const data::Db& caucc, const QString& tipoc, const QString& causale) {
    auto rs = Dynaset::open(caucc, QStringLiteral("select * from caucc where tipoc = ? and causale = ?"),
                            {tipoc, causale});
    if (rs->eof()) return false;
    rs->deleteRecord();
    return true;
}

// Returns false when the row has already gone, which is not treated as an error.
bool elimina_condizione(const data::Db& db, TabellaCondizioni tabella, data::Record record) {
    const auto rs = al_record(db, tableName(tabella), record);
    if (!rs) return false;
    rs->deleteRecord();
    return true;
}

// ---------------------------------------------------------------------------------------------
// The panel

Condizioni::Condizioni(assegni& window, QWidget* parent) : QWidget(parent), window_(window) {
    setObjectName(QStringLiteral("Condizioni"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    auto* strip = new QFrame(this);
    strip->setObjectName(QStringLiteral("SSPanel1"));
    strip->setFrameShape(QFrame::Panel);
    // Without mouse tracking a widget reports moves only while a button is held down, and
    // eventFilter could not hide the hints as the pointer passes.
    strip->setMouseTracking(true);
    strip->installEventFilter(this);
    auto* row = new QHBoxLayout(strip);
    // The position is the index given to Funz_con_Click: 0 to 3 are the tables in the order of the
    // enumeration, 4 is the manual page and 5 closes the panel. Moving a caption changes what its
    // button does.
    static const char* const kToolbar[] = {"Credito", "Debito", "Versamenti", "Prelievi", "?", "Fine"};
    for (int i = 0; i < 6; ++i) {
        auto* button = new QPushButton(QString::fromUtf8(kToolbar[i]), strip);
        button->setObjectName(QStringLiteral("Funz_con_%1").arg(i));
        button->installEventFilter(this);
        connect(button, &QPushButton::clicked, this, [this, i] { Funz_con_Click(i); });
        row->addWidget(button);
        Funz_con[size_t(i)] = button;
    }
    Tit_Condiz = new QLabel(strip);
    Tit_Condiz->setObjectName(QStringLiteral("Tit_Condiz"));
    row->addWidget(Tit_Condiz, 1);
    ipertescon = etichetta_suggerimento(QStringLiteral("ipertescon"), this);
    column->addWidget(strip);

    auto* body = new QWidget(this);
    auto* stack = new QGridLayout(body);
    stack->setContentsMargins(0, 0, 0, 0);
    Image_condiz = new QLabel(body);
    Image_condiz->setObjectName(QStringLiteral("Image_condiz"));
    Image_condiz->setMouseTracking(true);
    Image_condiz->installEventFilter(this);
    // The picture covers all three rows of the only column. Grid, editor and buttons go into rows
    // 0, 1 and 2 of the same column and, being created later, are drawn over it.
    stack->addWidget(Image_condiz, 0, 0, 3, 1);

    Pan_Grid_Condiz = new QFrame(body);
    Pan_Grid_Condiz->setObjectName(QStringLiteral("Pan_Grid_Condiz"));
    Pan_Grid_Condiz->setMouseTracking(true);
    Pan_Grid_Condiz->installEventFilter(this);
    auto* gridBox = new QVBoxLayout(Pan_Grid_Condiz);
    // Four columns are the widest case, the credit rates; apri_tabella sets the real number for
    // each table.
    Grid1 = new QTableWidget(kGridRows, 4, Pan_Grid_Condiz);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid1->verticalHeader()->hide();
    // A text longer than its cell ends in "..." on its one line, never broken at its hyphens.
    Grid1->setWordWrap(false);
    // The rates' grid height (2460 twips): the picture beside it is shorter.
    Grid1->setMinimumHeight(2460 / 15);
    // A table view receives its mouse events on the viewport, so tracking and the filter go there
    // and not on the table itself.
    Grid1->viewport()->setMouseTracking(true);
    Grid1->viewport()->installEventFilter(this);
    // The signal counts rows from 0, while Grid1_Click and riga_sel count from 1: a click on the
    // first row arrives as 1.
    connect(Grid1, &QTableWidget::cellClicked, this, [this](int r, int c) { Grid1_Click(r + 1, c); });
    gridBox->addWidget(Grid1);
    Pan_Grid_Condiz->hide();
    stack->addWidget(Pan_Grid_Condiz, 0, 0);

    auto* editor = new QWidget(body);
    auto* editorRow = new QHBoxLayout(editor);
    Label7 = new QLabel(QStringLiteral("Dalla data"), editor);
    Label7->setObjectName(QStringLiteral("Label7"));
    pnl_datada = new DatePanel(editor);
    pnl_datada->setObjectName(QStringLiteral("pnl_datada"));
    pnl_datada->setFrameShape(QFrame::Panel);
    pnl_datada->setFrameShadow(QFrame::Sunken);
    pnl_datada->setAlignment(Qt::AlignCenter);
    // As wide as the widest date it shows, whatever the date.
    pnl_datada->setMinimumWidth(larghezza_date(pnl_datada->fontMetrics()) + kCellPadding +
                                2 * pnl_datada->frameWidth());
    editorRow->addWidget(Label7);
    editorRow->addWidget(pnl_datada);

    Fram_Tassi = new QGroupBox(QStringLiteral(" Tasso Applicato "), editor);
    Fram_Tassi->setObjectName(QStringLiteral("Fram_Tassi"));
    auto* rates = new QGridLayout(Fram_Tassi);
    // The number boxes are made alike, and each is watched by the filter.
    const auto box = [this](QWidget* parent, const QString& name, int length) {
        auto* edit = new QLineEdit(parent);
        edit->setObjectName(name);
        edit->setMaxLength(length);
        edit->setAlignment(Qt::AlignRight);
        colore(edit, kEditorColour);
        edit->installEventFilter(this);
        return edit;
    };
    max = box(Fram_Tassi, QStringLiteral("max"), 15);
    tasso = box(Fram_Tassi, QStringLiteral("tasso"), 8);
    riten = box(Fram_Tassi, QStringLiteral("riten"), 8);
    Label10 = new QLabel(QStringLiteral("Ritenuta %"), Fram_Tassi);
    Label10->setObjectName(QStringLiteral("Label10"));
    rates->addWidget(new QLabel(QStringLiteral("Giacenza/Fido"), Fram_Tassi), 0, 0);
    rates->addWidget(new QLabel(QStringLiteral("Tasso %"), Fram_Tassi), 0, 1);
    rates->addWidget(Label10, 0, 2);
    rates->addWidget(max, 1, 0);
    rates->addWidget(tasso, 1, 1);
    rates->addWidget(riten, 1, 2);
    Fram_Tassi->hide();
    editorRow->addWidget(Fram_Tassi);

    Fram_Valuta = new QGroupBox(QStringLiteral(" Giorni su Valuta "), editor);
    Fram_Valuta->setObjectName(QStringLiteral("Fram_Valuta"));
    auto* days = new QGridLayout(Fram_Valuta);
    Causale = new QComboBox(Fram_Valuta);
    Causale->setObjectName(QStringLiteral("Causale"));
    Causale->setEditable(true);
    // Text typed and confirmed with Enter does not join the list by itself; the list shows only
    // what carica_causali reads from the table.
    Causale->setInsertPolicy(QComboBox::NoInsert);
    Causale->lineEdit()->setMaxLength(kCausaleLength);
    Causale->lineEdit()->setValidator(new ValidatoreCp1252(Causale));
    // Keys and focus changes can be delivered to the combo box or to the line edit inside it, so
    // both are watched.
    Causale->installEventFilter(this);
    Causale->lineEdit()->installEventFilter(this);
    colore(Causale, kEditorColour);
    // Wide enough for the reasons in use, whatever room the row leaves.
    Causale->setMinimumContentsLength(kCausaleInVista);
    Causale->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    giorni = box(Fram_Valuta, QStringLiteral("giorni"), 5);
    days->addWidget(new QLabel(QStringLiteral("causale"), Fram_Valuta), 0, 0);
    days->addWidget(new QLabel(QStringLiteral("giorni"), Fram_Valuta), 0, 1);
    days->addWidget(Causale, 1, 0);
    days->addWidget(giorni, 1, 1);
    Fram_Valuta->hide();
    editorRow->addWidget(Fram_Valuta);
    editorRow->addStretch();
    // The date and its label lie outside the two frames, so they are hidden and shown separately
    // by chiudi_editor and apri_editor.
    Label7->hide();
    pnl_datada->hide();
    stack->addWidget(editor, 1, 0);

    auto* buttons = new QWidget(body);
    auto* buttonRow = new QHBoxLayout(buttons);
    // The position is the index given to reg_Click. The first three belong to the open editor, the
    // last two to the grid without it, which is why "Annulla" appears twice.
    static const char* const kEditing[] = {"Registra", "Cancella", "Annulla", "Nuovo", "Annulla"};
    for (int i = 0; i < 5; ++i) {
        auto* button = new QPushButton(QString::fromUtf8(kEditing[i]), buttons);
        button->setObjectName(QStringLiteral("reg_%1").arg(i));
        button->installEventFilter(this);
        // Hidden explicitly, since reg_Click relies on isHidden to ignore a button that is not on
        // offer.
        button->hide();
        connect(button, &QPushButton::clicked, this, [this, i] { reg_Click(i); });
        buttonRow->addWidget(button);
        reg[size_t(i)] = button;
    }
    ipertereg = etichetta_suggerimento(QStringLiteral("ipertereg"), this);
    buttonRow->addStretch();
    stack->addWidget(buttons, 2, 0);
    column->addWidget(body, 1);
}

Condizioni::~Condizioni() {
    // The filtered widgets go with QWidget's destructor, after this object's own part.
    for (QObject* filtered : findChildren<QObject*>()) filtered->removeEventFilter(this);
}

// Follows the table chosen last, so tab_condiz must be set before rows are read or written.
const data::Db& Condizioni::db() const {
    const TableHandles& t = tabelle();
    return tabella_tassi(TabellaCondizioni(tab_condiz)) ? t.db_open1 : t.db_open2;
}

void Condizioni::Funz_con_Click(int index) {
    if (index >= 0 && index < 4) {
        // The call changes nothing while condiz_aperta is 1: the table already open stays.
        apri_tabella(index);
        reg[3]->show();
        reg[4]->show();
    } else if (index == 4) {
        apri_pagina_manuale(kHelpContext);
    } else if (index == 5) {
        assegni::setModoLavoro(ModoLavoro::Semplice);
        window_.Pan_condiz->hide();
        window_.setAltezzaTab(assegni::kTabDetails);
        // Lets a table be chosen at once when the panel is opened again. The grid and tab_condiz
        // keep their state meanwhile.
        condiz_aperta = 0;
        // The view that was there comes back, usable: the journal, or the account registry with its
        // buttons.
        window_.SSTab1->setEnabled(true);
        // giornale_ was noted when the panel was opened, because by now the journal is hidden and
        // its state can no longer be read.
        if (giornale_) {
            window_.Movim_cmd_Click();
        } else {
            window_.mostra_apricc(true);
        }
    }
}

// Notes the view to return to at "Fine", then brings the grid up to date, since the account may
// have changed while the panel was closed.
void Condizioni::apri_pannello(bool giornale) {
    giornale_ = giornale;
    conto_cambiato();
}

void Condizioni::conto_cambiato() {
    // There is nothing to refresh before the first table is chosen, nor while the rows listed are
    // still those of the account in the box.
    if (tab_condiz == 0 || conto_ == window_.conto().numerocc->currentText()) return;
    // The editor rewrites rows of the account listed: another account closes it, as another table does.
    chiudi_editor();
    // isHidden tells whether the grid itself was closed, even while the panel around it is not on
    // screen, as when this runs from apri_pannello. A closed grid just forgets its rows;
    // apri_tabella reads them anew.
    if (Pan_Grid_Condiz->isHidden()) {
        righe_.clear();
        Grid1->clearContents();
        conto_.clear();
        return;
    }
    reg[3]->show();
    reg[4]->show();
    // The old position refers to the previous account's list, so the new one starts from the top.
    riga_sel = 1;
    carica_griglia();
}

void Condizioni::apri_tabella(int index) {
    // The flag stays 1 until a save, a deletion, either "Annulla" or "Fine" sets it back to 0;
    // until then the other table buttons have no effect.
    if (condiz_aperta == 1) return;
    condiz_aperta = 1;
    // The editor saves only into the table it was opened for: another table closes it.
    chiudi_editor();
    // Buttons count from 0 and tables from 1, with 0 kept for no table chosen: "Versamenti" is
    // button 2 and gives table 3. It is set before the title, columns and rows, which all depend
    // on it.
    tab_condiz = index + 1;
    Tit_Condiz->setText(titolo(tabella()));
    const auto headings = colonne(tabella());
    Grid1->clearContents();
    // The number of columns comes before the labels, because labels are given only to columns that
    // exist.
    Grid1->setColumnCount(int(headings.size()));
    QStringList labels;
    for (int c = 0; c < headings.size(); ++c) {
        labels << headings[c].first;
        // The sample sizes the column, but never below its heading nor, for the dates, below the
        // widest date it shows.
        const QFontMetrics fm = Grid1->fontMetrics();
        int widest = std::max(fm.horizontalAdvance(headings[c].second),
                              Grid1->horizontalHeader()->fontMetrics().horizontalAdvance(headings[c].first));
        if (c == 0) widest = std::max(widest, larghezza_date(fm));
        Grid1->setColumnWidth(c, widest + kCellPadding);
    }
    Grid1->setHorizontalHeaderLabels(labels);
    if (!tabella_tassi(tabella())) carica_causali();
    riga_sel = 1;
    carica_griglia();
    Pan_Grid_Condiz->show();
    // The window measures its panels again for what now shows.
    window_.Form_Resize();
}

void Condizioni::carica_causali() {
    Causale->clear();
    try {
        Causale->addItems(causali(tabelle().db_caucc, tipo_condizione(tabella())));
    } catch (const dbase::DbError& error) {
        avvisa_errore(error);
    }
    // Filling an empty combo box selects its first entry. Clearing the choice keeps that reason
    // from being proposed, and saved, without the user having picked it.
    Causale->setCurrentIndex(-1);
}

void Condizioni::carica_griglia() {
    // The account comes from the box and the last day from the end of the window's period, so
    // conditions that start later are not listed.
    const QString conto = window_.conto().numerocc->currentText();
    try {
        righe_ = leggi_condizioni_conto(db(), tabella(), conto, window_.pnl_adata->date(), kGridRows);
    } catch (const dbase::DbError& error) {
        // The grid must not show the conditions of the account chosen before under this one.
        righe_.clear();
        conto_ = conto;
        Grid1->clearContents();
        avvisa_errore(error);
        return;
    }
    // Set together with the rows, so that registra saves under the account really listed and
    // conto_cambiato can notice a different one.
    conto_ = conto;
    Grid1->clearContents();
    const bool rates = tabella_tassi(tabella());
    // Grid row r always shows righe_[r]; Grid1_Click counts on this to find the record behind a
    // cell, so the grid must not be sorted or filtered on its own.
    for (int r = 0; r < righe_.size(); ++r) {
        const RigaCondizione& row = righe_[r];
        QStringList cells{basic::Format(row.data, QStringLiteral("Medium Date"))};
        if (rates) {
            // Cells are added in the order of the headings in colonne. The withholding comes last
            // and only for credit rates, the one table with a fourth column.
            cells << basic::Format(row.massimo, QStringLiteral("###,###,###,###")) << percento(row.tasso);
            if (tabella() == TabellaCondizioni::TassiCredito) cells << percento(row.riten);
        } else {
            cells << (row.giorni.isValid() ? basic::Str(row.giorni.toDouble()).trimmed() : QString())
                  << row.causale;
        }
        for (int c = 0; c < cells.size(); ++c) {
            // The table takes ownership of the item and deletes it at the next clearContents.
            auto* item = new QTableWidgetItem(cells[c]);
            if (rates && c == 1) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Grid1->setItem(r, c, item);
        }
    }
    // "Nuovo" leaves riga_sel at 0, which is no row, hence the range check. Scrolling goes by
    // model index because a row without contents has no item to scroll to.
    if (riga_sel >= 1 && riga_sel <= kGridRows)
        Grid1->scrollTo(Grid1->model()->index(riga_sel - 1, 0), QAbstractItemView::PositionAtTop);
}

// Prepares an empty editor dated today. For a new row it also sets the mode and drops the chosen
// record; for an existing one the caller does this afterwards and fills in the values.
void Condizioni::apri_editor(bool nuovo) {
    for (int i = 0; i < 3; ++i) reg[size_t(i)]->show();
    // A deletion leaves this button disabled, so each opening enables it again.
    reg[1]->setEnabled(true);
    reg[3]->hide();
    reg[4]->hide();
    Label7->show();
    pnl_datada->show();
    pnl_datada->setDate(Clock::today());
    for (QLineEdit* edit : {max, tasso, riten, giorni}) edit->clear();
    const bool rates = tabella_tassi(tabella());
    // The reasons are read again, so that one added by the last save is on offer.
    if (!rates) carica_causali();
    if (nuovo) {
        modo() = 1;
        scelto_ = 0;
    }
    Fram_Tassi->setVisible(rates);
    Fram_Valuta->setVisible(!rates);
    const bool credit = tabella() == TabellaCondizioni::TassiCredito;
    // Shares its frame with the debit rates, which have no withholding.
    riten->setVisible(credit);
    Label10->setVisible(credit);
    window_.Form_Resize();
    if (rates) max->setFocus();
}

// Leaves "Nuovo" and its "Annulla" as they are, for the caller to decide. With scelto_ at 0, a
// deletion has no record to act on.
void Condizioni::chiudi_editor() {
    Label7->hide();
    pnl_datada->hide();
    Fram_Tassi->hide();
    Fram_Valuta->hide();
    for (int i = 0; i < 3; ++i) reg[size_t(i)]->hide();
    scelto_ = 0;
    window_.Form_Resize();
}

void Condizioni::Grid1_Click(int row, int column) {
    if (tab_condiz == 0 || row < 1) return;
    const QTableWidgetItem* cell = Grid1->item(row - 1, column);
    // A blank cell starts a new condition, even inside a filled row, such as a rate without a
    // value. The comparison with righe_ also keeps the index below within the rows read.
    const bool empty = !cell || cell->text().isEmpty() || row > righe_.size();
    riga_sel = row;
    apri_editor(empty);
    if (empty) return;
    // Comes after apri_editor, and together with scelto_ makes the next save a rewrite of this
    // record.
    modo() = 2;
    const RigaCondizione& chosen = righe_[row - 1];
    scelto_ = chosen.record;
    Grid1->selectRow(row - 1);
    pnl_datada->setDate(chosen.data);
    if (tabella_tassi(tabella())) {
        // Taken from the row and not from the cell, whose text is formatted for display.
        max->setText(basic::Str(chosen.massimo).trimmed());
        tasso->setText(percento(chosen.tasso));
        if (tabella() == TabellaCondizioni::TassiCredito) riten->setText(percento(chosen.riten));
    } else {
        // Clearing the choice also empties the text, so it must come before the text is set. The
        // reason is set as text because it may no longer be in the list.
        Causale->setCurrentIndex(-1);
        Causale->setEditText(chosen.causale);
        giorni->setText(chosen.giorni.isValid() ? basic::Str(chosen.giorni.toDouble()).trimmed() : QString());
    }
}

// Call it after the message box has closed: losing the focus puts the grey back through
// eventFilter, and the refusal colour lasts only until the user leaves the field.
void Condizioni::rifiuta(QWidget* field) {
    colore(field, DatePanel::kRefusedColour);
    field->setFocus();
}

// Checks the fields one at a time and stops at the first one refused, with the focus on it.
// Returns true only when a row was written, so the caller can leave the editor untouched on
// failure.
bool Condizioni::registra() {
    const bool rates = tabella_tassi(tabella());
    const bool credit = tabella() == TabellaCondizioni::TassiCredito;
    // The rows are the listed account's, whatever the account box holds now.
    const QString conto = conto_;
    data::Record saved = 0;
    try {
        if (rates) {
            const std::optional<double> threshold = leggi_soglia(max->text());
            if (!threshold) {
                effetto_sonoro(QStringLiteral("MsgInfo"));
                msgBox(
                    QStringLiteral("importo nullo o non numerico"), msg::Information,
                    credit ? QStringLiteral(" inserire la giacenza") : QStringLiteral(" inserire il fido"));
                rifiuta(max);
                return false;
            }
            // Shows the number as it was understood: "1.500.000" becomes 1500000 in the box.
            max->setText(basic::Str(*threshold).trimmed());
            const std::optional<double> rate = leggi_tasso(tasso->text());
            if (!rate || *rate == 0) {
                effetto_sonoro(QStringLiteral("MsgInfo"));
                msgBox(QStringLiteral("tasso nullo"), msg::Information,
                       credit ? QStringLiteral(" inserire il tasso a credito")
                              : QStringLiteral(" inserire il tasso a debito"));
                rifiuta(tasso);
                return false;
            }
            // An empty or unreadable withholding counts as 0 and is not refused. For debit rates
            // the value is not written at all.
            const Tasso row{conto, pnl_datada->date(), *threshold, *rate,
                            leggi_tasso(riten->text()).value_or(0)};
            // Only mode 2 passes a record on; in mode 1 the 0 makes salva_tasso add a row.
            saved = salva_tasso(db(), tabella(), modo() == 2 ? scelto_ : 0, row);
        } else {
            if (nome_nullo(Causale->currentText())) {
                effetto_sonoro(QStringLiteral("MsgInfo"));
                msgBox(QStringLiteral("Causale nulla o caratteri nulli iniziali"), msg::Information,
                       tabella() == TabellaCondizioni::ValutaVersamenti
                           ? QStringLiteral(" valuta su versamenti")
                           : QStringLiteral(" valuta su prelievi"));
                rifiuta(Causale);
                return false;
            }
            const Valuta row{conto, pnl_datada->date(), Causale->currentText(), basic::Val(giorni->text())};
            saved = salva_valuta(db(), tabelle().db_caucc, tabella(), modo() == 2 ? scelto_ : 0, row);
        }
    } catch (const dbase::DbError& error) {
        effetto_sonoro(QStringLiteral("Soundba"));
        msgBox(QStringList{error.message(), QStringLiteral("La condizione non è stata registrata.")},
               msg::Critical, QStringLiteral(" ") + titolo(tabella()));
        return false;
    }
    // No error was raised, but the row to rewrite had been removed in the meantime.
    if (saved == 0) {
        effetto_sonoro(QStringLiteral("Soundba"));
        msgBox(QStringLiteral("La condizione scelta non esiste più: non è stata registrata."), msg::Critical,
               QStringLiteral(" ") + titolo(tabella()));
        return false;
    }
    return true;
}

void Condizioni::reg_Click(int index) {
    // A hidden button does nothing, whatever calls this method.
    if (index < 0 || index > 4 || reg[size_t(index)]->isHidden()) return;
    // NoUpdate moves the current cell to the top without selecting it; the selection is then
    // cleared separately.
    Grid1->setCurrentCell(0, 0, QItemSelectionModel::NoUpdate);
    Grid1->clearSelection();
    switch (index) {
        case 0: {
            // After a refused or failed save, mode, record and values are unchanged, so the user
            // can correct them and try again.
            if (tab_condiz == 0 || !registra()) return;
            // A new row brings the list back to the top; a rewrite stays where it was, so after
            // changing row 7 the grid still opens at row 7.
            riga_sel = modo() == 1 ? 1 : std::max(1, riga_sel);
            carica_griglia();
            // The editor stays open with its values: a further save adds a new row.
            modo() = 1;
            scelto_ = 0;
            // Another table may now be chosen although the editor is still open; apri_tabella
            // closes it first.
            condiz_aperta = 0;
            return;
        }
        case 1: {
            // Only a row chosen in the grid is deleted, never one chosen before a "Nuovo".
            if (tab_condiz == 0 || modo() != 2 || scelto_ == 0) return;
            if (msgBox(QStringLiteral("Si vuole eliminare la condizione selezionata"),
                       msg::YesNo + msg::Question,
                       QStringLiteral(" Attenzione : ") + titolo(tabella())) != msg::Yes)
                return;
            try {
                // The result is not needed: if the row had already gone, the reloaded grid shows
                // the same outcome.
                elimina_condizione(db(), tabella(), scelto_);
            } catch (const dbase::DbError& error) {
                effetto_sonoro(QStringLiteral("Soundba"));
                msgBox(error.message(), msg::Critical, QStringLiteral(" ") + titolo(tabella()));
                return;
            }
            riga_sel = 1;
            carica_griglia();
            // The record shown has gone, and its values can only be saved as a new row. The button
            // comes back when the editor is next opened.
            reg[1]->setEnabled(false);
            modo() = 1;
            scelto_ = 0;
            condiz_aperta = 0;
            return;
        }
        // Leaving the editor closes the grid too; the buttons of the grid were already hidden when
        // the editor opened.
        case 2:
            Pan_Grid_Condiz->hide();
            chiudi_editor();
            Tit_Condiz->clear();
            condiz_aperta = 0;
            return;
        case 3:
            if (tab_condiz == 0) return;
            // No grid row stands behind a new condition.
            riga_sel = 0;
            apri_editor(true);
            return;
        case 4:
            // The editor is not open here, so only the grid and its two buttons have to go.
            Pan_Grid_Condiz->hide();
            reg[3]->hide();
            reg[4]->hide();
            condiz_aperta = 0;
            window_.Form_Resize();
            return;
        default:
            return;
    }
}

// In the reason box the Delete key removes the reason from the stored list, after a confirmation,
// and does not erase characters.
void Condizioni::Causale_KeyDown(int key) {
    if (key != Qt::Key_Delete) return;
    if (nome_nullo(Causale->currentText())) {
        effetto_sonoro(QStringLiteral("MsgInfo"));
        msgBox(QStringLiteral("Causale nulla o caratteri nulli iniziali : cancellazione non consentita"),
               msg::Exclamation);
        rifiuta(Causale);
        return;
    }
    if (msgBox(QStringLiteral("Si vuole eliminare la causale dall'elenco"), msg::YesNo + msg::Question,
               QStringLiteral(" Eliminazione causale")) != msg::Yes)
        return;
    try {
        elimina_causale(tabelle().db_caucc, tipo_condizione(tabella()), Causale->currentText());
    } catch (const dbase::DbError& error) {
        effetto_sonoro(QStringLiteral("Soundba"));
        msgBox(error.message(), msg::Critical);
        return;
    }
    // Reading the list again also empties the text, so the deleted reason does not remain in the
    // box.
    carica_causali();
}

// Serves all the watched widgets at once: it shows and hides the hints, restores the grey of
// refused fields and takes over the Delete key. Apart from that key, events go on to their
// widgets.
bool Condizioni::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Enter: {
            static const char* const kToolbarHints[] = {
                " Apre Tassi a Credito ",    " Apre Tassi a Debito ", " Apre Valuta su Versamenti ",
                " Apre Valuta su Prelievi ", " Istruzioni in Linea ", " Fine Condizioni "};
            static const char* const kEditingHints[] = {" Registra ", " Cancella ", " Annulla ", " Nuovo ",
                                                        " Annulla "};
            for (int i = 0; i < 6; ++i)
                if (watched == Funz_con[size_t(i)])
                    mostra_suggerimento(ipertescon, Funz_con[size_t(i)], QString::fromUtf8(kToolbarHints[i]));
            for (int i = 0; i < 5; ++i)
                if (watched == reg[size_t(i)])
                    mostra_suggerimento(ipertereg, reg[size_t(i)], QString::fromUtf8(kEditingHints[i]));
            break;
        }
        case QEvent::Leave:
            for (QPushButton* button : Funz_con)
                if (watched == button) ipertescon->hide();
            for (QPushButton* button : reg)
                if (watched == button) ipertereg->hide();
            break;
        case QEvent::MouseMove:
            if (watched == Image_condiz || watched == Pan_Grid_Condiz || watched == Grid1->viewport()) {
                ipertescon->hide();
                ipertereg->hide();
            } else if (watched->objectName() == QLatin1String("SSPanel1")) {
                ipertescon->hide();
            }
            break;
        case QEvent::KeyPress:
            if ((watched == Causale || watched == Causale->lineEdit()) &&
                static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
                Causale_KeyDown(Qt::Key_Delete);
                // Stops the key here, otherwise the box would also delete a character of its text.
                return true;
            }
            break;
        case QEvent::FocusOut:
            // A field coloured by rifiuta returns to grey as soon as the focus leaves it, whether
            // or not its value has been corrected.
            if (watched == tasso || watched == max) colore(static_cast<QWidget*>(watched), kEditorColour);
            if (watched == Causale || watched == Causale->lineEdit()) colore(Causale, kEditorColour);
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

void Contratto_cmd_Click(assegni& window) {
    // Must be read before the journal is hidden below. With the conditions already open it is
    // false, but then it is not used.
    const bool giornale = window.Pan_condiz->isHidden() && !window.vista().Movimenti->isHidden();
    // Removes the refusal colour left by an earlier attempt without an account.
    window.conto().numerocc->setPalette(QPalette());
    window.vista().Movimenti->hide();
    // An entry open in the journal is left unwritten: the conditions work on the account box.
    window.modo_mov = ModoMov::Nessuno;
    window.tipo_mov = TipoMov::Nuovo;
    window.SSTab1->setEnabled(true);
    if (QAction* guide = window.toolbarButton(QStringLiteral("guida"))) guide->setEnabled(true);
    assegni::setModoLavoro(ModoLavoro::Conti);
    window.Conti_Cmd_Click();
    // Without an account there is nothing to list, so the panel is neither created nor shown, and
    // the box is coloured and focused for the choice.
    if (window.conto().numerocc->currentText().isEmpty()) {
        effetto_sonoro(QStringLiteral("MsgInfo"));
        msgBox(QStringLiteral("Selezionare o Registrare un Conto Corrente"), msg::Information,
               QStringLiteral(" Attenzione "));
        colore(window.conto().numerocc, DatePanel::kRefusedColour);
        window.conto().numerocc->setFocus();
        return;
    }
    // Created at the first opening and found again among the children afterwards, so the table
    // chosen and its rows outlast a closing. Pan_condiz owns it.
    auto* panel = window.Pan_condiz->findChild<Condizioni*>();
    if (!panel) {
        panel = new Condizioni(window, window.Pan_condiz);
        auto* layout = new QVBoxLayout(window.Pan_condiz);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(panel);
    }
    // Only a real opening records the view to return to. A repeated command with the panel open
    // just follows the account, otherwise the journal noted at the opening would be forgotten.
    if (window.Pan_condiz->isHidden())
        panel->apri_pannello(giornale);
    else
        panel->conto_cambiato();
    panel->Image_condiz->setPixmap(carica_immagine(stato().dir_picture + QStringLiteral("/condiz.bmp")));
    window.Pan_condiz->show();
    window.setAltezzaPangrid(assegni::kTabDetails);
    window.Form_Resize();
}

}  // namespace vestaro
