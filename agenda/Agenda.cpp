/*
 * Runs the agenda window, which lists deadlines or appointments for a selected day, with a notes
 * box and entry panels beside them. Menu, toolbar, header and grid input changes the day, mode,
 * filter, sort order or current row. The list is then read through leggi_elenco and handed to the
 * grid model by carica_elenco. The handlers share modo_, giorno_, riga_cur and the two filters,
 * which must be set before a reading starts. Readings let events run, so lavori_ and chiusura_ put
 * off a close until the work under way has ended.
 */
#include "agenda/Agenda.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "agenda/Eventi.h"
#include "agenda/Registra.h"
#include "agenda/calendar.h"
#include "agenda/controlli_agenda.h"
#include "agenda/meeting.h"
#include "agenda/modo_anteprima.h"
#include "app/MainMDI.h"
#include "app/busy_pointer.h"
#include "app/date_picker.h"
#include "app/dates.h"
#include "app/errori.h"
#include "app/families/aiuto_contestuale.h"
#include "app/families/calcolatrice.h"
#include "app/families/guida_video.h"
#include "app/families/menu_musica.h"
#include "app/families/pannello_immagine.h"
#include "app/passo_lungo.h"
#include "app/pictures.h"
#include "app/shared_state.h"
#include "app/sound_effects.h"
#include "app/suggerimento.h"
#include "app/table_handles.h"
#include "platform/dbase/db_error.h"
#include "platform/runtime/clock.h"
#include "platform/ui/fonts.h"
#include "platform/ui/messages.h"

namespace vestaro {

namespace {

constexpr int kArea = kAgenda;

// The design of the central panel argpanel and of what it holds, in twips.
constexpr int kPanelWidth = 9015;
constexpr int kPanelHeight = 4875;
// The grid spans 60 to 60 + 6075 = 6135 twips across, which leaves 105 before the side column at
// 6240.
constexpr int kGridLeft = 60;
constexpr int kGridTop = 360;
constexpr int kGridWidth = 6075;
// From the top at 360 the grid reaches 360 + 3835 = 4195, five twips above the open buttons' panel
// at 4200. An entry panel needs that space, so apri_pannello shortens the grid and chiudi_pannello
// restores this height.
constexpr int kGridHeight = 3835;  // while no entry panel is open
constexpr int kHeaderTop = 120;
constexpr int kSideLeft = 6240;
constexpr int kNotesHeaderTop = 2400;
constexpr int kNotesTop = 2640;
constexpr int kNotesWidth = 2640;
// The box ends at 2640 + 2055 = 4695, inside the panel's height of 4875. The picture above it ends
// at 120 + 2055 = 2175, clear of the notes header at 2400.
constexpr int kNotesHeight = 2055;
constexpr int kVideoClipWidth = 2655;
constexpr int kVideoClipHeight = 2055;
constexpr int kOpenTop = 4200;
constexpr int kOpenHeight = 510;
// Left edges measured inside Pan_Open_cmd, not inside argpanel, because the buttons are children
// of that panel.
constexpr int kOpenButtons[] = {4680, 5160};
constexpr int kOpenButtonTop = 75;
// The page the list reads events at most every so often while it fills.
constexpr int kEventiOgniMs = 10;

// A free function because it is called in the base class's initialiser, when no member of Agenda
// exists yet.
AreaLayout areaLayout() {
    AreaLayout l;
    l.fileMenu = QStringLiteral("File_menu");
    l.areaItems[kBilancio] = QStringLiteral("MBIlaf");
    l.esci = QStringLiteral("OutD");
    l.optionsMenu = QStringLiteral("MnOpt");
    l.windowsMenu = QStringLiteral("Fine&stre");
    l.closeThis = QStringLiteral("Winoff");
    l.closeAll = QStringLiteral("Winall");
    l.infoMenu = QStringLiteral("Minfo");
    l.progress = {20, 40, 60, 100};
    return l;
}

// Converts the four measures from twips one by one. A right or bottom edge is therefore the sum of
// two converted values, which can differ by a pixel from the converted sum.
QRect design(int left, int top, int width, int height) { return {px(left), px(top), px(width), px(height)}; }

// The colours of a list or notes box. Under the main window's style sheet a palette alone does not
// reach a scroll area's viewport, so the box takes them as a sheet of its own too.
void colori(QWidget* widget, const QColor& sfondo, const QColor& testo) {
    // The selector joins class and object name, for example QTableView#Grid1, so the colours stay
    // on the box itself and do not spread to its children. The widget must already have its object
    // name when this runs, or the selector will not match it.
    QPalette colours = widget->palette();
    colours.setColor(QPalette::Base, sfondo);
    colours.setColor(QPalette::Text, testo);
    widget->setPalette(colours);
    widget->setStyleSheet(QStringLiteral("%1#%2 { background-color: %3; color: %4; }")
                              .arg(QString::fromUtf8(widget->metaObject()->className()), widget->objectName(),
                                   sfondo.name(), testo.name()));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction

Agenda::Agenda(QWidget* parent) : AreaWindow(kArea, areaLayout(), parent) {
    // These texts come before layOut because createGridPanel passes tip_open_ to the two open
    // buttons as it builds them.
    tip_open_ = {QStringLiteral(" Nuovo "), QStringLiteral(" Apri ")};
    tip_ok_ = {QStringLiteral(" Conferma "), QStringLiteral(" Esci "), QStringLiteral(" Elimina "),
               QStringLiteral(" Sfoglia indietro "), QStringLiteral(" Sfoglia avanti ")};
    createMenus();
    createToolbar();
    layOut();
}

Agenda::~Agenda() = default;

void Agenda::createMenus() {
    QMenu* agenda = addAreaMenu(QStringLiteral("Agenda_menu"), QStringLiteral("&Agenda"));
    connect(addItem(agenda, QStringLiteral("OpenSca"), QStringLiteral("&Apre Agenda")), &QAction::triggered,
            this, &Agenda::OpenSca_Click);
    connect(addItem(agenda, QStringLiteral("OpenApp"), QStringLiteral("A&ppuntamenti")), &QAction::triggered,
            this, &Agenda::OpenApp_Click);
    agenda->addSeparator();
    connect(addItem(agenda, QStringLiteral("Resetta"), QStringLiteral("&Oggi")), &QAction::triggered, this,
            &Agenda::Resetta_Click);
    connect(addItem(agenda, QStringLiteral("OpenCal"), QString::fromUtf8("Calendario &Festività")),
            &QAction::triggered, this, &Agenda::OpenCal_Click);
    agenda->addSeparator();
    connect(addItem(agenda, QStringLiteral("Anteprint"), QStringLiteral("&Agenda in Anteprima")),
            &QAction::triggered, this, &Agenda::Anteprint_Click);

    QMenu* modifica = addAreaMenu(QStringLiteral("Modifica_menu"), QStringLiteral("Mo&difica"));
    connect(addItem(modifica, QStringLiteral("OpeNew"), QStringLiteral("&Nuova registrazione")),
            &QAction::triggered, this, &Agenda::OpeNew_Click);
    connect(addItem(modifica, QStringLiteral("OpeMod"), QStringLiteral("&Modifica registrazione")),
            &QAction::triggered, this, &Agenda::OpeMod_Click);
    // Until the list opens there is nothing to switch, preview or enter.
    for (const char* item : {"OpenApp", "Anteprint", "OpeNew", "OpeMod"})
        menuItem(QString::fromUtf8(item))->setEnabled(false);
}

void Agenda::createToolbar() {
    QToolBar* toolbar = creaToolbar();
    toolbar->setIconSize(QSize(20, 20));
    aggiungiPulsanti({
        {"agenda", "Apre Agenda", QStyle::SP_DirOpenIcon},
        {"anteprima", "Agenda in Anteprima", QStyle::SP_FileDialogContentsView},
        {nullptr, nullptr, {}},
    });
    // The selected day and its spin button stand in the bar.
    pnl_data = new DatePanel(toolbar);
    pnl_data->setObjectName(QStringLiteral("pnl_data"));
    // Takes the design width unless the bar's font needs more for a full date. If the sample text
    // measures 90 pixels, the panel is at least 90 + 12 = 102 wide.
    pnl_data->setFixedSize(
        std::max(px(1275), pnl_data->fontMetrics().horizontalAdvance(QStringLiteral("00-mmm-0000")) + 12),
        px(315));
    connect(pnl_data, &DatePanel::picked, this, &Agenda::pnl_data_Picked);
    toolbar->addWidget(pnl_data);
    spn_data = new QWidget(toolbar);
    spn_data->setObjectName(QStringLiteral("spn_data"));
    auto* arrows = new QVBoxLayout(spn_data);
    arrows->setContentsMargins(2, 0, 2, 0);
    arrows->setSpacing(0);
    spn_su = new QToolButton(spn_data);
    spn_su->setObjectName(QStringLiteral("spn_su"));
    spn_su->setArrowType(Qt::UpArrow);
    spn_giu = new QToolButton(spn_data);
    spn_giu->setObjectName(QStringLiteral("spn_giu"));
    spn_giu->setArrowType(Qt::DownArrow);
    for (QToolButton* arrow : {spn_su, spn_giu}) {
        // Each arrow gets half the height of the date panel, rounded down, so the pair together is
        // no taller than the panel beside it.
        arrow->setFixedSize(px(315), px(315) / 2);
        arrows->addWidget(arrow);
    }
    connect(spn_su, &QToolButton::clicked, this, &Agenda::spn_data_Up);
    connect(spn_giu, &QToolButton::clicked, this, &Agenda::spn_data_Down);
    toolbar->addWidget(spn_data);
    aggiungiPulsanti({
        {nullptr, nullptr, {}},
        {"oggi", "Oggi", QStyle::SP_BrowserReload},
        {"festivita", "Festività", QStyle::SP_FileDialogDetailedView},
        {nullptr, nullptr, {}},
        {"calcola", "Calcolatrice", QStyle::SP_ComputerIcon},
        {"guida", "Guida Multimediale", QStyle::SP_MediaPlay},
        {nullptr, nullptr, {}},
        {"esci", "Esci", QStyle::SP_DialogCloseButton},
    });
    // The opening of the list enables these.
    abilitaPulsanti({"anteprima", "calcola", "guida"}, false);
    // Lets eventFilter see the pointer enter the bar, where it hides the ipertesca hint.
    toolbar->installEventFilter(this);
}

void Agenda::layOut() {
    QWidget* client = creaVista();
    // Set before the children are built: createGridPanel copies this font to the notes box, and
    // colonne_griglia measures the column samples with it.
    client->setFont(carattere_agenda(client->font()));
    client->setMouseTracking(true);
    imgback()->installEventFilter(this);

    argpanel = pannello(QStringLiteral("argpanel"), client);
    argpanel->setFixedSize(px(kPanelWidth), px(kPanelHeight));
    argpanel->setMouseTracking(true);
    argpanel->installEventFilter(this);
    createGridPanel();
    createSidePanel();
    // The hints must exist before the two entry panels, whose constructors receive ipertesca and
    // ipertesa.
    createHints();
    // Both panels sit over the lower part of the grid: this one starts at 360 + 2760 = 3120 twips
    // and the other at 360 + 2385 = 2745, while the full grid runs down to 4195.
    registra_ = new Registra(*this, ipertesca, argpanel);
    registra_->move(px(kGridLeft), px(kGridTop + 2760));
    meeting_ = new meeting(*this, ipertesa, argpanel);
    meeting_->move(px(kGridLeft), px(kGridTop + 2380 + 5));
    // Built last on purpose. eventFilter takes a null anteprima_ as the sign that construction is
    // still going on and touches no other widget until it is set.
    anteprima_ = new ModoAnteprima(*this, argpanel);
    // Siblings stack in order of creation, so the hints, made before the entry panels, would be
    // hidden behind them without this.
    for (QLabel* hint : {ipopen, ipertestgr, ipertesca, ipertesa}) hint->raise();
    argpanel->hide();
    setPannelloPrincipale(argpanel);
}

void Agenda::createGridPanel() {
    const QString captions[] = {QString(), QStringLiteral("Data"), QStringLiteral("Scadenze"),
                                QStringLiteral("-  Oggi  -")};
    for (int i = 0; i < 4; ++i) {
        auto* button = new QPushButton(captions[i], argpanel);
        button->setObjectName(QStringLiteral("GrdCom%1").arg(i));
        button->setMouseTracking(true);
        button->installEventFilter(this);
        // Focus comes by the Tab key but not by a click, so using a header button with the mouse
        // leaves the keyboard where it was, in the grid or in the notes.
        button->setFocusPolicy(Qt::TabFocus);
        // The index is captured by value, since i changes and then goes out of scope before a
        // click can arrive.
        connect(button, &QPushButton::clicked, this, [this, i] { GrdCom_Click(i); });
        GrdCom[size_t(i)] = button;
    }
    GrdCom[0]->setIcon(style()->standardIcon(QStyle::SP_DialogYesButton));
    GrdCom[0]->setIconSize(QSize(12, 12));
    // The header buttons end where the grid and the notes box begin.
    GrdCom[3]->setGeometry(design(kSideLeft, kNotesHeaderTop, kNotesWidth, kNotesTop - kNotesHeaderTop));

    Grid1 = new QTableView(argpanel);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    griglia_ = new ModelloAgenda(Grid1);
    Grid1->setModel(griglia_);
    Grid1->setFont(reportFont(QStringLiteral("Courier New"), 8.25));
    Grid1->horizontalHeader()->hide();
    Grid1->verticalHeader()->hide();
    Grid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid1->verticalHeader()->setDefaultSectionSize(Grid1->fontMetrics().height() + 3);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Grid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Grid1->setGeometry(design(kGridLeft, kGridTop, kGridWidth, kGridHeight));
    Grid1->setCursor(Qt::PointingHandCursor);
    // A scroll area's key events reach the view and its mouse events reach the viewport, so both
    // need the filter.
    Grid1->installEventFilter(this);
    Grid1->viewport()->setMouseTracking(true);
    Grid1->viewport()->installEventFilter(this);

    Note = new QPlainTextEdit(argpanel);
    Note->setObjectName(QStringLiteral("Note"));
    Note->setGeometry(design(kSideLeft, kNotesTop, kNotesWidth, kNotesHeight));
    Note->setFont(client()->font());
    Note->setReadOnly(true);
    Note->setMouseTracking(true);
    Note->viewport()->setMouseTracking(true);
    Note->viewport()->installEventFilter(this);

    Pan_Open_cmd = pannello(QStringLiteral("Pan_Open_cmd"), argpanel);
    Pan_Open_cmd->setGeometry(design(kGridLeft, kOpenTop, kGridWidth, kOpenHeight));
    Pan_Open_cmd->setMouseTracking(true);
    Pan_Open_cmd->installEventFilter(this);
    const QStyle::StandardPixmap icons[] = {QStyle::SP_FileIcon, QStyle::SP_DialogOpenButton};
    for (int i = 0; i < 2; ++i) {
        QPushButton* button = pulsante(QStringLiteral("Open_cmd%1").arg(i), style()->standardIcon(icons[i]),
                                       tip_open_[size_t(i)], Pan_Open_cmd);
        button->move(px(kOpenButtons[i]), px(kOpenButtonTop));
        button->installEventFilter(this);
        connect(button, &QPushButton::clicked, this, i == 0 ? &Agenda::OpeNew_Click : &Agenda::OpeMod_Click);
        Open_cmd[size_t(i)] = button;
    }
    for (QPushButton* button : GrdCom) button->hide();
    Grid1->hide();
    Note->hide();
    Pan_Open_cmd->hide();
    // Applies texts and colours first, then columns and header positions, so the window is
    // complete for its starting mode before a list has been read. Grid1 and Note already have the
    // names that colori needs.
    presentazione();
    colonne_griglia();
}

void Agenda::createSidePanel() {
    PannelloImmagine* VideoClip = creaPannelloImmagine(argpanel);
    VideoClip->setGeometry(design(kSideLeft, kHeaderTop, kVideoClipWidth, kVideoClipHeight));
    VideoClip->layout()->setContentsMargins(2, 2, 2, 2);
}

void Agenda::createHints() {
    ipopen = etichetta_suggerimento(QStringLiteral("ipopen"), argpanel);
    ipertestgr = etichetta_suggerimento(QStringLiteral("ipertestgr"), argpanel);
    ipertesca = etichetta_suggerimento(QStringLiteral("ipertesca"), argpanel);
    ipertesa = etichetta_suggerimento(QStringLiteral("ipertesa"), argpanel);
    // The mode is read when help is asked for, not when the target is made, so the page follows
    // the list then in use.
    new BersaglioAiuto(Pan_Open_cmd, [this] {
        apri_pagina_manuale(
            contesto_controllo(QStringLiteral("Agenda"), modo_ == ModoAgenda::Scadenze
                                                             ? QStringLiteral("Pan_Open_cmd scadenze")
                                                             : QStringLiteral("Pan_Open_cmd appuntamenti")));
    });
}

// ---------------------------------------------------------------------------------------------
// Load, resize, unload

void Agenda::caricaArea() {
    // Filters and day are set before a reading can start, since leggi_elenco copies them into its
    // parameters. The connections are opened first too, because the readings use those table
    // handles.
    filtro_sca = kEventiAttesi;
    filtro_app = kEventiAttesi;
    TableHandles& t = tabelle();
    apri_connessione(t.db_agesca3);
    apri_connessione(t.db_ageapp);
    giorno_ = Clock::today();
    pnl_data->setDate(giorno_);
    avanzaCaricamento();
    // Pictures off: the window opens on its list, not on its picture.
    if (stato().immagini_desktop == 0) argpanel->show();
    loaddata();
    markOwnItem();
}

void Agenda::disponiVista(const QRect& area) {
    // Centred, never pushed off the left or the top.
    argpanel->move(std::max(0, (area.width() - argpanel->width()) / 2),
                   std::max(0, (area.height() - argpanel->height()) / 2));
    client()->setMinimumSize(argpanel->size());
}

void Agenda::Form_Resize() {
    AreaWindow::Form_Resize();
    // A resize can arrive before the view exists or while redrawing is held back. There is then
    // nothing to place, and a minimised window has no useful size.
    if (!client() || stato().no_ridisegno != 0 || isMinimized()) return;
    // The preview takes the list's place and the notes box's.
    const QWidget* VideoClip = pannelloImmagine();
    // The height is the distance between two edges plus one, because QRect::bottom() is the last
    // row inside the rectangle: a top of 10 and a bottom of 29 make 20 rows.
    anteprima_->disponi(QRect(Grid1->x(), GrdCom[1]->y(), Grid1->width(),
                              Pan_Open_cmd->geometry().bottom() - GrdCom[1]->y() + 1),
                        QRect(VideoClip->x(), VideoClip->y(), VideoClip->width(),
                              Note->geometry().bottom() - VideoClip->y() + 1));
}

void Agenda::closeEvent(QCloseEvent* event) {
    if (lavori_ > 0) {
        // A list, a page build or a print lets events run: it stops at its next record, and the
        // window closes when it has ended.
        chiusura_ = true;
        chiusura_rinviata_ = true;
        event->ignore();
        return;
    }
    AreaWindow::closeEvent(event);
}

void Agenda::closeOwnWindows() {
    // Set before the dialog is closed, so that a choice it delivers through the queued connection
    // in apri_eventi is dropped instead of starting a new reading.
    chiusura_ = true;
    // Nothing of the agenda runs after the events dialog it waited on.
    if (eventi_) eventi_->close();
    if (MainMDI* main = MainMDI::instance()) main->setPanelText(QStringLiteral("general"), QString());
    aggiorna_data_stato();
}

void Agenda::openView() {
    // Pictures off: each activation shows the list, but only the first opens it.
    if (!aperto_) OpenSca_Click();
}

// Marks a stretch of work during which the window must not close. It is a count and not a flag
// because events run meanwhile, and a second reading can start inside the first.
Agenda::Lavoro::Lavoro(Agenda& agenda) : agenda_(&agenda) { ++agenda.lavori_; }

// Only the end of the outermost job acts on a delayed close. The flag is cleared before close() is
// called, and closeEvent then finds lavori_ at zero and lets the window go.
Agenda::Lavoro::~Lavoro() {
    if (!agenda_ || --agenda_->lavori_ > 0) return;
    if (agenda_->chiusura_rinviata_) {
        agenda_->chiusura_rinviata_ = false;
        agenda_->close();
    }
}

// Gives the long readings a function to call as they advance; false tells them to stop. The step
// object is shared, so copies of the function keep one common timing instead of each starting its
// own.
Prosegui Agenda::prosegui() {
    auto passo = std::make_shared<PassoLungo>(this, kEventiOgniMs);
    QPointer<Agenda> self(this);
    return [passo, self] {
        if (!self || self->chiusura_) return false;
        passo->pausa();
        // Checked again because the pause lets events run, and one of them may have closed or
        // destroyed the window.
        return self && !self->chiusura_;
    };
}

Eventi* Agenda::eventi() const { return eventi_.data(); }

void Agenda::segnala_errore(const QString& cosa, const QString& perche) {
    effetto_sonoro(QStringLiteral("Soundba"));
    msgBox(QStringList{cosa, perche}, msg::Critical, QStringLiteral(" Attenzione "));
}

// ---------------------------------------------------------------------------------------------
// The list's modes

void Agenda::presentazione() {
    // Takes the look of the list from modo_ without reading any record, so modo_ must be changed
    // before the call. The title set on the notes header may later give way to that of a memo page
    // in mostra_pagina_memo.
    const AspettoElenco& a = aspetto_elenco(modo_);
    GrdCom[2]->setText(a.intestazione);
    GrdCom[1]->setText(a.colonna_data);
    GrdCom[3]->setText(a.note);
    if (QAction* item = menuItem(QStringLiteral("OpenApp"))) item->setText(a.voce_modo);
    colori(Grid1, a.sfondo, a.testo);
    colori(Note, a.sfondo, a.testo);
    QPalette header = GrdCom[3]->palette();
    header.setColor(QPalette::ButtonText, a.testo_note);
    GrdCom[3]->setPalette(header);
}

void Agenda::colonne_griglia() {
    // The model changes mode before the widths are set, so that they apply to the columns of the
    // new mode.
    griglia_->imposta_modo(modo_);
    const QFontMetrics metrics(client()->font());
    const QFontMetrics cells(Grid1->font());
    const QStringList& campioni = aspetto_elenco(modo_).campioni;
    // The width of the sample in the window's font, and never less than the sample's text needs in
    // the cells' own font: a date or a time is never cut.
    for (int c = 0; c < campioni.size(); ++c)
        Grid1->setColumnWidth(c, std::max(metrics.horizontalAdvance(campioni[c]) + 6,
                                          cells.horizontalAdvance(campioni[c].trimmed()) + 10));
    // The header buttons stand over their columns: the mark, the date or time, the texts.
    const int left = Grid1->x() + Grid1->frameWidth();
    const int top = px(kHeaderTop);
    // The difference of two converted edges, not the conversion of 240 twips, so the buttons end
    // exactly where the grid begins whatever the rounding.
    const int height = px(kGridTop) - top;
    const int mark = Grid1->columnWidth(0);
    const int date = Grid1->columnWidth(1);
    // The first button also covers the grid's frame. With the grid at 4, a frame of 1, a mark
    // column of 20 and a date column of 80, it runs from 4 for 21 pixels, the next starts at 25
    // and the third at 105, reaching to the grid's right edge.
    GrdCom[0]->setGeometry(Grid1->x(), top, left - Grid1->x() + mark, height);
    GrdCom[1]->setGeometry(left + mark, top, date, height);
    GrdCom[2]->setGeometry(left + mark + date, top, Grid1->geometry().right() + 1 - (left + mark + date),
                           height);
}

void Agenda::OpenSca_Click() {
    // On a list that is already open and not hidden, the same command turns to the preview. In
    // other cases it opens the list afresh on the deadlines, whichever mode was in use before.
    if (aperto_ && !Grid1->isHidden()) {
        Anteprint_Click();
        return;
    }
    modo_ = ModoAgenda::Scadenze;
    presentazione();
    for (QPushButton* button : GrdCom) button->show();
    argpanel->show();
    Grid1->show();
    Note->show();
    Pan_Open_cmd->show();
    // Set before the reading, which lets events run: an activation that reaches openView meanwhile
    // then finds the list open and does not start it a second time.
    aperto_ = true;
    riga_cur = 0;
    SetGriglie();
    abilitaPulsanti({"agenda"}, false);
    abilitaPulsanti({"guida", "calcola", "anteprima"}, true);
    for (const char* item : {"Anteprint", "OpenApp", "OpeNew", "OpeMod"})
        menuItem(QString::fromUtf8(item))->setEnabled(true);
    menuItem(QStringLiteral("OpenSca"))->setEnabled(false);
    Form_Resize();
}

void Agenda::OpenApp_Click() {
    if (!aperto_ || anteprima_->attiva()) return;
    // An entry panel belongs to its mode's list.
    if (QWidget* open = pannello_aperto()) chiudi_pannello(open);
    // The mode changes after the panel has closed, because chiudi_pannello uses modo_ to choose
    // between the stored note and the memo. The row goes back to zero since its old number means
    // nothing in the other list.
    modo_ = modo_ == ModoAgenda::Scadenze ? ModoAgenda::Appuntamenti : ModoAgenda::Scadenze;
    presentazione();
    riga_cur = 0;
    SetGriglie();
    Note->setReadOnly(true);
}

// Used when the mode, day, order or filter changes. ricarica_elenco reads the same list without
// setting up the columns again, as the mode has not changed there.
void Agenda::SetGriglie() {
    colonne_griglia();
    if (modo_ == ModoAgenda::Appuntamenti)
        LoadAPP();
    else
        LoadSCA();
}

void Agenda::LoadSCA() {
    leggi_elenco(
        filtro_sca,
        [](const ParametriElenco& p, const Prosegui& go) {
            return leggi_scadenze(tabelle().db_agesca3, p, go);
        },
        QStringLiteral("Le scadenze non possono essere lette."));
}

void Agenda::LoadAPP() {
    leggi_elenco(
        filtro_app,
        [](const ParametriElenco& p, const Prosegui& go) {
            return leggi_appuntamenti(tabelle().db_ageapp, p, go);
        },
        QStringLiteral("Gli appuntamenti non possono essere letti."));
}

void Agenda::leggi_elenco(int filtro, const LetturaElenco& leggi, const QString& failure) {
    // The parameters are a snapshot taken before the reading: a click handled while it runs can
    // change the members but not the list being built.
    const ParametriElenco p{filtro, ordine_asc, giorno_, riga_cur};
    std::optional<ElencoAgenda> elenco;
    {
        // The job ends with this block, before the list is shown. A close that was put off is
        // therefore carried out at the closing brace, and carica_elenco then sees chiusura_ and
        // drops the result.
        const Lavoro lavoro(*this);
        puntatore_attesa();
        try {
            elenco = leggi(p, prosegui());
        } catch (const dbase::DbError& error) {
            // The normal pointer comes back before the message box opens. Returning here leaves
            // the grid with the rows it had.
            puntatore_normale();
            segnala_errore(failure, error.message());
            return;
        }
        puntatore_normale();
    }
    carica_elenco(std::move(elenco));
}

void Agenda::carica_elenco(std::optional<ElencoAgenda> elenco) {
    // Stopped by the window's closing.
    if (!elenco || chiusura_) return;
    // Both values are taken out first, because the list is moved into the model just below.
    const int conteggio = elenco->conteggio;
    const QString nota = elenco->nota;
    griglia_->mostra(std::move(*elenco));
    if (conteggio > 0) {
        // The row may lie beyond a list that has become shorter: with riga_cur at 12 and 8 rows,
        // the clamp gives 7. Column 1 becomes current because column 0 holds the mark.
        const QModelIndex current = griglia_->index(std::clamp(riga_cur, 0, griglia_->rowCount() - 1), 1);
        Grid1->scrollTo(current, QAbstractItemView::PositionAtTop);
        Grid1->setCurrentIndex(current);
    }
    // An open entry panel keeps what is being typed in the notes box.
    if (pannello_aperto()) return;
    Note->setPlainText(nota);
    Note->setReadOnly(true);
}

std::optional<data::AgendaRecord> Agenda::record_riga(int riga) const { return griglia_->record(riga); }

void Agenda::riga1() { nota_della_riga(riga_cur); }

// The box is emptied before the lookup, so a row without a note, or one whose reading fails, does
// not go on showing the text of the row before.
void Agenda::nota_della_riga(int riga) {
    Note->clear();
    const std::optional<data::AgendaRecord> record = griglia_->record(riga);
    if (!record) {
        // Below the listed deadlines.
        riga_cur = 0;
        return;
    }
    try {
        if (const std::optional<QString> nota = nota_scadenza(tabelle().db_agesca3, *record))
            Note->setPlainText(*nota);
    } catch (const dbase::DbError& error) {
        // A note that cannot be read is no empty one: the user is told why, as for the memos.
        avvisa_errore(error);
    }
    Note->setReadOnly(true);
}

void Agenda::loadnote() { memo_della_riga(riga_cur); }

// Shows the page of the memo chosen by memo_pag, which callers set beforehand. The whole memo is
// kept in memo_, from which the page is taken.
void Agenda::memo_della_riga(int riga) {
    Note->clear();
    Note->setReadOnly(true);
    const std::optional<data::AgendaRecord> record = griglia_->record(riga);
    if (!record) return;
    try {
        if (const std::optional<MemoAppuntamento> memo = memo_appuntamento(tabelle().db_ageapp, *record)) {
            memo_ = *memo;
            Note->setPlainText(memo_.pagina(memo_pag));
        }
    } catch (const dbase::DbError& error) {
        // A memo that cannot be read is no empty one: the user is told why.
        avvisa_errore(error);
    }
}

// Changes the page number and the title above the box but not the text in it; loadnote has to
// follow when the text must change too.
void Agenda::mostra_pagina_memo(int pagina) {
    memo_pag = pagina;
    GrdCom[3]->setText(titolo_memo(pagina));
}

void Agenda::setFiltro(ModoAgenda tipo, int filtro) {
    if (tipo == ModoAgenda::Scadenze)
        filtro_sca = filtro;
    else
        filtro_app = filtro;
}

// ---------------------------------------------------------------------------------------------
// The selected day

void Agenda::loaddata() { aggiorna_data_stato(giorno_); }

// The way every change of day takes after loading, from the arrows, the date panel and the command
// for today. An invalid date leaves day, row and list as they were. The status date is updated
// after the list has been read.
void Agenda::cambia_giorno(const QDate& day) {
    if (!day.isValid()) return;
    giorno_ = day;
    pnl_data->setDate(day);
    riga_cur = 0;
    SetGriglie();
    loaddata();
}

void Agenda::spn_data_Down() {
    const QDate shown = pnl_data->date();
    // Steps from the day the panel shows and falls back on giorno_ if it shows none. Calendar
    // arithmetic carries over the month, so the first of a month leads to the last day of the one
    // before.
    cambia_giorno((shown.isValid() ? shown : giorno_).addDays(-1));
}

void Agenda::spn_data_Up() {
    const QDate shown = pnl_data->date();
    cambia_giorno((shown.isValid() ? shown : giorno_).addDays(1));
}

void Agenda::Resetta_Click() { cambia_giorno(Clock::today()); }

void Agenda::pnl_data_Picked(const QDate& day) { cambia_giorno(day); }

// ---------------------------------------------------------------------------------------------
// Entry panels

void Agenda::OpeNew_Click() {
    if (!aperto_ || anteprima_->attiva()) return;
    if (modo_ == ModoAgenda::Scadenze)
        registra_->nuova();
    else
        meeting_->nuova();
}

void Agenda::OpeMod_Click() {
    if (!aperto_ || anteprima_->attiva()) return;
    const std::optional<data::AgendaRecord> record = griglia_->record(riga_cur);
    // A row that holds no record has nothing to modify, so the command becomes a new entry.
    if (!record) {
        OpeNew_Click();
        return;
    }
    if (modo_ == ModoAgenda::Scadenze)
        registra_->modifica(*record);
    else
        meeting_->modifica(*record);
}

QWidget* Agenda::pannello_aperto() const {
    // Visibility is asked relative to argpanel, so a panel still counts as open while argpanel
    // itself is hidden. At most one can be found, because apri_pannello hides the other.
    if (registra_ && registra_->isVisibleTo(argpanel)) return registra_;
    if (meeting_ && meeting_->isVisibleTo(argpanel)) return meeting_;
    return nullptr;
}

void Agenda::apri_pannello(QWidget* panel, int altezza_griglia) {
    nascondi_suggerimenti();
    for (QWidget* other : {static_cast<QWidget*>(registra_), static_cast<QWidget*>(meeting_)})
        if (other != panel) other->hide();
    // The panel covers the lower part of the list, where the open buttons were.
    Pan_Open_cmd->hide();
    // The height arrives in twips, like the design constants, and must leave room for the panel,
    // which lies over the grid's lower part.
    Grid1->setFixedHeight(px(altezza_griglia));
    panel->show();
    panel->raise();
    // The filter, the order and the mode cannot be changed from the header during an entry. The
    // fourth button stays enabled because it then explains cut, copy and paste in the notes.
    for (int i = 0; i < 3; ++i) GrdCom[size_t(i)]->setEnabled(false);
    Note->setReadOnly(false);
    // The notes box shows the memo page it edits.
    if (panel == meeting_) mostra_pagina_memo(memo_pag);
    // The panel has just been raised above its siblings, so its hints must be raised again to be
    // seen.
    for (QLabel* hint : {ipertesca, ipertesa}) hint->raise();
}

void Agenda::chiudi_pannello(QWidget* panel) {
    nascondi_suggerimenti();
    for (int i = 0; i < 3; ++i) GrdCom[size_t(i)]->setEnabled(true);
    Note->setReadOnly(true);
    panel->hide();
    Grid1->setFixedHeight(px(kGridHeight));
    // While the preview is active it takes the place of the list, so the open buttons stay hidden
    // and the notes box is not filled again.
    if (anteprima_->attiva()) return;
    Pan_Open_cmd->show();
    // What the panel typed is gone: the box shows the current row's note or memo as it is stored.
    if (modo_ == ModoAgenda::Scadenze)
        nota_della_riga(riga_cur);
    else
        memo_della_riga(riga_cur);
}

void Agenda::ricarica_elenco() {
    riga_cur = 0;
    if (modo_ == ModoAgenda::Scadenze)
        LoadSCA();
    else
        LoadAPP();
}

// ---------------------------------------------------------------------------------------------
// The grid and its header

void Agenda::Grid1_Click(int riga, int colonna) {
    nascondi_suggerimenti();
    riga_cur = riga;
    // An empty cell still makes its row current. In the date column it also starts a new entry; in
    // the others nothing more happens.
    if (griglia_->cella(riga, colonna).isEmpty()) {
        if (colonna == 1) OpeNew_Click();
        return;
    }
    if (griglia_->elencate() == 0) return;
    // A copy taken before LoadSCA replaces the rows, so the panel opens on the deadline that was
    // clicked even if the new list is arranged differently.
    const std::optional<data::AgendaRecord> record = griglia_->record(riga);
    if (modo_ == ModoAgenda::Scadenze) {
        // With the panel already open, the click must not overwrite what is being typed in the
        // notes box.
        if (pannello_aperto() == registra_) return;
        if (colonna == 1) {
            // The list read again from the clicked row; the panel opens on the clicked deadline.
            LoadSCA();
            if (record) registra_->modifica(*record);
        } else if (colonna == 2) {
            riga1();
        }
        return;
    }
    if (pannello_aperto() == meeting_) return;
    // In the appointments each column may stand for a page of the memo; one that has none leaves
    // the box unchanged.
    const std::optional<int> pagina = memo_della_colonna(colonna);
    if (!pagina) return;
    // The page is chosen before loadnote, which shows the page memo_pag names. The date column
    // then opens the panel as well, with that page already in the box.
    mostra_pagina_memo(*pagina);
    loadnote();
    if (colonna == 1 && record) meeting_->modifica(*record);
}

void Agenda::Grid1_KeyDown(int key) {
    // The filter calls this before the view handles the key, so the current index is still the
    // cell being left and the new row has to be worked out here.
    const QModelIndex current = Grid1->currentIndex();
    const int riga = current.isValid() ? current.row() : 0;
    const int colonna = current.isValid() ? current.column() : 0;
    switch (key) {
        case Qt::Key_Up:
            if (riga == 0) return;
            riga_cur = riga - 1;
            break;
        case Qt::Key_Down:
            // Stops at the last row: with 10 rows, Down on row 9 gives the smaller of 10 and 9,
            // and the row stays 9.
            riga_cur = std::min(riga + 1, griglia_->rowCount() - 1);
            break;
        case Qt::Key_Left:
            // Column 0 holds the mark and column 1 is the first with content, so there is nothing
            // to show further left.
            if (colonna <= 1) return;
            break;
        case Qt::Key_Right:
            break;
        default:
            return;
    }
    // Only the panel of the current mode matters, since switching modes closes the other one.
    QWidget* own = modo_ == ModoAgenda::Scadenze ? static_cast<QWidget*>(registra_) : meeting_;
    // The notes box keeps the text being entered.
    if (pannello_aperto() == own) return;
    Note->clear();
    if (griglia_->elencate() == 0) return;
    if (modo_ == ModoAgenda::Scadenze) {
        riga1();
        return;
    }
    const std::optional<int> destinazione = colonna_del_tasto(key, colonna);
    if (!destinazione) return;
    const std::optional<int> pagina = memo_della_colonna(*destinazione);
    GrdCom[3]->setText(titolo_memo(*pagina));
    if (griglia_->cella(riga, colonna).isEmpty()) return;
    memo_pag = *pagina;
    loadnote();
}

void Agenda::GrdCom_Click(int index) {
    ipertestgr->hide();
    switch (index) {
        case 0:
            // The list is read again from the first row once the dialog has delivered its choice,
            // because apri_eventi stores the filter before it calls this function.
            apri_eventi(modo_, [this] {
                riga_cur = 0;
                SetGriglie();
            });
            break;
        case 1:
            // The row number is kept, so the list read in reverse order is placed at the same
            // position and not at the same record.
            ordine_asc = !ordine_asc;
            SetGriglie();
            break;
        case 2:
            OpenApp_Click();
            break;
        case 3:
            if (pannello_aperto())
                msgBox(
                    QStringLiteral("OPERAZIONI DI TAGLIA; COPIA, INCOLLA  -  POSIZIONARE IL MOUSE SULLE NOTE "
                                   "E PREMERE IL TASTO DESTRO"),
                    msg::Information, QStringLiteral(" ATTENZIONE "));
            break;
        default:
            break;
    }
}

void Agenda::apri_eventi(ModoAgenda tipo, std::function<void()> dopo) {
    // A second request while the dialog is open brings it to the front. The new dopo is dropped,
    // and the one given first still runs.
    if (eventi_) {
        eventi_->raise();
        eventi_->activateWindow();
        return;
    }
    // Awaited on its own closing: segnale, which the main window's activation reads to rerun its
    // start-up steps, is left alone.
    auto* dialog = new Eventi(filtro(tipo), this);
    eventi_ = dialog;
    // Run once the dialog has closed, never after the window began to close.
    connect(
        dialog, &Eventi::chiuso, this,
        [this, tipo, dopo = std::move(dopo)](int scelta) {
            if (chiusura_) return;
            // The choice is stored under the mode for which the dialog was opened, even if the
            // list has since changed mode.
            setFiltro(tipo, scelta);
            if (dopo) dopo();
        },
        Qt::QueuedConnection);
    dialog->show();
}

// ---------------------------------------------------------------------------------------------
// Commands of the menus and the toolbar

void Agenda::OpenCal_Click() {
    // exec() runs its own event loop, in which the agenda may be destroyed. The calendar is its
    // child and goes with it, so it is deleted here only if the agenda is still there.
    const QPointer<Agenda> self(this);
    QPointer<calendar> window = new calendar(giorno_, this);
    window->exec();
    if (self) delete window;
}

void Agenda::Anteprint_Click() {
    if (!aperto_) return;
    anteprima_->Anteprint_Click();
}

void Agenda::Toolbar1_ButtonClick(const QString& key) {
    if (key == QLatin1String("agenda"))
        OpenSca_Click();
    else if (key == QLatin1String("anteprima"))
        Anteprint_Click();
    else if (key == QLatin1String("oggi"))
        Resetta_Click();
    else if (key == QLatin1String("festivita"))
        OpenCal_Click();
    else
        AreaWindow::Toolbar1_ButtonClick(key);
}

// ---------------------------------------------------------------------------------------------
// Hints

QString Agenda::tip_grdcom(int index) const {
    switch (index) {
        case 0:
            // The filter button names the filter now in force for the current list, so its hint
            // changes with the mode and with the choice made in the dialog.
            return nome_filtro(filtro(modo_));
        case 1:
            return QStringLiteral(" Registra Data/Ora ");
        case 2:
            return QStringLiteral(" Scadenze/Appuntamenti ");
        default:
            // The notes header has a use only during an entry. Otherwise the empty text tells
            // mostra_suggerimento_grdcom to show no hint and to take away the hand pointer.
            return pannello_aperto() ? QStringLiteral(" Taglia/Copia/Incolla ") : QString();
    }
}

void Agenda::mostra_suggerimento_grdcom(int index) {
    QPushButton* button = GrdCom[size_t(index)];
    const QString text = tip_grdcom(index);
    if (text.isEmpty()) {
        button->unsetCursor();
        ipertestgr->hide();
        return;
    }
    button->setCursor(Qt::PointingHandCursor);
    mostra_suggerimento(ipertestgr, button, text);
}

void Agenda::nascondi_suggerimenti() {
    for (QLabel* hint : {ipopen, ipertestgr, ipertesca, ipertesa})
        if (hint) hint->hide();
}

bool Agenda::eventFilter(QObject* watched, QEvent* event) {
    // The frame watches the window's widgets while they are still being built.
    if (!anteprima_) return AreaWindow::eventFilter(watched, event);
    const QEvent::Type type = event->type();

    if (watched == Grid1->viewport() && type == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        // Other buttons, and presses outside the cells, go on to the view in the usual way.
        if (press->button() != Qt::LeftButton) return false;
        const QModelIndex cell = Grid1->indexAt(press->position().toPoint());
        if (!cell.isValid()) return false;
        Grid1->setFocus(Qt::MouseFocusReason);
        Grid1->setCurrentIndex(cell);
        Grid1_Click(cell.row(), cell.column());
        // The press is consumed, so the view does not act on it. That is why focus and current
        // cell are set by hand above, before Grid1_Click, which may itself read the list again and
        // move them.
        return true;
    }
    if (watched == Grid1 && type == QEvent::KeyPress) {
        Grid1_KeyDown(static_cast<QKeyEvent*>(event)->key());
        // The key is passed on, and the view then moves its own current cell.
        return false;
    }

    // Moves without a pressed button arrive here only because mouse tracking was turned on for
    // these widgets when they were built.
    if (type == QEvent::Enter || type == QEvent::MouseMove) {
        for (int i = 0; i < 2; ++i)
            if (watched == Open_cmd[size_t(i)]) {
                mostra_suggerimento(ipopen, Open_cmd[size_t(i)], tip_open_[size_t(i)]);
                return false;
            }
        for (int i = 0; i < 4; ++i)
            if (watched == GrdCom[size_t(i)]) {
                mostra_suggerimento_grdcom(i);
                return false;
            }
        if (watched == Grid1->viewport()) nascondi_suggerimenti();
        // The window's own moves reach it through its background picture, which covers it.
        if (watched == Note->viewport() || watched == imgback() ||
            (watched == argpanel &&
             !sopra_pulsanti(argpanel, event, {GrdCom[0], GrdCom[1], GrdCom[2], GrdCom[3]})))
            ipertestgr->hide();
        // Enter and move events of the panel itself hide the hint unless the pointer is over one
        // of its buttons, where the hint would otherwise vanish while it is needed.
        if (watched == Pan_Open_cmd && !sopra_pulsanti(Pan_Open_cmd, event, {Open_cmd[0], Open_cmd[1]}))
            ipopen->hide();
        if (watched == toolbar()) ipertesca->hide();
    }
    return AreaWindow::eventFilter(watched, event);
}

// Hands over a function that builds the window and creates nothing itself, so registering the area
// opens no window and reads no table.
void registra_agenda() {
    registra_finestra_area(kAgenda, [] { return new Agenda; });
}

}  // namespace vestaro
