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

bool storico() {
    const QString folder = cartella_storico();
    if (!carica_storico({{},
                         kTitoloStorico,
                         QStringLiteral("Il DataBase storico è stato copiato correttamente"),
                         kTitoloStorico,
                         {QStringLiteral("Non è stata ultimata la copia del DataBase storico")}}))
        return false;
    stato().dir_dbase = folder;
    stato().storico_attivo = true;
    return true;
}

bool lavoro() {
    SharedState& s = stato();
    const bool presente = cartella_con_file(s.dir_dbase);
    if (presente) {
        if (msgBox(QStringList{QStringLiteral("Il DataBase di Lavoro è già presente nel sistema."),
                               QStringLiteral("Occorre sovrascriverlo ?")},
                   msg::YesNo + msg::Question, QStringLiteral("Attenzione")) != msg::Yes)
            return false;
        if (msgBox(QStringLiteral("Avvio sovrascrittura del DataBase di Lavoro. Confermi ?"), msg::YesNo,
                   QStringLiteral("Attenzione")) != msg::Yes)
            return false;
    }
    if (!carica(s.dir_dbase)) {
        if (presente) {
            effetto_sonoro(QStringLiteral("MsgInfo"));
            msgBox(QStringLiteral("Non è stata ultimata la copia del DataBase di Lavoro"), msg::Exclamation,
                   kTitoloLavoro);
        } else {
            effetto_sonoro(QStringLiteral("Soundba"));
            msgBox(QStringLiteral("Problemi durante la copiatura del Database di Lavoro"), msg::Exclamation,
                   kTitoloLavoro);
        }
        return false;
    }
    effetto_sonoro(QStringLiteral("Pausa"));
    msgBox(kCopiatoLavoro, msg::Exclamation, kTitoloLavoro);
    s.storico_attivo = false;
    return true;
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
        msgBox(testi.fallito, msg::Exclamation, testi.titolo_fallito);
        return false;
    }
    effetto_sonoro(QStringLiteral("Pausa"));
    msgBox(testi.riuscito, msg::Exclamation, testi.titolo);
    return true;
}

QString cartella_storico() { return stato().dir_root + QStringLiteral("/storico_dati"); }

bool cartella_con_file(const QString& folder) {
    return !folder.isEmpty() && !QDir(folder).entryList(QDir::Files).isEmpty();
}

bool ripristina_database(Recupero quale) { return quale == Recupero::Storico ? storico() : lavoro(); }

CaricaFloppy setCaricaFloppy(CaricaFloppy loader) { return std::exchange(installed(), std::move(loader)); }

}  // namespace vestaro
