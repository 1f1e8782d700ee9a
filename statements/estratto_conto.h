#pragma once

// The account statement's lines, without the window: the movements of a period in registration
// order with the value-date check column, the debit and credit totals and the balance.

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>

#include "data/ledger_records.h"

namespace vestaro {

class visore_pagine;
struct IntestazioneConto;

// A value-day condition: from its date on, the days agreed for one reason.
struct CondizioneGiorni {
    QDate data;
    QString causale;
    double giorni = 0;  // Null reads as 0
};
// An account's deposit ("v") and withdrawal ("p") conditions, each newest first.
struct CondizioniGiorni {
    QVector<CondizioneGiorni> versamenti;
    QVector<CondizioneGiorni> prelievi;
};
// Reads both kinds for an account (bound). Throws dbase::DbError.
CondizioniGiorni leggi_condizioni_giorni(const data::Db& open2, const QString& conto);

// A movement as the statement lists it.
struct MovimentoEstratto {
    QVariant datareg;
    QVariant dataval;
    QVariant causale;
    QVariant importo;
    QVariant daravere;
};

// The check column, 2 characters: the days between registration and value date less the days
// agreed for the reason at the registration date (negated for a movement that is not a deposit),
// blank when 0; " ?" when the movement cannot be checked (no conditions, no condition of its reason
// dated on or before it, a deposit valued before its registration, a withdrawal after). A value the
// column cannot hold is "**", never cut.
QString colonna_controllo(const MovimentoEstratto& m, const CondizioniGiorni& condizioni);

// The statement's lines, 80 characters each, and its sums.
struct Estratto {
    QStringList movimenti;  // one line per movement
    double dare = 0;
    double avere = 0;
    QString totali() const;
    // The balance line, dated oggi: under the credit total for a credit balance, else under the debit
    // total.
    QString saldo(const QDate& oggi) const;
};
// Adds a movement: its line, and its amount to the debit sum ("D") or the credit sum (anything else).
void aggiungi_movimento(Estratto& estratto, const MovimentoEstratto& m, const CondizioniGiorni& condizioni);

// The statement on screen, 200 twips a line: the movements tested for full pages, then the blank
// line, the totals, a blank line and the balance as the last line.
void pagine_estratto(visore_pagine& visore, const Estratto& estratto, const QDate& oggi);
// One printed copy after its print date: the title block, the column heading (repeated on each new
// page) and the movements, or the line saying there is none; the totals and the balance last.
void stampa_estratto(const IntestazioneConto& intestazione, const Estratto& estratto, const QDate& oggi);

// The period's movements of an account, in registration order; with a reason, of that reason only.
QString query_estratto(bool con_causale);
QVariantList parametri_estratto(const QString& conto, const QDate& dadata, const QDate& adata,
                                const QString& causale);

inline const QString kColonneEstratto =
    QStringLiteral("DATA     VALUTA   ctr        DARE         AVERE Operazione");
inline const QString kColonneEstrattoStampa =
    QStringLiteral("DATA    VALUTA   ctr       DARE        AVERE Operazione");
inline const QString kNessunMovimentoEstratto =
    QStringLiteral("Nessun movimento di danaro è stato effettuato nel periodo indicato");

}  // namespace vestaro
