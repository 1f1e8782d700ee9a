#include "platform/ui/rtf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/runtime/cp1252.h"

namespace vestaro::rtf {

namespace {

// Markers of the format.
constexpr char kGroupOpen = '{';
constexpr char kGroupClose = '}';
constexpr char kEscape = '\\';
constexpr char kHexEscape = '\'';  // \'hh: one Windows-1252 byte in two hex digits
constexpr char kFontEnd = ';';     // ends a name in the font table
const QByteArray kSignature = QByteArrayLiteral("{\\rtf");
constexpr char kHexDigits[] = "0123456789abcdef";
// Control words are at most 32 letters long; a longer one is no word we know.
constexpr int kMaxWordLength = 32;
// Screen geometry in twips stands at 15 twips a pixel: the editor's tab stops are in pixels.
constexpr double kTwipsPerPixel = 15;
// Output lines are broken after about this many bytes (readers pass over CR LF between characters).
constexpr qsizetype kLineLength = 200;
// What stands for a character the reader cannot take (a lone surrogate).
constexpr char16_t kReplacement = 0xFFFD;
constexpr char16_t kLineBreak = 0x2028;
// A font index standing for the document's default font (\deff).
constexpr int kDefaultFont = std::numeric_limits<int>::min();

// Whether a character may stand in a run: tabs and line breaks yes; other controls, paragraph
// separators and the characters QTextDocument keeps for objects and frames no.
bool kept(QChar c) {
    const char16_t u = c.unicode();
    if (u == '\t' || u == kLineBreak) return true;
    if (c.category() == QChar::Other_Control) return false;
    return u != 0x2029 && u != QChar::ObjectReplacementCharacter && u != 0xFDD0 && u != 0xFDD1;
}

// Lone surrogates become the replacement character, so every run is valid UTF-16.
void pairSurrogates(QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
        } else if (c.isSurrogate()) {
            text[i] = QChar(kReplacement);
        }
    }
}

// Where the text of a group goes.
enum class Destination {
    Text,       // the letter
    FontTable,  // names of the font table
    Skip,       // nowhere: pictures, style sheet, {\* ...} and the like
};

// What a group holds; '{' copies it, '}' restores the one before.
struct GroupState {
    Destination destination = Destination::Text;
    int font = kDefaultFont;  // \f: index into the font table
    int halfPoints = kDefaultHalfPoints;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    Alignment alignment = Alignment::Left;
    int unicodeSkip = 1;  // \uc: characters standing for each \u
};

// The control words the reader acts on.
enum class Word {
    FontTable,
    SkippedGroup,
    Font,
    FontSize,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Plain,
    ParagraphDefault,
    AlignLeft,
    AlignCentre,
    AlignRight,
    AlignJustify,
    ParagraphEnd,
    Character,  // stands for one character (\tab, \line, \emdash ...)
    Unicode,
    UnicodeSkip,
    DefaultFont,
    DefaultTab,
    Binary,
};

struct WordInfo {
    Word word;
    char16_t character = 0;  // for Word::Character
};

const QHash<QByteArray, WordInfo>& words() {
    static const QHash<QByteArray, WordInfo> table = [] {
        QHash<QByteArray, WordInfo> t;
        t.insert("fonttbl", {Word::FontTable});
        // Groups that hold nothing of the letter's text.
        for (const char* name :
             {"colortbl",  "stylesheet",   "info",       "pict",     "object",     "header",
              "headerl",   "headerr",      "headerf",    "footer",   "footerl",    "footerr",
              "footerf",   "footnote",     "annotation", "fldinst",  "listtable",  "listoverridetable",
              "revtbl",    "rsidtbl",      "generator",  "xmlnstbl", "themedata",  "colorschememapping",
              "datastore", "latentstyles", "pgdsctbl",   "filetbl",  "nonshppict", "shp",
              "shpinst",   "pn",           "pntxta",     "pntxtb",   "template",   "userprops",
              "docvar",    "bkmkstart",    "bkmkend",    "xe",       "tc",         "txe",
              "rxe",       "mmathPr"})
            t.insert(name, {Word::SkippedGroup});
        t.insert("f", {Word::Font});
        t.insert("fs", {Word::FontSize});
        t.insert("b", {Word::Bold});
        t.insert("i", {Word::Italic});
        for (const char* name :
             {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash", "ulth", "ulthd",
              "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw", "ulwave"})
            t.insert(name, {Word::Underline});
        t.insert("ulnone", {Word::UnderlineNone});
        t.insert("plain", {Word::Plain});
        t.insert("pard", {Word::ParagraphDefault});
        t.insert("ql", {Word::AlignLeft});
        t.insert("qc", {Word::AlignCentre});
        t.insert("qr", {Word::AlignRight});
        t.insert("qj", {Word::AlignJustify});
        t.insert("qd", {Word::AlignJustify});
        // A table's row and a page or section end the paragraph; a cell is a tab.
        for (const char* name : {"par", "sect", "page", "row"}) t.insert(name, {Word::ParagraphEnd});
        t.insert("tab", {Word::Character, u'\t'});
        t.insert("cell", {Word::Character, u'\t'});
        t.insert("line", {Word::Character, kLineBreak});
        t.insert("emdash", {Word::Character, 0x2014});
        t.insert("endash", {Word::Character, 0x2013});
        t.insert("lquote", {Word::Character, 0x2018});
        t.insert("rquote", {Word::Character, 0x2019});
        t.insert("ldblquote", {Word::Character, 0x201C});
        t.insert("rdblquote", {Word::Character, 0x201D});
        t.insert("bullet", {Word::Character, 0x2022});
        t.insert("emspace", {Word::Character, 0x2003});
        t.insert("enspace", {Word::Character, 0x2002});
        t.insert("qmspace", {Word::Character, 0x2005});
        t.insert("u", {Word::Unicode});
        t.insert("uc", {Word::UnicodeSkip});
        t.insert("deff", {Word::DefaultFont});
        t.insert("deftab", {Word::DefaultTab});
        t.insert("bin", {Word::Binary});
        return t;
    }();
    return table;
}

// The character of each Windows-1252 byte, and the byte of each character of the page's upper half.
QChar charOf(char byte) {
    static const QString page = [] {
        QByteArray all(256, Qt::Uninitialized);
        for (int b = 0; b < 256; ++b) all[b] = char(b);
        return fromCp1252(all);
    }();
    return page[static_cast<unsigned char>(byte)];
}

// The Windows-1252 byte of a character, or -1 when the page has none.
int byteOf(QChar c) {
    static const QHash<char16_t, int> upper = [] {
        QHash<char16_t, int> bytes;
        for (int b = 0x80; b < 256; ++b) bytes.insert(charOf(char(b)).unicode(), b);
        return bytes;
    }();
    if (c.unicode() < 0x80) return c.unicode();
    return upper.value(c.unicode(), -1);
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads one file's bytes into a letter.
class Reader {
public:
    explicit Reader(const QByteArray& bytes) : bytes_(bytes) {}

    Letter read() {
        while (at_ < bytes_.size()) {
            const char c = bytes_[at_++];
            if (c == kGroupOpen) {
                openGroup();
            } else if (c == kGroupClose) {
                if (!closeGroup()) return finish();
            } else if (c == kEscape) {
                escape();
            } else if (c != '\r' && c != '\n') {
                byte(c);
            }
        }
        letter_.cut = true;  // the file ended inside the letter's group
        return finish();
    }

private:
    GroupState& state() { return groups_.back(); }

    void openGroup() {
        if (int(groups_.size()) >= kMaxGroupDepth)
            throw RtfError(RtfError::Operation::Read, {},
                           QStringLiteral("gruppi annidati oltre %1 livelli").arg(kMaxGroupDepth));
        pendingSkip_ = 0;
        groups_.push_back(groups_.empty() ? GroupState{} : groups_.back());
        formatKnown_ = false;
    }

    // False when the letter's own group closed: the rest of the file is not read.
    bool closeGroup() {
        pendingSkip_ = 0;
        // A font's group ends its name; a group inside the name does not.
        if (state().destination == Destination::FontTable &&
            qsizetype(groups_.size()) <= fontTableDepth_ + 1 && !fontName_.trimmed().isEmpty())
            endFontName();
        groups_.pop_back();
        formatKnown_ = false;
        return !groups_.empty();
    }

    void escape() {
        if (at_ >= bytes_.size()) {
            letter_.cut = true;
            return;
        }
        const char c = bytes_[at_];
        if (isLetter(c)) {
            controlWord();
            return;
        }
        ++at_;
        if (c == kHexEscape) {
            hexEscape();
        } else {
            controlSymbol(c);
        }
    }

    // \'hh. A cut escape ends the file; a malformed one is passed over.
    void hexEscape() {
        if (bytes_.size() - at_ < 2) {
            letter_.cut = true;
            at_ = bytes_.size();
            return;
        }
        const int high = hexValue(bytes_[at_]);
        const int low = high < 0 ? -1 : hexValue(bytes_[at_ + 1]);
        if (low < 0) {
            at_ += high < 0 ? 0 : 1;
            return;
        }
        at_ += 2;
        if (pendingSkip_ > 0) {
            --pendingSkip_;
            return;
        }
        text(charOf(char(high * 16 + low)));
    }

    void controlWord() {
        const qsizetype start = at_;
        while (at_ < bytes_.size() && isLetter(bytes_[at_])) ++at_;
        const QByteArray name = QByteArray::fromRawData(bytes_.constData() + start, at_ - start);
        bool negative = false;
        if (at_ + 1 < bytes_.size() && bytes_[at_] == '-' && isDigit(bytes_[at_ + 1])) {
            negative = true;
            ++at_;
        }
        bool hasParameter = false;
        qint64 value = 0;
        while (at_ < bytes_.size() && isDigit(bytes_[at_])) {
            hasParameter = true;
            value = std::min<qint64>(value * 10 + (bytes_[at_] - '0'), kMaxParameter);
            ++at_;
        }
        if (at_ < bytes_.size() && bytes_[at_] == ' ') ++at_;
        const int parameter = int(negative ? -value : value);
        const auto found = name.size() <= kMaxWordLength ? words().constFind(name) : words().constEnd();
        if (found != words().constEnd() && found->word == Word::Binary) {
            // Raw bytes follow: never read as text or braces.
            at_ += std::min<qint64>(std::max(parameter, 0), bytes_.size() - at_);
            return;
        }
        if (pendingSkip_ > 0) {
            --pendingSkip_;
            return;
        }
        if (found == words().constEnd() || state().destination == Destination::Skip) return;
        act(*found, hasParameter, parameter);
    }

    void act(const WordInfo& info, bool hasParameter, int parameter) {
        GroupState& s = state();
        const bool on = !hasParameter || parameter != 0;
        switch (info.word) {
            case Word::FontTable:
                s.destination = Destination::FontTable;
                fontTableDepth_ = qsizetype(groups_.size());
                fontName_.clear();
                break;
            case Word::SkippedGroup:
                s.destination = Destination::Skip;
                break;
            case Word::Font:
                s.font = hasParameter ? parameter : 0;
                formatKnown_ = false;
                break;
            case Word::FontSize:
                s.halfPoints =
                    hasParameter ? std::clamp(parameter, kMinHalfPoints, kMaxHalfPoints) : kDefaultHalfPoints;
                formatKnown_ = false;
                break;
            case Word::Bold:
                s.bold = on;
                formatKnown_ = false;
                break;
            case Word::Italic:
                s.italic = on;
                formatKnown_ = false;
                break;
            case Word::Underline:
                s.underline = on;
                formatKnown_ = false;
                break;
            case Word::UnderlineNone:
                s.underline = false;
                formatKnown_ = false;
                break;
            case Word::Plain:
                s.font = kDefaultFont;
                s.halfPoints = kDefaultHalfPoints;
                s.bold = s.italic = s.underline = false;
                formatKnown_ = false;
                break;
            case Word::ParagraphDefault:
            case Word::AlignLeft:
                s.alignment = Alignment::Left;
                break;
            case Word::AlignCentre:
                s.alignment = Alignment::Centre;
                break;
            case Word::AlignRight:
                s.alignment = Alignment::Right;
                break;
            case Word::AlignJustify:
                s.alignment = Alignment::Justify;
                break;
            case Word::ParagraphEnd:
                if (s.destination == Destination::Text) endParagraph();
                break;
            case Word::Character:
                text(QChar(info.character));
                break;
            case Word::Unicode:
                unicode(hasParameter ? parameter : 0);
                pendingSkip_ = s.unicodeSkip;
                break;
            case Word::UnicodeSkip:
                s.unicodeSkip = std::clamp(hasParameter ? parameter : 1, 0, kMaxUnicodeSkip);
                break;
            case Word::DefaultFont:
                defaultFont_ = hasParameter ? parameter : 0;
                formatKnown_ = false;
                break;
            case Word::DefaultTab:
                letter_.defaultTabTwips = std::clamp(hasParameter ? parameter : 0, 0, kMaxTabTwips);
                break;
            case Word::Binary:
                break;
        }
    }

    // \uN: a signed 16-bit UTF-16 unit; some writers give the code point itself.
    void unicode(int value) {
        if (value < 0) value += 0x10000;
        if (value < 0 || value > 0x10FFFF) return;
        if (value <= 0xFFFF) {
            text(QChar(char16_t(value)));  // surrogates too: two \u make one pair
            return;
        }
        const char32_t point = char32_t(value);
        for (const QChar c : QString::fromUcs4(&point, 1)) text(c);
    }

    void controlSymbol(char c) {
        if (pendingSkip_ > 0) {
            --pendingSkip_;
            return;
        }
        if (state().destination == Destination::Skip) return;
        switch (c) {
            case kEscape:
            case kGroupOpen:
            case kGroupClose:
                text(QChar(c));
                break;
            case '~':
                text(QChar(0x00A0));
                break;
            case '_':
                text(QChar(0x2011));
                break;
            case '-':
                text(QChar(0x00AD));
                break;
            case '*':
                state().destination = Destination::Skip;
                break;
            case '\r':
            case '\n':
                if (state().destination == Destination::Text) endParagraph();
                break;
            default:
                break;  // \| \: and the like: nothing of the letter
        }
    }

    // A byte of text as it stands in the file.
    void byte(char c) {
        if (pendingSkip_ > 0) {
            --pendingSkip_;
            return;
        }
        if (state().destination == Destination::FontTable && c == kFontEnd) {
            endFontName();
            return;
        }
        text(charOf(c));
    }

    // A character of the current destination.
    void text(QChar c) {
        switch (state().destination) {
            case Destination::Skip:
                return;
            case Destination::FontTable:
                if (kept(c)) fontName_ += c;
                return;
            case Destination::Text:
                break;
        }
        if (!kept(c)) return;
        const Format& format = current();
        if (open_.runs.empty() || !(open_.runs.back().format == format)) open_.runs.push_back({{}, format});
        open_.runs.back().text += c;
        open_.alignment = state().alignment;
    }

    // The format of the text from here, its font named.
    const Format& current() {
        if (formatKnown_) return format_;
        const GroupState& s = state();
        const int index = s.font == kDefaultFont ? defaultFont_ : s.font;
        const auto found = fonts_.constFind(index);
        format_.font = found != fonts_.constEnd() ? *found : fonts_.value(defaultFont_);
        format_.halfPoints = s.halfPoints;
        format_.bold = s.bold;
        format_.italic = s.italic;
        format_.underline = s.underline;
        formatKnown_ = true;
        return format_;
    }

    void endFontName() {
        const int index = state().font;
        QString name = fontName_.trimmed();
        pairSurrogates(name);
        if (!fonts_.contains(index)) fonts_.insert(index, name);
        fontName_.clear();
        formatKnown_ = false;
    }

    void endParagraph() {
        open_.alignment = state().alignment;
        open_.mark = open_.runs.empty() ? current() : open_.runs.back().format;
        for (Run& run : open_.runs) pairSurrogates(run.text);
        letter_.paragraphs.push_back(std::move(open_));
        open_ = {};
    }

    // Text after the last paragraph end is a paragraph when there is some.
    Letter finish() {
        if (!open_.runs.empty()) {
            open_.mark = open_.runs.back().format;
            for (Run& run : open_.runs) pairSurrogates(run.text);
            letter_.paragraphs.push_back(std::move(open_));
        }
        return std::move(letter_);
    }

    const QByteArray& bytes_;
    qsizetype at_ = 0;
    std::vector<GroupState> groups_;
    QHash<int, QString> fonts_;
    int defaultFont_ = 0;
    QString fontName_;              // the font-table name being read
    qsizetype fontTableDepth_ = 0;  // the depth of the font table's group
    int pendingSkip_ = 0;           // characters still to pass over after a \u
    Format format_;
    bool formatKnown_ = false;
    Paragraph open_;  // the paragraph being read
    Letter letter_;
};

// Plain text: each line a paragraph in the document's default font.
Letter readPlain(const QByteArray& bytes) {
    Letter letter;
    const QString all = fromCp1252(bytes);
    qsizetype start = 0;
    const auto line = [&](qsizetype end) {
        Paragraph paragraph;
        QString text;
        for (qsizetype i = start; i < end; ++i)
            if (kept(all[i])) text += all[i];
        if (!text.isEmpty()) paragraph.runs.push_back({text, {}});
        letter.paragraphs.push_back(std::move(paragraph));
    };
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all[i] != u'\r' && all[i] != u'\n') continue;
        line(i);
        if (all[i] == u'\r' && i + 1 < all.size() && all[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < all.size()) line(all.size());
    return letter;
}

// Output, with its lines kept short.
class Writer {
public:
    void word(const char* text) { out_ += text; }
    void word(const char* text, int value) {
        out_ += text;
        out_ += QByteArray::number(value);
    }
    // The characters of a text, escaped; in a font name ';' is escaped too.
    void text(const QString& text, bool fontName = false) {
        for (const QChar c : text) {
            if (out_.size() - lineStart_ > kLineLength) lineEnd();
            const char16_t u = c.unicode();
            if (u == '\\' || u == '{' || u == '}') {
                out_ += kEscape;
                out_ += char(u);
            } else if (u == '\t') {
                out_ += "\\tab ";
            } else if (u == kLineBreak) {
                out_ += "\\line ";
            } else if (u >= 0x20 && u < 0x7F && !(fontName && u == kFontEnd)) {
                out_ += char(u);
            } else if (const int b = byteOf(c); b >= 0) {
                out_ += "\\'";
                out_ += kHexDigits[b >> 4];
                out_ += kHexDigits[b & 0xF];
            } else {
                // In the text, in a group of its own: some readers take the letters after the "?"
                // for the fallback too.
                out_ += fontName ? "\\u" : "{\\u";
                out_ += QByteArray::number(int(qint16(u)));
                out_ += fontName ? "?" : "?}";
            }
        }
    }
    void lineEnd() {
        out_ += "\r\n";
        lineStart_ = out_.size();
    }
    QByteArray take() { return std::move(out_); }

private:
    QByteArray out_;
    qsizetype lineStart_ = 0;
};

const char* alignmentWord(Alignment alignment) {
    switch (alignment) {
        case Alignment::Centre:
            return "\\qc";
        case Alignment::Right:
            return "\\qr";
        case Alignment::Justify:
            return "\\qj";
        case Alignment::Left:
            break;
    }
    return "\\ql";
}

Qt::Alignment toQt(Alignment alignment) {
    switch (alignment) {
        case Alignment::Centre:
            return Qt::AlignHCenter;
        case Alignment::Right:
            return Qt::AlignRight;
        case Alignment::Justify:
            return Qt::AlignJustify;
        case Alignment::Left:
            break;
    }
    return Qt::AlignLeft;
}

QTextCharFormat toQt(const Format& format) {
    QTextCharFormat qt;
    if (!format.font.isEmpty()) qt.setFontFamilies(QStringList{format.font});
    qt.setFontPointSize(format.halfPoints / 2.0);
    qt.setFontWeight(format.bold ? QFont::Bold : QFont::Normal);
    qt.setFontItalic(format.italic);
    qt.setFontUnderline(format.underline);
    return qt;
}
}  // namespace

Alignment alignmentOf(Qt::Alignment alignment) {
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignHCenter) return Alignment::Centre;
    if (horizontal & (Qt::AlignRight | Qt::AlignTrailing)) return Alignment::Right;
    if (horizontal & Qt::AlignJustify) return Alignment::Justify;
    return Alignment::Left;
}

Format formatOf(const QTextCharFormat& qt, const QFont& fallback) {
    Format format;
    const QStringList families = qt.fontFamilies().toStringList();
    format.font = (families.isEmpty() ? fallback.family() : families.front()).trimmed();
    pairSurrogates(format.font);
    double points = qt.hasProperty(QTextFormat::FontPointSize) ? qt.fontPointSize() : fallback.pointSizeF();
    if (points <= 0) points = kDefaultHalfPoints / 2.0;
    format.halfPoints = std::clamp(int(std::lround(points * 2)), kMinHalfPoints, kMaxHalfPoints);
    format.bold =
        (qt.hasProperty(QTextFormat::FontWeight) ? qt.fontWeight() : fallback.weight()) >= QFont::DemiBold;
    format.italic = qt.hasProperty(QTextFormat::FontItalic) ? qt.fontItalic() : fallback.italic();
    if (qt.hasProperty(QTextFormat::TextUnderlineStyle))
        format.underline = qt.underlineStyle() != QTextCharFormat::NoUnderline;
    else
        format.underline =
            qt.hasProperty(QTextFormat::FontUnderline) ? qt.fontUnderline() : fallback.underline();
    return format;
}

RtfError::RtfError(Operation operation, QString file, QString reason)
    : std::runtime_error(
          ((operation == Operation::Read ? QStringLiteral("Errore nella lettura del file ")
                                         : QStringLiteral("Errore nella scrittura del file ")) +
           QDir::toNativeSeparators(file) + QStringLiteral(" (") + reason + QLatin1Char(')'))
              .toStdString()),
      operation_(operation),
      file_(std::move(file)),
      reason_(std::move(reason)) {}

QString RtfError::message() const {
    return (operation_ == Operation::Read ? QStringLiteral("Errore nella lettura del file ")
                                          : QStringLiteral("Errore nella scrittura del file ")) +
           QDir::toNativeSeparators(file_);
}

bool isRtf(const QByteArray& bytes) { return bytes.startsWith(kSignature); }

Letter parse(const QByteArray& bytes) {
    if (!isRtf(bytes)) return readPlain(bytes);
    return Reader(bytes).read();
}

QByteArray format(const Letter& letter) {
    // The fonts in the order the letter first uses them; the marks of empty paragraphs count too,
    // since only those are written.
    QStringList fonts;
    QHash<QString, int> indexOf;
    const auto use = [&](const Format& format) {
        if (indexOf.contains(format.font)) return;
        indexOf.insert(format.font, int(fonts.size()));
        fonts << format.font;
    };
    for (const Paragraph& paragraph : letter.paragraphs) {
        for (const Run& run : paragraph.runs) use(run.format);
        if (paragraph.runs.empty()) use(paragraph.mark);
    }

    Writer out;
    out.word("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1040\\uc1");
    if (letter.defaultTabTwips > 0) out.word("\\deftab", letter.defaultTabTwips);
    out.word("{\\fonttbl");
    for (int i = 0; i < fonts.size(); ++i) {
        out.word("{\\f", i);
        out.word("\\fnil\\fcharset0 ");
        out.text(fonts[i], true);
        out.word(";}");
    }
    out.word("}");
    out.lineEnd();
    out.word("{\\*\\generator Vestaro;}\\viewkind4");
    out.lineEnd();
    const auto formatWords = [&](const Format& format) {
        out.word("\\plain\\f", indexOf.value(format.font));
        out.word("\\fs", std::clamp(format.halfPoints, kMinHalfPoints, kMaxHalfPoints));
        if (format.bold) out.word("\\b");
        if (format.italic) out.word("\\i");
        if (format.underline) out.word("\\ul");
    };
    for (const Paragraph& paragraph : letter.paragraphs) {
        out.word("\\pard");
        out.word(alignmentWord(paragraph.alignment));
        for (const Run& run : paragraph.runs) {
            formatWords(run.format);
            out.word(" ");
            out.text(run.text);
        }
        if (paragraph.runs.empty()) formatWords(paragraph.mark);
        out.word("\\par");
        out.lineEnd();
    }
    out.word("}");
    out.lineEnd();
    return out.take();
}

Letter fromDocument(const QTextDocument& document) {
    Letter letter;
    const QFont fallback = document.defaultFont();
    const double tab = document.defaultTextOption().tabStopDistance();
    if (tab > 0) letter.defaultTabTwips = std::clamp(int(std::lround(tab * kTwipsPerPixel)), 0, kMaxTabTwips);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        Paragraph paragraph;
        paragraph.alignment = alignmentOf(block.blockFormat().alignment());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            QString text;
            for (const QChar c : fragment.text())
                if (kept(c)) text += c;
            if (text.isEmpty()) continue;
            const Format format = formatOf(fragment.charFormat(), fallback);
            if (!paragraph.runs.empty() && paragraph.runs.back().format == format)
                paragraph.runs.back().text += text;
            else
                paragraph.runs.push_back({text, format});
        }
        for (Run& run : paragraph.runs) pairSurrogates(run.text);
        paragraph.mark =
            paragraph.runs.empty() ? formatOf(block.charFormat(), fallback) : paragraph.runs.back().format;
        letter.paragraphs.push_back(std::move(paragraph));
    }
    return letter;
}

void toDocument(const Letter& letter, QTextDocument& document) {
    // A letter read replaces what was there: nothing of it to undo.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    if (letter.defaultTabTwips > 0) {
        QTextOption option = document.defaultTextOption();
        option.setTabStopDistance(letter.defaultTabTwips / kTwipsPerPixel);
        document.setDefaultTextOption(option);
    }
    QTextCursor cursor(&document);
    bool first = true;
    for (const Paragraph& paragraph : letter.paragraphs) {
        QTextBlockFormat block;
        block.setAlignment(toQt(paragraph.alignment));
        if (first) {
            cursor.setBlockFormat(block);
            cursor.setBlockCharFormat(toQt(paragraph.mark));
            first = false;
        } else {
            cursor.insertBlock(block, toQt(paragraph.mark));
        }
        for (const Run& run : paragraph.runs) cursor.insertText(run.text, toQt(run.format));
    }
    document.setUndoRedoEnabled(undo);
    document.setModified(false);
}

void load(const QString& file, QTextDocument& document) {
    const auto refuse = [&file](const QString& reason) {
        return RtfError(RtfError::Operation::Read, file, reason);
    };
    if (!QFileInfo(file).isFile()) throw refuse(QStringLiteral("il file non esiste"));
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) throw refuse(in.errorString());
    const QByteArray bytes = in.read(kMaxFileBytes + 1);
    if (in.error() != QFileDevice::NoError) throw refuse(in.errorString());
    if (bytes.size() > kMaxFileBytes)
        throw refuse(QStringLiteral("il file supera i %1 MB").arg(kMaxFileBytes / (1024 * 1024)));
    Letter letter;
    try {
        letter = parse(bytes);
    } catch (const RtfError& error) {
        throw refuse(error.reason());
    }
    toDocument(letter, document);
}

void save(const QTextDocument& document, const QString& file) {
    const QByteArray bytes = format(fromDocument(document));
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) throw RtfError(RtfError::Operation::Write, file, out.errorString());
    if (out.write(bytes) != bytes.size()) {
        const QString reason = out.errorString();
        out.cancelWriting();
        throw RtfError(RtfError::Operation::Write, file, reason);
    }
    if (!out.commit()) throw RtfError(RtfError::Operation::Write, file, out.errorString());
}

}  // namespace vestaro::rtf
