#pragma once

#include <QDate>
#include <QDialog>
#include <QMap>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <array>
#include <functional>

#include "data/flows_records.h"
#include "flows/giornale.h"
#include "platform/dbase/dynaset.h"

class QComboBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace vestaro {

// --- What the posting computes --------------------------------------------------------------------

// The posting list: its heading row is the view's header, then at most these entries.
inline constexpr int kRighePreventivi = 499;

// A pending ledger entry as the posting list shows it, with its record number.
struct Preventivo {
    data::Record registrazione = 0;
    QDate datareg;
    double importo = 0;
    QVariant residuo;  // Null when it was never settled in part
    QString daravere;  // as stored: "A" income, anything else an expense
    QString capitolo;
    QString voce;
    QString note;
    // What is still due: the remainder when there is one, else the amount.
    double dovuto() const { return residuo.isValid() ? residuo.toDouble() : importo; }
};

// The holder's pending entries (fatto "0") dated in the period, newest first, chapters in order
// within a day.
QueryFlussi query_preventivi(double tit, const Periodo& periodo);
// Walks that selection: entries hidden from every list (saldacc "X") are left out, and the walk
// stops when the list is full. Throws dbase::DbError.
QVector<Preventivo> leggi_preventivi(dbase::Dynaset& rs, int righe = kRighePreventivi);
// The six cells of a list row: date, amount, remainder (empty when Null), side, chapter, item.
QStringList celle_preventivo(const Preventivo& preventivo);

// How the posting settles: 1 in full, 2 in part (the values of fatto_fut).
inline constexpr int kSaldoTotale = 1;
inline constexpr int kSaldoParziale = 2;

// What the register button leaves to be written into the ledger.
struct ScritturaBilancio {
    data::Record registrazione = 0;  // the chosen entry; 0 for a new one
    QDate datareg;                   // the movement's operation date
    double importo = 0;              // the movement's amount, whole lire
    bool entrata = true;             // daravere "A", else "D"
    QString capitolo;
    QString voce;
    QString note;
    double tit = 0;
    int fatto_fut = kSaldoTotale;
};

// Writes the ledger side of a posting (inside the caller's transaction when one is under way).
// A new entry gets the movement's amount and is written settled (fatto "1", residuo 0) whatever the
// mode: it owes nothing. A chosen entry takes the movement's date, side, chapter, item, holder and
// note; settled in full it gets fatto "1" and residuo 0, in part what it still owes, read from the
// record now, less the movement's amount, and it is settled when that leaves nothing. Throws
// dbase::DbError when the chosen entry is no longer in the journal or no longer pending, or when a
// write fails.
void salvafut(const data::Db& homebil, const ScritturaBilancio& scrittura);

// A posting as one change: the ledger entry (salvafut) and then the movement (write) in one engine
// transaction, so that either both are written or, when either fails, neither. Throws
// dbase::DbError; nothing is then written.
void registra_saldaconto(const data::Db& homebil, const ScritturaBilancio& scrittura,
                         const std::function<void()>& scrivi_movimento);

// --- The dialog ------------------------------------------------------------------------------------

// The posting dialog: the holder's pending ledger entries of the money-flows period, the one the
// movement pays or collects settled in full or in part, or a new ledger entry made from the
// movement. It writes nothing itself: its register button leaves esito_fut at 1 and the entry to
// write (scrittura), which the caller writes together with the movement.
class gridfut : public QDialog {
    Q_OBJECT

public:
    // The movement as the entry panel shows it.
    struct Movimento {
        QDate datareg;
        QString importo;  // the amount box's text, plain digits
        QString daravere = QStringLiteral("A");
    };

    gridfut(const Movimento& movimento, const Periodo& periodo, QWidget* parent = nullptr);
    ~gridfut() override;

    // 1 once the register button left an entry to write; 0 otherwise.
    int esito_fut = 0;
    // 1 a new ledger entry, 2 the chosen one; 1 settled in full, 2 in part.
    int modo_reg = 1;
    int fatto_fut = kSaldoTotale;
    const ScritturaBilancio& scrittura() const { return scrittura_; }

    // The list of pending entries, their record numbers kept by row.
    const QVector<Preventivo>& preventivi() const { return preventivi_; }
    // The picture file the settlement button shows ("check.bmp", "happy.bmp", "sad.bmp").
    const QString& immagine() const { return immagine_; }
    // The entry view is shown (else the list view).
    bool vista_registrazione() const;

    QFrame* SSPanel1 = nullptr;
    QFrame* SSPanel2 = nullptr;
    QFrame* SSPanel3 = nullptr;
    QTableWidget* Grid1 = nullptr;
    QComboBox* Titolare = nullptr;
    // Cancel, new entry.
    std::array<QPushButton*, 2> out{};
    QLabel* ipertesfu2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Datareg = nullptr;
    QLabel* importo = nullptr;
    QPushButton* Daravere = nullptr;
    QPushButton* Fatto = nullptr;
    QLabel* saldo = nullptr;
    QLabel* residuo = nullptr;
    QComboBox* Capitolo = nullptr;
    QComboBox* Voce = nullptr;
    QPlainTextEdit* Note = nullptr;
    // Register, help.
    std::array<QPushButton*, 2> Ok{};
    QLabel* ipertesfut = nullptr;

    void load_titolare();
    void loadvox();
    // A press on a list row (from 1).
    void Grid1_Click(int row);
    void out_Click(int index);
    void Ok_Click(int index);
    void Fatto_MouseDown();
    void Titolare_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOut();
    void loadgrid();
    void prepara_pannello();
    void vista_elenco();
    void apri_registrazione();
    void mostra_fatto(const QString& file);
    void rifiuta(QWidget* box, const QString& message, const QString& title);
    double importo_movimento() const;

    Movimento movimento_;
    Periodo periodo_;
    QVector<Preventivo> preventivi_;
    QList<std::pair<double, QString>> titolari_;
    int scelto_ = -1;  // the chosen entry's index in preventivi_; -1 for a new entry
    ScritturaBilancio scrittura_;
    QString immagine_;
    QMap<QString, QPixmap> immagini_;
};

}  // namespace vestaro
