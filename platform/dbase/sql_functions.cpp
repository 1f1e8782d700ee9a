/*
 * Compares and matches texts with case and accents ignored, and gives SQLite the functions and
 * LIKE patterns of the dialect. Characters are decoded from UTF-8 and folded one by one through a
 * single table shared by the whole process, so the collation and LIKE agree on which letters are
 * equal. The SQL functions work on Qt values and turn exceptions into SQL errors. A connection has
 * none of this until registerDialectFunctions has run on it.
 */
#include "platform/dbase/sql_functions.h"

#include <sqlite3.h>

#include <QChar>
#include <QString>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/dbase/dbf_vtab.h"
#include "platform/runtime/basic.h"

namespace vestaro::dbase {

namespace {

// ---- folding: case and accents away ----

// The base character of a character: the letter its decomposition starts with, when the rest
// of the decomposition is accents ("è" -> "e", "ǖ" -> "u") or when it is a single character
// ("Ａ" -> "A"); repeatedly. Other decompositions (Hangul syllables, ligatures) keep the character.
char32_t baseOf(char32_t c) {
    // Each round puts the first character of a decomposition in place of c, which may decompose in
    // turn; four rounds at most.
    for (int depth = 0; depth < 4; ++depth) {
        // Most characters have none: asked without building a text, which the whole table would
        // otherwise pay at every start.
        if (QChar::decompositionTag(c) == QChar::NoDecomposition) break;
        const QString decomposition = QChar::decomposition(c);
        if (decomposition.isEmpty()) break;
        const QList<uint> chars = decomposition.toUcs4();
        // The first character is the candidate and is not tested. One later character that is no
        // accent keeps c as the earlier rounds left it.
        for (qsizetype i = 1; i < chars.size(); ++i) {
            const QChar::Category category = QChar::category(chars[i]);
            if (category != QChar::Mark_NonSpacing && category != QChar::Mark_SpacingCombining &&
                category != QChar::Mark_Enclosing)
                return c;
        }
        if (chars.first() == c) break;
        c = chars.first();
    }
    return c;
}

// Accents go before and after the case folding, since a folded character may itself decompose: "È"
// gives "E", then "e". One character gives one character, which the comparison and the "?" of LIKE
// count on.
char32_t foldSlow(char32_t c) { return baseOf(QChar::toCaseFolded(baseOf(c))); }

// The folded form of the characters of the Basic Multilingual Plane, worked out 256 at a time when
// a text first needs one of them: a process that compares plain texts only (most do) does not pay
// for the whole plane at start.
class FoldTable {
public:
    // Block 0 is filled before anyone can hold the table, so latin1 may read it without asking
    // ready_.
    FoldTable() { fill(0); }

    // The acquire pairs with the release in fill: a thread that finds the flag set also sees the
    // 256 entries written before it.
    char16_t operator[](char32_t c) const {  // c < 0x10000
        const unsigned block = unsigned(c >> 8);
        if (!ready_[block].load(std::memory_order_acquire)) [[unlikely]]
            fill(block);
        return folded_[c];
    }
    // Characters below 0x100: their block is filled at once.
    char16_t latin1(unsigned char c) const { return folded_[c]; }

private:
    void fill(unsigned block) const {
        const std::lock_guard lock(mutex_);
        // Two threads may both have found the block empty; the second to get the lock finds it
        // done.
        if (ready_[block].load(std::memory_order_relaxed)) return;
        for (char32_t c = char32_t(block) << 8; c < (char32_t(block) + 1) << 8; ++c) {
            // Surrogates can come out of malformed UTF-8, which nextChar does not refuse, so they
            // need an entry: themselves.
            if (c >= 0xD800 && c <= 0xDFFF) {
                folded_[c] = static_cast<char16_t>(c);
                continue;
            }
            const char32_t f = foldSlow(c);
            // An entry holds 16 bits; a character whose fold lies past the plane is left unfolded
            // rather than cut.
            folded_[c] = f < 0x10000 ? static_cast<char16_t>(f) : static_cast<char16_t>(c);
        }
        ready_[block].store(true, std::memory_order_release);
    }

    mutable std::array<char16_t, 0x10000> folded_{};
    mutable std::array<std::atomic<bool>, 256> ready_{};
    mutable std::mutex mutex_;
};

const FoldTable& foldTable() {
    static const FoldTable table;
    return table;
}

char32_t fold(const FoldTable& table, char32_t c) { return c < 0x10000 ? table[c] : foldSlow(c); }

// The next character of UTF-8 text (a malformed byte stands for itself).
char32_t nextChar(const unsigned char*& p, const unsigned char* end) {
    // At least one byte is taken, so a loop over a text ends; p must be before end. For "è", bytes
    // C3 A8, the parts are 3 and 0x28: 3 * 64 + 0x28 = 0xE8.
    const unsigned char b = *p++;
    if (b < 0x80) return b;
    int extra = 0;
    char32_t c = 0;
    if ((b & 0xE0) == 0xC0) {
        extra = 1;
        c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        extra = 2;
        c = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        extra = 3;
        c = b & 0x07;
    } else {
        return b;
    }
    // A sequence cut short or broken gives its first byte alone, and the bytes after it are read
    // anew: a lone E8 comes out as "è".
    if (end - p < extra) return b;
    for (int i = 0; i < extra; ++i) {
        if ((p[i] & 0xC0) != 0x80) return b;
        c = (c << 6) | (p[i] & 0x3F);
    }
    p += extra;
    return c;
}

int collate(void*, int length1, const void* text1, int length2, const void* text2) {
    return compareIgnoringCaseAndAccents(length1, text1, length2, text2);
}

std::u32string foldedUtf8(const unsigned char* text, int length) {
    const auto& table = foldTable();
    std::u32string out;
    out.reserve(length);
    const unsigned char* end = text + length;
    while (text < end) out.push_back(fold(table, nextChar(text, end)));
    return out;
}

// ---- Jet LIKE ----

// Matches one [...] class at pattern[i] (after the "["); returns the index after "]" or npos.
size_t matchClass(const std::u32string& pattern, size_t i, char32_t c, bool& matched) {
    // Pattern and c are both folded already, so [A-Z] arrives as [a-z] and also takes "é".
    bool negate = false;
    if (i < pattern.size() && pattern[i] == U'!') {
        negate = true;
        ++i;
    }
    bool found = false;
    bool first = true;
    // A "]" in first place belongs to the list instead of closing it: []a] holds "]" and "a".
    while (i < pattern.size() && (pattern[i] != U']' || first)) {
        first = false;
        char32_t low = pattern[i];
        char32_t high = low;
        // A hyphen makes a range only between two characters; in [a-] it is a member. A range
        // written backwards, as z-a, holds nothing.
        if (i + 2 < pattern.size() && pattern[i + 1] == U'-' && pattern[i + 2] != U']') {
            high = pattern[i + 2];
            i += 3;
        } else {
            ++i;
        }
        if (c >= low && c <= high) found = true;
    }
    if (i >= pattern.size()) return std::u32string::npos;
    matched = found != negate;
    return i + 1;
}

// Matches the pattern from p on against the whole rest of the text from t on, both folded. It
// calls itself only after a star.
bool likeMatch(const std::u32string& pattern, size_t p, const std::u32string& text, size_t t) {
    while (p < pattern.size()) {
        const char32_t c = pattern[p];
        if (c == U'*') {
            while (p < pattern.size() && pattern[p] == U'*') ++p;
            if (p == pattern.size()) return true;
            // Tries the star's lengths from the shortest: for "a*c" on "abc" the rest "c" fails at
            // "b", then matches at index 2.
            for (size_t from = t; from <= text.size(); ++from)
                if (likeMatch(pattern, p, text, from)) return true;
            return false;
        }
        if (t >= text.size()) return false;
        if (c == U'?') {
            ++p;
        } else if (c == U'#') {
            if (text[t] < U'0' || text[t] > U'9') return false;
            ++p;
        } else if (c == U'[') {
            bool matched = false;
            const size_t next = matchClass(pattern, p + 1, text[t], matched);
            if (next == std::u32string::npos) {
                if (text[t] != U'[') return false;  // an unclosed "[" is itself
                ++p;
            } else {
                if (!matched) return false;
                p = next;
            }
        } else {
            if (c != text[t]) return false;
            ++p;
        }
        ++t;
    }
    return t == text.size();
}

// ---- functions ----

QString textArg(sqlite3_value* value) {
    // SQLite converts a number to text here, so left(1234, 2) gives "12". A Null would become an
    // empty text, hence the callers' checks.
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)),
                             sqlite3_value_bytes(value));
}

void resultText(sqlite3_context* context, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(context, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

// A date argument: a date text or a day number; nullopt for Null or anything else.
std::optional<QDate> dateArg(sqlite3_value* value) {
    switch (sqlite3_value_type(value)) {
        case SQLITE_TEXT:
            return dateOfText(reinterpret_cast<const char*>(sqlite3_value_text(value)),
                              sqlite3_value_bytes(value));
        case SQLITE_INTEGER:
        case SQLITE_FLOAT: {
            // The fraction is the time of day and is dropped: 2.75 becomes 2, which is 1-1-1900.
            // The bound keeps infinities and huge numbers away from the integer conversion.
            const double days = std::floor(sqlite3_value_double(value));
            if (std::abs(days) > 3e6) return std::nullopt;
            return QDate(1899, 12, 30).addDays(static_cast<qint64>(days));
        }
        default:
            return std::nullopt;
    }
}

// Runs a function body; an exception becomes the function's error.
template <typename Body>
void guardedFunction(sqlite3_context* context, Body&& body) {
    // No C++ exception may pass through SQLite's C code. std::bad_alloc comes first, since the
    // next handler would take it too.
    try {
        body();
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(context);
    } catch (const std::exception& error) {
        sqlite3_result_error(context, error.what(), -1);
    } catch (...) {
        sqlite3_result_error(context, "unexpected failure", -1);
    }
}

void datevalueFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    guardedFunction(context, [&] {
        // A date already in the result's form goes back as it is. 2024-02-30 fails dateOfText,
        // goes on to dateArg and ends as Null.
        if (sqlite3_value_type(argv[0]) == SQLITE_TEXT && sqlite3_value_bytes(argv[0]) == 10) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
            if (text[4] == '-' && text[7] == '-' && dateOfText(text, 10)) {  // ISO: a date column's text
                sqlite3_result_text(context, text, 10, SQLITE_TRANSIENT);
                return;
            }
        }
        const auto date = dateArg(argv[0]);
        if (!date) {
            sqlite3_result_null(context);
            return;
        }
        resultText(context, date->toString(Qt::ISODate));
    });
}

// The part is a template argument because SQLite takes a plain function pointer; month of
// '2024-03-15' gives 3.
template <int (QDate::*Part)() const>
void datePartFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    guardedFunction(context, [&] {
        const auto date = dateArg(argv[0]);
        if (date)
            sqlite3_result_int(context, ((*date).*Part)());
        else
            sqlite3_result_null(context);
    });
}

template <bool Upper>
void caseFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    guardedFunction(context, [&] {
        if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
        const QString text = textArg(argv[0]);
        resultText(context, Upper ? text.toUpper() : text.toLower());
    });
}

bool anyNull(int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
    return false;
}

void leftFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    guardedFunction(context, [&] {
        if (anyNull(argc, argv)) return sqlite3_result_null(context);
        // QString::left takes a negative length as the whole text, so it is raised to 0. Lengths
        // count UTF-16 units: a character past the Basic Multilingual Plane takes two.
        resultText(context, textArg(argv[0]).left(std::max(0, sqlite3_value_int(argv[1]))));
    });
}

void rightFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    guardedFunction(context, [&] {
        if (anyNull(argc, argv)) return sqlite3_result_null(context);
        resultText(context, textArg(argv[0]).right(std::max(0, sqlite3_value_int(argv[1]))));
    });
}

void midFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    guardedFunction(context, [&] {
        if (anyNull(argc, argv)) return sqlite3_result_null(context);
        // A start below 1 counts as 1, and a count of -1 asks for all the rest. mid('abcde', 2, 3)
        // gives "bcd".
        const int start = std::max(1, sqlite3_value_int(argv[1]));
        const int count = argc > 2 ? std::max(0, sqlite3_value_int(argv[2])) : -1;
        resultText(context, textArg(argv[0]).mid(start - 1, count));
    });
}

void lenFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    guardedFunction(context, [&] {
        if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(context);
        sqlite3_result_int64(context, textArg(argv[0]).size());
    });
}

// like(pattern, text): SQLite's operator "text LIKE pattern" calls it with the pattern first.
void likeFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    guardedFunction(context, [&] {
        if (anyNull(2, argv)) return sqlite3_result_null(context);
        // Folding both sides lets likeMatch compare plain numbers: 'Perù' LIKE 'PER?' becomes
        // "peru" against "per?" and gives 1.
        const auto pattern = foldedUtf8(sqlite3_value_text(argv[0]), sqlite3_value_bytes(argv[0]));
        const auto text = foldedUtf8(sqlite3_value_text(argv[1]), sqlite3_value_bytes(argv[1]));
        sqlite3_result_int(context, likeMatch(pattern, 0, text, 0) ? 1 : 0);
    });
}

}  // namespace

char32_t foldedCharacter(char32_t c) { return fold(foldTable(), c); }

std::u32string foldedText(const char* utf8, int length) {
    return foldedUtf8(reinterpret_cast<const unsigned char*>(utf8), length);
}

// Skips the equal bytes, settles a first difference in plain ASCII at once, else walks both texts
// folded. The first pair that folds apart decides, by code number; after that, the longer text
// comes last.
int compareIgnoringCaseAndAccents(int length1, const void* text1, int length2, const void* text2) {
    const auto* p = static_cast<const unsigned char*>(text1);
    const auto* q = static_cast<const unsigned char*>(text2);
    const unsigned char* pEnd = p + length1;
    const unsigned char* qEnd = q + length2;
    // The common prefix compares equal as it is, eight bytes at a time first; folding starts at the
    // character where they differ.
    const int shorter = std::min(length1, length2);
    int same = 0;
    // memcpy reads from any address, aligned or not. A block that differs is left to the byte
    // loop: for a difference at byte 10 this stops at 8.
    for (std::uint64_t a, b; same + 8 <= shorter; same += 8) {
        std::memcpy(&a, p + same, 8);
        std::memcpy(&b, q + same, 8);
        if (a != b) break;
    }
    while (same < shorter && p[same] == q[same]) ++same;
    // One text the other's beginning: no folding makes a character of the rest disappear.
    if (same == shorter) return length1 == length2 ? 0 : (length1 < length2 ? -1 : 1);
    const auto& table = foldTable();
    // Most texts differ first in two plain ASCII letters that fold apart.
    if (p[same] < 0x80 && q[same] < 0x80) {
        const char32_t a = table.latin1(p[same]);
        const char32_t b = table.latin1(q[same]);
        // Equal folds, as "A" and "a", decide nothing; the walk below then goes on from here.
        if (a != b) return a < b ? -1 : 1;
    }
    const auto continuation = [](const unsigned char* text, int length, int at) {
        return at < length && (text[at] & 0xC0) == 0x80;
    };
    while (same > 0 && (continuation(p, length1, same) || continuation(q, length2, same))) --same;
    // Both went back by the same count, since the bytes before are equal. "è" and "é", C3 A8 and
    // C3 A9, differ at the second byte but are decoded from C3.
    p += same;
    q += same;
    while (p < pEnd && q < qEnd) {
        char32_t a = *p;
        char32_t b = *q;
        if (a < 0x80 && b < 0x80) {
            ++p;
            ++q;
            if (a == b) continue;
            a = table.latin1(static_cast<unsigned char>(a));
            b = table.latin1(static_cast<unsigned char>(b));
        } else {
            a = fold(table, nextChar(p, pEnd));
            b = fold(table, nextChar(q, qEnd));
        }
        if (a != b) return a < b ? -1 : 1;
    }
    if (p < pEnd) return 1;
    if (q < qEnd) return -1;
    return 0;
}

std::optional<QDate> dateOfText(const char* utf8, int length) {
    if (length == 10 && utf8[4] == '-' && utf8[7] == '-') {
        int parts[3] = {0, 0, 0};
        const int starts[3] = {0, 5, 8};
        const int widths[3] = {4, 2, 2};
        bool digits = true;
        for (int k = 0; k < 3 && digits; ++k)
            for (int i = 0; i < widths[k]; ++i) {
                const char c = utf8[starts[k] + i];
                if (c < '0' || c > '9') {
                    digits = false;
                    break;
                }
                parts[k] = parts[k] * 10 + (c - '0');
            }
        if (digits) {
            const QDate date(parts[0], parts[1], parts[2]);
            // Digits in the ISO form that make no date, as 2023-02-29, end here and are not
            // offered to the BASIC reading.
            if (date.isValid()) return date;
            return std::nullopt;
        }
    }
    return basic::dateValue(QString::fromUtf8(utf8, length));
}

int registerDialectFunctions(sqlite3* db) {
    struct Function {
        const char* name;
        int arguments;
        void (*body)(sqlite3_context*, int, sqlite3_value**);
    };
    // SQLite tells functions apart by name and number of arguments, so mid stands twice with one
    // body. The two-argument like replaces SQLite's own on this connection.
    static const Function functions[] = {
        {"datevalue", 1, datevalueFunction},
        {"day", 1, datePartFunction<&QDate::day>},
        {"month", 1, datePartFunction<&QDate::month>},
        {"year", 1, datePartFunction<&QDate::year>},
        {"lcase", 1, caseFunction<false>},
        {"ucase", 1, caseFunction<true>},
        {"left", 2, leftFunction},
        {"right", 2, rightFunction},
        {"mid", 2, midFunction},
        {"mid", 3, midFunction},
        {"len", 1, lenFunction},
        {"like", 2, likeFunction},
    };
    int rc = sqlite3_create_collation_v2(db, kTextCollation, SQLITE_UTF8, nullptr, collate, nullptr);
    for (const Function& function : functions) {
        // The first failure stops the rest and its code is returned; earlier registrations stay.
        if (rc != SQLITE_OK) break;
        rc = sqlite3_create_function_v2(db, function.name, function.arguments,
                                        SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, function.body, nullptr,
                                        nullptr, nullptr);
    }
    return rc;
}

}  // namespace vestaro::dbase
