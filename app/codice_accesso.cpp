#include "app/codice_accesso.h"

#include "app/codifica.h"
#include "app/settings.h"
#include "app/shared_state.h"
#include "platform/runtime/access_code.h"
#include "platform/runtime/ini.h"

namespace vestaro {

namespace {

const QString kSetup = QStringLiteral("Setup");
const QString kPass = QStringLiteral("pass");

// [Setup] pass; empty when the file cannot be read.
QString codice_registrato() {
    try {
        return profileString(file_impostazioni(), kSetup, kPass);
    } catch (const IniError&) {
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

void salva_codice_accesso(const QString& code) {
    scrivi_impostazione(kSetup, kPass, hashAccessCode(code.toLower()));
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
