#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <memory>
#include <optional>

#include "agenda/Periodo.h"
#include "agenda/selezione_agenda.h"
#include "platform/dbase/dynaset.h"

class QFrame;
class QLabel;
class QPushButton;
class QRect;
class QWidget;

namespace vestaro {

class Agenda;
class visore_pagine;

// The agenda window's preview mode: in the list's place, the pages of a selection of deadlines or
// appointments (by day or period, place, person and events filter) with their heading, the bar of
// selection buttons, the panel that tells what is selected, and the print of what the pages show.
// The selection's records are a result of the preview's own, held by the pages and the printout
// that read them.
class ModoAnteprima : public QObject {
    Q_OBJECT

public:
    ModoAnteprima(Agenda& agenda, QWidget* argpanel);
    ~ModoAnteprima() override;

    // The heading Pan_titoli, the page boxes Anteprima and the bar AntePan with the page buttons.
    visore_pagine* visore = nullptr;
    QFrame* AntePan = nullptr;
    std::array<QPushButton*, 5> PrtSel{};
    QFrame* PanStmp = nullptr;
    QLabel* OggiLab = nullptr;
    QLabel* DaLab = nullptr;
    QLabel* Dashdat = nullptr;
    QLabel* ALab = nullptr;
    QLabel* LocPan = nullptr;
    QLabel* LocSeltd = nullptr;
    QLabel* PersPan = nullptr;
    QLabel* PerSeltd = nullptr;
    QLabel* EvePan = nullptr;
    QLabel* EveSeltd = nullptr;
    std::array<QPushButton*, 2> OkSel{};
    QLabel* ipertesel = nullptr;
    QLabel* ipertestok = nullptr;

    // The preview is shown in the list's place.
    bool attiva() const;
    // The kind the confirm button names.
    ModoAgenda tipo() const;
    // The selection as the panel shows it, for the agenda's selected day.
    SelezioneAgenda selezione() const;
    // The page shown holds text: the preview command prints.
    bool pagina_piena() const;
    // The records the pages show; null before a selection found some.
    const std::shared_ptr<dbase::Dynaset>& selezionati() const { return selezionati_; }

    // The preview command: prints what the pages show, or enters the preview mode.
    void Anteprint_Click();
    // The selection buttons: 0 period, 1 place, 2 person, 3 kind, 4 events filter.
    void PrtSel_Click(int index);
    // 0 confirms the selection (builds the pages), 1 leaves the preview.
    void OkSel_Click(int index);
    // The page buttons: 0 back, 1 forward.
    void sfoglia_Click(int index);

    // Lays the preview out over the list's place (the grid, its header and open panel) and the right
    // column's (the picture panel and the notes box).
    void disponi(const QRect& elenco, const QRect& colonna);
    // The place and the person chosen: the appointments' conditions, shown in the panel.
    const QString& luogo() const { return luogo_; }
    const QString& persona() const { return persona_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createBar();
    void createPanel();
    void imposta_nome(agenda::Periodo::Modo modo, const QString& nome);
    void mostra_nome(QLabel* label, const QString& nome);
    void imposta_tipo(ModoAgenda tipo);
    void svuota_pagina();
    void intestazione(const SelezioneAgenda& s);
    void comando_stampa(bool stampa);
    void stampa();
    void colora_pagine();
    void nascondi_suggerimenti();
    QString tip_prtsel(int index) const;

    Agenda& agenda_;
    QWidget* argpanel_;
    std::optional<PeriodoAgenda> periodo_;  // the period in force, until the preview is left
    QString luogo_;                         // the place chosen, for the window's life
    QString persona_;                       // the person chosen
    std::shared_ptr<dbase::Dynaset> selezionati_;
    SelezioneAgenda stampata_;  // the selection the pages show
};

}  // namespace vestaro
