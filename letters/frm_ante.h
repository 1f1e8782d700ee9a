#pragma once

#include <QDialog>
#include <QWidget>
#include <array>

#include "letters/pagina_lettera.h"

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QToolButton;

namespace vestaro {

// Two arrow buttons, one above the other, that step a value up and down.
class SpinButton : public QWidget {
    Q_OBJECT

public:
    explicit SpinButton(QWidget* parent = nullptr);
    QToolButton* su = nullptr;
    QToolButton* giu = nullptr;

signals:
    void spinUp();
    void spinDown();
};

// The page set-up of the letters editor: the printer's page drawn at one fifth of its size with the
// printable area inside the four margins, the margins changed in 5 mm steps and the paper turned.
// "Conferma" keeps the margins and lays the letter out again, "Stampa" prints the letter with them,
// "Annulla" leaves them as they were; the orientation chosen lasts in every case.
class frm_ante : public QDialog {
    Q_OBJECT

public:
    // The letter laid out or printed, and the page whose margins and orientation the dialog edits.
    frm_ante(QTextEdit& lettera, PaginaLettera& pagina, QWidget* parent = nullptr);

    // The printable area inside the page box for four margins in twips.
    void dis_marg(int sinistro, int destro, int alto, int basso);
    // One step down or up of row i (0 left, 1 right, 2 top, 3 bottom).
    void spin_marg_SpinDown(int i);
    void spin_marg_SpinUp(int i);
    // 0 "Orizzontale", 1 "Verticale".
    void opt_orient_Click(int index);
    void cmd_ok_Click();
    void cmd_stampa_Click();
    void cmd_annulla_Click();

    QGroupBox* fra_marg = nullptr;
    std::array<QLabel*, 4> pnl_marg{};
    std::array<SpinButton*, 4> spin_marg{};
    QGroupBox* fra_orient = nullptr;
    std::array<QRadioButton*, 2> opt_orient{};
    QGroupBox* SSFrame1 = nullptr;
    QFrame* pct_page = nullptr;
    QFrame* pct_work = nullptr;
    QPushButton* cmd_ok = nullptr;
    QPushButton* cmd_stampa = nullptr;
    QPushButton* cmd_annulla = nullptr;
    QLabel* ipertesto = nullptr;

    // The working margins in twips, by row; stored back only by "Conferma" and "Stampa".
    const std::array<int, 4>& margini() const { return margini_; }
    // The page box's drawing for the current printer's paper, in twips of the dialog.
    const DisegnoPagina& disegno() const { return disegno_; }
    // The printable area inside the page box, in twips of the page box; empty without room.
    const QRect& area() const { return area_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void layOut();
    // The page box sized and placed for the current printer's paper, the printable area drawn.
    void disegna_pagina();
    void passo(int i, int verso);
    PaginaLettera lavoro() const;

    QTextEdit& lettera_;
    PaginaLettera& pagina_;
    std::array<int, 4> margini_{};
    DisegnoPagina disegno_;
    QRect area_;
};

}  // namespace vestaro
