/*
 * Runs the five reorganisation phases on small hand-made tables and compares the result row by row
 * or byte by byte. SetUp mixes rows that must go with rows that must stay; prepara() then closes
 * the connection and makes the park and backup copies, without which rio_start() refuses to begin.
 * A run cuts the backup copies down to the removed rows and adds carried-forward balances for cash
 * and bank, while the park copies keep the old state. Further tests cover a write fault, the undo
 * and the balance functions on their own.
 */
#include "maintenance/riorganizzazione.h"

#include <gtest/gtest.h>

#include "maintenance/cartelle_lavoro.h"
#include "maintenance/tests/manutenzione_fixture.h"
#include "tests/support/failing_writes.h"

namespace vestaro::test {
namespace {

const QDate kLimite(2025, 6, 30);

// A day so many days before the limit: prima(10) is 20 June 2025.
QDate prima(int giorni) { return kLimite.addDays(-giorni); }

// The working database of a few years: every phase has rows up to the limit and rows it must keep (a
// row on the limit with a time, marks "0" and odd, empty dates, rows after the limit); cash of holder
// 250, which the holders table lacks; 150 accounts, one whose movements balance to zero and one that
// ends negative.
class Riorganizzazione : public Manutenzione {
protected:
    void SetUp() override {
        Manutenzione::SetUp();
        aggiungi(db, "titcosto", {{"tit", 1}, {"nometit", "Mario"}});
        aggiungi(db, "titcosto", {{"tit", 3}, {"nometit", "Anna"}});

        // Of the six deadlines two go: this one, since the time 15:30 does not put it past a limit
        // on the same day, and Bollo. Luce and Tari lack the mark "1", Acqua has no date and Rata
        // is one day past the limit.
        aggiungi(db, "agesca3",
                 {{"scadenza", QDateTime(kLimite, QTime(15, 30))}, {"argom", "Gas"}, {"spunta", "1"}});
        aggiungi(db, "agesca3", {{"scadenza", prima(10)}, {"argom", "Luce"}, {"spunta", "0"}});
        aggiungi(db, "agesca3", {{"argom", "Acqua"}, {"spunta", "1"}});
        aggiungi(db, "agesca3", {{"scadenza", prima(5)}, {"argom", "Tari"}, {"spunta", "x"}});
        aggiungi(db, "agesca3", {{"scadenza", kLimite.addDays(1)}, {"argom", "Rata"}, {"spunta", "1"}});
        aggiungi(db, "agesca3",
                 {{"scadenza", prima(100)}, {"argom", "Bollo"}, {"spunta", "1"}, {"note", "Posta"}});

        aggiungi(db, "ageapp",
                 {{"datapp", kLimite}, {"orapp", "10:00:00"}, {"luogo", "Banca"}, {"spunta", "1"}});
        aggiungi(db, "ageapp",
                 {{"datapp", prima(1)}, {"orapp", "11:00:00"}, {"luogo", "Posta"}, {"spunta", "0"}});
        aggiungi(db, "ageapp", {{"datapp", kLimite.addDays(5)}, {"orapp", "09:00:00"}, {"spunta", "1"}});

        // In the ledger 1000 and 700 go. 500 and 200 are not marked "1", 300 has no date and 50
        // lies after the limit.
        voce(kLimite, 1000, "D", "1", 1);
        voce(prima(3), 500, "A", "0", 1);
        voce(prima(2), 200, "D", "2", 2);
        voce(QDate(), 300, "D", "1", 2);
        voce(kLimite.addDays(1), 50, "A", "1", 1);
        voce(prima(20), 700, "A", "1", 2);

        // Holder 1 ends at 100 - 30 = 70, holder 250 at 50 - 80 = -30 and holder 3 at 40 - 40 = 0.
        // The 999 has no direction and enters no balance. The 5 has no date and the 7 lies after
        // the limit, so both stay.
        contante(1, prima(10), "A", 100);
        contante(1, kLimite, "D", 30);
        contante(250, prima(5), "A", 50);
        contante(250, prima(4), "D", 80);
        contante(3, prima(3), "A", 40);
        contante(3, prima(2), "D", 40);
        contante(1, prima(1), QVariant(), 999);
        contante(1, QDate(), "A", 5);
        contante(1, kLimite.addDays(1), "A", 7);

        for (int i = 1; i <= 150; ++i) {
            // Padded with zeros to three digits so that text order equals number order: C002 sorts
            // before C010, and the tests can pick accounts by index.
            const QString conto = QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0'));
            // Account i ends at 1000 + i - 100 = 900 + i, a different balance for each one, so a
            // mix-up between accounts would show.
            movimento(conto, prima(10), "A", 1000 + i);
            movimento(conto, prima(1), "D", 100);
        }
        // With the 300 rows above, the two of C000 and the one of NEG make 303 to remove. The
        // three added after them are kept, which gives 306 in all.
        movimento("C000", prima(8), "A", 500);
        movimento("C000", prima(7), "D", 500);
        movimento("NEG", prima(6), "D", 300);
        movimento("C001", kLimite.addDays(1), "A", 1);
        movimento("C002", QDate(), "A", 2);
        // Registered before the limit, valued after it: kept.
        aggiungi(db, "t96mov",
                 {{"conto", "C003"},
                  {"datareg", prima(1)},
                  {"dataval", kLimite.addDays(2)},
                  {"causale", "Bonifico"},
                  {"daravere", "A"},
                  {"importo", 3}});
    }

    // An invalid date becomes an empty QVariant, so the field is left without a value;
    // QVariant(giorno) would still be a valid variant, holding an invalid date.
    void voce(const QDate& giorno, double importo, const char* daravere, const char* fatto, double tit) {
        aggiungi(db, "homebil",
                 {{"datareg", giorno.isValid() ? QVariant(giorno) : QVariant()},
                  {"importo", importo},
                  {"daravere", daravere},
                  {"capitolo", "Casa"},
                  {"voce", "Varie"},
                  {"fatto", fatto},
                  {"tit", tit}});
    }
    void contante(double tit, const QDate& giorno, const QVariant& daravere, double importo) {
        aggiungi(db, "cassa",
                 {{"tit", tit},
                  {"datareg", giorno.isValid() ? QVariant(giorno) : QVariant()},
                  {"rif", "spesa"},
                  {"daravere", daravere},
                  {"importo", importo}});
    }
    void movimento(const QString& conto, const QDate& valuta, const char* daravere, double importo) {
        aggiungi(db, "t96mov",
                 {{"conto", conto},
                  {"datareg", valuta.isValid() ? QVariant(valuta) : QVariant()},
                  {"dataval", valuta.isValid() ? QVariant(valuta) : QVariant()},
                  {"causale", "Versamento"},
                  {"daravere", daravere},
                  {"importo", importo}});
    }

    // The connections closed and the work copies made, as the window does before a run.
    void prepara() {
        // The order matters: the connection that added the rows is closed before the files are
        // copied, and an undo cannot replace a table that is still open.
        db->close();
        ASSERT_TRUE(back_park());
    }

    // A run whose printer dialogs (one per list, as many as phases run) are cancelled; the progress
    // lines and messages recorded.
    EsitoRiorganizzazione riorganizza(int elenchi = kFasi) {
        for (int i = 0; i < elenchi; ++i) dialogs.cancelPrint();
        return rio_start(kLimite, avanzamento);
    }

    // Must stay above the references, which bind to its members in declaration order. Its
    // callbacks hold its own address, so it has to be used in place and not copied.
    Registro registro;
    QStringList& progresso = registro.progresso;
    QList<Avviso>& avvisi = registro.avvisi;
    const Avanzamento& avanzamento = registro.avanzamento;
};

TEST_F(Riorganizzazione, EachPhaseRemovesItsRowsAndKeepsEveryBalance) {
    prepara();
    const EsitoRiorganizzazione esito = riorganizza();
    ASSERT_TRUE(esito.completa) << esito.avviso.righe.join("\n").toStdString();
    // These are rows removed, not the change in table size: cash loses 7, the 999 included, and
    // gains 2 balance rows; the bank loses 303 and gains 151.
    EXPECT_EQ(esito.eliminate, (std::array<int, kFasi>{2, 1, 2, 7, 303}));
    EXPECT_EQ(esito.avviso, avviso_riorganizzazione_completata());
    EXPECT_EQ(esito.avviso.righe.first(),
              "La procedura di riorganizzazione del DataBase di Lavoro è stata ultimata correttamente.");
    EXPECT_TRUE(avvisi.isEmpty());
    EXPECT_EQ(
        progresso,
        (QStringList{"[RIORGANIZZAZIONE DATABASE di VESTARO : fasi in elaborazione]",
                     "AGENDA : riorganizzazione SCADENZE in corso ...",
                     "AGENDA : riorganizzazione APPUNTAMENTI in corso ...",
                     "BILANCIO FAMILIARE : riorganizzazione REGISTRAZIONI in corso ...",
                     "cassa CONTANTE : riorganizzazione REGISTRAZIONI in corso ...",
                     "CONTI CORRENTI (e BANCOMAT) : riorganizzazione REGISTRAZIONI in corso ...", "fine"}));

    // What each working table keeps, and its backup copy: exactly what left it.
    EXPECT_EQ(righe(dbase(), "select argom, spunta from agesca3"),
              (QStringList{"Luce|0", "Acqua|1", "Tari|x", "Rata|1"}));
    EXPECT_EQ(righe(backup(), "select argom, scadenza, note from agesca3"),
              (QStringList{"Gas|2025-06-30|-", "Bollo|2025-03-22|Posta"}));
    EXPECT_EQ(righe(dbase(), "select luogo from ageapp"), (QStringList{"Posta", "-"}));
    EXPECT_EQ(righe(backup(), "select luogo from ageapp"), QStringList{"Banca"});
    EXPECT_EQ(righe(dbase(), "select importo, fatto from homebil"),
              (QStringList{"500|0", "200|2", "300|1", "50|1"}));
    EXPECT_EQ(righe(backup(), "select importo from homebil"), (QStringList{"1000", "700"}));

    // Cash: holder 1 carries 70 in, holder 250 30 out; holder 3's rows balance; the row without a
    // direction is removed but not counted.
    EXPECT_EQ(righe(dbase(), "select tit, datareg, rif, daravere, importo, saldacc from cassa"),
              (QStringList{"1|-|spesa|A|5|-", "1|2025-07-01|spesa|A|7|-",
                           "1|2025-06-30|ripresa saldo precedente|A|70|-",
                           "250|2025-06-30|ripresa saldo precedente|D|30|-"}));
    EXPECT_EQ(righe(backup(), "select count(*) from cassa"), QStringList{"7"});
    EXPECT_EQ(righe(backup(), "select count(*) from cassa where rif = 'spesa' and importo = 999"),
              QStringList{"1"});

    // Accounts: 150 carried forward with their balances, the negative one, none for the one at zero.
    const QStringList ripresi = righe(
        dbase(),
        "select conto, datareg, dataval, daravere, importo from t96mov where causale = ? order by conto",
        {kRipresaSaldo});
    // The 150 numbered accounts and NEG. Sorted by name, index 149 is C150 and NEG comes last;
    // C000 would stand first if its zero balance had been carried forward.
    ASSERT_EQ(ripresi.size(), 151);
    EXPECT_EQ(ripresi.first(), "C001|2025-06-30|2025-06-30|A|901");
    EXPECT_EQ(ripresi[149], "C150|2025-06-30|2025-06-30|A|1050");
    EXPECT_EQ(ripresi.last(), "NEG|2025-06-30|2025-06-30|D|300");
    EXPECT_EQ(righe(dbase(), "select conto, importo from t96mov where causale <> ?", {kRipresaSaldo}),
              (QStringList{"C001|1", "C002|2", "C003|3"}));
    EXPECT_EQ(righe(backup(), "select count(*) from t96mov"), QStringList{"303"});

    // The working tables are compacted; the park folder still holds them as they were.
    for (const char* file : {"Agesca3.dbf", "homebil.dbf", "cassa.dbf", "t96mov.dbf"}) {
        const auto table = dbase::DbfTable::open(QDir(dbase()).filePath(file));
        // Deleting a row in a dBase file only marks it, and compacting drops the marked ones.
        // Records are numbered from 1.
        for (quint32 r = 1; r <= table->recordCount(); ++r) EXPECT_FALSE(table->isDeleted(r)) << file;
    }
    EXPECT_EQ(righe(park(), "select count(*) from t96mov"), QStringList{"306"});
}

TEST_F(Riorganizzazione, EachPhasePrintsTheRowsItRemovedAndACancelSkipsThatListOnly) {
    prepara();
    dialogs.cancelPrint();
    // Starts at 1 because the first phase got the cancel above. Five dialogs still appear, but
    // four documents are printed, so index 2 further down is the cash list.
    for (int i = 1; i < kFasi; ++i) dialogs.print();
    ASSERT_TRUE(rio_start(kLimite, avanzamento).completa);
    EXPECT_EQ(dialogs.printerDialogs().size(), size_t(kFasi));
    QStringList documenti;
    for (const PrintJob& job : printer.jobs) documenti << job.document;
    EXPECT_EQ(documenti,
              (QStringList{"Appuntamenti eliminati", "Registrazioni eliminate",
                           "Movimenti di cassa eliminati", "Movimenti di conto corrente eliminati"}));
    // The cash list: the removed rows by holder, the one the holders table lacks by its code; the
    // carried-forward rows are in no list.
    const QStringList cassa = printer.jobs[2].pages[0].texts();
    EXPECT_TRUE(cassa.contains(QString(15, ' ') + "TITOLARE : Mario"));
    EXPECT_TRUE(cassa.contains(QString(15, ' ') + "TITOLARE : 250"));
    EXPECT_TRUE(cassa.contains(QString(7, ' ') + QString("Totale             30  D").leftJustified(80)));
    EXPECT_EQ(cassa.filter("ripresa").size(), 0);
    EXPECT_EQ(cassa.filter("spesa").size(), 7);
}

TEST_F(Riorganizzazione, ALimitBeforeEveryRowSaysEachPhaseIsEmptyAndEmptiesTheBackupCopies) {
    prepara();
    const EsitoRiorganizzazione esito = rio_start(QDate(2000, 1, 1), avanzamento);
    EXPECT_TRUE(esito.completa);
    EXPECT_TRUE(dialogs.printerDialogs().empty());
    ASSERT_EQ(avvisi.size(), kFasi);
    EXPECT_EQ(avvisi[0], (Avviso{"MsgInfo",
                                 msg::Critical,
                                 {"Non esistono scadenze da riorganizzare fino alla data limite"},
                                 " Attenzione : DataBase SCADENZE non riorganizzato!"}));
    EXPECT_EQ(avvisi[1].titolo, " Attenzione : DataBase APPUNTAMENTI non riorganizzato!");
    EXPECT_EQ(avvisi[2].righe.first(),
              "Non esistono registrazioni contabili da riorganizzare fino alla data indicata");
    EXPECT_EQ(avvisi[3].righe.first(), "Non esistono registrazioni di cassa fino alla data indicata");
    EXPECT_EQ(avvisi[4].righe.first(),
              "Non esistono registrazioni di conto corrente con valuta entro la data limite");
    EXPECT_EQ(avvisi[4].titolo, " Attenzione : procedura annullata");
    // The backup files start as full copies of the working tables. A phase with nothing to remove
    // must still empty its copy, or rows that never left the working table would later pass for
    // removed ones.
    for (const char* tabella : {"agesca3", "ageapp", "homebil", "cassa", "t96mov"})
        EXPECT_EQ(righe(backup(), QStringLiteral("select count(*) from ") + tabella), QStringList{"0"})
            << tabella;
    EXPECT_EQ(righe(dbase(), "select count(*) from t96mov"), QStringList{"306"});
}

TEST_F(Riorganizzazione, AWriteFaultInTheCashPhaseRollsItBackAndStopsTheRun) {
    prepara();
    const QByteArray cassa = leggi(QDir(dbase()).filePath("cassa.dbf"));
    const QByteArray movimenti = leggi(QDir(dbase()).filePath("t96mov.dbf"));
    EsitoRiorganizzazione esito;
    {
        // The fault lasts for this block, so the reads below are free of it. Because one write
        // gets through, the rollback has to undo bytes already changed on disk, not just drop a
        // pending change.
        WriteFault guasto(QDir(dbase()).filePath("cassa.dbf"));
        // The commit's first write reaches the file, its second fails.
        guasto.failingWrite = 2;
        // Three cancels, for the lists of the three phases that finish before the fault.
        esito = riorganizza(3);
    }
    EXPECT_FALSE(esito.completa);
    ASSERT_EQ(esito.fallita, Fase::Cassa);
    EXPECT_EQ(esito.avviso.titolo, "ATTENZIONE : riorganizzazione DATABASE interrotta");
    EXPECT_EQ(esito.avviso.righe.first(),
              "La fase CASSA CONTANTE della riorganizzazione non è andata a buon fine:");
    EXPECT_TRUE(esito.avviso.righe.join(" ").contains("Le tabelle della fase sono rimaste come erano"));
    EXPECT_EQ(esito.avviso.suono, "Soundba");
    // The cash table is as it was, byte for byte; the bank phase never ran; the phases before it did.
    EXPECT_EQ(leggi(QDir(dbase()).filePath("cassa.dbf")), cassa);
    EXPECT_EQ(leggi(QDir(dbase()).filePath("t96mov.dbf")), movimenti);
    // Still the full copy, 7 + 2 = 9 rows, since the failed phase did not leave it cut down to the
    // removed ones. The ledger below has 6 - 2 = 4, because a finished phase is not rolled back
    // with a later one.
    EXPECT_EQ(righe(backup(), "select count(*) from cassa"), QStringList{"9"});
    EXPECT_EQ(righe(dbase(), "select count(*) from homebil"), QStringList{"4"});
    EXPECT_EQ(esito.eliminate, (std::array<int, kFasi>{2, 1, 2, 0, 0}));
    EXPECT_EQ(progresso.last(), "fine");
    EXPECT_FALSE(
        progresso.contains("CONTI CORRENTI (e BANCOMAT) : riorganizzazione REGISTRAZIONI in corso ..."));
}

TEST_F(Riorganizzazione, NothingStartsWithoutTheWorkCopies) {
    db->close();
    const QByteArray agenda = leggi(QDir(dbase()).filePath("Agesca3.dbf"));
    const EsitoRiorganizzazione esito = rio_start(kLimite, avanzamento);
    EXPECT_FALSE(esito.completa);
    // No phase is named, because the check for the copies comes before the first phase; hence no
    // progress line either, not even the closing one.
    EXPECT_FALSE(esito.fallita);
    EXPECT_EQ(esito.avviso.righe.first(),
              "Manca la copia del file Agesca3.dbf nelle cartelle PARK e BACKUP.");
    EXPECT_TRUE(progresso.isEmpty());
    EXPECT_EQ(leggi(QDir(dbase()).filePath("Agesca3.dbf")), agenda);
}

TEST_F(Riorganizzazione, TheUndoPutsEveryTableBackAndLeavesNothingToMerge) {
    prepara();
    QMap<QString, QByteArray> prima_del_lavoro;
    // Whole files are kept, not query results, so the comparison also catches a change in row
    // order, deletion marks or header.
    for (const QString& file : file_park()) prima_del_lavoro[file] = leggi(QDir(dbase()).filePath(file));
    ASSERT_TRUE(riorganizza().completa);

    const EsitoRipristino esito = ripristina();
    ASSERT_TRUE(esito.riuscito) << esito.motivo.toStdString();
    for (const QString& file : file_park())
        EXPECT_EQ(leggi(QDir(dbase()).filePath(file)), prima_del_lavoro[file]) << file.toStdString();
    // The removed rows are back in the working tables; left in the backup too, they could be
    // merged into the history and exist twice.
    for (const char* tabella : {"agesca3", "ageapp", "homebil", "cassa", "t96mov"})
        EXPECT_EQ(righe(backup(), QStringLiteral("select count(*) from ") + tabella), QStringList{"0"})
            << tabella;

    // A second run after the undo gives the same rows as the first.
    ASSERT_TRUE(back_park());
    ASSERT_TRUE(riorganizza().completa);
    EXPECT_EQ(righe(dbase(), "select count(*) from t96mov where causale = ?", {kRipresaSaldo}),
              QStringList{"151"});
    EXPECT_EQ(righe(dbase(), "select tit, daravere, importo from cassa where rif = ?", {kRipresaSaldo}),
              (QStringList{"1|A|70", "250|D|30"}));
    EXPECT_EQ(righe(backup(), "select count(*) from t96mov"), QStringList{"303"});
}

TEST_F(Riorganizzazione, AFailingUndoLeavesTheFilesAsTheyWere) {
    prepara();
    ASSERT_TRUE(riorganizza().completa);
    QMap<QString, QByteArray> lavoro;
    QMap<QString, QByteArray> copie;
    for (const QString& file : file_park()) {
        lavoro[file] = leggi(QDir(dbase()).filePath(file));
        copie[file] = leggi(QDir(backup()).filePath(file));
    }
    const auto invariati = [&] {
        for (const QString& file : file_park()) {
            EXPECT_EQ(leggi(QDir(dbase()).filePath(file)), lavoro[file]) << file.toStdString();
            EXPECT_EQ(leggi(QDir(backup()).filePath(file)), copie[file]) << file.toStdString();
        }
    };
    {
        // A table still open in the process refuses its replacement.
        const auto aperto = dbase::Connection::open(dbase());
        const auto movimenti = dbase::Dynaset::open(aperto, "t96mov");
        const EsitoRipristino esito = ripristina();
        EXPECT_FALSE(esito.riuscito);
        EXPECT_TRUE(esito.motivo.contains("file già in uso")) << esito.motivo.toStdString();
        aperto->close();
    }
    invariati();
    {
        // The backup copies cannot be emptied: the working tables go back as the run left them.
        WriteFault guasto(QDir(backup()).filePath("Agesca3.dbf"));
        guasto.failing = true;
        // Stopping half way would leave the removed rows in both folders, so a failed undo has to
        // restore the working files as well as the backup ones.
        const EsitoRipristino esito = ripristina();
        EXPECT_FALSE(esito.riuscito);
        EXPECT_TRUE(esito.motivo.contains("disco pieno")) << esito.motivo.toStdString();
    }
    invariati();
}

TEST_F(Riorganizzazione, TheBalancesOfEveryHolderAndAccount) {
    // Holder codes and accounts beyond any fixed number of slots, and an "a" that is no "A".
    aggiungi(db, "cassa", {{"tit", 12345}, {"datareg", prima(1)}, {"daravere", "a"}, {"importo", 10}});
    // The lower-case "a" counts as money out, hence -10; the 999 without a direction counts as
    // nothing, or holder 1 would not be at 70. A zero balance is listed here, though a run writes
    // no row for it. The list is sorted by holder code.
    EXPECT_EQ(totali(db, kLimite), (std::vector<SaldoTitolare>{{1, 70}, {3, 0}, {250, -30}, {12345, -10}}));
    const std::vector<SaldoConto> conti = totali_mov(db, kLimite);
    // C000, C001 to C150 and NEG make 152. Sorted by name, the index equals the account number up
    // to 150.
    ASSERT_EQ(conti.size(), 152u);
    EXPECT_EQ(conti[0], (SaldoConto{"C000", 0}));
    EXPECT_EQ(conti[150], (SaldoConto{"C150", 1050}));
    EXPECT_EQ(conti[151], (SaldoConto{"NEG", -300}));
}

}  // namespace
}  // namespace vestaro::test
