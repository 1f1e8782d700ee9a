#pragma once

#include <QFrame>
#include <array>

#include "data/ledger_records.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace vestaro {

// The budget window's panel on the chart of chapters and items: it lists the names of one kind and
// adds or deletes names of that kind, so that a chapter can be added without leaving the budget.
class PanVociCap : public QFrame {
    Q_OBJECT

public:
    explicit PanVociCap(QWidget* parent = nullptr);
    ~PanVociCap() override;

    // 1 while the panel shows the chapters, 0 the items.
    int modo_piano() const { return modo_piano_; }

    // --- Procedures ------------------------------------------------------------------------------

    // Opens the panel on a kind (1 chapters, 0 items): caption, list, shown.
    void loadfrm(int modo);
    // Refills the list from the chart's names of the panel's kind.
    void loadvox();
    // Add the name in the box as a chapter or an item, unless the list has it already (any case).
    void updcap();
    void updvox();
    // Deletes the first name of the kind that equals the box's text ignoring case, after asking.
    void Deletevox();

    // --- Handlers --------------------------------------------------------------------------------

    // 0 add, 1 delete, 2 close.
    void vox_cmd_Click(int index);
    void ListVox_Click(QListWidgetItem* item);

    // --- Controls --------------------------------------------------------------------------------

    QLabel* caption = nullptr;
    QListWidget* ListVox = nullptr;
    QLineEdit* vox = nullptr;
    std::array<QPushButton*, 3> vox_cmd{};
    QLabel* ipertesvox = nullptr;

signals:
    // " Annulla ": the panel hid itself.
    void chiuso();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    data::ChartKind tipo() const;
    void aggiungi();
    void rifiuta_nome(bool cancellazione);

    int modo_piano_ = 1;
};

}  // namespace vestaro
