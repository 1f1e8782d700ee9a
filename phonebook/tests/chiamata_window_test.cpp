// The dialling and the call-unit counter as the phone book's window drives them: its keys, icons,
// prompt and messages over the scripted modem on a pseudo-terminal, and the counter window tick by
// tick of a set clock. The bytes and the counts themselves are the dialler's and the counter's own
// tests; here is what the window makes of them.

#include <gtest/gtest.h>

#include <QDir>
#include <QTest>

#include "app/sound_effects.h"
#include "phonebook/frm_scatti.h"
#include "phonebook/msgdlg1.h"
#include "phonebook/tests/phone_fixture.h"
#include "platform/runtime/clock.h"
#include "tests/support/modem/fake_modem.h"
#include "tests/support/wait_until.h"

namespace vestaro::test {
namespace {

// The phone book with a connected modem on COM 1 (tone dialling, prefix "ATX3") and a settings
// folder of its own, where COM n links live; BIANCHI has two work phones in category 01, whose tariff
// is 127 lire at the start and a unit of 60 seconds at 127 lire all day.
class Chiamata : public Rubrica {
protected:
    // The variable is redirected and the folder made before the base set-up, so that whatever it
    // starts already finds the temporary settings folder. The hint flag outlives a test, since
    // ticking the hint's box leaves it true, and is therefore cleared at both ends.
    void SetUp() override {
        oldConfig_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", settings.file("config").toUtf8());
        QDir().mkpath(folder());
        hide_call_hint = false;
        Rubrica::SetUp();
    }
    // The base goes first, while the variable still points to the temporary folder; only then does
    // the former value come back.
    void TearDown() override {
        Rubrica::TearDown();
        hide_call_hint = false;
        qputenv("XDG_CONFIG_HOME", oldConfig_);
    }
    // Category 02 gets a row in tabCAT but none in tabFSC or tabTAR, which is what makes its count
    // fail for want of a tariff. The key "01X" in tabTAR is category 01 followed by the letter X
    // of its tabFSC row, so a change to one row needs the other changed too.
    void configure() override {
        Rubrica::configure();
        SharedState& s = stato();
        s.modem_collegato = 1;
        s.porta_com = 1;
        s.comm_speed = 9600;
        s.comm_parita = "N";
        s.comm_dati = 8;
        s.comm_stop = 1;
        s.comm_flusso = 0;
        s.comm_at = "ATX3";
        s.comm_chiamata = "DT";
        contact("BIANCHI", "Dott.", block("Via Roma 1", "06-111", "01", "06-112", "02"));
        contact("BRUNO", {}, block("Via Po 3", "02-333"));
        row("tabCAT", {"01", "Urbana", "1", "127"});
        row("tabCAT", {"02", "Interurbana", "0", "0"});
        row("tabFSC", {"01", "00:00:00", "X", "X", "X", {}});
        row("tabTAR", {"01X", "60", "127", {}});
    }
    // Has to stay the "vestaro" subfolder of the path SetUp puts into XDG_CONFIG_HOME, or the COM
    // links would be made where the dialler does not look.
    QString folder() const { return settings.file("config/vestaro"); }

    // The phone book opened with its timer stopped: the tests tick it at the clock's seconds.
    Phone& open() {
        // Left running, the timer would slip real ticks between the ones made by hand, and the
        // exact blinks and counts expected below would drift.
        Phone& w = Rubrica::open();
        w.Timer1->stop();
        return w;
    }

    // The scripted modem linked as COM 1.
    FakeModem& modem() {
        // Built on first use, so that a test can open the phone book with no link at all or with a
        // dead one. The checks are EXPECT because a fatal assertion cannot stand in a function
        // that returns a value.
        if (!modem_) {
            modem_ = std::make_unique<FakeModem>();
            EXPECT_TRUE(modem_->pty().ok()) << modem_->pty().error().toStdString();
            EXPECT_TRUE(modem_->pty().linkAs(folder(), 1));
        }
        return *modem_;
    }
    // Compares all the bytes received since the modem was built, not just the latest, so each
    // expectation repeats what was sent before it. The bytes arrive through the event loop, hence
    // the wait.
    bool modemGot(const QByteArray& bytes) {
        return waitUntil([&] { return modem().received() == bytes; });
    }
    // The modem started on the first phone of the card: its "OK" to the reset came.
    void started(Phone& w) {
        // The link must exist before "avvio" opens the port, so the modem comes first. A failed
        // ASSERT leaves this helper only, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
        modem();
        click(w.scheda->Phon1);
        key(w, "avvio");
        ASSERT_TRUE(waitUntil([&] { return w.combinatore().modem_ready(); }));
        QCoreApplication::processEvents();
    }

    // The result follows the order of this list, not that of the toolbar, so expected lists must
    // be written in the same order.
    static QStringList enabledKeys(const Phone& w) {
        QStringList keys;
        for (const char* k : {"avvio", "Diretto", "Componi", "termina", "esctel", "contascatti", "stop"})
            if (w.toolbarButton(QLatin1String(k))->isEnabled()) keys << QLatin1String(k);
        return keys;
    }
    static QColor panel(const Phone& w) { return w.pnl_NumTel->palette().color(QPalette::Window); }

    // One tick of the window's timer a second after the clock's reading.
    static void tick(Phone& w, int seconds = 1) {
        // The clock moves before the handler runs, so the handler sees the new second. Going one
        // second at a time passes through each blink and each unit boundary, which a single jump
        // of 60 seconds would skip.
        for (int i = 0; i < seconds; ++i) {
            Clock::set(Clock::now().addSecs(1));
            w.Timer1_Timer();
        }
    }

    // Declared before the modem and so destroyed after it: the pseudo-terminal is gone before the
    // folder that holds its link.
    TempFolder settings;
    std::unique_ptr<FakeModem> modem_;

private:
    QByteArray oldConfig_;
};

// The chosen icon alone carries the "rosso" property, and the index counts from 0, so the second
// phone reads 1. With a number chosen, "contascatti" is enabled beside "avvio".
TEST_F(Chiamata, APhoneIconChoosesItsNumberAndAnEmptyBoxIsToldAbout) {
    Phone& w = open();
    click(w.scheda->Phon2);
    EXPECT_EQ(w.pnl_NumTel->text(), "06-112");
    EXPECT_EQ(w.selected_phone(), 1);
    EXPECT_TRUE(w.scheda->Phon2->property("rosso").toBool());
    EXPECT_FALSE(w.scheda->Phon1->property("rosso").toBool());
    EXPECT_EQ(enabledKeys(w), (QStringList{"avvio", "contascatti"}));
    click(w.scheda->Phon1);
    EXPECT_EQ(w.pnl_NumTel->text(), "06-111");
    EXPECT_EQ(w.selected_phone(), 0);

    // BRUNO has one phone, so the second icon stands by an empty box. The refusal leaves the panel
    // as it was, still with 06-111 from the card before.
    clickName(w, "BRUNO");
    sounds.played.clear();
    click(w.scheda->Phon2);
    EXPECT_EQ(messages.last().text, "Compilare la scheda anagrafica e riprovare.");
    EXPECT_EQ(messages.last().title, " Anagrafica vuota o incompleta ");
    EXPECT_EQ(messages.last().style, msg::Information);
    EXPECT_EQ(soundNames(), QStringList{"MsgInfo"});
    EXPECT_EQ(w.pnl_NumTel->text(), "06-111");
}

// One start without a number has three possible results: the hint if it has not been offered since
// the last tab change, a message if it has, and nothing once the hint's box is ticked.
TEST_F(Chiamata, AStartWithoutANumberOffersTheHintOnceAndThenSaysWhatIsMissing) {
    Phone& w = open();
    key(w, "avvio");
    ASSERT_NE(w.suggerimento_chiamata(), nullptr);
    EXPECT_TRUE(w.suggerimento_chiamata()->isVisible());
    EXPECT_TRUE(messages.shown().empty());
    // A click on it closes it.
    click(w.suggerimento_chiamata()->Label1);
    EXPECT_FALSE(w.suggerimento_chiamata()->isVisible());

    key(w, "avvio");
    EXPECT_EQ(messages.last().text, "Selezionare o digitare un numero telefonico");
    EXPECT_EQ(messages.last().title, " Numero Telefonico mancante");
    EXPECT_EQ(panel(w), kCianoScuro);

    // Offered again after a change of tab, until its box is ticked.
    tab(w, SchedaRubrica::Casa);
    // Emptied so that the check below speaks of this start alone and not of the earlier message.
    messages.clear();
    key(w, "avvio");
    msgdlg1& hint = *w.suggerimento_chiamata();
    ASSERT_TRUE(hint.isVisible());
    EXPECT_TRUE(messages.shown().empty());
    // The picture does not close the hint, whereas the label did above and the tick box does next;
    // the tick also sets the global flag.
    click(hint.Image1);
    EXPECT_TRUE(hint.isVisible());
    click(hint.ChkMess);
    EXPECT_FALSE(hint.isVisible());
    EXPECT_TRUE(hide_call_hint);
    // A change of tab would bring the hint back, but with the flag set the start shows neither
    // hint nor message.
    tab(w, SchedaRubrica::Lavoro);
    key(w, "avvio");
    EXPECT_FALSE(hint.isVisible());
    EXPECT_TRUE(messages.shown().empty());
}

// Follows one call through all its states on a single window; the steps depend on each other, as
// the modem's bytes add up from "ATZ" to "ATH0".
TEST_F(Chiamata, StartDialInterruptAndDisconnectSwitchTheKeysThePromptAndTheIcons) {
    Phone& w = open();
    sounds.played.clear();
    ASSERT_NO_FATAL_FAILURE(started(w));
    EXPECT_EQ(modem().received(), "ATZ\r");
    EXPECT_EQ(enabledKeys(w), (QStringList{"Diretto", "Componi", "esctel", "contascatti"}));
    EXPECT_TRUE(w.menuItem("MDial")->isEnabled());
    EXPECT_FALSE(w.menuItem("MCall")->isEnabled());
    EXPECT_TRUE(w.Label8->isVisible());
    EXPECT_EQ(w.Label8->text(), "Componi ...");
    EXPECT_FALSE(w.Label9->isVisible());
    EXPECT_FALSE(w.Image1->pixmap().isNull());
    EXPECT_EQ(soundNames(), QStringList{"Ringin"});
    // The timer blinks the prompt in light red.
    tick(w);
    // Each tick flips the visibility: the first hides the prompt, the second shows it. The colour
    // is set with the first blink and can be read while the label is hidden.
    EXPECT_FALSE(w.Label8->isVisible());
    EXPECT_EQ(w.Label8->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    tick(w);
    EXPECT_TRUE(w.Label8->isVisible());

    // The direct number drops what precedes the first dash, so "06-111" becomes "111", and it is
    // the panel's text that is then dialled: "ATX3", "DT", "111", a semicolon and a carriage
    // return.
    key(w, "Diretto");
    EXPECT_EQ(w.pnl_NumTel->text(), "111");
    key(w, "Componi");
    ASSERT_TRUE(modemGot("ATZ\rATX3DT111;\r"));
    EXPECT_EQ(w.Label8->text(), "Chiamata in corso ...");
    EXPECT_EQ(enabledKeys(w), (QStringList{"termina", "esctel", "contascatti"}));

    key(w, "termina");
    ASSERT_TRUE(modemGot("ATZ\rATX3DT111;\rATH0\r"));
    EXPECT_FALSE(w.Label8->isVisible());
    EXPECT_TRUE(w.Label9->isVisible());
    EXPECT_FALSE(w.scheda->Phon1->property("rosso").toBool());
    EXPECT_EQ(enabledKeys(w), (QStringList{"Diretto", "Componi", "esctel", "contascatti"}));
    // MCallAut is a menu and not an item, so it is looked up as a QMenu and its state read from
    // its menu action.
    EXPECT_FALSE(w.body()->findChild<QMenu*>("MCallAut")->menuAction()->isEnabled());

    key(w, "esctel");
    EXPECT_EQ(w.pnl_NumTel->text(), "");
    EXPECT_EQ(panel(w), kGrigio);
    EXPECT_EQ(enabledKeys(w), QStringList{"avvio"});
    // The count was never started in this test, yet disconnecting leaves a counter window with no
    // units in it.
    ASSERT_NE(w.contatore(), nullptr);
    EXPECT_EQ(w.contatore()->Lbl_Sca->text(), "");
    // Disconnecting resets the window but keeps the port open.
    EXPECT_TRUE(w.combinatore().porta_aperta());
}

TEST_F(Chiamata, ABusyLineKeepsTheDialWaitingUntilInterrupt) {
    Phone& w = open();
    // The script is keyed by the line without its carriage return and must be in place before
    // "Componi" sends it.
    modem().answer("ATX3DT06-111;", {FakeModem::kBusy});
    ASSERT_NO_FATAL_FAILURE(started(w));
    key(w, "Componi");
    // Two lines, the reset and the dial, with nothing left to send: the busy reply is on its way.
    ASSERT_TRUE(waitUntil([&] { return !modem().sending() && modem().lines().size() == 2; }));
    // The condition never holds, so this merely runs the event loop for 300 ms. Without it the
    // check below could pass before the busy reply had been read.
    waitUntil([] { return false; }, 300);
    EXPECT_TRUE(w.combinatore().in_attesa());
    key(w, "termina");
    EXPECT_FALSE(w.combinatore().in_attesa());
    EXPECT_TRUE(modemGot("ATZ\rATX3DT06-111;\rATH0\r"));
}

// Each case spoils one thing after the number has been chosen. The dead link made by the second
// case stays for the last two, whose own messages still appear, so the tab and the number are
// checked before the port is opened.
TEST_F(Chiamata, RefusedStartsAreToldAndSendNothing) {
    const struct {
        const char* caso;
        std::function<void(Phone&)> prepara;
        const char* testo;
        const char* titolo;
    } cases[] = {
        {"no modem", [](Phone&) { stato().modem_collegato = 0; }, "Modem non connesso",
         "Procedura annullata"},
        {"no device", [this](Phone&) { QFile::link("/dev/pts/assente", folder() + "/com1"); },
         "Modem non collegato o porta Comm errata.", "COM 1 : non disponibile. "},
        {"notes tab", [](Phone& w) { w.menuItem("MAppunti")->trigger(); },
         "Scegliere l'opzione Lavoro o Casa e selezionare un numero telefonico",
         " Numero Telefonico mancante"},
        {"no dial string",
         [](Phone& w) {
             // A semicolon ends the dial command, so the "ATH" after it would reach the modem as a
             // command of its own. The box is filled before the click because the click takes its
             // text.
             fill(w.scheda->tPhone, "06;ATH");
             click(w.scheda->Phon1);
         },
         "Il numero contiene caratteri non componibili.", " Numero Telefonico non componibile"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caso);
        Phone& w = open();
        click(w.scheda->Phon1);
        c.prepara(w);
        messages.clear();
        key(w, "avvio");
        EXPECT_EQ(messages.last().text, c.testo);
        EXPECT_EQ(messages.last().title, c.titolo);
        EXPECT_FALSE(w.combinatore().porta_aperta());
        // Only the first key is compared, as the others need not be the same in every case.
        EXPECT_EQ(enabledKeys(w).first(), "avvio");
        w.close();
        // SetUp does not run between the cases, so the setting changed by the first is put back by
        // hand.
        stato().modem_collegato = 1;
    }
    // The link came only now: nothing was sent to it.
    EXPECT_TRUE(modem().received().isEmpty());
}

TEST_F(Chiamata, ClosingThePhoneBookHangsUpHoweverItCloses) {
    const char* items[] = {"MOut", "WinOff", "Winall"};
    // One modem serves all the windows of this test, so the expected bytes grow: "ATZ" and "ATH0"
    // for each of the three, then the dial of the fourth.
    QByteArray sent;
    for (const char* item : items) {
        SCOPED_TRACE(item);
        Phone& w = open();
        ASSERT_NO_FATAL_FAILURE(started(w));
        sent += "ATZ\r";
        ASSERT_TRUE(modemGot(sent));
        w.menuItem(QLatin1String(item))->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(finestra_area(kRubrica), nullptr);
        sent += "ATH0\r";
        EXPECT_TRUE(modemGot(sent));
    }
    // Closed while a dial waits on a busy line.
    modem().answer("ATX3DT06-111;", {FakeModem::kBusy});
    Phone& w = open();
    ASSERT_NO_FATAL_FAILURE(started(w));
    key(w, "Componi");
    sent += "ATZ\rATX3DT06-111;\r";
    ASSERT_TRUE(modemGot(sent));
    key(w, "esci");
    EXPECT_TRUE(modemGot(sent + "ATH0\r"));
}

// --- The call-unit counter ---------------------------------------------------------------------------

TEST_F(Chiamata, TheCountStartsOnTheNumbersCategoryAndCountsTickByTick) {
    // Set before the window opens, so the count starts from a known time. The tariff runs all day,
    // so the hour itself does not alter the amounts.
    Clock::set(QDateTime(QDate(2026, 12, 21), QTime(10, 30)));
    Phone& w = open();
    click(w.scheda->Phon1);
    sounds.played.clear();
    key(w, "contascatti");
    // The streamed text is evaluated only if the check fails, so the last message is not asked of
    // an empty list.
    EXPECT_TRUE(messages.shown().empty()) << messages.last().text.toStdString();
    EXPECT_EQ(soundNames(), QStringList{"Ringout"});
    frm_scatti* counter = w.contatore();
    ASSERT_NE(counter, nullptr);
    EXPECT_TRUE(counter->isVisible());
    EXPECT_EQ(counter->windowTitle(), "Contascatti");
    // The first unit is charged at the start: 1 unit, 127 lire, before any second has passed.
    EXPECT_EQ(counter->Lbl_Sca->text(), "1");
    EXPECT_EQ(counter->lbl_imp->text(), "L. 127");
    // The category cannot be changed while its tariff is being counted; stopping gives the box
    // back.
    EXPECT_FALSE(w.scheda->Cat[0]->isEnabled());
    EXPECT_EQ(enabledKeys(w), (QStringList{"avvio", "stop"}));

    // The unit lasts 60 seconds: at 59 the count is still 1, at 60 it becomes 2, and 2 x 127 gives
    // 254.
    tick(w, 59);
    EXPECT_EQ(counter->Lbl_Sec->text(), "59");
    EXPECT_EQ(counter->Lbl_Sca->text(), "1");
    tick(w);
    EXPECT_EQ(counter->Lbl_Sec->text(), "60");
    EXPECT_EQ(counter->Lbl_Sca->text(), "2");
    EXPECT_EQ(counter->lbl_imp->text(), "L. 254");

    // Minimised, only its caption follows the count.
    click(counter->cmd_aicona);
    ASSERT_TRUE(counter->isMinimized());
    // At 120 seconds the count is 3, or 381 lire. The caption shows it at once, while the label
    // keeps the 2 it had when minimised until the window is restored.
    tick(w, 60);
    EXPECT_EQ(counter->windowTitle(), "3 - L. 381");
    EXPECT_EQ(counter->Lbl_Sca->text(), "2");
    counter->showNormal();
    QCoreApplication::processEvents();
    EXPECT_EQ(counter->windowTitle(), "Contascatti");
    EXPECT_EQ(counter->Lbl_Sca->text(), "3");
    EXPECT_EQ(counter->lbl_imp->text(), "L. 381");
    // Over the name list.
    EXPECT_EQ(counter->pos(), w.List1->mapToGlobal(QPoint(0, 0)));

    key(w, "stop");
    EXPECT_FALSE(w.contascatti().counting());
    EXPECT_TRUE(w.scheda->Cat[0]->isEnabled());
    EXPECT_EQ(enabledKeys(w), (QStringList{"avvio", "contascatti"}));
    // Two more minutes of ticks after the stop change nothing: the seconds stay at 59 + 1 + 60 =
    // 120.
    tick(w, 120);
    EXPECT_EQ(counter->Lbl_Sec->text(), "120");
    EXPECT_TRUE(counter->isVisible());
}

TEST_F(Chiamata, ACategoryWithoutATariffStartsNoCountAndSaysWhatIsMissing) {
    Phone& w = open();
    // The second phone is in category 02, which has a name but no time band, so the count is
    // refused before a window is made and before the category box or the keys change.
    click(w.scheda->Phon2);
    key(w, "contascatti");
    EXPECT_EQ(messages.last().text,
              "Nessuna fascia oraria della categoria 02 in vigore a quest'ora.\n"
              "Completare le tabelle delle tariffe nei Parametri di Configurazione.");
    EXPECT_EQ(messages.last().title, "Tariffa mancante");
    EXPECT_EQ(w.contatore(), nullptr);
    EXPECT_FALSE(w.contascatti().counting());
    EXPECT_TRUE(w.scheda->Cat[1]->isEnabled());
    EXPECT_EQ(enabledKeys(w), (QStringList{"avvio", "contascatti"}));

    // With no category at all the message is a different one: the missing category is told before
    // any tariff is looked for.
    pick(w.scheda->Cat[1], "Nessuna");
    key(w, "contascatti");
    EXPECT_EQ(messages.last().text, "Selezionare una CATEGORIA");
    EXPECT_EQ(messages.last().title, "Valore mancante");
    EXPECT_EQ(w.contatore(), nullptr);
}

TEST_F(Chiamata, ClosingTheCounterWindowEndsTheCount) {
    Phone& w = open();
    click(w.scheda->Phon1);
    key(w, "contascatti");
    ASSERT_NE(w.contatore(), nullptr);
    // Closing also does away with the window, as contatore() then returns null, so a pointer taken
    // earlier must not be used again. The keys and the category box return as they do after
    // "stop".
    w.contatore()->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.contatore(), nullptr);
    EXPECT_FALSE(w.contascatti().counting());
    EXPECT_EQ(enabledKeys(w), (QStringList{"avvio", "contascatti"}));
    EXPECT_TRUE(w.scheda->Cat[0]->isEnabled());
}

TEST_F(Chiamata, TheCounterWindowOutlivesThePhoneBookAndNeverReadsIt) {
    Phone& w = open();
    click(w.scheda->Phon1);
    key(w, "contascatti");
    // A QPointer turns null if the window is destroyed along with the phone book, where a plain
    // pointer would dangle.
    QPointer<frm_scatti> counter = w.contatore();
    tick(w, 60);
    key(w, "esci");
    ASSERT_EQ(finestra_area(kRubrica), nullptr);
    ASSERT_FALSE(counter.isNull());
    EXPECT_TRUE(counter->isVisible());
    // Restoring makes the counter fill its labels again, now with no phone book to ask; 2 units
    // and 60 seconds must come from what it holds itself.
    counter->showMinimized();
    counter->showNormal();
    QCoreApplication::processEvents();
    EXPECT_EQ(counter->Lbl_Sca->text(), "2");
    EXPECT_EQ(counter->Lbl_Sec->text(), "60");
    counter->close();
}

TEST_F(Chiamata, DisconnectEndsTheCountAndEmptiesItsUnitsAndAmount) {
    Phone& w = open();
    ASSERT_NO_FATAL_FAILURE(started(w));
    key(w, "contascatti");
    // Five seconds lie within the first unit. Disconnecting blanks the units and the amount but
    // leaves the seconds at 5.
    tick(w, 5);
    key(w, "esctel");
    frm_scatti* counter = w.contatore();
    EXPECT_FALSE(w.contascatti().counting());
    EXPECT_EQ(counter->Lbl_Sca->text(), "");
    EXPECT_EQ(counter->lbl_imp->text(), "");
    EXPECT_EQ(counter->Lbl_Sec->text(), "5");
    EXPECT_TRUE(w.scheda->Cat[0]->isEnabled());
}

TEST_F(Chiamata, TheCounterAndTheHintShowTheirTextsWhole) {
    Phone& w = open();
    // The hint appears only when no number is chosen, so this start must precede the click on the
    // icon.
    key(w, "avvio");
    click(w.scheda->Phon1);
    key(w, "contascatti");
    // The list's type is spelt out because the two windows have different classes, from which no
    // common type can be deduced.
    for (QWidget* window : std::initializer_list<QWidget*>{w.contatore(), w.suggerimento_chiamata()}) {
        ASSERT_NE(window, nullptr);
        for (QLabel* label : window->findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty()) continue;
            // A wrapped label fits if it is tall enough for its width, a single line if its text
            // is no wider than the space inside the margins.
            if (label->wordWrap())
                EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                    << label->text().toStdString();
            else
                EXPECT_GE(label->contentsRect().width(),
                          label->fontMetrics().horizontalAdvance(label->text()))
                    << label->text().toStdString();
        }
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
            EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
    }
}

}  // namespace
}  // namespace vestaro::test
