/*
 * Builds the cash page's tab and hands its work to a PannelloTitolare, which runs the holder
 * combo, and to the window's journal view. creaScheda() has to run before the other methods,
 * because it creates the titolari_ they dereference. The two buttons go through
 * window_.apricc_Click(), while the panel's signals come back here and refresh the journal or the
 * cash total through window_.vista().
 */
#include "flows/pagina_cassa.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/controlli.h"
#include "app/families/pannello_titolare.h"
#include "app/shared_state.h"
#include "app/suggerimento.h"
#include "flows/assegni.h"
#include "flows/giornale.h"
#include "flows/registri.h"
#include "flows/vista_giornale.h"

namespace vestaro {

namespace {

// The holder box's room in characters.
constexpr int kCaratteriTitolare = 25;

}  // namespace

PaginaCassa::PaginaCassa(assegni& window) : QObject(&window), window_(window) {}

QWidget* PaginaCassa::creaScheda(QWidget* hints) {
    const SchedaRegistro parti = nuova_scheda(QStringLiteral("tab_cassa"), 3);
    QWidget* page = parti.pagina;
    QVBoxLayout* column = parti.colonna;
    Shape5 = parti.Shape5;
    auto* row = new QHBoxLayout(Shape5);
    row->setContentsMargins(3, 4, 3, 4);
    Tit_cassa = new QComboBox(Shape5);
    Tit_cassa->setObjectName(QStringLiteral("Tit_cassa"));
    titolari_ = new PannelloTitolare(
        Tit_cassa,
        {.scelta_salvata = true,
         .tasto_controlla_nome = false,
         .segnala_errore = [this](const QString& message) { window_.segnala_errore(message); }},
        this);
    // Narrow enough for the 640x480 layout; a longer name shows whole as the box's hint.
    Tit_cassa->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Tit_cassa->setMinimumContentsLength(kCaratteriTitolare);
    connect(Tit_cassa, &QComboBox::currentTextChanged, Tit_cassa, &QWidget::setToolTip);
    connect(titolari_, &PannelloTitolare::scelto, this, &PaginaCassa::mostra_titolare);
    // Unlike a mere choice, a confirmed holder refreshes the movements without looking at whether
    // the journal is hidden.
    connect(titolari_, &PannelloTitolare::confermato, this, [this] {
        stato().riga_sel = 1;
        window_.vista().aggiorna_movimenti();
    });
    connect(titolari_, &PannelloTitolare::eliminato, this, [this] {
        window_.vista().giornale()->svuota();
        window_.vista().totale_cassa();
    });
    ipertestit = etichetta_suggerimento(QStringLiteral("ipertestit"), hints);
    // The pair counts its buttons from 0, the window from 6 on this page: i = 0 reaches
    // apricc_Click(6) and i = 1 reaches apricc_Click(7).
    auto* pair = new CoppiaPulsanti(Shape5, ipertestit, QStringLiteral("apricc_%1"), 6,
                                    {QStyle::SP_FileIcon, QStyle::SP_TrashIcon},
                                    [this](int i) { window_.apricc_Click(6 + i); });
    pair->testi = {QStringLiteral(" Nuovo "), QStringLiteral(" Elimina ")};
    apricc = pair->pulsanti;
    row->addWidget(new QLabel(QStringLiteral("Titolare di Cassa"), Shape5));
    row->addWidget(Tit_cassa);
    row->addWidget(apricc[0]);
    row->addWidget(apricc[1]);
    row->addStretch();
    column->addWidget(Shape5);
    column->addStretch();
    return page;
}

void PaginaCassa::load_cassa() { titolari_->carica(); }

void PaginaCassa::chktit() { titolari_->chktit(); }

void PaginaCassa::salva_titolare() { titolari_->conferma(); }

void PaginaCassa::elimina_titolare() { titolari_->elimina(PannelloTitolare::Domande::Cassa, true); }

// The row is reset before either refresh, since a row number left by the previous holder would
// refer to another list. isHidden() tests the journal's own hidden flag, so a journal shown inside
// a parent that is not on screen still counts as open.
void PaginaCassa::mostra_titolare() {
    stato().riga_sel = 1;
    if (!window_.vista().Movimenti->isHidden())
        window_.vista().aggiorna_movimenti();
    else
        window_.vista().totale_cassa();
}

}  // namespace vestaro
