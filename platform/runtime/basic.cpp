#include "platform/runtime/basic.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace vestaro::basic {

BasicError::BasicError(Code code, const QString& message)
    : std::runtime_error(message.toStdString()), code_(code), message_(message) {}

namespace {

// --- Errors ----------------------------------------------------------------------------------------

QString numberForMessage(double value) {
    if (std::isnan(value)) return QStringLiteral("non numerico");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("infinito") : QStringLiteral("-infinito");
    return QString::number(value, 'g', 15);
}

[[noreturn]] void throwOverflow(double value, const QString& range) {
    throw BasicError(BasicError::Code::Overflow,
                     QStringLiteral("Overflow: il valore %1 è fuori dall'intervallo %2")
                         .arg(numberForMessage(value), range));
}

[[noreturn]] void throwNotANumber(const QString& text) {
    throw BasicError(BasicError::Code::TypeMismatch,
                     QStringLiteral("Tipo non corrispondente: \"%1\" non è un numero").arg(text));
}

void requireFinite(double value) {
    if (!std::isfinite(value)) throwOverflow(value, QStringLiteral("dei numeri"));
}

// --- Decimal digits of a double --------------------------------------------------------------------

constexpr int kSignificantDigits = 15;

// A finite double as at most 15 significant decimal digits: value = 0.digits x 10^pointPos.
// Zero has no digits.
struct Decimal {
    std::string digits;  // no leading or trailing zeros
    int pointPos = 0;    // digits before the decimal point (may be zero or negative)
};

Decimal decimalOf(double magnitude) {
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(magnitude),
                                      std::chars_format::scientific, kSignificantDigits - 1);
    const std::string text(buffer.data(), result.ptr);  // d.dddddddddddddde+XX
    const auto e = text.find('e');
    int exponent = 0;
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    Decimal d;
    if (digits.empty()) return d;
    d.digits = digits;
    d.pointPos = exponent + 1;
    return d;
}

// The magnitude rounded half away from zero to the given decimals: integer digits (no leading zeros,
// empty for zero) and exactly `decimals` fraction digits.
std::pair<std::string, std::string> roundedFixed(double magnitude, int decimals) {
    const Decimal d = decimalOf(magnitude);
    const long keep = static_cast<long>(d.pointPos) + decimals;  // digits of round(value x 10^decimals)
    std::string n;
    if (!d.digits.empty() && keep >= 0) {
        n = d.digits.substr(0, static_cast<size_t>(std::min<long>(keep, static_cast<long>(d.digits.size()))));
        n.append(static_cast<size_t>(keep) - n.size(), '0');
        if (static_cast<size_t>(keep) < d.digits.size() && d.digits[static_cast<size_t>(keep)] >= '5') {
            int i = static_cast<int>(n.size()) - 1;
            while (i >= 0 && n[static_cast<size_t>(i)] == '9') n[static_cast<size_t>(i--)] = '0';
            if (i < 0)
                n.insert(n.begin(), '1');
            else
                ++n[static_cast<size_t>(i)];
        }
    }
    const size_t leading = n.find_first_not_of('0');
    n = leading == std::string::npos ? std::string() : n.substr(leading);
    if (n.size() < static_cast<size_t>(decimals)) n.insert(0, static_cast<size_t>(decimals) - n.size(), '0');
    const size_t intLength = n.size() - static_cast<size_t>(decimals);
    std::string intPart = n.substr(0, intLength);
    const size_t intLeading = intPart.find_first_not_of('0');
    intPart = intLeading == std::string::npos ? std::string() : intPart.substr(intLeading);
    return {intPart, n.substr(intLength)};
}

// The number as BASIC writes it for Str and CStr, with "." as the decimal point and no sign.
std::string generalDigits(double value) {
    const Decimal d = decimalOf(value);
    if (d.digits.empty()) return "0";
    const int exponent = d.pointPos - 1;
    std::string text;
    if (exponent < -4 || exponent >= kSignificantDigits) {
        text.push_back(d.digits[0]);
        if (d.digits.size() > 1) {
            text.push_back('.');
            text.append(d.digits, 1, std::string::npos);
        }
        text.append(exponent < 0 ? "E-" : "E+");
        if (std::abs(exponent) < 10) text.push_back('0');
        text.append(std::to_string(std::abs(exponent)));
    } else if (d.pointPos <= 0) {
        text.append("0.");
        text.append(static_cast<size_t>(-d.pointPos), '0');
        text.append(d.digits);
    } else {
        const auto pointPos = static_cast<size_t>(d.pointPos);
        text.append(d.digits, 0, pointPos);
        if (d.digits.size() <= pointPos) {
            text.append(pointPos - d.digits.size(), '0');
        } else {
            text.push_back('.');
            text.append(d.digits, pointPos, std::string::npos);
        }
    }
    return text;
}

// --- Reading numbers ---------------------------------------------------------------------------------

bool isValBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }
bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }
int hexDigit(QChar c) {
    if (isAsciiDigit(c)) return c.unicode() - '0';
    if (c >= u'a' && c <= u'f') return c.unicode() - 'a' + 10;
    if (c >= u'A' && c <= u'F') return c.unicode() - 'A' + 10;
    return -1;
}

// A number's parts as read, in ASCII, for from_chars.
struct NumberText {
    bool negative = false;
    std::string intDigits;
    std::string fracDigits;
    long long exponent = 0;
};

double toDouble(const NumberText& n) {
    if (n.intDigits.empty() && n.fracDigits.empty()) return 0.0;
    const std::string text = (n.intDigits.empty() ? "0" : n.intDigits) + "." +
                             (n.fracDigits.empty() ? "0" : n.fracDigits) + "e" + std::to_string(n.exponent);
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large or too small: which one depends on where the first significant digit stands.
        const size_t firstInt = n.intDigits.find_first_not_of('0');
        long long order = n.exponent;
        if (firstInt != std::string::npos) {
            order += static_cast<long long>(n.intDigits.size() - firstInt);
        } else {
            const size_t firstFrac = n.fracDigits.find_first_not_of('0');
            if (firstFrac == std::string::npos) return 0.0;
            order -= static_cast<long long>(firstFrac);
        }
        if (order <= 0) return 0.0;
        throw BasicError(BasicError::Code::Overflow, QStringLiteral("Overflow: il numero è troppo grande"));
    }
    return n.negative ? -value : value;
}

constexpr long long kExponentLimit = 100000;  // far beyond any double; keeps the sum from overflowing

void addExponentDigit(long long& exponent, QChar c) {
    if (exponent < kExponentLimit) exponent = exponent * 10 + (c.unicode() - '0');
}

// "&H..." or "&O..." digits read as BASIC does: up to 16 bits a signed 16-bit value, up to 32 bits a
// signed 32-bit value, more is an overflow.
double radixValue(uint64_t value, bool anyDigit) {
    if (!anyDigit) return 0.0;
    if (value > 0xFFFFFFFFull)
        throw BasicError(BasicError::Code::Overflow, QStringLiteral("Overflow: il numero è troppo grande"));
    if (value <= 0xFFFFull) return static_cast<int16_t>(static_cast<uint16_t>(value));
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

// Reads hexadecimal or octal digits from text[pos]; skipBlanks lets blanks stand between them.
// Returns the value and the position after the last character read.
std::pair<double, qsizetype> readRadix(const QString& text, qsizetype pos, int radix, bool skipBlanks) {
    uint64_t value = 0;
    bool anyDigit = false;
    for (; pos < text.size(); ++pos) {
        const QChar c = text[pos];
        if (skipBlanks && isValBlank(c)) continue;
        const int digit = hexDigit(c);
        if (digit < 0 || digit >= radix) break;
        anyDigit = true;
        if (value <= 0xFFFFFFFFull)
            value = value * static_cast<uint64_t>(radix) + static_cast<uint64_t>(digit);
    }
    return {radixValue(value, anyDigit), pos};
}

int radixOf(QChar c) {
    if (c == u'h' || c == u'H') return 16;
    if (c == u'o' || c == u'O') return 8;
    return 0;
}

// --- Reading dates and times -----------------------------------------------------------------------

constexpr std::array<const char*, 12> kMonthAbbreviations = {"gen", "feb", "mar", "apr", "mag", "giu",
                                                             "lug", "ago", "set", "ott", "nov", "dic"};
constexpr std::array<const char*, 12> kMonthNames = {"gennaio",   "febbraio", "marzo",    "aprile",
                                                     "maggio",    "giugno",   "luglio",   "agosto",
                                                     "settembre", "ottobre",  "novembre", "dicembre"};
// Monday first, as Qt counts.
constexpr std::array<const char*, 7> kDayNames = {"lunedì",  "martedì", "mercoledì", "giovedì",
                                                  "venerdì", "sabato",  "domenica"};
constexpr std::array<const char*, 7> kDayAbbreviations = {"lun", "mar", "mer", "gio", "ven", "sab", "dom"};

const QDate kDayZero(1899, 12, 30);

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

// Reads the text left to right; every reader skips blanks before what it reads.
class Scanner {
public:
    explicit Scanner(const QString& text) : text_(text) {}

    qsizetype position() const { return pos_; }
    void rewind(qsizetype pos) { pos_ = pos; }
    bool atEnd() {
        skipBlanks();
        return pos_ >= text_.size();
    }
    QChar peek() {
        skipBlanks();
        return pos_ < text_.size() ? text_[pos_] : QChar();
    }
    bool take(QChar c) {
        if (peek() != c) return false;
        ++pos_;
        return true;
    }
    // Decimal digits (at most 9, so the value fits); the count read goes to *digits.
    std::optional<int> number(int* digits = nullptr) {
        skipBlanks();
        int value = 0;
        int count = 0;
        while (pos_ < text_.size() && isAsciiDigit(text_[pos_])) {
            if (++count > 9) return std::nullopt;
            value = value * 10 + (text_[pos_].unicode() - '0');
            ++pos_;
        }
        if (count == 0) return std::nullopt;
        if (digits) *digits = count;
        return value;
    }
    QString word() {
        skipBlanks();
        const qsizetype start = pos_;
        while (pos_ < text_.size() && text_[pos_].isLetter()) ++pos_;
        return text_.mid(start, pos_ - start);
    }

private:
    void skipBlanks() {
        while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
    }

    const QString& text_;
    qsizetype pos_ = 0;
};

// A month given by number or by its Italian name or abbreviation (any case).
std::optional<int> readMonth(Scanner& in) {
    if (isAsciiDigit(in.peek())) return in.number();
    const QString name = in.word().toLower();
    if (name.isEmpty()) return std::nullopt;
    for (int m = 0; m < 12; ++m) {
        if (name == QLatin1String(kMonthAbbreviations[m]) || name == QString::fromUtf8(kMonthNames[m]))
            return m + 1;
    }
    return std::nullopt;
}

int fullYear(int year, int digits) {
    if (digits <= 2) return year < 30 ? 2000 + year : 1900 + year;
    return year;
}

bool isDateSeparator(QChar c) { return c == u'-' || c == u'/' || c == u'.'; }

enum class Found { None, Invalid, Ok };

// Day, month and year joined by one kind of separator, or year first when it has 3-4 digits.
Found readDate(Scanner& in, QDate& date) {
    int firstDigits = 0;
    const auto first = in.number(&firstDigits);
    if (!first) return Found::None;
    const QChar separator = in.peek();
    if (!isDateSeparator(separator)) return Found::None;
    in.take(separator);
    const auto second = readMonth(in);
    if (!second || !in.take(separator)) return Found::Invalid;
    int lastDigits = 0;
    const auto third = in.number(&lastDigits);
    if (!third) return Found::Invalid;
    int day = 0;
    int month = *second;
    int year = 0;
    if (firstDigits >= 3) {
        if (lastDigits > 2) return Found::Invalid;
        year = *first;
        day = *third;
    } else {
        day = *first;
        year = fullYear(*third, lastDigits);
    }
    if (year < 100 || year > 9999) return Found::Invalid;
    date = QDate(year, month, day);
    return date.isValid() ? Found::Ok : Found::Invalid;
}

// hh:mm or hh:mm:ss, optionally followed by AM/PM (or A/P).
Found readTime(Scanner& in, QTime& time) {
    const auto hours = in.number();
    if (!hours) return Found::None;
    if (!in.take(u':')) return Found::Invalid;
    const auto minutes = in.number();
    if (!minutes) return Found::Invalid;
    std::optional<int> seconds = 0;
    if (in.take(u':')) seconds = in.number();
    if (!seconds) return Found::Invalid;
    int h = *hours;
    const QString suffix = in.word().toUpper();
    if (!suffix.isEmpty()) {
        const bool pm = suffix == u"PM" || suffix == u"P";
        if (!pm && suffix != u"AM" && suffix != u"A") return Found::Invalid;
        if (h > 12) return Found::Invalid;
        h = h % 12 + (pm ? 12 : 0);
    }
    if (h > 23 || *minutes > 59 || *seconds > 59) return Found::Invalid;
    time = QTime(h, *minutes, *seconds);
    return Found::Ok;
}

struct Moment {
    std::optional<QDate> date;
    std::optional<QTime> time;
};

// A date, a time, or a date followed by a time, and nothing else.
std::optional<Moment> readMoment(const QString& text) {
    Scanner in(text);
    Moment moment;
    QDate date;
    switch (readDate(in, date)) {
        case Found::Invalid:
            return std::nullopt;
        case Found::Ok:
            moment.date = date;
            break;
        case Found::None:
            in.rewind(0);
            break;
    }
    if (!in.atEnd()) {
        QTime time;
        if (readTime(in, time) != Found::Ok || !in.atEnd()) return std::nullopt;
        moment.time = time;
    }
    if (!moment.date && !moment.time) return std::nullopt;
    return moment;
}

// --- Format: numbers -------------------------------------------------------------------------------

constexpr QChar kThousands = u'.';
constexpr QChar kDecimal = u',';

// Splits a pattern at ";" outside quotes and escapes.
QStringList sections(const QString& pattern) {
    QStringList parts;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'"') quoted = !quoted;
        if (c == u'\\' && !quoted && i + 1 < pattern.size()) {
            current += c;
            current += pattern[++i];
            continue;
        }
        if (c == u';' && !quoted) {
            parts << current;
            current.clear();
            continue;
        }
        current += c;
    }
    parts << current;
    return parts;
}

struct NumberToken {
    enum Kind { Hash, Zero, Point, Comma, Literal } kind;
    QString text;  // for literals
};

std::vector<NumberToken> numberTokens(const QString& section, int& percents) {
    std::vector<NumberToken> tokens;
    bool point = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == u'"') {
            const qsizetype end = section.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? section.size() : end;
            tokens.push_back({NumberToken::Literal, section.mid(i + 1, stop - i - 1)});
            i = stop;
        } else if (c == u'\\') {
            if (i + 1 < section.size()) tokens.push_back({NumberToken::Literal, QString(section[++i])});
        } else if (c == u'#') {
            tokens.push_back({NumberToken::Hash, {}});
        } else if (c == u'0') {
            tokens.push_back({NumberToken::Zero, {}});
        } else if (c == u'.' && !point) {
            point = true;
            tokens.push_back({NumberToken::Point, {}});
        } else if (c == u',') {
            tokens.push_back({NumberToken::Comma, {}});
        } else {
            if (c == u'%') ++percents;
            tokens.push_back({NumberToken::Literal, QString(c)});
        }
    }
    return tokens;
}

bool isDigitToken(const NumberToken& t) { return t.kind == NumberToken::Hash || t.kind == NumberToken::Zero; }

// One section of a number pattern applied to the value; withMinus puts "-" before a negative value.
QString formatNumberSection(double value, const QString& section, bool withMinus) {
    int percents = 0;
    const std::vector<NumberToken> tokens = numberTokens(section, percents);
    size_t pointIndex = tokens.size();
    for (size_t i = 0; i < tokens.size(); ++i)
        if (tokens[i].kind == NumberToken::Point) pointIndex = i;

    // Integer part: grouping when a comma stands between digit places, scaling by 1000 for each comma
    // after the last digit place.
    size_t firstDigit = pointIndex;
    size_t lastDigit = pointIndex;
    for (size_t i = 0; i < pointIndex; ++i) {
        if (!isDigitToken(tokens[i])) continue;
        if (firstDigit == pointIndex) firstDigit = i;
        lastDigit = i;
    }
    bool grouping = false;
    int scale = 0;
    int minIntDigits = 0;
    bool zeroSeen = false;
    for (size_t i = 0; i < pointIndex; ++i) {
        if (tokens[i].kind == NumberToken::Comma && firstDigit < i) {
            if (i < lastDigit)
                grouping = true;
            else
                ++scale;
        }
        if (tokens[i].kind == NumberToken::Zero) zeroSeen = true;
        if (zeroSeen && isDigitToken(tokens[i])) ++minIntDigits;
    }
    if (lastDigit != pointIndex) {
        // A comma after the last digit place only scales when nothing but commas follows it.
        for (size_t i = lastDigit + 1; i < pointIndex; ++i)
            if (tokens[i].kind != NumberToken::Comma) scale = 0;
    }

    int decimals = 0;
    int minDecimals = 0;
    for (size_t i = pointIndex; i < tokens.size(); ++i) {
        if (!isDigitToken(tokens[i])) continue;
        ++decimals;
        if (tokens[i].kind == NumberToken::Zero) minDecimals = decimals;
    }

    double scaled = value;
    for (int i = 0; i < percents; ++i) scaled *= 100.0;
    for (int i = 0; i < scale; ++i) scaled /= 1000.0;
    requireFinite(scaled);
    auto [intDigits, fracDigits] = roundedFixed(scaled, decimals);
    const bool zero = intDigits.empty() && fracDigits.find_first_not_of('0') == std::string::npos;
    if (intDigits.size() < static_cast<size_t>(minIntDigits))
        intDigits.insert(0, static_cast<size_t>(minIntDigits) - intDigits.size(), '0');

    // Integer places are filled from the right; the leftmost one takes every digit left over.
    struct Piece {
        QChar c;
        bool digit;
    };
    std::vector<Piece> reversed;
    std::string remaining = intDigits;
    auto takeDigit = [&]() {
        reversed.push_back({QChar(remaining.back()), true});
        remaining.pop_back();
    };
    if (firstDigit == pointIndex)
        while (!remaining.empty()) takeDigit();
    for (size_t i = pointIndex; i-- > 0;) {
        const NumberToken& t = tokens[i];
        if (isDigitToken(t)) {
            if (i == firstDigit)
                while (!remaining.empty()) takeDigit();
            else if (!remaining.empty())
                takeDigit();
        } else if (t.kind == NumberToken::Literal) {
            for (qsizetype k = t.text.size(); k-- > 0;) reversed.push_back({t.text[k], false});
        }
    }
    QString out;
    int digitCount = 0;
    for (auto it = reversed.begin(); it != reversed.end(); ++it) {
        if (it->digit) {
            if (grouping && digitCount > 0 && digitCount % 3 == 0) out += kThousands;
            ++digitCount;
        }
        out += it->c;
    }
    std::reverse(out.begin(), out.end());

    const size_t lastNonZero = fracDigits.find_last_not_of('0');
    const int shownDecimals =
        std::max(minDecimals, lastNonZero == std::string::npos ? 0 : static_cast<int>(lastNonZero) + 1);
    int decimal = 0;
    for (size_t i = pointIndex; i < tokens.size(); ++i) {
        const NumberToken& t = tokens[i];
        if (t.kind == NumberToken::Point) {
            out += kDecimal;
        } else if (isDigitToken(t)) {
            if (decimal < shownDecimals) out += QChar(fracDigits[static_cast<size_t>(decimal)]);
            ++decimal;
        } else if (t.kind == NumberToken::Literal) {
            out += t.text;
        }
    }
    if (withMinus && value < 0 && !zero) out.prepend(u'-');
    return out;
}

QString formatNumberPattern(double value, const QString& pattern) {
    const QStringList parts = sections(pattern);
    if (value < 0 && parts.size() >= 2 && !parts[1].isEmpty())
        return formatNumberSection(-value, parts[1], false);
    if (value == 0 && parts.size() >= 3 && !parts[2].isEmpty())
        return formatNumberSection(0, parts[2], false);
    return formatNumberSection(value, parts[0], true);
}

// The pattern behind a named number format, or an empty string when the name is none of them.
QString namedNumberPattern(const QString& name) {
    const QString key = name.trimmed().toLower();
    if (key == u"currency") return QStringLiteral("\"L. \"#,##0");
    if (key == u"percent") return QStringLiteral("0.00%");
    if (key == u"fixed") return QStringLiteral("0.00");
    if (key == u"standard") return QStringLiteral("#,##0.00");
    return {};
}

bool isGeneralNumber(const QString& pattern) {
    const QString key = pattern.trimmed().toLower();
    return pattern.isEmpty() || key == u"general number";
}

// --- Format: dates -----------------------------------------------------------------------------------

QString namedDatePattern(const QString& name) {
    const QString key = name.trimmed().toLower();
    if (key == u"long date") return QStringLiteral("dddd d mmmm yyyy");
    if (key == u"medium date") return QStringLiteral("dd-mmm-yyyy");
    if (key == u"short date") return QStringLiteral("dd/mm/yy");
    if (key == u"long time") return QStringLiteral("hh:mm:ss");
    if (key == u"medium time" || key == u"short time") return QStringLiteral("hh:mm");
    return {};
}

bool isGeneralDate(const QString& pattern) {
    return pattern.trimmed().compare(u"general date", Qt::CaseInsensitive) == 0;
}

bool isDateLetter(QChar c) {
    switch (c.toLower().unicode()) {
        case 'd':
        case 'm':
        case 'y':
        case 'h':
        case 'n':
        case 's':
        case 'w':
        case 'q':
        case 'c':
            return true;
        default:
            return false;
    }
}

// True when the pattern formats a date rather than a number: a named date format, or date letters
// and no digit places outside quotes and escapes.
bool isDatePattern(const QString& pattern) {
    if (isGeneralDate(pattern) || !namedDatePattern(pattern).isEmpty()) return true;
    if (!namedNumberPattern(pattern).isEmpty() || isGeneralNumber(pattern)) return false;
    bool letters = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'"') {
            const qsizetype end = pattern.indexOf(u'"', i + 1);
            i = end < 0 ? pattern.size() : end;
        } else if (c == u'\\') {
            ++i;
        } else if (c == u'#' || c == u'0' || c == u'%') {
            return false;
        } else if (isDateLetter(c)) {
            letters = true;
        }
    }
    return letters;
}

struct DateToken {
    QChar letter;  // lower-case d m y h n s w q c, 'a' for an AM/PM marker, 0 for a literal
    int count = 0;
    QString text;  // literal text, or the AM/PM marker as written
};

std::vector<DateToken> dateTokens(const QString& pattern) {
    std::vector<DateToken> tokens;
    static const std::array<QString, 3> markers = {QStringLiteral("am/pm"), QStringLiteral("a/p"),
                                                   QStringLiteral("ampm")};
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        bool marker = false;
        for (const QString& m : markers) {
            if (pattern.mid(i, m.size()).compare(m, Qt::CaseInsensitive) == 0) {
                tokens.push_back({u'a', 0, pattern.mid(i, m.size())});
                i += m.size() - 1;
                marker = true;
                break;
            }
        }
        if (marker) continue;
        if (c == u'"') {
            const qsizetype end = pattern.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? pattern.size() : end;
            tokens.push_back({QChar(), 0, pattern.mid(i + 1, stop - i - 1)});
            i = stop;
        } else if (c == u'\\') {
            if (i + 1 < pattern.size()) tokens.push_back({QChar(), 0, QString(pattern[++i])});
        } else if (isDateLetter(c)) {
            const QChar letter = c.toLower();
            int count = 0;
            while (i < pattern.size() && pattern[i].toLower() == letter) {
                ++count;
                ++i;
            }
            --i;
            tokens.push_back({letter, count, {}});
        } else {
            tokens.push_back({QChar(), 0, QString(c)});
        }
    }
    return tokens;
}

QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

QString formatDatePattern(const QDate& date, const QTime& time, const QString& pattern);

QString generalDate(const QDate& date, const QTime& time) {
    const bool midnight = time == QTime(0, 0);
    if (date == kDayZero && !midnight) return formatDatePattern(date, time, QStringLiteral("hh:mm:ss"));
    const QString day = formatDatePattern(date, time, QStringLiteral("dd/mm/yyyy"));
    return midnight ? day : day + formatDatePattern(date, time, QStringLiteral(" hh:mm:ss"));
}

QString formatDatePattern(const QDate& date, const QTime& time, const QString& pattern) {
    const std::vector<DateToken> tokens = dateTokens(pattern);
    bool twelveHour = false;
    for (const DateToken& t : tokens)
        if (t.letter == u'a') twelveHour = true;

    QString out;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const DateToken& t = tokens[i];
        switch (t.letter.unicode()) {
            case 0:
                out += t.text;
                break;
            case 'd':
                if (t.count == 1)
                    out += QString::number(date.day());
                else if (t.count == 2)
                    out += twoDigits(date.day());
                else if (t.count == 3)
                    out += dayAbbreviation(date.dayOfWeek());
                else if (t.count == 4)
                    out += dayName(date.dayOfWeek());
                else if (t.count == 5)
                    out += formatDatePattern(date, time, namedDatePattern(QStringLiteral("short date")));
                else
                    out += formatDatePattern(date, time, namedDatePattern(QStringLiteral("long date")));
                break;
            case 'm': {
                // Minutes right after hours or right before seconds.
                bool minutes = false;
                if (t.count <= 2) {
                    for (size_t k = i; k-- > 0;)
                        if (!tokens[k].letter.isNull()) {
                            minutes = tokens[k].letter == u'h';
                            break;
                        }
                    for (size_t k = i + 1; k < tokens.size() && !minutes; ++k)
                        if (!tokens[k].letter.isNull()) {
                            minutes = tokens[k].letter == u's';
                            break;
                        }
                }
                const int n = minutes ? time.minute() : date.month();
                if (t.count == 1)
                    out += QString::number(n);
                else if (t.count == 2)
                    out += twoDigits(n);
                else if (t.count == 3)
                    out += monthAbbreviation(date.month());
                else
                    out += monthName(date.month());
                break;
            }
            case 'y':
                if (t.count == 1)
                    out += QString::number(date.dayOfYear());
                else if (t.count == 2)
                    out += twoDigits(date.year() % 100);
                else if (t.count == 3)
                    out += twoDigits(date.year() % 100) + QString::number(date.dayOfYear());
                else
                    out += QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
                break;
            case 'h': {
                int h = time.hour();
                if (twelveHour) h = h % 12 == 0 ? 12 : h % 12;
                out += t.count == 1 ? QString::number(h) : twoDigits(h);
                break;
            }
            case 'n':
                out += t.count == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
                break;
            case 's':
                out += t.count == 1 ? QString::number(time.second()) : twoDigits(time.second());
                break;
            case 'w':
                if (t.count == 1) {
                    out += QString::number(date.dayOfWeek() % 7 + 1);  // Sunday is 1
                } else {
                    // The week holding 1 January is week 1, weeks starting on Sunday.
                    const int jan1 = QDate(date.year(), 1, 1).dayOfWeek() % 7;
                    out += QString::number((date.dayOfYear() - 1 + jan1) / 7 + 1);
                }
                break;
            case 'q':
                out += QString::number((date.month() - 1) / 3 + 1);
                break;
            case 'c':
                out += generalDate(date, time);
                break;
            case 'a': {
                const bool pm = time.hour() >= 12;
                const QString lower = t.text.toLower();
                QString marker;
                if (lower == u"am/pm")
                    marker = pm ? t.text.mid(3, 2) : t.text.left(2);
                else if (lower == u"a/p")
                    marker = pm ? t.text.mid(2, 1) : t.text.left(1);
                else
                    marker = pm ? QStringLiteral("PM") : QStringLiteral("AM");
                out += marker;
                break;
            }
            default:
                break;
        }
    }
    return out;
}

QString formatMoment(const QDate& date, const QTime& time, const QString& pattern) {
    if (isGeneralDate(pattern)) return generalDate(date, time);
    const QString named = namedDatePattern(pattern);
    return formatDatePattern(date, time, named.isEmpty() ? pattern : named);
}

// BASIC's date serial: days since 30/12/1899, the time as the fraction (away from zero).
constexpr double kFirstSerial = -657434.0;  // 1/1/100
constexpr double kLastSerial = 2958465.0;   // 31/12/9999

std::pair<QDate, QTime> momentOfSerial(double serial) {
    if (!(serial > kFirstSerial - 1 && serial < kLastSerial + 1))
        throwOverflow(serial, QStringLiteral("delle date"));
    auto days = static_cast<long long>(std::trunc(serial));
    long long seconds = std::llround(std::fabs(serial - std::trunc(serial)) * 86400.0);
    if (seconds >= 86400) {
        seconds = 0;
        days += serial < 0 ? -1 : 1;
    }
    const QDate date = kDayZero.addDays(days);
    if (!date.isValid() || date.year() < 100 || date.year() > 9999)
        throwOverflow(serial, QStringLiteral("delle date"));
    return {date, QTime(0, 0).addSecs(static_cast<int>(seconds))};
}

double serialOf(const QDate& date, const QTime& time) {
    const auto days = static_cast<double>(kDayZero.daysTo(date));
    const double fraction = time.msecsSinceStartOfDay() / 86400000.0;
    return days < 0 ? days - fraction : days + fraction;
}

}  // namespace

// --- Numbers -----------------------------------------------------------------------------------------

QString Str(double value) {
    requireFinite(value);
    std::string text = generalDigits(value);
    if (text.size() > 1 && text[0] == '0' && text[1] == '.') text.erase(0, 1);
    return (value < 0 && text != "0" ? QStringLiteral("-") : QStringLiteral(" ")) +
           QString::fromStdString(text);
}

double Val(const QString& text) {
    qsizetype pos = 0;
    auto skip = [&]() {
        while (pos < text.size() && isValBlank(text[pos])) ++pos;
    };
    skip();
    if (pos + 1 < text.size() && text[pos] == u'&') {
        const int radix = radixOf(text[pos + 1]);
        return radix ? readRadix(text, pos + 2, radix, true).first : 0.0;
    }
    NumberText n;
    if (pos < text.size() && (text[pos] == u'-' || text[pos] == u'+')) {
        n.negative = text[pos] == u'-';
        ++pos;
    }
    bool point = false;
    for (skip(); pos < text.size(); ++pos, skip()) {
        const QChar c = text[pos];
        if (isAsciiDigit(c)) {
            (point ? n.fracDigits : n.intDigits) += static_cast<char>(c.unicode());
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (pos < text.size() && (n.intDigits.size() + n.fracDigits.size()) > 0) {
        const QChar e = text[pos].toUpper();
        if (e == u'E' || e == u'D') {
            qsizetype p = pos + 1;
            while (p < text.size() && isValBlank(text[p])) ++p;
            bool negativeExponent = false;
            if (p < text.size() && (text[p] == u'-' || text[p] == u'+')) negativeExponent = text[p++] == u'-';
            long long exponent = 0;
            bool anyDigit = false;
            for (; p < text.size(); ++p) {
                if (isValBlank(text[p])) continue;
                if (!isAsciiDigit(text[p])) break;
                anyDigit = true;
                addExponentDigit(exponent, text[p]);
            }
            if (anyDigit) n.exponent = negativeExponent ? -exponent : exponent;
        }
    }
    return toDouble(n);
}

int16_t CInt(double value) {
    double r = std::round(value);
    if (std::fabs(value - std::trunc(value)) == 0.5) r = 2.0 * std::round(value / 2.0);
    if (!(r >= -32768.0 && r <= 32767.0)) throwOverflow(value, QStringLiteral("-32768..32767"));
    return static_cast<int16_t>(r);
}

int32_t CLng(double value) {
    double r = std::round(value);
    if (std::fabs(value - std::trunc(value)) == 0.5) r = 2.0 * std::round(value / 2.0);
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        throwOverflow(value, QStringLiteral("-2147483648..2147483647"));
    return static_cast<int32_t>(r);
}

int16_t CInt(const QString& text) { return CInt(CDbl(text)); }
int32_t CLng(const QString& text) { return CLng(CDbl(text)); }

double Fix(double value) { return std::trunc(value); }
double Int(double value) { return std::floor(value); }

QString CStr(double value) {
    requireFinite(value);
    QString text = QString::fromStdString(generalDigits(value)).replace(u'.', kDecimal);
    return value < 0 && text != u"0" ? u'-' + text : text;
}

double CDbl(const QString& text) {
    const QString t = text.trimmed();
    qsizetype pos = 0;
    if (t.size() >= 2 && t[0] == u'&' && radixOf(t[1])) {
        const auto [value, end] = readRadix(t, 2, radixOf(t[1]), false);
        if (end == 2 || end != t.size()) throwNotANumber(text);
        return value;
    }
    NumberText n;
    if (pos < t.size() && (t[pos] == u'-' || t[pos] == u'+')) n.negative = t[pos++] == u'-';
    for (; pos < t.size(); ++pos) {
        const QChar c = t[pos];
        if (isAsciiDigit(c)) {
            n.intDigits += static_cast<char>(c.unicode());
        } else if (c == kThousands && !n.intDigits.empty() && pos + 1 < t.size() &&
                   isAsciiDigit(t[pos + 1])) {
            continue;
        } else {
            break;
        }
    }
    if (pos < t.size() && t[pos] == kDecimal)
        for (++pos; pos < t.size() && isAsciiDigit(t[pos]); ++pos)
            n.fracDigits += static_cast<char>(t[pos].unicode());
    if (n.intDigits.empty() && n.fracDigits.empty()) throwNotANumber(text);
    if (pos < t.size() && (t[pos].toUpper() == u'E' || t[pos].toUpper() == u'D')) {
        ++pos;
        bool negativeExponent = false;
        if (pos < t.size() && (t[pos] == u'-' || t[pos] == u'+')) negativeExponent = t[pos++] == u'-';
        long long exponent = 0;
        const qsizetype start = pos;
        for (; pos < t.size() && isAsciiDigit(t[pos]); ++pos) addExponentDigit(exponent, t[pos]);
        if (pos == start) throwNotANumber(text);
        n.exponent = negativeExponent ? -exponent : exponent;
    }
    if (pos != t.size()) throwNotANumber(text);
    return toDouble(n);
}

// --- Dates and times ---------------------------------------------------------------------------------

std::optional<QDate> dateValue(const QString& text) {
    const auto moment = readMoment(text);
    if (!moment) return std::nullopt;
    return moment->date;
}

std::optional<QDate> dateValue(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::QDate: {
            const QDate date = value.toDate();
            return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
        }
        case QMetaType::QDateTime: {
            const QDate date = value.toDateTime().date();
            return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
        }
        case QMetaType::QString:
            return dateValue(value.toString());
        default:
            return std::nullopt;
    }
}

std::optional<QTime> timeValue(const QString& text) {
    const auto moment = readMoment(text);
    if (!moment) return std::nullopt;
    return moment->time.value_or(QTime(0, 0));
}

std::optional<QDateTime> dateTimeValue(const QString& text) {
    const auto moment = readMoment(text);
    if (!moment) return std::nullopt;
    return QDateTime(moment->date.value_or(kDayZero), moment->time.value_or(QTime(0, 0)), Qt::UTC);
}

QDate DateValue(const QString& text) {
    const auto date = dateValue(text);
    if (!date)
        throw BasicError(BasicError::Code::TypeMismatch,
                         QStringLiteral("Tipo non corrispondente: \"%1\" non è una data").arg(text));
    return *date;
}

QTime TimeValue(const QString& text) {
    const auto time = timeValue(text);
    if (!time)
        throw BasicError(BasicError::Code::TypeMismatch,
                         QStringLiteral("Tipo non corrispondente: \"%1\" non è un orario").arg(text));
    return *time;
}

QString monthName(int month) {
    return month >= 1 && month <= 12 ? QString::fromUtf8(kMonthNames[static_cast<size_t>(month - 1)])
                                     : QString();
}

QString monthAbbreviation(int month) {
    return month >= 1 && month <= 12
               ? QString::fromLatin1(kMonthAbbreviations[static_cast<size_t>(month - 1)])
               : QString();
}

QString dayName(int dayOfWeek) {
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? QString::fromUtf8(kDayNames[static_cast<size_t>(dayOfWeek - 1)])
                                            : QString();
}

QString dayAbbreviation(int dayOfWeek) {
    return dayOfWeek >= 1 && dayOfWeek <= 7
               ? QString::fromLatin1(kDayAbbreviations[static_cast<size_t>(dayOfWeek - 1)])
               : QString();
}

// --- Format ------------------------------------------------------------------------------------------

QString Format(double value, const QString& pattern) {
    requireFinite(value);
    if (isDatePattern(pattern)) {
        const auto [date, time] = momentOfSerial(value);
        return formatMoment(date, time, pattern);
    }
    if (isGeneralNumber(pattern)) return CStr(value);
    const QString named = namedNumberPattern(pattern);
    return formatNumberPattern(value, named.isEmpty() ? pattern : named);
}

QString Format(const QDateTime& value, const QString& pattern) {
    if (!value.isValid()) return {};
    if (pattern.trimmed().isEmpty()) return generalDate(value.date(), value.time());
    if (!isDatePattern(pattern)) return Format(serialOf(value.date(), value.time()), pattern);
    return formatMoment(value.date(), value.time(), pattern);
}

QString Format(const QDate& value, const QString& pattern) {
    if (!value.isValid()) return {};
    if (pattern.trimmed().isEmpty()) return generalDate(value, QTime(0, 0));
    if (!isDatePattern(pattern)) return Format(serialOf(value, QTime(0, 0)), pattern);
    return formatMoment(value, QTime(0, 0), pattern);
}

QString Format(const QTime& value, const QString& pattern) {
    if (!value.isValid()) return {};
    if (pattern.trimmed().isEmpty()) return generalDate(kDayZero, value);
    if (!isDatePattern(pattern)) return Format(serialOf(kDayZero, value), pattern);
    return formatMoment(kDayZero, value, pattern);
}

QString Format(const QVariant& value, const QString& pattern) {
    if (value.isNull() || !value.isValid()) return {};
    switch (value.typeId()) {
        case QMetaType::QDate:
            return Format(value.toDate(), pattern);
        case QMetaType::QDateTime:
            return Format(value.toDateTime(), pattern);
        case QMetaType::QTime:
            return Format(value.toTime(), pattern);
        case QMetaType::Bool:
            return Format(value.toBool() ? -1.0 : 0.0, pattern);
        case QMetaType::QString: {
            const QString text = value.toString();
            if (isDatePattern(pattern)) {
                const auto moment = readMoment(text);
                if (!moment) return text;
                return formatMoment(moment->date.value_or(kDayZero), moment->time.value_or(QTime(0, 0)),
                                    pattern);
            }
            try {
                return Format(CDbl(text), pattern);
            } catch (const BasicError&) {
                // As BASIC's Format does: a text that is no number comes back as it is.
                return text;
            }
        }
        default:
            break;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? Format(number, pattern) : value.toString();
}

}  // namespace vestaro::basic
