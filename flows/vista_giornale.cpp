/*
 * Builds the movements grid and the two balance boxes of the journal window, and fills them for
 * the current tab. leggi_selezione reads the rows and totals of the tab, elenca puts the rows in
 * the grid and mostra_saldi writes the totals. aggiorna_movimenti does both from one reading,
 * while rileggi refreshes the list and the balances separately. creaGiornale and creaSaldi must
 * run first, since the other methods use their widgets unchecked. per_valuta decides whether
 * account movements go by value date, and the shared riga_sel holds the row to show, counted from
 * 1.
 */
#include "flows/vista_giornale.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "app/cifre_griglia.h"
#include "app/controlli.h"
#include "app/date_picker.h"
#include "app/shared_state.h"
#include "app/suggerimento.h"
#include "app/table_handles.h"
#include "flows/assegni.h"
#include "flows/pagina_carta.h"
#include "flows/pagina_conto.h"
#include "platform/dbase/db_error.h"
#include "platform/runtime/basic.h"

namespace vestaro {

namespace {

// Format name given to basic::Format for the six balance labels, so that they all look alike.
const QString kCurrency = QStringLiteral("Currency");

}  // namespace

// The window is the Qt parent, so it deletes this object, and it is also where the tab, the period
// and the chosen account are read from.
VistaGiornale::VistaGiornale(assegni& window) : QObject(&window), window_(window) {}

// Returns the panel hidden; the caller decides when to show it. The hint label is created on the
// separate hints widget, so it isn't part of this panel's layout.
QFrame* VistaGiornale::creaGiornale(QWidget* parent, QWidget* hints) {
    Movimenti = pannello(QStringLiteral("Movimenti"), parent);
    auto* column = new QVBoxLayout(Movimenti);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);
    Gridmover = new QTableView(Movimenti);
    Gridmover->setObjectName(QStringLiteral("Gridmover"));
    giornale_ = new ModelloGiornale(Gridmover);
    Gridmover->setModel(giornale_);
    // The delegate asks the model about the column each time instead of keeping a copy, so it
    // follows the change of columns between account, card and cash. value() gives a default column
    // if the index is out of range.
    Gridmover->setItemDelegate(new DelegatoCifre(
        [this](int column) { return giornale_->colonne().value(column).cifra; }, Gridmover));
    griglia_fissa(Gridmover, false);
    Gridmover->setWordWrap(false);
    // Mouse moves over the cells are delivered to the viewport and not to the table, so the filter
    // must sit there as well as on the panel.
    Gridmover->viewport()->installEventFilter(this);
    // As wide as the main panel, whose width the window fixes: the account journal's columns are
    // wider and scroll across.
    Gridmover->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Gridmover->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    righe_visibili(kRigheMassime);
    column->addWidget(Gridmover);

    Pan_mov = pannello(QStringLiteral("Pan_mov"), Movimenti);
    auto* entry = new QHBoxLayout(Pan_mov);
    entry->setContentsMargins(6, 4, 6, 4);
    ipertemov = etichetta_suggerimento(QStringLiteral("ipertemov"), hints);
    entry->addStretch();
    ChkValuta = new QCheckBox(QStringLiteral("Controllo Valuta"), Pan_mov);
    ChkValuta->setObjectName(QStringLiteral("ChkValuta"));
    // clicked is sent for user clicks only. Code that calls setChecked doesn't start a new
    // reading.
    connect(ChkValuta, &QCheckBox::clicked, this, &VistaGiornale::ChkValuta_Click);
    entry->addWidget(ChkValuta);
    column->addWidget(Pan_mov);
    // Without tracking, Qt reports moves over the panel only while a button is held down, and the
    // hint would stay up.
    Movimenti->setMouseTracking(true);
    Movimenti->installEventFilter(this);
    Movimenti->hide();
    return Movimenti;
}

// Fixes the grid's height to a whole number of rows, kept within kRigheMinime and kRigheMassime.
// For example, a header of 24, 10 rows of 20, a scroll bar of 15 and a frame of 1 give 24 + 200 +
// 15 + 2 = 241. The scroll bar's height is counted even when it isn't shown, so its appearance
// never covers the last row.
void VistaGiornale::righe_visibili(int rows) {
    righe_ = std::clamp(rows, kRigheMinime, kRigheMassime);
    Gridmover->setFixedHeight(Gridmover->horizontalHeader()->sizeHint().height() +
                              righe_ * Gridmover->verticalHeader()->defaultSectionSize() +
                              Gridmover->horizontalScrollBar()->sizeHint().height() +
                              2 * Gridmover->frameWidth());
}

// Builds two boxes of three amounts: index 0 for the period, index 1 for the balance up to the end
// date. The panel is returned hidden, with the width given by the caller.
QFrame* VistaGiornale::creaSaldi(QWidget* parent, int larghezza) {
    Pan_Fram = pannello(QStringLiteral("Pan_Fram"), parent);
    auto* column = new QVBoxLayout(Pan_Fram);
    // Under the picture panel the two frames just fit the 640x480 layout's height.
    column->setContentsMargins(2, 0, 2, 0);
    column->setSpacing(0);
    // The label pointers are passed by reference, so each call sets three members of the class.
    // The prefix gives the object names: sdoper yields sdoper_ver, sdoper_prel and sdoper.
    const auto frame = [this, column](int index, QLabel*& in, QLabel*& outgoing, QLabel*& balance,
                                      const QString& prefix) {
        auto* box = new QGroupBox(Pan_Fram);
        box->setObjectName(QStringLiteral("FramPer_%1").arg(index));
        auto* grid = new QVBoxLayout(box);
        grid->setContentsMargins(4, 0, 4, 0);
        grid->setSpacing(0);
        // Each amount under its caption: the column is as narrow as the side column's picture.
        const auto value = [box, grid](int, const QString& caption, const QString& name) {
            grid->addWidget(new QLabel(caption, box));
            auto* label = new QLabel(box);
            label->setObjectName(name);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(label);
            return label;
        };
        in = value(0, QStringLiteral("Versati"), prefix + QStringLiteral("_ver"));
        outgoing = value(1, QStringLiteral("Prelevati"), prefix + QStringLiteral("_prel"));
        balance = value(2, QStringLiteral("Saldo"), prefix);
        // The boxes are kept because their titles change with the tab and with per_valuta.
        FramPer[size_t(index)] = box;
        column->addWidget(box);
    };
    frame(0, sdoper_ver, sdoper_prel, sdoper, QStringLiteral("sdoper"));
    frame(1, sdodat_ver, sdodat_prel, sdodat, QStringLiteral("sdodat"));
    Pan_Fram->setFixedWidth(larghezza);
    Pan_Fram->hide();
    return Pan_Fram;
}

// Reads what the current tab shows into lettura. conto_addebito is filled on the card tab only,
// with the account the card is charged to. A database error is reported here and gives false;
// callers must then use neither result, since the first may already be filled when the second
// reading fails.
bool VistaGiornale::leggi_selezione(LetturaGiornale& lettura, LetturaGiornale& conto_addebito) {
    const TableHandles& t = tabelle();
    const Periodo p = window_.periodo();
    try {
        // Shared by the account and Bancomat tabs and by the card's account. The value conditions
        // are read only if they are needed: going by value date, and with rows to list.
        const auto account = [&](const QString& conto, bool bancomat, int rows) {
            CondizioniValuta conditions;
            if (per_valuta && rows > 0) conditions = leggi_condizioni(t.db_open2, conto, p.adata);
            // Only the end date limits this query, because the balance to date also needs
            // movements from before the period. The reader receives the whole period and separates
            // the two totals.
            const QueryFlussi query = query_movimenti_conto(conto, per_valuta, p.adata);
            auto rs = dbase::Dynaset::open(t.db_t96mov, query.testo, query.parametri);
            return leggi_movimenti_conto(*rs, p, per_valuta, bancomat, conditions, rows);
        };
        switch (window_.scheda()) {
            case Scheda::Conto:
                lettura = account(window_.conto().numerocc->currentText(), false, kRigheGiornale);
                break;
            case Scheda::Bancomat:
                lettura = account(window_.bancomat().ccmat->currentText(), true, kRigheGiornale);
                break;
            case Scheda::Carta: {
                // Asks for 0 rows: the card tab lists card operations and takes only the balance
                // to date from the account.
                conto_addebito = account(window_.conto().numerocc->currentText(), false, 0);
                // Unlike the account and cash queries, this one takes the whole period, and its
                // reader gets no dates.
                const QueryFlussi query = query_operazioni_carta(window_.carta().numero->currentText(), p);
                auto rs = dbase::Dynaset::open(t.db_cards, query.testo, query.parametri);
                lettura = leggi_operazioni_carta(*rs);
                break;
            }
            case Scheda::Cassa: {
                // Cash belongs to a holder rather than to an account, so the key is the current
                // holder from the shared state.
                const QueryFlussi query = query_cassa(stato().tit_corrente, p.adata);
                auto rs = dbase::Dynaset::open(t.db_cassa, query.testo, query.parametri);
                lettura = leggi_cassa(*rs, p);
                break;
            }
        }
    } catch (const dbase::DbError& error) {
        segnala(error);
        return false;
    }
    return true;
}

// avvisa_ chooses where the error goes: a message in the window, or just a line in the log.
void VistaGiornale::segnala(const dbase::DbError& error) {
    if (avvisa_)
        window_.segnala_errore(error.message());
    else
        qWarning().noquote() << QStringLiteral("Movimenti non riletti: %1").arg(error.message());
}

// Reads the list and balances again. If changed is false, a failed reading is only logged and
// doesn't interrupt the user.
void VistaGiornale::rileggi(bool changed) {
    // The old value comes back on every way out, so later readings report errors as before.
    const QScopedValueRollback<bool> avvisa(avvisa_, changed);
    sel_mover();
    if (window_.scheda() == Scheda::Cassa)
        totale_cassa();
    else
        totali_cc();
}

// Sets both titles for a tab. On the card tab only the second depends on per_valuta, because the
// first box totals card operations and the second the account.
void VistaGiornale::didascalie_saldi(Scheda tab) {
    switch (tab) {
        case Scheda::Conto:
        case Scheda::Bancomat:
            // The openings' own captions, as long as the balances go by operation date.
            FramPer[0]->setTitle(per_valuta ? QStringLiteral("Estratto di Periodo x Valuta")
                                            : QStringLiteral("Estratto di Periodo x data"));
            FramPer[1]->setTitle(per_valuta ? QStringLiteral("Saldo di c/c  x Valuta")
                                            : QStringLiteral("Saldo di c/c  x data"));
            break;
        case Scheda::Carta:
            FramPer[0]->setTitle(QStringLiteral("Estratto di Periodo"));
            FramPer[1]->setTitle(per_valuta ? QStringLiteral("Saldo di c/c  x Valuta")
                                            : QStringLiteral("Saldo di c/c  x data"));
            break;
        case Scheda::Cassa:
            FramPer[0]->setTitle(QStringLiteral("Estratto di Periodo"));
            FramPer[1]->setTitle(QStringLiteral("Saldo di cassa alla data"));
            break;
    }
}

// Titles used when an account is read again. They are also set first on the card tab, where the
// callers replace the title of the first box after a successful reading.
void VistaGiornale::didascalie_conto() {
    FramPer[0]->setTitle(per_valuta ? QStringLiteral("Estratto di Periodo x Valuta")
                                    : QStringLiteral("Estratto di Periodo x Data"));
    FramPer[1]->setTitle(per_valuta ? QStringLiteral("Saldo di c/c  x Valuta")
                                    : QStringLiteral("Saldo di c/c  x data"));
}

// Writes all six labels from one reading, so the two boxes can't show different moments. Given an
// empty reading, it replaces the old figures with default totals.
void VistaGiornale::mostra_saldi(const LetturaGiornale& lettura) {
    const Saldi& period = lettura.periodo;
    const Saldi& toDate = lettura.alla_data;
    sdoper_ver->setText(basic::Format(period.versati, kCurrency));
    sdoper_prel->setText(basic::Format(period.prelevati, kCurrency));
    sdoper->setText(basic::Format(period.saldo(), kCurrency));
    sdodat_ver->setText(basic::Format(toDate.versati, kCurrency));
    sdodat_prel->setText(basic::Format(toDate.prelevati, kCurrency));
    sdodat->setText(basic::Format(toDate.saldo(), kCurrency));
}

// Refreshes the balances without touching the list. Cash has its own method, so that tab returns
// before any title changes.
void VistaGiornale::totali_cc() {
    const Scheda tab = window_.scheda();
    if (tab == Scheda::Cassa) return;
    didascalie_conto();
    // Without a header the balances keep what they showed; a card tab without its card shows none
    // of another tab's.
    if (!window_.intestazione()) {
        if (tab != Scheda::Conto) mostra_saldi({});
        return;
    }
    LetturaGiornale lettura;
    LetturaGiornale addebito;
    if (!leggi_selezione(lettura, addebito)) return;
    if (tab == Scheda::Carta) {
        FramPer[0]->setTitle(QStringLiteral("Estratto di Periodo"));
        // The second box shows the account, not the card, so its totals come from the other
        // reading. The period totals remain those of the card.
        lettura.alla_data = addebito.alla_data;
    }
    mostra_saldi(lettura);
}

// Can be called while another tab is open. leggi_selezione would then read that tab's data, so the
// cash query is run directly here.
void VistaGiornale::totale_cassa() {
    didascalie_saldi(Scheda::Cassa);
    LetturaGiornale lettura;
    LetturaGiornale unused;
    if (window_.scheda() != Scheda::Cassa) {
        const QueryFlussi query = query_cassa(stato().tit_corrente, window_.pnl_adata->date());
        try {
            auto rs = dbase::Dynaset::open(tabelle().db_cassa, query.testo, query.parametri);
            lettura = leggi_cassa(*rs, window_.periodo());
        } catch (const dbase::DbError& error) {
            segnala(error);
            return;
        }
    } else if (!leggi_selezione(lettura, unused)) {
        return;
    }
    mostra_saldi(lettura);
}

// Refreshes the list without touching the balances. While a new movement is being entered the list
// goes back to row 1. If the reading fails, the old rows stay.
void VistaGiornale::sel_mover() {
    if (window_.tipo_mov == TipoMov::Nuovo) stato().riga_sel = 1;
    LetturaGiornale lettura;
    LetturaGiornale addebito;
    if (!leggi_selezione(lettura, addebito)) return;
    elenca(std::move(lettura));
}

// Full refresh of titles, balances and list from a single reading, so the rows and totals agree.
void VistaGiornale::aggiorna_movimenti() {
    if (window_.tipo_mov == TipoMov::Nuovo) stato().riga_sel = 1;
    const Scheda tab = window_.scheda();
    LetturaGiornale lettura;
    LetturaGiornale addebito;
    if (tab == Scheda::Cassa)
        didascalie_saldi(tab);
    else
        didascalie_conto();
    // Without a header these two tabs have no card to read, so the list and the balances are
    // emptied. The account tab goes on: its rows are listed and the balances keep their figures.
    if ((tab == Scheda::Bancomat || tab == Scheda::Carta) && !window_.intestazione()) {
        senza_scelta();
        return;
    }
    if (!leggi_selezione(lettura, addebito)) return;
    if (tab == Scheda::Cassa || window_.intestazione()) {
        // A copy, because on the card tab the balance to date is replaced, while lettura itself is
        // still needed for the list and is moved away at the end.
        LetturaGiornale saldi = lettura;
        if (tab == Scheda::Carta) {
            FramPer[0]->setTitle(QStringLiteral("Estratto di Periodo"));
            saldi.alla_data = addebito.alla_data;
        }
        mostra_saldi(saldi);
    }
    elenca(std::move(lettura));
}

// Empties the list. The balances are cleared on the Bancomat and card tabs only; on the others
// they stay as they are.
void VistaGiornale::senza_scelta() {
    if (window_.scheda() == Scheda::Bancomat || window_.scheda() == Scheda::Carta) mostra_saldi({});
    elenca({});
}

// Sets the column widths from the grid's font. It must follow giornale_->mostra, which gives the
// model the same layout.
void VistaGiornale::disponi_griglia(LayoutGiornale layout) {
    const QVector<ColonnaGiornale> columns = colonne_giornale(layout, per_valuta);
    // Room on both sides of the text plus 2 spare pixels: with a focus margin of 2 this is 2 * (2
    // + 1) + 2 = 8.
    const int margins =
        2 * (Gridmover->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, Gridmover) + 1) + 2;
    for (int i = 0; i < columns.size(); ++i)
        Gridmover->setColumnWidth(i, larghezza_colonna_giornale(Gridmover->font(), columns[i], margins));
    // The value date applies to account movements, so the box is hidden for card and cash. The
    // Bancomat tab uses the account layout and keeps it.
    ChkValuta->setVisible(layout == LayoutGiornale::Conto);
}

// Takes the reading by value, so callers can move it in and the rows pass to the model without a
// copy.
void VistaGiornale::elenca(LetturaGiornale lettura) {
    SharedState& s = stato();
    const Scheda tab = window_.scheda();
    const LayoutGiornale layout = tab == Scheda::Carta   ? LayoutGiornale::Carta
                                  : tab == Scheda::Cassa ? LayoutGiornale::Cassa
                                                         : LayoutGiornale::Conto;
    // Counted before the rows are moved into the model, since the vector can't be relied on
    // afterwards.
    const int listed = int(lettura.righe.size());
    giornale_->mostra(layout, per_valuta, std::move(lettura.righe));
    disponi_griglia(layout);
    // riga_sel counts from 1 and the model from 0: 1 gives row 0, and a value of 0 is also held at
    // row 0 instead of becoming -1.
    const QModelIndex first = giornale_->index(std::clamp(s.riga_sel - 1, 0, kRigheGiornale - 1), 0);
    Gridmover->scrollTo(first, QAbstractItemView::PositionAtTop);
    s.trovato = listed > 0 ? 1 : 0;
    // A cell becomes current only if the list has rows and is shorter than kRigheGiornale. A list
    // that reaches the limit is scrolled to the row but gets no current cell.
    if (listed > 0 && listed < kRigheGiornale) Gridmover->setCurrentIndex(first);
}

// Changing the date basis changes the query, so the old row number may point to another movement;
// the list starts again from row 1.
void VistaGiornale::ChkValuta_Click() {
    per_valuta = ChkValuta->isChecked();
    stato().riga_sel = 1;
    aggiorna_movimenti();
}

// Hides the hint as soon as the mouse moves over the panel or the cells. The event is passed on,
// so the grid still handles the move.
bool VistaGiornale::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove && (watched == Movimenti || watched == Gridmover->viewport()))
        ipertemov->hide();
    return QObject::eventFilter(watched, event);
}

}  // namespace vestaro
