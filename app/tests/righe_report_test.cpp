#include "app/righe_report.h"

#include <gtest/gtest.h>

#include "app/shared_state.h"
#include "platform/runtime/basic.h"
#include "tests/support/qt_printers.h"

namespace vestaro {
namespace {

struct Colonna {
    QString cifra;
    int larghezza;
    QString attesa;
};

TEST(RigheReport, FigureLongerThanItsColumnFillsItWithStars) {
    const Colonna casi[] = {
        {"1.250", 11, "      1.250"},
        {"999.999.999", 11, "999.999.999"},
        {"1.000.000.000", 11, "***********"},  // a thousand million lire takes 13 characters
        {"1.000.000.000", 13, "1.000.000.000"},
        {"123456", 5, "*****"},
        {"", 4, "    "},
    };
    for (const Colonna& c : casi)
        EXPECT_EQ(cifra_in_colonna(c.cifra, c.larghezza), c.attesa) << c.cifra.toStdString();
}

TEST(RigheReport, AmountsTakeThePatternAndZeroIsBlank) {
    EXPECT_EQ(importo_in_colonna(1250000, 11), "  1.250.000");
    EXPECT_EQ(importo_in_colonna(0, 11), QString(11, ' '));
    EXPECT_EQ(importo_in_colonna(1e12, 13), QString(13, '*'));
    EXPECT_EQ(importo_in_colonna(1e12, 17), QString("1.000.000.000.000").rightJustified(17));
}

TEST(RigheReport, AmountsWrittenStraightReadAsFormatWritesThem) {
    const double valori[] = {
        0,    -0.0, 1,    7,    999,  1000, -1000, 123456, 1e9, 1e12, -25e11, 1234567, 999999999999999,
        1e15, 2.5,  -0.5, 1.25, 1e20, 4e-3};
    for (const double v : valori) {
        const QString attesa = cifra_in_colonna(basic::Format(v, kFormatoImporto), 24);
        EXPECT_EQ(importo_in_colonna(v, 24), attesa) << v;
        EXPECT_EQ(RigaReport(24).importo(1, 24, v).testo(), attesa) << v;
    }
}

TEST(RigheReport, FieldsGoIntoTheirColumnsAndLaterFieldsOverwriteEarlierOnes) {
    RigaReport riga;
    riga.scrivi(1, "05/03/1997")  // ten characters: the chapter takes the tenth
        .a_sinistra(10, 29, "ALIMENTARI E BEVANDE VARIE")
        .a_sinistra(31, 50, "Spesa")
        .importo(52, 62, 1250000)
        .importo(64, 74, 1e9);
    const QString& testo = riga.testo();
    ASSERT_EQ(testo.size(), 80);
    EXPECT_EQ(testo.mid(0, 9), "05/03/199");
    EXPECT_EQ(testo.mid(9, 20), "ALIMENTARI E BEVANDE");
    EXPECT_EQ(testo.mid(29, 1), " ");
    EXPECT_EQ(testo.mid(30, 20), QString("Spesa").leftJustified(20));
    EXPECT_EQ(testo.mid(51, 11), "  1.250.000");
    EXPECT_EQ(testo.mid(62, 1), " ");
    EXPECT_EQ(testo.mid(63, 11), QString(11, '*'));
    EXPECT_EQ(testo.mid(74), QString(6, ' '));
}

TEST(RigheReport, TextPastTheLineEndIsLost) {
    RigaReport riga(10);
    riga.scrivi(8, "ABCDEF").scrivi(0, "X").scrivi(11, "Y");
    EXPECT_EQ(riga.testo(), "       ABC");
}

TEST(RigheReport, PageIsFullWhenTheLinesPerPageAreFewerThanTheSum) {
    struct Caso {
        int riga;
        bool prima;
        bool dopo;
    };
    const Caso casi[] = {
        {27, false, false}, {28, false, false}, {29, false, true},
        {30, false, true},  {10, true, true},  // never set back to false: the caller clears it
    };
    for (const Caso& c : casi) {
        bool piena = c.prima;
        pagina_piena(c.riga, 1, 1, 30, piena);
        EXPECT_EQ(piena, c.dopo) << "riga " << c.riga;
    }
}

TEST(RigheReport, WrappedTextIsCutAtTheWidthBehindItsIndent) {
    QString lungo;
    for (int i = 0; i < 150; ++i) lungo += QChar('a' + i % 26);
    const QString dodici(12, ' ');
    struct Caso {
        QString testo;
        int larghezza;
        int rientro;
        double righe;
        QString atteso;
    };
    const Caso casi[] = {
        {lungo, 69, 12, 3,
         dodici + lungo.mid(0, 69) + "\r\n" + dodici + lungo.mid(69, 69) + "\r\n" + dodici + lungo.mid(138)},
        // A length that is a multiple of the width ends with an empty line.
        {lungo.left(69), 69, 12, 2, dodici + lungo.left(69) + "\r\n" + dodici},
        {lungo.left(10), 59, 20, 1, QString(20, ' ') + lungo.left(10)},
    };
    for (const Caso& c : casi) {
        double righe = 0;
        a_capo(c.testo, c.larghezza, c.rientro, righe);
        EXPECT_EQ(righe, c.righe) << c.testo.size();
        EXPECT_EQ(stato().testo_a_capo, c.atteso) << c.testo.size();
    }
}

TEST(RigheReport, WrappingAnEmptyTextEmptiesTheResultAndKeepsTheCount) {
    stato().testo_a_capo = "prima";
    double righe = 7;
    a_capo(QString(), 69, 12, righe);
    EXPECT_EQ(stato().testo_a_capo, "");
    EXPECT_EQ(righe, 7);
}

TEST(RigheReport, DatesWrittenStraightReadAsFormatWritesThem) {
    const QDate date[] = {{2026, 3, 5},   {1997, 12, 31}, {2000, 1, 1},
                          {1899, 12, 30}, {9999, 12, 31}, {100, 1, 1}};
    for (const QDate& d : date) {
        EXPECT_EQ(data_report(d, true), basic::Format(d, "dd/mm/yyyy")) << d.toString().toStdString();
        EXPECT_EQ(data_report(d, false), basic::Format(d, "Short Date")) << d.toString().toStdString();
    }
    EXPECT_EQ(data_report(QDate(2026, 3, 5), false), "05/03/26");
    EXPECT_EQ(data_report(QDate(), true), "");
}

}  // namespace
}  // namespace vestaro
