#pragma once

#include <QString>

// The personal access code and its stored form in [Setup] pass.
//
// A code is 6 characters; it is compared ignoring case, so it is lower-cased before it is hashed.
// The stored form is a salted PBKDF2-HMAC-SHA256 hash:
//
//   PB2$<base64 of 12 random salt bytes>$<base64 of the 32-byte derived key>
//
// 65 characters in all, within the 79 that the settings loader reads. Nothing reversible is stored.
namespace vestaro {

inline constexpr int kAccessCodeLength = 6;
inline constexpr int kAccessCodeIterations = 60000;
inline constexpr const char* kAccessCodeHashPrefix = "PB2$";
// Key of the scrambler that earlier editions kept the code with, stored as [Setup] chiave so that an
// old scrambled code can still be read once.
inline constexpr const char* kScramblerKey = "Orbitable";

// True when the code can be a personal code: exactly 6 characters, each a printable character of
// Windows-1252 (the code box takes no other).
bool isValidAccessCode(const QString& code);

// The code as it is compared and hashed: lower case.
QString normalizedAccessCode(const QString& code);

// A fresh stored form of the code (a new salt every time).
QString hashAccessCode(const QString& code);

// True when the stored text has the hash's form (prefix, salt and key of the right sizes).
bool isHashedAccessCode(const QString& stored);

// True when the code matches the stored hash; false for any other stored text.
bool verifyAccessCode(const QString& code, const QString& stored);

}  // namespace vestaro
