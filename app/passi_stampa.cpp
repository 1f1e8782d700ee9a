#include "app/passi_stampa.h"

#include "app/shared_state.h"
#include "app/stampa.h"

namespace vestaro {

void stampa_passi(const std::vector<PassoStampa>& passi) {
    PrintSurface& printer = printSurface();
    for (const PassoStampa& passo : passi) {
        switch (passo.tipo) {
            case PassoStampa::Tipo::Riga:
                stampa_riga(passo.testo, passo.carattere.name, passo.carattere.points, passo.carattere.bold,
                            passo.intestazione, passo.ultima);
                break;
            case PassoStampa::Tipo::Diretta:
                printer.setFont(passo.carattere);
                printer.print(passo.testo);
                break;
            case PassoStampa::Tipo::ChiudiPagina:
                printer.setFont(passo.carattere);
                piede_in_fondo();
                printer.newPage();
                printer.print(QStringLiteral(" "));
                ++stato().pagina_stampa;
                break;
        }
    }
}

}  // namespace vestaro
