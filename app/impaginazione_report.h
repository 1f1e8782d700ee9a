#pragma once

#include <QString>
#include <QStringView>

namespace vestaro {

class visore_pagine;

// The screen side of a report build: the builder counts the lines of the page being filled and
// writes them, joined by CR LF, into the viewer's own text, one page after the other; a page-full
// test that finds the page full closes it into the viewer's current page box with the line just built. A page
// holds righe_pagina - 1 counted lines, the closing one included, since the counter grows before the test.
//
//     impaginazione_report pagine(visore, 140);
//     pagine.aggiungi("PARTITE SALDATE ");          // counted, no test
//     pagine.conta();                               // an entry taken up
//     pagine.aggiungi_con_test(riga_voce);          // counted and tested
//     pagine.fine(ultima_riga);                     // caption "Pagina  1/ n", first page on view
//
// The busy pointer shows from the start of the build to its end (or to the destruction of the object).
class impaginazione_report {
public:
    // divisore: the window's twips per screen line (140 for most report windows). The lines per page
    // are the first page box's height in twips divided by it, to the nearest whole number (a half to
    // the even one); the first box becomes current and visible.
    impaginazione_report(visore_pagine& visore, int divisore);
    ~impaginazione_report();
    impaginazione_report(const impaginazione_report&) = delete;
    impaginazione_report& operator=(const impaginazione_report&) = delete;

    int righe_pagina() const { return righe_pagina_; }
    // Lines counted on the page being filled.
    int riga() const { return riga_; }
    // The text of the page being filled.
    QStringView testo_pagina() const;

    // Counts lines that add no text (an entry taken up).
    void conta(int righe = 1);
    // Adds a line followed by CR LF and counts it, without the page-full test.
    void aggiungi(QStringView linea);
    // Counts the line (righe of it), then the page-full test (pagina_piena with 1 and 1): a full page
    // ends with the line, as show_page ends it, and true is returned; otherwise the line and CR LF are
    // added.
    bool aggiungi_con_test(QStringView linea, int righe = 1);
    // Closes the page without a test: the page text followed by linea (no CR LF) into the current box,
    // the counter back to 0 and the next box loaded hidden.
    void chiudi_pagina(QStringView linea = {});
    // The end of the report: the page text followed by the last line (no CR LF) into the current box;
    // num_pagine, pagina_idx = 0, pagina_cur = 1, the page caption; the default pointer.
    void fine(QStringView ultima = {});

private:
    visore_pagine& visore_;
    int righe_pagina_ = 0;
    int riga_ = 0;
    bool finito_ = false;
};

}  // namespace vestaro
