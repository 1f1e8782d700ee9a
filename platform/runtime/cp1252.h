#pragma once

#include <QByteArray>
#include <QString>

namespace vestaro {

// Windows-1252 text, the code page of the tables and of the settings file.
// Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no character; they map to U+0081 and so on, both ways.
QString fromCp1252(const char* bytes, qsizetype length);
inline QString fromCp1252(const QByteArray& bytes) { return fromCp1252(bytes.constData(), bytes.size()); }

// Characters outside the code page become "?".
QByteArray toCp1252(const QString& text);

// True when every character of the text has a Windows-1252 byte.
bool fitsCp1252(const QString& text);

}  // namespace vestaro
