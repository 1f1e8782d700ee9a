/*
 * Merges the rows left in the backup folder into a history database, driven by a table of steps
 * that names each step's table, rule, key and fields. For each step the merge opens the backup
 * table, passes on if it is empty, makes sure the history table exists and adds or updates rows
 * inside one transaction. A database error ends the run at that step, with the earlier steps
 * already committed. Only after the last step are the general tables copied over as whole files.
 * Loading the history from floppies and saving it back are separate calls around the merge.
 */
#include "maintenance/storico.h"

#include <QDir>

#include "app/busy_pointer.h"
#include "app/db_utils.h"
#include "app/ripristino.h"
#include "app/shared_state.h"
#include "data/tables.h"
#include "maintenance/cartelle_lavoro.h"
#include "maintenance/connessione.h"
#include "platform/dbase/db_error.h"
#include "platform/dbase/dynaset.h"
#include "platform/dbase/transaction.h"
#include "platform/runtime/basic.h"
#include "platform/runtime/clock.h"

namespace vestaro {

namespace {

using dbase::DbError;
using dbase::Dynaset;
using R = RegolaStorico;

// The general tables the merge copies whole, in order.
const QStringList& file_generali() {
    // These tables have no step in passi_storico: save_sto replaces them as files, so no row of
    // theirs is compared or merged. A table listed here as well as in a step would have its merged
    // rows overwritten at the end of storico.
    static const QStringList nomi{
        QLatin1String(data::kBudgetFile), QLatin1String(data::kCalldayFile), QLatin1String(data::kCardsFile),
        QLatin1String(data::kCreFile),    QLatin1String(data::kDebFile),     QLatin1String(data::kTr9figFile),
        QLatin1String(data::kTabCatFile), QLatin1String(data::kTabFscFile),  QLatin1String(data::kTabTarFile),
    };
    return nomi;
}

// A value worth copying: a date field's when it holds a valid date or time, any other's when it has
// one.
bool utilizzabile(const QVariant& valore, bool data) {
    if (!valore.isValid()) return false;
    // Outside the date fields only the presence of a value counts, so a zero or an empty text is
    // still worth copying.
    if (!data) return true;
    if (valore.typeId() == QMetaType::QDate) return valore.toDate().isValid();
    // Whatever is not a QDate is judged by its text, and a time alone is enough: the appointments
    // step lists orapp among its date fields beside datapp.
    const QString testo = valore.toString();
    return basic::dateValue(testo).has_value() || basic::timeValue(testo).has_value();
}

// The fields a step copies, by their places in the backup and the history tables; a field that either
// table lacks is passed over.
struct Copia {
    int da;
    int a;
    bool data;
};

// Resolves the field names to column places once per table, so that the row loop in unisci works
// with indexes only.
std::vector<Copia> copie(const PassoStorico& passo, const Dynaset& backup, const Dynaset& storia) {
    std::vector<Copia> out;
    for (const QString& campo : passo.campi) {
        const int da = backup.fieldIndex(campo);
        const int a = storia.fieldIndex(campo);
        // A negative index means that the table lacks the field. Dropping the pair here lets an
        // older or shorter history layout take the fields it does have. The date flag ignores
        // case, as it selects the test that copia applies to the value.
        if (da >= 0 && a >= 0) out.push_back({da, a, passo.date.contains(campo, Qt::CaseInsensitive)});
    }
    return out;
}

void copia(const std::vector<Copia>& campi, const Dynaset& backup, Dynaset& storia) {
    for (const Copia& c : campi) {
        const QVariant valore = backup.value(c.da);
        // A value that fails the test is not written at all, rather than written as null. On a new
        // row the field stays unset; on a row being overwritten the history keeps the value it
        // had.
        if (utilizzabile(valore, c.data)) storia.setValue(c.a, valore);
    }
}

// The condition on one key field: equal, or both without a value (a condition or a reason without a
// type or a date matches the history rows without one, so that a second merge adds nothing). Dates
// compare by day.
void condizione_chiave(const QString& campo, const QVariant& valore, bool data, QStringList& parti,
                       QVariantList& valori) {
    // The same test as in copia, and it has to stay the same: a value that copia would leave out
    // is unset in the history row, so it must be searched for as null.
    if (!utilizzabile(valore, data)) {
        parti << campo + QStringLiteral(" is null");
    } else if (data) {
        // Both sides are reduced to the day, so a row stored with 10:30 on a date matches one
        // stored with the bare date.
        parti << QStringLiteral("datevalue([%1]) = datevalue(?)").arg(campo);
        valori << valore;
    } else {
        parti << campo + QStringLiteral(" = ?");
        valori << valore;
    }
}

// The history row of a backup row's key; the key's values are bound. The conditions' threshold
// (massimo) counts only when the backup row's is above 0.
struct Ricerca {
    QString criterio;
    QVariantList valori;
};
// Builds the criterion and its values side by side, so the placeholders and the bound values keep
// the order of the step's key. An upgop1_sto row with massimo 5000 and its other key fields filled
// gives "conto = ? and datevalue([data]) = datevalue(?) and massimo = ? and tipo = ?" with four
// values.
Ricerca ricerca(const PassoStorico& passo, const Dynaset& backup) {
    QStringList parti;
    QVariantList valori;
    for (const QString& campo : passo.chiave) {
        const QVariant valore = backup.value(campo);
        if (campo == QLatin1String("massimo")) {
            if (valore.isValid() && valore.toDouble() > 0) {
                parti << QStringLiteral("massimo = ?");
                valori << valore.toDouble();
            }
            // Leaves the field out of the criterion when its value is absent or not above zero.
            // Passing it on to condizione_chiave would demand "massimo is null" or "massimo = 0";
            // as it is, a backup row with 0 matches a history row with any threshold, provided the
            // other key fields agree.
            continue;
        }
        condizione_chiave(campo, valore, passo.date.contains(campo), parti, valori);
    }
    return {parti.join(QStringLiteral(" and ")), valori};
}

// Merges every backup row into the history table by the step's rule.
void unisci(const PassoStorico& passo, Dynaset& backup, const data::Db& storico,
            const Avanzamento& avanzamento) {
    const QString tabella = QLatin1String(passo.tabella);
    auto storia = Dynaset::open(storico, tabella);
    const std::vector<Copia> campi = copie(passo, backup, *storia);
    qint64 n = 0;
    for (backup.moveFirst(); !backup.eof(); backup.moveNext()) {
        avanzamento.pausa_ogni(++n);
        // A row whose first key field has no value cannot be identified and is skipped. The rule
        // is tested first because the appending steps have an empty key list, on which first()
        // must not be called.
        if (passo.regola != R::Accoda && !backup.value(passo.chiave.first()).isValid()) continue;
        bool trovata = false;
        if (passo.regola == R::SeManca || passo.regola == R::Sovrascrive) {
            const Ricerca r = ricerca(passo, backup);
            // Besides answering whether the row exists, the search leaves storia positioned on it,
            // which the edit below relies on.
            trovata = storia->findFirst(r.criterio, r.valori);
        } else if (passo.regola == R::SeMancaPerData) {
            const Ricerca r = ricerca(passo, backup);
            // The search by date runs as a query of its own for each backup row, and only its
            // count is used. It does not move storia, which is enough because this rule never
            // edits a row it finds.
            trovata = Dynaset::open(
                          storico,
                          QStringLiteral("select * from ") + tabella + QStringLiteral(" where ") + r.criterio,
                          r.valori)
                          ->recordCount() > 0;
        }
        // Past this point a found row can only belong to the overwriting rule; appending steps
        // never search, so each of their backup rows becomes a new history row.
        if (trovata && passo.regola != R::Sovrascrive) continue;
        if (trovata)
            storia->edit();
        else
            storia->addNew();
        copia(campi, backup, *storia);
        storia->update();
    }
}

// A history table the loaded series lacks is created empty, with the backup table's layout.
void assicura_tabella(const QString& cartella, const QString& tabella) {
    // Leaves an existing history file as it is. An unknown table or a backup file that cannot be
    // found raises DbError, which storico reports as a failure of the current step.
    const data::TableLayout* layout = data::findTable(tabella);
    if (!layout) throw DbError(QStringLiteral("Tabella %1 sconosciuta").arg(tabella));
    const QString file = QLatin1String(layout->file);
    if (!trova_file(QDir(cartella).filePath(file)).isEmpty()) return;
    const QString origine = trova_file(QDir(stato().dir_backup).filePath(file));
    if (origine.isEmpty()) throw DbError(QStringLiteral("Manca nella cartella BACKUP il file %1").arg(file));
    crea_vuoto(origine, QDir(cartella).filePath(file), stato().dir_root);
}

QString nome_passo(const PassoStorico& passo) {
    QString nome = passo.riga;
    // Turns a progress line into a name for the error message: "AGENDA : implementazione SCADENZE
    // in corso ..." becomes "AGENDA : implementazione SCADENZE". A new step's line needs this
    // exact ending to be shortened.
    nome.remove(QStringLiteral(" in corso ..."));
    return nome;
}

Avviso avviso_passo_fallito(const PassoStorico& passo, const QString& errore) {
    return {
        QStringLiteral("Soundba"),
        msg::Critical,
        {QStringLiteral("L'aggiornamento del Database Storico non è andato a buon fine"),
         QStringLiteral("(") + nome_passo(passo) + QStringLiteral("):"), errore,
         QStringLiteral("La cartella BACKUP resta su disco: ripetere l'uscita da RIORGANIZZAZIONE DATABASE "
                        "per aggiornare di nuovo il Database Storico.")},
        QStringLiteral("ATTENZIONE : aggiornamento Database Storico interrotto")};
}

}  // namespace

// Each entry gives, in order: procedure name, table, rule, key, copied fields, date fields,
// progress line and message for an empty table. Appending steps have no key; every other rule
// needs at least one, and its first field must be the one a row cannot do without. Key fields also
// appear among the copied fields, otherwise a row just added could not be found by a later merge.
const std::vector<PassoStorico>& passi_storico() {
    static const std::vector<PassoStorico> passi{
        {"upgage_sto",
         data::kAgesca3Table,
         R::Accoda,
         {},
         {"scadenza", "argom", "note", "spunta"},
         {"scadenza"},
         QStringLiteral("AGENDA : implementazione SCADENZE in corso ..."),
         QStringLiteral("Non esistono scadenze da aggiungere al Database Storico")},
        {"upgapp_sto",
         data::kAgeappTable,
         R::Accoda,
         {},
         {"datapp", "orapp", "luogo", "persona", "testapp", "indir", "rifpers", "note", "spunta"},
         {"datapp", "orapp"},
         QStringLiteral("AGENDA : implementazione APPUNTAMENTI in corso ..."),
         QStringLiteral("Non esistono appuntamenti da aggiungere al Database Storico")},
        {"upghom_sto",
         data::kHomebilTable,
         R::Accoda,
         {},
         {"datareg", "importo", "residuo", "daravere", "capitolo", "voce", "note", "fatto", "saldacc", "tit"},
         {"datareg"},
         QStringLiteral("BILANCIO FAMILIARE : implementazione REGISTRAZIONI in corso ..."),
         QStringLiteral("Non esistono registrazioni di prima nota da aggiungere al Database Storico")},
        {"upgcsh_sto",
         data::kCassaTable,
         R::Accoda,
         {},
         {"tit", "datareg", "importo", "daravere", "rif", "saldacc"},
         {"datareg"},
         QStringLiteral("CASSA CONTANTE : implementazione MOVIMENTI in corso ..."),
         QStringLiteral("Non esistono movimenti di cassa da aggiungere al Database Storico")},
        {"upgmov_sto",
         data::kT96movTable,
         R::Accoda,
         {},
         {"conto", "datareg", "dataval", "causale", "importo", "daravere", "assegni", "estremi", "note",
          "saldacc"},
         {"datareg", "dataval"},
         QStringLiteral("CONTI CORRENTI : implementazione MOVIMENTI in corso ..."),
         QStringLiteral("Non esistono movimenti di conto corrente da aggiungere al Database Storico")},
        {"upgcc_sto",
         data::kInfoccTable,
         R::SeManca,
         {"conto"},
         {"conto", "titolare", "istituto", "firme", "agenzia", "note", "ABI", "CAB"},
         {},
         QStringLiteral("CONTI CORRENTI : aggiunta di nuovi c/c in corso ..."),
         QStringLiteral("Non esistono conti correnti da aggiungere al Database Storico")},
        {"upgban_sto",
         data::kInfobanTable,
         R::SeManca,
         {"numbanco"},
         {"numbanco", "numerocc", "attiva", "note"},
         {},
         QStringLiteral("CONTI CORRENTI : aggiunta di nuovi BANCOMAT in corso ..."),
         QStringLiteral("Non esistono nuove tessere BANCOMAT da aggiungere al Database Storico")},
        {"upgcrd_sto",
         data::kInfocardTable,
         R::SeManca,
         {"numcard"},
         {"numcard", "tipo", "attiva", "numerocc", "note"},
         {},
         QStringLiteral("CARTE DI CREDITO : aggiunta nuove tessere in corso ..."),
         QStringLiteral("Non esistono nuove Carte di Credito da aggiungere al Database Storico")},
        {"upgop1_sto",
         data::kOpen1Table,
         R::SeMancaPerData,
         {"conto", "data", "massimo", "tipo"},
         {"data", "conto", "tipo", "massimo", "tasso", "riten"},
         {"data"},
         QStringLiteral("TASSI E CONDIZIONI : aggiunta nuovi tassi applicati in corso ..."),
         QStringLiteral("Non esistono tassi da aggiungere al Database Storico")},
        {"upgop2_sto",
         data::kOpen2Table,
         R::SeMancaPerData,
         {"conto", "causale", "data", "tipo"},
         {"data", "conto", "tipo", "causale", "giorni"},
         {"data"},
         QStringLiteral("TASSI E CONDIZIONI : aggiunta nuove condizioni di valuta in corso ..."),
         QStringLiteral("Non esistono condizioni di valuta da aggiungere al Database Storico")},
        {"upgccc_sto",
         data::kCauccTable,
         R::SeManca,
         {"causale", "tipoc"},
         {"causale", "tipoc"},
         {},
         QStringLiteral("CAUSALI di C/C : aggiunta nuove causali in corso ..."),
         QStringLiteral("Non esistono nuove causali c/c da aggiungere al Database Storico")},
        {"upgvox_sto",
         data::kPianoTable,
         R::SeManca,
         {"vox", "tipo"},
         {"vox", "tipo"},
         {},
         QStringLiteral("CAPITOLI & VOCI : nuove aggiunte in corso ..."),
         QStringLiteral("Non vi sono nuovi Capitoli o Voci da aggiungere al Database Storico")},
        {"upgrub_sto",
         data::kRubricaTable,
         R::Sovrascrive,
         {"nome"},
         {"codice",   "titolo", "nome",    "hind",  "hcitta",  "hprov", "hcountry", "hcap",
          "hphone1",  "htax1",  "hphone2", "htax2", "hfax",    "wind",  "wcitta",   "wprov",
          "wcountry", "wcap",   "wphone1", "wtax1", "wphone2", "wtax2", "wfax",     "note"},
         {},
         QStringLiteral("RUBRICA TELEFONICA : nuove aggiunte in corso ..."),
         QStringLiteral("Non vi sono nuovi nominativi in Rubrica da aggiungere al Database Storico")},
        {"upgtit_sto",
         data::kTitcostoTable,
         R::SeManca,
         {"nometit"},
         {"nometit", "tit"},
         {},
         QStringLiteral("TITOLARE DI COSTO : aggiunta di nuovi nominativi in corso ..."),
         QStringLiteral("Non vi sono nuovi Titolari di Costo da aggiungere al Database Storico")},
    };
    return passi;
}

bool load_storico() {
    return carica_storico(
        {QStringLiteral("Preparare il primo disco floppy contenente l'ultimo DATABASE STORICO salvato"),
         QStringLiteral("Caricamento DATABASE STORICO"),
         QStringLiteral("Il DataBase storico è stato caricato correttamente"),
         QStringLiteral("Caricamento DATABASE STORICO fallito"),
         {QStringLiteral("Non è stata ultimata la copia del DataBase storico"),
          QStringLiteral("Occorre ritentare l'operazione")}});
}

// Runs the steps in table order and stops at the first failure, returning the step's procedure
// name and a message. On that path unito is not set and the general files are not copied.
EsitoStorico storico(const QString& cartella, const Avanzamento& avanzamento) {
    EsitoStorico esito;
    const std::vector<PassoStorico>& passi = passi_storico();
    avanzamento.avvia(kTitoloStorico, passi.front().riga);
    for (const PassoStorico& passo : passi) {
        // The first step's line was already shown by avvia. Comparing addresses works because the
        // loop refers to the elements of the same static vector.
        if (&passo != &passi.front()) avanzamento.aggiungi(passo.riga);
        try {
            PuntatoreAttesa attesa;
            const Connessione backup(stato().dir_backup);
            const auto righe = Dynaset::open(backup.db(), QLatin1String(passo.tabella));
            if (righe->recordCount() == 0) {
                avanzamento.mostra({QStringLiteral("Pausa"),
                                    msg::Exclamation,
                                    {passo.vuoto},
                                    QStringLiteral(" Attenzione")});
                // An empty backup table ends the step before the history folder is touched, so a
                // missing history table is not created for it.
                continue;
            }
            // The file must be in place before the connection to the history folder is opened and
            // the merge reads the table.
            assicura_tabella(cartella, QLatin1String(passo.tabella));
            const Connessione storia(cartella);
            // Covers all the rows of one step: if unisci throws, the commit is not reached and the
            // step's rows do not stay in the history table half merged.
            dbase::Transaction tutto_il_passo;
            unisci(passo, *righe, storia.db(), avanzamento);
            tutto_il_passo.commit();
        } catch (const DbError& errore) {
            esito.passo_fallito = QLatin1String(passo.procedura);
            esito.avviso = avviso_passo_fallito(passo, errore.message());
            avanzamento.termina();
            return esito;
        }
        avanzamento.pausa();
    }
    // The row merge counts as done from here on. The outcome of the file copy goes into
    // file_generali separately, so a caller has to check both.
    esito.unito = true;
    avanzamento.aggiungi(kRigaFileGenerali);
    {
        PuntatoreAttesa attesa;
        esito.file_generali = save_sto(cartella);
    }
    avanzamento.termina();
    return esito;
}

bool save_sto(const QString& cartella) {
    return copia_file_elenco(file_generali(), stato().dir_backup, cartella);
}

// Saves the folder given by cartella_storico(), whereas storico merges into the folder it is
// passed. The saved floppies hold the merged rows only if the caller used that same folder and
// saves after the merge.
Salvataggio salva_storico(const std::function<void()>& progress) {
    return salva_floppy(cartella_storico(), cartelle_floppy(), Clock::today(), progress,
                        {QStringLiteral("archivio storico"), serie_della_sessione()});
}

}  // namespace vestaro
