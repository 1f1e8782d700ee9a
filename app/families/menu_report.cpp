#include "app/families/menu_report.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

#include "app/areas.h"
#include "app/families/aiuto_contestuale.h"
#include "app/families/chiudi_finestre.h"
#include "app/families/formato_finestra.h"
#include "app/families/menu_immagini.h"
#include "app/families/menu_info.h"
#include "app/families/menu_musica.h"
#include "app/shared_state.h"

namespace vestaro {

QAction* menu_comuni_report(QMenuBar* barra, QMdiSubWindow* finestra, const NomiMenuReport& nomi) {
    const SharedState& s = stato();
    QMenu* opzioni = barra->addMenu(QStringLiteral("&Opzioni"));
    if (nomi.opzioni) opzioni->setObjectName(QString::fromUtf8(nomi.opzioni));
    QAction* musica = opzioni->addAction(s.suoni_attivi == 1 ? kMusicaOff : kMusicaOn);
    musica->setObjectName(QString::fromUtf8(nomi.musica));
    musica->setEnabled(s.suoni_configurati != 0);
    const int area = nomi.area;
    QObject::connect(musica, &QAction::triggered, musica,
                     [musica, area] { menu_musica(musica, musica_area(area)); });
    QAction* immagini = opzioni->addAction(QStringLiteral("&Immagini su Desktop"));
    immagini->setObjectName(QStringLiteral("switch_img"));
    immagini->setCheckable(true);
    immagini_da_principale(immagini);
    QObject::connect(immagini, &QAction::triggered, immagini, [immagini] { menu_immagini(immagini); });
    QAction* formato = opzioni->addAction(QStringLiteral("&640x480 pixel"));
    formato->setObjectName(QStringLiteral("switch_size"));
    QObject::connect(formato, &QAction::triggered, formato, [formato] { formato_finestra(formato); });

    QMenu* finestre = barra->addMenu(QString::fromUtf8(nomi.finestre));
    QAction* questa = finestre->addAction(QStringLiteral("Chiudi &questa finestra"));
    questa->setObjectName(QString::fromUtf8(nomi.questa));
    QObject::connect(questa, &QAction::triggered, finestra, [finestra] { chiudi_questa_finestra(finestra); });
    QAction* tutte = finestre->addAction(QStringLiteral("Chiudi &tutte le finestre"));
    tutte->setObjectName(QString::fromUtf8(nomi.tutte));
    QObject::connect(tutte, &QAction::triggered, finestra, [] { chiudi_tutte_le_finestre(); });

    QMenu* info = barra->addMenu(QStringLiteral("&Info"));
    const QString nome = finestra->objectName();
    const MembroInfo* membro = membro_info(nome);
    info->setObjectName(QString::fromUtf8(membro ? membro->menu : "Info_menu"));
    const auto voce = [info](const char* oggetto, const char* caption) {
        QAction* item = info->addAction(QString::fromUtf8(caption));
        item->setObjectName(QString::fromUtf8(oggetto));
        return item;
    };
    QAction* leggimi = voce(membro ? membro->leggimi : "MLex", "&Leggimi");
    QAction* manuale =
        voce(membro ? membro->manuale : "MHelp", membro ? membro->didascaliaManuale : "&Istruzioni in linea");
    info->addSeparator();
    QAction* informazioni = voce(membro ? membro->informazioni : "MAbout",
                                 membro ? membro->didascaliaInformazioni : "Informazioni &su ...");
    collega_menu_info(nome, leggimi, manuale, informazioni, finestra);
    QAction* aiuto = barra->addAction(QStringLiteral("&?"));
    aiuto->setObjectName(QStringLiteral("HelpAct"));
    QObject::connect(aiuto, &QAction::triggered, aiuto, [] { HelpAct_Click(); });
    return formato;
}

}  // namespace vestaro
