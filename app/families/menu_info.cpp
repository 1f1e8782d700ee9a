#include "app/families/menu_info.h"

#include <QAction>
#include <QObject>

#include "app/families/aiuto_contestuale.h"
#include "app/setup.h"

namespace vestaro {

namespace {

constexpr const char* kLinea = "&Istruzioni in linea";
constexpr const char* kLineaPunti = "&Istruzioni in linea ...";
constexpr const char* kLineaMaiuscola = "&Istruzioni in Linea";
constexpr const char* kInformazioni = "Informazioni &su ...";

}  // namespace

const std::array<MembroInfo, 18>& membri_info() {
    static const std::array<MembroInfo, 18> members = {{
        {"MainMDI", "Minfo", "MLex", "Mhelp", kLineaPunti, 1, "MAbout", kInformazioni},
        {"Home", "MInfo", "MLex", "MHelp", kLineaMaiuscola, 13, "MAbout", kInformazioni},
        {"prthome", "Info_menu", "MHlpLex", "MHlpMan", kLinea, 10, "MAbout", kInformazioni},
        {"prtbook1", "Info_menu", "MHlpLex", "MHlpMan", kLinea, 19, "MAbout", kInformazioni},
        {"graph2", "Info_menu", "MHlpLex", "MHlpMan", kLinea, 11, "MAbout", kInformazioni},
        {"assegni", "MInfo", "Hlplex_cmd", "Hlpman_cmd", kLineaPunti, 45, "About_cmd", kInformazioni},
        {"budget", "Info_menu", "MLex", "MHelp", kLineaMaiuscola, 8, "MAbout", kInformazioni},
        {"budprt", "Info_menu", "MLex", "MHelp", "&Istruzioni in Linea ", 12, "MAbout",
         "&Informazioni &su ..."},
        {"prtmov1", "Info_menu", "MHlpLex", "MHlpMan", kLinea, 85, "MAbout", kInformazioni},
        {"prtmov2", "Info_menu", "MHlpLex", "MHlpMan", kLinea, 71, "MAbout", kInformazioni},
        {"PrtBanco", "Info_menu", "MHlpLex", "MHlpMan", kLinea, 74, "MAbout", kInformazioni},
        {"PrtCards", "Info_menu", "MHlpLex", "MHlpMan", kLineaMaiuscola, 83, "MAbout", kInformazioni},
        {"PrtCassa", "Info_menu", "MHlpLex", "MHlpMan", kLinea, 25, "MAbout", kInformazioni},
        {"graph1", "Info_menu", "MHlpLex", "MHlpMan", kLinea, 18, "MAbout", kInformazioni},
        {"graph3", "Info_menu", "MHlpLex", "MHlpMan", kLinea, 70, "MAbout", kInformazioni},
        {"Agenda", "Minfo", "MLex", "MHelp", kLineaPunti, 2, "MAbout", kInformazioni},
        {"Phone", "MnInfo", "MLex", "MHelp", kLineaPunti, 60, "MAbout", kInformazioni},
        {"frm_editor", "Menu_info", "HelpLex", "HelpMan", kLineaMaiuscola, 77, "MAbout", kInformazioni},
    }};
    return members;
}

const MembroInfo* membro_info(const QString& finestra) {
    for (const MembroInfo& member : membri_info())
        if (finestra == QLatin1String(member.finestra)) return &member;
    return nullptr;
}

int contesto_finestra(const QString& finestra) {
    const MembroInfo* member = membro_info(finestra);
    return member ? member->contesto : 0;
}

void leggimi_Click() { apri_pagina_leggimi(1); }

void istruzioni_Click(const QString& finestra) {
    if (const int context = contesto_finestra(finestra)) apri_pagina_manuale(context);
}

void informazioni_Click(QWidget* parent) {
    frm_setup box(parent);
    box.exec();
}

void collega_menu_info(const QString& finestra, QAction* leggimi, QAction* manuale, QAction* informazioni,
                       QWidget* parent) {
    if (leggimi) QObject::connect(leggimi, &QAction::triggered, leggimi, [] { leggimi_Click(); });
    if (manuale)
        QObject::connect(manuale, &QAction::triggered, manuale, [finestra] { istruzioni_Click(finestra); });
    if (informazioni)
        QObject::connect(informazioni, &QAction::triggered, informazioni,
                         [parent] { informazioni_Click(parent); });
}

}  // namespace vestaro
