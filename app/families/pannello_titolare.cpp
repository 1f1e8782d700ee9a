#include "app/families/pannello_titolare.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "app/controlli.h"
#include "app/nomi.h"
#include "app/shared_state.h"
#include "app/sound_effects.h"
#include "app/table_handles.h"
#include "data/ledger_records.h"
#include "data/titolari.h"
#include "platform/dbase/db_error.h"
#include "platform/ui/messages.h"

namespace vestaro {

namespace {

// The longest name nometit holds.
constexpr int kHolderNameLength = 32;

bool chiedi(const QString& text, int style, const QString& title) {
    return msgBox(text, style, title) == msg::Yes;
}

}  // namespace

PannelloTitolare::PannelloTitolare(QComboBox* combo, Forma forma, QObject* parent)
    : QObject(parent), combo_(combo), forma_(std::move(forma)) {
    campo_combo(combo_, kHolderNameLength);
    combo_->setMinimumContentsLength(kHolderNameLength);
    connect(combo_, &QComboBox::activated, this, &PannelloTitolare::scegli);
    combo_->installEventFilter(this);
    linea_ = combo_->lineEdit();
    linea_->installEventFilter(this);
}

void PannelloTitolare::diventa_corrente(double code) {
    stato().tit_corrente = code;
    titolare_ = code;
}

std::optional<double> riempi_titolari(QComboBox* combo) {
    const TableHandles& t = tabelle();
    const double current = data::currentHolder(t.db_tr9fig);
    const QList<TitolareCosto> holders = elenco_titolari(t.db_titcosto);
    if (holders.isEmpty()) return std::nullopt;
    combo->clear();
    for (const TitolareCosto& holder : holders) combo->addItem(holder.nometit, holder.tit);
    svuota_combo(combo);
    for (int i = 0; i < holders.size(); ++i)
        if (holders[i].tit == current) {
            combo->setCurrentIndex(i);
            return current;
        }
    return std::nullopt;
}

void PannelloTitolare::carica() {
    try {
        if (const std::optional<double> current = riempi_titolari(combo_)) diventa_corrente(*current);
    } catch (const dbase::DbError& error) {
        forma_.segnala_errore(error.message());
    }
}

void PannelloTitolare::chktit() {
    stato().trovato = nome_elencato(voci_di(combo_), combo_->currentText()) ? 1 : 0;
}

void PannelloTitolare::scegli() {
    const TableHandles& t = tabelle();
    try {
        const std::optional<TitolareCosto> holder = cerca_titolare(t.db_titcosto, combo_->currentText());
        if (!holder) return;
        diventa_corrente(holder->tit);
        if (forma_.scelta_salvata) data::setCurrentHolder(t.db_tr9fig, holder->tit);
    } catch (const dbase::DbError& error) {
        forma_.segnala_errore(error.message());
        return;
    }
    emit scelto();
}

bool PannelloTitolare::nome_mancante(const QString& action) {
    if (!nome_nullo(combo_->currentText())) return false;
    effetto_sonoro(QStringLiteral("MsgInfo"));
    msgBox(QStringLiteral("Titolare nullo o caratteri nulli a inizio nome : ") + action +
               QStringLiteral(" non consentita"),
           msg::Exclamation);
    rifiuta_campo(combo_);
    return true;
}

void PannelloTitolare::conferma() {
    if (nome_mancante(QStringLiteral("registrazione"))) return;
    const QString name = combo_->currentText();
    chktit();
    const TableHandles& t = tabelle();
    double code = 0;
    try {
        if (stato().trovato == 1) {
            const std::optional<TitolareCosto> holder = cerca_titolare(t.db_titcosto, name);
            if (!holder) return;
            code = holder->tit;
            data::setCurrentHolder(t.db_tr9fig, code);
            mostra_voce(combo_, holder->nometit);
        } else {
            code = data::addHolder(t.db_titcosto, t.db_tr9fig, name);
            combo_->addItem(name, code);
            combo_->setCurrentIndex(combo_->count() - 1);
        }
    } catch (const dbase::DbError& error) {
        forma_.segnala_errore(error.message());
        return;
    }
    diventa_corrente(code);
    emit confermato();
}

void PannelloTitolare::elimina(Domande domande, bool controlla_nome) {
    if (controlla_nome && nome_mancante(QStringLiteral("cancellazione"))) return;
    const QString name = combo_->currentText();
    const int question = msg::YesNo + msg::Question;
    if (domande == Domande::Costo) {
        if (!chiedi(QStringLiteral("Si vuole eliminare il TITOLARE di COSTO.\"Confermi l'eliminazione"),
                    question, QStringLiteral(" Eliminazione TITOLARE")))
            return;
        if (!chiedi(QString::fromUtf8(
                        "ATTENZIONE! Eliminando il TITOLARE di COSTO tutte le scritture di Prima Nota e "
                        "i movimenti di Cassa correlati non saranno più visibili.\"Confermi "
                        "l'eliminazione"),
                    question, QStringLiteral("ATTENZIONE!")))
            return;
    } else {
        if (!chiedi(QString::fromUtf8("Si vuole eliminare il TITOLARE di CASSA. Sì per confermare"),
                    msg::YesNo + msg::Exclamation, QStringLiteral(" Eliminazione TITOLARE")))
            return;
        if (!chiedi(QString::fromUtf8(
                        "ATTENZIONE! Eliminando il TITOLARE di CASSA tutti i movimenti di cassa e le "
                        "scritture di Prima Nota correlate non saranno più visibili. Confermi "
                        "l'eliminazione?"),
                    question, QString()))
            return;
    }
    const TableHandles& t = tabelle();
    const QString title = QStringLiteral(" Attenzione! ");
    // Two questions before the holder's rows of a table stop being shown.
    const auto conferma_righe = [&](const QString& present, const QString& all) {
        return chiedi(present + name + QStringLiteral("\nVuoi proseguire l'eliminazione del Titolare"),
                      question, title) &&
               chiedi(all + name +
                          QString::fromUtf8(" non saranno più visibili dopo l'eliminazione del Titolare.") +
                          QStringLiteral("\nVuoi proseguire"),
                      question, title);
    };
    try {
        const std::optional<TitolareCosto> holder = cerca_titolare(t.db_titcosto, name);
        if (!holder) return;
        stato().tit_corrente = holder->tit;
        if (movimenti_cassa(t.db_cassa, holder->tit) > 0 &&
            !conferma_righe(QStringLiteral("Sono presenti movimenti di cassa imputati al Titolare "),
                            QStringLiteral("Tutti i movimenti di Cassa del Titolare ")))
            return;
        if (registrazioni_prima_nota(t.db_homebil, holder->tit) > 0 &&
            !conferma_righe(QStringLiteral("Sono presenti registrazioni di prima nota imputate al Titolare "),
                            QStringLiteral("Tutte le registrazioni di prima nota del Titolare ")))
            return;
        data::deleteHolder(t.db_titcosto, t.db_tr9fig, holder->tit);
    } catch (const dbase::DbError& error) {
        forma_.segnala_errore(error.message());
        return;
    }
    const int listed = combo_->findText(name, Qt::MatchFixedString);
    if (listed >= 0) combo_->removeItem(listed);
    // No later movement or journal entry goes to a code that no longer exists.
    svuota_combo(combo_);
    diventa_corrente(0);
    effetto_sonoro(QStringLiteral("Pausa"));
    msgBox(QStringLiteral("Il Titolare di Cassa ") + name + QString::fromUtf8(" è stato eliminato."));
    carica();
    emit eliminato();
}

bool PannelloTitolare::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete &&
        (watched == combo_ || (linea_ && watched == linea_.data()))) {
        elimina(Domande::Costo, forma_.tasto_controlla_nome);
        return true;
    }
    // A refused name gets its colour back when the combo loses the focus.
    if (event->type() == QEvent::FocusOut && (watched == combo_ || (linea_ && watched == linea_.data())))
        ripristina_campo(combo_);
    return QObject::eventFilter(watched, event);
}

}  // namespace vestaro
