// The statement and chart windows in the main window's 640x480 layout and at 1280x1024: every
// control on view and every heading whole.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QChartView>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include "app/Form1.h"
#include "app/date_picker.h"
#include "statements/PrtBanco.h"
#include "statements/PrtCards.h"
#include "statements/PrtCassa.h"
#include "statements/graph1.h"
#include "statements/graph3.h"
#include "statements/prtmov1.h"
#include "statements/prtmov2.h"
#include "statements/tests/estratti_fixture.h"
#include "tests/support/layout_checks.h"
#include "tests/support/user_input.h"

namespace vestaro::test {
namespace {

QDate d(int y, int m, int g) { return QDate(y, m, g); }

const QSize kSizes[] = {{640, 480}, {1280, 1024}};

class Disposizione : public Estratti {
protected:
    void SetUp() override {
        Estratti::SetUp();
        window->Activate();
        window->resize(640, 480);
        ASSERT_TRUE(showActive(window.get()));
        account("IT001", "Mario Rossi", "Banca Uno");
        append(data::kInfobanFile, {"B-100", "IT001", {}, {}});
        append(data::kInfocardFile, {"C-200", "IT001", {}, {}, {}});
        lastChoice(data::kTr9figNumbanco, "B-100");
        lastChoice(data::kTr9figNumcard, "C-200");
        lastChoice(data::kTr9figNumerocc, "IT001");
        for (int i = 0; i < 40; ++i)
            movement("IT001", d(2026, 1, 1).addDays(i * 7), d(2026, 1, 2).addDays(i * 7), "BANCOMAT", 50000,
                     i % 3 ? "D" : "A", "ric. 1", "Benzina");
        append(data::kCardsFile, {"C-200", d(2026, 10, 3), "Ristorante", 80000.0, 2500.0, "R-1", {}});
        append(data::kTitcostoFile, {2.0, "Anna"});
        lastChoice(data::kTr9figTit, 2.0);
        append(data::kCassaFile, {2.0, d(2026, 9, 5), "Stipendio", "A", 300000.0, {}});
    }
    void resize(const QSize& size) {
        window->resize(size);
        settle();
    }
    template <class W>
    static W* shown() {
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* w = qobject_cast<W*>(widget); w && w->isVisible()) return w;
        return nullptr;
    }
    static void close(QWidget* w) {
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Each button of a report window's bar wholly on view.
    static void expectBarWhole(const visore_pagine& v) {
        for (int i = 0; v.Comand(i); ++i) {
            SCOPED_TRACE(v.Comand(i)->text().toStdString());
            EXPECT_EQ(notWhole(v.Comand(i)), "");
        }
    }
};

// Regression: the charts kept their 800x560 design size, so at 640x480 the bottom panel with its
// boxes, print and close lay below the main window's edge, and maximised the chart took a corner.
TEST_F(Disposizione, ChartsTakeTheirWindowsSizeWithTheirBoxesAndButtonsOnView) {
    for (const QSize& size : kSizes) {
        SCOPED_TRACE(size.width());
        resize(size);
        auto* cassa = apri<PrtCassa>("PrtCassa");
        ASSERT_NE(cassa, nullptr);
        cassa->visore().Comand(2)->click();
        QPointer<GraficoMensile> cash = shown<graph1>();
        ASSERT_TRUE(cash);
        settle();
        auto* conto = apri<prtmov1>("prtmov1");
        ASSERT_NE(conto, nullptr);
        conto->findChild<QAction*>("MGraph")->trigger();
        QPointer<GraficoMensile> account = shown<graph3>();
        ASSERT_TRUE(account);
        for (GraficoMensile* chart : {cash.data(), account.data()}) {
            SCOPED_TRACE(chart->objectName().toStdString());
            chart->showMaximized();
            chart->raise();
            settle();
            const QWidget* inside = chart->body()->centralWidget();
            EXPECT_EQ(chart->chartView()->geometry(),
                      QRect(0, 0, inside->width(), inside->height() - chart->SSPanel1->height()));
            for (QWidget* control : std::initializer_list<QWidget*>{
                     chart->dag_month, chart->dag_year, chart->month_up, chart->month_down, chart->year_up,
                     chart->year_down, chart->quay0, chart->quay1})
                EXPECT_EQ(notWhole(control), "");
            EXPECT_EQ(notWhole(chart->chartView()), "");
        }
        close(account);
        close(conto);
        close(cash);
        close(cassa);
    }
}

// Regression: a title longer than its design width (the card statements' period title) was cut at
// both ends, "stratto delle Operazioni ... 27-dic-202".
TEST_F(Disposizione, StatementHeadingsShowTheirWholeTexts) {
    for (const QSize& size : kSizes) {
        for (const char* nome : {"PrtBanco", "PrtCards", "PrtCassa", "prtmov1", "prtmov2"}) {
            SCOPED_TRACE(QString("%1 at %2").arg(nome).arg(size.width()).toStdString());
            resize(size);
            auto* finestra = qobject_cast<FinestraReport*>(apri_collegata(nome, flussi()));
            ASSERT_NE(finestra, nullptr);
            settle();
            const visore_pagine& v = finestra->visore();
            for (QLabel* heading :
                 {v.Prt_data(), v.Prt_Titolo(), v.Prt_test1(), v.Prt_test2(), v.Prt_page()}) {
                SCOPED_TRACE(heading->text().toStdString());
                EXPECT_TRUE(captionWhole(heading));
                EXPECT_EQ(notWhole(heading), "");
            }
            EXPECT_FALSE(v.Prt_Titolo()->geometry().intersects(v.Prt_data()->geometry()));
            EXPECT_FALSE(v.Prt_test1()->geometry().intersects(v.Prt_page()->geometry()));
            expectBarWhole(v);
            close(finestra);
        }
    }
}

// Regression: a to-date whose text was wider than the one before pushed the last page button out of
// the bar, which was laid out again only when the window changed its size.
TEST_F(Disposizione, InterestStatementKeepsItsPageButtonsAfterAToDateChange) {
    for (const QSize& size : kSizes) {
        SCOPED_TRACE(size.width());
        resize(size);
        auto* scalare = apri<prtmov2>("prtmov2");
        ASSERT_NE(scalare, nullptr);
        settle();
        expectBarWhole(scalare->visore());
        scalare->pnl_adata->setDate(d(2026, 5, 28));
        scalare->periodo_cambiato();
        settle();
        expectBarWhole(scalare->visore());
        close(scalare);
    }
}

// Where the picker opens for a right press on a panel: its frame on the screen, and the place asked
// for in pos.
QRect pickerAt(DatePanel* panel, const QPoint& at = QPoint(10, 5), QPoint* pos = nullptr) {
    QRect placed;
    QTimer::singleShot(0, [&placed, pos] {
        auto* picker = qobject_cast<Form1*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        // The window system's answers to the picker's show and move.
        for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
        placed = picker->frameGeometry() | picker->geometry();
        if (pos) *pos = picker->pos();
        picker->reject();
    });
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(at), panel->mapToGlobal(QPointF(at)), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(panel, &event);
    return placed;
}

// Regression: the pickers opened at the pointer, and with the main window at the screen's foot the
// interest statement's day grid lay below the screen's edge, where no day could be chosen.
TEST_F(Disposizione, DatePickersOpenAboveTheBottomPanelAndInsideTheScreen) {
    const QRect screen = window->screen()->availableGeometry();
    window->move(screen.topLeft());
    settle();
    auto* scalare = apri<prtmov2>("prtmov2");
    ASSERT_NE(scalare, nullptr);
    settle();
    const int barra = scalare->visore().SSPanel1()->mapToGlobal(QPoint(0, 0)).y();
    for (DatePanel* panel : {scalare->pnl_dadata, scalare->pnl_adata, scalare->pnl_dataint}) {
        SCOPED_TRACE(panel->objectName().toStdString());
        QPoint pos;
        const QRect placed = pickerAt(panel, QPoint(10, 5), &pos);
        EXPECT_EQ(pos.y(), barra - 40);
        // At the press, unless the screen's edge is nearer.
        if (placed.right() < screen.right()) EXPECT_EQ(pos.x(), panel->mapToGlobal(QPoint(10, 0)).x());
    }
    // The main window at the screen's foot: the picker moves up onto the screen.
    window->move(screen.left(), screen.bottom() - window->frameGeometry().height() + 1);
    settle();
    for (DatePanel* panel : {scalare->pnl_adata, scalare->pnl_dataint}) {
        SCOPED_TRACE(panel->objectName().toStdString());
        const QRect placed = pickerAt(panel);
        EXPECT_TRUE(screen.contains(placed))
            << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height();
    }
    close(scalare);
    auto* banco = apri<PrtBanco>("PrtBanco");
    ASSERT_NE(banco, nullptr);
    settle();
    EXPECT_TRUE(screen.contains(pickerAt(banco->pnl_adata)));
    window->move(screen.topLeft());
    settle();
    QPoint pos;
    const QRect placed = pickerAt(banco->pnl_adata, QPoint(60, 8), &pos);
    if (placed.right() < screen.right())
        EXPECT_EQ(pos.x(), banco->pnl_adata->mapToGlobal(QPoint(60, 0)).x() - 53);
    EXPECT_EQ(pos.y(), banco->visore().SSPanel1()->mapToGlobal(QPoint(0, 8)).y() - 67);
    close(banco);
}

}  // namespace
}  // namespace vestaro::test
