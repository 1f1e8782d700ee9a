#include "budget/vista_budget.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "app/controlli.h"
#include "app/righe_report.h"
#include "app/shared_state.h"
#include "app/table_handles.h"
#include "budget/budget.h"
#include "platform/dbase/db_error.h"
#include "platform/runtime/basic.h"

namespace vestaro {

namespace {

// Geometry given in twips, laid out at 15 twips per pixel.
constexpr int px(int twips) { return twips / 15; }

constexpr int kGridHeight = 3630;      // the grid while the registration frame is closed
constexpr int kGridHeightOpen = 2670;  // the grid while the registration frame is open
constexpr int kSideWidth = 2655;       // the totals panel

// The totals show their figures whole up to this many characters, "-L. 999.999.999.999"; a longer
// one shows "*" across, as report columns do.
constexpr int kTotalsLength = 19;

}  // namespace

// ---------------------------------------------------------------------------------------------
// The grid's model

void ModelloBudget::mostra(std::vector<VoceBudget> voci) {
    beginResetModel();
    voci_ = std::move(voci);
    celle_.clear();
    for (const VoceBudget& voce : voci_) celle_.push_back(celle_budget(voce));
    endResetModel();
}

void ModelloBudget::svuota() { mostra({}); }

QString ModelloBudget::cella(int riga, int colonna) const {
    if (riga < 0 || riga >= int(celle_.size()) || colonna < 0 || colonna >= kColonneBudget) return {};
    return celle_[size_t(riga)][size_t(colonna)];
}

int ModelloBudget::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kRigheBudget; }

int ModelloBudget::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColonneBudget;
}

QVariant ModelloBudget::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole) return cella(index.row(), index.column());
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter | (index.column() == 0 ? Qt::AlignLeft : Qt::AlignRight));
    return {};
}

QVariant ModelloBudget::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kColonneBudget) return {};
    if (role == Qt::DisplayRole) return intestazioni_budget()[size_t(section)];
    return {};
}

// ---------------------------------------------------------------------------------------------
// The view

VistaBudget::VistaBudget(budget& window) : QObject(&window), window_(window) {}

int VistaBudget::altezzaGriglia(bool frameOpen) { return px(frameOpen ? kGridHeightOpen : kGridHeight); }

QLabel* VistaBudget::creaTitolo(QWidget* parent) {
    Titolo = new QLabel(parent);
    Titolo->setObjectName(QStringLiteral("Titolo"));
    Titolo->setAlignment(Qt::AlignCenter);
    Titolo->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Titolo->setMinimumHeight(22);
    Titolo->setMouseTracking(true);
    return Titolo;
}

QTableView* VistaBudget::creaGriglia(QWidget* parent) {
    Grid1 = new QTableView(parent);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setFont(parent->font());
    Grid1->horizontalHeader()->setFont(parent->font());
    griglia_ = new ModelloBudget(Grid1);
    Grid1->setModel(griglia_);
    griglia_fissa(Grid1, true);
    Grid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid1->setFixedHeight(altezzaGriglia(false));
    return Grid1;
}

QFrame* VistaBudget::creaTotali(QWidget* parent) {
    Pan_Fram = pannello(QStringLiteral("Pan_Fram"), parent);
    auto* column = new QVBoxLayout(Pan_Fram);
    column->setContentsMargins(6, 4, 6, 4);
    const auto frame = [this, column](const QString& name, const QString& caption, QLabel*& income,
                                      QLabel*& expenses, QLabel*& balance, const QString& suffix) {
        auto* box = new QGroupBox(caption, Pan_Fram);
        box->setObjectName(name);
        auto* grid = new QGridLayout(box);
        grid->setContentsMargins(6, 2, 6, 4);
        const auto line = [box, grid](int row, const QString& text, QLabel*& value,
                                      const QString& valueName) {
            grid->addWidget(new QLabel(text, box), row, 0);
            value = new QLabel(box);
            value->setObjectName(valueName);
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(value, row, 1);
        };
        line(0, QStringLiteral("Incassi"), income, QStringLiteral("sdoinc") + suffix);
        line(1, QStringLiteral("Spese"), expenses, QStringLiteral("sdospe") + suffix);
        line(2, QStringLiteral("Saldo"), balance, QStringLiteral("saldo") + suffix);
        column->addWidget(box);
        return box;
    };
    FramPrev = frame(QStringLiteral("FramPrev"), QStringLiteral(" Preventivi "), sdoincpre, sdospepre,
                     saldopre, QStringLiteral("pre"));
    FramCons =
        frame(QStringLiteral("FramCons"), QStringLiteral(" Consuntivi "), sdoinc, sdospe, saldo, QString());
    column->addStretch();
    // As wide as the totals need for large amounts, beside their captions.
    const QFontMetrics metrics(parent->font());
    const int totals = metrics.horizontalAdvance(QStringLiteral("Incassi  ")) +
                       metrics.horizontalAdvance(basic::Format(-999999999999.0, QStringLiteral("Currency"))) +
                       24;
    Pan_Fram->setFixedWidth(std::max(px(kSideWidth), totals));
    Pan_Fram->hide();
    return Pan_Fram;
}

void VistaBudget::showgrid() {
    const int margins =
        2 * (Grid1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, Grid1) + 1) + 6;
    int width = 0;
    const QFontMetrics metrics(Grid1->font());
    for (int column = 0; column < kColonneBudget; ++column) {
        const int columnWidth = std::max(metrics.horizontalAdvance(campione_colonna_budget(column)),
                                         metrics.horizontalAdvance(intestazioni_budget()[size_t(column)])) +
                                margins;
        Grid1->setColumnWidth(column, columnWidth);
        width += columnWidth;
    }
    Grid1->setFixedWidth(width + Grid1->verticalScrollBar()->sizeHint().width() + 2 * Grid1->frameWidth());
    FramCons->show();
    FramPrev->show();
}

void VistaBudget::loadgrid(data::BudgetSide side, int anno, int mese) {
    const QueryBudget query = query_vista(side, anno, mese);
    try {
        rs_budget_ = dbase::Dynaset::open(tabelle().db_budget, query.testo, query.parametri);
    } catch (const dbase::DbError& error) {
        window_.segnala_errore(error.message());
        return;
    }
    window_.showgrid();
    griglia_->svuota();
    totali_ = {};
    std::vector<VoceBudget> voci;
    try {
        voci = leggi_voci(*rs_budget_);
    } catch (const dbase::DbError& error) {
        window_.segnala_errore(error.message());
    }
    griglia_->mostra(std::move(voci));
    if (!griglia_->voci().empty()) {
        const QModelIndex current = griglia_->index(std::max(0, stato().riga_sel - 1), 0);
        Grid1->scrollTo(current, QAbstractItemView::PositionAtTop);
        Grid1->setCurrentIndex(current);
        Grid1->clearSelection();
    }
    // The totals cover the whole month, also when this side has no row.
    totali(anno, mese);
}

void VistaBudget::totali(int anno, int mese) {
    totali_ = {};
    const QueryBudget query = query_mese(anno, mese);
    TableHandles& t = tabelle();
    try {
        t.rs_budget_tot = dbase::Dynaset::open(t.db_budget, query.testo, query.parametri);
        totali_ = totali_budget(*t.rs_budget_tot);
        t.rs_budget_tot->close();
    } catch (const dbase::DbError& error) {
        window_.segnala_errore(error.message());
    }
}

void VistaBudget::scrivetot() {
    const auto show = [](QLabel* label, double total) {
        label->setText(
            cifra_in_colonna(basic::Format(total, QStringLiteral("Currency")), kTotalsLength).trimmed());
    };
    show(sdoinc, totali_.incassi);
    show(sdospe, totali_.spese);
    show(saldo, totali_.saldo());
    show(sdoincpre, totali_.incassi_prev);
    show(sdospepre, totali_.spese_prev);
    show(saldopre, totali_.saldo_prev());
}

}  // namespace vestaro
