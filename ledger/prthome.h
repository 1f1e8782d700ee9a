#pragma once

#include <QDate>
#include <QString>
#include <memory>
#include <optional>

#include "app/families/visore_pagine.h"
#include "ledger/registrazioni_report.h"

class QAction;
class QComboBox;
class QPushButton;

namespace vestaro {

class DatePanel;
class Home;
class SelettoreTitolare;

// --- The journal review's lines and pages, without the window ----------------------------------------

// The review's two layouts: the screen's, and the printed one (Avere one column further right).
enum class Supporto { Schermo, Stampa };

// What an entry shows and totals: the remainder of a partly settled entry (residuo above 0), else
// importo; in the Dare column when daravere is "D", in the Avere column otherwise. None without an
// importo.
struct ImportoSpunta {
    double importo = 0;
    bool dare = false;
};
std::optional<ImportoSpunta> importo_spunta(const RegistrazioneReport& r);

// The sums of a group (a day or a month) or of a section.
struct SommeSpunta {
    double dare = 0;
    double avere = 0;
    void aggiungi(const ImportoSpunta& importo);
};

// The lines of the review, 80 characters each. The date is written "dd/mm/yy": the date column
// holds nine characters, and the chapter that follows it would eat a longer date's last figure.
QString riga_registrazione_spunta(const RegistrazioneReport& r, bool impegni, Supporto supporto);
QString riga_totali_gruppo(bool giornalieri, const SommeSpunta& somme, Supporto supporto);
QString riga_sbilancio_gruppo(bool giornalieri, const SommeSpunta& somme, Supporto supporto);
QString riga_totali_progressivi(const SommeSpunta& somme, Supporto supporto);
QString riga_sbilancio_totale(const SommeSpunta& somme, Supporto supporto);

// Builds the review into the viewer's pages: the settled entries, then on a new page the pending
// ones, each section closing a group at every new day (daily) or month (monthly) and ending with
// its totals and imbalance. prosegui is asked before each entry (the window lets events run there);
// false stops the build, leaving the pages as far as they went, and false is returned.
bool scheda_spunta(visore_pagine& visore, SorgenteRegistrazioni& saldate, SorgenteRegistrazioni& impegni,
                   bool giornalieri, const Prosegui& prosegui = {});

// The printed review's headings.
struct IntestazioneSpunta {
    bool consolidato = false;
    QString titolare;  // the holder combo's text
    bool giornalieri = false;
    QString dadata;  // the period panels' captions
    QString adata;
};

// The printed review's fixed-width font. Its lines reach column 87 (a margin of 7 and an 80-column
// line): in "Courier" 12 they pass the printable width of an A4 page, in 10 they fit with room to
// spare, with the layout unchanged.
inline const QString kCarattereSpunta = QStringLiteral("Courier");
constexpr double kPuntiSpunta = 10;

// Prints one copy of the review after its print date: headings, the settled section, its footer and
// a new page, the pending section ending the document.
void stampa_spunta(const IntestazioneSpunta& intestazione, SorgenteRegistrazioni& saldate,
                   SorgenteRegistrazioni& impegni);

// The queries of the two sections (fatto "1" and "0"), in date and chapter order.
QString query_spunta(bool impegni, bool consolidato, double tit, const QDate& dadata, const QDate& adata);

// --- The window ------------------------------------------------------------------------------------

// The journal review ("Spunta di Prima Nota"): one holder's journal, or every holder's, over a
// period, settled entries and then pending ones, with day or month totals, page by page.
class prthome : public FinestraReport {
    Q_OBJECT

public:
    prthome(QWidget* home, const QDate& dadata, const QDate& adata);
    ~prthome() override;

    // The opening: the holder list, the headings, the review built, then the window shown.
    void Load();

    // --- Public procedures ------------------------------------------------------------------------
    void OpenTIT();
    void chktit();
    void header_vid();
    void schedaprt();

    // --- Handlers ---------------------------------------------------------------------------------
    void Titolare_Click();
    // Enter in the holder's text: all holders when it is empty, the current holder otherwise.
    void Titolare_Invio(bool vuoto);
    void puls_Click();
    void periodo_cambiato();

    // --- Controls, for the tests ------------------------------------------------------------------
    QComboBox* Titolare = nullptr;
    DatePanel* pnl_dadata = nullptr;
    DatePanel* pnl_adata = nullptr;
    QPushButton* puls = nullptr;
    QAction* MQMese = nullptr;
    QAction* PN_print = nullptr;

    // Daily totals: the caption of puls is not "&mese".
    bool giornalieri() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createMenus();
    void layOut();
    // Builds the review on screen; a request while one runs stops it and builds again.
    void scheda();
    bool costruisci();
    std::unique_ptr<dbase::Dynaset> query(bool impegni) const;

    SelettoreTitolare* selettore_ = nullptr;
    bool rifare_ = false;      // a rebuild was asked for while a build ran
    bool interrompi_ = false;  // the window closes: the build under way stops
};

// Opens the review from the ledger window over its period; the ledger window hides while it lives.
prthome* apri_prthome(Home& home);

}  // namespace vestaro
