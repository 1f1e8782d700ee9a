/*
 * Shows the calendar's days in a grid above a bar, which gives way to an edit strip while a day is
 * being changed. The constructor builds the controls, has the model read callday, and puts today's
 * row on top. A left press on the grid reaches Grid1_Click through eventFilter; it fills the strip
 * from the model, and salva_Click hands the strip's values back to the model, which writes and
 * reads again. Those steps share riga_cal, both the row scrolled to the top and the row a save
 * writes. The ways of closing meet in chiudi, which does its work once.
 */
#include "agenda/calendar.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include "agenda/controlli_agenda.h"
#include "app/MainMDI.h"
#include "app/busy_pointer.h"
#include "app/cp1252_validator.h"
#include "app/dates.h"
#include "app/errori.h"
#include "app/families/aiuto_contestuale.h"
#include "app/pictures.h"
#include "app/shared_state.h"
#include "app/sound_effects.h"
#include "app/table_handles.h"
#include "platform/dbase/db_error.h"
#include "platform/runtime/clock.h"
#include "platform/ui/messages.h"

namespace vestaro {

namespace {

// The field stops the typing at this length, because the model's save throws for a longer feast.
constexpr int kLunghezzaRicorrenza = 25;
const QColor kBlu(0x00, 0x00, 0x80);  // &H00800000&: the feast's text

}  // namespace

// The order matters: layOut creates the grid and the model that rigastart and loadcal use, and
// rigastart sets the riga_cal that loadcal scrolls to.
calendar::calendar(const QDate& giorno_stato, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      giorno_stato_(giorno_stato) {
    setObjectName(QStringLiteral("calendar"));
    setWindowTitle(QString::fromUtf8(" Festività in Calendario"));
    setModal(true);
    // Set before layOut, which measures the column widths, the row height and the strip's day
    // label in this font.
    setFont(carattere_agenda(font()));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
    setAutoFillBackground(true);
    // The wait pointer covers the building and the reading. rigastart catches a DbError itself, so
    // a failed read still comes to puntatore_normale below.
    puntatore_attesa();
    layOut();
    rigastart();
    loadcal();
    effetto_sonoro(QStringLiteral("Sound8b"));
    puntatore_normale();
    // Placed relative to the main window's corner: 340 and 2600 twips at 15 a pixel, cut to whole
    // numbers, give 22 pixels right and 173 down. Without a main window the position is left to
    // the system.
    if (const MainMDI* main = MainMDI::instance())
        move(main->geometry().topLeft() + QPoint(px(340), px(2600)));
}

calendar::~calendar() = default;

// Creates the grid, the bar and the strip, in that order: the bar's "Giorno" heading takes its
// width from the grid's columns, and the strip's day label uses the grid's font metrics.
void calendar::layOut() {
    Grid1 = new QTableView(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    // Set on the grid itself: under the main window's style sheet a font is not handed down.
    Grid1->setFont(font());
    // The grid is the model's parent and so deletes it; griglia_ is only a plain pointer to it.
    griglia_ = new ModelloCalendario(Grid1);
    Grid1->setModel(griglia_);
    Grid1->horizontalHeader()->hide();
    Grid1->verticalHeader()->hide();
    Grid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid1->verticalHeader()->setDefaultSectionSize(Grid1->fontMetrics().height() + 4);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const QFontMetrics metrics(Grid1->font());
    const QStringList campioni = ModelloCalendario::campioni();
    int larghezza = 0;
    // Each column is as wide as its sample text plus 8 pixels. The sum becomes the grid's fixed
    // width, as the horizontal scroll bar is off and a column beyond the edge could not be brought
    // into view.
    for (int c = 0; c < campioni.size(); ++c) {
        int w = metrics.horizontalAdvance(campioni[c]) + 8;
        // The longest day key whole.
        if (c == 1) w = std::max(w, metrics.horizontalAdvance(QStringLiteral(" 30 Settembre ")) + 8);
        Grid1->setColumnWidth(c, w);
        larghezza += w;
    }
    Grid1->setFixedWidth(larghezza + Grid1->verticalScrollBar()->sizeHint().width() +
                         2 * Grid1->frameWidth());
    // Seven rows show at a time; the header is hidden and needs no room.
    Grid1->setFixedHeight(7 * Grid1->verticalHeader()->defaultSectionSize() + 2 * Grid1->frameWidth());
    // An item view receives its mouse presses on the viewport, so a filter on Grid1 itself would
    // not see them.
    Grid1->viewport()->installEventFilter(this);

    // The bar under the grid: the help picture, the headings and the exit button.
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("barra"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    SSPanel2 = pannello(QStringLiteral("SSPanel2"), bar);
    auto* help = new QHBoxLayout(SSPanel2);
    help->setContentsMargins(2, 2, 2, 2);
    Image1 = new QLabel(SSPanel2);
    Image1->setObjectName(QStringLiteral("Image1"));
    QPixmap picture = carica_immagine(stato().dir_picture + QStringLiteral("/Help.ico"));
    // A picture that cannot be loaded is replaced by the style's question mark, so the help label
    // is never blank for want of the file.
    if (picture.isNull()) picture = style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(16, 16);
    Image1->setPixmap(picture.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // Without tracking, moves would be reported only while a mouse button is held, and eventFilter
    // could not set the help pointer on a plain hover.
    Image1->setMouseTracking(true);
    Image1->installEventFilter(this);
    aiuto_su_controllo(Image1, contesto_controllo(QStringLiteral("calendar"), QStringLiteral("Image1")));
    help->addWidget(Image1);
    SSPanel3 = new QLabel(QStringLiteral("Giorno"), bar);
    SSPanel3->setObjectName(QStringLiteral("SSPanel3"));
    SSPanel3->setFrameStyle(QFrame::Panel | QFrame::Raised);
    SSPanel3->setAlignment(Qt::AlignCenter);
    SSPanel3->setFixedWidth(Grid1->columnWidth(0) + Grid1->columnWidth(1) - 24);
    SSPanel4 = pannello(QStringLiteral("SSPanel4"), bar);
    auto* feast = new QHBoxLayout(SSPanel4);
    feast->setContentsMargins(4, 1, 2, 1);
    feast->addWidget(new QLabel(QStringLiteral("Ricorrenza"), SSPanel4), 1, Qt::AlignCenter);
    Cmd = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QString(), SSPanel4);
    Cmd->setObjectName(QStringLiteral("Cmd"));
    Cmd->setAccessibleName(QStringLiteral("Esci"));
    Cmd->setFixedSize(22, 22);
    // Goes through closeEvent, so the button runs the same closing steps as the window's close
    // box.
    connect(Cmd, &QPushButton::clicked, this, &calendar::close);
    feast->addWidget(Cmd);
    row->addWidget(SSPanel2);
    row->addWidget(SSPanel3);
    row->addWidget(SSPanel4, 1);

    // The edit strip of a chosen day, where the bar is.
    calreg = pannello(QStringLiteral("calreg"), this);
    auto* strip = new QHBoxLayout(calreg);
    strip->setContentsMargins(4, 1, 4, 1);
    strip->setSpacing(4);
    ChkFestivo = new QCheckBox(calreg);
    ChkFestivo->setObjectName(QStringLiteral("ChkFestivo"));
    ChkFestivo->setAccessibleName(QStringLiteral("Festivo"));
    ChkFestivo->setMouseTracking(true);
    ChkFestivo->installEventFilter(this);
    gime = new QLabel(calreg);
    gime->setObjectName(QStringLiteral("gime"));
    gime->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    gime->setFixedWidth(metrics.horizontalAdvance(QStringLiteral(" 30 Settembre ")) + 8);
    Ricorr = new QLineEdit(calreg);
    Ricorr->setObjectName(QStringLiteral("Ricorr"));
    Ricorr->setMaxLength(kLunghezzaRicorrenza);
    // Holds the typing to characters that code page 1252 can carry.
    Ricorr->setValidator(new ValidatoreCp1252(Ricorr));
    QPalette blu = Ricorr->palette();
    blu.setColor(QPalette::Text, kBlu);
    Ricorr->setPalette(blu);
    salva = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QString(), calreg);
    salva->setObjectName(QStringLiteral("salva"));
    salva->setAccessibleName(QStringLiteral("Registra"));
    salva->setFixedSize(22, 22);
    connect(salva, &QPushButton::clicked, this, &calendar::salva_Click);
    strip->addWidget(ChkFestivo);
    strip->addWidget(gime);
    strip->addWidget(Ricorr, 1);
    strip->addWidget(salva);
    // The window opens with the bar on view; modifica swaps the two, so that one of them at a time
    // takes the place under the grid.
    calreg->hide();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(2);
    column->addWidget(Grid1);
    column->addWidget(bar);
    column->addWidget(calreg);
    // Must come after the last control is made, as it reaches only the children that exist at the
    // call.
    carattere_a_tutti(this);
    // The size is fixed at what the layout asks, but not under 5535 by 2295 twips, that is 369 by
    // 153 pixels.
    setFixedSize(sizeHint().expandedTo(QSize(px(5535), px(2295))));
}

// Reads the table into the model and then looks for today. When the reading fails the user is told
// and riga_cal keeps its value, 0 at the window's start.
void calendar::rigastart() {
    try {
        griglia_->loadcal(tabelle().db_callday);
    } catch (const dbase::DbError& error) {
        avvisa_errore(error);
        return;
    }
    // A day the table lacks leaves the row as it was.
    if (const std::optional<int> riga = griglia_->rigastart(Clock::today())) riga_cal = *riga;
}

// Only scrolls: unlike the model's method of the same name, it reads nothing. Without rows there
// is nothing to scroll to.
void calendar::loadcal() {
    if (griglia_->rowCount() == 0) return;
    Grid1->scrollTo(griglia_->index(riga_cal, 0), QAbstractItemView::PositionAtTop);
}

void calendar::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The rows' places are known once the grid is laid out.
    loadcal();
}

// Opens the strip on a row's day. The enabled check matters because the viewport's filter can be
// told of a press while the strip is open: moving riga_cal then would make the save write the
// typed values to another day.
void calendar::Grid1_Click(int riga) {
    if (!Grid1->isEnabled()) return;
    // rigasel turns a row outside the calendar into row 0, so riga_cal is a valid row whenever
    // there are any; without rows giorno gives none and the strip stays shut.
    riga_cal = griglia_->rigasel(riga);
    const std::optional<data::CalendarDay> g = griglia_->giorno(riga_cal);
    if (!g) return;
    gime->setText(g->key);
    Ricorr->setText(g->feast);
    ChkFestivo->setChecked(g->holiday);
    Grid1->selectRow(riga_cal);
    modifica(true);
    Ricorr->setFocus();
}

// The one switch between browsing and editing. The grid is disabled while the strip is open, which
// keeps riga_cal on the day being edited until the save.
void calendar::modifica(bool aperta) {
    calreg->setVisible(aperta);
    // The bar has no member of its own; it is reached as the parent of its first panel.
    SSPanel2->parentWidget()->setVisible(!aperta);
    Grid1->setEnabled(!aperta);
}

// Has three outcomes. A DbError is reported and the strip stays open with its text, ready for
// another try. A day no longer in the table is reported, the calendar is read again and the strip
// closes. After a write the model has already read the calendar, and the strip just closes.
void calendar::salva_Click() {
    bool scritto = false;
    try {
        scritto = griglia_->salva(tabelle().db_callday, riga_cal, ChkFestivo->isChecked(), Ricorr->text());
    } catch (const dbase::DbError& error) {
        effetto_sonoro(QStringLiteral("Soundba"));
        msgBox(QStringList{QStringLiteral("Il giorno non è stato registrato."), error.message()},
               msg::Critical, QStringLiteral(" Attenzione "));
        return;
    }
    if (!scritto) {
        effetto_sonoro(QStringLiteral("MsgInfo"));
        msgBox(QStringLiteral("Il giorno non è più nel calendario: nulla è stato registrato."),
               msg::Exclamation);
        try {
            griglia_->loadcal(tabelle().db_callday);
        } catch (const dbase::DbError& error) {
            // The grid is not read again: the user is told why it still shows the day.
            avvisa_errore(error);
        }
    }
    // Also enables the grid again. The scroll follows because reading resets the model, and the
    // view may lose its place; the edited day comes back on top.
    modifica(false);
    loadcal();
}

// One closing can pass here twice, since QDialog's closeEvent rejects a visible dialog and so
// calls done. The flag keeps the sound and the status line from being repeated.
void calendar::chiudi() {
    if (chiusa_) return;
    chiusa_ = true;
    effetto_sonoro(QStringLiteral("Soundcf"));
    aggiorna_data_stato(giorno_stato_);
}

void calendar::closeEvent(QCloseEvent* event) {
    chiudi();
    QDialog::closeEvent(event);
}

void calendar::done(int result) {
    // Escape closes it as the close box does.
    chiudi();
    QDialog::done(result);
}

// Serves two purposes: presses on the grid's viewport become row clicks, and moves over the help
// picture or the holiday box set the help pointer.
bool calendar::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == Grid1->viewport() && type == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton) {
            const QModelIndex cell = Grid1->indexAt(press->position().toPoint());
            // A press below the last row has no valid index and is ignored.
            if (cell.isValid()) Grid1_Click(cell.row());
        }
        // False lets the press go on to the viewport; the filter only listens.
        return false;
    }
    if ((watched == Image1 || watched == ChkFestivo) && (type == QEvent::MouseMove || type == QEvent::Enter))
        puntatore_aiuto(static_cast<QWidget*>(watched));
    return QDialog::eventFilter(watched, event);
}

}  // namespace vestaro
