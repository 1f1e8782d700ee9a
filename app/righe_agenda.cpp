#include "app/righe_agenda.h"

#include <optional>

#include "app/righe_report.h"
#include "app/shared_state.h"
#include "platform/runtime/basic.h"

namespace vestaro {

namespace {

const QString kCourier = QStringLiteral("Courier");

QString rientro(int blanks) { return QString(blanks, QLatin1Char(' ')); }

// Each piece of a memo is a line of its own, so that a page never ends inside a memo.
void passi_memo(std::vector<PassoStampa>& passi, const QString& memo, int larghezza, int indent,
                const QString& intestazione) {
    const PezziMemo pezzi = pezzi_memo(memo, larghezza, indent);
    if (pezzi.righe == 0) return;
    for (const QString& pezzo : pezzi.testo.split(kCrLf))
        passi.push_back(
            {PassoStampa::Tipo::Riga, pezzo, PrintFont{kCourier, 12, false}, intestazione, false});
}

void riga(std::vector<PassoStampa>& passi, const QString& testo, bool grassetto,
          const QString& intestazione) {
    passi.push_back(
        {PassoStampa::Tipo::Riga, testo, PrintFont{kCourier, 12, grassetto}, intestazione, false});
}

}  // namespace

QString data_agenda(const QDate& giorno) {
    return giorno.isValid() ? basic::Format(giorno, QStringLiteral("dd/mmm/yy")) : QString();
}

QString riga_scadenza(const data::Deadline& d) {
    RigaReport riga;
    if (d.happened) riga.scrivi(1, data::happenedMark());
    riga.scrivi(3, data_agenda(d.day));
    riga.a_sinistra(13, 80, d.text);
    return riga;
}

QString prima_riga_appuntamento(const data::Appointment& a, bool con_data) {
    RigaReport riga;
    if (a.held) riga.scrivi(1, data::happenedMark());
    if (con_data) riga.scrivi(3, data_agenda(a.day));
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

PezziMemo pezzi_memo(const QString& memo, int larghezza, int indent) {
    if (memo.isEmpty()) return {};
    double righe = 0;
    a_capo(memo, larghezza, indent, righe);
    return {stato().testo_a_capo, int(righe)};
}

void passi_scadenza(std::vector<PassoStampa>& passi, const data::Deadline& d, const QString& intestazione) {
    riga(passi, rientro(7) + riga_scadenza(d), false, intestazione);
    passi_memo(passi, d.note, 68, 19, intestazione);
    riga(passi, QString(), false, intestazione);
}

void passi_appuntamento(std::vector<PassoStampa>& passi, const data::Appointment& a, bool con_data,
                        const QString& intestazione) {
    const QString sette = rientro(7);
    riga(passi, sette + prima_riga_appuntamento(a, con_data), true, intestazione);
    passi_memo(passi, a.note, 57, 29, intestazione);
    riga(passi, sette + riga_luogo(a), true, intestazione);
    passi_memo(passi, a.address, 57, 29, intestazione);
    riga(passi, sette + riga_persona(a), true, intestazione);
    passi_memo(passi, a.personInfo, 57, 29, intestazione);
    riga(passi, QString(), true, intestazione);
}

}  // namespace vestaro
