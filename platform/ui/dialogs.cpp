#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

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

class WidgetDialogs : public DialogService {
public:
    PrinterChoice printer(const QStringList& printers, const QString& current) override {
        PrinterDialog dialog(printers, current, QApplication::activeWindow());
        dialog.exec();
        return dialog.choice();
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

}  // namespace vestaro
