#include "statements/grafico_mensile.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/MainMDI.h"
#include "app/families/chiudi_finestre.h"
#include "app/families/visore_pagine.h"
#include "app/passo_lungo.h"
#include "app/shared_state.h"
#include "app/stampa.h"
#include "app/suggerimento.h"
#include "platform/runtime/clock.h"
#include "statements/comuni.h"
#include "statements/grafici.h"

namespace vestaro {

namespace {

constexpr int kTwipsPerPixel = 15;
const QString kSuggerimentoStampa = QStringLiteral(" stampa il grafico ");
const QString kSuggerimentoChiudi = QStringLiteral(" chiude grafico ");

QToolButton* freccia(QWidget* parent, const QString& name, Qt::ArrowType arrow) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setArrowType(arrow);
    button->setAutoRaise(true);
    return button;
}

}  // namespace

GraficoMensile::GraficoMensile(const QString& nome, const QString& menu, QWidget* apertore)
    : apertore_(apertore) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(nome);
    body_ = new QMainWindow;
    body_->setObjectName(QStringLiteral("body"));
    setWidget(body_);
    auto* centro = new QWidget(body_);
    body_->setCentralWidget(centro);

    chart_view_ = new QChartView(new QChart, centro);
    chart_view_->setRenderHint(QPainter::Antialiasing);
    chart_view_->setMouseTracking(true);
    chart_view_->installEventFilter(this);

    SSPanel1 = new QFrame(centro);
    SSPanel1->setObjectName(QStringLiteral("SSPanel1"));
    SSPanel1->setFrameShape(QFrame::Panel);
    SSPanel1->setFrameShadow(QFrame::Raised);
    // The chart over the window's whole width, down to the bottom panel, whatever the window's size.
    auto* colonna = new QVBoxLayout(centro);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->setSpacing(0);
    colonna->addWidget(chart_view_, 1);
    colonna->addWidget(SSPanel1);
    // The boxes with their buttons, print and close in rows as many as the width needs: at 640x480
    // they do not fit in one.
    auto* righe = new RigheControlli(SSPanel1);
    righe->setContentsMargins(4, 2, 4, 2);
    const auto gruppo = [this, righe](const QString& nome, const QString& caption, QLineEdit*& box,
                                      int larghezza, QToolButton*& su, QToolButton*& giu) {
        auto* riga = new QWidget(SSPanel1);
        riga->setObjectName(nome);
        auto* fila = new QHBoxLayout(riga);
        fila->setContentsMargins(0, 0, 0, 0);
        fila->addWidget(new QLabel(caption, riga));
        box = new QLineEdit(riga);
        box->setFixedWidth(larghezza);
        fila->addWidget(box);
        su = freccia(riga, nome + QStringLiteral("_up"), Qt::UpArrow);
        giu = freccia(riga, nome + QStringLiteral("_down"), Qt::DownArrow);
        fila->addWidget(su);
        fila->addWidget(giu);
        righe->addWidget(riga);
    };
    gruppo(QStringLiteral("month"), QStringLiteral("Mese di inizio"), dag_month, 40, month_up, month_down);
    dag_month->setObjectName(QStringLiteral("dag_month"));
    gruppo(QStringLiteral("year"), QStringLiteral("Anno"), dag_year, 60, year_up, year_down);
    dag_year->setObjectName(QStringLiteral("dag_year"));
    quay0 = new QPushButton(QStringLiteral("Stampa"), SSPanel1);
    quay0->setObjectName(QStringLiteral("quay0"));
    quay1 = new QPushButton(QStringLiteral("Esci"), SSPanel1);
    quay1->setObjectName(QStringLiteral("quay1"));
    for (QPushButton* button : {quay0, quay1}) {
        button->setMouseTracking(true);
        button->installEventFilter(this);
        righe->addWidget(button);
    }
    ipertesto = etichetta_suggerimento(QStringLiteral("ipertesto"), SSPanel1);

    connect(month_up, &QToolButton::clicked, this, [this] { month_spin(true); });
    connect(month_down, &QToolButton::clicked, this, [this] { month_spin(false); });
    connect(year_up, &QToolButton::clicked, this, [this] { year_spin(true); });
    connect(year_down, &QToolButton::clicked, this, [this] { year_spin(false); });
    connect(quay0, &QPushButton::clicked, this, &GraficoMensile::stampa);
    connect(quay1, &QPushButton::clicked, this, [this] { chiudi_questa_finestra(this); });

    QMenuBar* barra = body_->menuBar();
    QMenu* primo = barra->addMenu(menu);
    MPrint = primo->addAction(QStringLiteral("&Stampa"));
    MPrint->setObjectName(QStringLiteral("MPrint"));
    connect(MPrint, &QAction::triggered, this, &GraficoMensile::stampa);
    QAction* esci = primo->addAction(QStringLiteral("&Esci"));
    esci->setObjectName(QStringLiteral("MEsci"));
    connect(esci, &QAction::triggered, this, [this] { chiudi_questa_finestra(this); });
    menu_comuni_estratti(barra, this);
    resize(800, 560);
}

GraficoMensile::~GraficoMensile() {
    // The filtered widgets outlive this part of the window while ~QWidget deletes them.
    for (QWidget* filtrato :
         {static_cast<QWidget*>(quay0), static_cast<QWidget*>(quay1), static_cast<QWidget*>(chart_view_)})
        filtrato->removeEventFilter(this);
}

QChart* GraficoMensile::chart() const { return chart_view_->chart(); }

int GraficoMensile::mese() const { return intero_casella(dag_month->text()); }

int GraficoMensile::anno() const { return intero_casella(dag_year->text()); }

void GraficoMensile::month_spin(bool su) {
    int m = mese();
    int a = anno();
    bool anno_cambiato = false;
    if (su && m > 11) {
        m = 1;
        ++a;
        anno_cambiato = true;
    } else if (!su && m < 2) {
        m = 12;
        --a;
        anno_cambiato = true;
    } else {
        m += su ? 1 : -1;
    }
    dag_month->setText(testo_casella(m));
    if (anno_cambiato) dag_year->setText(testo_casella(a));
    dopo_mese(anno_cambiato);
}

void GraficoMensile::year_spin(bool su) {
    dag_year->setText(testo_casella(anno() + (su ? 1 : -1)));
    dopo_anno();
    // The working year follows the year the chart applied: the box holds it corrected.
    stato().anno_cor = qint16(anno());
}

void GraficoMensile::stampa() {
    const QSizeF twips = QSizeF(chart_view_->size()) * kTwipsPerPixel;
    QChartView* view = chart_view_;
    stampa_immagine(
        twips, [view](QPainter& painter, const QRectF& rect) { view->render(&painter, rect); },
        QStringLiteral("Grafico"));
}

void GraficoMensile::closeEvent(QCloseEvent* event) {
    if (apertore_) apertore_->show();
    pausa_eventi();
    QMdiSubWindow::closeEvent(event);
}

void GraficoMensile::resizeEvent(QResizeEvent* event) {
    QMdiSubWindow::resizeEvent(event);
    disponi();
}

void GraficoMensile::disponi() {
    if (isMinimized()) return;
    SSPanel1->show();
}

bool GraficoMensile::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Enter || type == QEvent::MouseMove) {
        if (watched == quay0)
            mostra_suggerimento(ipertesto, quay0, kSuggerimentoStampa);
        else if (watched == quay1)
            mostra_suggerimento(ipertesto, quay1, kSuggerimentoChiudi);
        else if (watched == chart_view_)
            ipertesto->hide();
    }
    return QMdiSubWindow::eventFilter(watched, event);
}

void mostra_grafico(GraficoMensile* finestra, QWidget* apertore) {
    if (MainMDI* main = MainMDI::instance()) {
        main->mdiArea()->addSubWindow(finestra);
        finestra->showMaximized();
    } else {
        finestra->show();
    }
    finestra->raise();
    pausa_eventi();
    if (apertore) apertore->hide();
}

}  // namespace vestaro
