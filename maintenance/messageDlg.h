#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "maintenance/avanzamento.h"

class QPlainTextEdit;
class QPushButton;

namespace vestaro {

// The progress window of the long maintenance jobs (the reorganisation, the history merge, the
// capture): above every other window while a job runs, one line a phase. It is loaded by the first
// job that uses it, centred on the screen, and stays loaded, hidden between jobs, until its button
// unloads it or the program ends.
class messageDlg : public QWidget {
    Q_OBJECT
public:
    // The loaded window; loads it when it is not.
    static messageDlg* finestra();
    // The loaded window; null when it is not.
    static messageDlg* caricata();

    // The protocol finestra_avanzamento. A job starts: its first line is the whole text, its title
    // the caption, the button hidden and cut off below the lines, the window shown.
    void inizio(const QString& titolo, const QString& prima_riga);
    // A later phase: its line appended.
    void riga(const QString& testo);
    // The job ended: the window hidden, with its text.
    void fine();

    // The text of Message: each line followed by CR LF.
    const QString& testo() const { return testo_; }

    QPlainTextEdit* Message = nullptr;
    QPushButton* ClCmd = nullptr;

private:
    messageDlg();
    void ClCmd_Click();
    void mostra_testo();

    QString testo_;
};

// A job's Avanzamento on the progress window: its lines go to messageDlg, its messages to
// mostra_avviso, its pauses to eventi.
Avanzamento finestra_avanzamento(std::function<void()> eventi);

}  // namespace vestaro
