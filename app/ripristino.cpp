#include "app/ripristino.h"

#include <QDir>
#include <utility>

#include "app/busy_pointer.h"
#include "app/db_utils.h"
#include "app/floppy.h"
#include "app/shared_state.h"
#include "app/sound_effects.h"
#include "platform/ui/messages.h"

namespace vestaro {

namespace {

const QString kTitoloStorico = QStringLiteral("Ripristino Database Storico");
const QString kTitoloLavoro = QStringLiteral("Ripristino Database di Lavoro");
const QString kCopiatoLavoro = QStringLiteral("Il DataBase di Lavoro è stato copiato correttamente");

CaricaFloppy& installed() {
    static CaricaFloppy loader;
    return loader;
}

bool carica(const QString& folder) {
    puntatore_attesa();
    const bool done = installed() ? installed()(folder) : carica_floppy(folder, cartelle_floppy());
    puntatore_normale();
    return done;
}

bool storico(const TestiStorico& testi) {
    const QString folder = cartella_storico();
    if (!carica_storico(testi)) return false;
    stato().dir_dbase = folder;
    stato().storico_attivo = true;
    return true;
}

Recuperato lavoro(const TestiRipristino& testi) {
    SharedState& s = stato();
    Recuperato esito;
    esito.sovrascritto = cartella_con_file(s.dir_dbase);
    if (esito.sovrascritto) {
        if (msgBox(testi.presente, msg::YesNo + msg::Question, QStringLiteral("Attenzione")) != msg::Yes) {
            esito.esito = EsitoRecupero::Rifiutato;
            return esito;
        }
        if (msgBox(testi.conferma, testi.stile_conferma, QStringLiteral("Attenzione")) != msg::Yes) {
            esito.esito = EsitoRecupero::NonConfermato;
            return esito;
        }
    }
    if (!carica(s.dir_dbase)) {
        effetto_sonoro(esito.sovrascritto ? QStringLiteral("MsgInfo") : QStringLiteral("Soundba"));
        msgBox(esito.sovrascritto ? testi.fallito_presente : testi.fallito_vuoto, testi.stile_esito,
               testi.titolo_esito);
        esito.esito = EsitoRecupero::Fallito;
        return esito;
    }
    effetto_sonoro(QStringLiteral("Pausa"));
    msgBox(testi.riuscito, testi.stile_esito, testi.titolo_esito);
    s.storico_attivo = false;
    esito.esito = EsitoRecupero::Riuscito;
    return esito;
}

const TestiRipristino& testi_accesso() {
    static const TestiRipristino testi{
        {{},
         kTitoloStorico,
         QStringLiteral("Il DataBase storico è stato copiato correttamente"),
         kTitoloStorico,
         {QStringLiteral("Non è stata ultimata la copia del DataBase storico")}},
        {QStringLiteral("Il DataBase di Lavoro è già presente nel sistema."),
         QStringLiteral("Occorre sovrascriverlo ?")},
        {QStringLiteral("Avvio sovrascrittura del DataBase di Lavoro. Confermi ?")},
        msg::YesNo,
        kCopiatoLavoro,
        QStringLiteral("Non è stata ultimata la copia del DataBase di Lavoro"),
        QStringLiteral("Problemi durante la copiatura del Database di Lavoro"),
        msg::Exclamation,
        kTitoloLavoro};
    return testi;
}

}  // namespace

bool carica_storico(const TestiStorico& testi) {
    const QString folder = cartella_storico();
    QDir().mkpath(folder);
    bool caricato = svuota_cartella(folder, stato().dir_root);
    if (caricato) {
        if (!testi.preparazione.isEmpty())
            msgBox(testi.preparazione, msg::Exclamation, QStringLiteral("Attenzione"));
        caricato = carica(folder);
    }
    if (!caricato) {
        effetto_sonoro(QStringLiteral("MsgInfo"));
        msgBox(testi.fallito, testi.stile, testi.titolo_fallito);
        return false;
    }
    effetto_sonoro(QStringLiteral("Pausa"));
    msgBox(testi.riuscito, testi.stile, testi.titolo);
    return true;
}

QString cartella_storico() { return stato().dir_root + QStringLiteral("/storico_dati"); }

bool cartella_con_file(const QString& folder) {
    return !folder.isEmpty() && !QDir(folder).entryList(QDir::Files).isEmpty();
}

Recuperato ripristina_database(Recupero quale, const TestiRipristino& testi) {
    if (quale == Recupero::Storico)
        return {storico(testi.storico) ? EsitoRecupero::Riuscito : EsitoRecupero::Fallito, false};
    return lavoro(testi);
}

bool ripristina_database(Recupero quale) {
    return ripristina_database(quale, testi_accesso()).esito == EsitoRecupero::Riuscito;
}

CaricaFloppy setCaricaFloppy(CaricaFloppy loader) { return std::exchange(installed(), std::move(loader)); }

}  // namespace vestaro
