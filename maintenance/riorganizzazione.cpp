#include "maintenance/riorganizzazione.h"

#include <QDir>
#include <cmath>

#include "app/busy_pointer.h"
#include "app/db_utils.h"
#include "app/shared_state.h"
#include "data/agenda_records.h"
#include "data/titolari.h"
#include "maintenance/cartelle_lavoro.h"
#include "maintenance/connessione.h"
#include "maintenance/elenchi_eliminati.h"
#include "platform/dbase/db_error.h"
#include "platform/dbase/dynaset.h"
#include "platform/dbase/transaction.h"

namespace vestaro {

const QString kRipresaSaldo = QStringLiteral("ripresa saldo precedente");

namespace {

using dbase::DbError;
using dbase::Dynaset;

// The signed amount of a row in a sum: "A" (compared as written, as the balances of the money flows
// read it) adds, any other direction subtracts; rows without a direction or an amount are left out by
// the query's condition.
const QString kImportoConSegno =
    QStringLiteral("sum(case when daravere = 'A' collate binary then importo else -importo end)");

QString tabella(Fase fase) { return QLatin1String(descrizione(fase).tabella); }

QString selezione(Fase fase) {
    return QStringLiteral("select * from ") + tabella(fase) + QStringLiteral(" where ") +
           condizione_fase(fase) + descrizione(fase).ordine;
}

// The balances of the rows a phase chooses, by the key field, in key order.
template <typename Saldo, typename Chiave>
std::vector<Saldo> somme(const data::Db& db, Fase fase, const char* chiave, const QDate& limite,
                         Chiave leggi) {
    const QString campo = QLatin1String(chiave);
    auto rs =
        Dynaset::open(db,
                      QStringLiteral("select %1, %2 as saldo from %3 where %4 and %1 is not null and "
                                     "daravere is not null and importo is not null group by %1 order by %1")
                          .arg(campo, kImportoConSegno, tabella(fase), condizione_fase(fase)),
                      {limite});
    std::vector<Saldo> saldi;
    for (; !rs->eof(); rs->moveNext()) saldi.push_back({leggi(rs->value(campo)), rs->value(1).toDouble()});
    return saldi;
}

// A carried-forward row written by scrivi for each balance that is not zero; the first one's record.
template <typename Saldo, typename Scrivi>
std::optional<data::Record> riprese(const std::vector<Saldo>& saldi, Scrivi scrivi) {
    std::optional<data::Record> primo;
    for (const Saldo& s : saldi) {
        if (s.saldo == 0) continue;
        const data::Record r = scrivi(s);
        if (!primo) primo = r;
    }
    return primo;
}

// Deletes the rows the phase chooses from the working table; returns how many. The agenda's records
// go through their record access, one by one; the other tables' through one statement, which leaves
// alone the records from nuovi on (the carried-forward rows just written, dated the limit).
int elimina(const data::Db& db, Fase fase, const QDate& limite, std::optional<data::Record> nuovi) {
    if (fase != Fase::Scadenze && fase != Fase::Appuntamenti) {
        QString sql = QStringLiteral("delete from ") + tabella(fase) + QStringLiteral(" where ") +
                      condizione_fase(fase);
        QVariantList valori{limite};
        if (nuovi) {
            sql += QStringLiteral(" and rowid < ?");
            valori << qint64(*nuovi);
        }
        return db->execute(sql, valori);
    }
    std::vector<data::AgendaRecord> record;
    {
        auto rs = Dynaset::open(db, selezione(fase), {limite});
        for (; !rs->eof(); rs->moveNext()) record.push_back(rs->bookmark());
    }
    int eliminate = 0;
    for (const data::AgendaRecord r : record) {
        const bool eliminato =
            fase == Fase::Scadenze ? data::deleteDeadline(db, r) : data::deleteAppointment(db, r);
        eliminate += eliminato ? 1 : 0;
    }
    return eliminate;
}

Avviso avviso_fase_vuota(Fase fase) {
    const DescrizioneFase& d = descrizione(fase);
    return {QStringLiteral("MsgInfo"), msg::Critical, {d.vuota}, d.titolo_vuota};
}

// Why the run stopped at a phase: before its commit nothing of the phase was written; after it the
// rows are gone from the working table but the table's compaction, its backup copy or its list did
// not follow.
Avviso avviso_fase_fallita(Fase fase, const QString& errore, bool dopo_il_commit) {
    QStringList righe{QStringLiteral("La fase %1 della riorganizzazione non è andata a buon fine:")
                          .arg(descrizione(fase).nome),
                      errore};
    righe << (dopo_il_commit
                  ? QStringLiteral("I records della fase sono stati eliminati dal Database di Lavoro, "
                                   "ma la compattazione della tabella o la copia dei records "
                                   "eliminati non è stata completata.")
                  : QStringLiteral("Le tabelle della fase sono rimaste come erano; le fasi "
                                   "precedenti sono state completate."))
          << QStringLiteral("Con il Ripristino Database si torna al Database di Lavoro iniziale.");
    return {QStringLiteral("Soundba"), msg::Critical, righe,
            QStringLiteral("ATTENZIONE : riorganizzazione DATABASE interrotta")};
}

Avviso avviso_copie_mancanti(const QString& nome) {
    return {QStringLiteral("Soundba"),
            msg::Critical,
            {QStringLiteral("Manca la copia del file %1 nelle cartelle PARK e BACKUP.").arg(nome),
             QStringLiteral("La riorganizzazione non è stata avviata: nessun record è stato eliminato.")},
            QStringLiteral("ATTENZIONE : riorganizzazione DATABASE non avviata")};
}

class Riorganizzazione {
public:
    Riorganizzazione(const QDate& limite, const Avanzamento& avanzamento)
        : limite_(limite), avanzamento_(avanzamento) {}

    EsitoRiorganizzazione esegui() {
        const SharedState& s = stato();
        for (const QString& nome : file_park()) {
            if (trova_file(QDir(s.dir_park).filePath(nome)).isEmpty() ||
                trova_file(QDir(s.dir_backup).filePath(nome)).isEmpty()) {
                esito_.avviso = avviso_copie_mancanti(nome);
                return esito_;
            }
        }
        try {
            titolari_ = elenco_titolari(Connessione(s.dir_dbase).db());
        } catch (const DbError&) {
            // Only the lists' headings need the names: without them each holder's group is headed by
            // its code. The phases below read the tables themselves and tell their own failures.
        }
        avanzamento_.avvia(kTitoloRiorganizzazione, descrizione(Fase::Scadenze).riga);
        bool completa = true;
        for (const Fase fase : kTutteLeFasi) {
            if (fase != Fase::Scadenze) avanzamento_.aggiungi(descrizione(fase).riga);
            if (!esegui(fase)) {
                completa = false;
                break;
            }
        }
        avanzamento_.termina();
        esito_.completa = completa;
        if (completa) esito_.avviso = avviso_riorganizzazione_completata();
        return esito_;
    }

private:
    // One phase; false when it stopped the run.
    bool esegui(Fase fase) {
        const SharedState& s = stato();
        int eliminate = 0;
        try {
            PuntatoreAttesa attesa;
            const Connessione lavoro(s.dir_dbase);
            dbase::Transaction fase_intera;
            // The balances are taken and carried forward before anything is deleted: records appended
            // after the deletions would each copy the transaction's record of them.
            std::optional<data::Record> nuovi;
            if (fase == Fase::Cassa) nuovi = updcassa(lavoro.db(), totali(lavoro.db(), limite_), limite_);
            if (fase == Fase::Movimenti)
                nuovi = updmover(lavoro.db(), totali_mov(lavoro.db(), limite_), limite_);
            eliminate = elimina(lavoro.db(), fase, limite_, nuovi);
            fase_intera.commit();
        } catch (const DbError& errore) {
            return fallita(fase, errore, false);
        }
        esito_.eliminate[size_t(fase)] = eliminate;
        avanzamento_.pausa();
        if (eliminate == 0) avanzamento_.mostra(avviso_fase_vuota(fase));
        try {
            PuntatoreAttesa attesa;
            if (eliminate > 0) compatta_dbf(s.dir_dbase, tabella(fase), s.dir_root);
            avanzamento_.pausa();
            const Connessione backup(s.dir_backup);
            taglia(backup.db(), fase, eliminate > 0);
            if (eliminate > 0) stampa_elenco(fase, backup.db(), titolari_, limite_);
        } catch (const DbError& errore) {
            return fallita(fase, errore, true);
        }
        avanzamento_.pausa();
        return true;
    }

    // Cuts the backup copy down to the rows the phase removed: the rows that the phase's predicate
    // does not choose go, in one transaction; all of them when the phase removed none. The copy is not
    // compacted.
    void taglia(const data::Db& backup, Fase fase, bool ha_eliminato) {
        dbase::Transaction taglio;
        if (ha_eliminato)
            backup->execute(QStringLiteral("delete from ") + tabella(fase) + QStringLiteral(" where not ") +
                                condizione_fase(fase),
                            {limite_});
        else
            backup->execute(QStringLiteral("delete from ") + tabella(fase));
        taglio.commit();
    }

    bool fallita(Fase fase, const DbError& errore, bool dopo_il_commit) {
        esito_.fallita = fase;
        esito_.avviso = avviso_fase_fallita(fase, errore.message(), dopo_il_commit);
        return false;
    }

    QDate limite_;
    const Avanzamento& avanzamento_;
    QList<TitolareCosto> titolari_;
    EsitoRiorganizzazione esito_;
};

}  // namespace

std::vector<SaldoTitolare> totali(const data::Db& cassa, const QDate& limite) {
    return somme<SaldoTitolare>(cassa, Fase::Cassa, "tit", limite,
                                [](const QVariant& tit) { return tit.toDouble(); });
}

std::vector<SaldoConto> totali_mov(const data::Db& t96mov, const QDate& limite) {
    return somme<SaldoConto>(t96mov, Fase::Movimenti, "conto", limite,
                             [](const QVariant& conto) { return conto.toString(); });
}

std::optional<data::Record> updcassa(const data::Db& cassa, const std::vector<SaldoTitolare>& saldi,
                                     const QDate& limite) {
    return riprese(saldi, [&](const SaldoTitolare& s) {
        return data::addCashMovement(cassa,
                                     {s.tit, limite, kRipresaSaldo, s.saldo > 0, std::abs(s.saldo), false});
    });
}

std::optional<data::Record> updmover(const data::Db& t96mov, const std::vector<SaldoConto>& saldi,
                                     const QDate& limite) {
    return riprese(saldi, [&](const SaldoConto& s) {
        return data::addAccountMovement(
            t96mov, {s.conto, limite, limite, kRipresaSaldo, std::abs(s.saldo), s.saldo > 0, {}, {}, false});
    });
}

EsitoRiorganizzazione rio_start(const QDate& limite, const Avanzamento& avanzamento) {
    return Riorganizzazione(limite, avanzamento).esegui();
}

Avviso avviso_riorganizzazione_completata() {
    return {QStringLiteral("Start2"),
            msg::Exclamation,
            {QStringLiteral("La procedura di riorganizzazione del DataBase di Lavoro è stata ultimata "
                            "correttamente.")},
            QStringLiteral("Riorganizzazione DATABASE completata")};
}

}  // namespace vestaro
