#pragma once

#include <QDate>
#include <QMdiSubWindow>
#include <QPointer>
#include <QString>

class QAction;
class QChart;
class QChartView;
class QFrame;
class QLabel;
class QLineEdit;
class QMainWindow;
class QPushButton;
class QToolButton;

namespace vestaro {

// What the two twelve-month charts share: the chart over the bottom panel with the start month and
// year boxes, their up and down buttons, print and close; the window that opened it hides while it
// is shown and shows again when it closes.
class GraficoMensile : public QMdiSubWindow {
    Q_OBJECT

public:
    ~GraficoMensile() override;

    QChartView* chartView() const { return chart_view_; }
    QChart* chart() const;
    QMainWindow* body() const { return body_; }

    // The start month and year as the boxes hold them now.
    int mese() const;
    int anno() const;

    // Month up (su) or down: past December to January of the next year, before January to December
    // of the year before. Year up or down: the shared working year anno_cor follows.
    void month_spin(bool su);
    void year_spin(bool su);
    // The chart printed on a page of its own.
    void stampa();

    // --- Controls, for the tests ------------------------------------------------------------------
    QFrame* SSPanel1 = nullptr;
    QLineEdit* dag_month = nullptr;
    QLineEdit* dag_year = nullptr;
    QToolButton* month_up = nullptr;
    QToolButton* month_down = nullptr;
    QToolButton* year_up = nullptr;
    QToolButton* year_down = nullptr;
    QPushButton* quay0 = nullptr;  // print
    QPushButton* quay1 = nullptr;  // close
    QLabel* ipertesto = nullptr;
    QAction* MPrint = nullptr;

protected:
    // nome: the window's name; menu: its first menu ("&Situazione cassa").
    GraficoMensile(const QString& nome, const QString& menu, QWidget* apertore);

    // The boxes applied after a spin button: the month box (and the year box when the year changed),
    // or the year box alone.
    virtual void dopo_mese(bool anno_cambiato) = 0;
    virtual void dopo_anno() = 0;

    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    void disponi();

private:
    QMainWindow* body_ = nullptr;
    QChartView* chart_view_ = nullptr;
    QPointer<QWidget> apertore_;
};

// The chart window as a maximised child of the main window (alone in a test), its opener hidden.
void mostra_grafico(GraficoMensile* finestra, QWidget* apertore);

}  // namespace vestaro
