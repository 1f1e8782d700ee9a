// libFuzzer target of the table reader.
//
// An input is a table and its memo file: two bytes (little-endian) give the length n of the .dbf, the
// next n bytes are the .dbf and the rest is the .dbt (no memo file when nothing is left). Each input is
// written into a scratch folder, opened, every value of every record read, one record appended and
// the header written. A DbError is the engine refusing a damaged file; a crash, a sanitizer report,
// a hang, a leak or an appended memo that does not read back is a fault.
//
//   build-fuzz/platform/dbase/fuzz/dbf_table_fuzz -max_total_time=60 corpus-copy/
//
// with corpus-copy a copy of corpus/ (libFuzzer adds what it finds to the first folder it is given).
#include <QDate>
#include <QVariant>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/dbase/db_error.h"
#include "platform/dbase/dbf_table.h"
#include "platform/runtime/fuzz/scratch_folder.h"

namespace {

using namespace vestaro::dbase;

// A value every field of the type can hold: 1 fits any width and decimals a reader accepts.
QVariant sampleValue(FieldType type) {
    switch (type) {
        case FieldType::Character:
            return QStringLiteral("Prova è");
        case FieldType::Numeric:
            return 1.0;
        case FieldType::Date:
            return QDate(1997, 3, 5);
        case FieldType::Logical:
            return true;
        case FieldType::Memo:
            // Longer than one 512-byte block.
            return QStringLiteral("Nota di prova, più lunga di un blocco. ").repeated(16);
    }
    return {};
}

// Everything the fuzzer drives through the table's interface, errors included.
void exerciseTable(const QString& path) {
    try {
        const std::shared_ptr<DbfTable> table = DbfTable::open(path);
        const int fieldCount = int(table->fields().size());
        for (quint32 recno = 1; recno <= table->recordCount(); ++recno) {
            table->isDeleted(recno);
            for (int field = 0; field < fieldCount; ++field) {
                try {
                    table->value(recno, field);
                } catch (const DbError&) {
                    // A damaged value; the next ones may still read.
                }
            }
        }
        QList<QVariant> values;
        for (const FieldDef& field : table->fields()) values << sampleValue(field.type);
        const quint32 added = table->append(values);
        table->flush();
        for (int field = 0; field < fieldCount; ++field) {
            const QVariant value = table->value(added, field);
            if (table->fields()[field].type == FieldType::Memo && value != values[field]) {
                std::fprintf(stderr, "the appended memo reads back as \"%s\"\n",
                             qPrintable(value.toString()));
                std::abort();
            }
        }
    } catch (const DbError&) {
        // A damaged file refused with an error is the outcome wanted; only a crash or a wrong
        // read-back is a fault.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vestaro::fuzz;
    if (size < 2) return -1;  // not an input of this format: kept out of the corpus
    const auto* bytes = reinterpret_cast<const char*>(data);
    const qsizetype rest = qsizetype(size) - 2;
    const qsizetype tableLength = std::min<qsizetype>(qsizetype(data[0] | (data[1] << 8)), rest);
    const QString table = writeScratchFile(QStringLiteral("fuzz.dbf"), bytes + 2, tableLength);
    if (tableLength < rest)
        writeScratchFile(QStringLiteral("fuzz.dbt"), bytes + 2 + tableLength, rest - tableLength);
    else
        removeScratchFile(QStringLiteral("fuzz.dbt"));
    exerciseTable(table);
    return 0;
}
