// dbfsql FOLDER "SELECT ..."     prints the rows of a query, tab-separated, after a header line
// dbfsql FOLDER --schema TABLE   prints a table's fields: name, type, width, decimals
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
