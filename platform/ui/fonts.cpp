#include "platform/ui/fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QMutex>
#include <QSet>

namespace vestaro {

namespace {

enum class Kind { Other, Fixed, Serif };

Kind kindOf(const QString& name) {
    if (name.contains(QLatin1String("courier"), Qt::CaseInsensitive)) return Kind::Fixed;
    if (name.contains(QLatin1String("times"), Qt::CaseInsensitive)) return Kind::Serif;
    return Kind::Other;
}

// The first installed family of a list, else the first installed family of the kind, else what the
// font matcher gives for the style hint.
QString installed(const QStringList& preferred, bool fixed, QFont::StyleHint hint) {
    const QStringList families = QFontDatabase::families();
    for (const QString& family : preferred)
        if (families.contains(family, Qt::CaseInsensitive)) return family;
    if (fixed) {
        for (const QString& family : families)
            if (QFontDatabase::isFixedPitch(family) && !QFontDatabase::isPrivateFamily(family)) return family;
    }
    QFont probe;
    probe.setStyleHint(hint);
    return QFontInfo(probe).family();
}

const QString& fixedFamily() {
    static const QString family = installed(
        {QStringLiteral("Liberation Mono"), QStringLiteral("Cousine"), QStringLiteral("Nimbus Mono PS"),
         QStringLiteral("Nimbus Mono L"), QStringLiteral("FreeMono"), QStringLiteral("DejaVu Sans Mono")},
        true, QFont::TypeWriter);
    return family;
}

const QString& serifFamily() {
    static const QString family = installed(
        {QStringLiteral("Liberation Serif"), QStringLiteral("Tinos"), QStringLiteral("Nimbus Roman"),
         QStringLiteral("FreeSerif"), QStringLiteral("DejaVu Serif")},
        false, QFont::Serif);
    return family;
}

// Names already given their stand-in. Qt keeps substitutions for the whole process.
void substitute(const QString& name, const QString& family) {
    static QMutex mutex;
    static QSet<QString> done;
    const QMutexLocker lock(&mutex);
    const QString key = name.toLower();
    if (done.contains(key)) return;
    done.insert(key);
    QFont::insertSubstitution(name, family);
}

}  // namespace

QString reportFamily(const QString& name) {
    const Kind kind = kindOf(name);
    if (kind == Kind::Other || QFontDatabase::hasFamily(name)) return name;
    return kind == Kind::Fixed ? fixedFamily() : serifFamily();
}

QFont reportFont(const QString& name, double points, bool bold) {
    const Kind kind = kindOf(name);
    const QString family = reportFamily(name);
    if (family != name) substitute(name, family);
    QFont font(name);
    if (kind == Kind::Fixed) {
        font.setStyleHint(QFont::TypeWriter);
        font.setFixedPitch(true);
    } else if (kind == Kind::Serif) {
        font.setStyleHint(QFont::Serif);
    }
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

}  // namespace vestaro
