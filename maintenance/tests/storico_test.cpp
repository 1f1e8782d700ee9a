/*
 * Runs the merge of a backup folder into a history folder on real tables, then reads the history
 * back to see which rows were added, skipped, overwritten or left alone. The fixture holds one
 * connection per folder; rows go in through them, and unisci closes both around the merge. Results
 * are checked through the returned EsitoStorico, the progress lines and notices gathered in
 * registro, and queries or raw bytes of the tables. A second fixture adds simulated floppy disks,
 * on which the history is saved, loaded, merged, saved again and restored under a script of
 * expected prompts.
 */
#include "maintenance/storico.h"

#include <gtest/gtest.h>

#include "app/ripristino.h"
#include "maintenance/cartelle_lavoro.h"
#include "maintenance/tests/manutenzione_fixture.h"
#include "tests/support/failing_writes.h"
#include "tests/support/floppy_disks.h"

namespace vestaro::test {
namespace {

// A backup folder as a reorganisation leaves it and a history folder as a restore leaves it, each
// with every table; rows added through their own connections.
class Storico : public Manutenzione {
protected:
    // The base SetUp runs first because backup() and storia() name folders of its environment. The
    // tables are created before the connections open on those folders.
    void SetUp() override {
        Manutenzione::SetUp();
        crea_tabelle(backup());
        crea_tabelle(storia());
        b = dbase::Connection::open(backup());
        h = dbase::Connection::open(storia());
    }
    // Some tests have already closed b or h by now, so close has to accept a second call on the
    // same connection. Both go before the base tears the folders' environment down.
    void TearDown() override {
        b->close();
        h->close();
        Manutenzione::TearDown();
    }
    static QString storia() { return cartella_storico(); }

    // The merge works on the folders through connections of its own, so the test's are closed
    // around it. Both members are new objects afterwards: code that kept a copy of the old pointer
    // would hold a closed connection.
    EsitoStorico unisci() {
        b->close();
        h->close();
        const EsitoStorico esito = storico(storia(), avanzamento);
        b = dbase::Connection::open(backup());
        h = dbase::Connection::open(storia());
        return esito;
    }

    std::shared_ptr<dbase::Connection> b;
    std::shared_ptr<dbase::Connection> h;
    Registro registro;
    // These three are references into registro, which therefore has to stay declared above them:
    // members are initialised in declaration order.
    QStringList& progresso = registro.progresso;
    QList<Avviso>& avvisi = registro.avvisi;
    const Avanzamento& avanzamento = registro.avanzamento;
};

TEST_F(Storico, EveryStepInOrderWithItsLineAndItsMessageWhenItsTableIsEmpty) {
    // The one row in the whole backup. Its step has something to add and so gives no notice, while
    // the steps with an empty table give theirs.
    aggiungi(b, "homebil", {{"datareg", QDate(2024, 1, 2)}, {"importo", 10}, {"fatto", "1"}});
    const EsitoStorico esito = unisci();
    EXPECT_TRUE(esito.unito);
    EXPECT_TRUE(esito.file_generali);
    EXPECT_TRUE(esito.avviso.vuoto());
    // The expected progress is an opening line, one line per step in the order of passi_storico(),
    // the line of the general files and "fine". A step added to that table is thus expected here
    // without a change.
    QStringList righe_attese{"[PREPARAZIONE DATABASE STORICO : procedura in elaborazione]"};
    for (const PassoStorico& p : passi_storico()) righe_attese << p.riga;
    righe_attese << "COPIA dei FILES GENERALI in corso ..."
                 << "fine";
    EXPECT_EQ(progresso, righe_attese);
    // ASSERT rather than EXPECT: with fewer notices the indexes below, up to 12, would run past
    // the end of the list.
    ASSERT_EQ(avvisi.size(), 13);
    EXPECT_EQ(avvisi[0], (Avviso{"Pausa",
                                 msg::Exclamation,
                                 {"Non esistono scadenze da aggiungere al Database Storico"},
                                 " Attenzione"}));
    EXPECT_EQ(avvisi[6].righe,
              QStringList{"Non esistono nuove Carte di Credito da aggiungere al Database Storico"});
    EXPECT_EQ(avvisi[12].righe,
              QStringList{"Non vi sono nuovi Titolari di Costo da aggiungere al Database Storico"});
    EXPECT_EQ(righe(storia(), "select importo, fatto from homebil"), QStringList{"10|1"});
}

TEST_F(Storico, DatedRowsAreAppendedEachTimeWithTheirUsableFields) {
    // The same row stands in both folders, so the history must end with two copies of it. The
    // third row has no date and is appended as well, with "-" standing for the missing value in
    // the output of righe.
    aggiungi(h, "agesca3", {{"scadenza", QDate(2023, 5, 1)}, {"argom", "Gas"}, {"spunta", "1"}});
    aggiungi(b, "agesca3", {{"scadenza", QDate(2023, 5, 1)}, {"argom", "Gas"}, {"spunta", "1"}});
    aggiungi(b, "agesca3", {{"argom", "Senza data"}, {"note", "Nota"}, {"spunta", "1"}});
    aggiungi(b, "ageapp", {{"datapp", QDate(2024, 2, 3)}, {"orapp", "10:30:00"}, {"testapp", "Mutuo"}});
    // Of the two appointments just the time differs in kind: "10:30:00" can be stored as a time,
    // "mattina" cannot, and the rest of that row must still arrive.
    aggiungi(b, "ageapp", {{"datapp", QDate(2024, 2, 4)}, {"orapp", "mattina"}, {"testapp", "Posta"}});
    aggiungi(b, "t96mov",
             {{"conto", "C1"},
              {"datareg", QDate(2024, 3, 1)},
              {"dataval", QDate(2024, 3, 2)},
              {"causale", "Bonifico"},
              {"importo", 100},
              {"daravere", "A"},
              {"estremi", "Memo lungo"},
              {"note", "n"}});
    ASSERT_TRUE(unisci().unito);
    // A row equal to one of the history is appended all the same: there is no look-up.
    EXPECT_EQ(righe(storia(), "select scadenza, argom, note, spunta from agesca3"),
              (QStringList{"2023-05-01|Gas|-|1", "2023-05-01|Gas|-|1", "-|Senza data|Nota|1"}));
    // A time that is none stays without value.
    EXPECT_EQ(righe(storia(), "select datapp, orapp, testapp from ageapp"),
              (QStringList{"2024-02-03|10:30:00|Mutuo", "2024-02-04|-|Posta"}));
    // Selecting every column also shows the two fields the test left out: they stay without value,
    // and the text in estremi and note lands in its own column.
    EXPECT_EQ(righe(storia(), "select * from t96mov"),
              QStringList{"C1|2024-03-01|2024-03-02|Bonifico|100|A|-|Memo lungo|n|-"});
}

TEST_F(Storico, RegistriesAddOnlyTheKeysTheHistoryLacks) {
    aggiungi(h, "infocc", {{"conto", "C1"}, {"titolare", "Vecchio"}});
    // "c1" must be found as the history's "C1": the comparison of account numbers ignores case,
    // and "Nuovo" does not replace "Vecchio".
    aggiungi(b, "infocc", {{"conto", "c1"}, {"titolare", "Nuovo"}});
    aggiungi(b, "infocc", {{"conto", "C2"}, {"titolare", "Rossi"}, {"abi", "01234"}, {"agenzia", "Centro"}});
    // A second "C2" in the same backup meets the one just added, so "Doppio" is dropped. The next
    // row has no account number, hence no key, and is not added at all.
    aggiungi(b, "infocc", {{"conto", "C2"}, {"titolare", "Doppio"}});
    aggiungi(b, "infocc", {{"titolare", "Senza numero"}});
    aggiungi(h, "caucc", {{"causale", "Bonifico"}, {"tipoc", "v"}});
    // The key here is causale together with tipoc: Bonifico with "p" is new, Bonifico with "v" is
    // already there. The two "Casa" rows of piano are told apart by tipo in the same way.
    aggiungi(b, "caucc", {{"causale", "Bonifico"}, {"tipoc", "p"}});
    aggiungi(b, "caucc", {{"causale", "Bonifico"}, {"tipoc", "v"}});
    aggiungi(b, "piano", {{"vox", "Casa"}, {"tipo", "c"}});
    aggiungi(b, "piano", {{"vox", "Casa"}, {"tipo", "v"}});
    aggiungi(h, "titcosto", {{"tit", 1}, {"nometit", "Mario"}});
    // Holders are matched by name, not by code. Anna has code 1 like Mario but is new and is
    // added; MARIO has the new code 2 but is found as Mario, whatever the case, and is skipped.
    aggiungi(b, "titcosto", {{"tit", 1}, {"nometit", "Anna"}});
    aggiungi(b, "titcosto", {{"tit", 2}, {"nometit", "MARIO"}});
    aggiungi(b, "infoban", {{"numbanco", "B1"}, {"numerocc", "C1"}});
    ASSERT_TRUE(unisci().unito);
    // The account found keeps every history field; the new one comes once, with its fields.
    EXPECT_EQ(righe(storia(), "select conto, titolare, abi, agenzia from infocc"),
              (QStringList{"C1|Vecchio|-|-", "C2|Rossi|01234|Centro"}));
    EXPECT_EQ(righe(storia(), "select causale, tipoc from caucc"), (QStringList{"Bonifico|v", "Bonifico|p"}));
    EXPECT_EQ(righe(storia(), "select vox, tipo from piano"), (QStringList{"Casa|c", "Casa|v"}));
    // A holder new to the history keeps its code, even one the history gives another holder.
    EXPECT_EQ(righe(storia(), "select tit, nometit from titcosto"), (QStringList{"1|Mario", "1|Anna"}));
    EXPECT_EQ(righe(storia(), "select numbanco, numerocc from infoban"), QStringList{"B1|C1"});
}

TEST_F(Storico, TwoMergesAddEachConditionOnce) {
    // Captures this and not b, because unisci replaces b with a new connection between the two
    // calls.
    const auto condizioni = [this] {
        aggiungi(
            b, "open1",
            {{"conto", "C1"}, {"tipo", "c"}, {"data", QDate(2024, 1, 1)}, {"massimo", 0}, {"tasso", 1.5}});
        aggiungi(b, "open1",
                 {{"conto", "C1"}, {"tipo", "d"}, {"data", QDate(2024, 1, 1)}, {"massimo", 0}, {"tasso", 9}});
        // Differs from the first row in massimo (and in tasso), so the limit takes part in the
        // key: one account, type and date may have several limits.
        aggiungi(b, "open1",
                 {{"conto", "C1"},
                  {"tipo", "c"},
                  {"data", QDate(2024, 1, 1)},
                  {"massimo", 5000000},
                  {"tasso", 2}});
        // No date and no limit. On the second merge the missing values must match the missing
        // values already stored, or this row would be added twice.
        aggiungi(b, "open1", {{"conto", "C1"}, {"tipo", "c"}, {"tasso", 0.5}});
        aggiungi(b, "open2",
                 {{"conto", "C1"},
                  {"tipo", "v"},
                  {"data", QDate(2024, 1, 1)},
                  {"causale", "Assegno"},
                  {"giorni", 3}});
        aggiungi(b, "open2",
                 {{"conto", "C1"},
                  {"tipo", "p"},
                  {"data", QDate(2024, 1, 1)},
                  {"causale", "Assegno"},
                  {"giorni", 1}});
        aggiungi(b, "open2", {{"conto", "C1"}, {"tipo", "v"}, {"causale", "Contanti"}});
    };
    condizioni();
    ASSERT_TRUE(unisci().unito);
    // The backup is emptied and filled with the same conditions, so the second merge offers the
    // history seven rows it already has: four of open1 and three of open2.
    b->execute("delete from open1");
    b->execute("delete from open2");
    condizioni();
    ASSERT_TRUE(unisci().unito);
    EXPECT_EQ(righe(storia(), "select conto, tipo, data, massimo, tasso from open1"),
              (QStringList{"C1|c|2024-01-01|0|1.5", "C1|d|2024-01-01|0|9", "C1|c|2024-01-01|5000000|2",
                           "C1|c|-|-|0.5"}));
    EXPECT_EQ(righe(storia(), "select tipo, data, causale, giorni from open2"),
              (QStringList{"v|2024-01-01|Assegno|3", "p|2024-01-01|Assegno|1", "v|-|Contanti|-"}));
}

TEST_F(Storico, APhoneBookContactIsOverwrittenOnlyByTheFieldsThatHaveAValue) {
    // The name holds an apostrophe, the character that ends a quoted text in SQL, and differs in
    // case from the backup's, so the look-up has to cope with both.
    aggiungi(h, "rubrica",
             {{"nome", "D'ANGELO"}, {"wphone1", "02 111"}, {"note", "Amico"}, {"wcitta", "Milano"}});
    aggiungi(h, "rubrica", {{"nome", "SOLO STORICO"}});
    // Name, work phone and home town have a value and overwrite; wcitta and note have none here,
    // so "Milano" and "Amico" survive.
    aggiungi(b, "rubrica", {{"nome", "d'angelo"}, {"wphone1", "02 222"}, {"hcitta", "Como"}});
    aggiungi(b, "rubrica", {{"nome", "NUOVO"}, {"wfax", "06 1"}});
    // The second NUOVO finds the one the same merge has just added and overwrites it: fax "06 2"
    // replaces "06 1" and the title is filled in.
    aggiungi(b, "rubrica", {{"nome", "NUOVO"}, {"wfax", "06 2"}, {"titolo", "Dott."}});
    ASSERT_TRUE(unisci().unito);
    EXPECT_EQ(righe(storia(), "select nome, titolo, wphone1, wcitta, hcitta, wfax, note from rubrica"),
              (QStringList{"d'angelo|-|02 222|Milano|Como|-|Amico", "SOLO STORICO|-|-|-|-|-|-",
                           "NUOVO|Dott.|-|-|-|06 2|-"}));
}

TEST_F(Storico, AFailingStepIsRolledBackAndNamedAndNothingAfterItRuns) {
    // One row for a step before the failing one, three for the failing step itself, and one each
    // for a later step and a general file, so that every outcome can be told from the tables.
    aggiungi(b, "cassa", {{"tit", 1}, {"datareg", QDate(2024, 1, 1)}, {"daravere", "A"}, {"importo", 5}});
    for (int i = 0; i < 3; ++i)
        aggiungi(b, "t96mov", {{"conto", "C1"}, {"dataval", QDate(2024, 1, 1)}, {"importo", i + 1}});
    aggiungi(b, "infocc", {{"conto", "C1"}});
    aggiungi(b, "budget", {{"anno", "2024"}});
    // The history is closed before its files are read as bytes: these copies are the reference for
    // the state before the merge.
    h->close();
    const QByteArray movimenti = leggi(QDir(storia()).filePath("t96mov.dbf"));
    const QByteArray bilancio = leggi(QDir(storia()).filePath("Budget.dbf"));
    EsitoStorico esito;
    {
        // The fault covers the merge alone; it is gone at the end of this block, before the
        // results are read.
        WriteFault guasto(QDir(storia()).filePath("t96mov.dbf"));
        guasto.failingWrite = 1;
        esito = unisci();
    }
    EXPECT_FALSE(esito.unito);
    EXPECT_FALSE(esito.file_generali);
    EXPECT_EQ(esito.passo_fallito, "upgmov_sto");
    EXPECT_EQ(esito.avviso.titolo, "ATTENZIONE : aggiornamento Database Storico interrotto");
    // Just the first two lines are compared: the reason and the step's description.
    EXPECT_EQ(esito.avviso.righe.mid(0, 2),
              (QStringList{"L'aggiornamento del Database Storico non è andato a buon fine",
                           "(CONTI CORRENTI : implementazione MOVIMENTI):"}));
    // Byte for byte the same as before: rolling back leaves no trace of the three movements, not
    // even in the file's header.
    EXPECT_EQ(leggi(QDir(storia()).filePath("t96mov.dbf")), movimenti);
    EXPECT_EQ(leggi(QDir(storia()).filePath("Budget.dbf")), bilancio);
    // The step before the failure keeps its row, since the rollback covers one step and not the
    // whole merge. The account of the later step never arrives.
    EXPECT_EQ(righe(storia(), "select count(*) from cassa"), QStringList{"1"});
    EXPECT_EQ(righe(storia(), "select count(*) from infocc"), QStringList{"0"});
    // The progress still ends with "fine" after a failure, so whoever shows it gets its closing
    // line either way.
    EXPECT_EQ(progresso.last(), "fine");
    EXPECT_FALSE(progresso.contains("COPIA dei FILES GENERALI in corso ..."));
}

TEST_F(Storico, AHistoryTableTheSeriesLacksIsCreatedAndTheGeneralFilesReplaceTheirs) {
    h->close();
    // Both files of the table go, the records and the memo texts. The contact below has a note, so
    // the table created again must be able to hold memos too.
    QFile::remove(QDir(storia()).filePath("Rubrica.dbf"));
    QFile::remove(QDir(storia()).filePath("Rubrica.dbt"));
    aggiungi(b, "rubrica", {{"nome", "ROSSI"}, {"note", "Nota"}});
    aggiungi(b, "budget", {{"anno", "2024"}, {"capitolo", "Casa"}});
    ASSERT_TRUE(unisci().unito);
    EXPECT_EQ(righe(storia(), "select nome, note from rubrica"), QStringList{"ROSSI|Nota"});
    EXPECT_EQ(righe(storia(), "select anno, capitolo from budget"), QStringList{"2024|Casa"});
    // A general file is copied whole, not merged row by row, hence equal bytes in the two folders.
    EXPECT_EQ(leggi(QDir(storia()).filePath("Budget.dbf")), leggi(QDir(backup()).filePath("Budget.dbf")));
}

TEST_F(Storico, AGeneralFileThatCannotBeCopiedIsToldAndReported) {
    // b is closed so that the file can be taken from under it; unisci closes it once more and
    // opens both folders again afterwards.
    b->close();
    QFile::remove(QDir(backup()).filePath("Deb.dbf"));
    const EsitoStorico esito = unisci();
    // The two results are independent: the merge of the rows stands although the copy of the
    // general files failed.
    EXPECT_TRUE(esito.unito);
    EXPECT_FALSE(esito.file_generali);
    EXPECT_EQ(messages.last().text, "DataBase in uso. Terminare il lavoro e riprovare.");
    EXPECT_EQ(messages.last().title, "ATTENZIONE ! Backup non effettuabile");
}

// The history of the floppies, merged and saved again as a new series beside the backup's.
class StoricoSuFloppy : public Storico {
protected:
    void SetUp() override {
        Storico::SetUp();
        stato().dir_floppy = root.file("drive");
        QDir().mkpath(root.file("box"));
    }
    // Built with the fixture, before SetUp runs, so it relies on root being ready in the base
    // class.
    DiskBox dischi{root.file("box"), root.file("drive")};
};

const QString kPrimoDisco = "Inserire il primo disco floppy nel drive";
// The date is the text of the prompt, day first with a two-digit year: 10 January 2025 is asked
// for as "10/01/25".
QString domanda(const QString& data) {
    return "Il disco floppy inserito contiene il DataBase del salvataggio\neseguito in data: " + data +
           "\nVuoi proseguire ?";
}

TEST_F(StoricoSuFloppy, TheMergedHistoryIsSavedAsANewSeriesThatReloadsWithTheMergedRows) {
    aggiungi(h, "homebil", {{"datareg", QDate(2020, 1, 1)}, {"importo", 1}, {"fatto", "1"}});
    h->close();
    b->close();
    {
        // Last year's history series on disk 1; this exit's backup series on disk 2.
        DiskScript disco;
        disco.expect("Prego inserire il disco floppy non protetto da scrittura",
                     [this] { dischi.insert(1); });
        ASSERT_TRUE(salva_floppy(storia(), cartelle_floppy(), QDate(2025, 1, 10)).completo);
        // Opened again just to add this session's row; it is closed before the save, which reads
        // the folder's files.
        b = dbase::Connection::open(backup());
        aggiungi(b, "homebil", {{"datareg", QDate(2025, 6, 1)}, {"importo", 2}, {"fatto", "1"}});
        b->close();
        disco.expect("Prego inserire il disco floppy non protetto da scrittura",
                     [this] { dischi.insert(2); });
        ASSERT_TRUE(salva_floppy(backup(), cartelle_floppy(), QDate(2026, 3, 2)).completo);
    }
    {
        DiskScript disco;
        disco.expect("Preparare il primo disco floppy contenente l'ultimo DATABASE STORICO salvato",
                     [this] { dischi.insert(1); });
        // No action is attached, because the preceding prompt has already put disk 1 in the drive.
        disco.expect(kPrimoDisco);
        disco.expect(domanda("10/01/25"), {}, msg::Yes);
        ASSERT_TRUE(load_storico());
        EXPECT_EQ(disco.last().title, "Caricamento DATABASE STORICO");
        EXPECT_EQ(disco.last().text, "Il DataBase storico è stato caricato correttamente");
    }
    // Called directly rather than through unisci, as both connections are closed here and are not
    // needed until the end.
    ASSERT_TRUE(storico(storia(), avanzamento).unito);
    {
        // The backup series' disk is refused; another disk takes the merged history.
        DiskScript disco;
        disco.expect("Prego inserire il disco floppy non protetto da scrittura per l'archivio storico",
                     [this] { dischi.insert(2); });
        disco.expect(
            "Il disco floppy inserito contiene un salvataggio eseguito in questa sessione, che va "
            "conservato.\nPrego inserire un altro disco floppy formattato",
            [this] { dischi.insert(3); });
        // salva_storico takes no date, yet the series is asked for below as "02/03/26", the same
        // date the backup was saved with.
        const Salvataggio salvato = salva_storico();
        ASSERT_TRUE(salvato.completo);
        EXPECT_FALSE(salvato.serie.isEmpty());
    }
    // The refused disk still holds the backup's files: the check came before anything was erased.
    EXPECT_TRUE(dischi.files(2).contains("homebil.dbf"));
    {
        // Restored at the next login, the series holds the old rows and the merged ones.
        DiskScript disco;
        disco.expect(kPrimoDisco, [this] { dischi.insert(3); });
        disco.expect(domanda("02/03/26"), {}, msg::Yes);
        ASSERT_TRUE(ripristina_database(Recupero::Storico));
    }
    EXPECT_EQ(righe(storia(), "select datareg, importo from homebil"),
              (QStringList{"2020-01-01|1", "2025-06-01|2"}));
}

TEST_F(StoricoSuFloppy, ALoadCancelledAtTheFirstDiskLeavesTheHistoryFolderEmpty) {
    aggiungi(h, "homebil", {{"importo", 1}});
    h->close();
    DiskScript disco;
    disco.expect("Preparare il primo disco floppy contenente l'ultimo DATABASE STORICO salvato");
    // The answer is Ok, but no disk was put in the drive; the prompts after it are declined.
    disco.expect(kPrimoDisco, {}, msg::Ok);
    disco.declineTheRest();
    EXPECT_FALSE(load_storico());
    EXPECT_EQ(disco.last().title, "Caricamento DATABASE STORICO fallito");
    EXPECT_EQ(disco.last().text,
              "Non è stata ultimata la copia del DataBase storico\nOccorre ritentare l'operazione");
    // The row written at the start is gone as well: a failed load leaves an empty folder, not the
    // former history or a part of the new one.
    EXPECT_TRUE(QDir(storia()).entryList(QDir::Files).isEmpty());
}

}  // namespace
}  // namespace vestaro::test
