#pragma once

#include <QColor>
#include <QDate>
#include <QLabel>
#include <QPoint>
#include <functional>

namespace vestaro {

// Opens the picker on the preset date at the given screen position (twips) and waits for it.
// A pick sets stato()'s giorno_scelto, mese_scelto, anno_scelto and data_scelta and is returned;
// a picker closed without a pick (Escape) returns a null date and leaves data_scelta null.
QDate selettore_data(const QDate& preset, int left, int top, QWidget* parent = nullptr);

// A date panel: a sunken panel whose caption is a date in the "Medium Date" text. A right button
// press opens the picker (preset from the caption) where the owner asks, shows the pick and signals
// it; a picker closed without a pick leaves the caption as it was.
class DatePanel : public QLabel {
    Q_OBJECT
public:
    static inline const QColor kPairColour{255, 255, 224};   // light yellow: a from/to pair's panel
    static inline const QColor kRefusedColour{0, 255, 255};  // light cyan: a refused date

    explicit DatePanel(QWidget* parent = nullptr);

    // The caption read back as a date (null when it names none).
    QDate date() const;
    void setDate(const QDate& date);

    // A panel of a from/to pair: light yellow, back to it at every press.
    void setPaired(bool paired);
    bool paired() const { return paired_; }
    void setBackColour(const QColor& colour);
    QColor backColour() const;

    // Where the picker opens: from the press position within the panel (twips) to its screen left
    // and top (twips). Default: at the pointer.
    void setPlacement(std::function<QPoint(const QPoint& press)> placement) {
        placement_ = std::move(placement);
    }
    // The date the picker opens on. Default: the caption's.
    void setPreset(std::function<QDate()> preset) { preset_ = std::move(preset); }

signals:
    // A pick, after the caption shows it.
    void picked(const QDate& date);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool paired_ = false;
    std::function<QPoint(const QPoint&)> placement_;
    std::function<QDate()> preset_;
};

// The order check of a from/to pair, after a pick in panel just_picked: a from-date later than the
// to-date plays "MsgInfo", shows "[Dalla data] deve essere precedente [Alla data]" and turns the
// picked panel light cyan; returns whether the order is good (equal dates are).
bool controlla_ordine_date(const DatePanel& dadata, const DatePanel& adata, DatePanel& just_picked);

// A from/to pair of date panels: both are paired panels, and a pick in either runs the order check;
// periodChanged follows a pick that passes it (the owner rebuilds what depends on the period).
class DatePair : public QObject {
    Q_OBJECT
public:
    DatePair(DatePanel* pnl_dadata, DatePanel* pnl_adata, QObject* parent = nullptr);

signals:
    void periodChanged();

private:
    void check(DatePanel* just_picked);

    DatePanel* dadata_;
    DatePanel* adata_;
};

}  // namespace vestaro
