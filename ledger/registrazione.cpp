#include "ledger/registrazione.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/busy_pointer.h"
#include "app/controlli.h"
#include "app/date_picker.h"
#include "app/db_utils.h"
#include "app/errori.h"
#include "app/families/aiuto_contestuale.h"
#include "app/families/pannello_periodo.h"
#include "app/nomi.h"
#include "app/pictures.h"
#include "app/shared_state.h"
#include "app/sound_effects.h"
#include "app/table_handles.h"
#include "data/ledger_tables.h"
#include "ledger/Home.h"
#include "ledger/desk2.h"
#include "ledger/prima_nota.h"
#include "ledger/scadenze.h"
#include "ledger/vista_prima_nota.h"
#include "platform/dbase/db_error.h"
#include "platform/runtime/basic.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/cp1252.h"
#include "platform/ui/messages.h"

namespace vestaro {

namespace {

using dbase::DbError;
using Bookmark = dbase::Dynaset::Bookmark;

// The frame's margins, the room between its boxes and between the buttons of one group.
constexpr QMargins kMargini(6, 0, 6, 3);
constexpr int kSpazio = 4;
constexpr int kSpazioStretto = 2;

// Manual context of the side and settled buttons.
constexpr int kHelpEntryFrame = 20;
// The most digits a number keeps exactly.
constexpr int kCifreEsatte = 15;
// The grid's note column.
constexpr int kColonnaNote = 5;

const QString kImportoMancante = QStringLiteral("inserire l'importo del movimento");
const QString kScomparsa = QString::fromUtf8("la registrazione selezionata non esiste più");

QString cifre(double value) { return QString::number(value + 0.0, 'f', 0); }

// A note box that keeps to what the memo field can store: a character Windows-1252 cannot hold is
// refused as it is typed or pasted.
class NotaCp1252 : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (!fitsCp1252(event->text())) {
            event->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }
    void insertFromMimeData(const QMimeData* source) override { insertPlainText(adatto(source->text())); }
    void inputMethodEvent(QInputMethodEvent* event) override {
        if (fitsCp1252(event->commitString())) {
            QPlainTextEdit::inputMethodEvent(event);
            return;
        }
        QInputMethodEvent kept(event->preeditString(), event->attributes());
        kept.setCommitString(adatto(event->commitString()), event->replacementStart(),
                             event->replacementLength());
        QPlainTextEdit::inputMethodEvent(&kept);
    }

private:
    static QString adatto(const QString& text) {
        QString kept;
        for (const QChar c : text)
            if (fitsCp1252(QString(c))) kept += c;
        return kept;
    }
};

// The least width a control takes in a layout: its own minimum where it has one, else its style's.
int minima(const QWidget* widget) {
    return widget->minimumWidth() > 0 ? widget->minimumWidth() : widget->minimumSizeHint().width();
}

// Shows a name in an editable combo, its list entry current when it has one.
void mostra_nome(QComboBox* combo, const QString& name) {
    combo->setCurrentIndex(combo->findText(name, Qt::MatchExactly));
    combo->setEditText(name);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// What the frame computes

double importo_massimo(const dbase::FieldDef& importo) {
    // A place for the sign, and for the decimals with their point when the field has any.
    int digits = importo.width - 1 - (importo.decimals > 0 ? importo.decimals + 1 : 0);
    digits = std::clamp(digits, 0, kCifreEsatte);
    return std::pow(10.0, digits) - 1;
}

ImportoLetto leggi_importo(const QString& testo, double massimo) {
    ImportoLetto letto;
    QString text = testo;
    try {
        valore_importo(text);
    } catch (const basic::BasicError&) {
        // A number beyond any double: too large, shown as typed.
        letto.esito = EsitoImporto::TroppoGrande;
        letto.testo = testo;
        return letto;
    }
    letto.valore = std::nearbyint(stato().importo_letto);
    letto.testo = cifre(letto.valore);
    if (!(letto.valore > 0))
        letto.esito = EsitoImporto::Mancante;
    else if (letto.valore > massimo)
        letto.esito = EsitoImporto::TroppoGrande;
    else
        letto.esito = EsitoImporto::Valido;
    return letto;
}

CampiRegistrazione campi_registrazione(const dbase::Dynaset& rs, const QDate& oggi) {
    CampiRegistrazione c;
    const QDate data = rs.value(QStringLiteral("datareg")).toDate();
    c.data = data.isValid() ? data : oggi;
    const QVariant importo = rs.value(QStringLiteral("importo"));
    if (importo.isValid()) c.importo = cifre(importo.toDouble());
    c.daravere =
        data::isIncome(rs.value(QStringLiteral("daravere"))) ? QStringLiteral("A") : QStringLiteral("D");
    c.saldata = data::isSettled(rs.value(QStringLiteral("fatto")));
    c.capitolo = rs.value(QStringLiteral("capitolo")).toString();
    c.voce = rs.value(QStringLiteral("voce")).toString();
    c.note = rs.value(QStringLiteral("note")).toString();
    return c;
}

data::JournalEntry registrazione_da_campi(const CampiRegistrazione& campi, double importo, double tit) {
    data::JournalEntry entry;
    entry.datareg = campi.data;
    entry.importo = importo;
    entry.income = campi.daravere == QLatin1String("A");
    entry.capitolo = campi.capitolo;
    entry.voce = campi.voce;
    entry.settled = campi.saldata;
    entry.tit = tit;
    entry.note = campi.note;
    return entry;
}

QString immagine_fatto(bool saldata, const QString& daravere) {
    if (saldata) return QStringLiteral("check.bmp");
    return daravere == QLatin1String("D") ? QStringLiteral("sad.bmp") : QStringLiteral("happy.bmp");
}

// ---------------------------------------------------------------------------------------------
// Construction

Registrazione::Registrazione(Home& home) : QObject(&home), home_(home) {
    layOut();
    connect(home_.Nuovareg, &QPushButton::clicked, this, &Registrazione::Nuovareg_Click);
    connect(Daravere, &QPushButton::clicked, this, &Registrazione::Daravere_Click);
    connect(Fatto, &QPushButton::clicked, this, &Registrazione::Fatto_Click);
    for (int i = 0; i < int(shut.size()); ++i)
        connect(shut[size_t(i)], &QPushButton::clicked, this, [this, i] { shut_Click(i); });
    home_.vista().Grid1->viewport()->installEventFilter(this);
    home_.FramReg->installEventFilter(this);
    mostra_fatto();
}

void Registrazione::layOut() {
    QGroupBox* frame = home_.FramReg;

    pnl_datareg = new DatePanel(frame);
    pnl_datareg->setObjectName(QStringLiteral("pnl_datareg"));
    pnl_datareg->setMinimumWidth(frame->fontMetrics().horizontalAdvance(QStringLiteral(" 00-mmm-0000 ")) + 8);
    pnl_datareg->setPlacement(
        [this](const QPoint& press) { return selettore_sullo_schermo(pnl_datareg, press / 15); });

    importo = new QLineEdit(frame);
    importo->setObjectName(QStringLiteral("importo"));
    importo->setAlignment(Qt::AlignRight);
    importo->setMinimumWidth(frame->fontMetrics().horizontalAdvance(QStringLiteral("999.999.999.999.999")) +
                             12);
    importo->installEventFilter(this);

    Daravere = new QPushButton(QStringLiteral("A"), frame);
    Daravere->setObjectName(QStringLiteral("Daravere"));
    Daravere->setFixedWidth(frame->fontMetrics().horizontalAdvance(QStringLiteral("DD")) + 16);
    Fatto = new QPushButton(frame);
    Fatto->setObjectName(QStringLiteral("Fatto"));
    Fatto->setIconSize(QSize(32, 32));
    Fatto->setFixedSize(40, 40);
    for (QPushButton* button : {Daravere, Fatto}) button->installEventFilter(this);

    Note = new NotaCp1252(frame);
    Note->setObjectName(QStringLiteral("Note"));
    Note->setTabChangesFocus(true);
    // The note takes the width and height the other boxes leave it: the frame must not widen the
    // journal view, and two lines are enough to read and type.
    Note->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Note->setMinimumWidth(120);
    Note->setMinimumHeight(2 * Note->fontMetrics().lineSpacing() + 2 * Note->frameWidth() +
                           2 * int(std::ceil(Note->document()->documentMargin())));

    const QStyle::StandardPixmap icons[] = {QStyle::SP_DialogSaveButton, QStyle::SP_TrashIcon,
                                            QStyle::SP_DialogCloseButton};
    for (size_t i = 0; i < shut.size(); ++i) {
        shut[i] = new QPushButton(frame->style()->standardIcon(icons[i]), QString(), frame);
        shut[i]->setObjectName(QStringLiteral("shut%1").arg(i));
        shut[i]->setFixedSize(30, 24);
        shut[i]->setMouseTracking(true);
        shut[i]->installEventFilter(this);
    }
    ipertesreg = etichetta_suggerimento(QStringLiteral("ipertesreg"), frame);

    frame->setFixedHeight(altezza_prevista());
    disponi_righe(Righe::Due);
}

int Registrazione::altezza_prevista() const {
    return VistaPrimaNota::altezzaGriglia(false) - VistaPrimaNota::altezzaGriglia(true) -
           home_.PanGrid->layout()->spacing();
}

int Registrazione::larghezza_due_righe() const {
    const QMargins frame = home_.FramReg->contentsMargins();
    const int buttons = int(shut.size()) * minima(shut[0]) + int(shut.size() - 1) * kSpazioStretto;
    return frame.left() + frame.right() + kMargini.left() + kMargini.right() + 4 * kSpazio +
           std::max(minima(pnl_datareg), minima(home_.Capitoli)) +
           std::max(minima(importo) + kSpazioStretto + minima(Daravere), minima(home_.Voci)) + minima(Fatto) +
           minima(Note) + buttons;
}

void Registrazione::disponi(int width) {
    const Righe righe = width >= larghezza_due_righe() ? Righe::Due : Righe::Tre;
    if (righe != righe_) disponi_righe(righe);
    QGroupBox* frame = home_.FramReg;
    const int height = std::max(altezza_prevista(), frame->minimumSizeHint().height());
    frame->setFixedHeight(height);
    // The grid gives up the rows the frame takes beyond its own height, so that the journal's panel
    // keeps its height.
    if (!frame->isHidden())
        home_.vista().Grid1->setFixedHeight(VistaPrimaNota::altezzaGriglia(true) -
                                            (height - altezza_prevista()));
}

void Registrazione::disponi_righe(Righe righe) {
    QGroupBox* frame = home_.FramReg;
    // The widgets stay the frame's: only the layout that places them goes.
    delete frame->layout();
    auto* amount = new QHBoxLayout;
    amount->setSpacing(kSpazioStretto);
    amount->addWidget(importo);
    amount->addWidget(Daravere);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(kSpazioStretto);
    for (QPushButton* button : shut) buttons->addWidget(button);

    if (righe == Righe::Due) {
        // Date and chapter, amount and item, the settled toggle, the note, the buttons.
        auto* grid = new QGridLayout(frame);
        grid->setContentsMargins(kMargini);
        grid->setHorizontalSpacing(kSpazio);
        grid->setVerticalSpacing(kSpazioStretto);
        grid->addWidget(pnl_datareg, 0, 0);
        grid->addWidget(home_.Capitoli, 1, 0);
        grid->addLayout(amount, 0, 1);
        grid->addWidget(home_.Voci, 1, 1);
        grid->addWidget(Fatto, 0, 2, 2, 1, Qt::AlignCenter);
        grid->addWidget(Note, 0, 3, 2, 1);
        grid->addLayout(buttons, 0, 4);
        grid->setColumnStretch(3, 1);
    } else {
        // Date, amount and buttons; under them chapter and item over the note, the settled toggle
        // beside them.
        auto* column = new QVBoxLayout(frame);
        column->setContentsMargins(kMargini);
        column->setSpacing(kSpazioStretto);
        auto* top = new QHBoxLayout;
        top->setSpacing(kSpazio);
        top->addWidget(pnl_datareg);
        top->addLayout(amount);
        top->addStretch(1);
        top->addLayout(buttons);
        column->addLayout(top);
        auto* names = new QHBoxLayout;
        names->setSpacing(kSpazio);
        names->addWidget(home_.Capitoli, 1);
        names->addWidget(home_.Voci, 1);
        auto* entry = new QVBoxLayout;
        entry->setSpacing(kSpazioStretto);
        entry->addLayout(names);
        entry->addWidget(Note);
        auto* rest = new QHBoxLayout;
        rest->setSpacing(kSpazio);
        rest->addLayout(entry, 1);
        rest->addWidget(Fatto, 0, Qt::AlignCenter);
        column->addLayout(rest);
    }
    righe_ = righe;
}

CampiRegistrazione Registrazione::campi() const {
    CampiRegistrazione c;
    c.data = pnl_datareg->date();
    c.importo = importo->text();
    c.daravere = Daravere->text();
    c.saldata = stato_fatto_ == StatoFatto::Saldata;
    c.capitolo = home_.Capitoli->currentText();
    c.voce = home_.Voci->currentText();
    c.note = Note->toPlainText();
    return c;
}

// ---------------------------------------------------------------------------------------------
// Opening, new entry, selection

// The frame opens only on an open journal and a listed holder.
bool Registrazione::apri() {
    const auto refuse = [](const QString& message) {
        effetto_sonoro(QStringLiteral("MsgInfo"));
        msgBox(message);
        return false;
    };
    if (home_.PanGrid->isHidden())
        return refuse(QStringLiteral(
            "Occorre aprire la Prima Nota prima di iniziare la registrazione delle scritture"));
    if (home_.Titolare->currentText().isEmpty())
        return refuse(QStringLiteral("Occorre indicare il Titolare del centro di Costo"));
    home_.chktit();
    if (stato().trovato == 0)
        return refuse(QStringLiteral(
            "selezionare un Titolare fra quelli in elenco o confermare quello nuovo indicato"));
    pnl_datareg->setDate(Clock::today());
    importo->clear();
    Note->clear();
    Daravere->setText(QStringLiteral("A"));
    home_.FramReg->show();
    home_.vista().Grid1->setFixedHeight(VistaPrimaNota::altezzaGriglia(true));
    stato_fatto_ = StatoFatto::DaSaldare;
    mostra_fatto();
    home_.Form_Resize();
    return true;
}

void Registrazione::Nuovareg_Click() {
    if (!home_.FramReg->isHidden()) return;
    prima_cella();
    if (!apri()) return;
    stato().modo_reg = 1;
    selezionata_ = 0;
    mostra_nome(home_.Capitoli, QString());
    mostra_nome(home_.Voci, QString());
}

// A new pending entry of today; side, chapter and item stay as they are.
void Registrazione::nuova_registrazione() {
    pnl_datareg->setDate(Clock::today());
    importo->clear();
    Note->clear();
    stato_fatto_ = StatoFatto::DaSaldare;
    mostra_fatto();
}

void Registrazione::Grid1_MouseDown(int row, int column) {
    if (column == 0) {
        if (home_.vista().griglia()->registrazione(row) == 0)
            Nuovareg_Click();
        else
            seleziona(row);
    } else if (column == kColonnaNote) {
        mostra_nota(row);
    }
}

void Registrazione::seleziona(int row) {
    if (home_.FramReg->isHidden() && !apri()) return;
    const Bookmark mark = home_.vista().griglia()->registrazione(row);
    CampiRegistrazione fields;
    switch (leggi_selezionata(mark, fields)) {
        case Lettura::Letta:
            break;
        case Lettura::Scomparsa:
            effetto_sonoro(QStringLiteral("MsgInfo"));
            msgBox(kScomparsa, msg::Exclamation);
            return;
        case Lettura::Illeggibile:
            return;
    }
    SharedState& s = stato();
    s.riga_sel = qint16(row + 1);
    evidenzia(row);
    s.modo_reg = 2;
    selezionata_ = mark;
    titolare_selezionata_ = home_.titolare();
    mostra_campi(fields);
    importo->setFocus();
}

Registrazione::Lettura Registrazione::leggi_selezionata(Bookmark mark, CampiRegistrazione& fields) {
    dbase::Dynaset* rs = home_.vista().rs_homebil();
    if (!rs || mark == 0) return Lettura::Scomparsa;
    try {
        rs->setBookmark(mark);
    } catch (const DbError&) {
        // No record of that number any more.
        return Lettura::Scomparsa;
    }
    try {
        fields = campi_registrazione(*rs, Clock::today());
    } catch (const DbError& error) {
        // An entry that cannot be read is not gone: the frame stays as it was, and the user is told why.
        avvisa_errore(error);
        return Lettura::Illeggibile;
    }
    return Lettura::Letta;
}

void Registrazione::mostra_campi(const CampiRegistrazione& fields) {
    pnl_datareg->setDate(fields.data);
    mostra_nome(home_.Capitoli, fields.capitolo);
    mostra_nome(home_.Voci, fields.voce);
    importo->setText(fields.importo);
    Daravere->setText(fields.daravere);
    Note->setPlainText(fields.note);
    stato_fatto_ = fields.saldata ? StatoFatto::Saldata : StatoFatto::DaSaldare;
    mostra_fatto();
}

void Registrazione::mostra_nota(int row) {
    CampiRegistrazione fields;
    if (leggi_selezionata(home_.vista().griglia()->registrazione(row), fields) != Lettura::Letta ||
        fields.note.isEmpty())
        return;
    stato().campo1 = QStringLiteral("Note");
    stato().campo2 = fields.note;
    desk2 nota(&home_);
    nota.exec();
}

void Registrazione::prima_cella() {
    QItemSelectionModel* selection = home_.vista().Grid1->selectionModel();
    selection->setCurrentIndex(home_.vista().griglia()->index(0, 0), QItemSelectionModel::NoUpdate);
    selection->clearSelection();
}

void Registrazione::evidenzia(int row) {
    const QModelIndex first = home_.vista().griglia()->index(row, 0);
    const QModelIndex last = home_.vista().griglia()->index(row, kColonnePrimaNota - 1);
    QItemSelectionModel* selection = home_.vista().Grid1->selectionModel();
    selection->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    selection->select(QItemSelection(first, last), QItemSelectionModel::ClearAndSelect);
}

void Registrazione::prima_nota_riletta() {
    SharedState& s = stato();
    if (in_modifica() && !home_.FramReg->isHidden() && home_.titolare() == titolare_selezionata_) {
        for (int row = 0; row < home_.vista().griglia()->registrazioni(); ++row)
            if (home_.vista().griglia()->registrazione(row) == selezionata_) {
                s.riga_sel = qint16(row + 1);
                evidenzia(row);
                break;
            }
        return;
    }
    s.modo_reg = 1;
    selezionata_ = 0;
    stato_fatto_ = StatoFatto::DaSaldare;
    mostra_fatto();
}

// ---------------------------------------------------------------------------------------------
// Side and settled toggles

void Registrazione::Daravere_Click() {
    Daravere->setText(Daravere->text() == QLatin1String("A") ? QStringLiteral("D") : QStringLiteral("A"));
    if (stato_fatto_ == StatoFatto::DaSaldare) mostra_fatto();
}

void Registrazione::Fatto_Click() {
    stato_fatto_ = stato_fatto_ == StatoFatto::Saldata ? StatoFatto::DaSaldare : StatoFatto::Saldata;
    mostra_fatto();
}

void Registrazione::mostra_fatto() {
    immagine_ = immagine_fatto(stato_fatto_ == StatoFatto::Saldata, Daravere->text());
    auto found = immagini_.find(immagine_);
    if (found == immagini_.end())
        found =
            immagini_.insert(immagine_, carica_immagine(stato().dir_picture + QLatin1Char('/') + immagine_));
    Fatto->setIcon(QIcon(found.value()));
}

// ---------------------------------------------------------------------------------------------
// Save, delete, close

void Registrazione::shut_Click(int index) {
    prima_cella();
    switch (index) {
        case kSalva:
            salva();
            return;
        case kElimina:
            elimina();
            return;
        case kChiudi:
            chiudi();
            return;
        default:
            return;
    }
}

void Registrazione::rifiuta(QWidget* field, const QString& message, const QString& title) {
    effetto_sonoro(QStringLiteral("MsgInfo"));
    msgBox(message, msg::Information, title);
    rifiuta_campo(field);
}

bool Registrazione::in_modifica() const { return stato().modo_reg == 2 && selezionata_ != 0; }

double Registrazione::massimo() const {
    if (const dbase::Dynaset* rs = home_.vista().rs_homebil()) {
        const int index = rs->fieldIndex(QStringLiteral("importo"));
        if (index >= 0) return importo_massimo(rs->field(index));
    }
    for (const dbase::FieldDef& field : data::homebilFields())
        if (field.name == QLatin1String("importo")) return importo_massimo(field);
    return 0;
}

void Registrazione::salva() {
    SharedState& s = stato();
    // An entry is written for the window's holder: without one it would belong to nobody.
    if (nome_nullo(home_.Titolare->currentText()) || home_.titolare() == 0) {
        rifiuta(home_.Titolare, QStringLiteral("indicare un Titolare di COSTO"),
                QStringLiteral(" Titolare di COSTO mancante"));
        return;
    }
    if (nome_nullo(home_.Capitoli->currentText())) {
        rifiuta(home_.Capitoli, QStringLiteral("indicare il capitolo di bilancio"),
                QStringLiteral(" Capitolo di Bilancio mancante"));
        return;
    }
    if (nome_nullo(home_.Voci->currentText())) {
        rifiuta(home_.Voci, QStringLiteral("scegliere la voce di bilancio"),
                QStringLiteral(" Voce di Bilancio mancante"));
        return;
    }
    const double largest = massimo();
    const ImportoLetto letto = leggi_importo(importo->text(), largest);
    importo->setText(letto.testo);
    if (letto.esito == EsitoImporto::Mancante) {
        rifiuta(importo, kImportoMancante, QStringLiteral(" Importo mancante"));
        return;
    }
    if (letto.esito == EsitoImporto::TroppoGrande) {
        rifiuta(importo,
                QString::fromUtf8("importo troppo grande: il massimo registrabile è ") +
                    basic::Format(largest, QStringLiteral("Currency")),
                QStringLiteral(" Importo troppo grande"));
        return;
    }
    // Checked before the deadline offer and the chart, so that nothing at all is written for it.
    if (in_modifica()) {
        bool exists = false;
        try {
            exists = data::journalEntryExists(tabelle().db_homebil, selezionata_);
        } catch (const DbError& error) {
            msgBox(error.message(), msg::Critical);
            return;
        }
        if (!exists) {
            registrazione_scomparsa();
            return;
        }
    }
    if (stato_fatto_ == StatoFatto::DaSaldare)
        home_.scadenze()->agg_agenda(
            {home_.Voci->currentText(), letto.valore, pnl_datareg->date(), Daravere->text()});
    home_.updvox();
    const Bookmark edited = in_modifica() ? selezionata_ : 0;
    if (!salvamov()) return;

    puntatore_attesa();
    rileggi();
    if (edited != 0)
        for (int row = 0; row < home_.vista().griglia()->registrazioni(); ++row)
            if (home_.vista().griglia()->registrazione(row) == edited) {
                s.riga_sel = qint16(row + 1);
                const QModelIndex index = home_.vista().griglia()->index(row, 0);
                home_.vista().Grid1->scrollTo(index, QAbstractItemView::PositionAtTop);
                home_.vista().Grid1->setCurrentIndex(index);
                break;
            }
    puntatore_normale();
    nuova_registrazione();
}

bool Registrazione::salvamov() {
    SharedState& s = stato();
    const ImportoLetto letto = leggi_importo(importo->text(), massimo());
    if (letto.esito != EsitoImporto::Valido) return false;
    // An edited entry keeps the holder it was listed under; a new one takes the window's.
    const double tit = in_modifica() ? titolare_selezionata_ : home_.titolare();
    const data::JournalEntry entry = registrazione_da_campi(campi(), letto.valore, tit);
    try {
        if (in_modifica()) {
            if (!data::editJournalEntry(tabelle().db_homebil, selezionata_, entry)) {
                registrazione_scomparsa();
                return false;
            }
        } else {
            data::addJournalEntry(tabelle().db_homebil, entry);
        }
    } catch (const DbError& error) {
        // The frame keeps what the user typed.
        msgBox(error.message(), msg::Critical);
        return false;
    }
    s.modo_reg = 1;
    selezionata_ = 0;
    return true;
}

// The selected entry was deleted meanwhile: nothing is written, the frame keeps its fields as a new
// entry, and the journal is read again without it.
void Registrazione::registrazione_scomparsa() {
    effetto_sonoro(QStringLiteral("MsgInfo"));
    msgBox(kScomparsa, msg::Exclamation);
    stato().modo_reg = 1;
    selezionata_ = 0;
    stato().riapri_griglia = 1;
    home_.inc_cmd_Click();
}

void Registrazione::elimina() {
    SharedState& s = stato();
    if (!in_modifica()) return;
    if (msgBox(QStringLiteral("Si vuole eliminare la scrittura selezionata"), msg::YesNo,
               QStringLiteral(" preparazione della Prima Nota")) != msg::Yes)
        return;
    bool deleted = false;
    try {
        deleted = data::deleteJournalEntry(tabelle().db_homebil, selezionata_);
    } catch (const DbError& error) {
        msgBox(error.message(), msg::Critical);
        return;
    }
    s.modo_reg = 1;
    selezionata_ = 0;
    if (!deleted) {
        effetto_sonoro(QStringLiteral("MsgInfo"));
        msgBox(kScomparsa, msg::Exclamation);
    }
    const QDate day = pnl_datareg->date();
    home_.vista().griglia()->svuota();
    home_.vista().Grid1->setFocus();
    rileggi();
    if (deleted) home_.scadenze()->clear_agenda(day);
    nuova_registrazione();
    Daravere->setText(QStringLiteral("A"));
    mostra_fatto();
}

void Registrazione::chiudi() {
    // The focus leaves the frame first: hidden with it, it would go on to another window of the
    // main window, which would then come to the front.
    home_.vista().Grid1->setFocus();
    home_.FramReg->hide();
    ipertesreg->hide();
    home_.vista().Grid1->setFixedHeight(VistaPrimaNota::altezzaGriglia(false));
    rileggi();
}

// After each entry button: the filters at their defaults, the holder's entries of the period.
void Registrazione::rileggi() {
    home_.vista().ripristina_filtri();
    stato().riapri_griglia = 1;
    home_.inc_cmd_Click();
}

// ---------------------------------------------------------------------------------------------
// Presses, hints and help

bool Registrazione::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();

    if (watched == home_.vista().Grid1->viewport() && type == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() != Qt::LeftButton) return false;
        const QModelIndex index = home_.vista().Grid1->indexAt(press->position().toPoint());
        if (!index.isValid() || (index.column() != 0 && index.column() != kColonnaNote)) return false;
        Grid1_MouseDown(index.row(), index.column());
        return true;
    }

    if ((watched == Daravere || watched == Fatto) && type == QEvent::MouseButtonPress)
        return aiuto_controllo(static_cast<QMouseEvent*>(event)->button(), kHelpEntryFrame);

    if (type == QEvent::Enter || type == QEvent::MouseMove) {
        for (size_t i = 0; i < shut.size(); ++i)
            if (watched == shut[i]) {
                // Outside the layout: a hint wider than the buttons must not move them away from
                // the pointer.
                mostra_suggerimento(ipertesreg, shut[i], home_.suggerimenti_reg()[i]);
                // A move the button leaves would reach the frame, which hides the hint.
                return type == QEvent::MouseMove &&
                       static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton;
            }
    }
    if (watched == home_.FramReg && type == QEvent::MouseMove) ipertesreg->hide();

    if (watched == importo && type == QEvent::FocusOut) importo->setPalette(QPalette());
    return QObject::eventFilter(watched, event);
}

}  // namespace vestaro
