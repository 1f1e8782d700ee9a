/*
 * Turns the agenda window into a preview: a page viewer stands in for the list and a selection
 * panel fills the right column. Anteprint_Click opens it, or prints when the current page already
 * holds text. PrtSel_Click changes one part of the selection and empties the page; OkSel_Click(0)
 * queries, composes and shows the pages, then keeps the result in selezionati_ and its selection
 * in stampata_ for stampa, while OkSel_Click(1) brings the lists back. The kind shown has no
 * member of its own: the confirm button's caption holds it, written by imposta_tipo and read by
 * tipo.
 */
#include "agenda/modo_anteprima.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include "agenda/Agenda.h"
#include "agenda/Periodo.h"
#include "agenda/Registra.h"
#include "agenda/anteprima_agenda.h"
#include "agenda/controlli_agenda.h"
#include "agenda/meeting.h"
#include "app/busy_pointer.h"
#include "app/families/aiuto_contestuale.h"
#include "app/families/guida_video.h"
#include "app/families/pannello_immagine.h"
#include "app/families/visore_pagine.h"
#include "app/sound_effects.h"
#include "app/suggerimento.h"
#include "app/table_handles.h"
#include "platform/dbase/db_error.h"
#include "platform/runtime/basic.h"
#include "platform/runtime/clock.h"
#include "platform/ui/fonts.h"
#include "platform/ui/messages.h"

namespace vestaro {

using agenda::Periodo;

namespace {

// The page box's design height, which gives the pages their 15 lines.
constexpr int kAltezzaPagina = 3255;

// The values in the side notes have their bytes in blue, green, red order, the reverse of QColor's
// arguments: 80 00 00 becomes 0x00, 0x00, 0x80.
const QColor kTestoPagina(0x00, 0x00, 0x80);   // &H00800000
const QColor kSfondoPagina(0x00, 0xC0, 0xC0);  // &H00C0C000
const QColor kBluScuro(0x00, 0x00, 0x80);
const QColor kBlu(0x00, 0x00, 0xC0);
const QColor kRosso(0xFF, 0x00, 0x00);

const QString kScadenze = QStringLiteral("Scadenze");
const QString kAppuntamenti = QStringLiteral("Appuntamenti");
// tipo compares the confirm button's text with these captions, so the button must be given one of
// them and no other wording.
const QString kConfermaScadenze = QStringLiteral("x Scadenze");
const QString kConfermaAppuntamenti = QStringLiteral("x Appuntamenti");

data::Db connessione(ModoAgenda tipo) {
    return tipo == ModoAgenda::Scadenze ? tabelle().db_agesca3 : tabelle().db_ageapp;
}

QString data_media(const QDate& giorno) { return basic::Format(giorno, QStringLiteral("Medium Date")); }

void etichetta_heading(QLabel* label, const QString& font, double points, bool bold, const QColor& colour) {
    label->setFont(reportFont(font, points, bold));
    // The label's own palette is copied and changed in one role, which keeps its other colours.
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, colour);
    label->setPalette(colours);
}

QLabel* riga_pannello(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFrameStyle(QFrame::Panel | QFrame::Raised);
    label->setMouseTracking(true);
    return label;
}

QLabel* valore(const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setMouseTracking(true);
    return label;
}

}  // namespace

ModoAnteprima::ModoAnteprima(Agenda& agenda, QWidget* argpanel)
    : QObject(argpanel), agenda_(agenda), argpanel_(argpanel) {
    visore = new visore_pagine(argpanel);
    visore->setObjectName(QStringLiteral("Anteprima"));
    visore->setCarattere(QStringLiteral("Courier New"), 8.25);
    visore->setSolaLettura(true);
    visore->setAltezzaPagina(kAltezzaPagina);
    visore->Prt_test2()->hide();
    etichetta_heading(visore->Prt_Titolo(), QStringLiteral("Times New Roman"), 12, true, kBluScuro);
    etichetta_heading(visore->Prt_test1(), QStringLiteral("Times New Roman"), 9.75, true, kBluScuro);
    etichetta_heading(visore->Prt_data(), QStringLiteral("Times New Roman"), 9.75, false, kBlu);
    etichetta_heading(visore->Prt_page(), QStringLiteral("Times New Roman"), 9.75, false, kRosso);
    visore->Prt_data()->setAlignment(Qt::AlignCenter);
    visore->Prt_page()->setAlignment(Qt::AlignCenter);
    // The viewer can load page boxes later on, so the colours are applied again at each page
    // shown, besides the call below for those already there.
    connect(visore, &visore_pagine::paginaMostrata, this, &ModoAnteprima::colora_pagine);
    createBar();
    createPanel();
    // The bar's hint is a child of the viewer and the confirm buttons' hint a child of the panel's
    // parent, next to PanStmp, so nascondi_suggerimenti has to hide them one by one.
    ipertesel = etichetta_suggerimento(QStringLiteral("ipertesel"), visore);
    ipertestok = etichetta_suggerimento(QStringLiteral("ipertestok"), argpanel);
    colora_pagine();
    visore->hide();
    PanStmp->hide();
}

ModoAnteprima::~ModoAnteprima() = default;

void ModoAnteprima::createBar() {
    AntePan = visore->SSPanel1();
    AntePan->setObjectName(QStringLiteral("AntePan"));
    visore->setPulsanti({{ComandoVisore::Indietro, agenda_.tip_ok()[3], {}},
                         {ComandoVisore::Avanti, agenda_.tip_ok()[4], {}}});
    // Left to right: the kind, the place, the person, the period, the events filter.
    const std::pair<int, QString> buttons[] = {{3, kScadenze},
                                               {1, QStringLiteral("Luogo")},
                                               {2, QStringLiteral("Persona")},
                                               {0, QStringLiteral("Periodo")},
                                               {4, QStringLiteral("Eventi")}};
    // The index is the button's slot in PrtSel and its case in PrtSel_Click; the array's order
    // gives just the place on the bar. The kind stands first and is still number 3.
    for (const auto& [index, caption] : buttons) {
        auto* button = new QPushButton(caption);
        button->setObjectName(QStringLiteral("PrtSel%1").arg(index));
        button->setMouseTracking(true);
        button->installEventFilter(this);
        // A structured binding cannot be captured by name in C++17, hence the copy into i.
        connect(button, &QPushButton::clicked, this, [this, i = index] { PrtSel_Click(i); });
        PrtSel[size_t(index)] = button;
        visore->aggiungi_controllo(button);
    }
    // The kind's button takes the room of its longer caption.
    PrtSel[3]->setMinimumWidth(PrtSel[3]->fontMetrics().horizontalAdvance(kAppuntamenti) + 16);
    aiuto_su_controllo(AntePan, contesto_controllo(QStringLiteral("Agenda"), QStringLiteral("AntePan")));
}

void ModoAnteprima::createPanel() {
    PanStmp = pannello(QStringLiteral("PanStmp"), argpanel_);
    PanStmp->setMouseTracking(true);
    PanStmp->installEventFilter(this);
    auto* column = new QVBoxLayout(PanStmp);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(1);
    column->addWidget(riga_pannello(QStringLiteral("PerLab"), QStringLiteral(" Periodo "), PanStmp));
    auto* dates = new QHBoxLayout;
    dates->setSpacing(2);
    OggiLab = valore(QStringLiteral("OggiLab"), PanStmp);
    OggiLab->setText(QStringLiteral("Oggi"));
    DaLab = valore(QStringLiteral("DaLab"), PanStmp);
    Dashdat = valore(QStringLiteral("Dashdat"), PanStmp);
    Dashdat->setText(QStringLiteral("-"));
    ALab = valore(QStringLiteral("ALab"), PanStmp);
    for (QLabel* label : {OggiLab, DaLab, Dashdat, ALab}) dates->addWidget(label);
    // Either "Oggi" or the two dates with their dash are shown. A confirmed period swaps them and
    // leaving the preview swaps them back.
    for (QLabel* label : {DaLab, Dashdat, ALab}) label->hide();
    dates->addStretch();
    column->addLayout(dates);
    LocPan = riga_pannello(QStringLiteral("LocPan"), QStringLiteral(" Luogo "), PanStmp);
    LocSeltd = valore(QStringLiteral("LocSeltd"), PanStmp);
    PersPan = riga_pannello(QStringLiteral("PersPan"), QStringLiteral(" Persona "), PanStmp);
    PerSeltd = valore(QStringLiteral("PerSeltd"), PanStmp);
    EvePan = riga_pannello(QStringLiteral("EvePan"), QStringLiteral(" Eventi "), PanStmp);
    EveSeltd = valore(QStringLiteral("EveSeltd"), PanStmp);
    for (QLabel* label : {LocPan, LocSeltd, PersPan, PerSeltd, EvePan, EveSeltd}) column->addWidget(label);
    column->addStretch(1);
    const QString captions[] = {kConfermaScadenze, QStringLiteral("Esci")};
    for (int i = 0; i < 2; ++i) {
        auto* button = new QPushButton(captions[i], PanStmp);
        button->setObjectName(QStringLiteral("OkSel%1").arg(i));
        button->setMouseTracking(true);
        button->installEventFilter(this);
        connect(button, &QPushButton::clicked, this, [this, i] { OkSel_Click(i); });
        OkSel[size_t(i)] = button;
        column->addWidget(button);
    }
    // The confirm button starts with the deadlines' caption, and a deadline has no place or person
    // to choose.
    for (QLabel* label : {LocPan, LocSeltd, PersPan, PerSeltd}) label->hide();
    new BersaglioAiuto(PanStmp, [this] {
        // The panel's page: the selection's while the heading is shown, the panel's own otherwise.
        const bool intestazione = visore->Pan_titoli()->isVisible();
        apri_pagina_manuale(
            contesto_controllo(QStringLiteral("Agenda"), intestazione ? QStringLiteral("PanStmp intestazione")
                                                                      : QStringLiteral("PanStmp")));
    });
}

void ModoAnteprima::disponi(const QRect& elenco, const QRect& colonna) {
    visore->setGeometry(elenco);
    // The viewer arranges its heading for the new size first; the width read below would otherwise
    // be the old one.
    visore->Form_Resize();
    // The heading's labels as wide as their texts, the column heading as wide as the panel.
    const int larghezza = visore->Pan_titoli()->width();
    visore->Prt_test3()->resize(std::max(0, larghezza - 10), visore->Prt_test3()->height());
    PanStmp->setGeometry(colonna);
    // The line breaks depend on the panel's width, so both names are broken again from luogo_ and
    // persona_, which keep them whole.
    mostra_nome(LocSeltd, luogo_);
    mostra_nome(PerSeltd, persona_);
}

void ModoAnteprima::mostra_nome(QLabel* label, const QString& nome) {
    // A name of 40 characters goes on as many lines as the panel's width asks, never cut.
    const QMargins m = PanStmp->layout()->contentsMargins();
    // The room left for text: the inner width less the layout's margins, the label's own margin on
    // both sides and 2 pixels to spare. With 200 pixels inside, margins of 4 and a label margin of
    // 0, it is 190. A very narrow panel still counts as 40.
    const int larghezza = PanStmp->contentsRect().width() - m.left() - m.right() - 2 * label->margin() - 2;
    label->setText(a_righe(nome, label->fontMetrics(), std::max(40, larghezza)));
}

void ModoAnteprima::imposta_nome(Periodo::Modo modo, const QString& nome) {
    // A mode other than kLuogo is taken as the person, so the period must not be passed here. An
    // empty name hides both the caption and its row.
    QLabel* caption = modo == Periodo::kLuogo ? LocSeltd : PerSeltd;
    QLabel* row = modo == Periodo::kLuogo ? LocPan : PersPan;
    (modo == Periodo::kLuogo ? luogo_ : persona_) = nome;
    mostra_nome(caption, nome);
    caption->setVisible(!nome.isEmpty());
    row->setVisible(!nome.isEmpty());
}

// Visibility is asked relative to argpanel_, so the preview still counts as open while the window
// around it is hidden.
bool ModoAnteprima::attiva() const { return visore->isVisibleTo(argpanel_); }

ModoAgenda ModoAnteprima::tipo() const {
    // Any caption but the appointments' one means the deadlines, which is also the state
    // createPanel leaves.
    return OkSel[0]->text() == kConfermaAppuntamenti ? ModoAgenda::Appuntamenti : ModoAgenda::Scadenze;
}

// A snapshot of the choices. The place and the person are passed on for the appointments alone but
// stay stored: with a place chosen, a switch to the deadlines ignores it and a switch back applies
// it again.
SelezioneAgenda ModoAnteprima::selezione() const {
    SelezioneAgenda s;
    s.tipo = tipo();
    s.giorno = agenda_.giorno();
    s.periodo = periodo_;
    if (s.tipo == ModoAgenda::Appuntamenti) {
        s.luogo = luogo_;
        s.persona = persona_;
    }
    // The filter of the kind the confirm button names: the one the events dialog set.
    s.filtro = agenda_.filtro(s.tipo);
    return s;
}

// Tells Anteprint_Click whether to print or to open. The box is tested for null before its
// visibility is asked, since the viewer may have no box for the current page.
bool ModoAnteprima::pagina_piena() const {
    const QPlainTextEdit* box = visore->editor1(visore->pagina_idx);
    return attiva() && box && box->isVisibleTo(visore) && !visore->testo(visore->pagina_idx).isEmpty();
}

// An empty page makes pagina_piena false, so the next Anteprint_Click composes again instead of
// printing.
void ModoAnteprima::svuota_pagina() { visore->scrivi_pagina(visore->pagina_idx, QString()); }

// Brings the bar, the panel's rows and the confirm caption to one kind together. It composes
// nothing: callers follow it with OkSel_Click(0), which reads the kind back from the caption.
void ModoAnteprima::imposta_tipo(ModoAgenda tipo) {
    const bool appuntamenti = tipo == ModoAgenda::Appuntamenti;
    PrtSel[3]->setText(appuntamenti ? kAppuntamenti : kScadenze);
    PrtSel[1]->setEnabled(appuntamenti);
    PrtSel[2]->setEnabled(appuntamenti);
    // The place and person rows stand for the appointments, even with nothing chosen.
    for (QLabel* label : {LocPan, LocSeltd, PersPan, PerSeltd}) label->setVisible(appuntamenti);
    OkSel[0]->setText(appuntamenti ? kConfermaAppuntamenti : kConfermaScadenze);
    EveSeltd->setText(nome_filtro(agenda_.filtro(tipo)));
}

void ModoAnteprima::Anteprint_Click() {
    nascondi_suggerimenti();
    if (agenda_.ipertestgr) agenda_.ipertestgr->hide();
    // The same command has two meanings: a page with text is printed and the preview stays as it
    // is; otherwise the preview is opened, or composed afresh if it was open with an empty page.
    if (pagina_piena()) {
        stampa();
        return;
    }
    svuota_pagina();
    // The entry panel of the list's mode closes as its Esci does.
    if (agenda_.registra()->isVisibleTo(argpanel_)) agenda_.registra()->Ok_Click(Registra::kEsci);
    if (agenda_.incontro()->isVisibleTo(argpanel_)) agenda_.incontro()->OkTime_Click(meeting::kEsci);
    for (QPushButton* button : agenda_.GrdCom) button->hide();
    agenda_.Grid1->hide();
    agenda_.Note->hide();
    agenda_.Pan_Open_cmd->hide();
    // The selection panel takes the whole right column: the picture panel gives it its place, with
    // the calculator and the guide clip.
    if (agenda_.clipBox()->isVisible()) pctVideo_Click(&agenda_);
    agenda_.hideCalculator();
    agenda_.pannelloImmagine()->hide();
    for (const char* key : {"calcola", "guida"})
        agenda_.toolbarButton(QString::fromUtf8(key))->setEnabled(false);
    for (const char* item : {"calcola", "MHelpVid"})
        if (QAction* action = agenda_.menuItem(QString::fromUtf8(item))) action->setEnabled(false);
    agenda_.argpanel->show();
    PanStmp->show();
    visore->show();
    visore->raise();
    // The preview starts with the kind the list was showing. This must come before OkSel_Click(0)
    // below, or the kind of an earlier preview would be composed.
    imposta_tipo(agenda_.modo());
    for (const char* item : {"OpenApp", "OpenSca", "OpeNew", "OpeMod"})
        if (QAction* action = agenda_.menuItem(QString::fromUtf8(item))) action->setEnabled(false);
    agenda_.Form_Resize();
    OkSel_Click(0);
}

void ModoAnteprima::PrtSel_Click(int index) {
    nascondi_suggerimenti();
    // The page is emptied before any choice is made, so even a dismissed dialog leaves it blank
    // until the selection is confirmed.
    svuota_pagina();
    switch (index) {
        case 0:
        case 1:
        case 2: {
            // The cast relies on the first three button numbers being the values of Periodo::Modo:
            // 0 the period, 1 the place, 2 the person.
            const auto modo = Periodo::Modo(index);
            QStringList voci;
            try {
                // The names are read before the dialog is made, so a failed read opens none. The
                // period needs no names and leaves voci empty.
                if (modo == Periodo::kLuogo) voci = luoghi_appuntamenti(tabelle().db_ageapp);
                if (modo == Periodo::kPersona) voci = persone_appuntamenti(tabelle().db_ageapp);
            } catch (const dbase::DbError& error) {
                agenda_.segnala_errore(QStringLiteral("L'elenco non può essere letto."), error.message());
                return;
            }
            // exec() runs an event loop, in which the window, and this object with it, can be
            // destroyed. The guarded pointers turn null then and are tested before any member is
            // used again.
            const QPointer<Agenda> agenda(&agenda_);
            QPointer<Periodo> dialog =
                new Periodo(modo, agenda_.giorno(), tipo() == ModoAgenda::Scadenze, voci, &agenda_);
            dialog->exec();
            // Closed by its close box: the selection stays as it was.
            if (!agenda || !dialog) return;
            const bool confermato = dialog->confermato();
            if (confermato && modo == Periodo::kPeriodo) {
                // The dialog's values are copied while it exists; it is deleted below, before the
                // pages are composed.
                periodo_ = dialog->periodo();
                DaLab->setText(data_media(periodo_->dal));
                ALab->setText(data_media(periodo_->al));
                for (QLabel* label : {DaLab, Dashdat, ALab}) label->show();
                OggiLab->hide();
            } else if (confermato) {
                // The row is filled but the pages are not composed yet, so a place and a person
                // can be chosen one after the other for a single query.
                imposta_nome(modo, dialog->voce());
            }
            delete dialog;
            // A place or a person is confirmed with the confirm button.
            if (modo == Periodo::kPeriodo) OkSel_Click(0);
            break;
        }
        case 3:
            // The kind is flipped first, as OkSel_Click takes it from the confirm caption.
            imposta_tipo(tipo() == ModoAgenda::Appuntamenti ? ModoAgenda::Scadenze
                                                            : ModoAgenda::Appuntamenti);
            OkSel_Click(0);
            break;
        case 4: {
            const ModoAgenda kind = tipo();
            // The kind is fixed at the click, so the callback updates the filter that was opened
            // even if the caption has changed since. It composes only if the preview is still open
            // when it runs.
            agenda_.apri_eventi(kind, [this, kind] {
                EveSeltd->setText(nome_filtro(agenda_.filtro(kind)));
                if (attiva()) OkSel_Click(0);
            });
            break;
        }
        default:
            break;
    }
}

void ModoAnteprima::intestazione(const SelezioneAgenda& s) {
    const QDate oggi = Clock::today();
    const IntestazioneAgenda h = s.tipo == ModoAgenda::Scadenze ? header_vid(s, oggi) : header_vidap(s, oggi);
    visore->Prt_data()->setText(h.data);
    visore->Prt_Titolo()->setText(h.titolo);
    visore->Prt_test1()->setText(h.periodo);
    visore->Prt_test3()->setText(h.colonne);
    // The labels take the size of their new texts before Form_Resize arranges them. Prt_test3 is
    // left out, as disponi gives it the heading's width.
    for (QLabel* label : {visore->Prt_data(), visore->Prt_Titolo(), visore->Prt_test1()}) label->adjustSize();
    visore->Form_Resize();
}

void ModoAnteprima::OkSel_Click(int index) {
    nascondi_suggerimenti();
    if (index == 1) {
        // Leaving undoes what Anteprint_Click did: the list, the notes and the tools return, the
        // viewer and its panel go.
        for (QPushButton* button : agenda_.GrdCom) button->show();
        agenda_.Grid1->show();
        agenda_.Note->show();
        agenda_.Pan_Open_cmd->show();
        agenda_.pannelloImmagine()->show();
        for (const char* key : {"calcola", "guida"})
            agenda_.toolbarButton(QString::fromUtf8(key))->setEnabled(true);
        for (const char* item : {"calcola", "MHelpVid"})
            if (QAction* action = agenda_.menuItem(QString::fromUtf8(item))) action->setEnabled(true);
        OggiLab->show();
        // The period lasts until the preview is left; the place, the person and the filters stay.
        periodo_.reset();
        for (QLabel* label : {DaLab, Dashdat, ALab}) label->hide();
        PanStmp->hide();
        visore->hide();
        comando_stampa(false);
        for (const char* item : {"OpenApp", "OpeNew", "OpeMod"})
            if (QAction* action = agenda_.menuItem(QString::fromUtf8(item))) action->setEnabled(true);
        // The list restarts from its first row, whatever row was current when the preview was
        // opened.
        agenda_.riga_cur = 0;
        agenda_.SetGriglie();
        // The entry panels' memo buttons make the notes box writable; beside the list it is for
        // reading.
        agenda_.Note->setReadOnly(true);
        agenda_.Form_Resize();
        return;
    }
    // One snapshot serves the heading, the query, the pages and later the print, so the four agree
    // even if a choice changes while events run during the composing.
    const SelezioneAgenda s = selezione();
    // The heading is set before the query, so it already describes the selection when a message
    // says that nothing was found.
    intestazione(s);
    std::shared_ptr<dbase::Dynaset> trovati;
    try {
        trovati = seleziona(connessione(s.tipo), s);
    } catch (const dbase::DbError& error) {
        agenda_.segnala_errore(QStringLiteral("La selezione non può essere letta."), error.message());
        return;
    }
    if (trovati->recordCount() == 0) {
        effetto_sonoro(QStringLiteral("Pausa"));
        msgBox(selezione_vuota(s.tipo), msg::Exclamation, QStringLiteral(" Cambiare la selezione"));
        return;
    }
    // Empty when prosegui stopped the composing, unlike a vector that holds pages.
    std::optional<std::vector<QString>> pagine;
    {
        // The inner block ends lavoro before the pages are shown, and on the error return too.
        const Agenda::Lavoro lavoro(agenda_);
        puntatore_attesa();
        try {
            const Prosegui prosegui = agenda_.prosegui();
            // The height is the one given to the viewer's page box, so a composed page has the
            // number of lines the box can show.
            const int righe = righe_per_pagina(kAltezzaPagina);
            pagine = s.tipo == ModoAgenda::Scadenze ? schedavid(trovati, righe, prosegui)
                                                    : schedapvid(trovati, righe, prosegui);
        } catch (const dbase::DbError& error) {
            // The normal pointer comes back before the message, which waits for an answer.
            puntatore_normale();
            agenda_.segnala_errore(QStringLiteral("Le pagine non possono essere composte."), error.message());
            return;
        }
        puntatore_normale();
    }
    // Stopped by the window's closing.
    if (!pagine || agenda_.in_chiusura()) return;
    mostra_pagine(*visore, *pagine);
    // Showing the pages can load new boxes, which still have the default colours.
    colora_pagine();
    // The result and its selection are replaced together, after the pages are shown: stampa picks
    // its routine from stampata_.tipo, which must describe the records in selezionati_. A stopped
    // or failed composing leaves the earlier pair whole.
    selezionati_ = std::move(trovati);
    stampata_ = s;
    comando_stampa(true);
}

void ModoAnteprima::sfoglia_Click(int index) {
    nascondi_suggerimenti();
    // Index 0 goes back a page and any other number goes forward.
    if (index == 0)
        visore->indietro();
    else
        visore->avanti();
}

// Switches the toolbar button and the menu item between opening the preview and printing, in step
// with the two meanings of Anteprint_Click. Either may be absent and is then passed over.
void ModoAnteprima::comando_stampa(bool stampa) {
    if (QAction* button = agenda_.toolbarButton(QStringLiteral("anteprima"))) {
        button->setIcon(agenda_.style()->standardIcon(stampa ? QStyle::SP_DialogSaveButton
                                                             : QStyle::SP_FileDialogContentsView));
        button->setToolTip(stampa ? QStringLiteral("Stampa Agenda") : QStringLiteral("Agenda in Anteprima"));
        button->setText(button->toolTip());
    }
    if (QAction* item = agenda_.menuItem(QStringLiteral("Anteprint")))
        item->setText(stampa ? QStringLiteral("&Stampa Agenda") : QStringLiteral("&Agenda in Anteprima"));
}

void ModoAnteprima::stampa() {
    // Nothing has been composed yet, so there is nothing to print.
    if (!selezionati_) return;
    const Agenda::Lavoro lavoro(agenda_);
    try {
        const Prosegui prosegui = agenda_.prosegui();
        // The kind comes from stampata_, not from tipo(): the caption may have changed since the
        // records were selected.
        if (stampata_.tipo == ModoAgenda::Scadenze)
            schedaprt(selezionati_, stampata_, prosegui);
        else
            schedapprt(selezionati_, stampata_, prosegui);
    } catch (const dbase::DbError& error) {
        puntatore_normale();
        agenda_.segnala_errore(QStringLiteral("La stampa non è stata completata."), error.message());
    }
    puntatore_normale();
}

void ModoAnteprima::colora_pagine() {
    // Handles the boxes loaded so far. The "colorata" property marks those already done, so
    // repeated calls, at each page shown, change just the new ones.
    for (int i = 0; i < visore->pagine_caricate(); ++i) {
        QPlainTextEdit* box = visore->editor1(i);
        if (!box || box->property("colorata").toBool()) continue;
        QPalette colours = box->palette();
        colours.setColor(QPalette::Base, kSfondoPagina);
        colours.setColor(QPalette::Text, kTestoPagina);
        box->setPalette(colours);
        box->setProperty("colorata", true);
        box->setMouseTracking(true);
        // The text box receives the mouse through its viewport, so the filter must sit there to
        // see moves over a page.
        box->viewport()->installEventFilter(this);
    }
}

QString ModoAnteprima::tip_prtsel(int index) const {
    static const QString testi[] = {
        QStringLiteral(" Periodo Da...  A... "), QStringLiteral(" Luogo dell'Incontro "),
        QStringLiteral(" Persona da Incontrare "), QStringLiteral(" Scadenze/Appuntamenti ")};
    // The table holds the tips of buttons 0 to 3. Index 4 falls through to the filter's name,
    // which is looked up at each call because the filter and the kind can change.
    if (index >= 0 && index < 4) return testi[index];
    // The events button names the filter of the kind the confirm button names.
    return nome_filtro(agenda_.filtro(tipo()));
}

void ModoAnteprima::nascondi_suggerimenti() {
    ipertesel->hide();
    ipertestok->hide();
    visore->ipertesto()->hide();
}

// Shows the hint of the button under the mouse and hides the hints elsewhere. It returns false for
// these events, so the buttons and pages still receive them; other events go to QObject.
bool ModoAnteprima::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Enter || type == QEvent::MouseMove) {
        for (int i = 0; i < 5; ++i)
            if (watched == PrtSel[size_t(i)]) {
                mostra_suggerimento(ipertesel, PrtSel[size_t(i)], tip_prtsel(i));
                return false;
            }
        static const QString ok[] = {QStringLiteral(" Conferma la Selezione "), QStringLiteral(" Esci ")};
        for (int i = 0; i < 2; ++i)
            if (watched == OkSel[size_t(i)]) {
                mostra_suggerimento(ipertestok, OkSel[size_t(i)], ok[i]);
                return false;
            }
        // A page box or the panel (not a move its buttons leave to it): neither hint.
        if (!sopra_pulsanti(watched, event, {OkSel[0], OkSel[1]})) nascondi_suggerimenti();
        return false;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace vestaro
