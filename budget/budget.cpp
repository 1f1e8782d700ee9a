#include "budget/budget.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "app/busy_pointer.h"
#include "app/controlli.h"
#include "app/families/aiuto_contestuale.h"
#include "app/families/pannello_immagine.h"
#include "app/passo_lungo.h"
#include "app/shared_state.h"
#include "app/table_handles.h"
#include "budget/PanVociCap.h"
#include "budget/budprt.h"
#include "budget/registrazione_budget.h"
#include "budget/stampe_budget.h"
#include "budget/vista_budget.h"
#include "platform/dbase/connection.h"
#include "platform/dbase/db_error.h"
#include "platform/runtime/basic.h"
#include "platform/runtime/clock.h"
#include "platform/ui/messages.h"

namespace vestaro {

namespace {

constexpr int kArea = kBudget;

// Geometry given in twips, laid out at 15 twips per pixel.
constexpr int px(int twips) { return twips / 15; }

constexpr int kCentreShift = 120;  // the view stands this far left of the centre
constexpr int kPictureHeight = 2055;
constexpr int kListsWidth = 3350;  // the toolbar's place of the month and year lists

// The manual context of the view's title.
constexpr int kHelpTitle = 16;

constexpr double kFontPoints = 8.25;

AreaLayout areaLayout() {
    AreaLayout l;
    l.fileMenu = QStringLiteral("ApriFile");
    l.areaCaptions[kBudget] = QStringLiteral("Bud&get");
    l.esci = QStringLiteral("Esce");
    l.optionsMenu = QStringLiteral("Options");
    l.windowsMenu = QStringLiteral("Fine&stra");
    l.closeThis = QStringLiteral("Closewin");
    l.closeAll = QStringLiteral("Closeall_win");
    l.infoMenu = QStringLiteral("Info_menu");
    l.videoCaption = QStringLiteral("Guida &Multimediale");
    l.manualCaption = QStringLiteral("&Istruzioni in Linea");
    l.progress = {20, 40, 60, 80, 100};
    return l;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction

budget::budget(QWidget* parent) : AreaWindow(kArea, areaLayout(), parent) {
    createMenus();
    createToolbar();
    layOut();
}

// The registration frame watches the grid and its own widgets: it goes before they do.
budget::~budget() { delete registrazione_; }

void budget::createMenus() {
    QMenu* menu = addAreaMenu(QStringLiteral("MBud"), QStringLiteral("&Budget"));
    QMenu* chart = menu->addMenu(QStringLiteral("&Piano Capitoli/Voci"));
    QAction* chapters = addItem(chart, QStringLiteral("MCap"), QStringLiteral("Registra &Capitoli"));
    connect(chapters, &QAction::triggered, this, &budget::MCap_Click);
    QAction* items = addItem(chart, QStringLiteral("MVoc"), QStringLiteral("Registra &Voci"));
    connect(items, &QAction::triggered, this, &budget::MVoc_Click);
    chart->addSeparator();
    QAction* chartPrint = addItem(chart, QStringLiteral("MConti"), QStringLiteral("&Stampa Prospetto"));
    connect(chartPrint, &QAction::triggered, this, &budget::MConti_Click);
    // Until a view is open there is no panel to lay the chart over.
    chapters->setEnabled(false);
    items->setEnabled(false);

    QMenu* plan = menu->addMenu(QStringLiteral("Preparazione &Budget"));
    QAction* income = addItem(plan, QStringLiteral("MInc"), QStringLiteral("Apre &Incassi"));
    connect(income, &QAction::triggered, this, &budget::MInc_Click);
    QAction* expenses = addItem(plan, QStringLiteral("MSpe"), QStringLiteral("Apre &Spese"));
    connect(expenses, &QAction::triggered, this, &budget::MSpe_Click);
    plan->addSeparator();
    QAction* monthPrint = addItem(plan, QStringLiteral("MMese"), QStringLiteral("&Stampa Budget del mese"));
    connect(monthPrint, &QAction::triggered, this, &budget::MMese_Click);

    menu->addSeparator();
    QAction* analysis = addItem(menu, QStringLiteral("BudAnalisi"), QStringLiteral("&Analisi Comparativa"));
    connect(analysis, &QAction::triggered, this, &budget::BudAnalisi_Click);
}

void budget::createToolbar() {
    QToolBar* toolbar = creaToolbar();
    aggiungiPulsanti({
        {nullptr, nullptr, {}},
        {"spese", "Apre Budget Spese", QStyle::SP_ArrowDown},
        {"incassi", "Apre Budget Incassi", QStyle::SP_ArrowUp},
        {nullptr, nullptr, {}},
        {"stampa", "Stampa Budget del mese", QStyle::SP_FileDialogContentsView},
    });
    // The month and year lists stand in the bar, after the month print.
    auto* lists = new QWidget(toolbar);
    lists->setObjectName(QStringLiteral("liste"));
    auto* row = new QHBoxLayout(lists);
    row->setContentsMargins(6, 0, 6, 0);
    Budmese = new QComboBox(lists);
    Budmese->setObjectName(QStringLiteral("Budmese"));
    budanno = new QComboBox(lists);
    budanno->setObjectName(QStringLiteral("budanno"));
    row->addWidget(Budmese, 3);
    row->addWidget(budanno, 2);
    lists->setFixedWidth(std::max(px(kListsWidth), lists->sizeHint().width()));
    toolbar->addWidget(lists);
    connect(Budmese, &QComboBox::activated, this, &budget::Budmese_Click);
    connect(budanno, &QComboBox::activated, this, &budget::budanno_Click);
    aggiungiPulsanti({
        {"Capitoli", "Registra i Capitoli", QStyle::SP_FileDialogNewFolder},
        {"voci", "Registra le Voci", QStyle::SP_FileIcon},
        {"cap_voc", "Stampa Capitoli & Voci", QStyle::SP_FileDialogListView},
        {nullptr, nullptr, {}},
        {nullptr, nullptr, {}},
        {"BudAnalisi", "Analisi Comparativa", QStyle::SP_FileDialogInfoView},
        {nullptr, nullptr, {}},
        {nullptr, nullptr, {}},
        {"calcola", "Calcolatrice", QStyle::SP_ComputerIcon},
        {nullptr, nullptr, {}},
        {nullptr, nullptr, {}},
        {"guida", "Guida Multimediale", QStyle::SP_MediaPlay},
        {"esci", "Uscita", QStyle::SP_DialogCloseButton},
    });
    // The opening of a view enables these.
    abilitaPulsanti({"Capitoli", "voci", "calcola", "guida"}, false);
}

void budget::layOut() {
    QWidget* client = creaVista();
    // The window's font is a small bold one, as the view was drawn for; the grid's columns are
    // measured in it, and so the whole view fits the main window's 640 by 480 pixels.
    QFont bold = client->font();
    // A sans serif as narrow as the one the view was drawn for, when installed.
    if (QFontDatabase::hasFamily(QStringLiteral("Liberation Sans")))
        bold.setFamily(QStringLiteral("Liberation Sans"));
    bold.setBold(true);
    bold.setPointSizeF(kFontPoints);
    client->setFont(bold);

    PanGrid = pannello(QStringLiteral("PanGrid"), client);
    auto* column = new QVBoxLayout(PanGrid);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(2);
    vista_ = new VistaBudget(*this);
    QLabel* Titolo = vista_->creaTitolo(PanGrid);
    Titolo->installEventFilter(this);
    column->addWidget(Titolo);
    column->addWidget(vista_->creaGriglia(PanGrid));
    registrazione_ = new RegistrazioneBudget(*this);
    column->addWidget(registrazione_->creaRegistrazione(PanGrid));
    column->addWidget(registrazione_->creaApertura(PanGrid));
    PanGrid->setMouseTracking(true);
    PanGrid->hide();
    setPannelloPrincipale(PanGrid);

    // The side column: the picture panel over the totals, as wide as they are.
    PannelloImmagine* VideoClip = creaPannelloImmagine(client);
    VideoClip->hide();
    QFrame* Pan_Fram = vista_->creaTotali(client);
    VideoClip->setFixedSize(Pan_Fram->width(), px(kPictureHeight));

    PanVociCap_ = new PanVociCap(client);
    connect(PanVociCap_, &PanVociCap::chiuso, this, [this] {
        vista_->FramCons->show();
        vista_->FramPrev->show();
    });
}

// ---------------------------------------------------------------------------------------------
// Load, layout, unload

void budget::caricaArea() {
    SharedState& s = stato();
    const QDate today = Clock::today();
    s.mese_cor = qint16(today.month());
    s.anno_cor = qint16(today.year());
    loadmesi();
    avanzaCaricamento();
    TableHandles& t = tabelle();
    // Connections stay open to the exit: a window opened again uses the ones it left.
    for (TableHandles::Db* db : {&t.db_piano, &t.db_budget}) {
        if (*db && (*db)->isOpen() && (*db)->folder() == s.dir_dbase) continue;
        try {
            *db = dbase::Connection::open(s.dir_dbase);
        } catch (const dbase::DbError& error) {
            segnala_errore(error.message());
        }
    }
    avanzaCaricamento();
    markOwnItem();
}

void budget::disponiVista(const QRect& area) {
    QWidget* VideoClip = pannelloImmagine();
    QFrame* Pan_Fram = vista_->Pan_Fram;
    PanGrid->adjustSize();
    const int side = Pan_Fram->width();
    const int totals =
        std::max(PanGrid->height() - VideoClip->height(), Pan_Fram->minimumSizeHint().height());
    Pan_Fram->setFixedHeight(totals);
    PanVociCap_->setFixedSize(side, totals);
    // Centred across the window, never pushed off its left or top edge.
    const int left = std::max(0, (area.width() - (PanGrid->width() + side)) / 2 - px(kCentreShift));
    const int top = std::max(0, (area.height() - PanGrid->height()) / 2);
    PanGrid->move(left, top);
    VideoClip->move(left + PanGrid->width(), top);
    Pan_Fram->move(left + PanGrid->width(), top + VideoClip->height());
    if (!PanVociCap_->isHidden()) {
        PanVociCap_->move(Pan_Fram->pos());
        PanVociCap_->raise();
    }
    client()->setMinimumSize(PanGrid->width() + side,
                             std::max(PanGrid->height(), VideoClip->height() + totals));
}

void budget::closeOwnWindows() {
    if (analisi_) analisi_->close();
}

void budget::openView() { MSpe_Click(); }

budprt* budget::analisi() const { return analisi_.data(); }

// ---------------------------------------------------------------------------------------------
// Month and year

void budget::loadmesi() {
    SharedState& s = stato();
    Budmese->clear();
    Budmese->addItems(s.mesi);
    budanno->clear();
    for (int year = s.anno_cor - 10; year <= s.anno_cor + 10; ++year) budanno->addItem(QString::number(year));
    s.stato_ciclo = -1;
    budanno->setCurrentIndex(10);
    Budmese->setCurrentIndex(std::clamp(s.mese_cor - 1, 0, int(s.mesi.size()) - 1));
    s.stato_ciclo = 0;
    meseanno();
}

void budget::meseanno() {
    const QStringList& mesi = stato().mesi;
    const int found = mesi.indexOf(Budmese->currentText());
    if (found >= 0) mese_bud = found + 1;
    anno_bud = int(basic::Val(budanno->currentText()));
}

void budget::Budmese_Click() {
    if (stato().stato_ciclo == -1) return;
    puntatore_attesa();
    meseanno();
    if (tipo_bud == QLatin1String("inc"))
        MInc_Click();
    else
        MSpe_Click();
    puntatore_normale();
}

void budget::budanno_Click() { Budmese_Click(); }

// ---------------------------------------------------------------------------------------------
// The month view

data::BudgetSide budget::lato() const {
    return tipo_bud == QLatin1String("inc") ? data::BudgetSide::Income : data::BudgetSide::Expenses;
}

void budget::MSpe_Click() { apri_vista(data::BudgetSide::Expenses); }

void budget::MInc_Click() { apri_vista(data::BudgetSide::Income); }

void budget::apri_vista(data::BudgetSide side) {
    tipo_bud = side == data::BudgetSide::Income ? QStringLiteral("inc") : QStringLiteral("spe");
    vista_->Titolo->setText(titolo_vista(side, anno_bud, mese_bud));
    registrazione_->vista_cambiata();
    stato().riga_sel = 1;
    vista_->loadgrid(lato(), anno_bud, mese_bud);
    vista_->scrivetot();
    abilitaPulsanti({"Capitoli", "voci", "calcola", "guida"}, true);
    for (const char* item : {"MCap", "MVoc"})
        if (QAction* action = menuItem(QString::fromUtf8(item))) action->setEnabled(true);
    vista_->Pan_Fram->show();
    Form_Resize();
}

void budget::aggiorna_vista() {
    stato().riga_sel = 1;
    vista_->loadgrid(lato(), anno_bud, mese_bud);
    vista_->scrivetot();
}

void budget::showgrid() {
    vista_->showgrid();
    PanGrid->show();
    pannelloImmagine()->show();
}

// ---------------------------------------------------------------------------------------------
// The chart panel, the prints and the analysis

void budget::MCap_Click() {
    PanVociCap_->loadfrm(1);
    Form_Resize();
}

void budget::MVoc_Click() {
    PanVociCap_->loadfrm(0);
    Form_Resize();
}

void budget::MMese_Click() {
    if (msgBox(QStringLiteral("Il Budget del mese di ") + Budmese->currentText() + QLatin1Char(' ') +
                   budanno->currentText() + QString::fromUtf8(" è in fase di stampa. Si vuole proseguire?"),
               msg::YesNo + msg::Question,
               QStringLiteral(" Attenzione : Stampa del Budget mensile")) != msg::Yes)
        return;
    meseanno();
    schedabud(tabelle().db_budget, anno_bud, mese_bud);
    puntatore_normale();
}

void budget::MConti_Click() { schedaconti(tabelle().db_piano); }

void budget::BudAnalisi_Click() {
    if (analisi_) return;
    auto* window = new budprt(this);
    analisi_ = window;
    // A report with nothing to show closes the window again at once.
    if (!window->Load()) analisi_ = nullptr;
    pausa_eventi();
}

void budget::Toolbar1_ButtonClick(const QString& key) {
    if (key == QLatin1String("spese")) {
        MSpe_Click();
    } else if (key == QLatin1String("incassi")) {
        MInc_Click();
    } else if (key == QLatin1String("stampa")) {
        MMese_Click();
    } else if (key == QLatin1String("Capitoli")) {
        MCap_Click();
    } else if (key == QLatin1String("voci")) {
        MVoc_Click();
    } else if (key == QLatin1String("cap_voc")) {
        MConti_Click();
    } else if (key == QLatin1String("BudAnalisi")) {
        BudAnalisi_Click();
    } else {
        AreaWindow::Toolbar1_ButtonClick(key);
    }
}

// ---------------------------------------------------------------------------------------------
// Messages and help

void budget::segnala_errore(const QString& message) { msgBox(message, msg::Critical); }

bool budget::eventFilter(QObject* watched, QEvent* event) {
    if (vista_ && watched == vista_->Titolo) {
        if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove)
            puntatore_aiuto(vista_->Titolo);
        if (event->type() == QEvent::MouseButtonPress &&
            aiuto_controllo(static_cast<QMouseEvent*>(event)->button(), kHelpTitle))
            return true;
    }
    return AreaWindow::eventFilter(watched, event);
}

void registra_budget() {
    registra_finestra_area(kBudget, [] { return new budget; });
}

}  // namespace vestaro
