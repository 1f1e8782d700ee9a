#pragma once

#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <utility>

class QLabel;
class QTimer;

namespace vestaro {

// The floppy-save window: a picture slides along a dark blue strip above "Attendere prego ...",
// while a looping sound plays. Its construction is the load (centred, the timer started, the sound
// on); its destruction the unload (the timer stopped, the closing sound in the looping one's place).
class frm_backup : public QWidget {
    Q_OBJECT
public:
    explicit frm_backup(QWidget* parent = nullptr);
    ~frm_backup() override;

    // One step of the animation, in twips on the place of Main: 100 to the left; past 1680, another
    // 100 to the left and 80 down; below 560, back to the right edge at the top.
    void tmrBounce_Timer();
    // Where Main lies, in twips.
    QPoint posizioneMain() const { return posizione_; }

    QTimer* tmrBounce = nullptr;
    QLabel* Main = nullptr;
    QLabel* Label1 = nullptr;

private:
    void poni(const QPoint& twips);

    QPoint posizione_;
};

// The exchange between a floppy save and its window: the save's progress callback shows the window
// before each file it copies (the first show loads it), and the caller unloads it once the save has
// returned, whatever its result; the save never closes it. A save that copies nothing never shows it.
//
//     AnimazioneBackup animazione(this);
//     const Salvataggio salvato = salva_floppy(folder, cartelle_floppy(), oggi, animazione.progresso());
//     animazione.scarica();
class AnimazioneBackup {
public:
    // parent: the window the save works for; the animation window is a tool window of it.
    explicit AnimazioneBackup(QWidget* parent = nullptr) : parent_(parent) {}
    // Unloads the window when the caller has not.
    ~AnimazioneBackup() { scarica(); }
    AnimazioneBackup(const AnimazioneBackup&) = delete;
    AnimazioneBackup& operator=(const AnimazioneBackup&) = delete;

    // Shows the window, loading it the first time.
    void mostra();
    // What a save calls before each file: mostra, then the save's pause (where the slide moves).
    std::function<void()> progresso(std::function<void()> pausa = {}) {
        return [this, pausa = std::move(pausa)] {
            mostra();
            if (pausa) pausa();
        };
    }
    // Unloads the window, when it is loaded.
    void scarica();
    // The window while it is loaded; null before the first show and after the unload.
    frm_backup* finestra() const { return finestra_; }

private:
    QPointer<QWidget> parent_;
    QPointer<frm_backup> finestra_;
};

}  // namespace vestaro
