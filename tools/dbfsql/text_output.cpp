#include "tools/dbfsql/text_output.h"

#include <QDate>
#include <QTextStream>
#include <algorithm>

#include "platform/dbase/connection.h"
#include "platform/dbase/db_error.h"
#include "platform/dbase/dbf_table.h"
#include "platform/dbase/dynaset.h"
#include "platform/dbase/table_files.h"

namespace vestaro::dbfsql {

namespace {

// Appends text with backslash, tab, line feed and carriage return written \\ \t \n \r.
void appendEscaped(QString& out, const QString& text) {
    const auto special = [](QChar c) { return c == u'\\' || c == u'\t' || c == u'\n' || c == u'\r'; };
    if (std::none_of(text.begin(), text.end(), special)) {
        out += text;
        return;
    }
    for (const QChar c : text) {
        switch (c.unicode()) {
            case '\\':
                out += QLatin1String("\\\\");
                break;
            case '\t':
                out += QLatin1String("\\t");
                break;
            case '\n':
                out += QLatin1String("\\n");
                break;
            case '\r':
                out += QLatin1String("\\r");
                break;
            default:
                out += c;
        }
    }
}

QString escaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    appendEscaped(out, text);
    return out;
}

// Up to 15 significant digits without trailing zeros ("1250000", "5.5"); an exponent only for
// magnitudes beyond them. A whole number below 10^15 is its digits, written here: the general
// conversion costs more than the rest of a row.
void appendNumber(QString& out, double number) {
    if (number == 0) {
        out += u'0';  // and never "-0"
        return;
    }
    if (number > -1e15 && number < 1e15 && number == double(qint64(number))) {
        char digits[24];
        qint64 whole = qint64(number);
        const bool negative = whole < 0;
        if (negative) whole = -whole;
        int at = sizeof digits;
        while (whole > 0) {
            digits[--at] = char('0' + whole % 10);
            whole /= 10;
        }
        if (negative) digits[--at] = '-';
        out += QLatin1String(digits + at, qsizetype(sizeof digits) - at);
        return;
    }
    out += QString::number(number, 'g', 15);
}

// A date as yyyy-mm-dd; years outside 0..9999 as Qt writes them.
void appendDate(QString& out, const QDate& date) {
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    if (!date.isValid() || year < 0 || year > 9999) {
        out += date.toString(Qt::ISODate);
        return;
    }
    const char text[10] = {char('0' + year / 1000),
                           char('0' + year / 100 % 10),
                           char('0' + year / 10 % 10),
                           char('0' + year % 10),
                           '-',
                           char('0' + month / 10),
                           char('0' + month % 10),
                           '-',
                           char('0' + day / 10),
                           char('0' + day % 10)};
    out += QLatin1String(text, 10);
}

// Appends one value as formatValue writes it.
void appendValue(QString& out, const QVariant& value) {
    if (!value.isValid() || value.isNull()) return;
    switch (value.typeId()) {
        case QMetaType::QDate:
            appendDate(out, value.toDate());
            return;
        case QMetaType::Bool:
            out += value.toBool() ? u'T' : u'F';
            return;
        case QMetaType::Double:
        case QMetaType::Float:
            appendNumber(out, value.toDouble());
            return;
        case QMetaType::QString:
            appendEscaped(out, *static_cast<const QString*>(value.constData()));
            return;
        default:
            appendEscaped(out, value.toString());
    }
}

const char* kUsage =
    "uso: dbfsql CARTELLA \"SELECT ...\"\n"
    "     dbfsql CARTELLA --schema TABELLA\n";

}  // namespace

QString formatValue(const QVariant& value) {
    QString text;
    appendValue(text, value);
    return text;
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
            const QString file = dbase::findTableFile(connection->folder(), arguments[2]);
            if (file.isEmpty())
                throw dbase::DbError(QStringLiteral("La tabella \"%1\" non esiste nella cartella \"%2\".")
                                         .arg(arguments[2], connection->folder()));
            // Held here: the loop must not walk the fields of a table already closed.
            const auto table = dbase::DbfTable::open(file);
            for (const dbase::FieldDef& field : table->fields()) out << layoutLine(field) << '\n';
            return 0;
        }
        auto rows = dbase::Dynaset::open(connection, arguments[1]);
        const int fields = rows->fieldCount();
        QStringList names;
        for (int i = 0; i < fields; ++i) names << escaped(rows->field(i).name);
        out << names.join(u'\t') << '\n';
        // One line built in place per row, its room kept from one row to the next.
        QString line;
        for (; !rows->eof(); rows->moveNext()) {
            line.resize(0);
            for (int i = 0; i < fields; ++i) {
                if (i > 0) line += u'\t';
                appendValue(line, rows->value(i));
            }
            line += u'\n';
            out << line;
        }
        return 0;
    } catch (const dbase::DbError& error) {
        out.flush();
        err << error.message() << '\n';
        return 1;
    }
}

}  // namespace vestaro::dbfsql
