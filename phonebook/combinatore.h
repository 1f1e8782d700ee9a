#pragma once

// The phone book's modem dialling without its window: the port settings from the [Comm] settings,
// the reset, dial and hang-up commands over the serial link, the waits for the modem's "OK", the
// dialling prompt, the messages of every outcome and what each operation switches on the toolbar and
// the menus. The window turns the outcomes into its messages and icons.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>

#include "app/avviso.h"
#include "app/shared_state.h"
#include "platform/serial/serial_link.h"

namespace vestaro {

namespace serial {
class ReplyWait;
}

// The modem's settings as a start reads them.
struct ImpostazioniModem {
    bool collegato = false;  // [Setup] conn: a modem is connected
    int porta = 0;           // [Setup] com: COM 1 to 4
    double velocita = 0;     // [Comm] speed
    QString parita;          // [Comm] parita: "N", "E" or "O"
    int dati = 0;            // [Comm] dati: 7 or 8
    int stop = 0;            // [Comm] stop: 1 or 2
    int flusso = 0;          // [Comm] flusso: handshaking 0 to 3
    QString prefisso;        // [Comm] comAT: the dial command's prefix ("ATX3")
    QString modo;            // [Comm] chiamata: "DT" tone, "DP" pulse
};
ImpostazioniModem impostazioni_modem(const SharedState& s = stato());

// The port's settings text: speed, parity letter, data bits and stop bits joined by commas, each
// number with Str's leading blank (" 9600,N, 8, 1").
QString testo_impostazioni(const ImpostazioniModem& impostazioni);

// Only a dial string reaches the modem: digits, blanks and "-/.()+*#,". Anything else (a ";" that
// would end the command, a letter, a control character) makes the number one not to dial. An empty
// number holds nothing to dial either.
bool numero_componibile(const QString& numero);
// The dial command's parts from the settings are sound: the prefix printable ASCII and not empty, the
// dial mode "DT" or "DP" (either case).
bool comando_valido(const ImpostazioniModem& impostazioni);
// The dial command: prefix, mode, the number as shown (dashes included), ";" and a carriage return:
// "ATX3DT123456;\r". The caller checks the parts first.
QByteArray comando_chiamata(const ImpostazioniModem& impostazioni, const QString& numero);

// "Numero &Diretto": what follows the first "-", or the number unchanged when it holds none.
QString numero_diretto(const QString& numero);

// Set by the start hint's check box: the hint is not offered again until the program ends.
inline bool hide_call_hint = false;

// How a dialling command ended.
enum class EsitoModem {
    Pronto,                // the modem answered "OK" to the reset: ready to dial
    Risposta,              // the modem answered "OK" to the dial command: the user talks on the handset
    Suggerimento,          // no number yet: show the start hint (msgdlg1)
    Niente,                // no number yet and the hint is switched off: nothing to show
    ModemNonConnesso,      // the settings say no modem is connected
    SchedaSenzaNumeri,     // the card shows "Appunti" or "Anteprima"
    NumeroMancante,        // no number chosen (the hint was offered already)
    NumeroNonComponibile,  // the number holds characters that are not a dial string
    ComandoNonValido,      // the prefix or the dial mode of the settings is not sound
    PortaNonDisponibile,   // the port cannot be opened (no device, a device that refuses)
    ModemNonRisponde,      // no "OK" to the reset in time
    AnagraficaVuota,       // a phone icon whose box is empty
};

// The message of an outcome (empty for Pronto, Risposta, Suggerimento and Niente); porta is the COM
// number the title of an unavailable port names.
Avviso avviso_modem(EsitoModem esito, int porta = 0);

// The dialling prompt over the name list's title.
struct PromptChiamata {
    QString testo = QStringLiteral("Componi ...");
    bool visibile = false;
    bool rosso = false;  // light red once it blinks; dark blue otherwise

    bool operator==(const PromptChiamata&) const = default;
};

// The modem of the phone book on its serial link. Every wait follows the link's arrivals and can end:
// the reset's at its limit, the dial's on "OK", an interrupt, a disconnect or the destruction (which
// hangs up). Outcomes come through esito(), synchronously for a refusal, later for an answer.
class Combinatore : public QObject {
    Q_OBJECT
public:
    // How long the reset waits for "OK", on the monotonic clock.
    static constexpr std::chrono::milliseconds kAttesaReset{4000};

    // The link comes from serial::newSerialLink(), closed.
    explicit Combinatore(QObject* parent = nullptr);
    // Hangs up as "&Esci" does when the port is open: closing the phone book leaves no line off hook.
    ~Combinatore() override;

    // Shortens the reset's wait (tests).
    void setAttesaReset(std::chrono::milliseconds attesa) { attesaReset_ = attesa; }

    // --- Operations ------------------------------------------------------------------------------

    // "&Avvio di Chiamata ": the number panel's text and the card's tab (0 "Lavoro" ... 3
    // "Anteprima"). Checks the settings, the number and the tab; then ConfigScrn, opens the port,
    // drops what waits, sends "ATZ\r" and waits for "OK": esito(Pronto) or esito(ModemNonRisponde).
    void avvia(const QString& numero, int scheda);
    // "&Componi": clears dial_interrupted, opens the port when it is closed, sends the dial command
    // and waits for "OK" without a limit (a busy line keeps it waiting until an interrupt).
    void componi(const QString& numero);
    // "&Interrompi": the prompt hidden, modem_ready cleared; with the port open "ATH0\r" is sent and
    // the dial wait ends. The port stays open.
    void interrompi();
    // "&Disconnetti": the dialler's part is the interrupt's.
    void disconnetti() { interrompi(); }
    // "&Esci" and every other close: with the port open, DTR on then off (best effort: a
    // pseudo-terminal has no line), "ATH0\r", the port closed and the DTR setting put back.
    void riaggancia();
    // The card's tab changed: the start hint is offered again.
    void scheda_cambiata() { hint_shown_ = false; }
    // The one-second timer's blink: while the modem is ready the prompt turns light red and switches
    // between shown and hidden.
    void lampeggia();

    // Prepares the port: closes it when open and takes the port, its device and its settings from the
    // settings. Nothing is sent.
    void ConfigScrn();

    // --- State -----------------------------------------------------------------------------------

    bool modem_ready() const { return modem_ready_; }
    bool dial_interrupted() const { return dial_interrupted_; }
    bool hint_shown() const { return hint_shown_; }
    bool porta_aperta() const { return link_->isOpen(); }
    // A reset or dial wait is running.
    bool in_attesa() const;
    const PromptChiamata& prompt() const { return prompt_; }
    // The settings of the last ConfigScrn and the device they name.
    const ImpostazioniModem& impostazioni() const { return impostazioni_; }
    const QString& dispositivo() const { return dispositivo_; }

signals:
    void esito(vestaro::EsitoModem esito);
    // The prompt's text, visibility or colour changed.
    void promptCambiato();

private:
    enum class Attesa { Nessuna, Reset, Chiamata };

    bool apri();
    void dial_number(const QString& numero);
    void risposta();
    void scaduta();
    void imposta_prompt(const PromptChiamata& prompt);
    void rifiuta(EsitoModem esito);

    std::unique_ptr<serial::SerialLink> link_;
    std::unique_ptr<serial::ReplyWait> attesa_;
    Attesa in_corso_ = Attesa::Nessuna;
    std::chrono::milliseconds attesaReset_ = kAttesaReset;
    ImpostazioniModem impostazioni_;
    QString dispositivo_;
    bool modem_ready_ = false;
    bool dial_interrupted_ = false;
    bool hint_shown_ = false;
    PromptChiamata prompt_;
};

// --- Toolbar keys and menu items ---------------------------------------------------------------------

// What an operation switches, by name: toolbar keys by their keys ("avvio", "Componi", "stop"), menu
// items by their object names ("MCall", "MDial"; "MCallAut" is the "&Chiamata" menu). Everything not
// named keeps its state.
struct Abilitazioni {
    QStringList abilita;
    QStringList disabilita;
};
enum class OperazioneTelefono {
    Apertura,        // the window opens
    ApreRubrica,     // the book is opened ("Apre &Rubrica", an activation with pictures off)
    AvvioRiuscito,   // the modem answered the reset
    Componi,         // a dial begins
    Interrompi,      // "&Interrompi"
    Disconnetti,     // "&Disconnetti", the interrupt's changes included
    NumeroScelto,    // a phone icon took a number
    AvvioConteggio,  // the count started
    FineConteggio,   // the count stopped ("&Fine Conteggio", closing the counter window)
};
Abilitazioni abilitazioni(OperazioneTelefono operazione);

}  // namespace vestaro
