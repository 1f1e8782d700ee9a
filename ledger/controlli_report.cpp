#include "ledger/controlli_report.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

#include "app/MainMDI.h"
#include "app/areas.h"
#include "app/errori.h"
#include "app/families/aiuto_contestuale.h"
#include "app/families/chiudi_finestre.h"
#include "app/families/formato_finestra.h"
#include "app/families/menu_info.h"
#include "app/families/menu_musica.h"
#include "app/families/pannello_titolare.h"
#include "app/nomi.h"
#include "app/shared_state.h"
#include "app/sound_effects.h"
#include "data/ledger_records.h"
#include "data/titolari.h"
#include "platform/dbase/db_error.h"
#include "platform/ui/messages.h"

namespace vestaro {

SelettoreTitolare::SelettoreTitolare(QComboBox* combo, QObject* parent) : QObject(parent), combo_(combo) {
    combo_->setEditable(true);
    combo_->setInsertPolicy(QComboBox::NoInsert);
    combo_->setCompleter(nullptr);
    // Enter is the window's: the combo would otherwise take it for a pick of the matching name. The
    // keys reach the combo, which has the focus and hands them to its box by a direct call that no
    // filter sees; the box itself gets them only when it is given the focus on its own.
    combo_->installEventFilter(this);
    linea_ = combo_->lineEdit();
    linea_->installEventFilter(this);
}

void SelettoreTitolare::OpenTIT() {
    try {
        if (const std::optional<double> current = riempi_titolari(combo_)) {
            stato().tit_corrente = *current;
            return;
        }
        // The settings row names no listed holder: the one the ledger works on (picked there, not
        // kept) is the one the report is built for, and names it.
        if (const int index = combo_->findData(stato().tit_corrente); index >= 0)
            combo_->setCurrentIndex(index);
    } catch (const dbase::DbError& error) {
        avvisa_errore(error);
    }
}

void SelettoreTitolare::chktit() {
    QStringList names;
    for (int i = 0; i < combo_->count(); ++i) names << combo_->itemText(i);
    stato().segnale = nome_elencato(names, combo_->currentText()) ? 1 : 0;
}

bool SelettoreTitolare::scelta() {
    SharedState& s = stato();
    s.consolidato = 0;
    chktit();
    if (s.segnale != 1) {
        effetto_sonoro(QStringLiteral("Pausa"));
        msgBox(QStringLiteral("Selezionare un TITOLARE fra quelli disponibili"), msg::Exclamation);
        return false;
    }
    try {
        const TableHandles& t = tabelle();
        const std::optional<TitolareCosto> holder = cerca_titolare(t.db_titcosto, combo_->currentText());
        if (!holder) return false;
        data::setCurrentHolder(t.db_tr9fig, holder->tit);
        s.tit_corrente = holder->tit;
    } catch (const dbase::DbError& error) {
        // The holder stays the one before, and the user is told why the choice did not take.
        avvisa_errore(error);
        return false;
    }
    return true;
}

bool SelettoreTitolare::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == combo_ || (linea_ && watched == linea_.data()))) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit invio(combo_->currentText().isEmpty());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace vestaro
