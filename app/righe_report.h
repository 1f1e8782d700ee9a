#pragma once

#include <QDate>
#include <QString>

namespace vestaro {

// A date as "dd/mm/yyyy", or "dd/mm/yy" (the short date), as Format writes it; empty for a null
// date. Built straight: a report writes one per entry.
QString data_report(const QDate& data, bool anno_intero);
// The same written into testo: its length, 0 for a null date; -1 for a year that only the general
// format writes (nothing written then).
int data_report(const QDate& data, bool anno_intero, char (&testo)[10]);

// The end of a line inside a page text or a wrapped text.
inline const QString kCrLf = QStringLiteral("\r\n");
// A report line's width.
constexpr int kLarghezzaRiga = 80;
// The pattern of amounts in report lines: thousands grouped, no decimals, 0 empty.
inline const QString kFormatoImporto = QStringLiteral("###,###,###");

// A figure right-aligned in a column of `larghezza` characters. A figure longer than the column
// fills it with "*": cut, it would read as another amount.
QString cifra_in_colonna(const QString& cifra, int larghezza);
// An amount formatted with the pattern and set into a column as cifra_in_colonna does.
QString importo_in_colonna(double importo, int larghezza, const QString& formato = kFormatoImporto);

// A report line being built: blanks, with fields written over them at fixed columns counted from 1.
// A field written later overwrites what stands under it; nothing passes the line's end.
class RigaReport {
public:
    explicit RigaReport(int larghezza = kLarghezzaRiga);

    // A text from a column on, as long as it is.
    RigaReport& scrivi(int colonna, const QString& testo) { return scrivi(colonna, QStringView(testo)); }
    RigaReport& scrivi(int colonna, QStringView testo);
    RigaReport& scrivi(int colonna, QLatin1String testo);
    // Blanks again, to be written over for the next line without a new text.
    void svuota();
    // A text left-aligned into columns da to a, cut to their width.
    RigaReport& a_sinistra(int da, int a, const QString& testo);
    // A figure right-aligned into columns da to a; "*" across them when it does not fit.
    RigaReport& a_destra(int da, int a, const QString& cifra);
    // An amount formatted with the pattern into columns da to a, as a_destra does.
    RigaReport& importo(int da, int a, double importo, const QString& formato = kFormatoImporto);

    const QString& testo() const { return riga_; }
    operator const QString&() const { return riga_; }

private:
    template <typename Carattere>
    void scrivi_campo(int da, int larghezza, Carattere carattere);
    template <typename Cifra>
    void a_destra_con(int da, int a, qsizetype n, Cifra cifra);

    QString riga_;
};

// The page-full test of the screen pages: piena becomes true when righe_pagina is less than
// riga + aggiunta1 + aggiunta2. It never becomes false here: the caller clears it before each call.
void pagina_piena(int riga, int aggiunta1, int aggiunta2, int righe_pagina, bool& piena);

// Cuts a text into lines of `larghezza` characters, each behind `rientro` blanks, joined by CR LF,
// into testo_a_capo of the shared state; righe gets the number of lines, the integer part of
// length / larghezza + 1 (a length that is a multiple of the width ends with an empty line). Words
// are cut where the width falls. An empty text empties testo_a_capo and leaves righe as it was.
void a_capo(const QString& testo, int larghezza, int rientro, double& righe);

}  // namespace vestaro
