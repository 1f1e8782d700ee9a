// The main window's Unload: the whole shut-down of the program.
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <memory>

#include "app/MainMDI.h"
#include "app/areas.h"
#include "app/db_utils.h"
#include "app/families/chiudi_finestre.h"
#include "app/floppy.h"
#include "app/frm_backup.h"
#include "app/media_device.h"
#include "app/shared_state.h"
#include "app/sound_effects.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/ini.h"
#include "platform/ui/messages.h"
#include "platform/ui/sound.h"

namespace vestaro {

namespace {

// A disk is counted full when its running sum passes this many bytes.
constexpr qint64 kDiskLimit = 1429999;
void suono_uscita() {
    // Played to its end, so that it is heard before the program ends.
    if (stato().segnale == 1) suona_file(stato().suono_uscita, snd::Sync);
}

// Deletes every file of a folder of the installation; false when one could not be deleted.
bool elimina_file(const QString& folder, const QString& installation) {
    if (!inside_installation(folder, installation)) return false;
    bool all = true;
    const QDir dir(folder);
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        all = QFile::remove(info.absoluteFilePath()) && all;
    return all;
}

// Deletes the files a completed series holds, each only while it is as it was copied and inside the
// installation; the folder's other files stay. False when one of them stays.
bool elimina_salvati(const Salvataggio& saved, const QString& installation) {
    if (!saved.completo) return false;
    bool all = true;
    for (const FileSalvato& file : saved.file) {
        const QFileInfo now(file.path);
        if (!now.exists()) continue;
        const bool unchanged = now.size() == file.size && now.lastModified() == file.modified;
        all = unchanged && inside_installation(file.path, installation) && QFile::remove(file.path) && all;
    }
    return all;
}

}  // namespace

int stima_dischi(const QString& folder) {
    const QFileInfoList files =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    int disks = 1;
    if (files.isEmpty()) return disks;
    qint64 sum = files.front().size();
    for (qsizetype i = 1; i < files.size(); ++i) {
        const qint64 length = files[i].size();
        sum += length;
        if (sum > kDiskLimit) {
            ++disks;
            sum = length;
        }
    }
    return disks;
}

void MainMDI::closeEvent(QCloseEvent* event) {
    if (chiusura_in_corso_) {
        event->accept();
        return;
    }
    if (msgBox(QStringLiteral("Richiesta di Fine Lavoro. Confermi?  "), msg::YesNo + msg::Question,
               QStringLiteral("Attenzione")) != msg::Yes) {
        event->ignore();
        return;
    }
    chiusura_in_corso_ = true;
    fine_lavoro();
    event->accept();
    if (servizi_.fine_programma) servizi_.fine_programma();
}

bool MainMDI::fine_lavoro() {
    SharedState& s = stato();
    chiudi_tutte_le_finestre();
    QCoreApplication::processEvents();

    try {
        chiudi_db();
    } catch (...) {
    }
    try {
        if (servizi_.file_impostazioni)
            writeProfileString(servizi_.file_impostazioni(), QStringLiteral("Setup"), QStringLiteral("intro"),
                               s.intro_attiva ? QStringLiteral("1") : QStringLiteral("0"));
    } catch (...) {
    }
    timer_->stop();
    timer_->setInterval(0);

    // The restored history database is a simulation: it is removed below, never saved.
    if (!s.storico_attivo &&
        msgBox(QStringList{QStringLiteral("Richiesta di salvataggio del Database di Lavoro."),
                           QStringLiteral("Vuoi procedere al salvataggio?")},
               msg::YesNo + msg::Question, QStringLiteral("Attenzione")) == msg::Yes) {
        setEnabled(false);
        for (;;) {
            const int disks = stima_dischi(s.dir_dbase);
            if (msgBox(QStringList{QStringLiteral("Preparare n° ") + QString::number(disks) +
                                       QStringLiteral(" dischi floppy formattati a 1.44Mb."),
                                   QStringLiteral("Vuoi proseguire ?")},
                       msg::YesNo + msg::Question, QStringLiteral("Attenzione")) != msg::Yes) {
                suono_uscita();
                return false;
            }
            auto progress = std::make_unique<frm_backup>(this);
            progress->show();
            Salvataggio saved;
            try {
                saved = salva_floppy(s.dir_dbase, cartelle_floppy(), Clock::today(),
                                     [] { QCoreApplication::processEvents(); });
            } catch (...) {
            }
            if (saved.completo) {
                progress.reset();
                if (msgBox(
                        QStringList{QStringLiteral("Il salvataggio del DataBase di Lavoro è stato eseguito "
                                                   "correttamente"),
                                    QStringLiteral("Vuoi eliminare il DataBase di Lavoro?")},
                        msg::YesNo, QStringLiteral("Attenzione")) == msg::Yes &&
                    msgBox(QStringLiteral("Sei veramente sicuro di ELIMINARE il Database di Lavoro?"),
                           msg::YesNo, QStringLiteral("Attenzione")) == msg::Yes) {
                    elimina_salvati(saved, s.dir_root);
                    effetto_sonoro(QStringLiteral("Pausa"));
                    msgBox(QStringLiteral("Database di Lavoro eliminato correttamente!"));
                }
                break;
            }
            const int again = msgBox(
                QStringList{QStringLiteral("Il salvataggio del DataBase di Lavoro non è stato portato a "
                                           "termine"),
                            QStringLiteral("Vuoi riprovare")},
                msg::YesNo, QStringLiteral("Attenzione"));
            progress.reset();
            if (again != msg::Yes) break;
        }
    }

    suono_uscita();
    for (MediaDevice* device : {&mmcontrol1(), &mmcontrol2()}) {
        device->command(QStringLiteral("Stop"));
        if (device->mode() != MediaDevice::kNotOpen) device->command(QStringLiteral("Close"));
    }
    const QString history = s.dir_root + QStringLiteral("/storico_dati");
    if (!s.dir_root.isEmpty() && QFileInfo(history).isDir() && elimina_file(history, s.dir_root))
        QDir().rmdir(history);
    return true;
}

}  // namespace vestaro
