// libFuzzer target of the letters' rich-text reader and writer.
//
// An input is the bytes of a letter file. It is read; what was read is written and read again, and
// must come back equal; it is put into a QTextDocument, whose text must be the letter's, and the
// letter taken back from the document is written and read again equal too. An RtfError is the reader
// refusing groups nested too deep; a crash, a sanitizer report, a hang, a leak, a written byte
// outside seven-bit text or a letter that does not read back is a fault.
//
//   build-fuzz/platform/ui/fuzz/rtf_fuzz -max_total_time=60 corpus-copy/
//
// with corpus-copy a copy of corpus/ (libFuzzer adds what it finds to the first folder it is given).
#include <QByteArray>
#include <QGuiApplication>
#include <QTextDocument>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/ui/rtf.h"

namespace {

using namespace vestaro::rtf;

// The letter's text as QTextDocument::toRawText gives it: paragraphs joined by U+2029.
QString rawText(const Letter& letter) {
    QString text;
    for (std::size_t i = 0; i < letter.paragraphs.size(); ++i) {
        if (i > 0) text += QChar(0x2029);
        for (const Run& run : letter.paragraphs[i].runs) text += run.text;
    }
    return text;
}

void fail(const char* what, const QByteArray& written) {
    std::fprintf(stderr, "%s; written:\n%s\n", what, written.constData());
    std::abort();
}

// Writes a letter and reads it back: the same letter, in seven-bit text.
void roundTrip(const Letter& letter) {
    const QByteArray written = format(letter);
    for (const char c : written)
        if (c == 0 || static_cast<unsigned char>(c) >= 0x80) fail("a byte outside seven-bit text", written);
    Letter read;
    try {
        read = parse(written);
    } catch (const RtfError&) {
        fail("a written letter was refused", written);
    }
    if (!(read == letter)) fail("a written letter reads back otherwise", written);
    if (read.cut) fail("a written letter reads as cut", written);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Documents need fonts, and so an application; no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    Letter letter;
    try {
        letter = parse(input);
    } catch (const RtfError&) {
        return 0;  // nested deeper than the bound
    }
    roundTrip(letter);

    QTextDocument document;
    toDocument(letter, document);
    if (document.toRawText() != rawText(letter)) fail("the document holds another text", format(letter));
    roundTrip(fromDocument(document));
    return 0;
}
