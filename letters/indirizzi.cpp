/*
 * Turns phone book rows into text for a letter: voci_indirizzi lists names with the bookmark of
 * their row, scheda_indirizzo goes back from such an entry to the contact's card, and
 * blocco_indirizzo lays out one of the card's two addresses.
 */
#include "letters/indirizzi.h"

#include "platform/dbase/dynaset.h"

namespace vestaro {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool presente(const QString& campo) { return !campo.trimmed().isEmpty(); }

}  // namespace

std::vector<VoceIndirizzo> voci_indirizzi(const data::Db& rubrica) {
    std::vector<VoceIndirizzo> voci;
    const auto rs = data::allContacts(rubrica);
    for (; !rs->eof(); rs->moveNext()) {
        if (rs->isNull(QStringLiteral("nome"))) continue;
        voci.push_back({rs->value(QStringLiteral("nome")).toString(), rs->bookmark()});
    }
    return voci;
}

std::optional<data::ContactCard> scheda_indirizzo(const data::Db& rubrica, const VoceIndirizzo& voce) {
    const auto rs = data::contactsNamed(rubrica, voce.nome);
    // The name may match several rows, so the bookmark kept in the entry decides which one is
    // read.
    for (; !rs->eof(); rs->moveNext())
        if (rs->bookmark() == voce.record) return data::readContact(*rs);
    return std::nullopt;
}

QString blocco_indirizzo(const data::ContactCard& scheda, data::Block blocco) {
    const data::ContactBlock& b = blocco == data::Block::Work ? scheda.work : scheda.home;
    QString testo;
    if (presente(scheda.titolo)) testo += scheda.titolo;
    // Added without a check, unlike the other fields; the list leaves out rows whose name is null.
    testo += scheda.nome + kCrLf;
    if (presente(b.address)) testo += b.address + kCrLf;
    if (presente(b.postcode)) testo += b.postcode + QLatin1Char(' ');
    if (presente(b.city)) testo += b.city + QLatin1Char(' ');
    // With postcode 10100, city Torino, province TO and country Italia this gives "10100 Torino
    // TO", a line break, then "Italia ".
    if (presente(b.province)) testo += b.province + kCrLf;
    if (presente(b.country)) testo += b.country + QLatin1Char(' ');
    if (presente(b.phone1)) testo += QStringLiteral(" Tel. ") + b.phone1;
    // "&Inserisci" adds the one line break after the block: a block cut short keeps no empty line.
    if (testo.endsWith(kCrLf)) testo.chop(kCrLf.size());
    return testo;
}

}  // namespace vestaro
