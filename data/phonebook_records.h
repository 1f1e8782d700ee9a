#pragma once

// Record access for the phone and address book (rubrica): the rules every writer keeps, whichever
// part writes (the phone book's card and notes, the history merge, the capture of earlier editions),
// and the four queries its readers open. A contact is known by its name: no index enforces it, so a
// writer looks the name up first (as the engine compares texts, ignoring case) and changes the first
// record found. Names and prefixes reach the queries only as bound parameters, so a name with an
// apostrophe is stored, found and deleted like any other.

#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

#include "data/record_at.h"
#include "platform/dbase/connection.h"
#include "platform/dbase/dynaset.h"

namespace vestaro::data {

using Db = std::shared_ptr<dbase::Connection>;
using Contact = dbase::Dynaset::Bookmark;  // a contact's record number

// --- Names ---------------------------------------------------------------------------------------

// The card's form of a name: each character upper-cased on its own, so that the name keeps its length
// ("ß" stays one character).
QString cardName(const QString& name);
// The initial a contact is listed under: the first character upper-cased; a blank for an empty name.
QString contactInitial(const QString& name);

// Why a name may not be saved or deleted from the card.
enum class NameFault {
    None,
    EmptyOrBlank,  // empty, or its first character is a blank
    NotALetter,    // its first character, upper-cased, is not one of "A" to "Z"
};
// The card's save and delete: the name must begin with a letter "A" to "Z" (either case).
NameFault cardNameFault(const QString& name);
// The note save: the name must only be neither empty nor blank-led (a digit first is accepted).
NameFault noteNameFault(const QString& name);

// --- Category codes ------------------------------------------------------------------------------

// A phone's category field (wtax1, wtax2, htax1, htax2) holds the two leading characters of the item
// chosen in the category list: a tabCAT code left-justified and filled with a blank ("5 "), or "Ne"
// for the item "Nessuna". The engine drops trailing blanks when it reads, so "5 " reads back as "5";
// a field without a value reads as empty; both mean what "Ne" means when no category has the code.
inline const QString kNoCategory = QStringLiteral("Ne");

// --- Records -------------------------------------------------------------------------------------

// The card's two blocks: the work block (fields beginning with w) and the home block (h).
enum class Block { Work, Home };

// One block of a contact; a field without a value reads as empty text.
struct ContactBlock {
    QString address;    // ind: may hold line breaks
    QString city;       // citta
    QString province;   // prov
    QString country;    // country
    QString postcode;   // cap
    QString phone1;     // phone1
    QString category1;  // tax1: the category code of phone1
    QString phone2;     // phone2
    QString category2;  // tax2
    QString fax;        // fax

    bool operator==(const ContactBlock&) const = default;
};

// A contact as its readers see it; a field without a value reads as empty text.
struct ContactCard {
    QString titolo;
    QString nome;
    ContactBlock work;
    ContactBlock home;
    QString note;

    bool operator==(const ContactCard&) const = default;
};

// The current record of a dynaset over rubrica (one of the queries below). Throws dbase::DbError
// without a current record.
ContactCard readContact(const dbase::Dynaset& rs);
ContactBlock readBlock(const dbase::Dynaset& rs, Block block);

// --- The four queries ----------------------------------------------------------------------------

// Every contact in name order: "select * from rubrica order by nome".
std::unique_ptr<dbase::Dynaset> allContacts(const Db& rubrica);
// The contacts whose name begins with the initial (one character, bound), in name order.
std::unique_ptr<dbase::Dynaset> contactsOfInitial(const Db& rubrica, const QString& initial);
// The contacts whose name begins with the prefix (bound), in name order; an empty prefix gives every
// contact with a name.
std::unique_ptr<dbase::Dynaset> contactsWithPrefix(const Db& rubrica, const QString& prefix);
// The contacts with that name (bound), ignoring case and trailing blanks (the table keeps none), in
// record order: the first is the one every writer changes.
std::unique_ptr<dbase::Dynaset> contactsNamed(const Db& rubrica, const QString& name);

// Each of these throws dbase::DbError when the table cannot be read; a failed write is an error too,
// and leaves the record as it was.

// The first contact with that name, ignoring case; none when no record has it.
std::optional<Contact> findContact(const Db& rubrica, const QString& name);

// The card save: the first contact with the card's name (upper-cased as cardName) is changed, or a
// new one added, with titolo, nome upper-cased and the ten fields of the block; the other block and
// the notes keep what they hold (a new record leaves them without value). The caller checks the name
// first (cardNameFault). Returns the record written.
Contact saveCard(const Db& rubrica, const QString& titolo, const QString& nome, Block block,
                 const ContactBlock& values);
// The note save: the first contact with the name as typed is changed, or a new one added, with
// titolo, nome upper-cased and note (an empty note too); no block field is written. The caller checks
// the name first (noteNameFault). Returns the record written.
Contact saveNote(const Db& rubrica, const QString& titolo, const QString& nome, const QString& note);

// Adds a contact without looking its name up, the names as given.
Contact addContact(const Db& rubrica, const ContactCard& card);

// A contact of an earlier edition: its names, its work address and its work phone and fax, the values
// as they come (text cut to its field). Added through rubrica's appender
// (WholeAppender), without looking its name up; none, writing nothing, when a field cannot hold its
// value (text Windows-1252 cannot hold). The home block and the notes stay without value.
struct EarlierContact {
    QVariant titolo;
    QVariant nome;
    QVariant wind;
    QVariant wcitta;
    QVariant wcap;
    QVariant wphone1;
    QVariant wfax;
};
std::optional<Contact> addEarlierContact(WholeAppender& rubrica, const EarlierContact& contact);
// Rewrites every field of the contact with that record number but codice. False, writing nothing,
// when it is no longer there.
bool editContact(const Db& rubrica, Contact record, const ContactCard& card);

// Deletes the contact with that record number. False when it is no longer there.
bool deleteContact(const Db& rubrica, Contact record);
// Deletes the first contact with that name, ignoring case. False when none has it.
bool deleteContact(const Db& rubrica, const QString& name);

}  // namespace vestaro::data
