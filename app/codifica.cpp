#include "app/codifica.h"

#include <QRandomGenerator>
#include <QtGlobal>

#include "platform/runtime/cp1252.h"

namespace vestaro {

namespace {

// Walks the key cyclically: the code of its next character, 0 for an empty key.
class KeyWalk {
public:
    explicit KeyWalk(const QString& key) : key_(toCp1252(key)) {}
    int next() {
        if (key_.isEmpty()) return 0;
        position_ = position_ % key_.size() + 1;
        return quint8(key_.at(position_ - 1));
    }

private:
    QByteArray key_;
    qsizetype position_ = 0;  // 1-based, 0 before the first character
};

// Two hexadecimal digits; blanks are dropped and a text that is not hexadecimal reads as 0.
int hexValue(const QString& pair) {
    bool ok = false;
    const int value = QString(pair).remove(QLatin1Char(' ')).toInt(&ok, 16);
    return ok ? value : 0;
}

QString decode(const QString& key, const QString& text) {
    int previous = hexValue(text.left(2));
    KeyWalk walk(key);
    QByteArray bytes;
    for (qsizetype i = 2; i < text.size(); i += 2) {
        const int w = hexValue(text.mid(i, 2));
        int t = w ^ walk.next();
        if (t <= previous) t += 255;
        bytes.append(char(quint8(t - previous)));
        previous = w;
    }
    return fromCp1252(bytes);
}

}  // namespace

QString codifica_con_seme(const QString& key, const QString& text, int seed) {
    QString out = QStringLiteral("%1").arg(seed, 2, 16, QLatin1Char('0')).toUpper();
    int previous = seed;
    KeyWalk walk(key);
    for (const char c : toCp1252(text)) {
        const int v = ((quint8(c) + previous) % 255) ^ walk.next();
        out += QStringLiteral("%1").arg(v, 2, 16, QLatin1Char(' ')).toUpper();
        previous = v;
    }
    return out;
}

QString codifica(const QString& mode, const QString& key, const QString& text) {
    if (mode == QLatin1String("E")) {
        const int seed = qRound(QRandomGenerator::global()->generateDouble() * 10000) % 255 + 1;
        return codifica_con_seme(key, text, seed);
    }
    if (mode == QLatin1String("D")) return decode(key, text);
    return {};
}

}  // namespace vestaro
