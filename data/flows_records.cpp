/*
 * Keeps account, card and cash movements, the registries of accounts and cards, and the settings
 * row that remembers which number was shown last. Movement writes touch one table each. Saving or
 * deleting in a registry also updates the settings row, so those methods hold an Operation across
 * both writes and commit at the end. Look-ups in the registries share one search that returns a
 * dynaset already on the row, ready to be read, edited or deleted. Records of earlier editions go
 * through appenders and leave the settings row alone.
 */
#include "data/flows_records.h"

#include "data/flows_tables.h"
#include "data/ledger_tables.h"
#include "data/record_at.h"
#include "platform/dbase/transaction.h"

namespace vestaro::data {

using dbase::Dynaset;

namespace {

const QString kSaldacc = QStringLiteral("saldacc");
const QString kDaravere = QStringLiteral("daravere");

// The caller's transaction when one is under way, else one of our own.
class Operation {
public:
    // Must be constructed before the first look-up or write it is to cover, which is why the
    // methods below declare it ahead of their searches.
    Operation() {
        if (!dbase::Transaction::current()) own_.emplace();
    }
    void commit() {
        // Does nothing inside a caller's transaction: the writes then become final only with the
        // caller's own commit.
        if (own_) own_->commit();
    }

private:
    // Empty when the caller's transaction is used.
    std::optional<dbase::Transaction> own_;
};

QString direction(bool deposit) { return deposit ? kDeposit : kWithdrawal; }

// Serves both adding and editing. The estremi field, which addEarlierMovement fills, is not set
// here, so an edit leaves it as stored.
void writeMovement(Dynaset& rs, const AccountMovement& m) {
    rs.setValue(QStringLiteral("conto"), m.conto);
    rs.setValue(QStringLiteral("datareg"), m.datareg);
    rs.setValue(QStringLiteral("dataval"), m.dataval);
    rs.setValue(QStringLiteral("causale"), m.causale);
    rs.setValue(QStringLiteral("importo"), m.importo);
    // The direction is stored in daravere, apart from importo, which is written as given.
    rs.setValue(kDaravere, direction(m.deposit));
    rs.setValue(QStringLiteral("assegni"), m.assegni);
    rs.setValue(QStringLiteral("note"), m.note);
    // The mark is set but never removed here: editing a posted movement with posted false leaves
    // it posted. Taking the mark off an account movement is the work of clearPostedMark.
    if (m.posted) rs.setValue(kSaldacc, kPosted);
}

// Card operations store no direction, and their charges go to spese, apart from importo. As with
// movements, posted false leaves an existing mark in place.
void writeOperation(Dynaset& rs, const CardOperation& o) {
    rs.setValue(QStringLiteral("numcard"), o.numcard);
    rs.setValue(QStringLiteral("datareg"), o.datareg);
    rs.setValue(QStringLiteral("desc"), o.desc);
    rs.setValue(QStringLiteral("importo"), o.importo);
    rs.setValue(QStringLiteral("spese"), o.spese);
    rs.setValue(QStringLiteral("rif"), o.rif);
    if (o.posted) rs.setValue(kSaldacc, kPosted);
}

void writeCash(Dynaset& rs, const CashMovement& m) {
    rs.setValue(QStringLiteral("tit"), m.tit);
    rs.setValue(QStringLiteral("datareg"), m.datareg);
    rs.setValue(QStringLiteral("rif"), m.rif);
    rs.setValue(kDaravere, direction(m.deposit));
    rs.setValue(QStringLiteral("importo"), m.importo);
    if (m.posted) rs.setValue(kSaldacc, kPosted);
}

// --- Registries ----------------------------------------------------------------------------------

const QString kAccounts = QStringLiteral("select * from infocc order by conto");

// What differs between the two card registries, so that the card methods below are written once
// for both kinds. The shown member ties each registry to its field in the settings row.
struct CardTable {
    const char* table;
    const char* number;  // the card number's field
    LastShown shown;
};

CardTable cardTable(CardKind kind) {
    return kind == CardKind::Debit ? CardTable{kInfobanTable, "numbanco", LastShown::DebitCard}
                                   : CardTable{kInfocardTable, "numcard", LastShown::CreditCard};
}

QString cardQuery(const CardTable& t) {
    // Table and field names cannot be bound as parameters, so they are put into the text; they
    // come from cardTable, not from the user. Card numbers themselves are bound in first().
    return QStringLiteral("select * from %1 order by %2")
        .arg(QLatin1String(t.table), QLatin1String(t.number));
}

QStringList numbers(const Db& db, const QString& query, const QString& field) {
    QStringList out;
    auto rs = Dynaset::open(db, query);
    for (; !rs->eof(); rs->moveNext())
        if (const QVariant number = rs->value(field); number.isValid()) out << number.toString();
    return out;
}

// The query's first row whose field equals the value; null when none does.
std::unique_ptr<Dynaset> first(const Db& db, const QString& query, const QString& field,
                               const QString& value) {
    auto rs = Dynaset::open(db, query);
    // The value is bound, so a quote in a number needs no escaping. On success the dynaset stands
    // on the row found, and callers rely on that position.
    if (!rs->findFirst(field + QStringLiteral(" = ?"), {value})) return nullptr;
    return rs;
}

Account account(const Dynaset& rs) {
    const auto text = [&rs](const char* name) { return rs.value(QLatin1String(name)).toString(); };
    // The values fill Account by position. All are texts, so the compiler would not notice two of
    // them swapped: this order must follow the order of the members.
    return {text("conto"), text("titolare"), text("istituto"), text("abi"),
            text("cab"),   text("agenzia"),  text("firme"),    text("note")};
}

// The number is left out on purpose. addAccount sets conto itself, and editAccount relies on its
// staying unchanged.
void writeAccount(Dynaset& rs, const Account& a) {
    rs.setValue(QStringLiteral("titolare"), a.titolare);
    rs.setValue(QStringLiteral("istituto"), a.istituto);
    rs.setValue(QStringLiteral("firme"), a.firme);
    rs.setValue(QStringLiteral("agenzia"), a.agenzia);
    rs.setValue(QStringLiteral("note"), a.note);
    rs.setValue(QStringLiteral("abi"), a.abi);
    rs.setValue(QStringLiteral("cab"), a.cab);
}

// --- Settings row --------------------------------------------------------------------------------

int shownField(LastShown which) {
    // There is no default case, so a compiler can warn when a kind is added to LastShown without a
    // field here. The credit card takes the return after the switch.
    switch (which) {
        case LastShown::Account:
            return kTr9figNumerocc;
        case LastShown::DebitCard:
            return kTr9figNumbanco;
        case LastShown::CreditCard:
            break;
    }
    return kTr9figNumcard;
}

// The letter stored beside the number to tell which of the three kinds was shown last. It must
// keep pace with shownField, since setLastShown writes both.
QString shownKind(LastShown which) {
    switch (which) {
        case LastShown::Account:
            return QStringLiteral("C");
        case LastShown::DebitCard:
            return QStringLiteral("B");
        case LastShown::CreditCard:
            break;
    }
    return QStringLiteral("D");
}

// The settings are the first row of the table; null when the table is empty, which callers must
// test before use.
std::unique_ptr<Dynaset> settingsRow(const Db& tr9fig) {
    auto rs = Dynaset::open(tr9fig, QLatin1String(kTr9figTable));
    if (rs->eof()) return nullptr;
    rs->moveFirst();
    return rs;
}

}  // namespace

// --- Movements -----------------------------------------------------------------------------------

Record addAccountMovement(const Db& t96mov, const AccountMovement& movement) {
    return append(t96mov, kT96movTable, [&movement](Dynaset& rs) { writeMovement(rs, movement); });
}

Record addCardOperation(const Db& cards, const CardOperation& operation) {
    return append(cards, kCardsTable, [&operation](Dynaset& rs) { writeOperation(rs, operation); });
}

Record addCashMovement(const Db& cassa, const CashMovement& movement) {
    return append(cassa, kCassaTable, [&movement](Dynaset& rs) { writeCash(rs, movement); });
}

bool editAccountMovement(const Db& t96mov, Record record, const AccountMovement& movement) {
    return rewrite(t96mov, kT96movTable, record, [&movement](Dynaset& rs) { writeMovement(rs, movement); });
}

bool editCardOperation(const Db& cards, Record record, const CardOperation& operation) {
    return rewrite(cards, kCardsTable, record, [&operation](Dynaset& rs) { writeOperation(rs, operation); });
}

bool editCashMovement(const Db& cassa, Record record, const CashMovement& movement) {
    return rewrite(cassa, kCassaTable, record, [&movement](Dynaset& rs) { writeCash(rs, movement); });
}

bool clearPostedMark(const Db& t96mov, Record record) {
    // Sets this one field to no value and leaves the rest of the movement alone.
    return rewrite(t96mov, kT96movTable, record, [](Dynaset& rs) { rs.setValue(kSaldacc, QVariant()); });
}

// One method for the three movement tables. The connection, the table name and the record number
// must belong together, since a number from another table names a different row.
bool deleteMovement(const Db& db, const char* table, Record record) {
    const auto rs = recordAt(db, table, record);
    if (!rs) return false;
    rs->deleteRecord();
    return true;
}

// --- Registries ----------------------------------------------------------------------------------

QStringList accountNumbers(const Db& infocc) { return numbers(infocc, kAccounts, QStringLiteral("conto")); }

std::optional<Found<Account>> findAccount(const Db& infocc, const QString& conto) {
    const auto rs = first(infocc, kAccounts, QStringLiteral("conto"), conto);
    if (!rs) return std::nullopt;
    // The record number goes along with the values because editAccount needs it, while
    // deleteAccount works from the number of the account.
    return Found<Account>{rs->bookmark(), account(*rs)};
}

std::optional<Record> addAccount(const Db& infocc, const Db& tr9fig, const Account& account) {
    Operation operation;
    // Looked up inside the write's transaction, which keeps the table locked to its end: two saves
    // of one number never both add it, and a look-up that fails writes nothing.
    if (first(infocc, kAccounts, QStringLiteral("conto"), account.conto)) return std::nullopt;
    const Record record = append(infocc, kInfoccTable, [&account](Dynaset& rs) {
        // Set here because writeAccount leaves the number out.
        rs.setValue(QStringLiteral("conto"), account.conto);
        writeAccount(rs, account);
    });
    // Comes before the commit, so a failure here means the commit is never reached for the new
    // account either.
    setLastShown(tr9fig, LastShown::Account, account.conto);
    operation.commit();
    return record;
}

bool editAccount(const Db& infocc, const Db& tr9fig, Record record, const Account& account) {
    Operation operation;
    QString conto;
    const bool found = rewrite(infocc, kInfoccTable, record, [&account, &conto](Dynaset& rs) {
        // The stored number is taken from the row itself. account.conto is ignored on an edit, so
        // a caller cannot rename an account this way, and the settings row gets the number really
        // kept.
        conto = rs.value(QStringLiteral("conto")).toString();
        writeAccount(rs, account);
    });
    if (!found) return false;
    setLastShown(tr9fig, LastShown::Account, conto);
    operation.commit();
    return true;
}

// Removes only the registry row; the account's movements stay in t96mov. accountMovementCount lets
// a caller find out beforehand whether there are any.
bool deleteAccount(const Db& infocc, const Db& tr9fig, const QString& conto) {
    Operation operation;
    const auto rs = first(infocc, kAccounts, QStringLiteral("conto"), conto);
    if (!rs) return false;
    rs->deleteRecord();
    // Blanks the remembered account whichever one it was, even if it was not the one deleted, and
    // marks accounts as the kind last shown.
    setLastShown(tr9fig, LastShown::Account, QString());
    operation.commit();
    return true;
}

int accountMovementCount(const Db& t96mov, const QString& conto) {
    return Dynaset::open(t96mov, QStringLiteral("select * from t96mov where conto = ?"), {conto})
        ->recordCount();
}

QStringList cardNumbers(const Db& registry, CardKind kind) {
    const CardTable t = cardTable(kind);
    return numbers(registry, cardQuery(t), QLatin1String(t.number));
}

std::optional<Found<Card>> findCard(const Db& registry, CardKind kind, const QString& numero) {
    const CardTable t = cardTable(kind);
    const auto rs = first(registry, cardQuery(t), QLatin1String(t.number), numero);
    if (!rs) return std::nullopt;
    // Filled by position as well: first the card number, then the account from numerocc. Both are
    // texts, so a swap would compile.
    return Found<Card>{
        rs->bookmark(),
        {rs->value(QLatin1String(t.number)).toString(), rs->value(QStringLiteral("numerocc")).toString()}};
}

// Unlike addAccount, a number already registered is not refused: its row is rewritten. Returns
// true when a card was added, false when an existing one was changed.
bool saveCard(const Db& registry, const Db& tr9fig, CardKind kind, const Card& card) {
    const CardTable t = cardTable(kind);
    Operation operation;
    // Shared by both branches. Only two fields are set, so on a debit card already registered
    // attiva and note keep their values.
    const auto write = [&card, &t](Dynaset& rs) {
        rs.setValue(QLatin1String(t.number), card.numero);
        rs.setValue(QStringLiteral("numerocc"), card.conto);
    };
    // Searched inside the operation, so that the choice between changing and adding is made under
    // the same transaction as the write.
    const auto found = first(registry, cardQuery(t), QLatin1String(t.number), card.numero);
    if (found) {
        found->edit();
        write(*found);
        found->update();
    } else {
        append(registry, t.table, write);
    }
    setLastShown(tr9fig, t.shown, card.numero);
    operation.commit();
    return !found;
}

// The card's operations are not touched. The remembered number of this kind is blanked, and the
// other kind keeps its own.
bool deleteCard(const Db& registry, const Db& tr9fig, CardKind kind, const QString& numero) {
    const CardTable t = cardTable(kind);
    Operation operation;
    const auto rs = first(registry, cardQuery(t), QLatin1String(t.number), numero);
    if (!rs) return false;
    rs->deleteRecord();
    setLastShown(tr9fig, t.shown, QString());
    operation.commit();
    return true;
}

int cardOperationCount(const Db& cards, const QString& numcard) {
    return Dynaset::open(cards, QStringLiteral("select * from cards where numcard = ?"), {numcard})
        ->recordCount();
}

// --- Settings row --------------------------------------------------------------------------------

QString lastShown(const Db& tr9fig, LastShown which) {
    const auto row = settingsRow(tr9fig);
    // Empty both when there is no settings row and when the field has no value; callers cannot
    // tell the two apart.
    return row ? row->value(shownField(which)).toString() : QString();
}

void setLastShown(const Db& tr9fig, LastShown which, const QString& numero) {
    const auto row = settingsRow(tr9fig);
    // Without a settings row nothing is remembered and no row is created. The caller's save still
    // goes on to its commit.
    if (!row) return;
    row->edit();
    row->setValue(shownField(which), numero);
    // Written on each call, with an empty number too, so the kind follows the latest save or
    // deletion.
    row->setValue(kTr9figCcban, shownKind(which));
    row->update();
}

std::optional<Record> addEarlierMovement(WholeAppender& t96mov, const EarlierMovement& m) {
    // daravere and saldacc are passed as given, without direction() or kPosted, so the caller must
    // supply the codes the table uses.
    return t96mov.append({{"conto", m.conto},
                          {"datareg", m.datareg},
                          {"dataval", m.dataval},
                          {"causale", m.causale},
                          {"importo", m.importo},
                          {"daravere", m.daravere},
                          {"assegni", m.assegni},
                          {"estremi", m.estremi},
                          {"note", m.note},
                          {"saldacc", m.saldacc}});
}

std::optional<Record> addEarlierAccount(WholeAppender& infocc, const EarlierAccount& a) {
    // No search for the number comes first, unlike addAccount: a caller that must not store an
    // account twice has to check for itself.
    return infocc.append({{"conto", a.conto},
                          {"titolare", a.titolare},
                          {"istituto", a.istituto},
                          {"firme", a.firme},
                          {"agenzia", a.agenzia},
                          {"note", a.note},
                          {"abi", a.abi},
                          {"cab", a.cab}});
}

std::optional<Record> addEarlierDebitCard(WholeAppender& infoban, const EarlierDebitCard& c) {
    // Writes attiva and note as well, which saveCard does not set.
    return infoban.append(
        {{"numbanco", c.numbanco}, {"numerocc", c.numerocc}, {"attiva", c.attiva}, {"note", c.note}});
}

std::optional<Record> addEarlierReason(WholeAppender& caucc, const QVariant& causale, const QVariant& tipoc) {
    return caucc.append({{"causale", causale}, {"tipoc", tipoc}});
}

std::optional<Record> addEarlierRateCondition(WholeAppender& open1, const EarlierRateCondition& c) {
    // The condition is tied to its account by the conto text alone; nothing here looks the account
    // up.
    return open1.append({{"conto", c.conto},
                         {"tipo", c.tipo},
                         {"data", c.data},
                         {"massimo", c.massimo},
                         {"tasso", c.tasso},
                         {"riten", c.riten}});
}

std::optional<Record> addEarlierValueDayCondition(WholeAppender& open2, const EarlierValueDayCondition& c) {
    return open2.append({{"conto", c.conto},
                         {"tipo", c.tipo},
                         {"data", c.data},
                         {"causale", c.causale},
                         {"giorni", c.giorni}});
}

}  // namespace vestaro::data
