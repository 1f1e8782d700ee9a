#pragma once

#include <QChar>
#include <QString>
#include <ostream>

// Texts as gtest prints them in a failure: the text itself, quoted, rather than its bytes. Lists
// of texts print element by element through it.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(QChar c, std::ostream* out) { *out << '\'' << QString(c).toStdString() << '\''; }
