// dbfsql FOLDER "SELECT ..."     prints the rows of a query, tab-separated, after a header line
// dbfsql FOLDER --schema TABLE   prints a table's fields: name, type, width, decimals
//
// Values: Null is an empty field, dates are ISO (yyyy-mm-dd), logicals T or F, numbers plain digits
// without trailing zeros (up to 15 significant), texts in UTF-8 with a backslash, tab, line feed and
// carriage return written as \\, \t, \n and \r.
// Exit code: 0 done, 1 the engine failed (its message on stderr), 2 wrong arguments.
#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>
#include <cstdio>

#include "tools/dbfsql/text_output.h"

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);
    return vestaro::dbfsql::run(app.arguments().mid(1), out, err);
}
