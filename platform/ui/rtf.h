#pragma once

#include <QByteArray>
#include <QString>
#include <Qt>
#include <stdexcept>
#include <vector>

class QFont;
class QTextCharFormat;
class QTextDocument;

// Letters in Rich Text Format, read and written by our own code:
//
//   {\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fnil\fcharset0 Courier New;}}
//   \pard\qc\plain\f0\fs24\b Gentile signora\par
//   }
//
// Text is Windows-1252 with \'hh escapes; a character outside it is written as {\uN?}, the "?" for
// readers that do not know \u. Read: the font table, \f, \fs, \b, \i, \ul (and its kinds),
// \ulnone, \ql, \qc, \qr, \qj, \par, \line, \tab, \plain, \pard, \uc, \u, \deff, \deftab, the
// quote, dash and space symbols; an unknown control word is passed over, its text kept; a {\* ...}
// group and the groups that hold no text of the letter (pictures, style sheet, colours, headers,
// document information ...) are passed over whole. Group depth, numbers and sizes are bounded, so no
// input makes the reader crash, hang or grow without end.
//
// A file that does not start with "{\rtf" is plain Windows-1252 text: each line a paragraph.
namespace vestaro::rtf {

// How deep groups may nest; Word's own files stay far below it.
constexpr int kMaxGroupDepth = 256;
// A numeric parameter is read as a signed 32-bit value at most (more digits saturate).
constexpr int kMaxParameter = 2147483647;
// Font sizes in half points (\fs): 1 to 1638 points, as the word processors allow.
constexpr int kMinHalfPoints = 2;
constexpr int kMaxHalfPoints = 3276;
// \fs when a file names none: 12 points.
constexpr int kDefaultHalfPoints = 24;
// The characters that stand for each \u in readers that do not know it (\uc), at most.
constexpr int kMaxUnicodeSkip = 16;
// The default tab width (\deftab), twips: up to 22 inches.
constexpr int kMaxTabTwips = 31680;
// Files larger than this are not letters: refused rather than read into memory.
constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;

// A file that cannot be read or written, or bytes that are no readable letter.
class RtfError : public std::runtime_error {
public:
    enum class Operation { Read, Write };
    RtfError(Operation operation, QString file, QString reason);
    // The message the user sees: "Errore nella lettura del file " (or "... scrittura ...") and the
    // file's path, as the letters window shows it.
    QString message() const;
    // What was wrong, in Italian (for the log).
    const QString& reason() const { return reason_; }
    const QString& file() const { return file_; }

private:
    Operation operation_;
    QString file_;
    QString reason_;
};

// The character format of a run of text.
struct Format {
    QString font;  // the font's name; empty when the file named none
    int halfPoints = kDefaultHalfPoints;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const Format&) const = default;
};

enum class Alignment { Left, Centre, Right, Justify };

// Text of one format. Tabs are '\t', line breaks inside a paragraph U+2028; the text holds no
// other control character, no paragraph separator and no lone surrogate.
struct Run {
    QString text;
    Format format;
    bool operator==(const Run&) const = default;
};

struct Paragraph {
    Alignment alignment = Alignment::Left;
    // Never empty runs, and never two neighbours of the same format.
    std::vector<Run> runs;
    // The format of the paragraph's end: the last run's, or, when it holds no text, the format that a
    // text typed there takes.
    Format mark;
    bool operator==(const Paragraph&) const = default;
};

// A letter as the file holds it.
struct Letter {
    std::vector<Paragraph> paragraphs;
    int defaultTabTwips = 0;  // \deftab; 0 when the file set none
    // True when the file ended inside a group or an escape: what was read up to there is kept.
    bool cut = false;
    bool operator==(const Letter& other) const {
        return paragraphs == other.paragraphs && defaultTabTwips == other.defaultTabTwips;
    }
};

// True when the bytes are a rich-text file ("{\rtf" at their start).
bool isRtf(const QByteArray& bytes);

// Reads a letter: rich text, or plain Windows-1252 text when the bytes are not rich text.
// Throws RtfError (no file named) when groups nest deeper than kMaxGroupDepth.
Letter parse(const QByteArray& bytes);

// Writes a letter as rich text that parse reads back equal, and that other word processors open.
QByteArray format(const Letter& letter);

// The format of a run of a document: what the run leaves unset is the fallback's (the document's
// default font); the size in whole half points, within kMinHalfPoints and kMaxHalfPoints.
Format formatOf(const QTextCharFormat& format, const QFont& fallback);
// The alignment of a paragraph of a document.
Alignment alignmentOf(Qt::Alignment alignment);

// The letter held by a document, and a document made to hold a letter (its contents replaced).
// Formats a document leaves unset take its default font.
Letter fromDocument(const QTextDocument& document);
void toDocument(const Letter& letter, QTextDocument& document);

// Reads a file into a document. Throws RtfError naming the file when it cannot be read, is larger
// than kMaxFileBytes or is malformed beyond reading; the document is then unchanged.
void load(const QString& file, QTextDocument& document);
// Writes a document into a file as rich text. The file is replaced whole or not at all; throws
// RtfError naming the file when it cannot be written.
void save(const QTextDocument& document, const QString& file);

}  // namespace vestaro::rtf
