#pragma once

#include <QDate>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <optional>

#include "agenda/selezione_agenda.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace vestaro {

class DatePair;
class DatePanel;

// The money flows call their pair of dates Periodo too: the agenda's dialog keeps its name in a
// namespace of the agenda's, so the two never meet in one program.
namespace agenda {

// The preview's small modal dialog: the period of a selection (from and to, each picked on its
// date panel), or the place or the person of the appointments from the ones already used. Only its
// confirm button Salva changes the selection; its close box leaves it as it was.
class Periodo : public QDialog {
    Q_OBJECT

public:
    // What the dialog asks (modo_periodo).
    enum Modo { kPeriodo = 0, kLuogo = 1, kPersona = 2 };

    // dal: the from-date proposed (the agenda's selected day); scadenze: the preview's kind names the
    // deadlines; voci: the places or persons listed (place and person only).
    Periodo(Modo modo, const QDate& dal, bool scadenze, const QStringList& voci, QWidget* parent = nullptr);

    QLabel* SSPanel1 = nullptr;
    QComboBox* LuogoLst = nullptr;
    DatePanel* pnl_dadata = nullptr;
    DatePanel* pnl_adata = nullptr;
    QPushButton* Salva = nullptr;

    Modo modo() const { return modo_; }
    // After a Salva: the period confirmed (period mode), or the place or person chosen (empty: none).
    bool confermato() const { return confermato_; }
    PeriodoAgenda periodo() const;
    QString voce() const;

    void Salva_Click();

private:
    Modo modo_;
    bool confermato_ = false;
    DatePair* coppia_ = nullptr;
};

}  // namespace agenda
}  // namespace vestaro
