#pragma once

// The addresses a letter takes from the phone book: the names listed, each standing for its own
// record, and the address block of a contact's work or home address.

#include <QString>
#include <optional>
#include <vector>

#include "data/phonebook_records.h"

namespace vestaro {

// One name of the list and the record it stands for: two contacts of one name are two entries, each
// giving its own address.
struct VoceIndirizzo {
    QString nome;
    data::Contact record = 0;
    bool operator==(const VoceIndirizzo&) const = default;
};

// Every contact that has a name, in name order. Throws dbase::DbError when the table cannot be read.
std::vector<VoceIndirizzo> voci_indirizzi(const data::Db& rubrica);

// The contact an entry stands for: the rows of its name (bound), taken at the entry's own record;
// none when that record no longer holds the name. Throws dbase::DbError when the table cannot be read.
std::optional<data::ContactCard> scheda_indirizzo(const data::Db& rubrica, const VoceIndirizzo& voce);

// The address block of a contact, lines joined by CR LF: the title run into the name; the address;
// postcode, town and province; country and " Tel. " with the first phone. A field without a value
// (empty or all blanks) is left out with what follows it; the others stand exactly as stored. The
// province ends the town line, so without it the country and the phone stay on that line. The block
// ends with its last field, never with a line break of its own.
QString blocco_indirizzo(const data::ContactCard& scheda, data::Block blocco);

}  // namespace vestaro
