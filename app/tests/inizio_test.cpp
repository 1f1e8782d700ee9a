/*
 * Drives the configuration window against a real settings file and checks what it shows, what it
 * puts in force in stato() and which bytes it leaves on disk. The fixture writes lines() to the
 * file, loads it and opens the window; a test then clicks controls and confirms through ok(),
 * whose answer comes from the scripted messages. Most choices reach stato() as they are clicked,
 * while the file changes at the confirmed Ok, so tests look at both. The expected file is lines()
 * with a few lines replaced, compared byte for byte. Two tests also load a MainMDI, to check that
 * it is held while the configuration is open.
 */
#include "app/Inizio.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "app/MainMDI.h"
#include "app/codice_accesso.h"
#include "app/families/aiuto_contestuale.h"
#include "app/frm_new_pass.h"
#include "app/settings.h"
#include "app/shared_state.h"
#include "app/tab_comunicazioni.h"
#include "app/table_handles.h"
#include "app/tests/settings_fixture.h"
#include "platform/runtime/access_code.h"
#include "platform/runtime/ini.h"
#include "platform/serial/porte_seriali.h"
#include "tests/support/access_code_rounds.h"
#include "tests/support/application.h"
#include "tests/support/captured_print.h"
#include "tests/support/hover_hints.h"
#include "tests/support/modem/pseudo_terminal.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/scripted_sound.h"
#include "tests/support/user_input.h"
#include "tools/setup/install.h"

namespace vestaro::test {
namespace {

const QString kConferma = "Conferma dei parametri impostati";

// The configuration window over a settings file of known values: a comment, a blank line and odd
// spacing that only a byte-for-byte write keeps, and keys this window never writes.
class Configurazione : public SettingsHome {
protected:
    // The hash is made once here and kept in pass, so that lines() gives the same text when
    // expected() builds the file again later.
    void SetUp() override {
        SettingsHome::SetUp();
        application();
        pass = hashAccessCode("abcdef");
    }
    // The window goes first, while the database and the settings folder it works on still exist.
    // If it has already closed and deleted itself, the QPointer is null and the delete does
    // nothing.
    void TearDown() override {
        delete window.data();
        chiudi_db();
        SettingsHome::TearDown();
    }

    // Reads printer, speed and pass at the moment of the call, so a test sets them before open()
    // and leaves them alone afterwards; expected() calls this again and must start from the same
    // text.
    QStringList lines() const {
        const QString r = root();
        return {"; Vestaro di prova",
                "[Source]",
                "dir=" + r + "/media",
                "",
                "[Root]",
                "dir=" + r,
                "",
                "[Setup]",
                "qset=0*",
                "  intro = 1 ",
                "conn=1",
                "com=3",
                "printer=" + printer,
                "desk=2",
                "yesnoimg=0",
                "snd=0",
                "pass=" + pass,
                "[Suoni]",
                "rubrica=" + r + "/musica/Preludio.wav",
                "agenda=",
                "bilancio=" + r + "/musica/Valzer.wav",
                "editor=" + r + "/musica/Notturno.wav",
                "banca=",
                "budget=",
                "[Image]",
                "budget=",
                "agenda=" + r + "/picture/agenda.bmp",
                "bilancio=",
                "banca=",
                "rubrica=",
                "[Comm]",
                "stazione=casa",
                "linea = 7",
                "speed=" + speed,
                "flusso=3",
                "dati=7",
                "stop=2",
                "chiamata=DP",
                "comAT=ATZ",
                "eco=1",
                "parita=E"};
    }
    // Ends the last line with CR LF too, because the comparison is on bytes and a missing line end
    // would count as a difference.
    static QByteArray fileOf(const QStringList& lines) { return (lines.join("\r\n") + "\r\n").toUtf8(); }

    // The settings written, loaded, and the window opened on them.
    void open() {
        // A failed ASSERT here leaves open() but not the calling test, and window then stays null.
        // The bytes in before are taken before the window exists, so they show whatever the window
        // itself changes.
        writeSettings(lines());
        ASSERT_TRUE(loadconfig());
        before = settingsBytes();
        window = new Inizio;
    }
    // The settings file as it was, with these lines (by their start) replaced.
    QByteArray expected(const QList<std::pair<QString, QString>>& changes) const {
        // Each change names a whole line, as indexOf compares complete entries and takes the first
        // equal one. "speed=2400" is unique, but "budget=" stands under both [Suoni] and [Image],
        // and the one under [Suoni] would be replaced.
        QStringList result = lines();
        for (const auto& [from, to] : changes) {
            const qsizetype at = result.indexOf(from);
            // EXPECT and not ASSERT, which needs a function returning void. The test on at below
            // keeps a line not found, -1, from being used as an index.
            EXPECT_GE(at, 0) << from.toStdString();
            if (at >= 0) result[at] = to;
        }
        return fileOf(result);
    }
    // The answer is queued before the click because the confirmation is asked, and must be
    // answered, while click() is still running.
    void ok(int answer = msg::Yes) {
        messages.answer(answer);
        window->Ok->click();
    }
    bool closed() const { return Inizio::aperto() == nullptr; }

    // These are built before SetUp and destroyed after TearDown, so they are in place for as long
    // as the window exists.
    ScriptedMessages messages;
    ScriptedSound sounds;
    CapturedPrint printers;  // "Laser" and "Stampa su file PDF"
    AccessCodeRounds quick;
    QString pass;
    QString printer = "Stampa su file PDF";
    QString speed = "2400";
    QByteArray before;
    QPointer<Inizio> window;  // it deletes itself when it closes
};

TEST_F(Configurazione, EveryControlShowsTheSettings) {
    open();
    Inizio& w = *window;
    EXPECT_EQ(w.windowTitle(), " VESTARO R7 - Parametri di Configurazione");
    EXPECT_EQ(w.size(), QSize(465, 249));
    EXPECT_EQ(w.palette().color(QPalette::Window), QColor(0x80, 0x80, 0xFF));
    EXPECT_EQ(w.TabSet->tabText(0), "GENERALI");
    EXPECT_EQ(w.TabSet->tabText(1), "COMUNICAZIONI");
    EXPECT_EQ(w.TabSet->tabText(2), "SUONI && IMMAGINI");

    // A connected modem on port 3.
    EXPECT_EQ(w.Des[0]->text(), "Collegato");
    EXPECT_EQ(w.Des[1]->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(w.Label1->text(), "3");
    EXPECT_TRUE(w.Gen[1]->isEnabled());
    EXPECT_TRUE(w.Gen[2]->isEnabled());
    EXPECT_TRUE(w.PanCom->isHidden());
    // The option of each stored value, the AT command as stored.
    EXPECT_TRUE(w.OptSpeed[2]->isChecked());
    // The index is the option's place and not the stored value: dati=7 is Optdat[0], stop=2 is
    // Optstop[1], chiamata=DP is OptCall[1] and parita=E is OptPar[2].
    EXPECT_TRUE(w.OptFlux[3]->isChecked());
    EXPECT_TRUE(w.Optdat[0]->isChecked());
    EXPECT_TRUE(w.Optstop[1]->isChecked());
    EXPECT_TRUE(w.OptEco[1]->isChecked());
    EXPECT_TRUE(w.OptCall[1]->isChecked());
    EXPECT_TRUE(w.OptPar[2]->isChecked());
    EXPECT_EQ(w.ATTxt->text(), "ATZ");

    QStringList offered;
    for (int i = 0; i < w.cmb_printer->count(); ++i) offered.append(w.cmb_printer->itemText(i));
    EXPECT_EQ(offered, (QStringList{"Nessuna", "Laser", "Stampa su file PDF"}));
    EXPECT_EQ(w.cmb_printer->currentText(), "Stampa su file PDF");
    // The stored code is a hash: six masked characters stand for it.
    EXPECT_EQ(w.txt_pass->text().size(), 6);
    EXPECT_EQ(w.txt_pass->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(w.txt_pass->isEnabled());

    // Sounds and pictures off.
    EXPECT_EQ(w.Soun[1]->text(), "Suoni  &Off");
    EXPECT_EQ(w.Soun[1]->palette().color(QPalette::ButtonText), QColor(255, 0, 0));
    EXPECT_TRUE(w.Soun[0]->isHidden());
    EXPECT_EQ(w.Desk_yesno->text(), "DeskTop  &Off");
    EXPECT_EQ(stato().suoni_configurati, 0);
    // The rows follow their own order, not that of the file: row 0 is rubrica, row 1 editor and
    // row 4 bilancio. The file holds full paths, of which a row shows the last part.
    const QStringList music = {"Preludio.wav", "Notturno.wav", "", "", "Valzer.wav", ""};
    for (int row = 0; row < 6; ++row) {
        EXPECT_EQ(w.PathSnd[size_t(row)]->text(), music[row]) << row;
        EXPECT_FALSE(w.PathSnd[size_t(row)]->isEnabled());
        EXPECT_FALSE(w.PathImg[size_t(row)]->isEnabled());
    }
    EXPECT_EQ(w.PathImg[2]->text(), "agenda.bmp");
    // Row 1 is the editor, for which [Image] has no key in lines().
    EXPECT_TRUE(w.PathImg[1]->isHidden());
    EXPECT_TRUE(sounds.played.isEmpty());
}

TEST_F(Configurazione, OkUnchangedWritesOnlyTheFirstRunMarkAndTheEmptyPrinter) {
    // Set before open() so that the file holds an empty printer. Loading turns it into "Nessuna",
    // and Ok then writes that word, which is the second change expected below.
    printer = "";
    open();
    EXPECT_EQ(stato().stampante, "Nessuna");
    ok();
    EXPECT_EQ(messages.last().text, kConferma);
    EXPECT_EQ(messages.last().style, msg::YesNo + msg::Question);
    EXPECT_EQ(messages.last().title, "CONFIGURAZIONE di VESTARO R7");
    // Every key it writes holds what it held; the code, the comment and the spacing stay as they were.
    EXPECT_EQ(settingsBytes(), expected({{"qset=0*", "qset=1"}, {"printer=", "printer=Nessuna"}}));
    EXPECT_EQ(stato().setup_qset, "1");
    EXPECT_TRUE(closed());
    EXPECT_EQ(stato().config_chiusa, 1);
    EXPECT_EQ(stato().segnale, 1);
}

TEST_F(Configurazione, OkWritesEveryChoiceIntoItsKey) {
    open();
    Inizio& w = *window;
    w.Gen[1]->click();  // port 3 -> 4
    w.Gen[2]->click();
    EXPECT_FALSE(w.PanCom->isHidden());
    // Place 7 is 28800, the speed checked in stato() and in the file below.
    w.OptSpeed[7]->click();
    w.OptFlux[1]->click();
    w.Optdat[1]->click();
    w.Optstop[0]->click();
    w.OptEco[0]->click();
    w.OptCall[0]->click();
    w.OptPar[1]->click();
    w.ATTxt->setText("AT&F");
    // Closing the panel is what takes its options. Without this click the speed would still be
    // 2400 at the Ok.
    w.OutCom->click();
    EXPECT_TRUE(w.PanCom->isHidden());
    w.Gen[0]->click();  // not connected: the port and settings stay
    EXPECT_EQ(w.Des[0]->text(), "Non Connesso");
    EXPECT_EQ(w.Des[0]->palette().color(QPalette::WindowText), QColor(0x00, 0x80, 0x80));
    EXPECT_FALSE(w.Gen[1]->isEnabled());
    w.Soun[1]->click();
    w.Desk_yesno->click();
    EXPECT_EQ(w.Soun[1]->text(), "Suoni  &On");
    EXPECT_EQ(w.Soun[1]->palette().color(QPalette::ButtonText), QColor(0, 255, 0));
    EXPECT_EQ(w.Desk_yesno->text(), "DeskTop  &On");
    w.cmb_printer->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the test emits it after moving the index.
    emit w.cmb_printer->activated(1);
    // Every choice is in force at once.
    EXPECT_EQ(stato().porta_com, 4);
    EXPECT_EQ(stato().comm_speed, 28800);
    EXPECT_EQ(stato().stampante, "Laser");
    // Drops what the clicks above have played, so that the sound looked for at the end belongs to
    // the Ok.
    sounds.played.clear();
    // The program's chooser of the current printer, as the program installs it.
    setSceltaStampante([](const QString& name) { printSurface().choosePrinter(name); });
    // Starts from the other printer, so that finding "Laser" afterwards shows that the confirmed
    // Ok called the chooser.
    printSurface().choosePrinter("Stampa su file PDF");

    ok();
    // Taken out again so that this chooser does not stay installed for the tests that follow.
    setSceltaStampante({});
    EXPECT_EQ(printSurface().currentPrinter(), "Laser");
    EXPECT_EQ(settingsBytes(), expected({{"qset=0*", "qset=1"},
                                         {"conn=1", "conn=0"},
                                         {"com=3", "com=4"},
                                         {"printer=Stampa su file PDF", "printer=Laser"},
                                         {"yesnoimg=0", "yesnoimg=1"},
                                         {"snd=0", "snd=1"},
                                         {"speed=2400", "speed=28800"},
                                         {"flusso=3", "flusso=1"},
                                         {"dati=7", "dati=8"},
                                         {"stop=2", "stop=1"},
                                         {"chiamata=DP", "chiamata=DT"},
                                         {"comAT=ATZ", "comAT=AT&F"},
                                         {"eco=1", "eco=0"},
                                         {"parita=E", "parita=O"}}));
    // With the sounds switched on, the confirmation sound plays.
    EXPECT_TRUE(sounds.played.contains(stato().dir_suoni + "/lettore.Wav"));
}

// The stored number is shown as it is, even outside 1 to 4, and the first click brings it into the
// range. With 7 stored the label reads 7, the click makes it 1, and Ok writes com=1.
TEST_F(Configurazione, PortButtonCyclesOneToFour) {
    const struct {
        const char* stored;
        const char* next;
    } cases[] = {{"0", "1"}, {"1", "2"}, {"3", "4"}, {"4", "1"}, {"7", "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // open() does not serve here, because com has to be changed between writing the file and
        // loading it.
        writeSettings(lines());
        writeProfileString(settingsFile(), "Setup", "com", c.stored);
        ASSERT_TRUE(loadconfig());
        window = new Inizio;
        EXPECT_EQ(window->Label1->text(), c.stored);
        window->Gen[1]->click();
        EXPECT_EQ(window->Label1->text(), c.next);
        // Closes this round's window before the next round puts a new one into the pointer.
        ok();
        EXPECT_EQ(profileString(settingsFile(), "Setup", "com"), c.next);
    }
}

// The label beside the port number names the device COM n is: a link comN in the settings folder (a
// pseudo-terminal here), otherwise the n-th system port.
TEST_F(Configurazione, PortLabelNamesTheDeviceALinkInTheSettingsFolderLeadsTo) {
    PseudoTerminal pty;
    ASSERT_TRUE(pty.ok());
    // The folder must exist before links can be made in it.
    QDir().mkpath(windowsFolder());
    ASSERT_TRUE(pty.linkAs(windowsFolder(), 3));
    // A link whose target does not exist, for the case of port 1 in the loop.
    ASSERT_TRUE(QFile::link("/dev/pts/assente", windowsFolder() + "/com1"));
    open();
    // mid(5) drops the leading "/dev/", so a device /dev/pts/4 reads (pts/4), while the tool tip
    // keeps the whole path.
    EXPECT_EQ(window->porta_sistema->text(), "(" + pty.slavePath().mid(5) + ")");
    EXPECT_EQ(window->porta_sistema->toolTip(), pty.slavePath());
    // The order in which the button goes on from the stored port 3: 4, then round to 1, then 2.
    for (const int number : {4, 1, 2}) {
        SCOPED_TRACE(number);
        window->Gen[1]->click();
        ASSERT_EQ(window->Label1->text(), QString::number(number));
        // Ports 4 and 2 have no link, so they expect the system port of that number, or (assente)
        // where the machine has none. Port 1 expects (assente) on any machine, since its dead link
        // counts before the system ports.
        const QString port = serial::porta_di_sistema(number, serial::porte_seriali());
        // A link to a device that is not there shows it missing.
        EXPECT_EQ(window->porta_sistema->text(),
                  number == 1 || port.isEmpty() ? QStringLiteral("(assente)") : "(" + port + ")");
    }
    ok();
}

TEST_F(Configurazione, ValuesNotOfferedSelectNoOptionAndAreWrittenBack) {
    // Neither value is among those the window offers, and both are set before open() so that the
    // file contains them.
    speed = "38400";
    printer = "HP LaserJet di Marco";
    open();
    for (QRadioButton* option : window->OptSpeed) EXPECT_FALSE(option->isChecked());
    EXPECT_EQ(window->cmb_printer->currentIndex(), -1);
    // Opening and closing the panel makes the window take its options while no speed is checked;
    // the stored 38400 must survive that.
    window->Gen[2]->click();
    window->OutCom->click();
    ok();
    EXPECT_EQ(settingsBytes(), expected({{"qset=0*", "qset=1"}}));
}

// Options chosen in the open panel count only when it is closed.
TEST_F(Configurazione, OkWithTheCommunicationPanelOpenWritesTheValuesBeforeIt) {
    open();
    window->Gen[2]->click();
    window->OptSpeed[4]->click();
    ok();
    EXPECT_EQ(profileString(settingsFile(), "Comm", "speed"), "2400");
}

TEST_F(Configurazione, NoAtTheConfirmationWritesNothing) {
    open();
    // Turns the modem from connected to not connected in stato(), while the file goes on saying
    // conn=1.
    window->Gen[0]->click();
    ok(msg::No);
    EXPECT_EQ(settingsBytes(), before);
    EXPECT_FALSE(closed());
    // The choice stays in force for the run.
    EXPECT_EQ(stato().modem_collegato, 0);
}

TEST_F(Configurazione, AccessCodeIsWrittenOnlyWhenChanged) {
    open();
    // Nothing was typed, so the six masked characters in the field must not be taken for a new
    // code and hashed over the stored one.
    ok();
    EXPECT_EQ(profileString(settingsFile(), "Setup", "pass"), pass);

    // The first Ok has closed the window and changed the file, so the second half writes the known
    // lines and loads them again.
    writeSettings(lines());
    ASSERT_TRUE(loadconfig());
    window = new Inizio;
    window->cmd_pass->click();
    auto* dialog = window->findChild<frm_new_pass*>();
    ASSERT_NE(dialog, nullptr);
    dialog->txt_pass[0]->setText("Nuovo1");
    dialog->txt_pass[1]->setText("Nuovo1");
    dialog->cmd_ok->click();
    // The field holds the new code as typed until the Ok; what reaches the file is its hash.
    EXPECT_EQ(window->txt_pass->text(), "Nuovo1");
    ok();
    const QString stored = profileString(settingsFile(), "Setup", "pass");
    EXPECT_TRUE(isHashedAccessCode(stored));
    // Typed as "Nuovo1" and matched as "NUOVO1": letter case does not count.
    EXPECT_TRUE(codice_corrisponde("NUOVO1", stored));
    EXPECT_FALSE(codice_corrisponde("abcdef", stored));
}

TEST_F(Configurazione, AValueTheFileCannotHoldWritesNothingAndKeepsTheWindow) {
    open();
    window->Gen[2]->click();
    // Ninety characters are more than the file takes for this value. The one refused value must
    // hold back all the others, so the file is compared whole below.
    window->ATTxt->setText(QString(90, 'A'));
    window->OutCom->click();
    messages.answer(msg::Yes);
    window->Ok->click();
    // The Yes went to the confirmation; the last message is the failure reported after it.
    EXPECT_EQ(messages.last().title, "Attenzione!");
    EXPECT_TRUE(messages.last().text.startsWith("Le impostazioni non sono state registrate.\n"));
    EXPECT_EQ(settingsBytes(), before);
    EXPECT_FALSE(closed());
}

TEST_F(Configurazione, SoundsSwitchedOffSilenceTheWindowAndTheMainItem) {
    writeSettings(lines());
    ASSERT_TRUE(loadconfig());
    ServiziPrincipali services;
    // Replaces the loading of the file, which says snd=0, so that the main window starts with the
    // sounds on.
    services.loadconfig = [] {
        stato().suoni_attivi = 1;
        return true;
    };
    services.salva_stato_finestra = {};
    services.file_impostazioni = {};
    MainMDI main(services);
    ASSERT_TRUE(main.Load());
    // Opened after main.Load(), because the window has to find a main window to disable and,
    // later, to update.
    window = new Inizio;
    EXPECT_FALSE(main.isEnabled());
    EXPECT_EQ(sounds.played, QStringList{stato().dir_suoni + "/clipart.Wav"});
    window->Soun[0]->click();
    EXPECT_EQ(sounds.played.back(), stato().dir_suoni + "/Ajax.Wav");

    window->Soun[1]->click();
    EXPECT_EQ(stato().suoni_attivi, 0);
    EXPECT_FALSE(main.menuItem("Soundout")->isEnabled());
    EXPECT_TRUE(window->Soun[0]->isHidden());
    // From here the list must stay empty, through the picture switch and the confirmed Ok as well.
    sounds.played.clear();
    // Takes the desktop pictures from 0 to 1, which the check mark on the main window's item shows
    // at the end.
    window->Desk_yesno->click();
    ok();
    EXPECT_TRUE(sounds.played.isEmpty());
    // The unload gives the main window its picture check and the main window back.
    EXPECT_TRUE(main.isEnabled());
    EXPECT_TRUE(main.menuItem("switch_img")->isChecked());
}

TEST_F(Configurazione, ChangingTabResetsTheTariffView) {
    open();
    TabComunicazioni& tab = *window->comunicazioni;
    window->TabSet->setCurrentIndex(1);
    // Calls the handler directly to open the tariff view, so that leaving the tab has something to
    // reset: the panel, the titles and the bold caption.
    tab.SelCom_Click(1);
    EXPECT_FALSE(tab.PanCFT->isHidden());
    EXPECT_TRUE(tab.SelCom[1]->font().bold());
    window->TabSet->setCurrentIndex(2);
    EXPECT_TRUE(tab.PanCFT->isHidden());
    for (QLabel* title : tab.TitFSC) EXPECT_TRUE(title->isHidden());
    EXPECT_FALSE(tab.SelCom[1]->font().bold());
    // The logo goes back to the first tab and shows the contact panel, a click on it hides it.
    window->logo->click();
    EXPECT_EQ(window->TabSet->currentIndex(), 0);
    EXPECT_FALSE(window->contatti->isHidden());
    window->logo->click();
    EXPECT_TRUE(window->contatti->isHidden());
}

// The Ok button's hint shows while the pointer is over it, in the header beside it over no other
// control, and goes when the pointer leaves.
TEST_F(Configurazione, TheOkHintShowsOnlyWhileThePointerIsOverIt) {
    open();
    Inizio& w = *window;
    // The window has to be on screen and active, since the hint depends on where the pointer is.
    ASSERT_TRUE(showActive(&w));
    pointAt(w.Ok);
    ASSERT_TRUE(w.ipertesto->isVisible());
    EXPECT_EQ(w.ipertesto->text(), " CONFERMA ");
    // The names are joined into one text so that a failure prints which controls the hint covers.
    EXPECT_EQ(controlsUnder(w.ipertesto, &w).join(", ").toStdString(), "");
    EXPECT_EQ(widgetUnder(w.Ok), w.Ok) << "the hint takes no press";
    pointAt(w.TabSet);
    EXPECT_FALSE(w.ipertesto->isVisible());
    ok();
}

TEST_F(Configurazione, HelpModeSwitchAndTargets) {
    open();
    // Filled by the hook below with one entry for each page opened, in order.
    QList<std::pair<QString, int>> pages;
    setApriPaginaAiuto([&](const QString& file, int context) { pages.append({file, context}); });
    // Sends a press without a release, straight to the target. A button therefore sees the press
    // but is not clicked, and the settings stay as they are.
    const auto press = [](QWidget* target, Qt::MouseButton button) {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), button,
                          button, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    };
    press(window->HelpAtt, Qt::LeftButton);
    EXPECT_EQ(stato().modo_aiuto, -1);
    // A left press is the control's own; a right press in help mode opens its page and ends the mode.
    press(window->Gen[0], Qt::LeftButton);
    EXPECT_EQ(stato().modo_aiuto, -1);
    press(window->Gen[0], Qt::RightButton);
    EXPECT_EQ(stato().modo_aiuto, 0);
    // Help mode has just ended, so this press opens nothing. That is why four pages are expected
    // from five right presses: 33 for Gen[0], 5 for the logo with the mode on again, 30 for
    // SelCom[1] and 17 for the tab bar.
    press(window->logo, Qt::RightButton);
    press(window->HelpAtt, Qt::LeftButton);
    press(window->logo, Qt::RightButton);
    press(window->HelpAtt, Qt::LeftButton);
    press(window->comunicazioni->SelCom[1], Qt::RightButton);
    press(window->HelpAtt, Qt::LeftButton);
    press(window->TabSet->tabBar(), Qt::RightButton);
    // The hook refers to pages, a local of this test, and must be gone before the test returns.
    setApriPaginaAiuto({});
    const QString manual = stato().help_manuale;
    EXPECT_EQ(pages, (QList<std::pair<QString, int>>{
                         {manual, 33}, {stato().help_leggimi, 5}, {manual, 30}, {manual, 17}}));
}

// A fresh installation: the first activation opens the configuration before the main window can
// be used, and its confirmed Ok ends the first run.
TEST_F(Configurazione, FreshInstallationsFirstRunConfiguresBeforeTheMainWindow) {
    setup::Options options;
    options.root = temp.file("nuova");
    options.configDir = windowsFolder();
    options.accessCode = [] { return QStringLiteral("Abc123"); };
    ASSERT_EQ(setup::install(options).exitCode(), 0);
    // No introduction: its modal window would hold the test.
    writeProfileString(settingsFile(), "Setup", "intro", "0");
    // Taken after the introduction is switched off, so that the first-run mark is the one
    // difference left to find.
    const QByteArray installed = settingsBytes();

    ServiziPrincipali services;
    services.fine_programma = [] {};
    MainMDI main(services);
    ASSERT_TRUE(main.Load());
    EXPECT_EQ(stato().setup_qset, "0*");
    bool seen = false;
    // Queued before Activate(), which does not return until the configuration is closed. The timer
    // fires in the event loop that runs meanwhile, and its click on Ok is what lets Activate() go
    // on.
    QTimer::singleShot(0, &main, [&] {
        ASSERT_NE(Inizio::aperto(), nullptr);
        EXPECT_FALSE(main.isEnabled());
        seen = true;
        messages.answer(msg::Yes);
        Inizio::aperto()->Ok->click();
    });
    main.Activate();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(main.isEnabled());
    EXPECT_EQ(stato().segnale, 1);
    QByteArray configured = installed;
    // Only the first-run mark may differ from the installed file; confirming the installed values
    // must write them back unchanged.
    configured.replace("qset=0*", "qset=1");
    EXPECT_EQ(settingsBytes(), configured);
}

}  // namespace
}  // namespace vestaro::test
