#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

#include <optional>
#include <stdexcept>

namespace vestaro::basic {

// The date a text names, in any of the forms the system writes or reads: "05-mar-1997" (month
// abbreviation in any case), "05/03/97", "05/03/1997" optionally followed by a time, " 5- 3- 1997"
// (numbers built with Str), "1997-03-05", "05-03-1997", "05.03.1997". A two-digit year 00-29 is 20xx,
// 30-99 is 19xx. Returns nullopt for a text that names no valid date ("31/02/1997", "", "abc").
std::optional<QDate> dateValue(const QString& text);
// A date or date-time value passes through; a text is read as above; anything else is nullopt.
std::optional<QDate> dateValue(const QVariant& value);

}  // namespace vestaro::basic
