#include "platform/runtime/basic.h"

#include <array>

namespace vestaro::basic {

namespace {

constexpr std::array<const char*, 12> kMonthAbbreviations = {"gen", "feb", "mar", "apr", "mag", "giu",
                                                             "lug", "ago", "set", "ott", "nov", "dic"};
constexpr std::array<const char*, 12> kMonthNames = {"gennaio", "febbraio", "marzo",     "aprile",
                                                     "maggio",  "giugno",   "luglio",    "agosto",
                                                     "settembre", "ottobre", "novembre", "dicembre"};

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

// Reads the text left to right; every reader skips blanks before what it reads.
class Scanner {
public:
    explicit Scanner(const QString& text) : text_(text) {}

    void skipBlanks()
    {
        while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
    }
    bool atEnd()
    {
        skipBlanks();
        return pos_ >= text_.size();
    }
    QChar peek()
    {
        skipBlanks();
        return pos_ < text_.size() ? text_[pos_] : QChar();
    }
    bool take(QChar c)
    {
        if (peek() != c) return false;
        ++pos_;
        return true;
    }
    // Decimal digits (at most 9, so the value fits); the count read goes to *digits.
    std::optional<int> number(int* digits = nullptr)
    {
        skipBlanks();
        int value = 0;
        int count = 0;
        while (pos_ < text_.size() && text_[pos_].isDigit() && text_[pos_].unicode() < 128) {
            if (++count > 9) return std::nullopt;
            value = value * 10 + (text_[pos_].unicode() - '0');
            ++pos_;
        }
        if (count == 0) return std::nullopt;
        if (digits) *digits = count;
        return value;
    }
    QString word()
    {
        skipBlanks();
        const qsizetype start = pos_;
        while (pos_ < text_.size() && text_[pos_].isLetter()) ++pos_;
        return text_.mid(start, pos_ - start);
    }

private:
    const QString& text_;
    qsizetype pos_ = 0;
};

// A month given by number or by its Italian name or abbreviation (any case).
std::optional<int> readMonth(Scanner& in)
{
    if (in.peek().isDigit()) return in.number();
    const QString name = in.word().toLower();
    if (name.isEmpty()) return std::nullopt;
    for (int m = 0; m < 12; ++m) {
        if (name == QLatin1String(kMonthAbbreviations[m]) || name == QLatin1String(kMonthNames[m]))
            return m + 1;
    }
    return std::nullopt;
}

int fullYear(int year, int digits)
{
    if (digits <= 2) return year < 30 ? 2000 + year : 1900 + year;
    return year;
}

// An optional trailing time: hh:mm or hh:mm:ss, each part in range.
bool readTrailingTime(Scanner& in)
{
    if (in.atEnd()) return true;
    const auto hours = in.number();
    if (!hours || !in.take(u':')) return false;
    const auto minutes = in.number();
    if (!minutes) return false;
    std::optional<int> seconds = 0;
    if (in.take(u':')) seconds = in.number();
    if (!seconds || *hours > 23 || *minutes > 59 || *seconds > 59) return false;
    return in.atEnd();
}

bool isDateSeparator(QChar c) { return c == u'-' || c == u'/' || c == u'.'; }

}  // namespace

std::optional<QDate> dateValue(const QString& text)
{
    Scanner in(text);
    int day = 0;
    int month = 0;
    int year = 0;
    int firstDigits = 0;
    const auto first = in.number(&firstDigits);
    if (!first) return std::nullopt;
    const QChar separator = in.peek();
    if (!isDateSeparator(separator) || !in.take(separator)) return std::nullopt;
    const auto second = readMonth(in);
    if (!second || !in.take(separator)) return std::nullopt;
    int lastDigits = 0;
    const auto third = in.number(&lastDigits);
    if (!third) return std::nullopt;
    if (firstDigits >= 3) {
        // Year first: yyyy-mm-dd.
        if (lastDigits > 2) return std::nullopt;
        year = *first;
        month = *second;
        day = *third;
    } else {
        day = *first;
        month = *second;
        year = fullYear(*third, lastDigits);
    }
    if (!readTrailingTime(in)) return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid() || year < 100 || year > 9999) return std::nullopt;
    return date;
}

std::optional<QDate> dateValue(const QVariant& value)
{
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

}  // namespace vestaro::basic
