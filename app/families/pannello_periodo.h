#pragma once

#include <QPoint>
#include <QString>
#include <functional>
#include <vector>

class QFrame;
class QObject;
class QToolBar;
class QWidget;

namespace vestaro {

class DatePair;
class DatePanel;

// The period of a window: the date panels pnl_dadata (from) and pnl_adata (to) with a dash between
// them, both of a from/to pair whose picks run the order check; the pair's periodChanged follows a
// pick that passes it.
struct PannelloPeriodo {
    DatePanel* pnl_dadata = nullptr;
    DatePanel* pnl_adata = nullptr;
    DatePair* coppia = nullptr;
    // What was built, in the order a row shows it: the caption (when there is one), the from-date,
    // the dash, the to-date.
    std::vector<QWidget*> controlli;
    // The panel that holds them in a row (pnl_periodo); null when the caller lays them out itself.
    QFrame* riga = nullptr;
};

// The panels under parent, the pair's check owned by owner. caption: a label before the dates
// ("Periodo :"); none when empty.
PannelloPeriodo crea_periodo(QWidget* parent, QObject* owner, const QString& caption = {});

// The same in a row of their own, a plain one without margins that keeps the two dates together
// where the controls around them take more than one row.
PannelloPeriodo crea_riga_periodo(QWidget* parent, QObject* owner, const QString& caption = {});

// Where the picker opens for a press on a date panel: the press position within the panel (twips)
// to the picker's screen left and top (twips).
using PosizioneSelettore = std::function<QPoint(const DatePanel* panel, const QPoint& press)>;

// An area window's period on its toolbar: the raised panel pnl_periodo, the dates wide enough for
// any "Medium Date", the dash a label "-" or, when dash is empty, a short sunken bar; the picker
// placed where placement says.
PannelloPeriodo periodo_su_toolbar(QToolBar* toolbar, QObject* owner, const QString& caption,
                                   const QString& dash, PosizioneSelettore placement);

// The picker's place at a point of a panel (pixels within the panel), moved back onto the screen
// when it would leave it; screen coordinates in twips.
QPoint selettore_sullo_schermo(const QWidget* panel, const QPoint& at);

}  // namespace vestaro
