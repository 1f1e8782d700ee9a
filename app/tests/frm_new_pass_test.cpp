#include "app/frm_new_pass.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <memory>

#include "app/shared_state.h"
#include "tests/support/application.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/scripted_sound.h"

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

}  // namespace
}  // namespace vestaro
