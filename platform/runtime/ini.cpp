#include "platform/runtime/ini.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <vector>

#include "platform/runtime/cp1252.h"
#include "platform/runtime/folders.h"

namespace vestaro {

namespace {

// Blanks trimmed around names and values; 0x1A is the old end-of-file mark of DOS editors.
bool isBlank(QChar c) {
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\r' || u == u'\v' || u == u'\f' || u == 0x1A;
}

QString trimBlanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    return text.mid(begin, end - begin);
}

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// One line of the file. Offsets index the decoded text, which has one character per byte.
struct Line {
    qsizetype begin = 0;       // first character
    qsizetype contentEnd = 0;  // end of the text, before CR LF or LF
    qsizetype end = 0;         // after the line end (== contentEnd on a last line without one)
    enum Kind { Other, Section, Key } kind = Other;
    QString name;              // section or key name, blanks trimmed
    qsizetype valueBegin = 0;  // the value's text without surrounding blanks
    qsizetype valueEnd = 0;
};

// The file's text and its lines.
struct Profile {
    QString text;
    std::vector<Line> lines;

    // Index of the first header of the section, or -1.
    int findSection(const QString& section) const {
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].kind == Line::Section && sameName(lines[i].name, section)) return int(i);
        }
        return -1;
    }

    // Index just past the section's last line (the next header or the end of the file).
    int sectionEnd(int header) const {
        size_t i = size_t(header) + 1;
        while (i < lines.size() && lines[i].kind != Line::Section) ++i;
        return int(i);
    }

    // Index of the first line of the key inside the section, or -1.
    int findKey(int header, const QString& key) const {
        const int end = sectionEnd(header);
        for (int i = header + 1; i < end; ++i) {
            if (lines[size_t(i)].kind == Line::Key && sameName(lines[size_t(i)].name, key)) return i;
        }
        return -1;
    }

    QString value(const Line& line) const {
        return text.mid(line.valueBegin, line.valueEnd - line.valueBegin);
    }

    // "\r\n" or "\n", as the file's first line ends; CR LF for a file without line ends.
    QString lineEnd() const {
        const qsizetype lf = text.indexOf(u'\n');
        return (lf > 0 && text[lf - 1] == u'\r') || lf < 0 ? QStringLiteral("\r\n") : QStringLiteral("\n");
    }
};

void classify(const QString& text, Line& line) {
    qsizetype first = line.begin;
    qsizetype last = line.contentEnd;
    while (first < last && isBlank(text[first])) ++first;
    while (last > first && isBlank(text[last - 1])) --last;
    if (first == last || text[first] == u';') return;
    if (text[first] == u'[') {
        const qsizetype close = text.lastIndexOf(u']', last - 1);
        if (close > first) {
            line.kind = Line::Section;
            line.name = trimBlanks(text.mid(first + 1, close - first - 1));
            return;
        }
    }
    const qsizetype equals = text.indexOf(u'=', first);
    if (equals < 0 || equals >= last) return;
    line.name = trimBlanks(text.mid(first, equals - first));
    if (line.name.isEmpty()) return;
    line.kind = Line::Key;
    qsizetype valueBegin = equals + 1;
    while (valueBegin < last && isBlank(text[valueBegin])) ++valueBegin;
    line.valueBegin = valueBegin;
    line.valueEnd = last;
}

Profile parse(QString text) {
    Profile profile;
    profile.text = std::move(text);
    const QString& t = profile.text;
    qsizetype pos = 0;
    while (pos < t.size()) {
        Line line;
        line.begin = pos;
        const qsizetype lf = t.indexOf(u'\n', pos);
        if (lf < 0) {
            line.contentEnd = line.end = t.size();
        } else {
            line.end = lf + 1;
            line.contentEnd = (lf > pos && t[lf - 1] == u'\r') ? lf - 1 : lf;
        }
        classify(t, line);
        profile.lines.push_back(line);
        pos = line.end;
    }
    return profile;
}

// The settings file as findFileIgnoringCase finds it, else the path itself when nothing is there (a
// file still to be created). Throws IniError when the path names something that is no settings file
// (a folder, a hidden file, a pipe): it is neither read nor replaced.
QString resolveFile(const QString& file, bool writing) {
    const QString found = findFileIgnoringCase(file);
    if (!found.isEmpty()) return found;
    const QFileInfo info(file);
    if (info.exists() || info.fileName().startsWith(u'.') || info.fileName().isEmpty()) {
        throw IniError((writing ? QStringLiteral("Impossibile scrivere il file delle impostazioni %1")
                                : QStringLiteral("Impossibile leggere il file delle impostazioni %1"))
                           .arg(QDir::toNativeSeparators(file)));
    }
    return file;
}

// The file's text; nullopt when it does not exist.
std::optional<QString> load(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return std::nullopt;
    QFile f(path);
    if (info.isDir() || !f.open(QIODevice::ReadOnly)) {
        throw IniError(QStringLiteral("Impossibile leggere il file delle impostazioni %1")
                           .arg(QDir::toNativeSeparators(path)));
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        throw IniError(QStringLiteral("Impossibile leggere il file delle impostazioni %1")
                           .arg(QDir::toNativeSeparators(path)));
    }
    return fromCp1252(bytes);
}

// A value as the reader returns it: one pair of matching quotes around it removed, then cut.
QString unquote(QString value, int maxLength) {
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front()) {
        value = value.mid(1, value.size() - 2);
    }
    if (maxLength >= 0 && value.size() > maxLength) value.truncate(maxLength);
    return value;
}

// The text to write for a value, so that reading it gives it back.
QString quoteIfNeeded(const QString& value) {
    if (value.isEmpty()) return value;
    const QChar first = value.front();
    const QChar last = value.back();
    const bool quoted = value.size() >= 2 && (first == u'"' || first == u'\'') && last == first;
    if (quoted || isBlank(first) || isBlank(last)) return u'"' + value + u'"';
    return value;
}

bool hasLineBreakOrNul(const QString& text) {
    return text.contains(u'\r') || text.contains(u'\n') || text.contains(QChar(u'\0'));
}

[[noreturn]] void refuse(const QString& what) { throw IniError(what); }

void checkNames(const QString& section, const QString& key) {
    if (section.isEmpty() || hasLineBreakOrNul(section) || section.contains(u'[') || section.contains(u']') ||
        !fitsCp1252(section)) {
        refuse(
            QStringLiteral("Nome di sezione non valido per il file delle impostazioni: \"%1\"").arg(section));
    }
    if (key.isEmpty() || hasLineBreakOrNul(key) || key.contains(u'=') || key.front() == u';' ||
        key.front() == u'[' || !fitsCp1252(key)) {
        refuse(QStringLiteral("Nome di chiave non valido per il file delle impostazioni: \"%1\"").arg(key));
    }
}

void checkValue(const QString& section, const QString& key, const QString& value) {
    if (hasLineBreakOrNul(value)) {
        refuse(
            QStringLiteral("Valore non ammesso per [%1] %2: contiene un ritorno a capo o un carattere nullo")
                .arg(section, key));
    }
    if (!fitsCp1252(value)) {
        refuse(QStringLiteral("Valore non ammesso per [%1] %2: contiene caratteri non rappresentabili")
                   .arg(section, key));
    }
    // The reader keeps only kProfileValueLength characters: a longer value would come back cut.
    if (value.size() > kProfileValueLength) {
        refuse(
            QStringLiteral("Valore non ammesso per [%1] %2: è lungo %3 caratteri, al massimo se ne possono "
                           "registrare %4")
                .arg(section, key)
                .arg(value.size())
                .arg(kProfileValueLength));
    }
}

void save(const QString& path, const QString& text) {
    QSaveFile f(path);
    const QByteArray bytes = toCp1252(text);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        throw IniError(QStringLiteral("Impossibile scrivere il file delle impostazioni %1")
                           .arg(QDir::toNativeSeparators(path)));
    }
}

// Sets one key in the file's text, as writeProfileString describes; the names and the value have
// been checked.
void setKey(QString& content, const QString& sectionName, const QString& keyName, const QString& value) {
    Profile profile = parse(content);
    const QString eol = profile.lineEnd();
    const QString written = quoteIfNeeded(value);
    QString& text = profile.text;

    const int header = profile.findSection(sectionName);
    if (header < 0) {
        // A blank line before the new header, unless the file ends with one.
        if (!profile.lines.empty()) {
            const Line& last = profile.lines.back();
            const bool lastBlank = trimBlanks(text.mid(last.begin, last.contentEnd - last.begin)).isEmpty();
            if (last.end == last.contentEnd) text += eol;
            if (!lastBlank) text += eol;
        }
        text += u'[' + sectionName + u']' + eol + keyName + u'=' + written + eol;
    } else if (const int found = profile.findKey(header, keyName); found >= 0) {
        const Line& line = profile.lines[size_t(found)];
        text.replace(line.valueBegin, line.valueEnd - line.valueBegin, written);
    } else {
        // After the section's last key, so that blank lines and comments before the next header stay there.
        int after = header;
        for (int i = header + 1; i < profile.sectionEnd(header); ++i) {
            if (profile.lines[size_t(i)].kind == Line::Key) after = i;
        }
        const Line& line = profile.lines[size_t(after)];
        QString insert = keyName + u'=' + written + eol;
        if (line.end == line.contentEnd) insert.prepend(eol);
        text.insert(line.end, insert);
    }
    content = text;
}

}  // namespace

IniError::IniError(const QString& message) : std::runtime_error(message.toStdString()) {}

std::optional<QString> readProfileValue(const QString& file, const QString& section, const QString& key,
                                        int maxLength) {
    const std::optional<QString> text = load(resolveFile(file, false));
    if (!text) return std::nullopt;
    const Profile profile = parse(*text);
    const int header = profile.findSection(trimBlanks(section));
    if (header < 0) return std::nullopt;
    const int line = profile.findKey(header, trimBlanks(key));
    if (line < 0) return std::nullopt;
    return unquote(profile.value(profile.lines[size_t(line)]), maxLength);
}

QString profileString(const QString& file, const QString& section, const QString& key,
                      const QString& fallback) {
    if (std::optional<QString> value = readProfileValue(file, section, key)) return *value;
    return fallback.left(kProfileValueLength);
}

void writeProfileString(const QString& file, const QString& section, const QString& key,
                        const QString& value) {
    writeProfileStrings(file, {ProfileEntry{section, key, value}});
}

void writeProfileStrings(const QString& file, const QList<ProfileEntry>& entries) {
    QList<ProfileEntry> checked;
    for (const ProfileEntry& entry : entries) {
        const QString sectionName = trimBlanks(entry.section);
        const QString keyName = trimBlanks(entry.key);
        checkNames(sectionName, keyName);
        checkValue(sectionName, keyName, entry.value);
        checked.append({sectionName, keyName, entry.value});
    }
    const QString path = resolveFile(file, true);
    QString text = load(path).value_or(QString());
    for (const ProfileEntry& entry : checked) setKey(text, entry.section, entry.key, entry.value);
    save(path, text);
}

}  // namespace vestaro
