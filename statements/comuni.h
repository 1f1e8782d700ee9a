#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>

#include "app/passo_lungo.h"
#include "app/table_handles.h"

class QAction;
class QComboBox;
class QMdiSubWindow;
class QMenuBar;
class QWidget;

namespace vestaro {

class AreaWindow;
class DatePanel;
class visore_pagine;

// Dates in the statements' lines: the short form, 8 characters ("05/03/97"); a Null date is blank.
QString data_breve(const QVariant& data);
QString data_breve(const QDate& data);
// The same form written into testo (8 characters); gives the characters written, none for an invalid date.
int scrivi_data_breve(const QDate& data, char* testo);
// The "Medium Date" form of the date panels ("05-mar-1997").
QString data_media(const QDate& data);

// The menus every statement and chart window carries after its own: "&Opzioni" (music, desktop
// pictures, window size), "&Finestra" (close this window, close all), "&Info" and "&?", and the
// window's help target. Returns the window-size item, whose caption the window's resize follows.
QAction* menu_comuni_estratti(QMenuBar* barra, QMdiSubWindow* finestra);

// Where a statement's date picker opens for a press on one of its panels: the press's place moved
// by dx and dy (twips) and, when sopra_barra, its top that far from the top of the viewer's bottom
// panel instead; always kept inside the screen.
void selettore_estratto(DatePanel* panel, const visore_pagine& visore, int dx, int dy, bool sopra_barra);

// A statement window as a maximised child of the main window; without one (a window tested alone)
// it stands on its own. The opener hides while it is shown.
void mostra_estratto(QMdiSubWindow* finestra, QWidget* apertore);

// A long build lets the window's events run now and then, not at every row: every few hundred rows
// and at most every 50 ms, so that the window repaints at a cost the rows do not notice; user input
// waits for the end of the build. prosegui() then answers whether the build goes on. finestra is
// marked busy for the build's length.
class PausaEventi {
public:
    explicit PausaEventi(std::function<bool()> prosegui = {}, QWidget* finestra = nullptr);
    // Called once per row; false when the build is to stop.
    bool passo();

private:
    static constexpr int kMillisecondi = 50;
    std::function<bool()> prosegui_;
    PassoLungo passo_;
    int contatore_ = 0;
};

// The heading of an account's statement: the account, its holder, bank and branch (testata2,
// testata3, testata1) and the period text.
struct IntestazioneConto {
    QString conto;
    QString titolare;
    QString istituto;
    QString agenzia;
    QString periodo;
};
// The headings of an account's statement: the number, and holder, bank and branch from its record
// through stato().testata1..3, which keep what they held when the account is not registered. A record
// that cannot be read is told and leaves them empty, never another account's.
void leggi_testate(IntestazioneConto& h, const QString& numero);
// Whether the account registry lists any account. A registry that cannot be read is told, an empty one
// said ("Non esistono conti correnti aperti!"), and the busy pointer ends: the window asking stays shut.
bool conti_aperti();
// Fills an account combo with the registered numbers, in order, proposes the account shown last (none
// when it cannot be read) and reads its headings into h. A registry that cannot be read is told.
void carica_conti(QComboBox* conto, IntestazioneConto& h);
// The period text of the headings: "Movimenti dal " from-date " al " to-date, "Medium Date" forms.
QString testo_periodo(const QDate& dadata, const QDate& adata);
// The printed title block of an account's statement, after the print date: the title behind 40
// blanks, then holder, bank and branch, and the period text when there is one.
void stampa_titoli_conto(const QString& titolo, const IntestazioneConto& h);
// The fonts of the statements' prints.
inline const QString kTimes = QStringLiteral("Times New Roman");
inline const QString kCourier = QStringLiteral("Courier");
// The indent of the printed rows.
inline const QString kRientro = QStringLiteral("       ");

// A combo's text that counts as missing: empty or starting with a blank.
bool scelta_mancante(const QString& testo);
// The refusal of a missing account: "MsgInfo", the message, the combo light cyan with the focus.
void rifiuta_conto(QComboBox* conto);
// The light-yellow background of the statements' combos and panels, and the light cyan of a refusal.
void colora(QWidget* controllo, bool rifiutato);

}  // namespace vestaro
