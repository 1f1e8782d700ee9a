#pragma once

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QPainter;

namespace vestaro {

// The printer that writes a PDF file into the user's documents folder; always in the printer list.
inline const QString kPdfPrinter = QStringLiteral("Stampa su file PDF");
// Printer coordinates are twips: 1440 to the inch.
constexpr double kTwipsPerInch = 1440;

// A font as the program names it: "Courier" 12 bold.
struct PrintFont {
    QString name;
    double points = 10;
    bool bold = false;
    bool operator==(const PrintFont&) const = default;
};

// One line of printed text, where it stands and in what font.
struct PrintedLine {
    QString text;
    PrintFont font;
    double top = 0;  // twips from the top of the printable area
};

// A picture painted on a page.
struct PrintedPicture {
    QRectF rect;  // twips in the printable area
    QImage image;
};

class RichTextLayout;

// One line of a rich text on a page, where it stands.
struct PrintedTextLine {
    QString text;  // the line's characters, without the blanks at its end
    QRectF rect;   // twips in the printable area: from its first character, its text's width, its height
};

// Part of a rich text (a letter) printed on a page: whole lines of the text laid out for the printer.
struct PrintedRichText {
    std::shared_ptr<const RichTextLayout> layout;  // the text, laid out at the rectangle's width
    QRectF rect;                                   // where it is printed, twips in the printable area
    double from = 0;                               // the part's top in the laid-out text, twips
    double to = 0;                                 // the part's bottom
    std::vector<PrintedTextLine> lines;            // the part's lines, in order
};

struct PrintedPage {
    std::vector<PrintedLine> lines;
    std::vector<PrintedPicture> pictures;
    std::vector<PrintedRichText> richText = {};  // parts of a letter
    // The texts of the lines, in order.
    QStringList texts() const;
};

// Which way the paper is turned, with the numbers the program keeps for it.
enum class PageOrientation { Portrait = 1, Landscape = 2 };

// A sheet in a printer, in twips.
struct PageGeometry {
    QSizeF paper;      // the whole sheet
    QPointF offset;    // the printable area's top-left corner, from the sheet's
    QSizeF printable;  // the printable area
};

// One print job, from its first output to its end.
struct PrintJob {
    QString printer;   // the printer it went to
    QString document;  // the document name (the PDF file's name, the job's name)
    std::vector<PrintedPage> pages;
    PageOrientation orientation = PageOrientation::Portrait;
};

// What a device made of a job it was given.
struct Delivery {
    QString file;   // the file written, for the PDF printer
    QString error;  // why it failed, in Italian; empty when it went through
};

// The printers behind the surface: the system's and the PDF file in the program, a capturing one in
// tests (tests/support/captured_print.h). Measures in twips.
class PrintDevice {
public:
    virtual ~PrintDevice() = default;
    // The printers to choose from, kPdfPrinter last, and the one used when none was chosen.
    virtual QStringList printers() const = 0;
    virtual QString defaultPrinter() const = 0;
    // The printable area of a printer's page, and the line height of a font on it.
    virtual QSizeF printableArea(const QString& printer) const = 0;
    virtual double lineHeight(const QString& printer, const PrintFont& font) const = 0;
    // Prints a finished job.
    virtual Delivery deliver(const PrintJob& job) = 0;
    // Why a printer takes no job now (refusedQueue, silentPrinter); empty when it takes them.
    virtual QString refusal(const QString& printer) const {
        (void)printer;
        return {};
    }

    // A printer's sheet turned one way. Unless a device knows better, the printable area is the whole
    // sheet, and landscape swaps its sides.
    virtual PageGeometry pageGeometry(const QString& printer, PageOrientation orientation) const;
};

// Why a printer gives no page, as the user reads it: its queue refuses jobs; it cannot be reached.
QString refusedQueue(const QString& printer);
QString silentPrinter(const QString& printer);

// Something drawn on a page: it paints into the rectangle it is given.
using Drawing = std::function<void(QPainter& painter, const QRectF& rect)>;

// The files and failures of the jobs ended since the last take.
struct PrintOutcome {
    QStringList files;
    QStringList errors;
};

// The program's printer, as its print routines use it: a current font and a current vertical
// position; text printed line by line; pages; a job opened by the first output after the last end
// or cancellation, sent by endDoc and thrown away by killDoc. Nothing reaches the printer before
// endDoc, so a cancelled job leaves no trace.
class PrintSurface {
public:
    QStringList printers() const;
    QString currentPrinter() const;
    // Makes the printer of that name the current one; a name no printer has changes nothing and
    // returns false.
    bool choosePrinter(const QString& name);
    // The name of the documents printed from now on (the PDF file is named after it).
    void setDocumentName(const QString& name) { document_ = name; }

    // The font of the text printed from now on; it stays across jobs.
    void setFont(const PrintFont& font) { font_ = font; }
    const PrintFont& font() const { return font_; }
    // Why the current printer takes no job now; empty when it takes them. A job it does not take
    // is a failure of endDoc with its reason, never a silent success.
    QString refusal() const { return device().refusal(currentPrinter()); }
    // The printable area of the current printer, in twips.
    double scaleWidth() const;
    double scaleHeight() const;
    // Where the next line's top stands, from the top of the printable area.
    double currentY() const { return y_; }
    void setCurrentY(double twips) { y_ = twips; }
    // The height of a text in the current font: one line height per line.
    double textHeight(const QString& text) const;

    // Prints a text at the current position, each of its CR LF starting a new line; the position
    // moves below it.
    void print(const QString& text);
    void newPage();
    // Paints a drawing at the top-left corner of the printable area, at a size in twips.
    void drawPicture(const QSizeF& twips, const Drawing& drawing);
    // Ends the job and sends it; nothing happens when none is open.
    void endDoc();
    // Throws the open job away.
    void killDoc();
    bool jobOpen() const { return job_.has_value(); }

    PrintOutcome takeOutcome();

    // Which way the paper is turned for what is printed from now on, on every printer; it stays until
    // it is set again.
    void setOrientation(PageOrientation orientation) { orientation_ = orientation; }
    PageOrientation orientation() const { return orientation_; }
    // The current printer's sheet, turned as set.
    PageGeometry pageGeometry() const;
    // Prints part of a rich text on the current page (formatRange in rich_text_print.h lays it out).
    void printRichText(PrintedRichText part);

    // Puts a device behind the surface, back in the state at start: its default printer, the default
    // font, portrait, no job, nothing to take.
    void setDevice(PrintDevice* device);

private:
    PrintDevice& device() const;
    void open();

    PrintDevice* device_ = nullptr;
    QString current_;
    QString document_ = QStringLiteral("Stampa");
    PrintFont font_ = {QStringLiteral("Courier New"), 10, false};
    double y_ = 0;
    std::optional<PrintJob> job_;
    PrintOutcome outcome_;
    PageOrientation orientation_ = PageOrientation::Portrait;
};

// The surface in use. Never null.
PrintSurface& printSurface();
// Installs a device behind the surface (nullptr: the system's printers and the PDF printer), with the
// surface reset. The caller keeps ownership. Returns the one installed before (nullptr: the system's).
PrintDevice* setPrintDevice(PrintDevice* device);

}  // namespace vestaro
