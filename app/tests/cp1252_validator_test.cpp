#include "app/cp1252_validator.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

#include "tests/support/application.h"
#include "tests/support/user_input.h"

namespace vestaro::test {
namespace {

// A window with a validated box and a validated editable combo, as the entry frames have them.
class Cp1252Boxes : public ::testing::Test {
protected:
    void SetUp() override {
        application();
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        box = new QLineEdit(window.get());
        box->setValidator(new ValidatoreCp1252(box));
        combo = new QComboBox(window.get());
        combo->setEditable(true);
        combo->lineEdit()->setValidator(new ValidatoreCp1252(combo));
        layout->addWidget(box);
        layout->addWidget(combo);
        window->resize(300, 120);
        ASSERT_TRUE(showActive(window.get()));
    }
    void TearDown() override { noHint(); }

    static std::string hint() {
        return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
    }
    // The hint hidden, as it is after its time or the next move of the pointer.
    static void noHint() {
        QToolTip::hideText();
        QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000);
    }
    static void paste(const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        press(Qt::Key_V, Qt::ControlModifier);
    }

    std::unique_ptr<QWidget> window;
    QLineEdit* box = nullptr;
    QComboBox* combo = nullptr;
};

TEST_F(Cp1252Boxes, AKeyTheTablesCannotHoldIsRefusedWithAHintNamingIt) {
    clickOn(box);
    typeText(QString::fromUtf8("Ő"));
    EXPECT_EQ(box->text(), "");
    EXPECT_EQ(hint(), "Il carattere \"Ő\" non può essere registrato");
    noHint();
    typeText(QString::fromUtf8("rség"));
    EXPECT_EQ(box->text(), QString::fromUtf8("rség"));
    EXPECT_EQ(hint(), "");
}

TEST_F(Cp1252Boxes, APasteWithSuchCharactersIsRefusedWholeAndNamesThem) {
    for (QWidget* target : {static_cast<QWidget*>(box), static_cast<QWidget*>(combo)}) {
        SCOPED_TRACE(target->metaObject()->className());
        clickOn(target);
        typeText("Via ");
        paste(QString::fromUtf8("Őrség ✓ 😀"));
        const QString shown = target == box ? box->text() : combo->currentText();
        EXPECT_EQ(shown, "Via ");
        EXPECT_EQ(hint(), "I caratteri \"Ő\", \"✓\", \"😀\" non possono essere registrati");
        noHint();
        // What Windows-1252 holds is pasted as it is.
        paste(QString::fromUtf8("Città €"));
        EXPECT_EQ(target == box ? box->text() : combo->currentText(), QString::fromUtf8("Via Città €"));
        EXPECT_EQ(hint(), "");
    }
}

TEST(Cp1252Characters, EachCharacterOutsideTheCodePageIsNamedOnce) {
    EXPECT_TRUE(caratteri_non_cp1252(QString::fromUtf8("Città € ‰")).isEmpty());
    EXPECT_EQ(caratteri_non_cp1252(QString::fromUtf8("✓a✓Ő😀")), (QStringList{"✓", "Ő", "😀"}));
}

}  // namespace
}  // namespace vestaro::test
