#include "statements/graph1.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLineSeries>
#include <QValueAxis>

#include "app/errori.h"
#include "app/shared_state.h"
#include "platform/dbase/db_error.h"
#include "platform/runtime/basic.h"
#include "platform/runtime/clock.h"
#include "statements/comuni.h"

namespace vestaro {

graph1::graph1(QWidget* apertore, const QString& titolare, double tit, int anno)
    : GraficoMensile(QStringLiteral("graph1"), QStringLiteral("&Situazione cassa"), apertore), tit_(tit) {
    setWindowTitle(QStringLiteral("Situazione di CASSA CONTANTE al ") + data_media(Clock::today()));
    QChart* c = chart();
    c->setTitle(QStringLiteral("Situazione di Cassa"));
    // The area series draws over its line but does not own it: the window does.
    linea_ = new QLineSeries(this);
    area_ = new QAreaSeries(linea_);
    c->addSeries(area_);
    auto* mesi = new QCategoryAxis;
    mesi->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    mesi->setTitleText(QStringLiteral("di ") + titolare.leftJustified(25, QLatin1Char(' '), true));
    auto* valori = new QValueAxis;
    valori->setLabelFormat(QStringLiteral("%.0f"));
    c->addAxis(mesi, Qt::AlignBottom);
    c->addAxis(valori, Qt::AlignLeft);
    area_->attachAxis(mesi);
    area_->attachAxis(valori);

    dag_month->installEventFilter(this);
    dag_year->installEventFilter(this);
    etichette_ = etichette_mesi(1);
    dag_month->setText(QStringLiteral("1"));
    dag_year->setText(testo_casella(anno));
    grafico_cassa(QDate(anno, 1, 1));
}

graph1::~graph1() {
    dag_month->removeEventFilter(this);
    dag_year->removeEventFilter(this);
}

QString graph1::legenda() const {
    return QStringLiteral("Esistenza ") + basic::Format(punti_.esistenza, QStringLiteral("Currency"));
}

void graph1::grafico_cassa(const QDate& inizio) {
    punti_ = {};
    SommeMesi somme;
    try {
        somme = somme_cassa(tabelle().db_cassa, tit_, inizio);
    } catch (const dbase::DbError& error) {
        // The chart then draws nothing for the year, and the user is told why.
        avvisa_errore(error);
    }
    punti_ = punti_cassa(somme, inizio.month());
    linea_->clear();
    for (int p = 0; p < 12; ++p) linea_->append(p, punti_.punti[size_t(p)]);
    area_->setName(legenda());
    if (auto* mesi = qobject_cast<QCategoryAxis*>(chart()->axes(Qt::Horizontal).value(0))) {
        for (const QString& etichetta : mesi->categoriesLabels()) mesi->remove(etichetta);
        for (int p = 0; p < 12; ++p) mesi->append(etichette_[p], p);
        mesi->setRange(0, 11);
    }
    if (auto* valori = qobject_cast<QValueAxis*>(chart()->axes(Qt::Vertical).value(0)))
        valori->setRange(punti_.minimo, punti_.massimo);
}

void graph1::aggiorna_grafico() {
    const int m = correggi_mese(dag_month->text());
    dag_month->setText(testo_casella(m));
    const int a = correggi_anno(dag_year->text(), Clock::today().year());
    dag_year->setText(testo_casella(a));
    etichette_ = etichette_mesi(m);
    grafico_cassa(QDate(a, m, 1));
}

void graph1::dopo_mese(bool) { aggiorna_grafico(); }

void graph1::dopo_anno() { aggiorna_grafico(); }

bool graph1::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == dag_month || watched == dag_year) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            aggiorna_grafico();
            return true;
        }
    }
    return GraficoMensile::eventFilter(watched, event);
}

graph1* apri_graph1(QWidget* apertore, const QString& titolare, double tit, int anno) {
    auto* finestra = new graph1(apertore, titolare, tit, anno);
    mostra_grafico(finestra, apertore);
    return finestra;
}

}  // namespace vestaro
