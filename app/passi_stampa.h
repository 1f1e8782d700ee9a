#pragma once

#include <QString>
#include <vector>

#include "platform/ui/print_surface.h"

namespace vestaro {

// A step of a printed copy, as a report's line builder hands it to the print: plain code builds the
// steps, stampa_passi puts them on the print surface.
struct PassoStampa {
    enum class Tipo {
        Riga,          // through stampa_riga, with the heading it repeats after a page break
        Diretta,       // printed as it stands, without the page test
        ChiudiPagina,  // the footer at the foot of the page, a new page begun with one blank
    };
    Tipo tipo = Tipo::Riga;
    QString testo;
    PrintFont carattere;
    QString intestazione;
    bool ultima = false;  // the document's last line: the footer of the last page follows

    bool operator==(const PassoStampa&) const = default;
};

// Prints one copy's steps on the print surface; ChiudiPagina counts the new page in pagina_stampa.
void stampa_passi(const std::vector<PassoStampa>& passi);

}  // namespace vestaro
