#include "statements/graph3.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QLineEdit>
#include <QValueAxis>

#include "app/errori.h"
#include "app/shared_state.h"
#include "platform/dbase/connection.h"
#include "platform/dbase/db_error.h"
#include "platform/runtime/clock.h"

namespace vestaro {

graph3::graph3(QWidget* apertore, const QString& conto, int anno)
    : GraficoMensile(QStringLiteral("graph3"), QStringLiteral("&Situazione c/c"), apertore), conto_(conto) {
    setWindowTitle(QStringLiteral("Situazione del CONTO CORRENTE N°") + conto +
                   QStringLiteral(" per valuta"));
    QChart* c = chart();
    c->setTitle(QStringLiteral("Situazione del c/c ") + conto);
    auto* serie = new QBarSeries;
    versamenti_ = new QBarSet(QStringLiteral("Versamenti"));
    prelievi_ = new QBarSet(QStringLiteral("Prelievi"));
    serie->append(versamenti_);
    serie->append(prelievi_);
    c->addSeries(serie);
    auto* mesi = new QBarCategoryAxis;
    auto* valori = new QValueAxis;
    c->addAxis(mesi, Qt::AlignBottom);
    c->addAxis(valori, Qt::AlignLeft);
    serie->attachAxis(mesi);
    serie->attachAxis(valori);
    valori->setLabelFormat(QStringLiteral("%.0f"));

    connect(dag_month, &QLineEdit::editingFinished, this, &graph3::dag_month_LostFocus);
    connect(dag_year, &QLineEdit::editingFinished, this, &graph3::dag_year_LostFocus);

    etichette_ = etichette_mesi(1);
    dag_month->setText(QStringLiteral("1"));
    dag_year->setText(testo_casella(anno));
    grafico_conto(QDate(anno, 1, 1));
}

graph3::~graph3() = default;

void graph3::grafico_conto(const QDate& inizio) {
    punti_ = {};
    // An auxiliary connection for each drawing, closed at its end.
    try {
        const auto appoggio = dbase::Connection::open(stato().dir_dbase);
        try {
            punti_ = punti_conto(somme_conto(appoggio, conto_, inizio), inizio.month());
        } catch (const dbase::DbError&) {
            appoggio->close();
            throw;
        }
        appoggio->close();
    } catch (const dbase::DbError& error) {
        // The chart then draws nothing for the year, and the user is told why.
        punti_ = {};
        avvisa_errore(error);
    }
    versamenti_->remove(0, versamenti_->count());
    prelievi_->remove(0, prelievi_->count());
    double massimo = 0;
    for (size_t p = 0; p < 12; ++p) {
        versamenti_->append(punti_.versamenti[p]);
        prelievi_->append(punti_.prelievi[p]);
        massimo = std::max({massimo, punti_.versamenti[p], punti_.prelievi[p]});
    }
    auto* mesi = qobject_cast<QBarCategoryAxis*>(chart()->axes(Qt::Horizontal).value(0));
    if (mesi) {
        mesi->clear();
        mesi->append(etichette_);
    }
    if (auto* valori = qobject_cast<QValueAxis*>(chart()->axes(Qt::Vertical).value(0))) {
        valori->setRange(0, massimo > 0 ? massimo : 100);
        valori->applyNiceNumbers();
    }
}

void graph3::dag_month_LostFocus() {
    const int m = correggi_mese(dag_month->text());
    dag_month->setText(testo_casella(m));
    etichette_ = etichette_mesi(m);
    // The year box is read as it stands; one the date cannot take gives the current year.
    const int a = correggi_anno(dag_year->text(), Clock::today().year());
    grafico_conto(QDate(a, m, 1));
}

void graph3::dag_year_LostFocus() {
    const int a = correggi_anno(dag_year->text(), Clock::today().year());
    dag_year->setText(testo_casella(a));
    grafico_conto(QDate(a, correggi_mese(dag_month->text()), 1));
}

void graph3::dopo_mese(bool anno_cambiato) {
    dag_month_LostFocus();
    if (anno_cambiato) dag_year_LostFocus();
}

void graph3::dopo_anno() { dag_year_LostFocus(); }

graph3* apri_graph3(QWidget* apertore, const QString& conto, int anno) {
    auto* finestra = new graph3(apertore, conto, anno);
    mostra_grafico(finestra, apertore);
    return finestra;
}

}  // namespace vestaro
