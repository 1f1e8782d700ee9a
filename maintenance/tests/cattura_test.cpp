/*
 * Runs the capture from an earlier edition into a fresh working database and compares the rows,
 * progress lines and messages it leaves with exact lists. Most tests take the same path: rows
 * already present go in through aggiungi(), the earlier tables through scrivi(), then cattura()
 * runs and lavoro() reads the result. Small hand-made tables isolate one rule each, while
 * edizione() serves the tests of whole runs. The last tests leave the data aside and cover the
 * search for the earlier edition, from its settings file to the folder it names.
 */
#include "maintenance/cattura.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QMap>

#include "app/ripristino.h"
#include "app/settings.h"
#include "maintenance/tests/cattura_fixture.h"

namespace vestaro::test {
namespace {

// Covers the whole path once, so a change in any phase is likely to show here first; the tests
// below take the rules one by one.
TEST_F(Cattura, ACompleteRunGivesEveryPhaseItsLineAndCaptionAndEveryTableItsRecords) {
    scrivi(edizione());
    const EsitoCattura esito = cattura();
    EXPECT_TRUE(esito.completa);
    EXPECT_TRUE(esito.avviso_interrotta.vuoto());
    // The list is compared whole, so the order of the phases counts too: deadlines, notes, ledger,
    // phone book, accounts, budget. "fine" closes the list.
    EXPECT_EQ(registro.progresso,
              (QStringList{
                  "[CATTURA DATI da AGENDA]", "SCADENZE : cattura dati in corso ...",
                  "APPUNTI : cattura dati in corso ...", "BILANCIO FAMILIARE : cattura dati in corso ...",
                  "[CATTURA DATI da BILANCIO FAMILIARE]", "RUBRICA TELEFONICA : cattura dati in corso ...",
                  "[CATTURA DATI da RUBRICA TELEFONICA]", "CONTI CORRENTI : cattura dati in corso ...",
                  "[CATTURA DATI GENERALI da CONTI CORRENTI]", "BUDGET FAMILIARE : cattura dati in corso ...",
                  "[CATTURA DATI GENERALI da BUDGET]", "fine"}));
    EXPECT_TRUE(registro.avvisi.isEmpty());
    // The deadline "Senza data" is left out for want of a date. The note of 2 May finds no
    // deadline of its day, so it becomes one itself, with its subject as argom.
    EXPECT_EQ(lavoro("select scadenza, argom, note, spunta from agesca3"),
              (QStringList{"1996-03-01|Bollo auto|-|1", "1996-05-02|Dentista|Portare le lastre|1"}));
    // The amount too large for its field leaves its entry out whole, and it is counted.
    EXPECT_EQ(lavoro("select * from homebil"), QStringList{"1996-01-10|125000|D|Casa|Luce|1|1|bimestre|-|-"});
    // Of the two ledger entries the one of 1e17 is refused, hence a count of 1. The deadline
    // without a date is not counted here: only values a field cannot hold are.
    EXPECT_EQ(esito.non_trasferiti, (QList<NonTrasferiti>{{"homebil", 1, {}}}));
    EXPECT_EQ(
        esito.avviso_non_trasferiti,
        (Avviso{"MsgInfo",
                msg::Exclamation,
                {"Alcuni dati di VESTARO 2.x non sono stati trasferiti:",
                 "tabella homebil : 1 record non trasferito",
                 "I record non trasferiti contengono un valore che VESTARO R7 non può registrare (un numero "
                 "troppo grande, un valore di altro tipo, caratteri non ammessi)."},
                "Cattura Dati da VESTARO 2.x"}));
    // titcosto was empty and riten 0, so the new holder gets 1, and the same code becomes the
    // current one in stato().
    EXPECT_EQ(lavoro("select tit, nometit from titcosto"), QStringList{"1|Mario"});
    EXPECT_EQ(stato().tit_corrente, 1);
    // The settings row: the holder of the ledger entries, the code issued, the earlier last choices.
    EXPECT_EQ(lavoro("select tit, numerocc, riten, numbanco, agenda, ccban from tr9fig"),
              QStringList{"1|CC-100|1|B-9|A1|C"});
    // Prefix and number are joined by a hyphen: "02" and "1234567" give "02-1234567". The fax
    // takes the same prefix.
    EXPECT_EQ(lavoro("select titolo, nome, wind, wcitta, wcap, wphone1, wfax, hind, note from rubrica"),
              QStringList{"Sig.|Rossi Mario|Via Roma 1|Milano|20100|02-1234567|02-7654321|-|-"});
    // The earlier layout has no bank or branch code, so both fields are filled with 99999.
    EXPECT_EQ(lavoro("select * from infocc"),
              QStringList{"CC-100|Rossi|Banca Uno|99999|99999|Centro|Mario|conto casa"});
    EXPECT_EQ(lavoro("select * from infoban"), QStringList{"B-9|CC-100|S|-"});
    EXPECT_EQ(lavoro("select * from caucc"), QStringList{"Bonifico|v"});
    EXPECT_EQ(lavoro("select * from open1"), QStringList{"CC-100|c|1996-01-01|5000000|2.5|27"});
    EXPECT_EQ(lavoro("select * from open2"), QStringList{"CC-100|v|1996-01-01|Bonifico|3"});
    EXPECT_EQ(lavoro("select * from t96mov"),
              QStringList{"CC-100|1996-02-01|1996-02-03|Bonifico|300000|A|A-1|ordine 5|affitto|B"});
    EXPECT_EQ(lavoro("select * from piano"), (QStringList{"Casa|c", "Luce|v"}));
    EXPECT_EQ(lavoro("select * from budget"), QStringList{"1996|1|Casa|D|200000|125000"});
    EXPECT_EQ(avviso_cattura_ultimata().titolo, "Trasferimento DATABASE completato");
}

// Every file of a folder tree with its bytes.
QMap<QString, QByteArray> contenuto(const QString& cartella) {
    // A map ordered by path lets two snapshots be compared with one ==, which fails on a file
    // added, removed or changed.
    QMap<QString, QByteArray> files;
    QDirIterator it(cartella, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(path, leggi(path));
    }
    return files;
}

// The capture runs twice because the second run meets a working database that already holds the
// data and so takes other paths, such as skipping known accounts.
TEST_F(Cattura, TheEarlierEditionIsOnlyRead) {
    scrivi(edizione());
    const QMap<QString, QByteArray> prima = contenuto(precedente());
    ASSERT_EQ(prima.size(), 17);  // 13 tables, 4 memo files
    ASSERT_TRUE(cattura().completa);
    ASSERT_TRUE(cattura().completa);
    EXPECT_EQ(contenuto(precedente()), prima);
}

// Six movements, each lacking one thing. A missing dataval takes datareg, a missing amount becomes
// 1 and a missing direction becomes "D". Without an account, a causale or an entry date the
// movement is left out, so three of the six arrive.
TEST_F(Cattura, MovementsTakeTheEntryDateTheAmountOneAndAnExpenseForWhatTheyLack) {
    scrivi(
        {{"t96mov.dbf",
          kT96mov,
          {{s("C1"), QDate(1996, 2, 1), kNull, s("Senza valuta"), 10.0, s("A"), kNull, kNull, kNull, kNull},
           {s("C1"), QDate(1996, 2, 2), QDate(1996, 2, 9), s("Senza importo"), kNull, s("A"), kNull, kNull,
            kNull, kNull},
           {s("C1"), QDate(1996, 2, 3), QDate(1996, 2, 4), s("Senza segno"), 30.0, kNull, kNull, kNull, kNull,
            kNull},
           {kNull, QDate(1996, 2, 4), kNull, s("Senza conto"), 40.0, s("A"), kNull, kNull, kNull, kNull},
           {s("C1"), QDate(1996, 2, 5), kNull, kNull, 50.0, s("A"), kNull, kNull, kNull, kNull},
           {s("C1"), kNull, kNull, s("Senza data"), 60.0, s("A"), kNull, kNull, kNull, kNull}}}});
    ASSERT_TRUE(cattura().completa);
    EXPECT_EQ(
        lavoro("select datareg, dataval, causale, importo, daravere from t96mov"),
        (QStringList{"1996-02-01|1996-02-01|Senza valuta|10|A", "1996-02-02|1996-02-09|Senza importo|1|A",
                     "1996-02-03|1996-02-04|Senza segno|30|D"}));
}

// Accounts are matched ignoring case: "c1" meets "C1", and "Vecchio" and its abi 01234 stay. Card
// B1 keeps its account C1 although the earlier edition says C9. The account without a number is
// left out.
TEST_F(Cattura, AnAccountOrCardAlreadyThereIsLeftAsItIs) {
    aggiungi(db, "infocc", {{"conto", "C1"}, {"titolare", "Vecchio"}, {"abi", "01234"}});
    aggiungi(db, "infoban", {{"numbanco", "B1"}, {"numerocc", "C1"}});
    scrivi(
        {{"infocc.dbf",
          kInfocc,
          {{s("c1"), s("Nuovo"), kNull, kNull, kNull, kNull},
           {s("C2"), s("Rossi"), s("Banca"), kNull, kNull, kNull},
           {kNull, s("Senza numero"), kNull, kNull, kNull, kNull}}},
         {"infoban.dbf", kInfoban, {{s("B1"), s("C9"), kNull, kNull}, {s("B2"), s("C2"), s("S"), kNull}}}});
    ASSERT_TRUE(cattura().completa);
    EXPECT_EQ(lavoro("select conto, titolare, abi, cab from infocc"),
              (QStringList{"C1|Vecchio|01234|-", "C2|Rossi|99999|99999"}));
    EXPECT_EQ(lavoro("select numbanco, numerocc from infoban"), (QStringList{"B1|C1", "B2|C2"}));
    // Adding an account leaves the settings row to the capture's own phase.
    EXPECT_EQ(lavoro("select numerocc, ccban from tr9fig"), QStringList{"-|-"});
}

// One run of the holder test: the holders and riten it starts from, the name typed, then the code
// expected and the rows the two tables must hold afterwards.
struct CasoTitolare {
    const char* caso;
    QList<std::pair<double, const char*>> titolari;
    double riten;
    const char* digitato;
    double atteso;
    QStringList titcosto;
    const char* tr9fig;  // tit|riten
};

// A known name keeps its code. A new one gets one more than the largest of the codes in titcosto
// and riten: codes 1 and 2 with riten 5 give 6, code 7 with riten 3 gives 8. riten thus keeps a
// code from being given out again after its holder has gone. The single ledger entry is needed
// because without one no holder is chosen.
TEST_F(Cattura, TheHolderIsFoundIgnoringCaseOrAddedWithACodeNeverUsed) {
    scrivi({{"homebil.dbf",
             kHomebil,
             {{QDate(1996, 1, 10), 10.0, s("D"), kNull, kNull, kNull, s("1"), kNull}}}});
    const CasoTitolare casi[] = {
        {"found in another case", {{1, "Anna"}, {4, "ROSSI"}}, 4, "rossi", 4, {"1|Anna", "4|ROSSI"}, "4|4"},
        {"new beside holders and riten",
         {{1, "Anna"}, {2, "Bruno"}},
         5,
         "Rossi",
         6,
         {"1|Anna", "2|Bruno", "6|Rossi"},
         "6|6"},
        {"new above the largest code", {{7, "Anna"}}, 3, "Rossi", 8, {"7|Anna", "8|Rossi"}, "8|8"},
        {"an empty titcosto gives no code 0", {}, 0, "Rossi", 1, {"1|Rossi"}, "1|1"},
    };
    for (const CasoTitolare& c : casi) {
        // Each case starts from empty tables, or the holders of the case before would raise the
        // largest code.
        svuota();
        db->execute("update tr9fig set riten = ?", {c.riten});
        for (const auto& [tit, nome] : c.titolari)
            aggiungi(db, "titcosto", {{"tit", tit}, {"nometit", nome}});
        const EsitoCattura esito = cattura(c.digitato);
        ASSERT_TRUE(esito.completa) << c.caso;
        EXPECT_EQ(esito.titolare, c.atteso) << c.caso;
        EXPECT_EQ(lavoro("select tit, nometit from titcosto order by tit"), c.titcosto) << c.caso;
        EXPECT_EQ(lavoro("select tit, riten from tr9fig"), QStringList{c.tr9fig}) << c.caso;
        // The captured entry must carry the holder's code, whether found or new.
        EXPECT_EQ(lavoro("select tit from homebil"), QStringList{test::numero(c.atteso)}) << c.caso;
    }
}

// For C the joined text "0039-02-1234567890" has 18 characters and is cut to 16, losing "90". B
// has no prefix, so both its numbers are dropped. The record without a name is left out whole.
TEST_F(Cattura, APhoneTakesThePrefixAndTheNumberInSixteenCharacters) {
    scrivi({{"rubrica.dbf",
             kRubrica,
             {{kNull, s("A"), kNull, kNull, kNull, s("02"), s("123"), kNull},
              {kNull, s("B"), kNull, kNull, kNull, kNull, s("123"), s("456")},
              {kNull, s("C"), kNull, kNull, kNull, s("0039-02"), s("1234567890"), s("12345")},
              {kNull, kNull, s("Senza nome"), kNull, kNull, s("02"), s("1"), kNull}}}});
    ASSERT_TRUE(cattura().completa);
    // Blanks to the 16th character stay in the field; the engine reads them without the trailing ones.
    EXPECT_EQ(lavoro("select nome, wphone1, wfax, len(wphone1) from rubrica"),
              (QStringList{"A|02-123|-|6", "B|-|-|-", "C|0039-02-12345678|0039-02-12345|16"}));
}

// A note looks for a deadline of its date whose own note is empty. On 1 June "mia" is kept and the
// note becomes a new deadline. On 2 June the first note fills "Luce", so the second finds no free
// place and is added. "Acqua" comes from agesca in the same run, which shows that the deadlines go
// in before the notes. An entry without note text, as on 5 June, adds nothing.
TEST_F(Cattura, ANoteGoesToAFirstDeadlineWithoutNoteAndNeverReplacesOne) {
    aggiungi(db, "agesca3",
             {{"scadenza", QDate(1996, 6, 1)}, {"argom", "Gas"}, {"note", "mia"}, {"spunta", "0"}});
    aggiungi(db, "agesca3", {{"scadenza", QDate(1996, 6, 2)}, {"argom", "Luce"}, {"spunta", "0"}});
    scrivi({{"agesca.dbf", kAgesca, {{QDate(1996, 6, 3), s("Acqua")}}},
            {"agenda.dbf",
             kAgenda,
             {{QDate(1996, 6, 1), s("Appunto 1"), s("sulla nota")},
              {QDate(1996, 6, 2), s("Appunto 2"), s("alla luce")},
              {QDate(1996, 6, 2), s("Appunto 3"), s("seconda")},
              {QDate(1996, 6, 3), s("Appunto 4"), s("all'acqua")},
              {QDate(1996, 6, 4), s("Appunto 5"), s("giorno nuovo")},
              {QDate(1996, 6, 5), s("Senza nota"), kNull}}}});
    ASSERT_TRUE(cattura().completa);
    // Filling a note leaves the deadline's subject and its spunta as they were, so "Luce" keeps 0;
    // rows the capture adds get 1.
    EXPECT_EQ(lavoro("select scadenza, argom, note, spunta from agesca3"),
              (QStringList{"1996-06-01|Gas|mia|0", "1996-06-02|Luce|alla luce|0",
                           "1996-06-03|Acqua|all'acqua|1", "1996-06-01|Appunto 1|sulla nota|1",
                           "1996-06-02|Appunto 3|seconda|1", "1996-06-04|Appunto 5|giorno nuovo|1"}));
}

TEST_F(Cattura, NotesComeIntoAnEmptyDeadlinesTableAfterThePhaseMessage) {
    scrivi({{"agesca.dbf", kAgesca, {}},
            {"agenda.dbf", kAgenda, {{QDate(1996, 6, 1), s("Appunto"), s("nota")}}}});
    ASSERT_TRUE(cattura().completa);
    // The other tables not written here give no message: an empty or absent source is announced
    // for these three phases only.
    ASSERT_EQ(registro.avvisi.size(), 3);  // agesca, homebil and rubrica hold no record
    EXPECT_EQ(registro.avvisi[0], (Avviso{"MsgInfo",
                                          msg::Information,
                                          {"Non esistono scadenze nell'agenda di VESTARO 2.x"},
                                          " Attenzione : Scadenzario vuoto"}));
    EXPECT_EQ(registro.avvisi[1].titolo, " Attenzione : registrazioni contabili non presenti");
    EXPECT_EQ(registro.avvisi[2].righe,
              QStringList{"Non esistono nominativi registrati nella Rubrica Telefonica di VESTARO 2.x"});
    EXPECT_EQ(lavoro("select scadenza, argom, note, spunta from agesca3"),
              QStringList{"1996-06-01|Appunto|nota|1"});
    // Without ledger entries no holder is chosen and the settings row keeps its own.
    EXPECT_EQ(lavoro("select tit, riten from tr9fig"), QStringList{"0|0"});
    EXPECT_EQ(lavoro("select * from titcosto"), QStringList{});
}

// "mille" is no number and is refused, while the text "1250" is converted. 12345.125 is too large
// for the working tasso, 1.5 is not.
TEST_F(Cattura, RecordsWithAValueTheirFieldCannotHoldAreLeftOutAndCountedPerTable) {
    scrivi(
        {{"homebil.dbf",
          QStringLiteral("datareg D; importo C(10); daravere C(1)"),
          {{QDate(1996, 1, 1), s("mille"), s("D")}, {QDate(1996, 1, 2), s("1250"), s("D")}}},
         {"open1.dbf", QStringLiteral("conto C(15); tasso N(10,3)"), {{s("C1"), 12345.125}, {s("C2"), 1.5}}},
         {"budget.dbf",
          QStringLiteral("anno C(4); mese C(2); capitolo C(50)"),
          {{s("1996"), s("1"), s("Un capitolo dal nome molto più lungo del campo")}}}});
    const EsitoCattura esito = cattura();
    ASSERT_TRUE(esito.completa);
    EXPECT_EQ(lavoro("select importo from homebil"), QStringList{"1250"});
    EXPECT_EQ(lavoro("select conto, tasso from open1"), QStringList{"C2|1.5"});
    // Text is cut to its field, as the engine writes it.
    EXPECT_EQ(lavoro("select capitolo from budget"), QStringList{"Un capitolo dal nome molt"});
    // budget is not in the list: text cut to its field, here to 25 characters, still counts as
    // transferred.
    EXPECT_EQ(esito.non_trasferiti, (QList<NonTrasferiti>{{"homebil", 1, {}}, {"open1", 1, {}}}));
    // mid(1, 2) passes over the opening sentence and takes the two table lines, which come in the
    // order of the phases.
    EXPECT_EQ(esito.avviso_non_trasferiti.righe.mid(1, 2),
              (QStringList{"tabella homebil : 1 record non trasferito",
                           "tabella open1 : 1 record non trasferito"}));
}

// The rubrica phase lies between the ledger and the accounts, so removing its working table shows
// both what stays done before the stop and what never starts after it.
TEST_F(Cattura, ATableThatCannotBeWrittenStopsTheRunNamingIt) {
    scrivi(edizione());
    db->close();
    // The removal is asserted because on a file system that minds case a wrong spelling would
    // remove nothing, and the capture would then run to its end.
    ASSERT_TRUE(QFile::remove(QDir(dbase()).filePath("Rubrica.dbf")));
    db = dbase::Connection::open(dbase());
    const EsitoCattura esito = cattura();
    EXPECT_FALSE(esito.completa);
    EXPECT_EQ(esito.tabella_fallita, "rubrica");
    EXPECT_EQ(esito.avviso_interrotta.titolo, "ATTENZIONE : Cattura Dati interrotta");
    EXPECT_EQ(
        esito.avviso_interrotta.righe.first(),
        "La cattura dei dati da VESTARO 2.x si è interrotta: la tabella \"rubrica\" di VESTARO R7 non può "
        "essere scritta.");
    // The closing line comes after an interrupted run as well, so "fine" does not by itself mean
    // success; esito.completa does.
    EXPECT_EQ(registro.progresso.last(), "fine");
    // The phases before it stay done; none after it ran.
    EXPECT_EQ(lavoro("select count(*) from homebil"), QStringList{"1"});
    EXPECT_EQ(lavoro("select count(*) from infocc"), QStringList{"0"});
}

// Accounts and cards are matched by number and the holder by name, so they stay single. Other
// records have no such check and double: homebil goes from 1 entry to 2, as its oversized entry is
// refused both times.
TEST_F(Cattura, ASecondCaptureAddsAgainAllButAccountsCardsAndTheHolder) {
    scrivi(edizione());
    ASSERT_TRUE(cattura().completa);
    ASSERT_TRUE(cattura().completa);
    EXPECT_EQ(lavoro("select count(*) from homebil"), QStringList{"2"});
    EXPECT_EQ(lavoro("select count(*) from t96mov"), QStringList{"2"});
    EXPECT_EQ(lavoro("select count(*) from rubrica"), QStringList{"2"});
    EXPECT_EQ(lavoro("select count(*) from budget"), QStringList{"2"});
    EXPECT_EQ(lavoro("select count(*) from infocc"), QStringList{"1"});
    EXPECT_EQ(lavoro("select count(*) from infoban"), QStringList{"1"});
    EXPECT_EQ(lavoro("select tit, nometit from titcosto"), QStringList{"1|Mario"});
    // The note has a deadline of its date with a note of its own now: it comes as a deadline again.
    EXPECT_EQ(
        lavoro("select scadenza, argom, note from agesca3 where note is not null"),
        (QStringList{"1996-05-02|Dentista|Portare le lastre", "1996-05-02|Dentista|Portare le lastre"}));
}

struct CasoRicerca {
    const char* caso;
    const char* file;  // the settings file written; nullptr: none
    QString contenuto;
    bool trovata;
};

// The settings file alone is not enough: the folder it names must exist and must not be our own
// installation, working folder or a place inside the backup. No table is written here, so the
// search does not depend on the tables being there.
TEST_F(Cattura, TheEarlierEditionIsFoundByItsSettingsFileAndItsWholeFolderName) {
    const QString lungo = home.file("una cartella dal nome ben piu lungo di trenta caratteri");
    QDir().mkpath(lungo);
    QDir().mkpath(cartella_installazione());
    // Writes the folder with native separators and CRLF line ends, the same form SetUp gives the
    // file.
    const auto dir = [](const QString& cartella) {
        return QStringLiteral("[Root]\r\ndir=") + QDir::toNativeSeparators(cartella) + QStringLiteral("\r\n");
    };
    const CasoRicerca casi[] = {
        {"no settings file", nullptr, {}, false},
        {"the file's name in another case", "VESTY96.INI", dir(precedente()), true},
        {"a folder that does not exist", "vesty96.ini", dir(home.file("manca")), false},
        {"a folder name over 30 characters", "vesty96.ini", dir(lungo), true},
        {"the installation of ours", "vesty96.ini", dir(stato().dir_root), false},
        {"the working folder", "vesty96.ini", dir(dbase()), false},
        {"inside the backup folder", "vesty96.ini", dir(backup() + "/vecchio"), false},
        {"no dir key: c:\\ stands for the installation folder", "vesty96.ini", "[Root]\r\n", true},
    };
    // This folder is created so that its case is refused for where it lies and not because it is
    // missing.
    QDir().mkpath(backup() + "/vecchio");
    QDir().mkpath(precedente());
    for (const CasoRicerca& c : casi) {
        // Clears what SetUp or the case before left; otherwise "vesty96.ini" and "VESTY96.INI"
        // could stand side by side and the case would not say which was read.
        for (const QString& f : QDir(cartella_windows()).entryList(QDir::Files))
            QFile::remove(cartella_windows() + "/" + f);
        if (c.file) ini(c.contenuto, c.file);
        const auto p = cerca_precedente("vesty96.ini");
        EXPECT_EQ(p.has_value(), c.trovata) << c.caso;
        if (!p) continue;
        EXPECT_EQ(p->dbase_prec, QDir::toNativeSeparators(p->path_lavoro + "/dbase")) << c.caso;
        // The name returned is the one on disk, "VESTY96.INI", although the search was made in
        // lower case.
        EXPECT_EQ(QFileInfo(p->ini_prec).fileName(), c.file) << c.caso;
    }
    ini(dir(lungo));
    ASSERT_TRUE(cerca_precedente("vesty96.ini"));
    // The loop only shows that the long folder is found; this shows that its name comes back
    // uncut.
    EXPECT_EQ(cerca_precedente("vesty96.ini")->path_lavoro, QDir::toNativeSeparators(lungo));
    ini("[Root]\r\n");
    ASSERT_TRUE(cerca_precedente("vesty96.ini"));
    EXPECT_EQ(cerca_precedente("vesty96.ini")->path_lavoro,
              QDir::toNativeSeparators(cartella_installazione()));
    // The installation a "c:\" stands for is ours when it holds the working folder.
    stato().dir_dbase = cartella_installazione() + "/dbase";
    EXPECT_FALSE(cerca_precedente("vesty96.ini").has_value());
}

// A failed search shows one message and returns the choice to the caller, which has to repeat the
// call itself: Ok gives Riprova, Cancel gives Annullata.
TEST_F(Cattura, IfIsdirAsksAgainOrGivesUpWhenTheEditionIsNotFound) {
    Precedente p;
    messages.answer(msg::Ok).answer(msg::Cancel);
    EXPECT_EQ(if_isdir("vesty20.ini", p), EsitoRicerca::Riprova);
    EXPECT_EQ(if_isdir("vesty20.ini", p), EsitoRicerca::Annullata);
    ASSERT_EQ(messages.shown().size(), 2);
    EXPECT_EQ(messages.shown()[0].title, "Versione precedente non trovata");
    EXPECT_EQ(messages.shown()[0].style, msg::OkCancel + msg::Critical);
    // SetUp has already written the settings file for this folder but has not created it, so
    // creating it is all the search still needs.
    QDir().mkpath(precedente());
    EXPECT_EQ(if_isdir("vesty96.ini", p), EsitoRicerca::Trovata);
    EXPECT_EQ(p.dbase_prec, QDir::toNativeSeparators(dbase_prec()));
    // Still two: a successful search shows no message.
    EXPECT_EQ(messages.shown().size(), 2);
}

}  // namespace
}  // namespace vestaro::test
