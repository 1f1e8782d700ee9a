#pragma once

#include <QWidget>
#include <array>

class QButtonGroup;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace vestaro {

class TabComunicazioni;

// The configuration window: modem and serial port, the letters' printer, the access code, sound
// effects and desktop pictures, each area's music and picture, and the phone tariff tables.
// Modeless, it disables the main window while it is open; every choice takes effect at once for the
// run, and only its confirmed Ok writes the settings file and closes it.
class Inizio : public QWidget {
    Q_OBJECT
public:
    explicit Inizio(QWidget* parent = nullptr);
    ~Inizio() override;
    // The window open now; null when none.
    static Inizio* aperto();

    // The music and picture boxes from the area variables (after the area dialog's OK).
    void aggiorna_percorsi();

signals:
    // The window has closed: its unload ran (config_chiusa is 1).
    void chiusa();

public:
    // --- Handlers ----------------------------------------------------------------------------------

    void Gen_Click(int index);
    void OutCom_Click();
    void cmb_printer_Click();
    void cmd_pass_Click();
    void Soun_Click(int index);
    void Desk_yesno_Click();
    void cmd_change_Click(int row);
    void logo_Click();
    void HelpAtt_Click();
    void Ok_Click();

    // --- Controls ----------------------------------------------------------------------------------

    QFrame* SSPanel1 = nullptr;
    QToolButton* logo = nullptr;
    QLabel* ipertesto = nullptr;
    QToolButton* Ok = nullptr;
    QTabWidget* TabSet = nullptr;

    // "GENERALI"
    std::array<QGroupBox*, 3> SSFrame1{};
    std::array<QToolButton*, 3> Gen{};
    std::array<QLabel*, 3> Des{};
    QLabel* Label1 = nullptr;
    QLabel* porta_sistema = nullptr;  // the device the number stands for (serial::dispositivo_com)
    QComboBox* cmb_printer = nullptr;
    QLineEdit* txt_pass = nullptr;
    QPushButton* cmd_pass = nullptr;
    QLabel* HelpAtt = nullptr;
    QFrame* PanCom = nullptr;
    std::array<QRadioButton*, 8> OptSpeed{};
    std::array<QRadioButton*, 4> OptFlux{};
    std::array<QRadioButton*, 2> Optdat{};
    std::array<QRadioButton*, 2> Optstop{};
    std::array<QRadioButton*, 2> OptEco{};
    std::array<QRadioButton*, 2> OptCall{};
    std::array<QRadioButton*, 3> OptPar{};
    QLineEdit* ATTxt = nullptr;
    QPushButton* OutCom = nullptr;
    QFrame* contatti = nullptr;

    // "COMUNICAZIONI"
    TabComunicazioni* comunicazioni = nullptr;

    // "SUONI && IMMAGINI"
    std::array<QLineEdit*, 6> PathImg{};
    std::array<QLineEdit*, 6> PathSnd{};
    std::array<QPushButton*, 6> cmd_change{};
    QPushButton* Desk_yesno = nullptr;
    std::array<QPushButton*, 2> Soun{};  // 0 the sound test, 1 the switch

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void layOut();
    QWidget* createGenerali();
    QWidget* createSuoni();
    void createPanCom(QWidget* page);
    void createContatti(QWidget* page);
    void Load();
    void Form_Unload();
    void mostra_modem();
    void mostra_suoni();
    void mostra_immagini();
    void mostra_porta(int port);
    void seleziona_opzioni();
    void carica_stampanti();
    void aiuto(QObject* target, QEvent* event);

    QButtonGroup* speed_ = nullptr;
    QButtonGroup* flux_ = nullptr;
    QButtonGroup* dati_ = nullptr;
    QButtonGroup* stop_ = nullptr;
    QButtonGroup* eco_ = nullptr;
    QButtonGroup* call_ = nullptr;
    QButtonGroup* par_ = nullptr;
    // Where frm_new_pass puts a new code: the stored code is a hash, so the window never shows it.
    QLineEdit* codice_nuovo_ = nullptr;
    bool codice_cambiato_ = false;  // a new code was confirmed in this opening
    bool ok_confermato_ = false;    // the confirmed Ok is closing the window
};

}  // namespace vestaro
