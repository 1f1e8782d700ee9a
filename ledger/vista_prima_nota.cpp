#include "ledger/vista_prima_nota.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "app/controlli.h"
#include "app/shared_state.h"
#include "app/table_handles.h"
#include "ledger/Home.h"
#include "ledger/piano.h"
#include "platform/dbase/db_error.h"
#include "platform/runtime/basic.h"

namespace vestaro {

namespace {

// Geometry given in twips, laid out at 15 twips per pixel.
constexpr int px(int twips) { return twips / 15; }

constexpr int kGridHeight = 3945;      // the grid while the entry frame is closed
constexpr int kGridHeightOpen = 2780;  // the grid while the entry frame is open

}  // namespace

VistaPrimaNota::VistaPrimaNota(Home& home) : QObject(&home), home_(home) {}

int VistaPrimaNota::altezzaGriglia(bool frameOpen) { return px(frameOpen ? kGridHeightOpen : kGridHeight); }

QTableView* VistaPrimaNota::creaGriglia(QWidget* parent) {
    Grid1 = new QTableView(parent);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    // An item view takes the style's font of its class unless it is given one.
    Grid1->setFont(parent->font());
    Grid1->horizontalHeader()->setFont(parent->font());
    griglia_ = new ModelloPrimaNota(Grid1);
    Grid1->setModel(griglia_);
    griglia_fissa(Grid1, false);
    Grid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The panel's frame is the grid's: at 640x480 the columns need every pixel.
    Grid1->setFrameShape(QFrame::NoFrame);
    Grid1->setFixedHeight(altezzaGriglia(false));
    return Grid1;
}

QFrame* VistaPrimaNota::creaDati(QWidget* parent) {
    pct_dati = pannello(QStringLiteral("pct_dati"), parent);
    auto* column = new QVBoxLayout(pct_dati);
    column->setContentsMargins(6, 1, 6, 1);
    column->setSpacing(0);
    // Each list stands in the place of its box: a box and its list are never shown together.
    SelCap = new QComboBox(pct_dati);
    SelCap->setObjectName(QStringLiteral("SelCap"));
    SelVoc = new QComboBox(pct_dati);
    SelVoc->setObjectName(QStringLiteral("SelVoc"));
    const char* captions[] = {"Impegni", "Saldato", "Capitoli", "Voci"};
    for (int i = 0; i < 4; ++i) {
        Opz[size_t(i)] = new QCheckBox(QString::fromUtf8(captions[i]), pct_dati);
        Opz[size_t(i)]->setObjectName(QStringLiteral("Opz%1").arg(i));
        connect(Opz[size_t(i)], &QCheckBox::clicked, this, [this, i] { Opz_Click(i); });
        column->addWidget(Opz[size_t(i)]);
        Opz[size_t(i)]->hide();
        if (i == kCapitoli) column->addWidget(SelCap);
        if (i == kVoci) column->addWidget(SelVoc);
    }
    for (QComboBox* list : {SelCap, SelVoc}) {
        list->setMinimumContentsLength(12);
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        list->hide();
    }
    connect(SelCap, &QComboBox::activated, this, &VistaPrimaNota::SelCap_Click);
    connect(SelVoc, &QComboBox::activated, this, &VistaPrimaNota::SelVoc_Click);
    column->addSpacing(2);

    auto* totals = new QGridLayout;
    totals->setContentsMargins(0, 0, 0, 0);
    totals->setVerticalSpacing(0);
    column->addLayout(totals);
    const auto total = [this, totals](int row, const QString& caption, QLabel*& value, const QString& name) {
        auto* label = new QLabel(caption, pct_dati);
        label->setObjectName(QStringLiteral("lbl_") + name);
        value = new QLabel(pct_dati);
        value->setObjectName(name);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The amount under its caption: the column is as narrow as the side column's picture.
        totals->addWidget(label, row, 0);
        totals->addWidget(value, row + 1, 0);
        label->hide();
        value->hide();
    };
    total(0, QStringLiteral("Incassi"), sdoinc, QStringLiteral("sdoinc"));
    total(2, QStringLiteral("Spese"), sdospe, QStringLiteral("sdospe"));
    auto* line = new QFrame(pct_dati);
    line->setObjectName(QStringLiteral("linea_totali"));
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    line->hide();
    totals->addWidget(line, 4, 0);
    total(5, QStringLiteral("Saldo"), saldo, QStringLiteral("saldo"));
    column->addStretch();
    pct_dati->hide();
    return pct_dati;
}

void VistaPrimaNota::showgrid() {
    for (QCheckBox* box : Opz) box->show();
    for (QLabel* value : {sdoinc, sdospe, saldo}) value->show();
    for (const char* name : {"lbl_sdoinc", "lbl_sdospe", "lbl_saldo"})
        if (auto* caption = pct_dati->findChild<QLabel*>(QString::fromUtf8(name))) caption->show();
    if (auto* line = pct_dati->findChild<QFrame*>(QStringLiteral("linea_totali"))) line->show();
    Grid1->setFixedHeight(altezzaGriglia(false));
    // The room a cell's text has on each side (the view's focus frame and one pixel) and its grid line.
    const int margins =
        2 * (Grid1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, Grid1) + 1) + 1;
    Grid1->horizontalHeader()->setMinimumSectionSize(margins);
    for (int column = 0; column < kColonnePrimaNota; ++column)
        larghezze_[size_t(column)] = larghezza_colonna(Grid1->font(), column, margins);
    const QFontMetrics metrics(Grid1->horizontalHeader()->font());
    for (int column : {kColonnaCapitolo, kColonnaVoce})
        minime_nomi_[column - kColonnaCapitolo] =
            metrics.horizontalAdvance(intestazione_colonna(column)) + margins;
    adatta_larghezza(std::numeric_limits<int>::max());
    pronta_ = true;
}

int VistaPrimaNota::larghezza_minima() const {
    int width = Grid1->verticalScrollBar()->sizeHint().width() + 2 * Grid1->frameWidth();
    for (int column = 0; column < kColonnePrimaNota; ++column)
        width += column == kColonnaCapitolo ? std::min(larghezze_[size_t(column)], minime_nomi_[0])
                 : column == kColonnaVoce   ? std::min(larghezze_[size_t(column)], minime_nomi_[1])
                                            : larghezze_[size_t(column)];
    return width;
}

void VistaPrimaNota::adatta_larghezza(int room) {
    if (larghezze_[0] == 0) return;
    const int frame = Grid1->verticalScrollBar()->sizeHint().width() + 2 * Grid1->frameWidth();
    int others = 0;
    for (int column = 0; column < kColonnePrimaNota; ++column)
        if (column != kColonnaCapitolo && column != kColonnaVoce) others += larghezze_[size_t(column)];
    const int names = larghezze_[kColonnaCapitolo] + larghezze_[kColonnaVoce];
    for (int column = 0; column < kColonnePrimaNota; ++column)
        Grid1->setColumnWidth(column, larghezze_[size_t(column)]);
    if (others + names + frame > room) {
        // The item column first takes at least its heading, the chapter column the rest.
        const int spare = room - frame - others;
        const int chapter = std::max(minime_nomi_[0], spare - std::max(minime_nomi_[1], spare / 2));
        Grid1->setColumnWidth(kColonnaCapitolo, std::min(larghezze_[kColonnaCapitolo], chapter));
        Grid1->setColumnWidth(kColonnaVoce,
                              std::min(larghezze_[kColonnaVoce], std::max(minime_nomi_[1], spare - chapter)));
    }
    int width = frame;
    for (int column = 0; column < kColonnePrimaNota; ++column) width += Grid1->columnWidth(column);
    Grid1->setFixedWidth(width);
}

FiltriPrimaNota VistaPrimaNota::filtri() const {
    FiltriPrimaNota f;
    f.impegni = Opz[kImpegni]->isChecked();
    f.saldato = Opz[kSaldato]->isChecked();
    f.capitoli = Opz[kCapitoli]->isChecked();
    f.capitolo = SelCap->currentText();
    f.voci = Opz[kVoci]->isChecked();
    f.voce = SelVoc->currentText();
    return f;
}

void VistaPrimaNota::leggi(double titolare, const QDate& dadata, const QDate& adata) {
    const QueryPrimaNota query = query_prima_nota(titolare, filtri(), dadata, adata);
    stato().sql = query.testo();
    carica(query);
    stato().riga_sel = 1;
    riempi_griglia();
}

void VistaPrimaNota::ordina(OrdinePrimaNota ordine) {
    if (!rs_homebil_) return;
    carica(query_.ordinata(ordine));
    Grid1->setFocus();
    stato().riga_sel = 1;
    riempi_griglia();
}

// A query the engine refuses leaves the previous result in place, and says why.
void VistaPrimaNota::carica(const QueryPrimaNota& query) {
    try {
        auto result = dbase::Dynaset::open(tabelle().db_homebil, query.testo(), query.parametri);
        rs_homebil_ = std::move(result);
        query_ = query;
    } catch (const dbase::DbError& error) {
        home_.segnala_errore(error.message());
    }
}

void VistaPrimaNota::riempi_griglia() {
    totali_ = {};
    griglia_->svuota();
    if (!rs_homebil_) return;
    LetturaPrimaNota lettura;
    try {
        if (rs_homebil_->eof()) return;
        lettura = leggi_prima_nota(*rs_homebil_);
    } catch (const dbase::DbError& error) {
        home_.segnala_errore(error.message());
        return;
    }
    totali_ = lettura.totali;
    griglia_->mostra(std::move(lettura.righe));
    const QModelIndex current = griglia_->index(std::max(0, stato().riga_sel - 1), 0);
    Grid1->scrollTo(current, QAbstractItemView::PositionAtTop);
    Grid1->setCurrentIndex(current);
}

void VistaPrimaNota::mostra_totali() {
    sdoinc->setText(basic::Format(totali_.incassi(), QStringLiteral("Currency")));
    sdospe->setText(basic::Format(totali_.spese(), QStringLiteral("Currency")));
    saldo->setText(basic::Format(totali_.saldo_prima_nota(), QStringLiteral("Currency")));
}

void VistaPrimaNota::azzera_filtro(int index) {
    QComboBox* list = index == kCapitoli ? SelCap : SelVoc;
    Opz[size_t(index)]->setChecked(false);
    Opz[size_t(index)]->show();
    list->hide();
}

void VistaPrimaNota::Opz_Click(int index) {
    SharedState& s = stato();
    if (index == kImpegni || index == kSaldato) {
        s.riga_sel = 1;
        s.riapri_griglia = 1;
        home_.inc_cmd_Click();
        return;
    }
    if (!Opz[size_t(index)]->isChecked()) return;
    s.riga_sel = 1;
    s.riapri_griglia = 1;
    // A chapter filter and an item filter never stand together.
    azzera_filtro(index == kCapitoli ? kVoci : kCapitoli);
    QComboBox* list = index == kCapitoli ? SelCap : SelVoc;
    Opz[size_t(index)]->hide();
    list->show();
    if (list->currentIndex() < 0)
        list->setFocus();
    else
        home_.inc_cmd_Click();
}

void VistaPrimaNota::SelCap_Click() {
    if (SelCap->currentIndex() == 0 || SelCap->currentText() == kTuttiCapitoli) azzera_filtro(kCapitoli);
    home_.inc_cmd_Click();
}

void VistaPrimaNota::SelVoc_Click() {
    if (SelVoc->currentIndex() == 0 || SelVoc->currentText() == kTutteVoci) azzera_filtro(kVoci);
    home_.inc_cmd_Click();
}

void VistaPrimaNota::ripristina_filtri() {
    Opz[kImpegni]->setChecked(true);
    Opz[kSaldato]->setChecked(true);
    azzera_filtro(kCapitoli);
    azzera_filtro(kVoci);
}

}  // namespace vestaro
