#pragma once

#include <QString>

// The personal access code and its stored form in [Setup] pass.
//
// A code is 6 characters; it is compared ignoring case, so it is lower-cased before it is hashed.
// The stored form is a salted PBKDF2-HMAC-SHA256 hash that names its round count:
//
//   PB2$<rounds>$<base64 of 12 random salt bytes>$<base64 of the 32-byte derived key>
//
// 72 characters with 600,000 rounds, within the 79 that the settings reader keeps. Earlier hashes
// have no count, "PB2$<salt>$<key>", and were made with 60,000 rounds: they are still read, and the
// access window stores the code again at its next login. Nothing reversible is stored.
namespace vestaro {

inline constexpr int kAccessCodeLength = 6;
// Rounds of a new hash: a 6-character code must not be found offline in hours.
inline constexpr int kAccessCodeIterations = 600000;
// Rounds of a hash stored without its count.
inline constexpr int kLegacyAccessCodeIterations = 60000;
// A stored count above this is not taken as a hash: a damaged value must not hold the login for minutes.
inline constexpr int kMaxAccessCodeIterations = 10000000;
inline constexpr const char* kAccessCodeHashPrefix = "PB2$";
// Key of the scrambler that earlier editions kept the code with, stored as [Setup] chiave so that an
// old scrambled code can still be read once.
inline constexpr const char* kScramblerKey = "Orbitable";

// True when the code can be a personal code: exactly 6 characters, each a printable character of
// Windows-1252 (the code box takes no other).
bool isValidAccessCode(const QString& code);

// The code as it is compared and hashed: lower case.
QString normalizedAccessCode(const QString& code);

// The rounds a new hash gets: kAccessCodeIterations unless a test lowered them.
int accessCodeIterations();
// Test hook, for tests only: new hashes get that many rounds (0 restores kAccessCodeIterations), so
// that a suite logging in many times stays fast. Returns the count in force before.
int setAccessCodeIterationsForTesting(int rounds);

// A fresh stored form of the code (a new salt every time) with accessCodeIterations() rounds; empty
// when the hash could not be computed.
QString hashAccessCode(const QString& code);

// True when the stored text has the hash's form, with or without its count (prefix, rounds, salt and
// key of the right sizes).
bool isHashedAccessCode(const QString& stored);

// The rounds of a stored hash (kLegacyAccessCodeIterations for one without its count); 0 for any
// other stored text.
int accessCodeHashRounds(const QString& stored);

// True when the code matches the stored hash; false for any other stored text.
bool verifyAccessCode(const QString& code, const QString& stored);

}  // namespace vestaro
