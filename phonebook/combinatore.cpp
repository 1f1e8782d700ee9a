/*
 * Runs a modem on a serial link as a small state machine: a start resets the modem and waits for
 * "OK", a dial sends the number and waits again, and an interrupt or a hang-up ends whichever wait
 * is running. in_corso_ says what the running wait is for, so that one answer handler can tell the
 * reset's "OK" from the dial's. Results leave through signals, and the free functions check and
 * build the command, word the messages and list what each operation switches.
 */
#include "phonebook/combinatore.h"

#include "app/settings.h"
#include "platform/runtime/basic.h"
#include "platform/serial/porte_seriali.h"
#include "platform/serial/reply_wait.h"

namespace vestaro {

namespace {

const QByteArray kOk = QByteArrayLiteral("OK");
const QByteArray kReset = QByteArrayLiteral("ATZ\r");
const QByteArray kRiaggancio = QByteArrayLiteral("ATH0\r");

// The card's tabs without phone numbers.
constexpr int kSchedaAppunti = 2;
constexpr int kSchedaAnteprima = 3;

}  // namespace

// The result is a copy: a later change in the shared state reaches the dialler only when the
// settings are taken again.
ImpostazioniModem impostazioni_modem(const SharedState& s) {
    ImpostazioniModem m;
    m.collegato = s.modem_collegato != 0;
    m.porta = s.porta_com;
    m.velocita = s.comm_speed;
    m.parita = s.comm_parita;
    m.dati = s.comm_dati;
    m.stop = s.comm_stop;
    m.flusso = s.comm_flusso;
    m.prefisso = s.comm_at;
    m.modo = s.comm_chiamata;
    return m;
}

QString testo_impostazioni(const ImpostazioniModem& m) {
    return basic::Str(m.velocita) + QLatin1Char(',') + m.parita + QLatin1Char(',') + basic::Str(m.dati) +
           QLatin1Char(',') + basic::Str(m.stop);
}

bool numero_componibile(const QString& numero) {
    static const QString ammessi = QStringLiteral(" -/.()+*#,");
    if (numero.isEmpty()) return false;
    // Digits are compared by range because QChar::isDigit also accepts those of other scripts,
    // which toLatin1 could not carry to the modem.
    for (const QChar c : numero)
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && !ammessi.contains(c)) return false;
    return true;
}

bool comando_valido(const ImpostazioniModem& m) {
    if (m.prefisso.isEmpty()) return false;
    // A carriage return inside the prefix would end the command before the number. Staying within
    // 0x20 to 0x7E also means toLatin1 loses nothing.
    for (const QChar c : m.prefisso)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E) return false;
    return m.modo.compare(QLatin1String("DT"), Qt::CaseInsensitive) == 0 ||
           m.modo.compare(QLatin1String("DP"), Qt::CaseInsensitive) == 0;
}

QByteArray comando_chiamata(const ImpostazioniModem& m, const QString& numero) {
    // In the Hayes command set the closing ";" returns the modem to command state after dialling,
    // which is why a voice call is answered with "OK" and not with a carrier result.
    return (m.prefisso + m.modo + numero + QStringLiteral(";\r")).toLatin1();
}

QString numero_diretto(const QString& numero) {
    // Only the first dash splits: "06-12-34" gives "12-34". A number ending in its only dash gives
    // an empty text, which componi refuses as missing.
    const qsizetype trattino = numero.indexOf(QLatin1Char('-'));
    return trattino < 0 ? numero : numero.mid(trattino + 1);
}

Avviso avviso_modem(EsitoModem esito, int porta) {
    const QString manca = QStringLiteral(" Numero Telefonico mancante");
    // There is no default case, so a compiler that warns about unhandled enumerators will point at
    // an outcome added without a message.
    switch (esito) {
        case EsitoModem::Pronto:
        case EsitoModem::Risposta:
        case EsitoModem::Suggerimento:
        case EsitoModem::Niente:
            break;
        case EsitoModem::ModemNonConnesso:
            return {QStringLiteral("soundba"),
                    msg::Critical,
                    {QStringLiteral("Modem non connesso")},
                    QStringLiteral("Procedura annullata")};
        case EsitoModem::SchedaSenzaNumeri:
            return {QStringLiteral("RingOut"),
                    msg::Exclamation,
                    {QStringLiteral("Scegliere l'opzione Lavoro o Casa e selezionare un numero telefonico")},
                    manca};
        case EsitoModem::NumeroMancante:
            return {QStringLiteral("MsgInfo"),
                    msg::Information,
                    {QStringLiteral("Selezionare o digitare un numero telefonico")},
                    manca};
        case EsitoModem::NumeroNonComponibile:
            return {QStringLiteral("MsgInfo"),
                    msg::Exclamation,
                    {QStringLiteral("Il numero contiene caratteri non componibili.")},
                    QStringLiteral(" Numero Telefonico non componibile")};
        case EsitoModem::ComandoNonValido:
            return {
                QStringLiteral("soundba"),
                msg::Critical,
                {QString::fromUtf8("Il prefisso dei comandi o il modo di chiamata del modem non è valido."),
                 QStringLiteral("Correggerlo nei Parametri di Configurazione.")},
                QStringLiteral("Procedura annullata")};
        case EsitoModem::PortaNonDisponibile:
            // The only message that uses porta: with 2 the title begins "COM 2 : non disponibile."
            return {QStringLiteral("soundba"),
                    msg::Critical,
                    {QStringLiteral("Modem non collegato o porta Comm errata.")},
                    QStringLiteral("COM %1 : non disponibile. ").arg(porta)};
        case EsitoModem::ModemNonRisponde:
            return {QStringLiteral("soundba"),
                    msg::Critical,
                    {QStringLiteral("Modem non risponde.")},
                    QStringLiteral("MODEM non disponibile. ")};
        case EsitoModem::AnagraficaVuota:
            return {QStringLiteral("MsgInfo"),
                    msg::Information,
                    {QStringLiteral("Compilare la scheda anagrafica e riprovare.")},
                    QStringLiteral(" Anagrafica vuota o incompleta ")};
    }
    return {};
}

// --- Combinatore ---------------------------------------------------------------------------------------

Combinatore::Combinatore(QObject* parent)
    : QObject(parent), link_(serial::newSerialLink()), attesa_(std::make_unique<serial::ReplyWait>(*link_)) {
    // The wait works on *link_, so link_ must stay declared before attesa_: members are built in
    // that order and destroyed in reverse.
    connect(attesa_.get(), &serial::ReplyWait::answered, this, &Combinatore::risposta);
    connect(attesa_.get(), &serial::ReplyWait::timedOut, this, &Combinatore::scaduta);
}

Combinatore::~Combinatore() {
    // No signal reaches a window being destroyed.
    blockSignals(true);
    riaggancia();
}

bool Combinatore::in_attesa() const { return in_corso_ != Attesa::Nessuna && attesa_->waiting(); }

void Combinatore::imposta_prompt(const PromptChiamata& prompt) {
    // An unchanged prompt emits nothing, so callers can set it without first checking what is
    // shown.
    if (prompt == prompt_) return;
    prompt_ = prompt;
    emit promptCambiato();
}

// Returns void so that avvia, componi and dial_number can report a refusal and leave in one return
// statement.
void Combinatore::rifiuta(EsitoModem e) { emit esito(e); }

void Combinatore::ConfigScrn() {
    // The wait is stopped and in_corso_ cleared before the link closes; an answer arriving after
    // that finds Nessuna and does nothing.
    attesa_->stop();
    in_corso_ = Attesa::Nessuna;
    link_->close();
    impostazioni_ = impostazioni_modem();
    dispositivo_ = serial::dispositivo_com(impostazioni_.porta, cartella_windows()).dispositivo;
}

// Fails on an empty device name, on settings that linkSettings cannot convert, or when the link
// does not open. Both callers then close the link and report PortaNonDisponibile.
bool Combinatore::apri() {
    if (dispositivo_.isEmpty()) return false;
    const auto settings = serial::linkSettings(testo_impostazioni(impostazioni_), impostazioni_.flusso);
    if (!settings) return false;
    return link_->open(dispositivo_, *settings);
}

// The checks come before any change to the port, so a refusal leaves an open link, a running wait
// and modem_ready_ as they were. They read the settings afresh because impostazioni_ still holds
// those of the last ConfigScrn.
void Combinatore::avvia(const QString& numero, int scheda) {
    if (!impostazioni_modem().collegato) return rifiuta(EsitoModem::ModemNonConnesso);
    // This precedes the tab check: with no number on tab 2, the first start gives the hint and the
    // second gives SchedaSenzaNumeri. The flag is set even when the hint is switched off, so later
    // starts go on to the real refusals.
    if (numero.isEmpty() && !hint_shown_) {
        hint_shown_ = true;
        return rifiuta(hide_call_hint ? EsitoModem::Niente : EsitoModem::Suggerimento);
    }
    if (scheda == kSchedaAppunti || scheda == kSchedaAnteprima) return rifiuta(EsitoModem::SchedaSenzaNumeri);
    if (numero.isEmpty()) return rifiuta(EsitoModem::NumeroMancante);
    if (!numero_componibile(numero)) return rifiuta(EsitoModem::NumeroNonComponibile);
    if (!comando_valido(impostazioni_modem())) return rifiuta(EsitoModem::ComandoNonValido);

    // A start over a ready modem begins again: it is not ready until it answers.
    ConfigScrn();
    modem_ready_ = false;
    imposta_prompt({prompt_.testo, false, false});
    if (!apri()) {
        link_->close();
        return rifiuta(EsitoModem::PortaNonDisponibile);
    }
    // What waits is dropped before the reset, so that a quick "OK" to it is not thrown away.
    link_->discardInput();
    if (!link_->write(kReset)) {
        link_->close();
        return rifiuta(EsitoModem::PortaNonDisponibile);
    }
    // Set before the wait starts, so that however soon "OK" comes, risposta knows it belongs to
    // the reset.
    in_corso_ = Attesa::Reset;
    attesa_->start(kOk, attesaReset_);
}

void Combinatore::componi(const QString& numero) {
    // Unlike avvia, this drops the running wait before checking the number, so even a refused dial
    // ends it.
    dial_interrupted_ = false;
    attesa_->stop();
    in_corso_ = Attesa::Nessuna;
    // Closed (a start that failed since): the settings are taken afresh for the reopening.
    if (!link_->isOpen()) ConfigScrn();
    if (numero.isEmpty()) return rifiuta(EsitoModem::NumeroMancante);
    if (!numero_componibile(numero)) return rifiuta(EsitoModem::NumeroNonComponibile);
    // Checks the stored settings, not fresh ones, because the command is built from them; with the
    // port open they are those it was opened with.
    if (!comando_valido(impostazioni_)) return rifiuta(EsitoModem::ComandoNonValido);
    if (!link_->isOpen() && !apri()) {
        link_->close();
        return rifiuta(EsitoModem::PortaNonDisponibile);
    }
    dial_number(numero);
}

void Combinatore::dial_number(const QString& numero) {
    // An "OK" left over from an earlier command, such as the hang-up sent by interrompi, would
    // otherwise pass for the answer to this dial.
    link_->discardInput();
    if (!link_->write(comando_chiamata(impostazioni_, numero))) {
        link_->close();
        return rifiuta(EsitoModem::PortaNonDisponibile);
    }
    // Only the text changes. Visibility and colour carry over, so a blinking prompt goes on from
    // where it was.
    imposta_prompt({QStringLiteral("Chiamata in corso ..."), prompt_.visibile, prompt_.rosso});
    in_corso_ = Attesa::Chiamata;
    // Zero means no time limit: the wait lasts until "OK" or until another operation stops it.
    attesa_->start(kOk, std::chrono::milliseconds(0));
}

void Combinatore::risposta() {
    // Copied and cleared before any signal, because a receiver of esito may start a new operation,
    // and clearing afterwards would erase the wait it had set.
    const Attesa finita = in_corso_;
    in_corso_ = Attesa::Nessuna;
    switch (finita) {
        case Attesa::Nessuna:
            break;
        case Attesa::Reset:
            modem_ready_ = true;
            imposta_prompt({QStringLiteral("Componi ..."), true, false});
            emit esito(EsitoModem::Pronto);
            break;
        case Attesa::Chiamata:
            emit esito(EsitoModem::Risposta);
            break;
    }
}

void Combinatore::scaduta() {
    // Only the reset has a limit, so a timeout found in any other state is ignored.
    if (in_corso_ != Attesa::Reset) return;
    in_corso_ = Attesa::Nessuna;
    // With the port closed, the next componi takes the settings again and reopens it.
    link_->close();
    modem_ready_ = false;
    emit esito(EsitoModem::ModemNonRisponde);
}

void Combinatore::interrompi() {
    attesa_->stop();
    in_corso_ = Attesa::Nessuna;
    // Hiding the prompt is not enough by itself: modem_ready_ is cleared too, or the next
    // lampeggia would show it again.
    imposta_prompt({prompt_.testo, false, false});
    modem_ready_ = false;
    if (link_->isOpen()) {
        // No wait is started for the modem's reply to the hang-up. dial_interrupted_ then stays
        // set until the next componi.
        link_->write(kRiaggancio);
        dial_interrupted_ = true;
    }
}

void Combinatore::riaggancia() {
    attesa_->stop();
    in_corso_ = Attesa::Nessuna;
    modem_ready_ = false;
    imposta_prompt({prompt_.testo, false, false});
    if (!link_->isOpen()) return;
    // Saved because the pulse below leaves DTR off; it is put back after the close, so that the
    // pulse does not become the link's lasting setting.
    const bool dtr = link_->dtr();
    // Best effort: a line that cannot be driven is no reason not to send the hang-up.
    link_->setDtr(true);
    // Dropping DTR makes many modems hang up by themselves; the command that follows serves those
    // that ignore the line.
    link_->setDtr(false);
    link_->write(kRiaggancio);
    link_->close();
    link_->setDtr(dtr);
}

void Combinatore::lampeggia() {
    if (!modem_ready_) return;
    // After a reset the prompt is shown and not red: the first tick hides it and sets red, the
    // second shows it in red.
    imposta_prompt({prompt_.testo, !prompt_.visibile, true});
}

// --- Toolbar keys and menu items ---------------------------------------------------------------------

Abilitazioni abilitazioni(OperazioneTelefono operazione) {
    using L = QStringList;
    // The lists are changes, not whole states, so the order of operations matters: what Apertura
    // switches off, "Componi" among them, stays off until a later operation names it.
    switch (operazione) {
        case OperazioneTelefono::Apertura:
            return {L{"MCallAut", "MCall"},
                    L{"avvio", "Diretto", "Componi", "termina", "esctel", "contascatti", "stop", "MNDir",
                      "MDial", "MEndCom", "MEscTel", "MScatti", "MStop"}};
        case OperazioneTelefono::ApreRubrica:
            return {L{"avvio", "MCall"}, L{}};
        case OperazioneTelefono::AvvioRiuscito:
            return {L{"MCallAut", "MNDir", "MDial", "MEndCom", "Diretto", "Componi", "esctel", "contascatti"},
                    L{"avvio", "MCall"}};
        // A dial switches off the commands that would start another and switches on "termina" to
        // end it.
        case OperazioneTelefono::Componi:
            return {L{"termina", "contascatti", "esctel"}, L{"Diretto", "Componi", "MNDir", "MDial"}};
        case OperazioneTelefono::Interrompi:
            return {L{"Diretto", "Componi"}, L{"termina", "MCallAut"}};
        case OperazioneTelefono::Disconnetti:
            return {L{"avvio", "MCall"},
                    L{"termina", "MCallAut", "esctel", "Diretto", "Componi", "stop", "contascatti"}};
        case OperazioneTelefono::NumeroScelto:
            return {L{"contascatti"}, L{}};
        // The start and the end of a count are mirror images, each leaving just one of "stop" and
        // "contascatti" enabled.
        case OperazioneTelefono::AvvioConteggio:
            return {L{"stop"}, L{"contascatti"}};
        case OperazioneTelefono::FineConteggio:
            return {L{"contascatti"}, L{"stop"}};
    }
    return {};
}

}  // namespace vestaro
