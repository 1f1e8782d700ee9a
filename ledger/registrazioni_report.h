#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/righe_report.h"
#include "platform/dbase/dynaset.h"

class QWidget;

namespace vestaro {

// One journal entry as the ledger's reports read it; a Null field stays empty.
struct RegistrazioneReport {
    QDate datareg;                  // null when the entry has no date
    std::optional<double> importo;  // whole lire
    std::optional<double> residuo;  // what a partly settled pending entry still owes
    QString daravere;               // "A" income, "D" expense
    QString capitolo;
    QString voce;
    QString fatto;    // "1" settled, "0" pending
    QString saldacc;  // "X": an imported entry no report shows

    bool nascosta() const;
    bool pendente() const { return !(fatto.size() == 1 && fatto.front() == u'1'); }
};

// The entries of a report in the query's order, read one at a time and again from the first for
// each printed copy. The entries are not held: each is read when its line is formed.
class SorgenteRegistrazioni {
public:
    virtual ~SorgenteRegistrazioni() = default;
    // The query's record count, "X" entries included.
    virtual int conteggio() const = 0;
    virtual void dall_inizio() = 0;
    // The next entry; none after the last.
    virtual std::optional<RegistrazioneReport> prossima() = 0;
};

// Over a journal result. Reading throws dbase::DbError.
class RegistrazioniDynaset : public SorgenteRegistrazioni {
public:
    explicit RegistrazioniDynaset(dbase::Dynaset& rs);
    int conteggio() const override;
    void dall_inizio() override;
    std::optional<RegistrazioneReport> prossima() override;

private:
    dbase::Dynaset& rs_;
    int datareg_, importo_, daravere_, capitolo_, voce_, fatto_, residuo_, saldacc_;
    bool primo_ = true;
};

// Over entries held in a list.
class RegistrazioniElenco : public SorgenteRegistrazioni {
public:
    explicit RegistrazioniElenco(std::vector<RegistrazioneReport> voci) : voci_(std::move(voci)) {}
    int conteggio() const override { return int(voci_.size()); }
    void dall_inizio() override { prossima_ = 0; }
    std::optional<RegistrazioneReport> prossima() override;

private:
    std::vector<RegistrazioneReport> voci_;
    size_t prossima_ = 0;
};

// Asked before each entry while a screen build lets events run: false stops the build.
using Prosegui = std::function<bool()>;

// What a report window's build asks before each entry: pending events run (the window repaints; user
// input waits for the end of the build), then continua tells whether to go on. Events run at the
// first entry and then every few milliseconds: letting them run at every one of 100,000 entries
// would cost more than the entries. finestra is marked busy while the returned step lives.
Prosegui lascia_eventi(std::function<bool()> continua, QWidget* finestra = nullptr);

// The holder criterion of the reports: every holder but the reserved 9999 (all holders), or the one
// holder, its code written as Str writes it.
QString criterio_titolare(bool consolidato, double tit);
// " and datevalue([datareg]) >= datevalue("from") and datevalue([datareg]) <= datevalue("to")", the
// dates as the period panels show them ("Medium Date").
QString criterio_periodo(const QDate& dadata, const QDate& adata);

}  // namespace vestaro
