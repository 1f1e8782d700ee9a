#include "app/codice_accesso.h"

#include "app/codifica.h"
#include "app/settings.h"
#include "app/shared_state.h"
#include "app/sound_effects.h"
#include "platform/runtime/access_code.h"
#include "platform/runtime/ini.h"
#include "platform/ui/messages.h"

namespace vestaro {

namespace {

const QString kSetup = QStringLiteral("Setup");
const QString kPass = QStringLiteral("pass");

// [Setup] pass; empty when the file cannot be read.
QString codice_registrato() {
    try {
        return profileString(file_impostazioni(), kSetup, kPass);
    } catch (const IniError&) {
        // No code matches an empty one: an unreadable file lets nobody in.
        return {};
    }
}

}  // namespace

QString chiave_codifica() {
    const QString& key = stato().chiave_codifica;
    return key.isEmpty() ? kChiaveCodifica : key;
}

bool codice_corrisponde(const QString& code, const QString& stored) {
    const QString lower = code.toLower();
    if (stored.isEmpty()) return false;
    if (isHashedAccessCode(stored)) return verifyAccessCode(lower, stored);
    return codifica(QStringLiteral("D"), chiave_codifica(), stored) == lower;
}

bool salva_codice_accesso(const QString& code) {
    const QString hash = hashAccessCode(code);
    QString reason = QStringLiteral("Impossibile calcolare la forma protetta del Codice d'accesso");
    if (!hash.isEmpty()) {
        try {
            writeProfileString(file_impostazioni(), kSetup, kPass, hash);
            return true;
        } catch (const IniError& e) {
            reason = e.message();
        }
    }
    // Told, because an old scrambled value or a hash of fewer rounds would otherwise stay unnoticed for ever.
    const QString before = codice_registrato();
    const bool weaker = accessCodeHashRounds(before) < accessCodeIterations();
    effetto_sonoro(QStringLiteral("MsgInfo"));
    msgBox(
        QStringList{QStringLiteral("Il Codice d'accesso non è stato registrato nel file delle impostazioni."),
                    reason,
                    weaker ? QStringLiteral("Resta in vigore il Codice registrato prima, in una forma meno "
                                            "protetta: controllare che il file si possa scrivere.")
                           : QStringLiteral("Resta in vigore il Codice registrato prima.")},
        msg::Exclamation, QStringLiteral("Codice d'accesso a VESTARO R7"));
    return false;
}

EsitoCodice verifica_codice_accesso(const QString& typed, qint16& tentativi_errati) {
    if (typed.size() != kLunghezzaCodice) return EsitoCodice::LunghezzaErrata;
    if (!codice_corrisponde(typed, codice_registrato())) {
        ++tentativi_errati;
        return tentativi_errati >= kTentativiMassimi ? EsitoCodice::Negato : EsitoCodice::Errato;
    }
    salva_codice_accesso(typed);
    return EsitoCodice::Accettato;
}

}  // namespace vestaro
