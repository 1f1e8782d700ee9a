#include "budget/registrazione_budget.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <algorithm>
#include <cmath>

#include "app/controlli.h"
#include "app/cp1252_validator.h"
#include "app/db_utils.h"
#include "app/families/aiuto_contestuale.h"
#include "app/nomi.h"
#include "app/shared_state.h"
#include "app/sound_effects.h"
#include "app/table_handles.h"
#include "budget/budget.h"
#include "budget/vista_budget.h"
#include "platform/dbase/db_error.h"
#include "platform/runtime/basic.h"
#include "platform/ui/messages.h"

namespace vestaro {

namespace {

// The manual context of the frame FramOpen.
constexpr int kHelpOpenFrame = 27;

constexpr int kChapterLength = 25;

// The hint texts, by button.
const std::array<QString, 5> kSuggerimenti = {QStringLiteral(" Registra "), QStringLiteral(" Cancella "),
                                              QStringLiteral(" Annulla "), QStringLiteral(" Nuovo Capitolo "),
                                              QStringLiteral(" Creazione Automatica ")};

// An amount as the boxes show it: the number's plain digits.
QString testo_importo(const std::optional<double>& importo) {
    return importo ? basic::CStr(*importo) : QString();
}

// A typed amount the table takes: whole lire, above 0, within its field.
std::optional<double> importo_valido(const QString& testo) {
    QString letto = testo;
    valore_importo(letto);
    const double importo = stato().importo_letto;
    if (!(importo >= 1) || importo > data::kMaxBudgetAmount || std::floor(importo) != importo)
        return std::nullopt;
    return importo;
}

// An actual figure: as a planned one, or a 0 typed as such ("spent nothing").
std::optional<double> consuntivo_valido(const QString& testo) {
    if (zero_digitato(testo)) return 0.0;
    return importo_valido(testo);
}

// A missing or wrong field: "MsgInfo", its message, the field refused.
void rifiuta(QWidget* field, const QString& message, const QString& title) {
    effetto_sonoro(QStringLiteral("MsgInfo"));
    msgBox(message, msg::Information, title);
    rifiuta_campo(field);
}

}  // namespace

RegistrazioneBudget::RegistrazioneBudget(budget& window) : QObject(&window), window_(window) {}

QGroupBox* RegistrazioneBudget::creaRegistrazione(QWidget* parent) {
    FramReg = new QGroupBox(QStringLiteral(" Registrazione Budget "), parent);
    FramReg->setObjectName(QStringLiteral("FramReg"));
    auto* grid = new QGridLayout(FramReg);
    grid->setContentsMargins(6, 2, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    mesean = new QLabel(FramReg);
    mesean->setObjectName(QStringLiteral("mesean"));
    Capit = new QComboBox(FramReg);
    Capit->setObjectName(QStringLiteral("Capit"));
    campo_combo(Capit, kChapterLength);
    Capit->setMinimumContentsLength(12);
    Capit->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Capit->installEventFilter(this);
    Capit->lineEdit()->installEventFilter(this);
    prev = new QLineEdit(FramReg);
    prev->setObjectName(QStringLiteral("prev"));
    cons = new QLineEdit(FramReg);
    cons->setObjectName(QStringLiteral("cons"));
    for (QLineEdit* box : {prev, cons}) {
        box->setAlignment(Qt::AlignRight);
        box->setMaxLength(24);
        box->setValidator(new ValidatoreCp1252(box));
        // As wide as the grid's amounts: the frame stays within the grid's width.
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(campione_colonna_budget(1)) + 12);
        box->installEventFilter(this);
    }
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    const QStyle::StandardPixmap icons[] = {QStyle::SP_DialogSaveButton, QStyle::SP_TrashIcon,
                                            QStyle::SP_DialogCloseButton};
    for (int i = kSalva; i <= kChiudi; ++i) {
        shut[size_t(i)] = new QPushButton(FramReg->style()->standardIcon(icons[i]), QString(), FramReg);
        buttons->addWidget(shut[size_t(i)]);
    }
    buttons->addStretch();
    grid->addWidget(mesean, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Capitolo"), FramReg), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Preventivo"), FramReg), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Consuntivo"), FramReg), 0, 3);
    grid->addLayout(buttons, 1, 0);
    grid->addWidget(Capit, 1, 1);
    grid->addWidget(prev, 1, 2);
    grid->addWidget(cons, 1, 3);
    grid->setColumnStretch(1, 1);
    // The hints float over the panel above their buttons: in a layout they would widen it.
    ipertesreg[0] = etichetta_suggerimento(QStringLiteral("ipertesreg0"), parent);
    FramReg->setMouseTracking(true);
    FramReg->installEventFilter(this);
    FramReg->hide();
    return FramReg;
}

QGroupBox* RegistrazioneBudget::creaApertura(QWidget* parent) {
    FramOpen = new QGroupBox(parent);
    FramOpen->setObjectName(QStringLiteral("FramOpen"));
    auto* open = new QHBoxLayout(FramOpen);
    open->setContentsMargins(6, 4, 6, 4);
    shut[kNuovo] = new QPushButton(FramOpen->style()->standardIcon(QStyle::SP_FileDialogNewFolder),
                                   QStringLiteral("Nuovo Capitolo"), FramOpen);
    shut[kCreazione] = new QPushButton(FramOpen->style()->standardIcon(QStyle::SP_BrowserReload),
                                       QStringLiteral("Creazione Automatica"), FramOpen);
    open->addWidget(shut[kNuovo]);
    open->addWidget(shut[kCreazione]);
    open->addStretch();
    ipertesreg[1] = etichetta_suggerimento(QStringLiteral("ipertesreg1"), parent);
    FramOpen->setMouseTracking(true);
    FramOpen->installEventFilter(this);

    for (int i = 0; i < int(shut.size()); ++i) {
        QPushButton* button = shut[size_t(i)];
        button->setObjectName(QStringLiteral("shut%1").arg(i));
        button->setAccessibleName(kSuggerimenti[size_t(i)].trimmed());
        button->setMouseTracking(true);
        button->installEventFilter(this);
        connect(button, &QPushButton::clicked, this, [this, i] { shut_Click(i); });
    }
    window_.vista().Grid1->viewport()->installEventFilter(this);
    return FramOpen;
}

void RegistrazioneBudget::apri() {
    // The rows below the grid move: a hint would stay where its button was.
    for (QLabel* hint : ipertesreg) hint->hide();
    FramReg->show();
    window_.vista().Grid1->setFixedHeight(VistaBudget::altezzaGriglia(true));
    loadcapit();
    window_.Form_Resize();
}

void RegistrazioneBudget::chiudi() {
    for (QLabel* hint : ipertesreg) hint->hide();
    FramReg->hide();
    window_.vista().Grid1->setFixedHeight(VistaBudget::altezzaGriglia(false));
    window_.Form_Resize();
}

void RegistrazioneBudget::prepara_nuova() {
    modo_bud = Modo::Nuova;
    riga_.reset();
    mesean->setText(window_.Budmese->currentText() + window_.budanno->currentText());
    prev->clear();
    cons->clear();
    svuota_combo(Capit);
}

void RegistrazioneBudget::vista_cambiata() {
    riga_.reset();
    if (!FramReg->isHidden()) prepara_nuova();
}

void RegistrazioneBudget::loadcapit() {
    QStringList chapters;
    try {
        chapters = nomi_piano(tabelle().db_piano, true);
    } catch (const dbase::DbError& error) {
        window_.segnala_errore(error.message());
        return;
    }
    if (chapters.isEmpty()) return;
    const QString typed = Capit->currentText();
    Capit->clear();
    for (const QString& name : chapters)
        if (!name.isEmpty()) Capit->addItem(name);
    Capit->setCurrentIndex(-1);
    Capit->setEditText(typed);
}

void RegistrazioneBudget::Grid1_Press(int riga, int colonna) {
    if (colonna != 0 || riga < 1) return;
    apri();
    const ModelloBudget& griglia = *window_.vista().griglia();
    if (griglia.cella(riga - 1, 0).isEmpty()) {
        prepara_nuova();
        return;
    }
    stato().riga_sel = qint16(riga);
    window_.vista().Grid1->selectRow(riga - 1);
    modo_bud = Modo::Modifica;
    verriga();
    mesean->setText(window_.Budmese->currentText() + window_.budanno->currentText());
    const VoceBudget& voce = griglia.voci()[size_t(riga - 1)];
    Capit->setCurrentIndex(-1);
    Capit->setEditText(voce.capitolo);
    prev->setText(testo_importo(voce.prevent));
    cons->setText(testo_importo(voce.consunt));
}

void RegistrazioneBudget::verriga() {
    const int riga = stato().riga_sel;
    const std::vector<VoceBudget>& voci = window_.vista().griglia()->voci();
    if (riga >= 1 && riga <= int(voci.size()))
        riga_ = voci[size_t(riga - 1)].record;
    else
        riga_.reset();
}

void RegistrazioneBudget::savebud() {
    data::BudgetRow row;
    row.anno = window_.anno_bud;
    row.mese = window_.mese_bud;
    row.side = window_.lato();
    row.capitolo = Capit->currentText();
    row.prevent = importo_valido(prev->text());
    if (!cons->text().trimmed().isEmpty()) row.consunt = consuntivo_valido(cons->text());
    try {
        if (modo_bud == Modo::Nuova)
            riga_ = data::addBudgetRow(tabelle().db_budget, row);
        else if (riga_ && !data::editBudgetRow(tabelle().db_budget, *riga_, row))
            riga_.reset();
    } catch (const dbase::DbError& error) {
        window_.segnala_errore(error.message());
    }
    // The frame keeps the row it wrote: saving again rewrites it rather than adding it twice.
    modo_bud = riga_ ? Modo::Modifica : Modo::Nuova;
}

void RegistrazioneBudget::crea_capitoli() {
    try {
        data::addMissingBudgetChapters(tabelle().db_budget, window_.anno_bud, window_.mese_bud,
                                       window_.lato(), nomi_piano(tabelle().db_piano, true));
    } catch (const dbase::DbError& error) {
        window_.segnala_errore(error.message());
    }
}

void RegistrazioneBudget::shut_Click(int index) {
    ripristina_campo(Capit);
    window_.vista().Grid1->clearSelection();
    switch (index) {
        case kSalva:
            salva();
            break;
        case kElimina:
            elimina();
            break;
        case kChiudi:
            chiudi();
            break;
        case kNuovo:
            apri();
            prepara_nuova();
            break;
        case kCreazione:
            creazione_automatica();
            break;
    }
}

void RegistrazioneBudget::salva() {
    const QString chapter = Capit->currentText();
    if (nome_nullo(chapter)) {
        rifiuta(Capit, QStringLiteral("Capitolo di Bilancio non valido"),
                QStringLiteral(" selezionare il Capitolo di Bilancio"));
        return;
    }
    std::unique_ptr<dbase::Dynaset> chart;
    try {
        chart = dbase::Dynaset::open(tabelle().db_piano,
                                     QStringLiteral("select * from piano where tipo = 'c' order by vox"));
    } catch (const dbase::DbError& error) {
        window_.segnala_errore(error.message());
        return;
    }
    if (chart->eof()) {
        effetto_sonoro(QStringLiteral("MsgInfo"));
        msgBox(QStringLiteral("Registrare almeno un capitolo nel Piano Capitoli"), msg::Information,
               QStringLiteral(" Piano Capitoli vuoto : registrazione annullata"));
        shut_Click(kChiudi);
        return;
    }
    bool listed = false;
    try {
        listed = chart->findFirst(QStringLiteral("vox = ?"), {chapter});
    } catch (const dbase::DbError& error) {
        // A search that failed is no answer: the chapter is not taken for missing, nor saved.
        window_.segnala_errore(error.message());
        return;
    }
    if (!listed) {
        rifiuta(Capit, QStringLiteral("Selezionare un capitolo tra quelli indicati"),
                QStringLiteral(" Attenzione : capitolo non presente nel Piano Capitoli"));
        return;
    }
    const std::optional<double> planned = importo_valido(prev->text());
    if (!planned) {
        rifiuta(prev, QStringLiteral("inserire l'importo del preventivo"),
                QStringLiteral(" Importo mancante"));
        return;
    }
    std::optional<double> actual;
    if (!cons->text().trimmed().isEmpty()) {
        actual = consuntivo_valido(cons->text());
        if (!actual) {
            rifiuta(cons, QStringLiteral("inserire l'importo del consuntivo"),
                    QStringLiteral(" Importo mancante"));
            return;
        }
    }
    prev->setText(testo_importo(planned));
    cons->setText(testo_importo(actual));
    savebud();
    window_.aggiorna_vista();
}

void RegistrazioneBudget::elimina() {
    if (!riga_) return;
    if (msgBox(QStringLiteral("Si vuole eliminare il capitolo di budget per questo mese? "),
               msg::YesNo + msg::Question, QStringLiteral(" preparazione Budget mensile")) != msg::Yes)
        return;
    try {
        data::deleteBudgetRow(tabelle().db_budget, *riga_);
    } catch (const dbase::DbError& error) {
        window_.segnala_errore(error.message());
    }
    riga_.reset();
    window_.vista().griglia()->svuota();
    window_.aggiorna_vista();
}

void RegistrazioneBudget::creazione_automatica() {
    const QString question =
        QStringLiteral("Si vogliono CREARE automaticamente TUTTI i Capitoli nel BUDGET del mese") +
        basic::Str(window_.mese_bud) + QLatin1Char('/') + basic::Str(window_.anno_bud);
    if (msgBox(question, msg::YesNo + msg::Question,
               QStringLiteral(" Attenzione : scegliere OK per confermare, Annulla per chiudere")) != msg::Yes)
        return;
    crea_capitoli();
    window_.aggiorna_vista();
}

void RegistrazioneBudget::mostra_suggerimento(int button) {
    vestaro::mostra_suggerimento(ipertesreg[button < kNuovo ? 0 : 1], shut[size_t(button)],
                                 kSuggerimenti[size_t(button)]);
}

bool RegistrazioneBudget::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    QWidget* widget = qobject_cast<QWidget*>(watched);
    QTableView* grid = window_.vista().Grid1;

    if (watched == grid->viewport() && type == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton) {
            const QModelIndex cell = grid->indexAt(press->position().toPoint());
            if (cell.isValid()) Grid1_Press(cell.row() + 1, cell.column());
        }
        return true;
    }

    // A refused field gets its colour back when it loses the focus.
    if (type == QEvent::FocusOut) {
        if (watched == Capit || watched == Capit->lineEdit()) ripristina_campo(Capit);
        if (watched == prev || watched == cons) ripristina_campo(widget);
    }

    if (type == QEvent::Enter || type == QEvent::MouseMove) {
        for (int i = 0; i < int(shut.size()); ++i)
            if (watched == shut[size_t(i)]) {
                mostra_suggerimento(i);
                return false;
            }
        // A move over a button that the button leaves to its frame is no move off the button.
        const bool overButton =
            type == QEvent::MouseMove && std::any_of(shut.begin(), shut.end(), [&](const QPushButton* b) {
                return b->parentWidget() == widget &&
                       b->geometry().contains(static_cast<QMouseEvent*>(event)->position().toPoint());
            });
        if (!overButton && (watched == grid->viewport() || watched == FramReg || watched == FramOpen))
            for (QLabel* hint : ipertesreg) hint->hide();
        if (watched == FramOpen) puntatore_aiuto(widget);
    }

    if (type == QEvent::MouseButtonPress && watched == FramOpen &&
        aiuto_controllo(static_cast<QMouseEvent*>(event)->button(), kHelpOpenFrame))
        return true;
    return QObject::eventFilter(watched, event);
}

}  // namespace vestaro
