#include "app/tab_comunicazioni.h"

#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <algorithm>

#include "app/busy_pointer.h"
#include "app/colori_piattaforma.h"
#include "app/cp1252_validator.h"
#include "app/errori.h"
#include "app/passo_lungo.h"
#include "app/shared_state.h"
#include "app/sound_effects.h"
#include "app/suggerimento.h"
#include "app/table_handles.h"
#include "platform/dbase/connection.h"
#include "platform/dbase/db_error.h"
#include "platform/dbase/dynaset.h"
#include "platform/ui/messages.h"

namespace vestaro {

namespace {

// The grid's size: rows beyond the 100th are never shown.
constexpr int kRighe = 100;
// Layout, in pixels.
constexpr int kMargin = 4;
constexpr int kChooserWidth = 104;
constexpr int kChooserHeight = 24;
constexpr int kTitleHeight = 18;
// Room left around a title panel's text, in pixels.
constexpr int kTitlePadding = 6;
constexpr int kButtonSize = 18;

struct Tabella {
    TableHandles::Db TableHandles::*db;
    TableHandles::Rs TableHandles::*rs;
    std::vector<const char*> titles;   // the column-title panels
    std::vector<const char*> samples;  // texts whose widths give the columns
    std::vector<Qt::Alignment> align;  // cell alignment by column
    const char* question;              // the deletion's question and title
    const char* questionTitle;
};

const Tabella& tabella(TabellaTariffe table) {
    static const Tabella kTabelle[] = {
        {&TableHandles::db_tabcat,
         &TableHandles::rs_tabcat,
         {"Categoria", "Comunicazioni Tipo", "Scatti iniziali", " Costo iniziale"},
         {" 01234567 ", " 123456789012345678901234567890123456789 ", " 1234567890", " 12345678901"},
         {Qt::AlignHCenter, Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignHCenter},
         "Si vuole eliminare la categoria selezionata",
         " Attenzione : elimina categoria"},
        {&TableHandles::db_tabfsc,
         &TableHandles::rs_tabfsc,
         {"Categoria", "Dalle Ore ...", "Lavorativi", "Sabato", "Festivi", "  Note"},
         {" 01234567 ", " 123456789", " 123456789", " 123456789", " 123456789",
          " 12345678901234567890123456 "},
         {Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignHCenter,
          Qt::AlignLeft},
         "Si vuole eliminare la fascia oraria selezionata",
         " Attenzione : elimina fascia oraria"},
        {&TableHandles::db_tabtar,
         &TableHandles::rs_tabtar,
         {"Codice", "Sec. x scatto", "Costo x scatto", "  Note"},
         {" 01234567 ", " 1234567890 ", " 123456789012 ", " 12345678901234567890123456789012345678 "},
         {Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignLeft},
         "Si vuole eliminare la tariffa selezionata",
         " Attenzione : elimina tariffa"},
    };
    return kTabelle[int(table)];
}

TableHandles::Rs& dynaset(TabellaTariffe table) { return tabelle().*(tabella(table).rs); }
TableHandles::Db& connessione(TabellaTariffe table) { return tabelle().*(tabella(table).db); }

// The two tests below only guard a step: a result that cannot be read has no record to show or
// edit, and the step that reads it tells why.
bool ha_record(const TableHandles::Rs& rs) {
    try {
        return rs && rs->isOpen() && rs->recordCount() > 0;
    } catch (const dbase::DbError&) {
        return false;
    }
}

bool ha_record_corrente(const TableHandles::Rs& rs) {
    try {
        return rs && rs->isOpen() && !rs->eof() && !rs->bof() && rs->absolutePosition() >= 0;
    } catch (const dbase::DbError&) {
        return false;
    }
}

// A write the engine refused: the user is told why and the editor stays as it was.
void segnala_errore(const dbase::DbError& error) {
    effetto_sonoro(QStringLiteral("MsgInfo"));
    msgBox(error.message(), msg::Exclamation, QStringLiteral("Attenzione"));
}

}  // namespace

TabComunicazioni::TabComunicazioni(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TabComunicazioni"));
    layOut();
}

void TabComunicazioni::layOut() {
    const QString captions[3] = {QStringLiteral("&Categorie"), QStringLiteral("Fasce &Orarie"),
                                 QStringLiteral("&Tariffe")};
    for (int i = 0; i < 3; ++i) {
        SelCom[size_t(i)] = new QPushButton(captions[i], this);
        SelCom[size_t(i)]->setObjectName(QStringLiteral("SelCom_%1").arg(i));
        SelCom[size_t(i)]->setGeometry(kMargin + i * (kChooserWidth + kMargin), kMargin, kChooserWidth,
                                       kChooserHeight);
        connect(SelCom[size_t(i)], &QPushButton::clicked, this, [this, i] { SelCom_Click(i); });
    }

    // The title panels scroll with the grid's columns, inside a strip of their own.
    titles_ = new QWidget(this);
    titles_->setObjectName(QStringLiteral("titoli"));
    const auto makeTitles = [this](auto& panels, TabellaTariffe table, const QString& name) {
        for (size_t i = 0; i < panels.size(); ++i) {
            auto* title = new QLabel(QString::fromUtf8(tabella(table).titles[i]), titles_);
            title->setObjectName(QStringLiteral("%1_%2").arg(name).arg(i));
            title->setFrameStyle(QFrame::Panel | QFrame::Raised);
            title->setAlignment(Qt::AlignCenter);
            title->setAutoFillBackground(true);
            title->setPalette(colori_piattaforma());
            title->hide();
            panels[i] = title;
        }
    };
    makeTitles(TitCat, TabellaTariffe::Categorie, QStringLiteral("TitCat"));
    makeTitles(TitFSC, TabellaTariffe::Fasce, QStringLiteral("TitFSC"));
    makeTitles(TitTab, TabellaTariffe::Tariffe, QStringLiteral("TitTab"));

    PanCFT = new QFrame(this);
    PanCFT->setObjectName(QStringLiteral("PanCFT"));
    PanCFT->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PanCFT->hide();
    Grid1 = new QTableWidget(kRighe, 0, PanCFT);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->horizontalHeader()->hide();
    Grid1->verticalHeader()->hide();
    Grid1->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid1->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // A text longer than its cell ends in "..." on its one line.
    Grid1->setWordWrap(false);
    Grid1->viewport()->setMouseTracking(true);
    Grid1->viewport()->installEventFilter(this);
    connect(Grid1, &QTableWidget::cellDoubleClicked, this, &TabComunicazioni::Grid1_DblClick);
    connect(Grid1->horizontalScrollBar(), &QScrollBar::valueChanged, this, &TabComunicazioni::disponi_titoli);

    creaEditore(
        TabellaTariffe::Categorie, QStringLiteral("TabReg"), QStringLiteral("TabCmd"),
        QStringLiteral("ipertestot"),
        {{QStringLiteral("Cat"), QStringLiteral("cat"), 2},
         {QStringLiteral("Desc"), QStringLiteral("desc"), 38},
         {QStringLiteral("Scattin"), QStringLiteral("scattin"), 2},
         {QStringLiteral("Costin"), QStringLiteral("costin"), 8}},
        {QStringLiteral("cat"), QStringLiteral("desc"), QStringLiteral("scattin"), QStringLiteral("costin")});
    creaEditore(TabellaTariffe::Fasce, QStringLiteral("TabFSC"), QStringLiteral("FSCCmd"),
                QStringLiteral("ipertestof"),
                {{QStringLiteral("FSCTxt_0"), QStringLiteral("cat"), 2},
                 {QStringLiteral("DaOra"), QStringLiteral("ore"), 8},
                 {QStringLiteral("FSCTxt_1"), QStringLiteral("workd"), 1},
                 {QStringLiteral("FSCTxt_2"), QStringLiteral("sat"), 1},
                 {QStringLiteral("FSCTxt_3"), QStringLiteral("sun"), 1},
                 {QStringLiteral("FSCTxt_4"), QStringLiteral("note"), 23}},
                // The start time is written last.
                {QStringLiteral("cat"), QStringLiteral("workd"), QStringLiteral("sat"), QStringLiteral("sun"),
                 QStringLiteral("note"), QStringLiteral("ore")});
    creaEditore(
        TabellaTariffe::Tariffe, QStringLiteral("TabTAR"), QStringLiteral("TARCmd"),
        QStringLiteral("ipertestar"),
        {{QStringLiteral("TARTxt_0"), QStringLiteral("cod"), 3},
         {QStringLiteral("TARTxt_1"), QStringLiteral("lack"), 4},
         {QStringLiteral("TARTxt_2"), QStringLiteral("costo"), 8},
         {QStringLiteral("TARTxt_3"), QStringLiteral("note"), 39}},
        {QStringLiteral("cod"), QStringLiteral("lack"), QStringLiteral("costo"), QStringLiteral("note")});
}

void TabComunicazioni::creaEditore(TabellaTariffe table, const QString& name, const QString& buttons,
                                   const QString& hint, const std::vector<Casella>& boxes,
                                   const std::vector<QString>& writeOrder) {
    Editore& e = editori_[size_t(table)];
    e.panel = new QFrame(PanCFT);
    e.panel->setObjectName(name);
    e.panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    e.panel->setAutoFillBackground(true);
    e.panel->setPalette(colori_piattaforma());
    e.panel->setMouseTracking(true);
    e.panel->installEventFilter(this);
    e.panel->hide();

    // Each box under the title of its column, in a smaller type.
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    const QFontMetrics captionMetrics(small);
    const int charWidth = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    const int boxHeight = fontMetrics().height() + 8;
    int x = kMargin;
    std::vector<std::pair<QString, QLineEdit*>> byField;
    for (size_t i = 0; i < boxes.size(); ++i) {
        const Casella& c = boxes[i];
        auto* box = new QLineEdit(e.panel);
        box->setObjectName(c.name);
        if (c.field == QLatin1String("ore")) {
            // "##:##:##": every digit asked for, a blank shown as "_".
            box->setInputMask(QStringLiteral("99:99:99;_"));
            DaOra = box;
            DaOra->installEventFilter(this);
        } else {
            box->setMaxLength(c.width);
            box->setValidator(new ValidatoreCp1252(box));
        }
        const QString caption = QString::fromUtf8(tabella(table).titles[i]).trimmed();
        const int width = std::min(charWidth * std::max(c.width, 2) + 12, 150);
        const int column = std::max(width, captionMetrics.horizontalAdvance(caption) + 2);
        auto* label = new QLabel(caption, e.panel);
        label->setFont(small);
        label->setGeometry(x, 3, column, captionMetrics.height());
        box->setGeometry(x, 4 + captionMetrics.height(), width, boxHeight);
        x += column + kMargin;
        byField.emplace_back(c.field, box);
    }
    for (const QString& field : writeOrder)
        for (const auto& [f, box] : byField)
            if (f == field) {
                e.boxes.push_back(box);
                e.fields.push_back(field);
            }
    // The first box takes the focus when the editor opens.
    e.boxes.front()->setProperty("primo", true);

    const QStyle::StandardPixmap icons[3] = {QStyle::SP_DialogSaveButton, QStyle::SP_TrashIcon,
                                             QStyle::SP_DialogCloseButton};
    const QString names[3] = {QStringLiteral("Registra"), QStringLiteral("Elimina"), QStringLiteral("Esci")};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QToolButton(e.panel);
        button->setObjectName(QStringLiteral("%1_%2").arg(buttons).arg(i));
        button->setIcon(style()->standardIcon(icons[i]));
        button->setAccessibleName(names[i]);
        button->installEventFilter(this);
        e.cmd[size_t(i)] = button;
    }
    connect(e.cmd[0], &QToolButton::clicked, this, &TabComunicazioni::Registra_Click);
    connect(e.cmd[1], &QToolButton::clicked, this, &TabComunicazioni::Elimina_Click);
    connect(e.cmd[2], &QToolButton::clicked, this, &TabComunicazioni::Esci_Click);

    // Beside the editor rather than in it: where the editor's row is full, the hint lies over the
    // grid's edge, not over a box being typed into.
    e.hint = etichetta_suggerimento(hint, PanCFT);
}

void TabComunicazioni::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int top = kMargin + kChooserHeight + kMargin;
    titles_->setGeometry(kMargin, top, width() - 2 * kMargin, kTitleHeight);
    PanCFT->setGeometry(kMargin, top + kTitleHeight, width() - 2 * kMargin,
                        height() - top - kTitleHeight - kMargin);
    Grid1->setGeometry(PanCFT->contentsRect());
    adatta_colonne();
    // The editors lie over the lower half of the grid, their buttons at the right.
    const QRect grid = Grid1->geometry();
    for (Editore& e : editori_) {
        e.panel->setGeometry(grid.left(), grid.top() + grid.height() / 2, grid.width(),
                             grid.height() - grid.height() / 2);
        const int buttonsLeft = e.panel->width() - kMargin - kButtonSize;
        for (int i = 0; i < 3; ++i)
            e.cmd[size_t(i)]->setGeometry(buttonsLeft, 2 + i * (kButtonSize + 1), kButtonSize, kButtonSize);
    }
    disponi_titoli();
}

int TabComunicazioni::larghezza_titolo(int column) const {
    const QLabel* title = titoli(scelta_)[size_t(column)];
    return title->fontMetrics().horizontalAdvance(title->text()) + 2 * title->frameWidth() + kTitlePadding;
}

int TabComunicazioni::larghezza_colonna(int column) const {
    // As wide as its widest figure, and never narrower than its title panel's text.
    const Tabella& info = tabella(TabellaTariffe(scelta_));
    return std::max(fontMetrics().horizontalAdvance(QString::fromUtf8(info.samples[size_t(column)])),
                    larghezza_titolo(column));
}

void TabComunicazioni::adatta_colonne() {
    if (scelta_ < 0 || !Grid1->isVisible()) return;
    // The free-text column gives way, down to its title, so that every title is in sight without
    // scrolling; its cells then end in "..." and show their whole text in their hints.
    const Tabella& info = tabella(TabellaTariffe(scelta_));
    int others = 0;
    int text = -1;
    for (int c = 0; c < Grid1->columnCount(); ++c) {
        if (info.align[size_t(c)] & Qt::AlignLeft)
            text = c;
        else
            others += Grid1->columnWidth(c);
    }
    if (text < 0) return;
    const int room = Grid1->viewport()->width() - others;
    Grid1->setColumnWidth(text, std::clamp(room, larghezza_titolo(text), larghezza_colonna(text)));
}

std::vector<QLabel*> TabComunicazioni::titoli(int table) const {
    switch (table) {
        case 0:
            return {TitCat.begin(), TitCat.end()};
        case 1:
            return {TitFSC.begin(), TitFSC.end()};
        case 2:
            return {TitTab.begin(), TitTab.end()};
    }
    return {};
}

void TabComunicazioni::disponi_titoli() {
    const int offset = Grid1->geometry().left() + Grid1->frameWidth() + PanCFT->x() - titles_->x();
    const std::vector<QLabel*> shown = titoli(scelta_);
    for (size_t c = 0; c < shown.size() && int(c) < Grid1->columnCount(); ++c)
        shown[c]->setGeometry(offset + Grid1->columnViewportPosition(int(c)), 0, Grid1->columnWidth(int(c)),
                              kTitleHeight);
}

void TabComunicazioni::apri_tabelle() {
    const QString& folder = stato().dir_dbase;
    for (TabellaTariffe table : {TabellaTariffe::Categorie, TabellaTariffe::Fasce, TabellaTariffe::Tariffe}) {
        try {
            auto db = dbase::Connection::open(folder, dbase::Connection::Mode::Shared);
            auto rows = dbase::Dynaset::open(db, query_tariffe(table));
            dynaset(table) = std::move(rows);
            connessione(table) = std::move(db);
        } catch (const dbase::DbError&) {
            // The configuration window opens whatever the working folder holds: it is where a wrong
            // folder is set right. The tab then shows an empty grid for this table.
        }
    }
}

void TabComunicazioni::riapri(TabellaTariffe table) {
    try {
        if (connessione(table))
            dynaset(table) = dbase::Dynaset::open(connessione(table), query_tariffe(table));
    } catch (const dbase::DbError& error) {
        // The previous result stays, and the user is told that it is not read again.
        avvisa_errore(error);
    }
}

TabComunicazioni::Editore* TabComunicazioni::editore_aperto() {
    for (Editore& e : editori_)
        if (!e.panel->isHidden()) return &e;
    return nullptr;
}

void TabComunicazioni::azzera_vista() {
    PanCFT->hide();
    for (int table = 0; table < 3; ++table)
        for (QLabel* title : titoli(table)) title->hide();
    for (Editore& e : editori_) e.panel->hide();
    for (QPushButton* chooser : SelCom) {
        QFont regular = chooser->font();
        regular.setBold(false);
        chooser->setFont(regular);
    }
    scelta_ = -1;
}

void TabComunicazioni::SelCom_Click(int index) {
    if (editore_aperto() || index < 0 || index > 2) return;
    const auto table = TabellaTariffe(index);
    for (int i = 0; i < 3; ++i) {
        QFont caption = SelCom[size_t(i)]->font();
        caption.setBold(i == index);
        SelCom[size_t(i)]->setFont(caption);
    }
    puntatore_attesa();
    for (int t = 0; t < 3; ++t)
        for (QLabel* title : titoli(t)) title->setVisible(t == index);
    scelta_ = index;
    const Tabella& info = tabella(table);
    Grid1->setColumnCount(int(info.samples.size()));
    for (size_t c = 0; c < info.samples.size(); ++c) Grid1->setColumnWidth(int(c), larghezza_colonna(int(c)));
    riga_ = 0;
    riempi_griglia(table);
    PanCFT->show();
    adatta_colonne();
    disponi_titoli();
    puntatore_normale();
}

void TabComunicazioni::riempi_griglia(TabellaTariffe table) {
    Grid1->clearContents();
    auto& rs = dynaset(table);
    if (!ha_record(rs)) return;
    const Tabella& info = tabella(table);
    PassoLungo passo(this);
    try {
        rs->moveFirst();
        for (int row = 0; row < kRighe && !rs->eof(); ++row) {
            const QStringList cells = celle_tariffe(table, *rs);
            for (int c = 0; c < cells.size() && c < Grid1->columnCount(); ++c) {
                if (cells[c].isEmpty()) continue;
                auto* item = new QTableWidgetItem(cells[c]);
                item->setTextAlignment(info.align[size_t(c)] | Qt::AlignVCenter);
                if (info.align[size_t(c)] & Qt::AlignLeft) item->setToolTip(cells[c]);
                Grid1->setItem(row, c, item);
            }
            passo.pausa();
            rs->moveNext();
        }
    } catch (const dbase::DbError& error) {
        // The rows read so far stay shown, and the user is told that the list stops there.
        avvisa_errore(error);
    }
    Grid1->verticalScrollBar()->setValue(riga_);
}

bool TabComunicazioni::posiziona(TabellaTariffe table) {
    auto& rs = dynaset(table);
    if (!rs) return false;
    try {
        rs->moveFirst();
        int count = 0;
        while (count != riga_ && count < kRighe && !rs->eof()) {
            rs->moveNext();
            ++count;
        }
        if (rs->eof()) riga_ = 0;
        return true;
    } catch (const dbase::DbError& error) {
        // The current record is then some other row's: nothing may be read or written through it.
        avvisa_errore(error);
        return false;
    }
}

void TabComunicazioni::Grid1_DblClick(int row, int column) {
    if (scelta_ < 0 || editore_aperto()) return;
    const auto table = TabellaTariffe(scelta_);
    Editore& e = editori_[size_t(scelta_)];
    const QTableWidgetItem* cell = Grid1->item(row, column);
    if (!cell || cell->text().isEmpty()) {
        stato().modo_lavoro = 1;
        for (QLineEdit* box : e.boxes) box->clear();
    } else {
        riga_ = row;
        stato().modo_lavoro = 2;
        auto& rs = dynaset(table);
        if (!ha_record(rs) || !posiziona(table)) return;
        for (QLineEdit* box : e.boxes) box->clear();
        if (ha_record_corrente(rs)) {
            try {
                for (size_t i = 0; i < e.boxes.size(); ++i)
                    e.boxes[i]->setText(rs->value(e.fields[i]).toString());
            } catch (const dbase::DbError& error) {
                // An editor with a box left empty would write the empty value over the stored one.
                for (QLineEdit* box : e.boxes) box->clear();
                avvisa_errore(error);
                return;
            }
        }
    }
    // A new row has no record to delete: only a row opened from the table can be.
    e.cmd[1]->setEnabled(stato().modo_lavoro == 2);
    e.panel->show();
    e.panel->raise();
    for (QLineEdit* box : e.boxes)
        if (box->property("primo").toBool()) box->setFocus();
}

void TabComunicazioni::rifiuta(QLineEdit* box) {
    QPalette cyan = box->palette();
    cyan.setColor(QPalette::Base, QColor(0, 255, 255));
    box->setPalette(cyan);
    box->setFocus();
}

void TabComunicazioni::Registra_Click() {
    Editore* e = editore_aperto();
    if (!e || scelta_ < 0) return;
    const auto table = TabellaTariffe(scelta_);
    if (table == TabellaTariffe::Fasce && !ora_fascia_valida(DaOra->text())) {
        effetto_sonoro(QStringLiteral("MsgInfo"));
        msgBox(
            QStringList{QStringLiteral("L'ora d'inizio della fascia oraria non è completa o non è valida."),
                        QStringLiteral("Digitare ore, minuti e secondi, dalle 00:00:00 alle 23:59:59.")},
            msg::Exclamation, QStringLiteral(" Attenzione : fascia oraria"));
        rifiuta(DaOra);
        return;
    }
    auto& rs = dynaset(table);
    if (!rs) return;
    try {
        if (stato().modo_lavoro == 1)
            rs->addNew();
        else
            rs->edit();
        for (size_t i = 0; i < e->boxes.size(); ++i) rs->setValue(e->fields[i], e->boxes[i]->text());
        rs->update();
    } catch (const dbase::DbError& error) {
        try {
            if (rs->editing()) rs->cancelUpdate();
        } catch (const dbase::DbError&) {
            // Only the edit buffer is dropped here; the write's own error is the one told.
        }
        segnala_errore(error);
        return;
    }
    riapri(table);
    riempi_griglia(table);
    chiudi_editore();
}

void TabComunicazioni::Elimina_Click() {
    Editore* e = editore_aperto();
    if (!e || scelta_ < 0 || stato().modo_lavoro != 2) return;
    const auto table = TabellaTariffe(scelta_);
    auto& rs = dynaset(table);
    if (!ha_record_corrente(rs)) return;
    const Tabella& info = tabella(table);
    if (msgBox(QString::fromUtf8(info.question), msg::YesNo + msg::Question,
               QString::fromUtf8(info.questionTitle)) != msg::Yes)
        return;
    try {
        rs->deleteRecord();
    } catch (const dbase::DbError& error) {
        segnala_errore(error);
        return;
    }
    Grid1->clearContents();
    riapri(table);
    riga_ = 0;
    riempi_griglia(table);
    chiudi_editore();
}

void TabComunicazioni::Esci_Click() { chiudi_editore(); }

void TabComunicazioni::chiudi_editore() {
    for (Editore& e : editori_) {
        e.hint->hide();
        e.panel->hide();
    }
}

bool TabComunicazioni::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == DaOra && type == QEvent::FocusOut) {
        DaOra->setPalette(QPalette());
    } else if (watched == DaOra && type == QEvent::MouseButtonRelease) {
        // A click past what was typed puts the cursor at the first blank of the mask, where typing goes on.
        const qsizetype blank = DaOra->displayText().indexOf(QLatin1Char('_'));
        if (blank >= 0 && DaOra->cursorPosition() > blank) DaOra->setCursorPosition(int(blank));
    } else if (watched == Grid1->viewport() && type == QEvent::MouseMove) {
        for (Editore& e : editori_) e.hint->hide();
    } else {
        for (Editore& e : editori_) {
            if (watched == e.panel && type == QEvent::MouseMove) e.hint->hide();
            for (int i = 0; i < 3; ++i) {
                if (watched == e.cmd[size_t(i)] && type == QEvent::Enter)
                    mostra_suggerimento(e.hint, e.cmd[size_t(i)], hints_[size_t(i)]);
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace vestaro
