#include "ledger/graph2.h"

#include <QAction>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QLegendMarker>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QtMath>
#include <algorithm>
#include <cmath>

#include "app/areas.h"
#include "app/date_picker.h"
#include "app/errori.h"
#include "app/families/aiuto_contestuale.h"
#include "app/families/chiudi_finestre.h"
#include "app/families/menu_report.h"
#include "app/families/pannello_periodo.h"
#include "app/families/visore_pagine.h"
#include "app/passo_lungo.h"
#include "app/shared_state.h"
#include "app/sound_effects.h"
#include "app/stampa.h"
#include "app/suggerimento.h"
#include "app/table_handles.h"
#include "data/ledger_records.h"
#include "ledger/controlli_report.h"
#include "ledger/prtbook1.h"
#include "ledger/registrazioni_report.h"
#include "platform/dbase/db_error.h"
#include "platform/dbase/dynaset.h"
#include "platform/runtime/basic.h"
#include "platform/ui/messages.h"

namespace vestaro {

namespace {

constexpr int kPuntiMassimi = 20;
constexpr int kTwipsPerPixel = 15;

QString quota(double valore, double totale) {
    if (totale == 0) return {};
    try {
        return basic::Format(valore / totale, QStringLiteral("Percent"));
    } catch (const basic::BasicError&) {
        // A share the format cannot write (beyond any number) shows no percentage.
        return {};
    }
}

QString legenda(const QString& nome, double somma) {
    try {
        return nome + QStringLiteral(" Lit.") + basic::Str(somma);
    } catch (const basic::BasicError&) {
        // A sum Str cannot write leaves the legend its name alone.
        return nome;
    }
}

}  // namespace

QRectF posto_etichetta(const QPointF& centro, qreal raggio, qreal braccio, qreal angolo,
                       const QSizeF& testo) {
    angolo = std::fmod(angolo, 360.0);
    if (angolo < 0) angolo += 360.0;
    // The chart keeps an arm from pointing straight down.
    if (angolo > 170 && angolo < 180) angolo = 170;
    if (angolo > 180 && angolo < 190) angolo = 190;
    const qreal radianti = qDegreesToRadians(angolo);
    const QPointF direzione(std::sin(radianti), -std::cos(radianti));
    const QPointF fine = centro + direzione * (raggio + braccio);
    const qreal sinistra = angolo < 180 ? fine.x() : fine.x() - testo.width();
    return {QPointF(sinistra, fine.y() - testo.height()), testo};
}

PuntiGrafico punti_grafico(const std::vector<GruppoGrafico>& gruppi) {
    PuntiGrafico risultato;
    int conteggio = 0;
    double altro = 0;
    for (const GruppoGrafico& g : gruppi) {
        if (g.nome.isEmpty()) continue;
        risultato.totale += g.somma;
        if (conteggio < kPuntiMassimi - 1) {
            ++conteggio;
        } else {
            conteggio = kPuntiMassimi;
            altro += g.somma;
        }
    }
    if (conteggio == 0) return risultato;
    risultato.punti.resize(size_t(conteggio == 1 ? 2 : conteggio));
    size_t k = 0;
    for (const GruppoGrafico& g : gruppi) {
        if (g.nome.isEmpty()) continue;
        if (k == kPuntiMassimi - 1) {
            risultato.punti[k] = {altro, quota(altro, risultato.totale),
                                  legenda(QStringLiteral("Altro"), altro)};
            break;
        }
        risultato.punti[k] = {g.somma, quota(g.somma, risultato.totale), legenda(g.nome, g.somma)};
        ++k;
    }
    return risultato;
}

QString query_grafico(const RichiestaGrafico& r) {
    const QString gruppo = r.voci ? QStringLiteral("voce") : QStringLiteral("capitolo");
    QString sql = QStringLiteral("select ") + gruppo +
                  QStringLiteral(", sum([importo]) as somma from homebil where ") +
                  criterio_titolare(r.consolidato, r.tit) + criterio_periodo(r.dadata, r.adata);
    if (r.consuntivo && !r.preventivo) sql += QStringLiteral(" and fatto = '1'");
    if (r.preventivo && !r.consuntivo) sql += QStringLiteral(" and fatto = '0'");
    sql += QStringLiteral(" and daravere = '") + (r.spese ? QLatin1Char('D') : QLatin1Char('A')) +
           QStringLiteral("' and ") + data::kVisibleEntries;
    return sql + QStringLiteral(" group by ") + gruppo + QStringLiteral(" order by sum([importo]) desc");
}

QString titolo_grafico(const QString& prefisso, bool voci, bool spese) {
    return prefisso + (spese ? QStringLiteral(" Spese da ") : QStringLiteral(" Incassi da ")) +
           (voci ? QStringLiteral("VOCI") : QStringLiteral("CAPITOLI"));
}

// ---------------------------------------------------------------------------------------------
// The window

graph2::graph2(QWidget* apertore, QWidget* area) : QMdiSubWindow(area), apertore_(apertore) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("graph2"));
    setWindowTitle(QStringLiteral("BILANCIO in GRAFICO"));
    layOut();
    createMenus();
    if (apertore) apertore->installEventFilter(this);
}

graph2::~graph2() {
    // It filters the holder combo's events: gone before the widgets are destroyed.
    delete selettore_;
}

void graph2::layOut() {
    auto* body = new QMainWindow;
    body->setObjectName(QStringLiteral("body"));
    auto* centro = new QWidget(body);
    auto* colonna = new QVBoxLayout(centro);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->setSpacing(0);

    Graph1 = new QChartView(centro);
    Graph1->setObjectName(QStringLiteral("Graph1"));
    Graph1->setRenderHint(QPainter::Antialiasing);
    Graph1->chart()->legend()->setAlignment(Qt::AlignRight);
    Graph1->chart()->setLocalizeNumbers(true);
    Graph1->chart()->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    Graph1->setMouseTracking(true);
    Graph1->viewport()->installEventFilter(this);
    // The labels that find room change with the pie's size.
    connect(Graph1->chart(), &QChart::plotAreaChanged, this, &graph2::etichette_torta);
    // Twenty points and their legend need more height than a 640x480 window leaves: the chart
    // scrolls rather than losing the entries that do not fit.
    auto* scorri = new QScrollArea(centro);
    scorri->setObjectName(QStringLiteral("scorri_grafico"));
    scorri->setFrameShape(QFrame::NoFrame);
    scorri->setWidgetResizable(true);
    scorri->setWidget(Graph1);
    Graph1->hide();
    colonna->addWidget(scorri, 1);
    colonna->addStretch(0);

    SSPanel1 = new QFrame(centro);
    SSPanel1->setObjectName(QStringLiteral("SSPanel1"));
    SSPanel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    SSPanel1->setMouseTracking(true);
    SSPanel1->installEventFilter(this);
    // In rows as the width allows: at 640 pixels the controls and buttons need two.
    auto* riga = new RigheControlli(SSPanel1);
    riga->setContentsMargins(6, 4, 6, 4);
    for (int i = 0; i < 4; ++i) {
        auto* pulsante = new QToolButton(SSPanel1);
        pulsante->setObjectName(QStringLiteral("quay"));
        pulsante->setProperty("indice", i);
        pulsante->setIconSize(QSize(32, 32));
        pulsante->setMouseTracking(true);
        pulsante->installEventFilter(this);
        connect(pulsante, &QToolButton::clicked, this, [this, i] { quay_Click(i); });
        quay[size_t(i)] = pulsante;
    }
    quay[2]->setText(QStringLiteral("Stampa"));
    quay[3]->setText(QStringLiteral("Esci"));
    riga->addWidget(quay[0]);
    Avv = new QCheckBox(QStringLiteral("Consuntivo"), SSPanel1);
    Avv->setObjectName(QStringLiteral("Avv"));
    connect(Avv, &QCheckBox::clicked, this, &graph2::Avv_Click);
    Prev = new QCheckBox(QStringLiteral("Preventivo"), SSPanel1);
    Prev->setObjectName(QStringLiteral("Prev"));
    connect(Prev, &QCheckBox::clicked, this, &graph2::Prev_Click);
    riga->addWidget(Avv);
    riga->addWidget(Prev);
    riga->addWidget(new QLabel(QStringLiteral("Titolare"), SSPanel1));
    Titolare = new QComboBox(SSPanel1);
    Titolare->setObjectName(QStringLiteral("Titolare"));
    Titolare->setMinimumContentsLength(16);
    selettore_ = new SelettoreTitolare(Titolare, this);
    connect(Titolare, &QComboBox::activated, this, &graph2::Titolare_Click);
    connect(selettore_, &SelettoreTitolare::invio, this, &graph2::Titolare_Invio);
    riga->addWidget(Titolare);
    // The two dates stay together when the controls take two rows.
    const PannelloPeriodo periodo = crea_riga_periodo(SSPanel1, this);
    pnl_dadata = periodo.pnl_dadata;
    pnl_adata = periodo.pnl_adata;
    riga->addWidget(periodo.riga);
    connect(periodo.coppia, &DatePair::periodChanged, this, &graph2::periodo_cambiato);
    auto* cornice = new QFrame(SSPanel1);
    cornice->setFrameStyle(QFrame::Box | QFrame::Sunken);
    auto* destra = new QHBoxLayout(cornice);
    destra->setContentsMargins(4, 2, 4, 2);
    for (int i = 1; i < 4; ++i) destra->addWidget(quay[size_t(i)]);
    riga->addWidget(cornice);
    ipertesto = etichetta_suggerimento(QStringLiteral("ipertesto"), SSPanel1);
    colonna->addWidget(SSPanel1);

    body->setCentralWidget(centro);
    setWidget(body);
}

void graph2::createMenus() {
    auto* body = qobject_cast<QMainWindow*>(widget());
    QMenuBar* barra = body->menuBar();
    QMenu* menu = barra->addMenu(QStringLiteral("&Bilancio"));
    menu->setObjectName(QStringLiteral("MBil"));
    const auto voce = [this, menu](const char* nome, const QString& caption) {
        QAction* item = menu->addAction(caption);
        item->setObjectName(QString::fromUtf8(nome));
        return item;
    };
    // The check marks and enabled states are the design's and never change: "&Spese" and
    // "Grafico delle &Voci" switch back and forth.
    MSpe = voce("MSpe", QStringLiteral("&Spese"));
    MInc = voce("MInc", QStringLiteral("&Incassi"));
    MInc->setCheckable(true);
    MInc->setChecked(true);
    MInc->setEnabled(false);
    menu->addSeparator();
    MCons = voce("MCons", QStringLiteral("&Consuntivi"));
    MCons->setCheckable(true);
    MCons->setChecked(true);
    MPrev = voce("MPrev", QStringLiteral("&Preventivi"));
    menu->addSeparator();
    MCap_graph = voce("MCap_graph", QStringLiteral("Grafico dei &Capitoli"));
    MCap_graph->setCheckable(true);
    MCap_graph->setChecked(true);
    MCap_graph->setEnabled(false);
    MVox_graph = voce("MVox_graph", QStringLiteral("Grafico delle &Voci"));
    MGraph = voce("MGraph", QStringLiteral("Stampa del &Grafico"));
    menu->addSeparator();
    QAction* esci = voce("MRit", QStringLiteral("&Esci"));
    for (QAction* fisso : {MCons, MCap_graph})
        connect(fisso, &QAction::triggered, fisso, [fisso] { fisso->setChecked(true); });
    connect(MSpe, &QAction::triggered, this, [this] { quay_Click(1); });
    connect(MInc, &QAction::triggered, this, [this] { quay_Click(1); });
    connect(MCons, &QAction::triggered, this, &graph2::Avv_Click);
    connect(MPrev, &QAction::triggered, this, &graph2::Prev_Click);
    connect(MCap_graph, &QAction::triggered, this, [this] { quay_Click(0); });
    connect(MVox_graph, &QAction::triggered, this, [this] { quay_Click(0); });
    connect(MGraph, &QAction::triggered, this, [this] { quay_Click(2); });
    connect(esci, &QAction::triggered, this, [this] { chiudi_questa_finestra(this); });
    menu_comuni_report(barra, this, {kBilancio});
    installa_aiuto_contestuale(this);
}

void graph2::immagine(QToolButton* pulsante, const QString& file) {
    const QIcon icona(stato().dir_picture + QLatin1Char('/') + file);
    pulsante->setIcon(icona);
    if (icona.isNull()) pulsante->setText(file.section(QLatin1Char('.'), 0, 0));
}

void graph2::Load() {
    const SharedState& s = stato();
    testi_ipertesto_ = {QString(), QStringLiteral(" seleziona Spese "), QStringLiteral(" stampa il grafico "),
                        QStringLiteral(" chiude grafico ")};
    if (const auto dal = basic::dateValue(s.testata2)) pnl_dadata->setDate(*dal);
    if (const auto al = basic::dateValue(s.testata3)) pnl_adata->setDate(*al);
    Graph1->chart()->setTitle(s.testata1 + QStringLiteral(" Incassi da CAPITOLI"));
    grafico_voci_ = 0;
    grafico_spese_ = 0;
    segno_grafico_ = QStringLiteral("A");
    immagine(quay[0], QStringLiteral("bars.bmp"));
    immagine(quay[1], QStringLiteral("spese.bmp"));
    OpenTIT();
    cap_graph();
    raise();
}

void graph2::OpenTIT() { selettore_->OpenTIT(); }

void graph2::chktit() { selettore_->chktit(); }

QString graph2::titolo() const { return Graph1->chart()->title(); }

void graph2::ridisegna() {
    Graph1->hide();
    if (grafico_voci_ == 0)
        cap_graph();
    else
        vox_graph();
}

void graph2::cap_graph() { costruisci(false); }

void graph2::vox_graph() { costruisci(true); }

void graph2::costruisci(bool voci) {
    SharedState& s = stato();
    RichiestaGrafico r;
    r.voci = voci;
    r.spese = segno_grafico_ == QLatin1String("D");
    r.consolidato = s.consolidato == 1;
    r.tit = s.tit_corrente;
    r.dadata = pnl_dadata->date();
    r.adata = pnl_adata->date();
    r.consuntivo = Avv->isChecked();
    r.preventivo = Prev->isChecked();
    std::vector<GruppoGrafico> gruppi;
    try {
        auto rs = dbase::Dynaset::open(tabelle().db_homebil, query_grafico(r));
        for (; !rs->eof(); rs->moveNext())
            gruppi.push_back({rs->value(0).toString(), rs->value(1).toDouble()});
    } catch (const dbase::DbError& error) {
        // The chart is not redrawn, and the user is told why it still shows the request before.
        avvisa_errore(error);
        return;
    }
    PuntiGrafico punti = punti_grafico(gruppi);
    if (punti.punti.empty()) {
        effetto_sonoro(QStringLiteral("MsgInfo"));
        msgBox(QStringLiteral("Cambiare i parametri della richiesta per continuare "), msg::Information);
        Graph1->chart()->setTitle(voci ? QString::fromUtf8("Attenzione : il Bilancino di Verifica è vuoto!")
                                       : QString::fromUtf8("Il Grafico del Bilancino non è rappresentabile"));
        return;
    }
    Graph1->show();
    s.testata1 = s.consolidato == 1 ? QStringLiteral("Bilancio Familiare") : Titolare->currentText();
    Graph1->chart()->setTitle(titolo_grafico(s.testata1, voci, r.spese));
    punti_ = std::move(punti);
    disegna();
}

void graph2::disegna() {
    QChart* chart = Graph1->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* asse : chart->axes()) {
        chart->removeAxis(asse);
        delete asse;
    }
    const std::vector<PuntoGrafico>& punti = punti_.punti;
    if (grafico_voci_ == 0) {
        auto* serie = new QPieSeries;
        for (const PuntoGrafico& p : punti) {
            serie->append(p.etichetta, p.valore);
        }
        chart->addSeries(serie);
        const QList<QLegendMarker*> marcatori = chart->legend()->markers(serie);
        for (qsizetype i = 0; i < marcatori.size() && size_t(i) < punti.size(); ++i) {
            marcatori[i]->setLabel(punti[size_t(i)].legenda);
            marcatori[i]->setVisible(!punti[size_t(i)].legenda.isEmpty());
        }
        adatta_al_riquadro();
        etichette_torta();
        return;
    }
    // One bar a row, each point a set of its own so that the legend names it; the rows are
    // labelled with the shares, made distinct by trailing blanks where two shares are equal.
    auto* serie = new QHorizontalStackedBarSeries;
    QStringList righe;
    for (size_t k = 0; k < punti.size(); ++k) {
        auto* barra = new QBarSet(punti[k].legenda);
        for (size_t j = 0; j < punti.size(); ++j) *barra << (j == k ? punti[k].valore : 0.0);
        serie->append(barra);
        QString riga = punti[k].etichetta;
        while (righe.contains(riga)) riga += QLatin1Char(' ');
        righe << riga;
    }
    chart->addSeries(serie);
    // A value axis with a labelled range a row: a bar category axis cuts its labels to the rows'
    // height, and a share no longer reads.
    auto* categorie = new QCategoryAxis;
    categorie->setRange(-0.5, double(punti.size()) - 0.5);
    categorie->setStartValue(-0.5);
    for (qsizetype k = 0; k < righe.size(); ++k) categorie->append(righe[k], double(k) + 0.5);
    categorie->setLabelsPosition(QCategoryAxis::AxisLabelsPositionCenter);
    categorie->setGridLineVisible(false);
    categorie->setReverse(true);
    chart->addAxis(categorie, Qt::AlignLeft);
    serie->attachAxis(categorie);
    auto* valori = new QValueAxis;
    valori->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(valori, Qt::AlignBottom);
    serie->attachAxis(valori);
    const QList<QLegendMarker*> marcatori = chart->legend()->markers(serie);
    for (qsizetype i = 0; i < marcatori.size() && size_t(i) < punti.size(); ++i)
        marcatori[i]->setVisible(!punti[size_t(i)].legenda.isEmpty());
    adatta_al_riquadro();
}

void graph2::adatta_al_riquadro() {
    QChart* chart = Graph1->chart();
    const int punti = int(punti_.punti.size());
    // The bars: the title, then a row a point. The pie stays whole in the window's room, and its
    // legend scrolls when its entries need more.
    const int riga = QFontMetrics(chart->legend()->font()).height() + 8;
    Graph1->setMinimumHeight(punti == 0 || grafico_voci_ == 0 ? 0 : (punti + 4) * riga);
    // Amounts in lire take a dozen figures: as many ticks as their labels have room for.
    for (QAbstractAxis* asse : chart->axes(Qt::Horizontal))
        if (auto* valori = qobject_cast<QValueAxis*>(asse))
            valori->setTickCount(std::clamp(Graph1->viewport()->width() / 260, 2, 6));
}

void graph2::etichette_torta() {
    QChart* chart = Graph1->chart();
    auto* torta = qobject_cast<QPieSeries*>(chart->series().value(0));
    if (!torta) return;
    // The pie's geometry as the chart lays it out: centred in the plot area, its size a share of
    // the shorter side.
    const QRectF area = chart->plotArea();
    const qreal raggio = std::min(area.width(), area.height()) / 2 * torta->pieSize();
    const QRectF campo(QPointF(0, 0), chart->size());
    QList<QPieSlice*> fette = torta->slices();
    std::stable_sort(fette.begin(), fette.end(),
                     [](const QPieSlice* a, const QPieSlice* b) { return a->angleSpan() > b->angleSpan(); });
    std::vector<QRectF> occupati;
    for (QPieSlice* fetta : fette) {
        const QFontMetricsF fm(fetta->labelFont());
        // A pixel or two of room around each label, for the chart's own rounding.
        const QSizeF testo(fm.horizontalAdvance(fetta->label()) + 4, fm.height() + 2);
        const QRectF posto = posto_etichetta(area.center(), raggio, raggio * fetta->labelArmLengthFactor(),
                                             fetta->startAngle() + fetta->angleSpan() / 2, testo);
        bool libero = !fetta->label().isEmpty() && fetta->angleSpan() > 0 && campo.contains(posto);
        for (const QRectF& altro : occupati) libero = libero && !altro.intersects(posto);
        fetta->setLabelVisible(libero);
        if (libero) occupati.push_back(posto);
    }
}

void graph2::resizeEvent(QResizeEvent* event) {
    QMdiSubWindow::resizeEvent(event);
    adatta_al_riquadro();
}

void graph2::tipo_grafico() {
    Graph1->hide();
    if (grafico_voci_ == 1) {
        grafico_voci_ = 0;
        immagine(quay[0], QStringLiteral("bars.bmp"));
        cap_graph();
    } else {
        grafico_voci_ = 1;
        immagine(quay[0], QStringLiteral("torta.bmp"));
        vox_graph();
    }
}

void graph2::lato_grafico() {
    if (grafico_spese_ == 1) {
        grafico_spese_ = 0;
        testi_ipertesto_[1] = QStringLiteral(" seleziona Spese ");
        immagine(quay[1], QStringLiteral("spese.bmp"));
        segno_grafico_ = QStringLiteral("A");
    } else {
        grafico_spese_ = 1;
        testi_ipertesto_[1] = QStringLiteral(" seleziona Incassi ");
        immagine(quay[1], QStringLiteral("incassi.bmp"));
        segno_grafico_ = QStringLiteral("D");
    }
    ridisegna();
}

void graph2::stampa_grafico() {
    QChartView* vista = Graph1;
    const QSizeF dimensione = QSizeF(vista->size()) * kTwipsPerPixel;
    // In grey, framed: the printed chart does not count on a colour printer.
    stampa_immagine(
        dimensione,
        [vista](QPainter& painter, const QRectF& rect) {
            QImage colori(rect.size().toSize(), QImage::Format_RGB32);
            colori.fill(Qt::white);
            {
                QPainter pittore(&colori);
                pittore.setRenderHint(QPainter::Antialiasing);
                vista->render(&pittore, QRectF(QPointF(0, 0), QSizeF(colori.size())),
                              vista->viewport()->rect());
            }
            painter.drawImage(rect, colori.convertToFormat(QImage::Format_Grayscale8));
            painter.setPen(QPen(Qt::black, 2));
            painter.drawRect(rect.adjusted(1, 1, -1, -1));
        },
        QStringLiteral("Grafico del Bilancino"));
}

void graph2::quay_Click(int indice) {
    try {
        switch (indice) {
            case 0:
                tipo_grafico();
                break;
            case 1:
                lato_grafico();
                break;
            case 2:
                stampa_grafico();
                break;
            case 3:
                close();
                break;
            default:
                break;
        }
    } catch (const std::exception& error) {
        // A print or a redraw that failed: the chart stays as it was, and the user is told why.
        avvisa_errore(error);
    }
}

void graph2::Titolare_Click() {
    if (selettore_->scelta()) ridisegna();
}

void graph2::Titolare_Invio(bool vuoto) {
    if (!vuoto) return;
    stato().consolidato = 1;
    ridisegna();
}

void graph2::Avv_Click() { ridisegna(); }

void graph2::Prev_Click() { ridisegna(); }

void graph2::periodo_cambiato() { ridisegna(); }

void graph2::closeEvent(QCloseEvent* event) {
    if (!chiuso_) {
        chiuso_ = true;
        if (apertore_) apertore_->show();
    }
    QMdiSubWindow::closeEvent(event);
}

bool graph2::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type tipo = event->type();
    // The trial balance's unload, and the ledger window's before it, take the chart with them.
    if (tipo == QEvent::Close && watched != this && watched != widget() && apertore_) {
        const auto* bilancino = qobject_cast<FinestraReport*>(apertore_.data());
        if (watched == apertore_.data() || (bilancino && watched == bilancino->apertore())) close();
    }
    if (tipo == QEvent::Enter || tipo == QEvent::MouseMove) {
        if (auto* pulsante = qobject_cast<QToolButton*>(watched)) {
            const int i = pulsante->property("indice").toInt();
            mostra_suggerimento(ipertesto, pulsante, testi_ipertesto_[size_t(i)]);
        } else if (watched == Graph1->viewport() || watched == SSPanel1) {
            ipertesto->hide();
        }
    }
    return QMdiSubWindow::eventFilter(watched, event);
}

graph2* apri_graph2(prtbook1& bilancino) {
    auto* finestra = new graph2(&bilancino);
    if (QWidget* home = bilancino.apertore()) home->installEventFilter(finestra);
    mostra_finestra_report(finestra);
    bilancino.hide();
    finestra->Load();
    pausa_eventi();
    return finestra;
}

}  // namespace vestaro
