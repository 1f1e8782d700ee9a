/*
 * Reads and writes the contacts of the rubrica table through dynasets. A save by name runs
 * contactsNamed, edits the first record found or begins a new one, fills the buffer and passes it
 * to write, which stores it and returns the record number. Changes by record number go through
 * recordAt instead. Reading and writing the two address blocks share one list of field names and
 * one matching list of members, which must keep the same order.
 */
#include "data/phonebook_records.h"

#include <array>

#include "data/phonebook_tables.h"
#include "data/record_at.h"

namespace vestaro::data {

using dbase::Dynaset;

namespace {

const QString kTitolo = QStringLiteral("titolo");
const QString kNome = QStringLiteral("nome");
const QString kNote = QStringLiteral("note");

// A block's fields without their w or h, in the order of ContactBlock.
constexpr std::array<const char*, 10> kBlockFields{"ind",    "citta", "prov",   "country", "cap",
                                                   "phone1", "tax1",  "phone2", "tax2",    "fax"};

// Puts the block's letter before the shared name: "ind" gives "wind" for Work and "hind" for Home.
QString blockField(Block block, const char* field) {
    return QLatin1Char(block == Block::Work ? 'w' : 'h') + QLatin1String(field);
}

// Entry i here must belong to entry i of kBlockFields, or values are read from and written to the
// wrong columns. The pointers lead into b and are good only while b lives.
std::array<QString*, 10> members(ContactBlock& b) {
    return {&b.address, &b.city,      &b.province, &b.country,   &b.postcode,
            &b.phone1,  &b.category1, &b.phone2,   &b.category2, &b.fax};
}

QString text(const Dynaset& rs, const QString& field) { return rs.value(field).toString(); }

void writeBlock(Dynaset& rs, Block block, const ContactBlock& values) {
    // members needs a block it can point into for writing, so the const values are copied first.
    ContactBlock copy = values;
    const auto fields = members(copy);
    for (size_t i = 0; i < kBlockFields.size(); ++i)
        rs.setValue(blockField(block, kBlockFields[i]), *fields[i]);
}

// Sets every field but codice, so an empty member overwrites what the record held. Needs edit or
// addNew before it and write after it.
void writeCard(Dynaset& rs, const ContactCard& card) {
    rs.setValue(kTitolo, card.titolo);
    rs.setValue(kNome, card.nome);
    writeBlock(rs, Block::Work, card.work);
    writeBlock(rs, Block::Home, card.home);
    rs.setValue(kNote, card.note);
}

// The first contact with the name made current for editing, or a new record begun.
std::unique_ptr<Dynaset> editOrAdd(const Db& rubrica, const QString& name) {
    // At the end right after opening means that no record matched; otherwise the dynaset stands on
    // the first match. Either way the buffer is open on return, and the caller fills it and calls
    // write.
    auto rs = contactsNamed(rubrica, name);
    if (rs->eof())
        rs->addNew();
    else
        rs->edit();
    return rs;
}

// Writes the buffer and returns the record written.
Contact write(Dynaset& rs) {
    try {
        rs.update();
    } catch (...) {
        // Nothing half-written stays in the buffer for a later write.
        rs.cancelUpdate();
        throw;
    }
    // Serves a changed and an added record alike, so the callers need not tell the two cases
    // apart.
    return rs.lastModified();
}

}  // namespace

QString cardName(const QString& name) {
    QString upper = name;
    for (QChar& c : upper) c = c.toUpper();
    return upper;
}

QString contactInitial(const QString& name) {
    return name.isEmpty() ? QStringLiteral(" ") : QString(name.at(0).toUpper());
}

NameFault cardNameFault(const QString& name) {
    // The blank test goes first because it also catches the empty name, for which at(0) below
    // would be out of range.
    if (const NameFault fault = noteNameFault(name); fault != NameFault::None) return fault;
    const QChar first = name.at(0).toUpper();
    // A plain range test, so accented initials fail: "rossi" passes as R, "élan" gives NotALetter.
    return first >= QLatin1Char('A') && first <= QLatin1Char('Z') ? NameFault::None : NameFault::NotALetter;
}

NameFault noteNameFault(const QString& name) {
    // isSpace also counts tabs and other Unicode white space as blank, not just the space
    // character.
    return name.isEmpty() || name.at(0).isSpace() ? NameFault::EmptyOrBlank : NameFault::None;
}

ContactBlock readBlock(const Dynaset& rs, Block block) {
    ContactBlock values;
    const auto fields = members(values);
    for (size_t i = 0; i < kBlockFields.size(); ++i)
        *fields[i] = text(rs, blockField(block, kBlockFields[i]));
    return values;
}

ContactCard readContact(const Dynaset& rs) {
    ContactCard card;
    card.titolo = text(rs, kTitolo);
    card.nome = text(rs, kNome);
    card.work = readBlock(rs, Block::Work);
    card.home = readBlock(rs, Block::Home);
    card.note = text(rs, kNote);
    return card;
}

std::unique_ptr<Dynaset> allContacts(const Db& rubrica) {
    return Dynaset::open(rubrica, QStringLiteral("select * from rubrica order by nome"));
}

std::unique_ptr<Dynaset> contactsOfInitial(const Db& rubrica, const QString& initial) {
    // An empty initial stays empty here and so gives the pattern "*".
    return contactsWithPrefix(rubrica, initial.left(1));
}

std::unique_ptr<Dynaset> contactsWithPrefix(const Db& rubrica, const QString& prefix) {
    // A like pattern compares as the engine compares texts (a function's result would compare byte
    // for byte); the pattern's own characters in the prefix stand for themselves.
    QString pattern;
    // Each special character is put in brackets of its own: the prefix "A#1" becomes the pattern
    // "A[#]1*".
    for (const QChar c : prefix) {
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('#') || c == QLatin1Char('['))
            pattern += QLatin1Char('[') + c + QLatin1Char(']');
        else
            pattern += c;
    }
    pattern += QLatin1Char('*');
    return Dynaset::open(rubrica, QStringLiteral("select * from rubrica where nome like ? order by nome"),
                         {pattern});
}

// Only trailing spaces are dropped: " ROSSI" keeps its leading one, and a name made of spaces
// alone is looked up as empty text.
std::unique_ptr<Dynaset> contactsNamed(const Db& rubrica, const QString& name) {
    // The table keeps no trailing blanks: "ROSSI " is the contact stored as "ROSSI".
    QString stored = name;
    while (stored.endsWith(QLatin1Char(' '))) stored.chop(1);
    return Dynaset::open(rubrica, QStringLiteral("select * from rubrica where nome = ?"), {stored});
}

std::optional<Contact> findContact(const Db& rubrica, const QString& name) {
    const auto rs = contactsNamed(rubrica, name);
    if (rs->eof()) return std::nullopt;
    return rs->bookmark();
}

Contact saveCard(const Db& rubrica, const QString& titolo, const QString& nome, Block block,
                 const ContactBlock& values) {
    const QString name = cardName(nome);
    const auto rs = editOrAdd(rubrica, name);
    rs->setValue(kTitolo, titolo);
    rs->setValue(kNome, name);
    writeBlock(*rs, block, values);
    return write(*rs);
}

Contact saveNote(const Db& rubrica, const QString& titolo, const QString& nome, const QString& note) {
    // The lookup takes the name as typed and relies on the engine ignoring case: "Rossi" finds the
    // stored "ROSSI". Only the stored form is upper-cased.
    const auto rs = editOrAdd(rubrica, nome);
    rs->setValue(kTitolo, titolo);
    rs->setValue(kNome, cardName(nome));
    rs->setValue(kNote, note);
    return write(*rs);
}

Contact addContact(const Db& rubrica, const ContactCard& card) {
    // Opened on the table itself, as no record is sought; a name already present gets a second
    // record.
    auto rs = Dynaset::open(rubrica, QLatin1String(kRubricaTable));
    rs->addNew();
    writeCard(*rs, card);
    return write(*rs);
}

std::optional<Contact> addEarlierContact(WholeAppender& rubrica, const EarlierContact& c) {
    // Each value is paired with its field's name, so the order of the pairs does not have to
    // follow the table's layout.
    return rubrica.append({{"titolo", c.titolo},
                           {"nome", c.nome},
                           {"wind", c.wind},
                           {"wcitta", c.wcitta},
                           {"wcap", c.wcap},
                           {"wphone1", c.wphone1},
                           {"wfax", c.wfax}});
}

bool editContact(const Db& rubrica, Contact record, const ContactCard& card) {
    const auto rs = recordAt(rubrica, kRubricaTable, record);
    if (!rs) return false;
    rs->edit();
    writeCard(*rs, card);
    // The returned record number is dropped, since the caller already has it.
    write(*rs);
    return true;
}

bool deleteContact(const Db& rubrica, Contact record) {
    const auto rs = recordAt(rubrica, kRubricaTable, record);
    if (!rs) return false;
    rs->deleteRecord();
    return true;
}

bool deleteContact(const Db& rubrica, const QString& name) {
    const auto rs = contactsNamed(rubrica, name);
    if (rs->eof()) return false;
    // Removes just the record the dynaset stands on; a second contact with the same name stays and
    // is the one found next time.
    rs->deleteRecord();
    return true;
}

}  // namespace vestaro::data
