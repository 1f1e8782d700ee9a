#pragma once

#include <QDate>
#include <QMdiSubWindow>
#include <QPointer>
#include <QString>
#include <array>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QToolButton;

class QChartView;

namespace vestaro {

class DatePanel;
class SelettoreTitolare;
class prtbook1;

// --- The chart's points, without the window -----------------------------------------------------------

// A group of the chart query: a chapter or an item (empty when the entries have none) and its sum.
struct GruppoGrafico {
    QString nome;
    double somma = 0;
};

// A point of the chart: its value, its label (the share of the total, "Percent") and its legend
// text (the name, " Lit." and the sum as Str writes it).
struct PuntoGrafico {
    double valore = 0;
    QString etichetta;
    QString legenda;
};

struct PuntiGrafico {
    double totale = 0;                // the sum of every group with a name: the labels' denominator
    std::vector<PuntoGrafico> punti;  // as many as the chart has points
};

// The points of the groups, largest first as the query gives them: the 19 first groups with a name
// take a point each, the others are pooled into the 20th, "Altro". One group alone gives two
// points, the second empty; no group with a name gives none.
PuntiGrafico punti_grafico(const std::vector<GruppoGrafico>& gruppi);

// What a chart shows.
struct RichiestaGrafico {
    bool voci = false;   // by item, else by chapter
    bool spese = false;  // expenses, else income
    bool consolidato = false;
    double tit = 0;
    QDate dadata;
    QDate adata;
    bool consuntivo = false;  // "Consuntivo" ticked: settled entries
    bool preventivo = false;  // "Preventivo" ticked: pending entries
};
// The sums per chapter or item of one side, largest first. Entries marked "X" are left out, as the
// trial balance leaves them out, so that the chart and the report agree.
QString query_grafico(const RichiestaGrafico& richiesta);
// The prefix followed by " Incassi da CAPITOLI", " Spese da CAPITOLI", " Incassi da VOCI" or
// " Spese da VOCI".
QString titolo_grafico(const QString& prefisso, bool voci, bool spese);

// Where the share label of a pie slice lies, in the chart's coordinates, as the chart draws a label
// outside its slice: an arm of `braccio` pixels goes out from the rim at the slice's middle angle
// (degrees clockwise from the top), and the text sits on a line that runs from the arm's end to the
// right (to the left in the left half of the pie).
QRectF posto_etichetta(const QPointF& centro, qreal raggio, qreal braccio, qreal angolo, const QSizeF& testo);

// --- The window ------------------------------------------------------------------------------------

// The balance chart ("BILANCIO in GRAFICO"): how income or expenses divide among chapters (a pie) or
// items (bars), for the trial balance's period.
class graph2 : public QMdiSubWindow {
    Q_OBJECT

public:
    explicit graph2(QWidget* apertore, QWidget* area = nullptr);
    ~graph2() override;

    void Load();
    void OpenTIT();
    void chktit();

    // --- Handlers ---------------------------------------------------------------------------------
    // The buttons: 0 chart kind, 1 income or expenses, 2 print, 3 close.
    void quay_Click(int indice);
    void Titolare_Click();
    void Titolare_Invio(bool vuoto);
    // The check boxes "Consuntivo" and "Preventivo" and their menu items.
    void Avv_Click();
    void Prev_Click();
    void periodo_cambiato();

    // --- Controls and state, for the tests --------------------------------------------------------
    QChartView* Graph1 = nullptr;
    QFrame* SSPanel1 = nullptr;
    QCheckBox* Avv = nullptr;
    QCheckBox* Prev = nullptr;
    QComboBox* Titolare = nullptr;
    DatePanel* pnl_dadata = nullptr;
    DatePanel* pnl_adata = nullptr;
    std::array<QToolButton*, 4> quay{};
    QLabel* ipertesto = nullptr;
    QAction* MSpe = nullptr;
    QAction* MInc = nullptr;
    QAction* MCons = nullptr;
    QAction* MPrev = nullptr;
    QAction* MCap_graph = nullptr;
    QAction* MVox_graph = nullptr;
    QAction* MGraph = nullptr;

    int grafico_voci() const { return grafico_voci_; }
    int grafico_spese() const { return grafico_spese_; }
    const QString& segno_grafico() const { return segno_grafico_; }
    const PuntiGrafico& punti() const { return punti_; }
    QString titolo() const;
    const std::array<QString, 4>& testi_ipertesto() const { return testi_ipertesto_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void createMenus();
    void layOut();
    // Hides the chart and draws it again, by chapter or by item.
    void ridisegna();
    void cap_graph();
    void vox_graph();
    void costruisci(bool voci);
    void disegna();
    // Legend, share labels and amount ticks sized to the chart's room, so that twenty points fit.
    void adatta_al_riquadro();
    // Labels only the slices whose label finds room: the largest first, none over another or beyond
    // the chart (the legend names every slice).
    void etichette_torta();
    void tipo_grafico();
    void lato_grafico();
    void stampa_grafico();
    void immagine(QToolButton* pulsante, const QString& file);

    QPointer<QWidget> apertore_;
    SelettoreTitolare* selettore_ = nullptr;
    int grafico_voci_ = 0;
    int grafico_spese_ = 0;
    QString segno_grafico_ = QStringLiteral("A");
    PuntiGrafico punti_;
    std::array<QString, 4> testi_ipertesto_;
    bool chiuso_ = false;
};

// Opens the chart from the trial balance over its period (testata1 to testata3), the trial balance
// hiding while it lives.
graph2* apri_graph2(prtbook1& bilancino);

}  // namespace vestaro
