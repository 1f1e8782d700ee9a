#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QVariant>

#include "platform/dbase/field.h"

namespace vestaro::dbfsql {

// One value as dbfsql prints it: Null empty, dates as yyyy-mm-dd, logicals T or F, numbers in plain
// digits without trailing zeros, text with backslash, tab and line breaks written \\ \t \n \r.
QString formatValue(const QVariant& value);

// A field's layout line: name, type letter, width and decimals, tab-separated.
QString layoutLine(const dbase::FieldDef& field);

// Runs dbfsql with its arguments (program name excluded); writes to out and err, returns the exit code:
// 0 done, 1 a failure of the engine, 2 wrong arguments.
int run(const QStringList& arguments, QTextStream& out, QTextStream& err);

}  // namespace vestaro::dbfsql
