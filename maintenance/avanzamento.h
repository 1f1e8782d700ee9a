#pragma once

// What a long maintenance job tells its window while it runs: the progress window's lines (a caption
// and a first line, one line a phase, the end), its messages, and the pauses in which the window lets
// its events run. The job decides every text; the window only shows them.

#include <QString>
#include <functional>

#include "app/avviso.h"

namespace vestaro {

struct Avanzamento {
    // The job starts: the progress window gets its caption and its first line.
    std::function<void(const QString& titolo, const QString& prima_riga)> inizio;
    // A later phase's line, appended.
    std::function<void(const QString& riga)> riga;
    // The job ended (completed or not): the progress window hides.
    std::function<void()> fine;
    // A message of the job, shown where it stands; empty: mostra_avviso shows it.
    std::function<void(const Avviso& avviso)> avviso;
    // Between steps and every kRighePerPausa rows of a long loop: the window lets its events run,
    // through a PassoLungo of its own (app/passo_lungo.h), so no click runs inside the job.
    std::function<void()> eventi;
    // A later caption of the progress window, set at a phase after its line.
    std::function<void(const QString& titolo)> didascalia;

    static constexpr int kRighePerPausa = 512;

    void avvia(const QString& titolo, const QString& prima_riga) const {
        if (inizio) inizio(titolo, prima_riga);
    }
    void aggiungi(const QString& testo) const {
        if (riga) riga(testo);
    }
    void termina() const {
        if (fine) fine();
    }
    void mostra(const Avviso& a) const {
        if (avviso)
            avviso(a);
        else
            mostra_avviso(a);
    }
    void intitola(const QString& titolo) const {
        if (didascalia) didascalia(titolo);
    }
    void pausa() const {
        if (eventi) eventi();
    }
    // The pause of a loop, after every kRighePerPausa rows.
    void pausa_ogni(qint64 riga) const {
        if (riga % kRighePerPausa == 0) pausa();
    }
};

}  // namespace vestaro
