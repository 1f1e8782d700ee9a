#include "app/frm_new_pass.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <memory>

#include "app/Inizio.h"
#include "app/frm_backup.h"
#include "app/frm_pass.h"
#include "app/shared_state.h"
#include "tests/support/application.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/scripted_sound.h"
#include "tests/support/seen_colours.h"

namespace vestaro {
namespace {

// The change-code dialog over a stand-in for the configuration window and its code box.
class NewPass : public ::testing::Test {
protected:
    void SetUp() override {
        test::application();
        azzera_stato();
        stato().dir_suoni = "/inst/suoni";
        stato().suoni_attivi = 1;
        configuration = std::make_unique<QWidget>();
        configuration->setGeometry(100, 100, 600, 400);
        code = new QLineEdit("abcdef", configuration.get());
        dialog = new frm_new_pass(configuration.get(), code);
        dialog->show();
    }
    void TearDown() override {
        configuration.reset();
        azzera_stato();
    }

    void enter(const QString& first, const QString& second) {
        dialog->txt_pass[0]->setText(first);
        dialog->txt_pass[1]->setText(second);
        dialog->cmd_ok->click();
    }
    bool closed() const { return !dialog || !dialog->isVisible(); }

    test::ScriptedMessages messages;
    test::ScriptedSound sounds;
    std::unique_ptr<QWidget> configuration;
    QLineEdit* code = nullptr;
    QPointer<frm_new_pass> dialog;
};

TEST_F(NewPass, EmptyOrShortCodesKeepTheDialog) {
    const struct {
        const char* first;
        const char* second;
        const char* message;
    } cases[] = {
        {"", "qwerty", "Il Codice d'accesso deve essere ripetuto in tutte e due le caselle.\nRiprovare"},
        {"qwerty", "", "Il Codice d'accesso deve essere ripetuto in tutte e due le caselle.\nRiprovare"},
        {"qwert", "qwerty", "Il Codice d'accesso deve avere la lunghezza di 6 caratteri\nRiprovare"},
        {"qwerty", "q", "Il Codice d'accesso deve avere la lunghezza di 6 caratteri\nRiprovare"},
    };
    for (const auto& c : cases) {
        enter(c.first, c.second);
        EXPECT_EQ(messages.last().text, c.message);
        EXPECT_EQ(messages.last().title, "Codice d'accesso a VESTARO R7");
        EXPECT_EQ(sounds.played.back(), "/inst/suoni/MsgInfo.Wav");
        EXPECT_FALSE(closed());
    }
    EXPECT_EQ(code->text(), "abcdef");
}

TEST_F(NewPass, CodesDifferingOnlyInCaseAreRefusedAndTheDialogCloses) {
    enter("qwerty", "qwErty");
    EXPECT_EQ(messages.last().text, "Il Codice d'accesso digitato non è valido");
    EXPECT_EQ(messages.last().style, msg::Critical);
    EXPECT_EQ(messages.last().title, "ATTENZIONE!");
    EXPECT_EQ(sounds.played.back(), "/inst/suoni/Soundba.Wav");
    EXPECT_TRUE(closed());
    EXPECT_EQ(code->text(), "abcdef");
}

TEST_F(NewPass, ConfirmedCodeGoesToTheConfigurationBox) {
    enter("QwErTy", "QwErTy");
    EXPECT_EQ(messages.last().text, "Il nuovo Codice d'accesso è stato digitato e confermato correttamente");
    EXPECT_EQ(messages.last().style, msg::Exclamation);
    EXPECT_EQ(sounds.played.back(), "/inst/suoni/Pausa.Wav");
    EXPECT_TRUE(closed());
    EXPECT_EQ(code->text(), "QwErTy");
}

TEST_F(NewPass, CancelKeepsTheCode) {
    dialog->txt_pass[0]->setText("qwerty");
    dialog->cmd_annulla->click();
    EXPECT_EQ(messages.last().text, "Il Codice d'accesso esistente non è stato sostituito");
    EXPECT_EQ(messages.last().style, msg::Critical);
    EXPECT_TRUE(closed());
    EXPECT_EQ(code->text(), "abcdef");
}

TEST_F(NewPass, CentredOverTheConfigurationWindow) {
    const QRect over = configuration->frameGeometry();
    EXPECT_EQ(dialog->x(), over.left() + (over.width() - dialog->width()) / 2);
    EXPECT_EQ(dialog->txt_pass[0]->maxLength(), 6);
}

// A dialog over a window coloured by a style sheet took the window's colours: white text on grey.
TEST(DialogColours, DialogOverAColouredWindowKeepsThePlatformColours) {
    test::application();
    azzera_stato();
    test::ScriptedSound sounds;
    const QPalette platform = QApplication::palette();
    const std::pair<const char*, std::function<std::unique_ptr<QWidget>()>> windows[] = {
        {"frm_pass", [] { return std::make_unique<frm_pass>(); }},
        {"Inizio", [] { return std::make_unique<Inizio>(); }},
        {"frm_backup", [] { return std::make_unique<frm_backup>(); }},
    };
    for (const auto& [name, make] : windows) {
        SCOPED_TRACE(name);
        const std::unique_ptr<QWidget> over = make();
        over->show();
        auto* dialog = new frm_new_pass(over.get(), nullptr);
        dialog->show();
        QLabel* caption = nullptr;
        for (QLabel* label : dialog->findChildren<QLabel*>())
            if (label->text() == "Nuovo") caption = label;
        ASSERT_NE(caption, nullptr);
        const test::SeenColours seen = test::seenColours(*dialog, *caption);
        EXPECT_EQ(test::nameOf(seen.text), test::nameOf(platform.color(QPalette::WindowText)));
        EXPECT_EQ(test::nameOf(seen.background), test::nameOf(platform.color(QPalette::Window)));
        EXPECT_GE(seen.contrast, 4.5);
        EXPECT_EQ(test::nameOf(dialog->cmd_ok->palette().color(QPalette::Button)),
                  test::nameOf(platform.color(QPalette::Button)));
        EXPECT_EQ(test::nameOf(dialog->txt_pass[0]->palette().color(QPalette::Base)),
                  test::nameOf(platform.color(QPalette::Base)));
    }
    azzera_stato();
}

}  // namespace
}  // namespace vestaro
