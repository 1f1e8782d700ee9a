#pragma once

// Record access for the money flows' tables: the movements of the accounts (t96mov), of the credit
// cards (cards) and of cash (cassa), and the registries of the accounts (infocc), debit cards
// (infoban) and credit cards (infocard) with the settings row's last choices. Connections are on the
// folder that holds the tables; a writer may pass the same connection for several tables. A record is
// named by its record number (the grid rows and the registries keep it), never by its place in a
// new query.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "data/ledger_records.h"
#include "data/record_at.h"
#include "platform/dbase/dynaset.h"

namespace vestaro::data {

using Record = dbase::Dynaset::Bookmark;

// --- Directions and marks ------------------------------------------------------------------------

// The system writes "A" (money in) and "D" (money out); rows of earlier editions may hold another
// letter or Null. The balances take "A" as money in, any other letter as money out, and skip Null.
inline const QString kDeposit = QStringLiteral("A");
inline const QString kWithdrawal = QStringLiteral("D");
inline bool isDeposit(const QVariant& daravere) { return daravere.toString() == kDeposit; }
inline bool isWithdrawal(const QVariant& daravere) { return daravere.isValid() && !isDeposit(daravere); }

// saldacc "B": the movement was also written into the household ledger.
inline const QString kPosted = QStringLiteral("B");

// The fixed reasons of t96mov rows that no reason table holds.
inline const QString kBancomatReason = QStringLiteral("BANCOMAT");
inline const QString kTransferReason = QStringLiteral("Giroconto");

// --- Movements -----------------------------------------------------------------------------------

// A movement of a current account (t96mov); estremi is kept from earlier editions and never written.
struct AccountMovement {
    QString conto;
    QDate datareg;
    QDate dataval;
    QString causale;
    double importo = 0;   // whole lire
    bool deposit = true;  // daravere "A", else "D"
    QString assegni;      // the reference; empty is valid
    QString note;         // empty is valid
    bool posted = false;  // write saldacc "B"
};

// An operation of a credit card (cards): always an expense.
struct CardOperation {
    QString numcard;
    QDate datareg;
    QString desc;
    double importo = 0;  // whole lire
    double spese = 0;    // fees, 0 when none
    QString rif;         // the receipt number
    bool posted = false;
};

// A cash movement of a cost holder (cassa).
struct CashMovement {
    double tit = 0;
    QDate datareg;
    QString rif;  // the reason
    bool deposit = true;
    double importo = 0;
    bool posted = false;
};

// Appends a movement and returns its record number. saldacc is "B" when posted, else left Null.
// Throws dbase::DbError (an amount too large for its field is refused so, and nothing is written).
Record addAccountMovement(const Db& t96mov, const AccountMovement& movement);
Record addCardOperation(const Db& cards, const CardOperation& operation);
Record addCashMovement(const Db& cassa, const CashMovement& movement);

// Rewrites the movement with that record number; saldacc becomes "B" when posted and is otherwise left
// as it was. False, writing nothing, when the record is no longer there. Throws dbase::DbError.
bool editAccountMovement(const Db& t96mov, Record record, const AccountMovement& movement);
bool editCardOperation(const Db& cards, Record record, const CardOperation& operation);
bool editCashMovement(const Db& cassa, Record record, const CashMovement& movement);

// Empties saldacc of a t96mov row. False when the record is no longer there. Throws dbase::DbError.
bool clearPostedMark(const Db& t96mov, Record record);

// Deletes the record of a movement table (kT96movTable, kCardsTable, kCassaTable). False when it is
// no longer there. Throws dbase::DbError.
bool deleteMovement(const Db& db, const char* table, Record record);

// --- Registries ----------------------------------------------------------------------------------

// A current account (infocc); a Null memo reads as empty text.
struct Account {
    QString conto;
    QString titolare;
    QString istituto;
    QString abi;
    QString cab;
    QString agenzia;
    QString firme;
    QString note;
};

// A registry entry found, with its record.
template <typename T>
struct Found {
    Record record = 0;
    T value;
};

// The account numbers, in number order ("select * from infocc order by conto"), Null ones left out.
QStringList accountNumbers(const Db& infocc);
// The first account, in number order, whose number equals the given one (a bound parameter); none
// when no account has it.
std::optional<Found<Account>> findAccount(const Db& infocc, const QString& conto);
// Adds an account and makes it the settings row's last account shown (numerocc, ccban "C"); one
// transaction. Returns its record number; none, writing nothing, when an account of that number
// (compared as the engine's texts are) is already registered. Throws dbase::DbError, also when the
// look-up fails; nothing is then written.
std::optional<Record> addAccount(const Db& infocc, const Db& tr9fig, const Account& account);
// Rewrites the account with that record number, all but its number, and makes it the last account
// shown; one transaction. False, writing nothing, when the record is no longer there.
bool editAccount(const Db& infocc, const Db& tr9fig, Record record, const Account& account);
// Deletes the first account, in number order, with that number, and empties the settings row's last
// account (ccban "C"); its movements, conditions and cards stay. One transaction. False, writing
// nothing, when no account has the number.
bool deleteAccount(const Db& infocc, const Db& tr9fig, const QString& conto);
// The t96mov rows of an account (the number bound).
int accountMovementCount(const Db& t96mov, const QString& conto);

// A debit card (infoban) or a credit card (infocard): its number and the account it is tied to
// (empty when none).
struct Card {
    QString numero;
    QString conto;
};
enum class CardKind { Debit, Credit };

// The card numbers in number order, Null ones left out.
QStringList cardNumbers(const Db& registry, CardKind kind);
// The first card, in number order, with that number (bound); none when no card has it.
std::optional<Found<Card>> findCard(const Db& registry, CardKind kind, const QString& numero);
// Updates the first card with the card's number, or adds one when none has it, and makes it the
// settings row's last card of its kind (ccban "B" or "D"); one transaction. Returns true when it
// added a card. Throws dbase::DbError; nothing is then written.
bool saveCard(const Db& registry, const Db& tr9fig, CardKind kind, const Card& card);
// Deletes the first card with that number and empties the settings row's last card of its kind;
// one transaction. False, writing nothing, when no card has it.
bool deleteCard(const Db& registry, const Db& tr9fig, CardKind kind, const QString& numero);
// The cards rows of a credit card (the number bound): a card with operations is not deleted.
int cardOperationCount(const Db& cards, const QString& numcard);

// --- The settings row's last choices ---------------------------------------------------------------

// What the registries show last: the account (numerocc), the debit card (numbanco) and the credit
// card (numcard), read and written by position; Null reads as empty.
enum class LastShown { Account, DebitCard, CreditCard };
QString lastShown(const Db& tr9fig, LastShown which);
// Writes the number and the kind of the registry item shown (ccban "C", "B" or "D"); nothing when
// the row is missing. Throws dbase::DbError.
void setLastShown(const Db& tr9fig, LastShown which, const QString& numero);

// --- Records of earlier editions (the capture) ---------------------------------------------------

// As for the journal (ledger_records.h): the values as they come, text cut to its field, a record
// with a value a field cannot hold left out whole (none, nothing written); each writes through the table's
// appender (WholeAppender); dbase::DbError when the write fails. The settings row is never touched.

struct EarlierMovement {
    QVariant conto;
    QVariant datareg;
    QVariant dataval;
    QVariant causale;
    QVariant importo;
    QVariant daravere;
    QVariant assegni;
    QVariant estremi;
    QVariant note;
    QVariant saldacc;  // the posting mark, kept
};
std::optional<Record> addEarlierMovement(WholeAppender& t96mov, const EarlierMovement& movement);

// An account; the caller has looked its number up (findAccount).
struct EarlierAccount {
    QVariant conto;
    QVariant titolare;
    QVariant istituto;
    QVariant firme;
    QVariant agenzia;
    QVariant note;
    QVariant abi;
    QVariant cab;
};
std::optional<Record> addEarlierAccount(WholeAppender& infocc, const EarlierAccount& account);

// A debit card; the caller has looked its number up (findCard).
struct EarlierDebitCard {
    QVariant numbanco;
    QVariant numerocc;
    QVariant attiva;
    QVariant note;
};
std::optional<Record> addEarlierDebitCard(WholeAppender& infoban, const EarlierDebitCard& card);

std::optional<Record> addEarlierReason(WholeAppender& caucc, const QVariant& causale, const QVariant& tipoc);

struct EarlierRateCondition {
    QVariant conto;
    QVariant tipo;
    QVariant data;
    QVariant massimo;
    QVariant tasso;
    QVariant riten;
};
std::optional<Record> addEarlierRateCondition(WholeAppender& open1, const EarlierRateCondition& condition);

struct EarlierValueDayCondition {
    QVariant conto;
    QVariant tipo;
    QVariant data;
    QVariant causale;
    QVariant giorni;
};
std::optional<Record> addEarlierValueDayCondition(WholeAppender& open2,
                                                  const EarlierValueDayCondition& condition);

}  // namespace vestaro::data
