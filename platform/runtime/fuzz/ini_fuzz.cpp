// libFuzzer target of the settings reader and writer.
//
// An input is three lines (LF) naming a section, a key and a value (UTF-8), then the bytes of a
// settings file. Each input is written into a scratch folder; the key is read from it as the program
// reads its settings (cut to 79 characters, whole, through the file name in another case), then
// written into a copy of the file and read back. An IniError is the writer refusing a name or value;
// a crash, a sanitizer report, a hang, a leak or a written value that does not read back is a fault.
//
//   build-fuzz/platform/runtime/fuzz/ini_fuzz -max_total_time=60 corpus-copy/
//
// with corpus-copy a copy of corpus/ (libFuzzer adds what it finds to the first folder it is given).
#include <QByteArray>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/runtime/fuzz/scratch_folder.h"
#include "platform/runtime/ini.h"

namespace {

// The next line of the input (without its LF), moving at past it; the rest of the input when no LF
// is left.
QString takeLine(const QByteArray& input, qsizetype& at) {
    qsizetype lf = input.indexOf('\n', at);
    if (lf < 0) lf = input.size();
    const QString line = QString::fromUtf8(input.mid(at, lf - at));
    at = std::min(lf + 1, input.size());
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vestaro;
    using namespace vestaro::fuzz;
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    qsizetype at = 0;
    const QString section = takeLine(input, at);
    const QString key = takeLine(input, at);
    const QString value = takeLine(input, at);
    const char* file = input.constData() + at;
    const qsizetype fileLength = input.size() - at;

    writeScratchFile(QStringLiteral("Vtr9.ini"), file, fileLength);
    try {
        readProfileValue(scratchFolder() + QStringLiteral("/Vtr9.ini"), section, key);
        readProfileValue(scratchFolder() + QStringLiteral("/Vtr9.ini"), section, key, -1);
        profileString(scratchFolder() + QStringLiteral("/VTR9.INI"), section, key,
                      QStringLiteral("predefinito"));
    } catch (const IniError&) {
        std::fprintf(stderr, "a readable settings file was refused\n");
        std::abort();
    }

    const QString copy = writeScratchFile(QStringLiteral("copia.ini"), file, fileLength);
    try {
        writeProfileString(copy, section, key, value);
    } catch (const IniError&) {
        return 0;  // a name or value the format cannot hold
    }
    const std::optional<QString> written = readProfileValue(copy, section, key, -1);
    if (written != value) {
        std::fprintf(stderr, "[%s] %s was written as \"%s\" and reads back as \"%s\"\n", qPrintable(section),
                     qPrintable(key), qPrintable(value), written ? qPrintable(*written) : "(nothing)");
        std::abort();
    }
    return 0;
}
