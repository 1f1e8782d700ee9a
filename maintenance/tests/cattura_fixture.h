/*
 * Builds the folders and data that the tests of the capture share, and gives them short calls to
 * run it and read its outcome. edizione() pairs the field layouts with sample records, scrivi()
 * puts tables into the earlier edition's folder, cattura() runs the capture and lavoro() queries
 * what arrived. These calls share the connection db: cattura(), lavoro() and svuota() close it and
 * open a new one on the same folder, so a copy of db taken before them must not be used
 * afterwards. Progress lines and messages gather in registro.
 */
#pragma once

// An earlier edition beside a working database: its thirteen tables written by an independent dBASE
// writer, its settings file in the Windows folder.

#include <QDir>
#include <QFile>

#include "app/settings.h"
#include "maintenance/cattura.h"
#include "maintenance/tests/manutenzione_fixture.h"
#include "tests/support/foreign_tables.h"

namespace vestaro::test {

// The thirteen tables of an earlier edition, as its own writer left them. budget lacks the field the
// capture orders it by; homebil's amount is wider than the working field.
inline const QString kAgesca = QStringLiteral("scadenza D; argom C(60)");
inline const QString kAgenda = QStringLiteral("data D; argom C(60); note M");
inline const QString kHomebil = QStringLiteral(
    "datareg D; importo N(18,0); daravere C(1); capitolo C(25); voce C(25); note M; fatto C(1); saldacc "
    "C(1)");
inline const QString kRubrica = QStringLiteral(
    "titolo C(10); nome C(35); indirizzo C(60); citta C(30); cap C(5); prefisso C(8); telefono C(12); fax "
    "C(12)");
inline const QString kT96fig = QStringLiteral("numerocc C(15); numbanco C(20); agenda C(20); ccban C(1)");
inline const QString kInfocc =
    QStringLiteral("conto C(15); titolare C(35); istituto C(40); firme M; agenzia C(40); note M");
inline const QString kInfoban = QStringLiteral("numbanco C(20); numerocc C(15); attiva C(1); note M");
inline const QString kCaucc = QStringLiteral("causale C(30); tipoc C(1)");
inline const QString kOpen1 =
    QStringLiteral("conto C(15); tipo C(1); data D; massimo N(15,0); tasso N(8,3); riten N(8,3)");
inline const QString kOpen2 = QStringLiteral("conto C(15); tipo C(1); data D; causale C(30); giorni N(4,0)");
inline const QString kT96mov = QStringLiteral(
    "conto C(15); datareg D; dataval D; causale C(30); importo N(15,0); daravere C(1); assegni C(20); "
    "estremi C(30); note C(25); saldacc C(1)");
inline const QString kPiano = QStringLiteral("vox C(25); tipo C(1)");
inline const QString kBudget =
    QStringLiteral("anno C(4); mese C(2); capitolo C(25); segno C(1); prevent N(15,0); consunt N(15,0)");

// An invalid QVariant stands for a field left without a value; the tests use it to show what
// becomes of incomplete records.
inline const QVariant kNull;
inline QVariant s(const char* text) { return QString::fromUtf8(text); }

// An edition with a record of each table.
inline QList<ForeignTable> edizione() {
    // Four layouts have memo fields (agenda, homebil, infocc and infoban), so the whole set makes
    // 17 files. Two records are here to be left out: the deadline without a date, and the amount
    // 1e17, which N(18,0) holds but the working field does not. A record changed here changes the
    // rows and counts several tests expect.
    return {
        {"agesca.dbf", kAgesca, {{QDate(1996, 3, 1), s("Bollo auto")}, {kNull, s("Senza data")}}},
        {"agenda.dbf", kAgenda, {{QDate(1996, 5, 2), s("Dentista"), s("Portare le lastre")}}},
        {"homebil.dbf",
         kHomebil,
         {{QDate(1996, 1, 10), 125000.0, s("D"), s("Casa"), s("Luce"), s("bimestre"), s("1"), kNull},
          {QDate(1996, 1, 11), 1e17, s("A"), s("Lavoro"), s("Stipendio"), kNull, s("1"), kNull}}},
        {"rubrica.dbf",
         kRubrica,
         {{s("Sig."), s("Rossi Mario"), s("Via Roma 1"), s("Milano"), s("20100"), s("02"), s("1234567"),
           s("7654321")}}},
        {"t96fig.dbf", kT96fig, {{s("CC-100"), s("B-9"), s("A1"), s("C")}}},
        {"infocc.dbf",
         kInfocc,
         {{s("CC-100"), s("Rossi"), s("Banca Uno"), s("Mario"), s("Centro"), s("conto casa")}}},
        {"infoban.dbf", kInfoban, {{s("B-9"), s("CC-100"), s("S"), kNull}}},
        {"caucc.dbf", kCaucc, {{s("Bonifico"), s("v")}}},
        {"open1.dbf", kOpen1, {{s("CC-100"), s("c"), QDate(1996, 1, 1), 5000000.0, 2.5, 27.0}}},
        {"open2.dbf", kOpen2, {{s("CC-100"), s("v"), QDate(1996, 1, 1), s("Bonifico"), 3.0}}},
        {"t96mov.dbf",
         kT96mov,
         {{s("CC-100"), QDate(1996, 2, 1), QDate(1996, 2, 3), s("Bonifico"), 300000.0, s("A"), s("A-1"),
           s("ordine 5"), s("affitto"), s("B")}}},
        {"piano.dbf", kPiano, {{s("Casa"), s("c")}, {s("Luce"), s("v")}}},
        {"budget.dbf", kBudget, {{s("1996"), s("1"), s("Casa"), s("D"), 200000.0, 125000.0}}},
    };
}

// The working database of a fresh installation with an earlier edition beside it: its settings file
// in the Windows folder, its tables in its "dbase" folder.
class Cattura : public Manutenzione {
protected:
    // The base SetUp runs first because aggiungi() needs db. Both variables are saved before they
    // are pointed into home, and they are set before cartella_windows() is asked for its path.
    void SetUp() override {
        Manutenzione::SetUp();
        oldConfig_ = qgetenv("XDG_CONFIG_HOME");
        oldData_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_CONFIG_HOME", home.file("config").toUtf8());
        qputenv("XDG_DATA_HOME", home.file("data").toUtf8());
        QDir().mkpath(cartella_windows());
        // With both codes at 0 and no holder registered, the first holder a capture adds gets code
        // 1.
        aggiungi(db, "tr9fig", {{"tit", 0.0}, {"riten", 0.0}});
        ini(QStringLiteral("[Root]\r\ndir=") + QDir::toNativeSeparators(precedente()) +
            QStringLiteral("\r\n"));
    }
    void TearDown() override {
        qputenv("XDG_CONFIG_HOME", oldConfig_);
        qputenv("XDG_DATA_HOME", oldData_);
        Manutenzione::TearDown();
    }

    QString precedente() const { return home.file("VESTY 96"); }
    QString dbase_prec() const { return precedente() + "/dbase"; }
    // WriteOnly truncates, so the text replaces the whole file. If the file does not open,
    // ASSERT_TRUE leaves only this helper: the calling test runs on with the failure recorded.
    void ini(const QString& testo, const QString& nome = QStringLiteral("vesty96.ini")) {
        QFile f(cartella_windows() + "/" + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(testo.toUtf8());
    }
    void scrivi(const QList<ForeignTable>& tabelle) { writeForeignTables(dbase_prec(), tabelle); }

    // start_capture() is given no connection, so the test's own is closed for the run and opened
    // again to see the new records.
    EsitoCattura cattura(const QString& titolare = QStringLiteral("Mario")) {
        db->close();
        const EsitoCattura esito = start_capture(dbase_prec(), titolare, registro.avanzamento);
        db = dbase::Connection::open(dbase());
        return esito;
    }

    // Gives one string for each row, its fields joined by "|" and an empty one shown as a dash, as
    // in "C1|Vecchio|01234|-".
    QStringList lavoro(const QString& sql) {
        db->close();
        const QStringList out = righe(dbase(), sql);
        db = dbase::Connection::open(dbase());
        return out;
    }

    // Empties the working tables and gives the settings row back its first values.
    void svuota() {
        // The folder is removed only once the connection is closed, and the settings row waits for
        // the new tables. The earlier edition's files stay, so one scrivi() serves several runs.
        db->close();
        QDir(dbase()).removeRecursively();
        crea_tabelle(dbase());
        db = dbase::Connection::open(dbase());
        aggiungi(db, "tr9fig", {{"tit", 0.0}, {"riten", 0.0}});
        registro.progresso.clear();
        registro.avvisi.clear();
    }

    TempFolder home;
    Registro registro;

private:
    // The values SetUp found, which TearDown puts back for the tests that follow in the same
    // process.
    QByteArray oldConfig_;
    QByteArray oldData_;
};

}  // namespace vestaro::test
