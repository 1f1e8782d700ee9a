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
#include "app/families/aiuto_contestuale.h"
#include "app/families/chiudi_finestre.h"
#include "app/families/formato_finestra.h"
#include "app/families/menu_info.h"
#include "app/families/menu_musica.h"
#include "app/shared_state.h"
#include "app/sound_effects.h"
#include "data/ledger_records.h"
#include "ledger/nomi.h"
#include "ledger/titolari.h"
#include "platform/dbase/db_error.h"
#include "platform/ui/messages.h"

namespace vestaro {

SelettoreTitolare::SelettoreTitolare(QComboBox* combo, QObject* parent) : QObject(parent), combo_(combo) {
    combo_->setEditable(true);
    combo_->setInsertPolicy(QComboBox::NoInsert);
    combo_->setCompleter(nullptr);
    // Enter is the window's: the combo would otherwise take it for a pick of the matching name.
    linea_ = combo_->lineEdit();
    linea_->installEventFilter(this);
}

void SelettoreTitolare::OpenTIT() {
    const TableHandles& t = tabelle();
    try {
        const double current = data::currentHolder(t.db_tr9fig);
        const QList<TitolareCosto> holders = elenco_titolari(t.db_titcosto);
        if (holders.isEmpty()) return;
        combo_->clear();
        for (const TitolareCosto& holder : holders) combo_->addItem(holder.nometit, holder.tit);
        combo_->setCurrentIndex(-1);
        for (int i = 0; i < holders.size(); ++i)
            if (holders[i].tit == current) {
                combo_->setCurrentIndex(i);
                stato().tit_corrente = current;
                break;
            }
    } catch (const dbase::DbError&) {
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
    } catch (const dbase::DbError&) {
        return false;
    }
    return true;
}

bool SelettoreTitolare::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && linea_ && watched == linea_.data()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit invio(combo_->currentText().isEmpty());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

QAction* menu_comuni_report(QMenuBar* barra, QMdiSubWindow* finestra) {
    SharedState& s = stato();
    QMenu* opzioni = barra->addMenu(QStringLiteral("&Opzioni"));
    QAction* musica = opzioni->addAction(s.suoni_attivi == 1 ? kMusicaOff : kMusicaOn);
    musica->setObjectName(QStringLiteral("SoundOut"));
    musica->setEnabled(s.suoni_configurati != 0);
    QObject::connect(musica, &QAction::triggered, musica,
                     [musica] { menu_musica(musica, musica_area(kBilancio)); });
    QAction* immagini = opzioni->addAction(QStringLiteral("&Immagini su Desktop"));
    immagini->setObjectName(QStringLiteral("switch_img"));
    immagini->setCheckable(true);
    immagini->setChecked(s.immagini_desktop != 0);
    QObject::connect(immagini, &QAction::triggered, immagini, [immagini] {
        SharedState& st = stato();
        st.immagini_desktop = st.immagini_desktop ? 0 : 1;
        immagini->setChecked(st.immagini_desktop != 0);
        if (MainMDI* main = MainMDI::instance())
            if (QAction* theirs = main->menuItem(QStringLiteral("switch_img")))
                theirs->setChecked(st.immagini_desktop != 0);
    });
    QAction* formato = opzioni->addAction(QStringLiteral("&640x480 pixel"));
    formato->setObjectName(QStringLiteral("switch_size"));
    QObject::connect(formato, &QAction::triggered, formato, [formato] { formato_finestra(formato); });

    QMenu* finestre = barra->addMenu(QStringLiteral("&Finestra"));
    QAction* questa = finestre->addAction(QStringLiteral("Chiudi &questa finestra"));
    questa->setObjectName(QStringLiteral("closewin"));
    QObject::connect(questa, &QAction::triggered, finestra, [finestra] { chiudi_questa_finestra(finestra); });
    QAction* tutte = finestre->addAction(QStringLiteral("Chiudi &tutte le finestre"));
    tutte->setObjectName(QStringLiteral("closeall_win"));
    QObject::connect(tutte, &QAction::triggered, finestra, [] { chiudi_tutte_le_finestre(); });

    // The read-me, the window's manual page and the about box; the help mode of every window.
    QMenu* info = barra->addMenu(QStringLiteral("&Info"));
    const QString nome = finestra->objectName();
    const MembroInfo* membro = membro_info(nome);
    info->setObjectName(QString::fromUtf8(membro ? membro->menu : "Info_menu"));
    const auto voce = [info](const char* oggetto, const char* caption) {
        QAction* item = info->addAction(QString::fromUtf8(caption));
        item->setObjectName(QString::fromUtf8(oggetto));
        return item;
    };
    QAction* leggimi = voce(membro ? membro->leggimi : "MHlpLex", "&Leggimi");
    QAction* manuale = voce(membro ? membro->manuale : "MHlpMan",
                            membro ? membro->didascaliaManuale : "&Istruzioni in linea");
    info->addSeparator();
    QAction* informazioni = voce(membro ? membro->informazioni : "MAbout",
                                 membro ? membro->didascaliaInformazioni : "Informazioni &su ...");
    collega_menu_info(nome, leggimi, manuale, informazioni, finestra);
    QAction* aiuto = barra->addAction(QStringLiteral("&?"));
    aiuto->setObjectName(QStringLiteral("HelpAct"));
    QObject::connect(aiuto, &QAction::triggered, aiuto, [] { HelpAct_Click(); });
    installa_aiuto_contestuale(finestra);
    return formato;
}

}  // namespace vestaro
