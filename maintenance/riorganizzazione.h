#pragma once

// The reorganisation of the working database up to a limit date, without its window: the five
// phases of rio_start (riorsca, riorapp, riorgan, riorcassa, riormov), the cash and bank balances of
// what they remove and the carried-forward rows that keep each holder's and account's balance, the
// compaction of the working table and the cut of its backup copy down to exactly the removed rows,
// and the printed list of those rows.
//
// The window closes every table connection (chiudi_db), copies the working database into the park
// and backup folders (back_park), then:
//
//     const EsitoRiorganizzazione esito = rio_start(limite, avanzamento);
//     mostra_avviso(esito.avviso);  // "ultimata correttamente", or which phase stopped the run
//
// Each phase is all or nothing: its deletions and carried-forward rows run in one engine transaction;
// only after its commit is the table compacted and the backup copy cut. A failing phase is rolled
// back and ends the run; the phases before it stay done, and ripristina puts every table back.

#include <QDate>
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "app/avviso.h"
#include "data/flows_records.h"
#include "maintenance/avanzamento.h"
#include "maintenance/fasi.h"

namespace vestaro {

// The carried-forward rows' reason ("ripresa saldo precedente").
extern const QString kRipresaSaldo;

// The balance of a holder's cash rows (totali) or of an account's movements (totali_mov) that a phase
// removes: each row with a direction and an amount adds it when the direction is "A", subtracts it
// for any other; a row without either changes nothing. Every holder and every account has its own.
struct SaldoTitolare {
    double tit = 0;
    double saldo = 0;
    bool operator==(const SaldoTitolare&) const = default;
};
struct SaldoConto {
    QString conto;
    double saldo = 0;
    bool operator==(const SaldoConto&) const = default;
};

// The balances of the cash rows dated up to the limit, by holder in code order (rows without a holder
// belong to none and are left out). Throws dbase::DbError.
std::vector<SaldoTitolare> totali(const data::Db& cassa, const QDate& limite);
// The balances of the movements whose value date is up to the limit, by account in number order
// (movements without an account are left out). Throws dbase::DbError.
std::vector<SaldoConto> totali_mov(const data::Db& t96mov, const QDate& limite);
// One cash row "ripresa saldo precedente" dated the limit for each balance that is not zero: the
// absolute amount, "A" when the balance is above zero, else "D". Returns the first row's record
// number; none when every balance is zero. Throws dbase::DbError.
std::optional<data::Record> updcassa(const data::Db& cassa, const std::vector<SaldoTitolare>& saldi,
                                     const QDate& limite);
// The same for the accounts: a t96mov row whose registration and value dates are the limit.
std::optional<data::Record> updmover(const data::Db& t96mov, const std::vector<SaldoConto>& saldi,
                                     const QDate& limite);

// How a run of rio_start ended.
struct EsitoRiorganizzazione {
    bool completa = false;               // every phase ran to its end
    std::optional<Fase> fallita;         // the phase that stopped the run
    std::array<int, kFasi> eliminate{};  // the rows each phase removed from its working table
    Avviso avviso;                       // what the window shows at the end
};

// The five phases in their order over the working folder (stato().dir_dbase), the backup copies in
// stato().dir_backup, files replaced only inside stato().dir_root. Refuses to start, changing
// nothing, unless the park and backup folders hold the copies of the five tables. Each phase: its
// progress line; the rows chosen (descrizione, condizione_fase) deleted and, for cash and bank, the
// carried-forward rows written, in one transaction; then the table compacted, the backup copy cut to
// the rows removed (emptied when none was), and those rows printed (the printer dialog asks; a cancel
// skips that list only). A phase that finds nothing shows its message through avanzamento and the
// next phase follows. The window's messages come back in avviso.
EsitoRiorganizzazione rio_start(const QDate& limite, const Avanzamento& avanzamento = {});

// The message of a completed run.
Avviso avviso_riorganizzazione_completata();

}  // namespace vestaro
