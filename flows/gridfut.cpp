#include "flows/gridfut.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/MainMDI.h"
#include "app/cifre_griglia.h"
#include "app/cp1252_validator.h"
#include "app/date_picker.h"
#include "app/errori.h"
#include "app/nomi.h"
#include "app/pictures.h"
#include "app/shared_state.h"
#include "app/sound_effects.h"
#include "app/suggerimento.h"
#include "app/table_handles.h"
#include "data/ledger_tables.h"
#include "data/titolari.h"
#include "platform/dbase/db_error.h"
#include "platform/dbase/transaction.h"
#include "platform/runtime/basic.h"
#include "platform/ui/messages.h"

namespace vestaro {

using dbase::Dynaset;

namespace {

// Geometry given in twips, laid out at 15 twips per pixel.
constexpr int px(int twips) { return twips / 15; }

constexpr int kColonne = 6;
// The longest chapter or item name the chart holds.
constexpr int kNomeVoce = 25;

const QString kImporto = QStringLiteral("###,###,###,###");
const QString kCaption = QStringLiteral(" Preventivi nel Bilancio di ");
const QString kCheck = QStringLiteral("check.bmp");
const QString kHappy = QStringLiteral("happy.bmp");
const QString kSad = QStringLiteral("sad.bmp");

QString data_lista(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString cifre(double value) { return QString::number(value + 0.0, 'f', 0); }

double numero(const QVariant& value) { return value.isValid() ? value.toDouble() : 0; }

void colore(QWidget* field, const QColor& colour) {
    QPalette colours = field->palette();
    colours.setColor(QPalette::Base, colour);
    colours.setColor(QPalette::Button, colour);
    field->setPalette(colours);
}

QFrame* pannello(const QString& name, QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    return panel;
}

QLabel* valore(const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("999.999.999.999")));
    return label;
}

QComboBox* nome_voce(const QString& name, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    combo->lineEdit()->setMaxLength(kNomeVoce);
    combo->lineEdit()->setValidator(new ValidatoreCp1252(combo));
    combo->setMinimumContentsLength(kNomeVoce);
    return combo;
}

const QStringList kSuggerimentiOk = {QStringLiteral(" Registra in Bilancio "),
                                     QStringLiteral(" Istruzioni in Linea ")};
const QStringList kSuggerimentiOut = {QStringLiteral(" Annulla "), QStringLiteral(" Nuovo inserimento ")};

}  // namespace

// --- What the posting computes --------------------------------------------------------------------

QueryFlussi query_preventivi(double tit, const Periodo& periodo) {
    return {QStringLiteral(
                "select * from homebil where tit = ? and fatto = '0' and datevalue([datareg]) >= "
                "datevalue(?) and datevalue([datareg]) <= datevalue(?) order by datareg desc, capitolo"),
            {tit, periodo.dadata, periodo.adata}};
}

QVector<Preventivo> leggi_preventivi(Dynaset& rs, int righe) {
    QVector<Preventivo> out;
    const auto at = [&rs](const char* name) { return rs.fieldIndex(QLatin1String(name)); };
    const int datareg = at("datareg"), importo = at("importo"), residuo = at("residuo"),
              daravere = at("daravere"), capitolo = at("capitolo"), voce = at("voce"), note = at("note"),
              saldacc = at("saldacc");
    const auto campo = [&rs](int index) { return index < 0 ? QVariant() : rs.value(index); };
    for (; !rs.eof() && out.size() < righe; rs.moveNext()) {
        if (data::isHiddenEntry(campo(saldacc))) continue;
        Preventivo p;
        p.registrazione = rs.bookmark();
        p.datareg = campo(datareg).toDate();
        p.importo = numero(campo(importo));
        p.residuo = campo(residuo);
        p.daravere = campo(daravere).toString();
        p.capitolo = campo(capitolo).toString();
        p.voce = campo(voce).toString();
        p.note = campo(note).toString();
        out.append(p);
    }
    return out;
}

QStringList celle_preventivo(const Preventivo& p) {
    return {data_lista(p.datareg),
            basic::Format(p.importo, kImporto),
            p.residuo.isValid() ? basic::Format(p.residuo.toDouble(), kImporto) : QString(),
            p.daravere,
            p.capitolo,
            p.voce};
}

void salvafut(const data::Db& homebil, const ScritturaBilancio& s) {
    auto rs = Dynaset::open(homebil, QLatin1String(data::kHomebilTable));
    bool saldata = true;
    double resto = 0;
    if (s.registrazione == 0) {
        rs->addNew();
        rs->setValue(QStringLiteral("importo"), s.importo);
    } else {
        try {
            rs->setBookmark(s.registrazione);
        } catch (const dbase::DbError&) {
            throw dbase::DbError(QString::fromUtf8(
                "La registrazione scelta non è più nel bilancio (homebil): nulla è stato registrato."));
        }
        if (rs->value(QStringLiteral("fatto")).toString() != QLatin1String("0"))
            throw dbase::DbError(
                QString::fromUtf8("La registrazione scelta non è più un preventivo del bilancio (homebil): "
                                  "nulla è stato registrato."));
        if (s.fatto_fut == kSaldoParziale) {
            // What it owes now, not what the list showed: the record is locked from here to the commit.
            const QVariant rimasto = rs->value(QStringLiteral("residuo"));
            const double dovuto =
                rimasto.isValid() ? rimasto.toDouble() : numero(rs->value(QStringLiteral("importo")));
            resto = std::max(0.0, dovuto - s.importo);
            saldata = !(resto > 0);
        }
        rs->edit();
    }
    rs->setValue(QStringLiteral("datareg"), s.datareg);
    rs->setValue(QStringLiteral("daravere"), s.entrata ? QStringLiteral("A") : QStringLiteral("D"));
    rs->setValue(QStringLiteral("capitolo"), s.capitolo);
    rs->setValue(QStringLiteral("voce"), s.voce);
    rs->setValue(QStringLiteral("tit"), s.tit);
    rs->setValue(QStringLiteral("note"), s.note);
    rs->setValue(QStringLiteral("fatto"), saldata ? QStringLiteral("1") : QStringLiteral("0"));
    rs->setValue(QStringLiteral("residuo"), resto);
    rs->update();
}

void registra_saldaconto(const data::Db& homebil, const ScritturaBilancio& scrittura,
                         const std::function<void()>& scrivi_movimento) {
    dbase::Transaction transaction;
    salvafut(homebil, scrittura);
    scrivi_movimento();
    transaction.commit();
}

// --- The dialog ------------------------------------------------------------------------------------

gridfut::gridfut(const Movimento& movimento, const Periodo& periodo, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      movimento_(movimento),
      periodo_(periodo) {
    setObjectName(QStringLiteral("gridfut"));
    setModal(true);
    for (const QString& file : {kCheck, kHappy, kSad})
        if (const QPixmap picture = carica_immagine(stato().dir_picture + QLatin1Char('/') + file);
            !picture.isNull())
            immagini_.insert(file, picture);
    layOut();
    load_titolare();
    QString name;
    for (const auto& [tit, nometit] : titolari_)
        if (tit == stato().tit_corrente) name = nometit;
    setWindowTitle(kCaption + name);
    vista_elenco();
    stato().riga_sel = 1;
    loadgrid();
    if (const MainMDI* main = MainMDI::instance()) move(main->pos() + QPoint(px(1500), px(2200)));
}

gridfut::~gridfut() = default;

void gridfut::layOut() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(4);

    SSPanel2 = pannello(QStringLiteral("SSPanel2"), this);
    auto* top = new QVBoxLayout(SSPanel2);
    top->setContentsMargins(4, 4, 4, 4);
    Grid1 = new QTableWidget(kRighePreventivi, kColonne, SSPanel2);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setHorizontalHeaderLabels({QStringLiteral("Data Reg."), QStringLiteral("Importo Lit."),
                                      QStringLiteral("Residuo"), QStringLiteral("DA"),
                                      QStringLiteral("Capitolo"), QStringLiteral("Voce")});
    Grid1->verticalHeader()->hide();
    Grid1->verticalHeader()->setDefaultSectionSize(Grid1->fontMetrics().height() + 4);
    Grid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid1->horizontalHeader()->setHighlightSections(false);
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid1->setWordWrap(false);
    Grid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Grid1->setItemDelegate(new DelegatoCifre([](int c) { return c <= 2; }, Grid1));
    const QFontMetrics metrics(Grid1->font());
    const QStringList samples = {QStringLiteral("01/01/3000"),
                                 QStringLiteral("1234567890123"),
                                 QStringLiteral("12345678901"),
                                 QStringLiteral("123"),
                                 QStringLiteral("1234567890123456789012345"),
                                 QStringLiteral("1234567890123456789012345")};
    int width = 0;
    for (int c = 0; c < kColonne; ++c) {
        const int w = std::max(metrics.horizontalAdvance(samples[c]),
                               metrics.horizontalAdvance(Grid1->horizontalHeaderItem(c)->text())) +
                      12;
        Grid1->setColumnWidth(c, w);
        width += w;
    }
    Grid1->setFixedWidth(width + Grid1->verticalScrollBar()->sizeHint().width() + 2 * Grid1->frameWidth());
    Grid1->viewport()->setMouseTracking(true);
    Grid1->viewport()->installEventFilter(this);
    connect(Grid1, &QTableWidget::cellClicked, this, [this](int row, int) { Grid1_Click(row + 1); });
    top->addWidget(Grid1);
    column->addWidget(SSPanel2);

    SSPanel3 = pannello(QStringLiteral("SSPanel3"), this);
    auto* list = new QHBoxLayout(SSPanel3);
    list->setContentsMargins(6, 4, 6, 4);
    Titolare = new QComboBox(SSPanel3);
    Titolare->setObjectName(QStringLiteral("Titolare"));
    Titolare->setEditable(false);
    connect(Titolare, &QComboBox::activated, this, &gridfut::Titolare_Click);
    out[0] = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QString(), SSPanel3);
    out[1] = new QPushButton(style()->standardIcon(QStyle::SP_FileIcon), QString(), SSPanel3);
    ipertesfu2 = etichetta_suggerimento(QStringLiteral("ipertesfu2"), this);
    list->addWidget(new QLabel(QStringLiteral("Titolare"), SSPanel3));
    list->addWidget(Titolare, 1);
    list->addWidget(out[0]);
    list->addWidget(out[1]);
    list->addStretch();
    column->addWidget(SSPanel3);

    SSPanel1 = pannello(QStringLiteral("SSPanel1"), this);
    auto* entry = new QGridLayout(SSPanel1);
    entry->setContentsMargins(6, 4, 6, 4);
    // The headings of the first row, each over its value.
    Label3 = new QLabel(QStringLiteral("Data"), SSPanel1);
    Label3->setObjectName(QStringLiteral("Label3"));
    Datareg = valore(QStringLiteral("Datareg"), SSPanel1);
    importo = valore(QStringLiteral("importo"), SSPanel1);
    importo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Daravere = new QPushButton(SSPanel1);
    Daravere->setObjectName(QStringLiteral("Daravere"));
    Fatto = new QPushButton(SSPanel1);
    Fatto->setObjectName(QStringLiteral("Fatto"));
    Fatto->setIconSize(QSize(24, 24));
    Fatto->installEventFilter(this);
    saldo = valore(QStringLiteral("saldo"), SSPanel1);
    residuo = valore(QStringLiteral("residuo"), SSPanel1);
    for (QLabel* figure : {saldo, residuo}) figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Capitolo = nome_voce(QStringLiteral("Capitolo"), SSPanel1);
    Voce = nome_voce(QStringLiteral("Voce"), SSPanel1);
    // The items come sorted; the chapters keep the chart's order.
    Voce->model()->sort(0);
    for (QComboBox* box : {Capitolo, Voce}) {
        // The combo has the focus and hands its box the focus events by a direct call no filter sees.
        box->installEventFilter(this);
        box->lineEdit()->installEventFilter(this);
    }
    Note = new QPlainTextEdit(SSPanel1);
    Note->setObjectName(QStringLiteral("Note"));
    Note->setTabChangesFocus(true);
    Note->setFixedHeight(Note->fontMetrics().height() * 3 + 10);
    auto* label1 = new QLabel(QStringLiteral("Note"), SSPanel1);
    label1->setObjectName(QStringLiteral("Label1"));
    Ok[0] = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QString(), SSPanel1);
    Ok[1] = new QPushButton(style()->standardIcon(QStyle::SP_DialogHelpButton), QString(), SSPanel1);
    ipertesfut = etichetta_suggerimento(QStringLiteral("ipertesfut"), this);
    entry->addWidget(Label3, 0, 0);
    entry->addWidget(new QLabel(QStringLiteral("Importo"), SSPanel1), 0, 1);
    entry->addWidget(new QLabel(QStringLiteral("Preventivo"), SSPanel1), 0, 4);
    entry->addWidget(new QLabel(QStringLiteral("a Saldo"), SSPanel1), 0, 5);
    entry->addWidget(Datareg, 1, 0);
    entry->addWidget(importo, 1, 1);
    entry->addWidget(Daravere, 1, 2);
    entry->addWidget(Fatto, 1, 3);
    entry->addWidget(saldo, 1, 4);
    entry->addWidget(residuo, 1, 5);
    entry->addWidget(new QLabel(QStringLiteral("Capitolo"), SSPanel1), 2, 0);
    entry->addWidget(Capitolo, 2, 1, 1, 2);
    entry->addWidget(new QLabel(QStringLiteral("Voce"), SSPanel1), 2, 3);
    entry->addWidget(Voce, 2, 4, 1, 2);
    entry->addWidget(label1, 3, 0);
    entry->addWidget(Note, 3, 1, 1, 5);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Ok[0]);
    buttons->addWidget(Ok[1]);
    buttons->addStretch();
    entry->addLayout(buttons, 4, 0, 1, 6);
    column->addWidget(SSPanel1);

    for (int i = 0; i < 2; ++i) {
        out[size_t(i)]->setObjectName(QStringLiteral("out_%1").arg(i));
        Ok[size_t(i)]->setObjectName(QStringLiteral("Ok_%1").arg(i));
        for (QPushButton* button : {out[size_t(i)], Ok[size_t(i)]}) {
            button->setMouseTracking(true);
            // The panel under a button would hide the button's hint as soon as it showed.
            button->setAttribute(Qt::WA_NoMousePropagation);
            button->installEventFilter(this);
        }
        connect(out[size_t(i)], &QPushButton::clicked, this, [this, i] { out_Click(i); });
        connect(Ok[size_t(i)], &QPushButton::clicked, this, [this, i] { Ok_Click(i); });
    }
    for (QFrame* panel : {SSPanel1, SSPanel3}) {
        panel->setMouseTracking(true);
        panel->installEventFilter(this);
    }
    // The two views size the dialog themselves; a layout-kept minimum would change the
    // window's size limits while it is shown.
    column->setSizeConstraint(QLayout::SetNoConstraint);
}

void gridfut::load_titolare() {
    SharedState& s = stato();
    const TableHandles& t = tabelle();
    QList<TitolareCosto> holders;
    double current = s.tit_corrente;
    try {
        current = data::currentHolder(t.db_tr9fig);
        holders = elenco_titolari(t.db_titcosto);
    } catch (const dbase::DbError& error) {
        avvisa_errore(error);
        return;
    }
    if (holders.isEmpty()) return;
    Titolare->clear();
    titolari_.clear();
    int chosen = -1;
    for (const TitolareCosto& holder : holders) {
        titolari_.append({holder.tit, holder.nometit});
        Titolare->addItem(holder.nometit);
        if (holder.tit == current && chosen < 0) chosen = Titolare->count() - 1;
    }
    Titolare->setCurrentIndex(chosen);
    if (chosen >= 0) s.tit_corrente = current;
}

void gridfut::loadvox() {
    QStringList chapters;
    QStringList items;
    try {
        // The ledger's connection is on the working folder, where the chart lies too.
        auto rs = Dynaset::open(tabelle().db_homebil, QStringLiteral("select * from piano order by vox"));
        if (rs->eof()) return;
        for (; !rs->eof(); rs->moveNext()) {
            const QVariant vox = rs->value(QStringLiteral("vox"));
            if (!vox.isValid()) continue;
            (rs->value(QStringLiteral("tipo")).toString() == QLatin1String("c") ? chapters : items)
                << vox.toString();
        }
    } catch (const dbase::DbError& error) {
        avvisa_errore(error);
        return;
    }
    for (QComboBox* box : {Capitolo, Voce}) {
        box->clear();
        box->setEditText(QString());
    }
    Capitolo->addItems(chapters);
    Voce->addItems(items);
    Voce->model()->sort(0);
    for (QComboBox* box : {Capitolo, Voce}) {
        box->setCurrentIndex(-1);
        box->setEditText(QString());
    }
}

void gridfut::loadgrid() {
    Grid1->clearContents();
    Grid1->scrollToTop();
    preventivi_.clear();
    scelto_ = -1;
    try {
        const QueryFlussi query = query_preventivi(stato().tit_corrente, periodo_);
        auto rs = Dynaset::open(tabelle().db_homebil, query.testo, query.parametri);
        preventivi_ = leggi_preventivi(*rs);
    } catch (const dbase::DbError& error) {
        // The grid stays empty, and the user is told why rather than shown no forecast.
        avvisa_errore(error);
        return;
    }
    for (int row = 0; row < preventivi_.size(); ++row) {
        const QStringList cells = celle_preventivo(preventivi_[row]);
        for (int c = 0; c < kColonne; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(c == 1 || c == 2 ? Qt::AlignRight | Qt::AlignVCenter
                                   : c == 3         ? Qt::AlignCenter
                                                    : Qt::AlignLeft | Qt::AlignVCenter);
            Grid1->setItem(row, c, item);
        }
    }
    Grid1->setCurrentCell(0, 0);
}

double gridfut::importo_movimento() const { return basic::Val(movimento_.importo); }

void gridfut::mostra_fatto(const QString& file) {
    immagine_ = file;
    const auto picture = immagini_.find(file);
    if (picture != immagini_.end()) Fatto->setIcon(QIcon(*picture));
}

void gridfut::prepara_pannello() {
    Datareg->setText(data_lista(movimento_.datareg));
    importo->setText(movimento_.importo);
    Daravere->setText(movimento_.daravere);
    mostra_fatto(kCheck);
    Capitolo->setEnabled(true);
    Voce->setEnabled(true);
    fatto_fut = kSaldoTotale;
    loadvox();
    modo_reg = 1;
    scelto_ = -1;
}

void gridfut::vista_elenco() {
    SSPanel1->hide();
    SSPanel3->show();
    Grid1->setFixedHeight(px(3000));
    SSPanel2->setFixedHeight(px(3135));
    resize(sizeHint());
}

void gridfut::apri_registrazione() {
    Grid1->setFixedHeight(px(1920));
    SSPanel2->setFixedHeight(px(2055));
    SSPanel1->show();
    SSPanel3->hide();
    resize(sizeHint());
}

bool gridfut::vista_registrazione() const { return !SSPanel1->isHidden(); }

void gridfut::Grid1_Click(int row) {
    prepara_pannello();
    if (row < 1 || row > preventivi_.size()) {
        apri_registrazione();
        return;
    }
    stato().riga_sel = row;
    const Preventivo& p = preventivi_[row - 1];
    const QString lato = p.daravere == QLatin1String("A") ? QStringLiteral("A") : QStringLiteral("D");
    if (p.daravere != movimento_.daravere) {
        effetto_sonoro(QStringLiteral("MsgInfo"));
        msgBox(QStringLiteral("Il segno dell'operazione bancaria non coincide con quello contabile"),
               msg::Information, QStringLiteral("Registrazione in Bilancio annullata"));
        esito_fut = 0;
        vista_elenco();
        return;
    }
    modo_reg = 2;
    fatto_fut = kSaldoParziale;
    Capitolo->setEditText(p.capitolo);
    Voce->setEditText(p.voce);
    Note->setPlainText(p.note);
    if (p.residuo.isValid()) residuo->setText(cifre(p.residuo.toDouble()));
    saldo->setText(cifre(p.importo));
    const double amount = importo_movimento();
    const double due = p.dovuto();
    if (amount == due) fatto_fut = kSaldoTotale;
    mostra_fatto(lato == QLatin1String("D") ? kSad : kHappy);
    if (amount > due) {
        const QString text =
            lato == QLatin1String("D")
                ? QString::fromUtf8("l'importo dovuto è inferiore a quello indicato nell'operazione bancaria")
                : QString::fromUtf8(
                      "l'importo da incassare è inferiore a quello indicato nell'operazione bancaria");
        if (msgBox(text, msg::YesNo | msg::Exclamation,
                   QString::fromUtf8("SALDACONTO : [Sì] per confermare; [No] per annullare")) != msg::Yes) {
            modo_reg = 1;
            vista_elenco();
            return;
        }
        fatto_fut = kSaldoTotale;
    }
    // The chosen entry keeps its chapter and item.
    Capitolo->setEnabled(false);
    Voce->setEnabled(false);
    scelto_ = row - 1;
    apri_registrazione();
}

void gridfut::out_Click(int index) {
    if (index == 0) {
        esito_fut = 0;
        reject();
        return;
    }
    prepara_pannello();
    apri_registrazione();
}

void gridfut::Fatto_MouseDown() {
    if (fatto_fut == kSaldoTotale) {
        fatto_fut = kSaldoParziale;
        mostra_fatto(Daravere->text() == QLatin1String("A") ? kHappy : kSad);
    } else {
        fatto_fut = kSaldoTotale;
        mostra_fatto(kCheck);
    }
}

void gridfut::rifiuta(QWidget* box, const QString& message, const QString& title) {
    effetto_sonoro(QStringLiteral("MsgInfo"));
    msgBox(message, msg::Information, title);
    colore(box, DatePanel::kRefusedColour);
    box->setFocus();
}

void gridfut::Ok_Click(int index) {
    if (index == 1) {
        vista_elenco();
        return;
    }
    // An entry belongs to a holder of the list: one the settings row names but titcosto no longer
    // holds would own it in no report.
    if (Titolare->currentIndex() < 0 || stato().tit_corrente == 0) {
        rifiuta(Titolare, QStringLiteral("indicare un Titolare di COSTO"),
                QStringLiteral(" Titolare di COSTO mancante"));
        return;
    }
    if (nome_nullo(Capitolo->currentText())) {
        rifiuta(Capitolo, QStringLiteral("indicare il capitolo di bilancio"),
                QStringLiteral(" Capitolo di Bilancio mancante"));
        return;
    }
    if (nome_nullo(Voce->currentText())) {
        rifiuta(Voce, QStringLiteral("indicare la voce di bilancio"),
                QStringLiteral(" Voce di Bilancio mancante"));
        return;
    }
    ScritturaBilancio s;
    const bool chosen = modo_reg == 2 && scelto_ >= 0 && scelto_ < preventivi_.size();
    s.registrazione = chosen ? preventivi_[scelto_].registrazione : 0;
    s.datareg = movimento_.datareg;
    s.importo = importo_movimento();
    s.entrata = Daravere->text() == QLatin1String("A");
    s.capitolo = Capitolo->currentText();
    s.voce = Voce->currentText();
    s.note = Note->toPlainText();
    s.tit = stato().tit_corrente;
    s.fatto_fut = chosen ? fatto_fut : kSaldoTotale;
    scrittura_ = s;
    esito_fut = 1;
    accept();
}

void gridfut::Titolare_Click() {
    const QString name = Titolare->currentText();
    const auto found = std::find_if(titolari_.begin(), titolari_.end(), [&name](const auto& holder) {
        return holder.second.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (found == titolari_.end()) return;
    stato().tit_corrente = found->first;
    loadgrid();
    setWindowTitle(kCaption + name);
}

bool gridfut::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Enter || type == QEvent::MouseMove) {
        for (int i = 0; i < 2; ++i) {
            if (watched == Ok[size_t(i)]) {
                mostra_suggerimento(ipertesfut, Ok[size_t(i)], kSuggerimentiOk[i]);
            }
            if (watched == out[size_t(i)]) {
                mostra_suggerimento(ipertesfu2, out[size_t(i)], kSuggerimentiOut[i]);
            }
        }
    }
    if (type == QEvent::Leave)
        for (int i = 0; i < 2; ++i) {
            if (watched == Ok[size_t(i)]) ipertesfut->hide();
            if (watched == out[size_t(i)]) ipertesfu2->hide();
        }
    if (type == QEvent::MouseMove) {
        if (watched == SSPanel1) ipertesfut->hide();
        if (watched == SSPanel3) ipertesfu2->hide();
        if (watched == Grid1->viewport()) {
            ipertesfut->hide();
            ipertesfu2->hide();
        }
    }
    if (type == QEvent::FocusOut)
        for (QComboBox* box : {Capitolo, Voce})
            if (watched == box || watched == box->lineEdit()) box->setPalette(QPalette());
    if (watched == Fatto && type == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Fatto_MouseDown();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace vestaro
