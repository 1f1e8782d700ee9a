/*
 * Turns a selection of deadlines or appointments into text pages for the preview or into steps for
 * the printer. For the preview, schedavid() and schedapvid() walk the records into a Pagine
 * object, and mostra_pagine() passes the finished pages to the viewer. For paper, schedaprt() and
 * schedapprt() fix the kind and go through stampa_selezione(), which has passi_stampa_agenda()
 * build the steps. Both paths read the records through per_ogni_record(), which asks prosegui
 * before each one; a page build stopped that way returns nullopt and no partial pages.
 */
#include "agenda/anteprima_agenda.h"

#include <cmath>

#include "app/families/visore_pagine.h"
#include "app/righe_agenda.h"
#include "app/righe_report.h"
#include "app/shared_state.h"
#include "app/stampa.h"
#include "platform/dbase/db_error.h"
#include "platform/runtime/basic.h"

namespace vestaro {

using dbase::Dynaset;

namespace {

constexpr int kTwipsRiga = 220;  // a page box's line, in twips
const QString kCourier = QStringLiteral("Courier");
const QString kTimes = QStringLiteral("Times New Roman");

QString rientro(int blanks) { return QString(blanks, QLatin1Char(' ')); }

// The pages being filled: the counted lines of the page and its text; a full page is closed with 80
// blanks after it.
class Pagine {
public:
    explicit Pagine(int righe_pagina) : righe_pagina_(righe_pagina) {}

    // The text is not measured: whoever calls aggiungi() must count its lines here, or the
    // page-full test works on too low a number.
    void conta(int righe) { riga_ += righe; }
    void aggiungi(const QString& testo) { testo_ += testo; }
    // The page-full test; true when it closed the page.
    bool chiudi_se_piena() {
        bool piena = false;
        pagina_piena(riga_, 2, 0, righe_pagina_, piena);
        if (!piena) return false;
        // The page is stored whole and the counters start afresh. The test runs only when a caller
        // asks, so text added between two tests stays on one page even when it passes the limit.
        pagine_.push_back(testo_ + rientro(kLarghezzaRiga));
        testo_.clear();
        riga_ = 0;
        return true;
    }
    std::vector<QString> fine() {
        // The page in progress is added even when empty, so the result has at least one page, and
        // its last one is empty when the last record had just closed a page. The pages are moved
        // out, so this is called once, at the end.
        pagine_.push_back(testo_);
        return std::move(pagine_);
    }

private:
    int righe_pagina_;
    int riga_ = 0;
    QString testo_;
    std::vector<QString> pagine_;
};

// Reads a selection from its first record, asking prosegui before each; false when it stopped.
template <typename Record>
bool per_ogni_record(Dynaset& rs, const Prosegui& prosegui, Record record) {
    // An empty selection counts as finished, not as stopped, and moveFirst() is not tried on it.
    if (rs.recordCount() == 0) return true;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        // An unset prosegui means the walk is never interrupted; calling it without this test
        // would throw.
        if (prosegui && !prosegui()) return false;
        record(rs);
    }
    return true;
}

QString titolo_stampa(ModoAgenda tipo) {
    return tipo == ModoAgenda::Scadenze ? QStringLiteral("SCADENZE SELEZIONATE")
                                        : QStringLiteral("APPUNTAMENTI SELEZIONATI");
}

QString testo_filtro(const SelezioneAgenda& s) { return nome_filtro(s.filtro); }

IntestazioneAgenda intestazione(const SelezioneAgenda& s, const QDate& oggi, bool scadenze) {
    IntestazioneAgenda h;
    h.data = QStringLiteral("Stampato  ") + basic::Format(oggi, QStringLiteral("Short Date"));
    h.titolo = titolo_stampa(scadenze ? ModoAgenda::Scadenze : ModoAgenda::Appuntamenti);
    // Without a period the selection is that of the single day s.giorno; with one, both ends are
    // named.
    if (!s.periodo)
        h.periodo = QStringLiteral(" in data ") + data_agenda(s.giorno);
    else if (scadenze)
        h.periodo = QStringLiteral(" dalla data ") + data_agenda(s.periodo->dal) +
                    QStringLiteral("  alla data ") + data_agenda(s.periodo->al);
    else
        h.periodo = QStringLiteral("in data ") + data_agenda(s.periodo->dal) + QStringLiteral(" - ") +
                    data_agenda(s.periodo->al);
    h.colonne =
        (scadenze ? QStringLiteral("SCADENZA ") : QStringLiteral("DATA      ORA    ")) + testo_filtro(s);
    return h;
}

// A title line of the printout: behind 40 blanks, padded to 80, an empty line after it.
QString riga_titolo(const QString& testo) {
    // leftJustified() pads but does not cut, so a text longer than the width is kept whole.
    return rientro(40) + testo.leftJustified(kLarghezzaRiga, QLatin1Char(' ')) + kCrLf;
}

}  // namespace

IntestazioneAgenda header_vid(const SelezioneAgenda& selezione, const QDate& oggi) {
    return intestazione(selezione, oggi, true);
}

IntestazioneAgenda header_vidap(const SelezioneAgenda& selezione, const QDate& oggi) {
    return intestazione(selezione, oggi, false);
}

// Rounds to the nearest line, not down: 4400 twips give 20 lines, and 4600, which is 20.9 lines,
// give 21.
int righe_per_pagina(int altezza_twips) { return int(std::lround(double(altezza_twips) / kTwipsRiga)); }

std::optional<std::vector<QString>> schedavid(std::shared_ptr<Dynaset> selezione, int righe_pagina,
                                              const Prosegui& prosegui) {
    Pagine pagine(righe_pagina);
    const bool finita = per_ogni_record(*selezione, prosegui, [&](const Dynaset& rs) {
        const data::Deadline d = data::readDeadline(rs);
        pagine.conta(1);
        pagine.aggiungi(riga_scadenza(d));
        // The line break goes in front of the note and only when it has lines, so a deadline
        // without a note leaves no gap.
        if (const PezziMemo nota = pezzi_memo(d.note, 69, 12); nota.righe > 0) {
            pagine.aggiungi(kCrLf + nota.testo);
            pagine.conta(nota.righe);
        }
        // The test comes once per deadline, after its note, so a deadline is not split between
        // pages. One with a three-line note adds 4 to the count before the test; if the page stays
        // open, the blank line after it makes that 5. A page just closed gets no separator, so the
        // next one does not begin with a blank line.
        if (!pagine.chiudi_se_piena()) {
            pagine.aggiungi(kCrLf + kCrLf);
            pagine.conta(1);
        }
    });
    if (!finita) return std::nullopt;
    return pagine.fine();
}

std::optional<std::vector<QString>> schedapvid(std::shared_ptr<Dynaset> selezione, int righe_pagina,
                                               const Prosegui& prosegui) {
    Pagine pagine(righe_pagina);
    DateAppuntamenti date;
    // A memo's pieces and their lines, then the page-full test.
    const auto memo = [&pagine](const QString& testo) {
        if (const PezziMemo pezzi = pezzi_memo(testo, 59, 20); pezzi.righe > 0) {
            pagine.aggiungi(pezzi.testo + kCrLf);
            pagine.conta(pezzi.righe);
        }
        return pagine.chiudi_se_piena();
    };
    const bool finita = per_ogni_record(*selezione, prosegui, [&](const Dynaset& rs) {
        const data::Appointment a = data::readAppointment(rs);
        pagine.conta(1);
        pagine.aggiungi(prima_riga_appuntamento(a, date.mostra(a.day)) + kCrLf);
        memo(a.note);
        pagine.aggiungi(riga_luogo(a) + kCrLf);
        memo(a.address);
        pagine.aggiungi(riga_persona(a) + kCrLf);
        // Only the last memo's answer matters: the blank line parts this appointment from the
        // next, and a page that has just begun needs none.
        if (!memo(a.personInfo)) pagine.aggiungi(kCrLf);
    });
    if (!finita) return std::nullopt;
    return pagine.fine();
}

void mostra_pagine(visore_pagine& visore, const std::vector<QString>& pagine) {
    visore.inizio_pagine();
    int riga = 0;
    QString nessuna;
    // The last page is left for fine_pagine(): of three pages, 0 and 1 are shown here and 2 ends
    // the run. Writing the bound as i + 1 keeps an empty vector from wrapping size() - 1 to a huge
    // number.
    for (size_t i = 0; i + 1 < pagine.size(); ++i) {
        // A copy goes to the viewer, so the caller's pages stay as they were built.
        QString testo = pagine[i];
        visore.show_page(riga, testo, nessuna);
    }
    // back() on an empty vector is undefined, hence the empty text in that case.
    visore.fine_pagine(pagine.empty() ? QString() : pagine.back());
}

QString intestazione_stampa(const SelezioneAgenda& s) {
    const QString colonne =
        s.tipo == ModoAgenda::Scadenze ? QStringLiteral("x SCADENZA") : QStringLiteral("x DATA      ORA    ");
    return rientro(7) + (colonne + testo_filtro(s)).leftJustified(kLarghezzaRiga, QLatin1Char(' ')) + kCrLf;
}

std::vector<PassoStampa> passi_stampa_agenda(Dynaset& rs, const SelezioneAgenda& s,
                                             const Prosegui& prosegui) {
    const bool scadenze = s.tipo == ModoAgenda::Scadenze;
    // From here on the name means this string and hides the function intestazione() above. It is
    // printed once as a line of its own and also travels with each step made by riga().
    const QString intestazione = intestazione_stampa(s);
    std::vector<PassoStampa> passi;
    const auto riga = [&](const QString& testo, const QString& carattere, bool grassetto,
                          bool ultima = false) {
        passi.push_back(
            {PassoStampa::Tipo::Riga, testo, PrintFont{carattere, 12, grassetto}, intestazione, ultima});
    };
    riga(riga_titolo(titolo_stampa(s.tipo)), kTimes, true);
    const QString periodo =
        s.periodo ? QStringLiteral("dalla data ") + s.periodo->dal.toString(QStringLiteral("dd/MM/yyyy")) +
                        QStringLiteral("  alla data ") + s.periodo->al.toString(QStringLiteral("dd/MM/yyyy"))
                  : QStringLiteral(" in data ") + data_agenda(s.giorno);
    riga(riga_titolo(periodo), kTimes, true);
    if (!scadenze) {
        // The place and the person are named only when the selection was narrowed by them.
        if (!s.luogo.isEmpty()) riga(riga_titolo(QStringLiteral("Luogo/Società ") + s.luogo), kCourier, true);
        if (!s.persona.isEmpty()) riga(riga_titolo(QStringLiteral("Persona ") + s.persona), kCourier, true);
    }
    riga(intestazione, kCourier, true);

    DateAppuntamenti date;
    per_ogni_record(rs, prosegui, [&](const Dynaset& record) {
        if (scadenze) {
            passi_scadenza(passi, data::readDeadline(record), intestazione);
            // Leaves only the function called for this record; the walk goes on to the next one.
            return;
        }
        const data::Appointment a = data::readAppointment(record);
        passi_appuntamento(passi, a, date.mostra(a.day), intestazione);
    });
    // The closing step has no text: it is there to carry the mark of the last line.
    riga(QString(), kCourier, !scadenze, true);
    return passi;
}

namespace {

bool stampa_selezione(const QString& documento, const std::shared_ptr<Dynaset>& selezione,
                      const SelezioneAgenda& s, const Prosegui& prosegui) {
    std::optional<dbase::DbError> errore;
    const bool stampata = stampa_report(documento, [&] {
        if (errore) return;
        try {
            // The steps are built anew each time stampa_report() runs this function;
            // per_ogni_record() goes back to the first record, so each run covers the whole
            // selection.
            stampa_passi(passi_stampa_agenda(*selezione, s, prosegui));
        } catch (const dbase::DbError& e) {
            // The copies after a failed one would fail the same way; the caller says why.
            errore = e;
        }
    });
    // Thrown only now, after stampa_report() has returned, so a database error does not unwind
    // through the print job.
    if (errore) throw *errore;
    return stampata;
}

}  // namespace

bool schedaprt(std::shared_ptr<Dynaset> selezione, const SelezioneAgenda& selezione_agenda,
               const Prosegui& prosegui) {
    SelezioneAgenda s = selezione_agenda;
    // The kind is set on a copy, whatever the caller's selection says, because it decides whether
    // the records are read as deadlines or as appointments.
    s.tipo = ModoAgenda::Scadenze;
    return stampa_selezione(QStringLiteral("Scadenze selezionate"), selezione, s, prosegui);
}

bool schedapprt(std::shared_ptr<Dynaset> selezione, const SelezioneAgenda& selezione_agenda,
                const Prosegui& prosegui) {
    SelezioneAgenda s = selezione_agenda;
    // With this kind the title, the column header and the optional place and person lines are
    // those of the appointments.
    s.tipo = ModoAgenda::Appuntamenti;
    return stampa_selezione(QStringLiteral("Appuntamenti selezionati"), selezione, s, prosegui);
}

}  // namespace vestaro
