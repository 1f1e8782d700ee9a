#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "platform/ui/messages.h"

namespace vestaro {

namespace {

// The printer dialog: the printer and the copies, nothing else the print routines would ignore.
class PrinterDialog : public QDialog {
public:
    PrinterDialog(const QStringList& printers, const QString& current, QWidget* parent) : QDialog(parent) {
        setWindowTitle(QStringLiteral("Stampa"));
        setWindowModality(Qt::ApplicationModal);
        printer_ = new QComboBox(this);
        printer_->setObjectName(QStringLiteral("stampante"));
        printer_->addItems(printers);
        printer_->setCurrentIndex(std::max(0, int(printers.indexOf(current))));
        copies_ = new QSpinBox(this);
        copies_->setObjectName(QStringLiteral("copie"));
        copies_->setRange(1, 99);
        auto* form = new QFormLayout;
        form->addRow(QStringLiteral("&Stampante:"), printer_);
        form->addRow(QStringLiteral("Numero di &copie:"), copies_);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
        buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annulla"));
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(form);
        layout->addWidget(buttons);
    }

    PrinterChoice choice() const {
        return {result() == QDialog::Accepted, printer_->currentText(), copies_->value()};
    }

private:
    QComboBox* printer_;
    QSpinBox* copies_;
};

// Qt's own file dialog (not the desktop's), so that it looks and answers the same everywhere.
FileChoice fileDialog(QFileDialog::AcceptMode mode, const QString& title, const QString& filter,
                      const QString& folder) {
    QString start = folder;
    if (start.isEmpty()) start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (start.isEmpty() || !QFileInfo(start).isDir()) start = QDir::homePath();
    QFileDialog dialog(QApplication::activeWindow(), title, start);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilters(nameFilters(filter));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return {true, QFileInfo(dialog.selectedFiles().front()).absoluteFilePath()};
}

class WidgetDialogs : public DialogService {
public:
    PrinterChoice printer(const QStringList& printers, const QString& current) override {
        PrinterDialog dialog(printers, current, QApplication::activeWindow());
        dialog.exec();
        return dialog.choice();
    }
    FileChoice openDialog(const QString& title, const QString& filter, const QString& folder) override {
        return fileDialog(QFileDialog::AcceptOpen, title, filter, folder);
    }
    FileChoice saveDialog(const QString& title, const QString& filter, const QString& folder) override {
        return fileDialog(QFileDialog::AcceptSave, title, filter, folder);
    }
};

DialogService*& installed() {
    static DialogService* service = nullptr;
    return service;
}

}  // namespace

DialogService& dialogService() {
    static WidgetDialogs widgets;
    return installed() ? *installed() : widgets;
}

DialogService* setDialogService(DialogService* service) { return std::exchange(installed(), service); }

FileChoice openFile(const QString& filter, const QString& folder, const QString& title) {
    return dialogService().openDialog(title, filter, folder);
}

FileChoice saveFile(const QString& filter, const QString& folder, const QString& title) {
    for (;;) {
        const FileChoice choice = dialogService().saveDialog(title, filter, folder);
        if (!choice.accepted || !QFileInfo::exists(choice.path)) return choice;
        const int answer =
            msgBox(QStringList{QDir::toNativeSeparators(choice.path) + QStringLiteral(" esiste gi\u00E0."),
                               QStringLiteral("Sostituirlo?")},
                   msg::YesNo | msg::Exclamation | msg::DefaultButton2, title);
        if (answer == msg::Yes) return choice;
    }
}

QStringList nameFilters(const QString& filter) {
    // A description may already show its patterns, as "Tutti i file(*.*)" does: they are shown once.
    static const QRegularExpression shownPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        description.remove(shownPatterns);
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
            patterns << (pattern.trimmed() == QStringLiteral("*.*") ? QStringLiteral("*")
                                                                    : pattern.trimmed());
        filters << description.trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                       QLatin1Char(')');
    }
    return filters;
}

}  // namespace vestaro
