#pragma once

#include <QString>

namespace vestaro {

// Length of the personal access code.
constexpr int kLunghezzaCodice = 6;
// Wrong codes of the right length that end the program.
constexpr int kTentativiMassimi = 3;

// The key of the old scrambler: stato().chiave_codifica, "Orbitable" when not read yet.
QString chiave_codifica();

// True when the code (compared in lower case) matches the stored form of [Setup] pass: a hash, or an
// old scrambled value read back with codifica. An empty stored form matches no code.
bool codice_corrisponde(const QString& code, const QString& stored);

// Stores the code in [Setup] pass as a fresh salted hash (a new salt each time). When it cannot be
// stored the user is told why, and that the stored form before stays in force; returns false then.
bool salva_codice_accesso(const QString& code);

// What a typed code came to at the access window.
enum class EsitoCodice {
    LunghezzaErrata,  // not exactly 6 characters: not counted
    Errato,           // wrong, counted in tentativi_errati
    Negato,           // the third wrong code: the program ends
    Accettato,        // right: [Setup] pass holds a fresh hash of it
};

// Checks a typed code against [Setup] pass of the settings file; a wrong code of the right length
// raises tentativi_errati; a right one is stored again (salva_codice_accesso), so an old scrambled
// value or a hash of fewer rounds gives way to a current hash at its first use. A right code is
// accepted even when it cannot be stored again: the user has been told.
EsitoCodice verifica_codice_accesso(const QString& typed, qint16& tentativi_errati);

}  // namespace vestaro
