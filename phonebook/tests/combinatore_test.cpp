/*
 * Takes the dialler through start, dial, interrupt and hang-up and checks what it sends and which
 * outcomes it reports. The settings sit in the shared state, filled before a dialler is built and
 * cleared afterwards; outcomes arrive by signal and are gathered in order. A scripted modem on a
 * pseudo-terminal shows the exact bytes and line settings, while a recording link shows the order
 * of opening, DTR, discarding and writing. A dial follows a start that the modem has answered. The
 * last test needs neither port nor window: it applies the tables of enabled and disabled keys one
 * operation after another.
 */
#include "phonebook/combinatore.h"

#include <gtest/gtest.h>
#include <termios.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <vector>

#include "app/shared_state.h"
#include "tests/support/application.h"
#include "tests/support/modem/fake_modem.h"
#include "tests/support/recording_serial_link.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"

namespace vestaro::test {
namespace {

using namespace std::chrono_literals;

// A settings folder of its own ($XDG_CONFIG_HOME/vestaro, where COM n links live) and the modem
// settings of a configured installation: COM 1, 2400 baud, 8 data bits, 2 stop bits, RTS/CTS.
class Dialling : public ::testing::Test {
protected:
    // The state is cleared before the fields are set, so nothing from an earlier test remains in
    // those not named here. The folder must exist before a derived fixture puts its COM link in
    // it.
    void SetUp() override {
        application();
        azzera_stato();
        hide_call_hint = false;
        oldConfig_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", temp.file("config").toUtf8());
        QDir().mkpath(folder());
        SharedState& s = stato();
        s.modem_collegato = 1;
        s.porta_com = 1;
        s.comm_speed = 2400;
        s.comm_parita = "N";
        s.comm_dati = 8;
        s.comm_stop = 2;
        s.comm_flusso = 2;
        s.comm_at = "ATX3";
        s.comm_chiamata = "DT";
    }
    void TearDown() override {
        qputenv("XDG_CONFIG_HOME", oldConfig_);
        hide_call_hint = false;
        azzera_stato();
    }

    // The dialler looks for "com1" here through XDG_CONFIG_HOME, so this path and the one set in
    // SetUp must agree.
    QString folder() const { return temp.file("config/vestaro"); }
    // Every outcome the dialler reports, in order.
    void record(Combinatore& dialler) {
        // To be connected before the start: a refusal is reported from within avvia(), and a later
        // connection would miss it.
        QObject::connect(&dialler, &Combinatore::esito, [this](EsitoModem e) { outcomes.push_back(e); });
    }
    // Looks at the latest outcome only. Where the order or the absence of others matters, the
    // tests compare the whole list.
    bool reported(EsitoModem e) {
        return waitUntil([&] { return !outcomes.empty() && outcomes.back() == e; });
    }

    // Before the modem of a derived fixture: its notifier needs the application.
    QApplication& app = application();
    TempFolder temp;
    // Written to by the connection made in record(), so it must outlive the dialler; the diallers
    // here are locals of the test bodies and go first.
    std::vector<EsitoModem> outcomes;

private:
    QByteArray oldConfig_;
};

// The scripted modem on a pseudo-terminal linked as COM 1.
class PtyDialling : public Dialling {
protected:
    // The base creates the folder that linkAs() needs. A fatal failure in SetUp keeps the test
    // body from running without a modem.
    void SetUp() override {
        Dialling::SetUp();
        ASSERT_TRUE(modem.pty().ok()) << modem.pty().error().toStdString();
        ASSERT_TRUE(modem.pty().linkAs(folder(), 1));
    }
    // The transcript runs from the start of the test, so expectations contain the earlier commands
    // as well.
    bool modemGot(const QByteArray& bytes) {
        return waitUntil([&] { return modem.received() == bytes; });
    }
    // A reset answered, then a dial answered by a busy line: the dial wait goes on.
    void dialABusyLine(Combinatore& dialler) {
        // Scripted before the dial is sent. The reset must be answered before componi(), and the
        // two lines awaited afterwards are "ATZ" and the dial. A busy reply yields no outcome, so
        // the helper waits on the modem's side instead.
        modem.answer("ATX3DT123456;", {FakeModem::kBusy});
        record(dialler);
        dialler.avvia("123456", 0);
        ASSERT_TRUE(reported(EsitoModem::Pronto));
        dialler.componi("123456");
        ASSERT_TRUE(waitUntil([&] { return !modem.sending() && modem.lines().size() == 2; }));
        EXPECT_TRUE(dialler.in_attesa());
    }

    FakeModem modem;
};

TEST_F(PtyDialling, ResetDialAndHangUpSendTheExactBytesOnALineSetAsTheSettingsSay) {
    {
        // The inner block ends the dialler's life before the last checks, since its destructor
        // sends bytes too.
        Combinatore dialler;
        record(dialler);
        dialler.avvia("123456", 0);
        ASSERT_TRUE(reported(EsitoModem::Pronto));
        EXPECT_EQ(modem.received(), "ATZ\r");
        EXPECT_EQ(dialler.dispositivo(), modem.device());
        // The settings are read back from the terminal itself: CSTOPB stands for two stop bits,
        // CRTSCTS for the hardware handshake, and IXON must be off as no software flow control is
        // asked for.
        const termios line = modem.pty().slaveSettings();
        EXPECT_EQ(cfgetospeed(&line), B2400);
        EXPECT_NE(line.c_cflag & CSTOPB, 0u);
        EXPECT_NE(line.c_cflag & CRTSCTS, 0u);
        EXPECT_EQ(line.c_iflag & IXON, 0u);
        EXPECT_TRUE(dialler.modem_ready());
        // The three values are the text, whether it is visible and whether it is red.
        EXPECT_EQ(dialler.prompt(), (PromptChiamata{"Componi ...", true, false}));

        dialler.componi("123456");
        // The modem's reply ends the wait, but the prompt goes on saying that the call is under
        // way.
        ASSERT_TRUE(reported(EsitoModem::Risposta));
        EXPECT_EQ(modem.received(), "ATZ\rATX3DT123456;\r");
        EXPECT_EQ(dialler.prompt().testo, "Chiamata in corso ...");
        EXPECT_FALSE(dialler.in_attesa());

        // Interrupting hangs up with "ATH0" and ends the ready state, yet keeps the port open.
        // That is why the destructor hangs up once more and the transcript ends with two "ATH0".
        dialler.interrompi();
        ASSERT_TRUE(modemGot("ATZ\rATX3DT123456;\rATH0\r"));
        EXPECT_TRUE(dialler.dial_interrupted());
        EXPECT_FALSE(dialler.modem_ready());
        EXPECT_FALSE(dialler.prompt().visibile);
        EXPECT_TRUE(dialler.porta_aperta());
    }
    // Closing the phone book hangs up the line it left open; the pseudo-terminal has no DTR to drive.
    EXPECT_TRUE(modemGot("ATZ\rATX3DT123456;\rATH0\rATH0\r"));
    EXPECT_EQ(outcomes, (std::vector{EsitoModem::Pronto, EsitoModem::Risposta}));
}

TEST_F(PtyDialling, AnOkInTwoReadsIsAccepted) {
    // The reply is cut between the "O" and the "K", so the dialler has to join what it reads;
    // judging each read by itself would find no "OK".
    modem.answer("ATZ", {"\r\nO", "K\r\n"});
    Combinatore dialler;
    record(dialler);
    dialler.avvia("123456", 0);
    ASSERT_TRUE(reported(EsitoModem::Pronto));
}

TEST_F(PtyDialling, SilenceEndsTheResetWithModemNonRispondeAndClosesThePort) {
    // An empty list of replies makes the modem stay silent.
    modem.answer("ATZ", {});
    Combinatore dialler;
    // Shortened to keep the test quick. The clock then shows that the dialler did not give up
    // before its 300 ms, and the failure leaves the port closed and no wait going.
    dialler.setAttesaReset(300ms);
    record(dialler);
    QElapsedTimer clock;
    clock.start();
    dialler.avvia("123456", 0);
    EXPECT_TRUE(dialler.in_attesa());
    ASSERT_TRUE(reported(EsitoModem::ModemNonRisponde));
    EXPECT_GE(clock.elapsed(), 300);
    EXPECT_FALSE(dialler.porta_aperta());
    EXPECT_FALSE(dialler.modem_ready());
    EXPECT_FALSE(dialler.in_attesa());
    const Avviso avviso = avviso_modem(EsitoModem::ModemNonRisponde);
    EXPECT_EQ(avviso, (Avviso{"soundba", msg::Critical, {"Modem non risponde."}, "MODEM non disponibile. "}));
}

TEST_F(PtyDialling, ABusyLineKeepsTheDialWaitingUntilTheInterrupt) {
    Combinatore dialler;
    ASSERT_NO_FATAL_FAILURE(dialABusyLine(dialler));
    // Well past the reset's limit: the dial has none.
    waitUntil([] { return false; }, 500);
    EXPECT_TRUE(dialler.in_attesa());
    dialler.interrompi();
    EXPECT_FALSE(dialler.in_attesa());
    EXPECT_TRUE(dialler.dial_interrupted());
    // The hang-up must have reached the modem first, so that the pause which follows covers its
    // "OK".
    ASSERT_TRUE(modemGot("ATZ\rATX3DT123456;\rATH0\r"));
    // The "OK" to the hang-up is no answer to the dial.
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(outcomes, (std::vector{EsitoModem::Pronto}));
}

TEST_F(Dialling, AMissingDeviceGivesNoWaitAndNoBytes) {
    // The link exists but leads to no device, so the opening itself fails. The outcome is compared
    // straight after avvia(), with no event loop in between: the refusal is immediate.
    ASSERT_TRUE(QFile::link("/dev/pts/assente", folder() + "/com1"));
    Combinatore dialler;
    record(dialler);
    dialler.avvia("123456", 0);
    EXPECT_EQ(outcomes, (std::vector{EsitoModem::PortaNonDisponibile}));
    EXPECT_FALSE(dialler.in_attesa());
    EXPECT_FALSE(dialler.porta_aperta());
    EXPECT_FALSE(dialler.modem_ready());
    // "&Componi" cannot reopen it either, and starts no wait.
    dialler.componi("123456");
    EXPECT_EQ(outcomes, (std::vector{EsitoModem::PortaNonDisponibile, EsitoModem::PortaNonDisponibile}));
    EXPECT_FALSE(dialler.in_attesa());
    // The port number passed as second argument goes into the title, here "COM 1 :".
    EXPECT_EQ(avviso_modem(EsitoModem::PortaNonDisponibile, 1),
              (Avviso{"soundba",
                      msg::Critical,
                      {"Modem non collegato o porta Comm errata."},
                      "COM 1 : non disponibile. "}));
}

TEST_F(PtyDialling, OnlyADialStringAndSoundSettingsReachTheModem) {
    // Digits, spaces and the signs + ( ) - / . * # and comma may be dialled; a letter, a
    // semicolon, a tab, a carriage return or an empty text may not.
    const struct {
        const char* numero;
        bool componibile;
    } numbers[] = {
        {"123456", true}, {"+39 (02) 123-456", true}, {"02/123.456*#,", true}, {"123;ATH", false},
        {"12a34", false}, {"12\r34", false},          {"12\t34", false},       {"", false},
    };
    for (const auto& c : numbers) {
        SCOPED_TRACE(c.numero);
        EXPECT_EQ(numero_componibile(QString::fromLatin1(c.numero)), c.componibile);
        // Numbers that can be dialled would start the modem, and an empty one counts as missing
        // rather than wrong, so neither belongs to the refusals below.
        if (c.componibile || !*c.numero) continue;
        outcomes.clear();
        Combinatore dialler;
        record(dialler);
        dialler.avvia(c.numero, 0);
        EXPECT_EQ(outcomes, (std::vector{EsitoModem::NumeroNonComponibile}));
        EXPECT_FALSE(dialler.porta_aperta());
    }
    EXPECT_EQ(avviso_modem(EsitoModem::NumeroNonComponibile).righe,
              QStringList{"Il numero contiene caratteri non componibili."});

    // The mode may be in lower case, as "dp" shows, but must be nothing more: "DT;" fails. A
    // control character in the prefix fails as well, and either field left empty makes the command
    // invalid.
    const struct {
        const char* at;
        const char* modo;
        bool valido;
    } commands[] = {
        {"ATX3", "DT", true}, {"AT&F", "dp", true}, {"ATX3", "DX", false},   {"ATX3", "DT;", false},
        {"ATX3", "", false},  {"", "DT", false},    {"AT\x1b", "DT", false},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(std::string(c.at) + " " + c.modo);
        // impostazioni_modem() reads the shared state when called, so each case need only change
        // these two fields.
        stato().comm_at = c.at;
        stato().comm_chiamata = c.modo;
        EXPECT_EQ(comando_valido(impostazioni_modem()), c.valido);
        if (c.valido) continue;
        outcomes.clear();
        Combinatore dialler;
        record(dialler);
        dialler.avvia("123456", 0);
        EXPECT_EQ(outcomes, (std::vector{EsitoModem::ComandoNonValido}));
    }
    // A letter outside ASCII is refused too. After all these attempts the modem has received
    // nothing, not even a hang-up from the diallers destroyed meanwhile, because none had opened
    // the port.
    stato().comm_at = QString::fromUtf8("ATÈ");
    EXPECT_FALSE(comando_valido(impostazioni_modem()));
    EXPECT_TRUE(modem.received().isEmpty());

    // A ready modem is not sent a number it cannot dial either.
    stato().comm_at = "ATX3";
    stato().comm_chiamata = "DT";
    outcomes.clear();
    Combinatore dialler;
    record(dialler);
    dialler.avvia("123456", 0);
    ASSERT_TRUE(reported(EsitoModem::Pronto));
    // The number is checked again at the dial, as it may differ from the one given at the start.
    // The pause then gives a stray write time to show up.
    dialler.componi("123;ATH");
    EXPECT_EQ(outcomes.back(), EsitoModem::NumeroNonComponibile);
    waitUntil([] { return false; }, 100);
    EXPECT_EQ(modem.received(), "ATZ\r");
}

TEST_F(Dialling, AStartChecksTheSettingsTheNumberAndTheTabBeforeThePort) {
    // Declared before the dialler, so that the dialler is given a recording link in place of a
    // real port.
    RecordingSerialLinks links;
    {
        // The missing modem is reported first, although the number is good, and it does not use up
        // the hint: the next start still offers it.
        stato().modem_collegato = 0;
        Combinatore dialler;
        record(dialler);
        dialler.avvia("123456", 0);
        stato().modem_collegato = 1;
        // The first start without a number offers the hint; the next one warns.
        dialler.avvia("", 0);
        dialler.avvia("", 0);
        // A tab change offers it again; the tab without numbers is refused once the hint was offered.
        dialler.scheda_cambiata();
        // The first start on tab 2 gets the hint and the second the refusal. On tab 3 even a good
        // number is refused, so the tab matters whether or not there is a number.
        dialler.avvia("", 2);
        dialler.avvia("", 2);
        dialler.avvia("123456", 3);
        // With the flag set, a start without a number does nothing visible and reports Niente, but
        // still counts as having offered the hint.
        hide_call_hint = true;
        dialler.scheda_cambiata();
        dialler.avvia("", 0);
        EXPECT_EQ(outcomes, (std::vector{EsitoModem::ModemNonConnesso, EsitoModem::Suggerimento,
                                         EsitoModem::NumeroMancante, EsitoModem::Suggerimento,
                                         EsitoModem::SchedaSenzaNumeri, EsitoModem::SchedaSenzaNumeri,
                                         EsitoModem::Niente}));
        EXPECT_TRUE(dialler.hint_shown());
        // Nothing reached the port.
        ASSERT_NE(links.last(), nullptr);
        // Read while the dialler is alive; the list would contain an "open" had any of the seven
        // starts gone on to the port.
        EXPECT_TRUE(links.last()->events.isEmpty());
    }
}

// The recording link behind COM 1 (a link to a device that need not exist).
class RecordedDialling : public Dialling {
protected:
    void SetUp() override {
        Dialling::SetUp();
        ASSERT_TRUE(QFile::link("/dev/ttyUSB7", folder() + "/com1"));
    }
    // A link comes into being with its dialler, so this is that of the dialler built last and must
    // not be called before there is one.
    RecordingSerialLink& link() { return *links.last(); }

    RecordingSerialLinks links;
};

TEST_F(RecordedDialling, WhatWaitsIsDroppedBeforeTheResetNotAfter) {
    Combinatore dialler;
    record(dialler);
    // Unlike the scripted modem's, this script is keyed by the full text, carriage return
    // included.
    link().answer("ATZ\r", "\r\nOK\r\n");
    dialler.avvia("123456", 0);
    ASSERT_TRUE(reported(EsitoModem::Pronto));
    // Stale input has to go before "ATZ" is written; discarded afterwards, the "OK" itself might
    // be lost. The open entry lists speed, parity, data bits, stop bits and flow control.
    EXPECT_EQ(link().events,
              (QStringList{"open /dev/ttyUSB7 2400,N,8,2,2", "dtr 1", "discard", "write ATZ\\r"}));

    // A start over an open port closes it and opens it again before the reset.
    link().events.clear();
    // Starting again closes the port without sending "ATH0".
    dialler.avvia("123456", 0);
    ASSERT_TRUE(reported(EsitoModem::Pronto));
    EXPECT_EQ(link().events,
              (QStringList{"close", "open /dev/ttyUSB7 2400,N,8,2,2", "dtr 1", "discard", "write ATZ\\r"}));
}

TEST_F(RecordedDialling, LeavingDropsDtrSendsTheHangUpAndPutsTheSettingBack) {
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused);
        // Chosen before the dialler is built, so that its link is refused from the outset.
        links.dtrRefused = refused;
        Combinatore dialler;
        record(dialler);
        link().answer("ATZ\r", "\r\nOK\r\n");
        dialler.avvia("123456", 0);
        ASSERT_TRUE(reported(EsitoModem::Pronto));
        // No reply is scripted for the dial, so the wait is still going when the line is hung up.
        dialler.componi("02-123");
        EXPECT_TRUE(dialler.in_attesa());
        // Clears the entries of the start and the dial, leaving those of the hang-up alone.
        link().events.clear();
        dialler.riaggancia();
        // A line that cannot be driven gives no message and the hang-up still goes.
        const QStringList dtr = refused ? QStringList{} : QStringList{"dtr 1", "dtr 0"};
        EXPECT_EQ(link().events, dtr + QStringList({"write ATH0\\r", "close"}));
        EXPECT_TRUE(link().dtr());
        EXPECT_FALSE(dialler.in_attesa());
        EXPECT_FALSE(dialler.porta_aperta());
    }
}

TEST_F(PtyDialling, ClosingDuringADialWaitHangsUp) {
    {
        // The dialler is destroyed in the middle of its wait. There is one "ATH0" here, not two as
        // after an interrupt, and the destruction reports no outcome.
        Combinatore dialler;
        ASSERT_NO_FATAL_FAILURE(dialABusyLine(dialler));
    }
    EXPECT_TRUE(modemGot("ATZ\rATX3DT123456;\rATH0\r"));
    EXPECT_EQ(outcomes, (std::vector{EsitoModem::Pronto}));
}

TEST(Dialler, DirectNumberKeepsWhatFollowsTheFirstDash) {
    // Only the first dash cuts, so "0039-02-123" keeps its second one and gives "02-123"; a number
    // without a dash is returned whole.
    EXPECT_EQ(numero_diretto("02-123456"), "123456");
    EXPECT_EQ(numero_diretto("123456"), "123456");
    EXPECT_EQ(numero_diretto("0039-02-123"), "02-123");
}

TEST_F(RecordedDialling, ThePromptBlinksRedOnlyWhileTheModemIsReady) {
    Combinatore dialler;
    record(dialler);
    // Before any start a blink changes nothing, and the prompt stays at its default.
    dialler.lampeggia();
    EXPECT_EQ(dialler.prompt(), PromptChiamata{});
    link().answer("ATZ\r", "\r\nOK\r\n");
    dialler.avvia("123456", 0);
    ASSERT_TRUE(reported(EsitoModem::Pronto));
    // The answered start left the prompt visible and not red. The first blink hides it and turns
    // it red, the second shows it again still red.
    dialler.lampeggia();
    EXPECT_EQ(dialler.prompt(), (PromptChiamata{"Componi ...", false, true}));
    dialler.lampeggia();
    EXPECT_EQ(dialler.prompt(), (PromptChiamata{"Componi ...", true, true}));
    // The interrupt hides the prompt and takes its red away but keeps the text; further blinks no
    // longer bring it back, as the modem is not ready.
    dialler.interrompi();
    EXPECT_EQ(dialler.prompt(), (PromptChiamata{"Componi ...", false, false}));
    dialler.lampeggia();
    EXPECT_FALSE(dialler.prompt().visibile);
}

}  // namespace
}  // namespace vestaro::test

namespace vestaro::test {
namespace {

// The keys and items of the dialler and the counter through a call, from the window's opening.
TEST(DiallerKeys, ACallSwitchesTheKeysAndItemsInTurn) {
    // Each operation names only what it switches, so the map carries the rest over from the
    // operations before. The order of the calls below is therefore part of the test.
    QMap<QString, bool> on;
    const auto apply = [&](OperazioneTelefono op) {
        const Abilitazioni a = abilitazioni(op);
        for (const QString& name : a.abilita) on[name] = true;
        // Applied second, so a name in both lists would end up disabled.
        for (const QString& name : a.disabilita) on[name] = false;
    };
    // A name that no operation has mentioned reads as false, and the result keeps the order of the
    // list passed in.
    const auto enabled = [&](const QStringList& names) {
        QStringList out;
        for (const QString& name : names)
            if (on.value(name)) out << name;
        return out;
    };
    const QStringList keys{"avvio", "Diretto", "Componi", "termina", "esctel", "contascatti", "stop"};
    const QStringList items{"MCallAut", "MCall", "MNDir", "MDial", "MEndCom", "MEscTel", "MScatti", "MStop"};

    apply(OperazioneTelefono::Apertura);
    EXPECT_EQ(enabled(keys), QStringList{});
    EXPECT_EQ(enabled(items), (QStringList{"MCallAut", "MCall"}));
    apply(OperazioneTelefono::ApreRubrica);
    EXPECT_EQ(enabled(keys), QStringList{"avvio"});
    apply(OperazioneTelefono::AvvioRiuscito);
    EXPECT_EQ(enabled(keys), (QStringList{"Diretto", "Componi", "esctel", "contascatti"}));
    EXPECT_EQ(enabled(items), (QStringList{"MCallAut", "MNDir", "MDial", "MEndCom"}));
    apply(OperazioneTelefono::Componi);
    EXPECT_EQ(enabled(keys), (QStringList{"termina", "esctel", "contascatti"}));
    // Starting the count swaps "contascatti" for "stop" and leaves the call's keys alone.
    apply(OperazioneTelefono::AvvioConteggio);
    EXPECT_EQ(enabled(keys), (QStringList{"termina", "esctel", "stop"}));
    // Interrupting the call gives back the dialling keys while "stop" stays enabled: the count has
    // its own end.
    apply(OperazioneTelefono::Interrompi);
    EXPECT_EQ(enabled(keys), (QStringList{"Diretto", "Componi", "esctel", "stop"}));
    EXPECT_FALSE(on.value("MCallAut"));
    // Disconnecting, by contrast, turns "stop" off as well and leaves only the key for a new
    // start.
    apply(OperazioneTelefono::Disconnetti);
    EXPECT_EQ(enabled(keys), QStringList{"avvio"});
    // The menu items of disconnecting and counting are never enabled.
    for (const char* never : {"MEscTel", "MScatti", "MStop"}) EXPECT_FALSE(on.value(never)) << never;
}

}  // namespace
}  // namespace vestaro::test
