#pragma once

#include <QString>
#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;

namespace vestaro {

// The call-unit counter window (caption "Contascatti"): the seconds, the units and the amount of the
// call being counted, in a small window that stays above the others, and minimised shows its units
// and amount as its caption. The phone book gives it its values; it never reads the phone book, so
// it can outlive it with the last values shown.
class frm_scatti : public QWidget {
    Q_OBJECT

public:
    explicit frm_scatti(QWidget* parent = nullptr);

    // The seconds label.
    void mostra_secondi(const QString& secondi);
    // A unit counted: in the normal state the units and amount labels and the caption "Contascatti";
    // minimised, the caption ridotta ("3 - L. 381") only.
    void mostra_scatti(const QString& scatti, const QString& importo, const QString& ridotta);
    // "&Disconnetti": the units and amount labels emptied, the seconds kept.
    void svuota_conteggio();

    void cmd_aicona_Click();

    QFrame* pnl_ContSca = nullptr;
    QLabel* Lbl_Sec = nullptr;
    QLabel* Lbl_Sca = nullptr;
    QLabel* lbl_imp = nullptr;
    QPushButton* cmd_aicona = nullptr;

signals:
    // Back to the normal state from minimised: the phone book places the window and refreshes it.
    void ripristinata();
    // The window closes: the count ends with it.
    void chiusa();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QString ridotta_;  // the caption while minimised
};

}  // namespace vestaro
