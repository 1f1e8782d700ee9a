/*
 * Checks the filter conversion and the open and save dialogs in two ways. One test drives a real
 * QFileDialog: a queued action finds the modal dialog while openFile or saveFile blocks, inspects
 * it and closes it. The others put ScriptedDialogs and ScriptedMessages in place for their scope,
 * queue the answers before the call and then read back what was asked. In both ways the answer
 * must be prepared first, since the call returns only once the dialog is over.
 */
#include "platform/ui/dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTimer>

#include "platform/ui/messages.h"
#include "tests/support/application.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/temp_folder.h"

namespace vestaro {
namespace {

// Differs from the save filter only by the missing space before "(*.*)"; both must convert to the
// same names.
const QString kFiltroApri = "Testi RTF|*.rtf|Testi ASCII|*.txt|Tutti i file(*.*)|*.*";
const QString kFiltroSalva = "Testi RTF|*.rtf|Testi ASCII|*.txt|Tutti i file (*.*)|*.*";

TEST(FileDialogs, FiltersShowEachDescriptionWithItsPatternsOnce) {
    // The pattern written inside a description is dropped and "*.*" becomes "*": "Tutti i
    // file(*.*)|*.*" gives "Tutti i file (*)".
    const QStringList expected{"Testi RTF (*.rtf)", "Testi ASCII (*.txt)", "Tutti i file (*)"};
    EXPECT_EQ(nameFilters(kFiltroApri), expected);
    EXPECT_EQ(nameFilters(kFiltroSalva), expected);
    // Several patterns of one entry are split at ";" and joined with spaces, the form Qt expects.
    EXPECT_EQ(nameFilters("Immagini|*.bmp;*.jpg"), QStringList{"Immagini (*.bmp *.jpg)"});
    EXPECT_EQ(nameFilters(""), QStringList{});
}

// What the user does in the file dialog once it is open.
void quandoSiApre(std::function<void(QFileDialog&)> azione) {
    // Queued now, run by the dialog's own event loop. The action is captured by copy because the
    // parameter is gone by then.
    QTimer::singleShot(0, [azione] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        azione(*dialog);
    });
}

TEST(FileDialogs, OpenAndSaveDialogsGiveTheFileChosenOrTheCancel) {
    test::application();
    test::TempFolder folder;
    const QString lettera = folder.write("lettera.rtf", "{\\rtf1 }");

    QStringList filtri;
    QString cartella;
    quandoSiApre([&](QFileDialog& dialog) {
        filtri = dialog.nameFilters();
        cartella = dialog.directory().absolutePath();
        dialog.selectFile(lettera);
        // QFileDialog makes accept protected; through the base class the call is allowed and still
        // reaches its override.
        static_cast<QDialog&>(dialog).accept();
    });
    FileChoice scelta = openFile(kFiltroApri, folder.path(), "Apri");
    EXPECT_EQ(filtri, nameFilters(kFiltroApri));
    EXPECT_EQ(cartella, QDir(folder.path()).absolutePath());
    EXPECT_TRUE(scelta.accepted);
    EXPECT_EQ(scelta.path, lettera);

    quandoSiApre([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_FALSE(openFile(kFiltroApri, folder.path()).accepted);

    const QString nuova = folder.file("nuova.txt");
    quandoSiApre([&](QFileDialog& dialog) {
        // Checked in here because the dialog exists only while saveFile runs.
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        dialog.selectFile(nuova);
        static_cast<QDialog&>(dialog).accept();
    });
    scelta = saveFile(kFiltroSalva, folder.path());
    EXPECT_TRUE(scelta.accepted);
    EXPECT_EQ(scelta.path, nuova);
}

TEST(FileDialogs, ReplacingAFileAsksFirstAndNoShowsTheDialogAgain) {
    test::TempFolder folder;
    const QString esistente = folder.write("lettera.rtf", "vecchia");
    const QString nuova = folder.file("altra.rtf");
    test::ScriptedDialogs dialogs;
    test::ScriptedMessages messages;

    // No to the question: the dialog again, where another name is chosen without a question.
    dialogs.save(esistente).save(nuova);
    messages.answer(msg::No);
    FileChoice scelta = saveFile(kFiltroSalva, folder.path());
    EXPECT_TRUE(scelta.accepted);
    EXPECT_EQ(scelta.path, nuova);
    // One question for two dialogs: only the first name was already taken.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text, QDir::toNativeSeparators(esistente) + " esiste gi\u00E0.\nSostituirlo?");
    // The second button, No, is the default, so Enter alone does not replace the file.
    EXPECT_EQ(messages.last().style, msg::YesNo | msg::Exclamation | msg::DefaultButton2);
    EXPECT_EQ(messages.last().title, "Salva con nome");
    ASSERT_EQ(dialogs.fileDialogs().size(), 2u);
    EXPECT_TRUE(dialogs.fileDialogs()[0].save);
    EXPECT_EQ(dialogs.fileDialogs()[0].filter, kFiltroSalva);
    EXPECT_EQ(dialogs.fileDialogs()[0].folder, folder.path());

    // Yes: the file is chosen; a cancel after No chooses nothing.
    dialogs.save(esistente);
    messages.answer(msg::Yes);
    scelta = saveFile(kFiltroSalva);
    EXPECT_TRUE(scelta.accepted);
    EXPECT_EQ(scelta.path, esistente);
    // No brings the dialog back, and that second showing takes the queued cancel.
    dialogs.save(esistente).cancelSave();
    messages.answer(msg::No);
    EXPECT_FALSE(saveFile(kFiltroSalva).accepted);
}

TEST(FileDialogs, ScriptedDialogsAnswerEachKindFromTheQueueAndCancelWhenItIsEmpty) {
    test::ScriptedDialogs dialogs;
    dialogs.open("/lettere/a.rtf").cancelOpen();
    EXPECT_EQ(openFile(kFiltroApri).path, "/lettere/a.rtf");
    EXPECT_FALSE(openFile(kFiltroApri).accepted);
    // Both queued answers are used up, so this cancel comes from the empty queue.
    EXPECT_FALSE(openFile(kFiltroApri).accepted);
    ASSERT_EQ(dialogs.fileDialogs().size(), 3u);
    EXPECT_FALSE(dialogs.fileDialogs()[0].save);
    // No title was passed above: "Apri" is the default.
    EXPECT_EQ(dialogs.fileDialogs()[0].title, "Apri");
}

}  // namespace
}  // namespace vestaro
