#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <stdexcept>

// Settings files in the Windows profile format:
//
//   ; a comment
//   [Section]
//   key=value
//
// Text is Windows-1252; lines end in CR LF or LF. Section and key names are compared ignoring case and
// surrounding blanks; a value loses its surrounding blanks and one pair of matching quotes ("..." or '...')
// around it. When a section or key appears twice, the first one counts.
//
// A write changes only the line of its key (or adds one line, or a section at the end of the file); every
// other byte of the file stays as it was, and the file keeps its line ends. The file is replaced
// atomically, so a failed write leaves the old file whole.
//
// The file is found by findFileIgnoringCase: its exact spelling, else a name that differs only in
// case. A path that holds something else (a folder, a pipe) or names a hidden file is never read nor
// replaced: both routines throw IniError for it.
namespace vestaro {

// Values are read into a buffer of 80 characters: at most 79 characters of a value are taken.
constexpr int kProfileValueLength = 79;

// A settings file that exists but cannot be read, cannot be written, or a name or value that cannot be
// stored. what() holds the Italian message in UTF-8.
class IniError : public std::runtime_error {
public:
    explicit IniError(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

// The value of [section] key, cut to maxLength characters (a negative maxLength takes it whole);
// nullopt when the file, the section or the key is missing. A line without "=" is not a key.
// Throws IniError when the file exists but cannot be read, or the path is no settings file.
std::optional<QString> readProfileValue(const QString& file, const QString& section, const QString& key,
                                        int maxLength = kProfileValueLength);

// The value of [section] key, or fallback when it is missing; either cut to 79 characters.
// Throws IniError as readProfileValue.
QString profileString(const QString& file, const QString& section, const QString& key,
                      const QString& fallback = {});

// Sets [section] key = value: replaces the value of the key's first line in place (the key keeps its
// spelling), or adds the key after the last key of its section, or adds the section at the end of the
// file; a missing file is created. A value with surrounding blanks, or that begins and ends with the same
// quote, is written between double quotes so that it reads back unchanged.
// Throws IniError, writing nothing, when the value, key or section holds CR, LF or NUL or a character
// outside Windows-1252, when the value is longer than kProfileValueLength (it would read back cut), when
// the key or section is empty or cannot stand in the format ("=" in a key, "]" in a section), when the
// file cannot be read or replaced, or the path is no settings file.
void writeProfileString(const QString& file, const QString& section, const QString& key,
                        const QString& value);

// One key of a batch write.
struct ProfileEntry {
    QString section;
    QString key;
    QString value;
};

// Sets every key as writeProfileString does, in order, and replaces the file once: either every key
// is written or, when one name or value is refused or the file cannot be read or replaced, none is
// (IniError, the file unchanged).
void writeProfileStrings(const QString& file, const QList<ProfileEntry>& entries);

}  // namespace vestaro
