#pragma once

#include <QDate>
#include <QString>
#include <functional>

class QWidget;

namespace vestaro {

class AreaWindow;

// What an opener hands the window it opens (AreaWindow::contesto_collegate): the account it shows and
// the period of its dates. The opened window reads them from here, never from the opener's widgets,
// so that it knows nothing of the area that opened it.
struct ContestoCollegata {
    QString conto;  // the account number the opener shows; empty when it shows none
    QDate dadata;   // the period's first day; null when the opener has no period
    QDate adata;    // the period's last day; null when the opener has no period
};

// Windows that one area opens and another area's library provides: the money flows' menus open the
// statements by name ("prtmov2"). The program registers each opener at start; the frame and the
// calling area never name the library behind it.
using ApriCollegata = std::function<QWidget*(AreaWindow& apertore, const ContestoCollegata& contesto)>;
void registra_collegata(const QString& nome, ApriCollegata apri);
// Whether a library registered the window of that name.
bool collegata_registrata(const QString& nome);
// Opens the window of that name over apertore with what apertore hands it (its contesto_collegate),
// and returns it; null when none is registered or the window refused to open (its own message told
// why).
QWidget* apri_collegata(const QString& nome, AreaWindow& apertore);
// Closes every window still open that apri_collegata opened over apertore: its unload takes them.
void chiudi_collegate(const AreaWindow& apertore);

}  // namespace vestaro
