/*
 * Carries a journal entry into the agenda as a deadline, or lets deadlines of a day be deleted,
 * and answers the panel's buttons. Both offers ask the user, read the day into elenco_ and, if it
 * holds deadlines, fill the panel through loadgrid2, which notes a bookmark per listed row in
 * righe_. For a change or a deletion, rendi_corrente turns the current row into corrente_, the
 * record then written, and ricarica reads the day again afterwards. savsca chooses between adding
 * and rewriting by stato().modo_sca, so that value must be set before the call.
 */
#include "ledger/scadenze.h"

#include <QTableWidget>
#include <QWidget>

#include "app/busy_pointer.h"
#include "app/passo_lungo.h"
#include "app/shared_state.h"
#include "app/sound_effects.h"
#include "app/table_handles.h"
#include "data/agenda_records.h"
#include "ledger/PanAgenda.h"
#include "platform/dbase/db_error.h"
#include "platform/runtime/basic.h"
#include "platform/runtime/cp1252.h"
#include "platform/ui/messages.h"

namespace vestaro {

namespace {

using dbase::DbError;
using dbase::Dynaset;

const QString kNessunaSelezione = QStringLiteral("selezionare una scadenza in elenco");
const QString kNonEsiste = QStringLiteral("la scadenza selezionata non esiste più");

// The happened mark: the multiplication sign of the Windows code page.
QString segno_avvenuta() {
    // The text is passed as one byte with length 1, so it needs no closing zero.
    const char mark = char(215);
    return fromCp1252(&mark, 1);
}

QString data_media(const QDate& giorno) { return basic::Format(giorno, QStringLiteral("Medium Date")); }

QString titolo_pannello(const QDate& giorno) {
    return QStringLiteral("Scadenze in data ") + data_media(giorno);
}

void segnala(const DbError& error) { msgBox(error.message(), msg::Critical); }

}  // namespace

// With voce "Stipendio", daravere "A" and importo 1500000 the result is "Stipendio: Incasso Lit.
// 1.500.000". An empty daravere takes the expense wording, since the comparison is with "A" alone.
QString testo_scadenza(const OffertaScadenza& offerta) {
    const QString verso = offerta.daravere == QLatin1String("A") ? QStringLiteral(": Incasso Lit. ")
                                                                 : QStringLiteral(": Spesa Lit. ");
    return offerta.voce + verso + basic::Format(offerta.importo, QStringLiteral("###,###,###,###"));
}

// Panel and link are both children of host, so Qt deletes them with it and pannello_ needs no
// delete here.
Scadenze::Scadenze(QWidget* host) : QObject(host), pannello_(new PanAgenda(host)) {
    connect(pannello_, &PanAgenda::NewSca_Click, this, &Scadenze::NewSca_Click);
}

void Scadenze::agg_agenda(const OffertaScadenza& offerta) {
    if (msgBox(QStringLiteral("Si desidera riportare la registrazione in SCADENZE ?"),
               msg::YesNo + msg::Question,
               QStringLiteral("Attenzione : aggiornamento Scadenze in Agenda ")) != msg::Yes)
        return;
    // The read must come before ha_scadenze, which looks only at elenco_ and would otherwise judge
    // the day of an earlier offer.
    if (!leggi_giorno(offerta.data)) return;
    pannello_->misura_colonne();
    if (!ha_scadenze()) {
        // A free day: no choice to make, and an open panel keeps the offer that showed it.
        stato().modo_sca = 1;
        savsca(offerta);
        return;
    }
    // The buttons are pressed after this method has returned, so the offer and its day have to be
    // copied into members for NewSca_Click and ricarica.
    offerta_ = offerta;
    giorno_ = offerta.data;
    riga_sel_ = 0;
    loadgrid2();
    pannello_->mostra(titolo_pannello(giorno_), true);
}

// Deleting needs only the day and a row's bookmark, so offerta_ is left as it was.
void Scadenze::clear_agenda(const QDate& giorno) {
    if (msgBox(QStringLiteral("Si desidera verificare le SCADENZE in data ") + data_media(giorno),
               msg::YesNo + msg::Question,
               QStringLiteral("Verifica delle SCADENZE da eliminare")) != msg::Yes)
        return;
    if (!leggi_giorno(giorno)) return;
    pannello_->misura_colonne();
    if (!ha_scadenze()) {
        effetto_sonoro(QStringLiteral("MsgInfo"));
        msgBox(QStringLiteral("Non esistono SCADENZE in data ") + data_media(giorno), msg::Information,
               QStringLiteral(" SCADENZE da eliminare"));
        return;
    }
    giorno_ = giorno;
    riga_sel_ = 0;
    loadgrid2();
    pannello_->mostra(titolo_pannello(giorno_), false);
}

// With modo_sca at 1 corrente_ is not looked at; with another value it must have been set by
// rendi_corrente. An unset corrente_ stops the condition before it is dereferenced and is handled
// like a record that has gone. Button callers leave the panel open on false.
bool Scadenze::savsca(const OffertaScadenza& offerta) {
    const auto& db = tabelle().db_agesca3;
    if (!db) return false;
    try {
        if (stato().modo_sca == 1) {
            data::addDeadline(db, {offerta.data, testo_scadenza(offerta), QString(), false});
        } else if (!corrente_ ||
                   !data::rewriteDeadline(db, *corrente_, offerta.data, testo_scadenza(offerta))) {
            scadenza_sparita();
            return false;
        }
    } catch (const DbError& error) {
        segnala(error);
        return false;
    }
    return true;
}

void Scadenze::loadgrid2() {
    puntatore_attesa();
    QTableWidget* grid = pannello_->Grid2;
    grid->scrollToItem(grid->item(riga_sel_, 0), QAbstractItemView::PositionAtTop);
    pannello_->svuota();
    // Emptied together with the grid, so that an index in righe_ means the same row in both.
    righe_.clear();
    // Borrowed from elenco_, which still owns it: a call to leggi_giorno during a pause frees this
    // result, hence the comparison made before moveNext.
    Dynaset* rs = elenco_.get();
    PassoLungo passo(grid);
    try {
        if (rs && rs->recordCount() > 0) {
            rs->moveFirst();
            // The cells are used without a null check, so the panel must hold items for kRighe
            // rows. Deadlines beyond that number are neither listed nor given a bookmark.
            for (int row = 0; row < PanAgenda::kRighe && !rs->eof(); ++row) {
                const QVariant spunta = rs->value(QStringLiteral("spunta"));
                // A spunta of "1" gets the mark; null and "0" do not.
                if (spunta.isValid() && spunta.toString() != QLatin1String("0"))
                    grid->item(row, 0)->setText(segno_avvenuta());
                const QVariant argom = rs->value(QStringLiteral("argom"));
                if (argom.isValid()) grid->item(row, 1)->setText(argom.toString());
                righe_.append(rs->bookmark());
                // User input waits for the end of the fill: a click now would act on a half-built list.
                passo.pausa();
                if (elenco_.get() != rs) break;  // read again meanwhile: this one is gone
                rs->moveNext();
            }
        }
    } catch (const DbError& error) {
        segnala(error);
    }
    // Reached after a database error too: the fill stops, the rows read so far stay, and the wait
    // pointer is still taken away.
    grid->setCurrentCell(riga_sel_, 1);
    puntatore_normale();
}

// Adding and rewriting hide the panel once they succeed, while a deletion leaves it open with the
// fresh list, so that several deadlines can be deleted in turn.
void Scadenze::NewSca_Click(int index) {
    switch (index) {
        case PanAgenda::kNuova:
            stato().modo_sca = 1;
            if (!savsca(offerta_)) return;
            ricarica();
            pannello_->hide();
            return;
        case PanAgenda::kModifica: {
            if (righe_.isEmpty()) return;
            if (pannello_->testo_selezionato().isEmpty()) {
                nessuna_selezione();
                return;
            }
            // Must precede savsca, which rewrites whatever corrente_ holds.
            if (!rendi_corrente(pannello_->Grid2->currentRow())) return;
            stato().modo_sca = 2;
            if (!savsca(offerta_)) return;
            ricarica();
            pannello_->hide();
            return;
        }
        case PanAgenda::kElimina: {
            if (righe_.isEmpty()) return;
            if (msgBox(QStringLiteral("Si vuole cancellare la scadenza?"), msg::YesNo + msg::Question,
                       QStringLiteral(" Attenzione ")) != msg::Yes)
                return;
            if (pannello_->testo_selezionato().isEmpty()) {
                nessuna_selezione();
                return;
            }
            if (!rendi_corrente(pannello_->Grid2->currentRow())) return;
            try {
                // corrente_ has a value here because rendi_corrente returned true. A false result
                // means the record went between that check and this deletion.
                if (!data::deleteDeadline(tabelle().db_agesca3, *corrente_)) {
                    scadenza_sparita();
                    return;
                }
            } catch (const DbError& error) {
                segnala(error);
                return;
            }
            ricarica();
            return;
        }
        case PanAgenda::kEsci:
            pannello_->hide();
            return;
        default:
            return;
    }
}

// The day's deadlines into the panel's own result; false when the table cannot be read.
bool Scadenze::leggi_giorno(const QDate& giorno) {
    const auto& db = tabelle().db_agesca3;
    if (!db) return false;
    try {
        // If the query throws, the assignment does not happen and elenco_ keeps the previous
        // result.
        elenco_ = data::deadlinesOfDay(db, giorno);
    } catch (const DbError& error) {
        segnala(error);
        return false;
    }
    return true;
}

bool Scadenze::ha_scadenze() const {
    try {
        return elenco_ && elenco_->recordCount() > 0;
    } catch (const DbError& error) {
        segnala(error);
        return false;
    }
}

// The record a row shows becomes the one the buttons write. False, with a message and the list
// filled again, when the deadline was deleted meanwhile: another record must never take its place.
bool Scadenze::rendi_corrente(int riga) {
    // Cleared first, so that a refused row cannot leave the record of an earlier click ready to be
    // written.
    corrente_.reset();
    // Rows below the last deadline are blank and have no bookmark: with 3 deadlines, rows 0 to 2
    // pass and row 5 is refused, as is the -1 of a grid without a current cell.
    if (riga < 0 || riga >= righe_.size()) {
        nessuna_selezione();
        return false;
    }
    try {
        if (!data::deadlineAt(tabelle().db_agesca3, righe_[riga])) {
            scadenza_sparita();
            return false;
        }
    } catch (const DbError& error) {
        segnala(error);
        return false;
    }
    corrente_ = righe_[riga];
    return true;
}

// The list is replaced here, so callers return at once instead of going on with the old row.
void Scadenze::scadenza_sparita() {
    effetto_sonoro(QStringLiteral("MsgInfo"));
    msgBox(kNonEsiste, msg::Exclamation);
    ricarica();
}

// The panel's day read again after a write: the list shows the day as the table holds it now.
void Scadenze::ricarica() {
    riga_sel_ = 0;
    // When the read fails the old rows stay on show with their bookmarks.
    if (leggi_giorno(giorno_)) loadgrid2();
}

void Scadenze::nessuna_selezione() {
    effetto_sonoro(QStringLiteral("MsgInfo"));
    msgBox(kNessunaSelezione, msg::Exclamation);
}

}  // namespace vestaro
