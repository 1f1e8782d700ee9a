#include "app/stampa.h"

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTextDocument>
#include <QTextEdit>

#include "app/busy_pointer.h"
#include "app/errori.h"
#include "app/righe_report.h"
#include "app/shared_state.h"
#include "app/sound_effects.h"
#include "platform/runtime/basic.h"
#include "platform/runtime/clock.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"
#include "platform/ui/rich_text_print.h"

namespace vestaro {

namespace {

constexpr int kTwipsPerPixel = 15;
const QString kAltezzaTesto = QStringLiteral("aaaaa");

// Tells the user where the PDF files of the jobs just ended went, or why a job failed.
void avvisa_esito() {
    const PrintOutcome esito = printSurface().takeOutcome();
    if (!esito.errors.isEmpty()) {
        effetto_sonoro(QStringLiteral("MsgInfo"));
        msgBox(QStringList{QStringLiteral("La stampa non \u00E8 riuscita:")} + esito.errors, msg::Critical,
               QStringLiteral("Stampa"));
    }
    if (esito.files.isEmpty()) return;
    QStringList righe{esito.files.size() == 1
                          ? QStringLiteral("La stampa \u00E8 stata salvata nel file")
                          : QStringLiteral("Le copie della stampa sono state salvate nei file")};
    for (const QString& file : esito.files) righe << QDir::toNativeSeparators(file);
    effetto_sonoro(QStringLiteral("MsgInfo"));
    msgBox(righe, msg::Information, kPdfPrinter);
}

// A size made smaller, keeping its shape, to fit the printable area.
QSizeF entro_la_pagina(const QSizeF& dimensione) {
    const PrintSurface& printer = printSurface();
    const QSizeF area(printer.scaleWidth(), printer.scaleHeight());
    if (dimensione.width() <= area.width() && dimensione.height() <= area.height()) return dimensione;
    return dimensione.scaled(area, Qt::KeepAspectRatio);
}

}  // namespace

QString riga_piede(int pagina) {
    return kCrLf + QString(39, QLatin1Char(' ')) + QStringLiteral("- pag. ") + basic::Str(pagina) +
           QStringLiteral(" -");
}

void piede_in_fondo() {
    PrintSurface& printer = printSurface();
    printer.setCurrentY(printer.scaleHeight() - 2 * printer.textHeight(kAltezzaTesto));
    printer.print(riga_piede(stato().pagina_stampa));
}

void stampa_riga(const QString& testo, const QString& carattere, double dimensione, bool grassetto,
                 const QString& intestazione, bool ultima, double punti_intestazione) {
    PrintSurface& printer = printSurface();
    SharedState& s = stato();
    const PrintFont font{carattere, dimensione, grassetto};
    printer.setFont(font);
    if (printer.currentY() + 3 * printer.textHeight(kAltezzaTesto) > printer.scaleHeight()) {
        printer.print(riga_piede(s.pagina_stampa));
        printer.newPage();
        ++s.pagina_stampa;
        printer.print(QStringLiteral(" "));
        printer.setFont({QStringLiteral("Courier"), punti_intestazione, true});
        printer.print(intestazione);
        printer.setFont(font);
    }
    printer.print(testo);
    if (ultima && s.pagina_stampa != 1) piede_in_fondo();
}

bool stampa_report(const QString& documento, const std::function<void()>& stampa_copia) {
    PrintSurface& printer = printSurface();
    stato().pagina_stampa = 1;
    const PrinterChoice scelta = dialogService().printer(printer.printers(), printer.currentPrinter());
    if (!scelta.accepted) {
        printer.killDoc();
        puntatore_normale();
        return false;
    }
    printer.choosePrinter(scelta.printer);
    if (!stampante_pronta()) {
        printer.killDoc();
        return false;
    }
    puntatore_attesa();
    printer.setDocumentName(documento);
    printer.endDoc();
    printer.print(QStringLiteral(" "));
    const QString data =
        QString(90, QLatin1Char(' ')) +
        (QStringLiteral("Stampato  ") + Clock::today().toString(QStringLiteral("dd/MM/yyyy")))
            .leftJustified(kLarghezzaRiga, QLatin1Char(' '));
    bool riuscita = true;
    for (int copia = 0; copia < scelta.copies && riuscita; ++copia) {
        stato().pagina_stampa = 1;
        try {
            stampa_riga(data, QStringLiteral("Courier New"), 8, false, QString(), false);
            stampa_copia();
            printer.endDoc();
        } catch (const std::exception& error) {
            copia_non_riuscita(error);
            riuscita = false;
        }
    }
    puntatore_normale();
    avvisa_esito();
    return riuscita;
}

void copia_non_riuscita(const std::exception& error) {
    printSurface().killDoc();
    puntatore_normale();
    avvisa_errore(error, QStringLiteral("Stampa"));
}

void avvisa_esito_stampa() { avvisa_esito(); }

bool stampante_pronta() {
    const QString motivo = printSurface().refusal();
    if (motivo.isEmpty()) return true;
    puntatore_normale();
    effetto_sonoro(QStringLiteral("MsgInfo"));
    msgBox(QStringList{motivo + QLatin1Char('.'),
                       QStringLiteral("Non \u00E8 stato stampato nulla: scegliere un'altra stampante o "
                                      "riattivarne la coda.")},
           msg::Critical, QStringLiteral("Stampa"));
    return false;
}

void stampa_immagine(const QSizeF& dimensione, const Drawing& disegno, const QString& documento) {
    PrintSurface& printer = printSurface();
    printer.setDocumentName(documento);
    if (!dimensione.isEmpty()) printer.drawPicture(entro_la_pagina(dimensione), disegno);
    printer.endDoc();
    avvisa_esito();
}

void stampa_immagine(const QString& nome_file, const QString& documento) {
    QImageReader reader(nome_file);
    reader.setAutoTransform(true);
    const QImage immagine = reader.read();
    if (immagine.isNull()) {
        printSurface().endDoc();
        avvisa_esito();
        return;
    }
    stampa_immagine(
        QSizeF(immagine.size()) * kTwipsPerPixel,
        [&immagine](QPainter& painter, const QRectF& rect) { painter.drawImage(rect, immagine); }, documento);
}

QRectF area_lettera(double margine_sinistro, double margine_alto, double margine_destro,
                    double margine_basso) {
    const PageGeometry foglio = printSurface().pageGeometry();
    const QRectF margini(
        QPointF(margine_sinistro, margine_alto),
        QPointF(foglio.paper.width() - margine_destro, foglio.paper.height() - margine_basso));
    if (margini.isEmpty()) return {};  // margins that cross each other
    const QRectF area =
        margini.translated(-foglio.offset).intersected(QRectF(QPointF(0, 0), foglio.printable));
    return area.isEmpty() ? QRectF() : area;
}

int imposta_rtf_stampante(QTextEdit& box, int margine_sinistro, int margine_destro) {
    const QRectF area = area_lettera(margine_sinistro, 0, margine_destro, 0);
    if (area.isEmpty()) return 0;
    // The wrap width holds the document's margins too: the text itself gets the printed width.
    box.setLineWrapMode(QTextEdit::FixedPixelWidth);
    box.setLineWrapColumnOrWidth(
        qRound(area.width() / kTwipsPerPixel + 2 * box.document()->documentMargin()));
    return int(std::lround(area.width()));
}

bool stampa_rtf(const QTextDocument& lettera, int margine_sinistro, double margine_alto,
                double margine_destro, double margine_basso, const QString& documento) {
    const QRectF area = area_lettera(margine_sinistro, margine_alto, margine_destro, margine_basso);
    if (area.isEmpty()) return false;
    PrintSurface& printer = printSurface();
    printer.setDocumentName(documento);
    const auto testo = std::make_shared<const RichTextLayout>(lettera, area.width());
    for (int da = 0;;) {
        const int resto = formatRange(printer, testo, area, da);
        if (resto >= testo->length() || resto <= da) break;
        printer.newPage();
        da = resto;
    }
    printer.endDoc();
    avvisa_esito();
    return true;
}

}  // namespace vestaro
