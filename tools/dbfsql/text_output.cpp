#include "tools/dbfsql/text_output.h"

#include <QDate>
#include <QTextStream>

#include "platform/dbase/connection.h"
#include "platform/dbase/db_error.h"
#include "platform/dbase/dbf_table.h"
#include "platform/dbase/dynaset.h"

namespace vestaro::dbfsql {

namespace {

QString escaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
            case '\\':
                out += QStringLiteral("\\\\");
                break;
            case '\t':
                out += QStringLiteral("\\t");
                break;
            case '\n':
                out += QStringLiteral("\\n");
                break;
            case '\r':
                out += QStringLiteral("\\r");
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Up to 15 significant digits without trailing zeros ("1250000", "5.5"); an exponent only for
// magnitudes beyond them.
QString formatNumber(double number) {
    const QString text = QString::number(number, 'g', 15);
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

const char* kUsage =
    "uso: dbfsql CARTELLA \"SELECT ...\"\n"
    "     dbfsql CARTELLA --schema TABELLA\n";

}  // namespace

QString formatValue(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return {};
    switch (value.typeId()) {
        case QMetaType::QDate:
            return value.toDate().toString(Qt::ISODate);
        case QMetaType::Bool:
            return value.toBool() ? QStringLiteral("T") : QStringLiteral("F");
        case QMetaType::Double:
        case QMetaType::Float:
            return formatNumber(value.toDouble());
        default:
            return escaped(value.toString());
    }
}

QString layoutLine(const dbase::FieldDef& field) {
    return QStringLiteral("%1\t%2\t%3\t%4")
        .arg(field.name, QString(QChar::fromLatin1(char(field.type))))
        .arg(field.width)
        .arg(field.decimals);
}

int run(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    const bool schema = arguments.size() == 3 && arguments[1] == QStringLiteral("--schema");
    if (!schema && arguments.size() != 2) {
        err << kUsage;
        return 2;
    }
    try {
        auto connection = dbase::Connection::open(arguments[0]);
        if (schema) {
            // In a local: a range-for over fields() of a temporary handle would walk a freed table.
            const auto table =
                dbase::DbfTable::open(connection->folder() + u'/' + arguments[2] + QStringLiteral(".dbf"));
            for (const dbase::FieldDef& field : table->fields()) out << layoutLine(field) << '\n';
            return 0;
        }
        auto rows = dbase::Dynaset::open(connection, arguments[1]);
        QStringList line;
        for (int i = 0; i < rows->fieldCount(); ++i) line << escaped(rows->field(i).name);
        out << line.join(u'\t') << '\n';
        for (; !rows->eof(); rows->moveNext()) {
            line.clear();
            for (int i = 0; i < rows->fieldCount(); ++i) line << formatValue(rows->value(i));
            out << line.join(u'\t') << '\n';
        }
        return 0;
    } catch (const dbase::DbError& error) {
        out.flush();
        err << error.message() << '\n';
        return 1;
    }
}

}  // namespace vestaro::dbfsql
