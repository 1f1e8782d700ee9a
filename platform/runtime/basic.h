#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <stdexcept>

// BASIC conversions and formats with one fixed Italian profile, whatever the machine's locale:
// "." groups thousands and "," separates decimals in every text read or shown with that profile,
// while Str and Val keep BASIC's own "." decimal point. Month and day names are Italian.
namespace vestaro::basic {

// A conversion that cannot be made. The message is Italian and names the offending value.
class BasicError : public std::runtime_error {
public:
    enum class Code {
        Overflow = 6,       // a value outside the range of the target (or not a finite number)
        TypeMismatch = 13,  // a text that cannot be read as the target type
    };
    BasicError(Code code, const QString& message);

    Code code() const { return code_; }
    QString message() const { return message_; }

private:
    Code code_;
    QString message_;
};

// --- Numbers -------------------------------------------------------------------------------------

// The number as BASIC's Str writes it: a leading blank for a non-negative value, "." as the decimal
// point, no leading zero before it (Str(0.5) is " .5"), 15 significant digits, exponent form from
// 1E+15 and below 1E-04 ("1E+15", "1.5E-05"). Throws Overflow for NaN or an infinity.
QString Str(double value);

// BASIC's leading-number reading: blanks and tabs are skipped anywhere, a sign, digits, one "." and an
// exponent (E or D) are read until the first character that cannot continue the number; "&H" and "&O"
// read hexadecimal and octal (up to 16 bits as a signed 16-bit value, up to 32 bits as a signed 32-bit
// value). An empty or non-numeric text is 0. Throws Overflow for a number too large for a double.
double Val(const QString& text);

// Nearest integer, halves to even ("banker's rounding"), checked against the 16-bit range
// -32768..32767 (CInt) or the 32-bit range (CLng). Throws Overflow outside it or for NaN.
int16_t CInt(double value);
int32_t CLng(double value);
// The text is read as CDbl reads it, then converted: throws TypeMismatch or Overflow.
int16_t CInt(const QString& text);
int32_t CLng(const QString& text);

// Integer part toward zero (Fix) and toward minus infinity (Int). NaN and infinities pass through.
double Fix(double value);
double Int(double value);

// The number with 15 significant digits and the Italian decimal separator, without thousands
// separators or leading blank: CStr(1250.5) is "1250,5", CStr(0.1 + 0.2) is "0,3", CStr(1e15) "1E+15".
// Throws Overflow for NaN or an infinity.
QString CStr(double value);

// Reads a number written with the Italian separators: blanks around it, a leading sign, "." between
// digits grouping thousands (ignored), "," for decimals, an optional exponent, or "&H"/"&O".
// "1.250,5" is 1250.5. Throws TypeMismatch for an empty text or one that is not wholly a number,
// Overflow for a number too large for a double.
double CDbl(const QString& text);

// --- Dates and times -------------------------------------------------------------------------------

// The date a text names, in any of the forms the system writes or reads: "05-mar-1997" (month
// abbreviation or name in any case), "05/03/97", "05/03/1997" optionally followed by a time,
// " 5- 3- 1997" (numbers built with Str), "1997-03-05", "05-03-1997", "05.03.1997". A two-digit year
// 00-29 is 20xx, 30-99 is 19xx. Returns nullopt for a text that names no valid date ("31/02/1997",
// "", "abc", a time alone).
std::optional<QDate> dateValue(const QString& text);
// A date or date-time value passes through; a text is read as above; anything else is nullopt.
std::optional<QDate> dateValue(const QVariant& value);

// The time a text names: "hh:mm" or "hh:mm:ss", optionally followed by "AM"/"PM" (or "A"/"P"), alone
// or after a date as dateValue reads it ("05/03/1997 14:30"); a date alone is midnight. Returns
// nullopt for anything else ("25:00", "abc", "").
std::optional<QTime> timeValue(const QString& text);

// A date, a time, or both (a time alone falls on 30/12/1899, BASIC's day zero; a date alone at
// midnight), as a UTC date-time so that no daylight-saving gap can make it invalid. Returns nullopt
// when the text is neither.
std::optional<QDateTime> dateTimeValue(const QString& text);

// The throwing forms of dateValue and timeValue: TypeMismatch for a text that is not a date or time.
QDate DateValue(const QString& text);
QTime TimeValue(const QString& text);

// Italian month (1-12) and weekday (Qt's 1 = Monday .. 7 = Sunday) names, lower case.
QString monthName(int month);            // "marzo"
QString monthAbbreviation(int month);    // "mar"
QString dayName(int dayOfWeek);          // "mercoledì"
QString dayAbbreviation(int dayOfWeek);  // "mer"

// --- Format ----------------------------------------------------------------------------------------

// BASIC's Format with the Italian profile.
// Numbers: named formats "Currency" ("L. 1.250.000", whole lire; negative "-L. 1.250.000"),
// "Percent" ("12,50%"), "Fixed" ("1250,50"), "Standard" ("1.250,50"), "General Number" (as CStr); or a
// pattern where "#" is a digit shown when significant, "0" a digit always shown, "," (between digit
// places) asks for thousands grouping, "," just before the decimal point or at the end divides by
// 1000, "." places the decimal point, "%" multiplies by 100; other characters, "\x" and "quoted text"
// are copied. Up to four sections split by ";" (positive; negative; zero; Null). The output groups
// thousands with "." and separates decimals with ","; a negative value gets a leading "-" (unless
// its section is given), none when it rounds to zero. Rounding is half away from zero on the value's
// 15 significant digits. A pattern of only "#" shows 0 as "". An empty pattern gives CStr. A date
// pattern formats the number as a date serial (days since 30/12/1899). Throws Overflow for NaN, an
// infinity, or a serial outside the dates 1/1/100 .. 31/12/9999.
QString Format(double value, const QString& pattern);

// Dates and times: named formats "General Date" ("dd/mm/yyyy", with " hh:mm:ss" only when the time is
// not midnight), "Long Date" ("mercoledì 5 marzo 1997"), "Medium Date" ("05-mar-1997"), "Short Date"
// ("05/03/97"), "Long Time" ("hh:mm:ss"), "Medium Time" and "Short Time" ("hh:mm"); or a pattern of
// d dd ddd dddd ddddd dddddd, m mm mmm mmmm (minutes after h or before s), yy yyyy, y (day of year),
// h hh, n nn, s ss, w ww, q, c, AM/PM am/pm A/P a/p (12-hour clock), ":" and "/", with literals as for
// numbers. Named formats ignore case. A number pattern formats the date as its serial number.
QString Format(const QDateTime& value, const QString& pattern);
QString Format(const QDate& value, const QString& pattern);
QString Format(const QTime& value, const QString& pattern);

// Dispatches on the value: Null or invalid gives ""; numbers and truth values (-1/0) as numbers;
// dates and times as above; a text is read as a date/time for a date pattern and as a number
// (CDbl) for a number pattern, and comes back unchanged when it cannot be read.
QString Format(const QVariant& value, const QString& pattern);

}  // namespace vestaro::basic
