#include "agenda/anteprima_agenda.h"

#include <cmath>

#include "app/families/visore_pagine.h"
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

// The pages' and the heading's dates: "05/mar/97".
QString data_breve(const QDate& giorno) {
    return giorno.isValid() ? basic::Format(giorno, QStringLiteral("dd/mmm/yy")) : QString();
}

QString rientro(int blanks) { return QString(blanks, QLatin1Char(' ')); }

// A memo cut into pieces behind an indent (a_capo), and the number of pieces; none for an empty memo.
struct Pezzi {
    QString testo;
    int righe = 0;
};
Pezzi a_pezzi(const QString& memo, int larghezza, int indent) {
    if (memo.isEmpty()) return {};
    double righe = 0;
    a_capo(memo, larghezza, indent, righe);
    return {stato().testo_a_capo, int(righe)};
}

// The pages being filled: the counted lines of the page and its text; a full page is closed with 80
// blanks after it.
class Pagine {
public:
    explicit Pagine(int righe_pagina) : righe_pagina_(righe_pagina) {}

    void conta(int righe) { riga_ += righe; }
    void aggiungi(const QString& testo) { testo_ += testo; }
    // The page-full test; true when it closed the page.
    bool chiudi_se_piena() {
        bool piena = false;
        pagina_piena(riga_, 2, 0, righe_pagina_, piena);
        if (!piena) return false;
        pagine_.push_back(testo_ + rientro(kLarghezzaRiga));
        testo_.clear();
        riga_ = 0;
        return true;
    }
    std::vector<QString> fine() {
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
    if (rs.recordCount() == 0) return true;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        if (prosegui && !prosegui()) return false;
        record(rs);
    }
    return true;
}

// The appointments' dates: each one's first line shows it on the first appointment and whenever it
// differs from the appointment's before.
class DateAppuntamenti {
public:
    bool mostra(const QDate& giorno) {
        const bool cambia = primo_ || giorno != ultimo_;
        primo_ = false;
        ultimo_ = giorno;
        return cambia;
    }

private:
    bool primo_ = true;
    QDate ultimo_;
};

QString titolo_stampa(ModoAgenda tipo) {
    return tipo == ModoAgenda::Scadenze ? QStringLiteral("SCADENZE SELEZIONATE")
                                        : QStringLiteral("APPUNTAMENTI SELEZIONATI");
}

QString testo_filtro(const SelezioneAgenda& s) { return nome_filtro(s.filtro); }

IntestazioneAgenda intestazione(const SelezioneAgenda& s, const QDate& oggi, bool scadenze) {
    IntestazioneAgenda h;
    h.data = QStringLiteral("Stampato  ") + basic::Format(oggi, QStringLiteral("Short Date"));
    h.titolo = titolo_stampa(scadenze ? ModoAgenda::Scadenze : ModoAgenda::Appuntamenti);
    if (!s.periodo)
        h.periodo = QStringLiteral(" in data ") + data_breve(s.giorno);
    else if (scadenze)
        h.periodo = QStringLiteral(" dalla data ") + data_breve(s.periodo->dal) +
                    QStringLiteral("  alla data ") + data_breve(s.periodo->al);
    else
        h.periodo = QStringLiteral("in data ") + data_breve(s.periodo->dal) + QStringLiteral(" - ") +
                    data_breve(s.periodo->al);
    h.colonne =
        (scadenze ? QStringLiteral("SCADENZA ") : QStringLiteral("DATA      ORA    ")) + testo_filtro(s);
    return h;
}

// A title line of the printout: behind 40 blanks, padded to 80, an empty line after it.
QString riga_titolo(const QString& testo) {
    return rientro(40) + testo.leftJustified(kLarghezzaRiga, QLatin1Char(' ')) + kCrLf;
}

}  // namespace

IntestazioneAgenda header_vid(const SelezioneAgenda& selezione, const QDate& oggi) {
    return intestazione(selezione, oggi, true);
}

IntestazioneAgenda header_vidap(const SelezioneAgenda& selezione, const QDate& oggi) {
    return intestazione(selezione, oggi, false);
}

QString riga_scadenza(const data::Deadline& d) {
    RigaReport riga;
    if (d.happened) riga.scrivi(1, data::happenedMark());
    riga.scrivi(3, data_breve(d.day));
    riga.a_sinistra(13, 80, d.text);
    return riga;
}

QString prima_riga_appuntamento(const data::Appointment& a, bool con_data) {
    RigaReport riga;
    if (a.held) riga.scrivi(1, data::happenedMark());
    if (con_data) riga.scrivi(3, data_breve(a.day));
    if (const std::optional<QTime> ora = basic::timeValue(a.time))
        riga.a_sinistra(13, 20, basic::Format(*ora, QStringLiteral("hh:mmAM/PM")));
    if (!a.subject.isEmpty())
        riga.a_sinistra(21, 62, QStringLiteral("ARGOMENTO : ") + a.subject.leftJustified(30));
    return riga;
}

QString riga_luogo(const data::Appointment& a) {
    RigaReport riga;
    if (!a.place.isEmpty())
        riga.a_sinistra(21, 62, QStringLiteral("LUOGO/SOCIETA' : ") + a.place.leftJustified(25));
    return riga;
}

QString riga_persona(const data::Appointment& a) {
    RigaReport riga;
    if (!a.person.isEmpty())
        riga.a_sinistra(21, 55, QStringLiteral("INCONTRO CON : ") + a.person.leftJustified(20));
    return riga;
}

int righe_per_pagina(int altezza_twips) { return int(std::lround(double(altezza_twips) / kTwipsRiga)); }

std::optional<std::vector<QString>> schedavid(std::shared_ptr<Dynaset> selezione, int righe_pagina,
                                              const Prosegui& prosegui) {
    Pagine pagine(righe_pagina);
    const bool finita = per_ogni_record(*selezione, prosegui, [&](const Dynaset& rs) {
        const data::Deadline d = data::readDeadline(rs);
        pagine.conta(1);
        pagine.aggiungi(riga_scadenza(d));
        if (const Pezzi nota = a_pezzi(d.note, 69, 12); nota.righe > 0) {
            pagine.aggiungi(kCrLf + nota.testo);
            pagine.conta(nota.righe);
        }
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
        if (const Pezzi pezzi = a_pezzi(testo, 59, 20); pezzi.righe > 0) {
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
        if (!memo(a.personInfo)) pagine.aggiungi(kCrLf);
    });
    if (!finita) return std::nullopt;
    return pagine.fine();
}

void mostra_pagine(visore_pagine& visore, const std::vector<QString>& pagine) {
    visore.inizio_pagine();
    int riga = 0;
    QString nessuna;
    for (size_t i = 0; i + 1 < pagine.size(); ++i) {
        QString testo = pagine[i];
        visore.show_page(riga, testo, nessuna);
    }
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
                  : QStringLiteral(" in data ") + data_breve(s.giorno);
    riga(riga_titolo(periodo), kTimes, true);
    if (!scadenze) {
        if (!s.luogo.isEmpty()) riga(riga_titolo(QStringLiteral("Luogo/Società ") + s.luogo), kCourier, true);
        if (!s.persona.isEmpty()) riga(riga_titolo(QStringLiteral("Persona ") + s.persona), kCourier, true);
    }
    riga(intestazione, kCourier, true);

    // Each piece of a memo is a line of its own, so that a page never ends inside a memo.
    const auto memo = [&riga](const QString& testo, int larghezza, int indent) {
        const Pezzi pezzi = a_pezzi(testo, larghezza, indent);
        if (pezzi.righe == 0) return;
        for (const QString& pezzo : pezzi.testo.split(kCrLf)) riga(pezzo, kCourier, false);
    };
    const QString sette = rientro(7);
    DateAppuntamenti date;
    per_ogni_record(rs, prosegui, [&](const Dynaset& record) {
        if (scadenze) {
            const data::Deadline d = data::readDeadline(record);
            riga(sette + riga_scadenza(d), kCourier, false);
            memo(d.note, 68, 19);
            riga(QString(), kCourier, false);
            return;
        }
        const data::Appointment a = data::readAppointment(record);
        riga(sette + prima_riga_appuntamento(a, date.mostra(a.day)), kCourier, true);
        memo(a.note, 57, 29);
        riga(sette + riga_luogo(a), kCourier, true);
        memo(a.address, 57, 29);
        riga(sette + riga_persona(a), kCourier, true);
        memo(a.personInfo, 57, 29);
        riga(QString(), kCourier, true);
    });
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
            stampa_passi(passi_stampa_agenda(*selezione, s, prosegui));
        } catch (const dbase::DbError& e) {
            // The copies after a failed one would fail the same way; the caller says why.
            errore = e;
        }
    });
    if (errore) throw *errore;
    return stampata;
}

}  // namespace

bool schedaprt(std::shared_ptr<Dynaset> selezione, const SelezioneAgenda& selezione_agenda,
               const Prosegui& prosegui) {
    SelezioneAgenda s = selezione_agenda;
    s.tipo = ModoAgenda::Scadenze;
    return stampa_selezione(QStringLiteral("Scadenze selezionate"), selezione, s, prosegui);
}

bool schedapprt(std::shared_ptr<Dynaset> selezione, const SelezioneAgenda& selezione_agenda,
                const Prosegui& prosegui) {
    SelezioneAgenda s = selezione_agenda;
    s.tipo = ModoAgenda::Appuntamenti;
    return stampa_selezione(QStringLiteral("Appuntamenti selezionati"), selezione, s, prosegui);
}

}  // namespace vestaro
