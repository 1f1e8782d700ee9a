#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <string>

struct sqlite3;

namespace vestaro::dbase {

// Registers the dialect's text collation (kTextCollation) and its functions:
//   datevalue(x)         the date of a 'yyyy-mm-dd' text, of any text the BASIC DateValue reads, or
//                        of a day number (days since 30-12-1899), as 'yyyy-mm-dd'; Null otherwise
//   day(x), month(x), year(x)  parts of such a date, as numbers; Null without a date
//   lcase(s), ucase(s)   lower and upper case (accents kept)
//   left(s, n), right(s, n), mid(s, start [, n]), len(s)   as in BASIC (start from 1)
//   s LIKE pattern       Jet patterns: * any text, ? one character, # one digit, [abc] [a-z] [!a-z]
//                        one character of (not of) the list; case and accents ignored
// Returns the SQLite result code.
int registerDialectFunctions(sqlite3* db);

// The collation's folding of one character: two texts compare equal exactly when their characters
// fold alike, one by one.
char32_t foldedCharacter(char32_t c);

// The collation's folding of a UTF-8 text, character by character (a malformed byte stands for
// itself).
std::u32string foldedText(const char* utf8, int length);

// The collation's comparison of two UTF-8 texts: <0, 0 or >0.
int compareIgnoringCaseAndAccents(int length1, const void* text1, int length2, const void* text2);

// The date of a date text as datevalue reads it; nullopt when it is none.
std::optional<QDate> dateOfText(const char* utf8, int length);

}  // namespace vestaro::dbase
