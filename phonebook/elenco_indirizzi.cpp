/*
 * Lays out address book contacts as fixed-column text for a preview and for a printed copy.
 * leggi_rubrica turns a query result into cards, and righe_contatto turns each card into five
 * lines at the width of the chosen medium. pagine_rubrica gathers those lines into one text per
 * page, while passi_stampa_rubrica wraps them in print steps with fonts, headings and page ends.
 * Both start a new section when the initial changes from one contact to the next, so the contacts
 * must arrive in name order.
 */
#include "phonebook/elenco_indirizzi.h"

#include "app/righe_report.h"

namespace vestaro {

namespace {

using data::ContactBlock;
using data::ContactCard;

const PrintFont kTitoli{QStringLiteral("Times New Roman"), 12, true};
// Columns line up because Courier gives each character the same width; a proportional font here
// would break the alignment of headings and body lines.
const PrintFont kColonne{QStringLiteral("Courier"), 12, true};
const PrintFont kCorpo{QStringLiteral("Courier"), 12, false};

// Blanks before the printed lines.
constexpr int kRientroTitolo = 40;
constexpr int kRientroLettera = 14;
constexpr int kRientroColonne = 6;
constexpr int kRientroNome = 14;
constexpr int kRientroCorpo = 7;

// What an address keeps of its first characters on the list.
constexpr int kIndirizzo = 26;

// A multi-line address on one line: each line break a blank.
QString su_una_riga(QString testo) {
    // The pair must go first: replacing the single characters first would turn one CR LF into two
    // blanks and use up an extra column of the address.
    testo.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    testo.replace(QLatin1Char('\r'), QLatin1Char(' '));
    testo.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return testo;
}

// Both labels passed in are 9 characters long, so with the 26 kept from the address they fill
// columns 1 to 35 exactly. Without an address the label is left out too, but postcode, city and
// province are still placed.
QString riga_indirizzo(const QString& etichetta, const ContactBlock& blocco, int larghezza) {
    RigaReport riga(larghezza);
    if (!blocco.address.isEmpty())
        riga.a_sinistra(1, 35, etichetta + su_una_riga(blocco.address).left(kIndirizzo));
    riga.a_sinistra(39, 43, blocco.postcode)
        .a_sinistra(45, 60, blocco.city)
        .a_sinistra(63, 64, blocco.province);
    return riga;
}

QString riga_telefoni(const ContactBlock& blocco, int larghezza) {
    return RigaReport(larghezza)
        .a_sinistra(10, 27, blocco.phone1)
        .a_sinistra(29, 46, blocco.phone2)
        .a_sinistra(48, 65, blocco.fax);
}

// The padding is applied before the indent, so the result is the indent plus at least 80
// characters: 86 for a column heading indented by 6. Longer text is not cut.
QString rientrata(int rientro, const QString& testo) {
    return QString(rientro, QLatin1Char(' ')) + testo.leftJustified(kRigaStampaRubrica, QLatin1Char(' '));
}

}  // namespace

QStringList righe_contatto(const ContactCard& c, SupportoRubrica supporto) {
    const bool carta = supporto == SupportoRubrica::Stampa;
    const int larghezza = carta ? kRigaStampaRubrica : kRigaAnteprima;
    RigaReport prima(larghezza);
    prima.a_sinistra(1, 8, c.titolo);
    int nome = 10;
    // On paper the name starts at 16 after a title such as "Dott.", and at 19 when the title is
    // empty or starts with a blank. The emptiness test must come first, because at(0) needs a
    // character to read.
    if (carta) nome = !c.titolo.isEmpty() && c.titolo.at(0) != QLatin1Char(' ') ? 16 : 19;
    prima.a_sinistra(nome, nome + 34, c.nome);
    return {prima, riga_indirizzo(QStringLiteral("Lavoro : "), c.work, larghezza),
            riga_telefoni(c.work, larghezza), riga_indirizzo(QStringLiteral("Casa :   "), c.home, larghezza),
            riga_telefoni(c.home, larghezza)};
}

QString iniziale_rubrica(const ContactCard& contatto) { return data::contactInitial(contatto.nome); }

std::vector<PaginaRubrica> pagine_rubrica(const std::vector<ContactCard>& contatti) {
    std::vector<PaginaRubrica> pagine;
    for (const ContactCard& c : contatti) {
        const QString iniziale = iniziale_rubrica(c);
        // Compares with the last page alone, so initials A, B, A would give three pages, the first
        // and last both for A. The empty() test guards back(), which needs at least one page.
        if (pagine.empty() || pagine.back().iniziale != iniziale) pagine.push_back({iniziale, {}});
        for (const QString& riga : righe_contatto(c, SupportoRubrica::Anteprima))
            pagine.back().testo += riga + kCrLf;
    }
    return pagine;
}

QString didascalia_lettera(const QString& iniziale) { return QStringLiteral("Lettera : ") + iniziale; }

Avviso avviso_rubrica_vuota() {
    return {QStringLiteral("MsgInfo"),
            msg::Critical,
            {QStringLiteral("Non esistono nominativi con l'iniziale indicata")},
            QStringLiteral(" Stampa Rubrica ")};
}

std::vector<PassoStampa> passi_stampa_rubrica(const std::vector<ContactCard>& contatti) {
    using Tipo = PassoStampa::Tipo;
    // Built once and used in two ways: printed as a line under each section's letter, and attached
    // to each line step as the text to repeat after a page break.
    QStringList colonne;
    for (const QString& riga : kColonneStampaRubrica) colonne << rientrata(kRientroColonne, riga);
    const QString intestazione = colonne.join(kCrLf) + kCrLf;

    std::vector<PassoStampa> passi;
    const auto riga = [&](const QString& testo, const PrintFont& carattere, bool ultima = false) {
        passi.push_back({Tipo::Riga, testo, carattere, intestazione, ultima});
    };
    riga(rientrata(kRientroTitolo, QStringLiteral("ELENCO INDIRIZZI DELLA RUBRICA")) + kCrLf, kTitoli);
    // The flag is needed besides the text: sezione starts empty, so a first contact whose initial
    // is empty would otherwise match it and get no section heading.
    QString sezione;
    bool prima = true;
    for (const ContactCard& c : contatti) {
        const QString iniziale = iniziale_rubrica(c);
        if (prima || iniziale != sezione) {
            // Ends the previous section's page before the new letter is printed; skipped for the
            // first section, which follows the title on the same page.
            if (!prima) passi.push_back({Tipo::ChiudiPagina, QString(), kCorpo, QString(), false});
            riga(rientrata(kRientroLettera, QStringLiteral("LETTERA : ") + iniziale) + kCrLf, kTitoli);
            riga(intestazione, kColonne);
            sezione = iniziale;
            prima = false;
        }
        const QStringList righe = righe_contatto(c, SupportoRubrica::Stampa);
        riga(QString(kRientroNome, QLatin1Char(' ')) + righe[0], kTitoli);
        for (qsizetype i = 1; i < righe.size(); ++i)
            riga(QString(kRientroCorpo, QLatin1Char(' ')) + righe[i], kCorpo);
    }
    // Added outside the loop so that the closing step exists even without contacts: an empty list
    // gives the title and this step.
    riga(QString(), kCorpo, true);
    return passi;
}

std::vector<ContactCard> leggi_rubrica(dbase::Dynaset& rs, const std::function<void()>& tra_contatti) {
    std::vector<ContactCard> contatti;
    // Both ends at once means a result without rows, which is answered before moveFirst is asked
    // for a row that does not exist.
    if (rs.eof() && rs.bof()) return contatti;
    // Rewinds first, so the position the caller left the result at does not matter; afterwards it
    // stands past the last row.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        if (tra_contatti) tra_contatti();
        contatti.push_back(data::readContact(rs));
    }
    return contatti;
}

std::unique_ptr<dbase::Dynaset> contatti_anteprima(const data::Db& rubrica, bool tutta,
                                                   const QString& lettera) {
    return tutta ? data::allContacts(rubrica) : data::contactsOfInitial(rubrica, lettera);
}

// Prints what the preview would show while the preview is visible, and the whole book otherwise:
// with the preview hidden, tutta false and letter "B", the letter is ignored.
std::unique_ptr<dbase::Dynaset> contatti_stampa(const data::Db& rubrica, bool anteprima_visibile, bool tutta,
                                                const QString& lettera) {
    return contatti_anteprima(rubrica, !anteprima_visibile || tutta, lettera);
}

}  // namespace vestaro
