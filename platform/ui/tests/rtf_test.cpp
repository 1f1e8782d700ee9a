#include "platform/ui/rtf.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include "tests/support/application.h"
#include "tests/support/qt_printers.h"
#include "tests/support/temp_folder.h"

namespace vestaro::rtf {
namespace {

const QString kUnrtf = "/usr/bin/unrtf";

// A letter in one line per paragraph: alignment, then each run as "text" font size flags.
std::string describe(const Letter& letter) {
    QStringList lines;
    for (const Paragraph& paragraph : letter.paragraphs) {
        static const char* const kAlignments[] = {"L", "C", "R", "J"};
        QString line = QString("[%1]").arg(kAlignments[int(paragraph.alignment)]);
        const auto formatOf = [](const Format& f) {
            return QString(" %1 %2%3%4%5")
                .arg(f.font)
                .arg(f.halfPoints)
                .arg(f.bold ? " b" : "")
                .arg(f.italic ? " i" : "")
                .arg(f.underline ? " u" : "");
        };
        for (const Run& run : paragraph.runs) {
            QString text = run.text;
            text.replace('\t', "<tab>").replace(QChar(0x2028), "<line>");
            line += " \"" + text + "\"" + formatOf(run.format);
        }
        if (paragraph.runs.empty()) line += " (vuoto)" + formatOf(paragraph.mark);
        lines << line;
    }
    return lines.join('\n').toStdString();
}

// A letter with every format the editor gives: two fonts, three sizes, bold, italic, underline, the
// three alignments and justified, tabs, a line break, an empty line, accented letters, the euro, the
// format's own markers and characters outside Windows-1252.
void writeLetter(QTextDocument& document) {
    document.setDefaultFont(QFont("Courier New", 12));
    QTextCursor cursor(&document);
    const auto format = [](const QString& font, double points, bool bold, bool italic, bool underline) {
        QTextCharFormat f;
        f.setFontFamilies({font});
        f.setFontPointSize(points);
        f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(italic);
        f.setFontUnderline(underline);
        return f;
    };
    const auto paragraph = [&](Qt::Alignment alignment) {
        QTextBlockFormat block;
        block.setAlignment(alignment);
        if (cursor.position() == 0 && document.isEmpty())
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block);
    };
    paragraph(Qt::AlignRight);
    cursor.insertText("Città di Castello, 3 marzo", format("Times New Roman", 12, false, true, false));
    paragraph(Qt::AlignLeft);
    cursor.insertText("Gentile ", format("Courier New", 12, false, false, false));
    cursor.insertText("sig.ra Dell'Orto", format("Courier New", 12, true, false, false));
    cursor.insertText(",", format("Courier New", 12, false, false, false));
    paragraph(Qt::AlignLeft);
    paragraph(Qt::AlignHCenter);
    cursor.insertText("OGGETTO: rata di 1.250 €", format("Times New Roman", 20, true, false, true));
    paragraph(Qt::AlignJustify);
    cursor.insertText("Voce\tImporto\u2028Affitto\t500,00 € {acconto} \\ perché è già là; ",
                      format("Courier New", 9, false, false, false));
    cursor.insertText("Ωmega 😀 ő", format("Courier New", 9, false, true, true));
    paragraph(Qt::AlignLeft);
    cursor.insertText(QString(260, 'x') + " fine", format("Courier New", 12, false, false, false));
}

TEST(Rtf, LetterWithEveryFormatReadsBackEqual) {
    test::application();
    QTextDocument written;
    writeLetter(written);
    const Letter letter = fromDocument(written);
    ASSERT_EQ(letter.paragraphs.size(), 6u);

    const QByteArray bytes = format(letter);
    // Seven-bit text: every reader takes it whatever its code page.
    for (const char c : bytes) ASSERT_GT(static_cast<unsigned char>(c), 0) << bytes.toStdString();
    for (const char c : bytes) ASSERT_LT(static_cast<unsigned char>(c), 0x80) << bytes.toStdString();
    EXPECT_TRUE(bytes.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("1.250 \\'80")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("{\\u937?}mega")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("\\{acconto\\} \\\\ perch\\'e9")) << bytes.toStdString();

    QTextDocument read;
    read.setDefaultFont(QFont("Arial", 8));
    toDocument(parse(bytes), read);
    EXPECT_EQ(describe(fromDocument(read)), describe(letter));
    EXPECT_EQ(fromDocument(read), letter);
    EXPECT_EQ(read.toPlainText(), written.toPlainText());
    EXPECT_EQ(read.blockCount(), 6);
    EXPECT_EQ(read.findBlockByNumber(3).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
}

TEST(Rtf, SavedFileLoadsBackAndReplacesTheDocument) {
    test::application();
    test::TempFolder folder;
    QTextDocument written;
    writeLetter(written);
    const QString file = folder.file("lettera.rtf");
    save(written, file);

    QTextDocument read;
    read.setPlainText("da sostituire");
    load(file, read);
    EXPECT_EQ(fromDocument(read), fromDocument(written));
    EXPECT_FALSE(read.isModified());
    EXPECT_FALSE(read.isUndoAvailable());
}

TEST(Rtf, FileThatCannotBeReadOrWrittenNamesItself) {
    test::application();
    test::TempFolder folder;
    QTextDocument document;
    document.setPlainText("resta");
    const QString missing = folder.file("manca.rtf");
    try {
        load(missing, document);
        FAIL() << "a missing file was read";
    } catch (const RtfError& error) {
        EXPECT_EQ(error.message(), "Errore nella lettura del file " + missing);
    }
    EXPECT_EQ(document.toPlainText(), "resta");

    const QString deep = folder.write("profondo.rtf", "{\\rtf1 " + QByteArray(300, '{') + "testo");
    try {
        load(deep, document);
        FAIL() << "groups past the bound were read";
    } catch (const RtfError& error) {
        EXPECT_EQ(error.message(), "Errore nella lettura del file " + deep);
        EXPECT_EQ(error.reason(), "gruppi annidati oltre 256 livelli");
    }
    EXPECT_EQ(document.toPlainText(), "resta");

    // Into a folder that does not exist, or over a folder: nothing written, the old file kept.
    for (const QString& target : {folder.file("non-esiste/lettera.rtf"), folder.path()}) {
        try {
            save(document, target);
            FAIL() << "written into " << target.toStdString();
        } catch (const RtfError& error) {
            EXPECT_EQ(error.message(), "Errore nella scrittura del file " + target);
        }
    }
    EXPECT_TRUE(QFileInfo(folder.path()).isDir());
}

struct ReadCase {
    const char* name;
    QByteArray bytes;
    std::string expected;  // describe() of the letter read
    bool cut = false;
};

class RtfRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(RtfRead, GivesTheTextAndFormats) {
    const ReadCase& c = GetParam();
    const Letter letter = parse(c.bytes);
    EXPECT_EQ(describe(letter), c.expected);
    EXPECT_EQ(letter.cut, c.cut);
    // Whatever was read is written and read back the same.
    EXPECT_EQ(describe(parse(format(letter))), c.expected);
}

// Files as other programs write them.
INSTANTIATE_TEST_SUITE_P(
    AltriProgrammi, RtfRead,
    ::testing::Values(
        ReadCase{"WordPad",
                 "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1040{\\fonttbl{\\f0\\fnil\\fcharset0 "
                 "Calibri;}{\\f1\\fswiss\\fprq2\\fcharset0 Arial;}}\r\n"
                 "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
                 "\\pard\\sa200\\sl276\\slmult1\\qc\\b\\f0\\fs22\\lang16 Gentile Signora\\b0\\par\r\n"
                 "\\pard\\sa200\\sl276\\slmult1\\i\\f1 Prezzo:\\tab 100 \\'80\\i0\\par\r\n"
                 "\\ul sottolineato\\ulnone  normale\\par\r\n}\r\n",
                 "[C] \"Gentile Signora\" Calibri 22 b\n"
                 "[L] \"Prezzo:<tab>100 \u20AC\" Arial 22 i\n"
                 "[L] \"sottolineato\" Arial 22 u \" normale\" Arial 22"},
        ReadCase{
            "Word",
            "{\\rtf1\\adeflang1025\\ansi\\ansicpg1252\\uc1\\adeff0\\deff0\\stshfdbch0\\deflang1040"
            "{\\fonttbl{\\f0\\fbidi \\froman\\fcharset0\\fprq2{\\*\\panose 02020603050405020304}Times New "
            "Roman;}{\\f1\\fbidi \\fmodern\\fcharset0\\fprq1{\\*\\panose 02070309020205020404}Courier "
            "New{\\*\\falt Courier};}}\r\n"
            "{\\colortbl;\\red0\\green0\\blue0;}{\\*\\defchp \\fs24}{\\stylesheet{\\ql \\fs24 \\snext0 "
            "Normal;}}{\\*\\rsidtbl \\rsid1}{\\*\\generator Microsoft Word 16.0;}{\\info{\\author "
            "Anna}{\\creatim\\yr2024\\mo3\\dy1}}\\paperw11906\\paperh16838\r\n"
            "\\pard\\plain \\ltrpar\\qr \\rtlch\\af0 \\ltrch\\f0\\fs24\\insrsid1 Roma, 3 marzo\\par "
            "\\pard \\ql {\\f1\\fs20 Totale \\uc1\\u8364\\'3f 12\\emdash fine}{\\f1\\fs20\\par }"
            "{\\*\\themedata 504b0304}{\\*\\datastore 0105}}",
            "[R] \"Roma, 3 marzo\" Times New Roman 24\n"
            "[L] \"Totale \u20AC 12\u2014fine\" Courier New 20"},
        ReadCase{
            "LibreOffice",
            "{\\rtf1\\ansi\\deff3\\adeflang1025\r\n"
            "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}{\\f3\\froman\\fprq2\\fcharset0 "
            "Liberation Serif{\\*\\falt Times New Roman};}}\r\n"
            "{\\*\\generator LibreOffice/7.4.7.2$Linux_X86_64 LibreOffice_project/40$Build-2}"
            "{\\*\\pgdsctbl{\\pgdsc0\\pgdscuse451\\pgwsxn11906{\\*\\pgdscnxt0 Stile pagina "
            "predefinito;}}}\r\n"
            "\\formshade\\paperh16838\\paperw11906\\pard\\plain \\s0\\ql{\\loch Caro }{\\b\\loch Mario}"
            "{\\loch ,}\\par \\pard\\plain \\s0\\qc\\uc2 \\u8364\\'80\\'80 {\\i\\u305\\'3f\\'3f}\\par }",
            "[L] \"Caro \" Liberation Serif 24 \"Mario\" Liberation Serif 24 b \",\" Liberation Serif 24\n"
            "[C] \"\u20AC \" Liberation Serif 24 \"\u0131\" Liberation Serif 24 i"},
        ReadCase{"Immagine",
                 "{\\rtf1\\ansi{\\fonttbl\\f0\\fswiss Arial;\\f1\\fmodern Courier;}\\f0\\fs20 Prima "
                 "{\\*\\shppict{\\pict\\pngblip\\picw10\\pich10 89504e470d0a1a0a}}{\\nonshppict{\\pict"
                 "\\wmetafile8 0100}}{\\pict\\wmetafile8\\bin6 {}\\}{\\}dopo\\line\\f1 dell'immagine}",
                 "[L] \"Prima dopo<line>\" Arial 20 \"dell'immagine\" Courier 20"},
        ReadCase{
            "Unicode",
            "{\\rtf1\\ansi\\uc1{\\fonttbl{\\f0 Arial;}}\\u8364?\\u-3913?{\\uc0\\u8364 x}{\\uc3\\u8364 abcd}"
            "\\u-10179?\\u-8704? \\u55357?}",
            "[L] \"\u20AC\uF0B7\u20ACx\u20ACd\U0001F600 \uFFFD\" Arial 24"},
        // A name with a character outside Windows-1252, and with a group inside it.
        ReadCase{"NomiDeiFont", "{\\rtf1{\\fonttbl{\\f0 Caf\\u8364?;}{\\f1 Ar{\\b}ial;}}\\f0 a\\f1 b}",
                 "[L] \"a\" Caf\u20AC 24 \"b\" Arial 24"},
        ReadCase{
            "Testo semplice", "Cara Anna,\r\n\r\nla rata \xE8 di 5 \x80\ttotale\nfine\rultima\r\n",
            "[L] \"Cara Anna,\"  24\n[L] (vuoto)  24\n[L] \"la rata \u00E8 di 5 \u20AC<tab>totale\"  24\n"
            "[L] \"fine\"  24\n[L] \"ultima\"  24"},
        ReadCase{"Testo con spazio prima di {\\rtf", " {\\rtf1 a}", "[L] \" {\\rtf1 a}\"  24"}),
    [](const ::testing::TestParamInfo<ReadCase>& info) {
        std::string name;
        for (const char c : std::string(info.param.name))
            if (std::isalnum(static_cast<unsigned char>(c))) name += c;
        return name;
    });

// Malformed input ends cleanly with the text read up to the fault.
INSTANTIATE_TEST_SUITE_P(
    Malformato, RtfRead,
    ::testing::Values(
        ReadCase{"GraffeInPiu", "{\\rtf1 uno}}} due}", "[L] \"uno\"  24"},
        ReadCase{"GruppoAperto", "{\\rtf1 uno\\par {\\b due", "[L] \"uno\"  24\n[L] \"due\"  24 b", true},
        ReadCase{"SoloIntestazione", "{\\rtf", "", true},
        ReadCase{"NumeriEnormi",
                 "{\\rtf1{\\fonttbl{\\f99999999999999999999 Arial;}}\\f99999999999999999999"
                 "\\fs99999999999999999999 a\\fs-99999999999 b\\u99999999999999 c\\uc99999999 \\u8364 defgh}",
                 "[L] \"a\" Arial 3276 \"b\u20AC\" Arial 2"},
        ReadCase{"BinOltreLaFine", "{\\rtf1 a\\bin99999999999999999999 }", "[L] \"a\"  24", true},
        ReadCase{"Annidamento255", "{\\rtf1 " + QByteArray(254, '{') + "fondo" + QByteArray(255, '}'),
                 "[L] \"fondo\"  24"},
        ReadCase{"EscapeTagliato", "{\\rtf1 a\\'", "[L] \"a\"  24", true},
        ReadCase{"EscapeMezzo", "{\\rtf1 a\\'4", "[L] \"a\"  24", true},
        ReadCase{"EscapeNonEsadecimale", "{\\rtf1 a\\'zz\\'4g}", "[L] \"azzg\"  24"},
        ReadCase{"BarraFinale", "{\\rtf1 a\\", "[L] \"a\"  24", true},
        ReadCase{"ParolaLunghissima", "{\\rtf1 a\\" + QByteArray(5000, 'b') + "123 c}", "[L] \"ac\"  24"},
        ReadCase{"Controlli", "{\\rtf1 a\x01\\'00\\'0b\\u8233?\\u65532?\\u13?b\x7F}", "[L] \"ab\"  24"}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// Too deep for the bound: refused, never a stack that grows with the input.
TEST(Rtf, GroupsPastTheBoundAreRefused) {
    EXPECT_THROW(parse("{\\rtf1 " + QByteArray(256, '{')), RtfError);
    EXPECT_THROW(parse("{\\rtf1 " + QByteArray(1000000, '{')), RtfError);
    EXPECT_NO_THROW(parse("{\\rtf1 " + QByteArray(255, '{')));
}

// The text as unrtf shows it: the body of its HTML with every tag but <br> taken out, the entities
// read back; one line per paragraph or line break, blanks made one.
QStringList unrtfLines(const QString& file) {
    QProcess process;
    process.start(kUnrtf, {"--html", "--nopict", file});
    if (!process.waitForFinished(30000) || process.exitCode() != 0) return {"unrtf failed"};
    QString html = QString::fromUtf8(process.readAllStandardOutput());
    html = html.mid(html.indexOf("<body>"));
    html.replace('\n', ' ').remove(QRegularExpression("<(?!br>)[^>]*>"));
    QStringList lines;
    for (const QString& line : QTextDocumentFragment::fromHtml(html).toPlainText().split('\n'))
        lines << line.simplified();
    while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

TEST(Rtf, WrittenFileReadsInUnrtfWithTheSameText) {
    ASSERT_TRUE(QFileInfo::exists(kUnrtf)) << "unrtf missing: tools/install-deps.sh installs it";
    test::application();
    test::TempFolder folder;
    QTextDocument document;
    writeLetter(document);
    const QString file = folder.file("lettera.rtf");
    save(document, file);

    QString text = document.toPlainText();
    text.replace('\t', ' ').replace(QChar(0x2028), '\n');
    QStringList expected;
    for (const QString& line : text.split('\n')) expected << line.simplified();
    EXPECT_EQ(unrtfLines(file).join('\n').toStdString(), expected.join('\n').toStdString());
}

}  // namespace
}  // namespace vestaro::rtf
