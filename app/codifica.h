#pragma once

#include <QString>

namespace vestaro {

// The old scrambler of the access code, kept to read codes stored before they were hashed.
// mode "E" scrambles text with a fresh seed drawn from the clock: two upper-case hexadecimal digits
// of the seed (1 to 255), then two characters per character of the text; mode "D" gives the text
// back; any other mode returns an empty text. The key is used cyclically from its first character.
// For every text whose characters have codes 1 to 254 (Windows-1252), "D" gives back what "E" got.
QString codifica(const QString& mode, const QString& key, const QString& text);

// Mode "E" with a given seed (1 to 255).
QString codifica_con_seme(const QString& key, const QString& text, int seed);

}  // namespace vestaro
