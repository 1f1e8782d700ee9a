#include "app/settings.h"

#include <QDir>
#include <QRegularExpression>
#include <utility>

#include "app/mci_errors.h"
#include "app/program_end.h"
#include "app/shared_state.h"
#include "app/sound_effects.h"
#include "platform/runtime/basic.h"
#include "platform/runtime/floppy_drive.h"
#include "platform/runtime/folders.h"
#include "platform/runtime/ini.h"
#include "platform/ui/messages.h"

namespace vestaro {

namespace {

// A step of loadconfig that failed, with the BASIC error number it stands for.
struct ConfigError {
    int numero;
};

// A BASIC conversion of a settings value; its failure becomes the loader's.
template <typename F>
auto convert(F f, const QString& value) {
    try {
        return f(value);
    } catch (const basic::BasicError& e) {
        throw ConfigError{int(e.code())};
    }
}

SceltaStampante& sceltaStampante() {
    static SceltaStampante choose;
    return choose;
}

// The keys of one settings file; a file that cannot be read fails every read.
class Reader {
public:
    explicit Reader(QString file) : file_(std::move(file)) {}

    QString text(const QString& section, const QString& key, const QString& fallback = {}) const {
        try {
            return profileString(file_, section, key, fallback);
        } catch (const IniError&) {
            throw ConfigError{errore::PathFileAccess};
        }
    }

    qint16 integer(const QString& section, const QString& key) const {
        return convert([](const QString& v) { return basic::CInt(v); }, text(section, key));
    }

    double number(const QString& section, const QString& key) const {
        return convert([](const QString& v) { return basic::CDbl(v); }, text(section, key));
    }

    // "True"/"False" in any case, or a number: 0 is false, any other true.
    bool truth(const QString& section, const QString& key) const {
        const QString value = text(section, key).trimmed();
        if (value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
        if (value.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
        return convert([](const QString& v) { return basic::CDbl(v) != 0; }, value);
    }

private:
    QString file_;
};

// The floppy drive's folder: "a:\" of the other folders stands for it. Its own "a:\" is the drive.
QString floppyFolder(const Reader& ini) {
    const QString floppy = ini.text(QStringLiteral("Setup"), QStringLiteral("floppy"));
    return floppy.isEmpty() ? FloppyDrive::defaultFolder()
                            : percorso_impostazione(floppy, FloppyDrive::defaultFolder());
}

// [Root] dir as an absolute path; empty when the key names none.
QString rootFolder(const Reader& ini, const QString& floppy) {
    const QString root = percorso_impostazione(
        ini.text(QStringLiteral("Root"), QStringLiteral("dir"), QStringLiteral("c:\\")), floppy);
    return root.isEmpty() ? QString() : QDir(root).absolutePath();
}

void read(SharedState& s) {
    const Reader ini(file_impostazioni());
    const QString setup = QStringLiteral("Setup");

    s.dir_floppy = floppyFolder(ini);
    s.dir_sorgente = percorso_impostazione(
        ini.text(QStringLiteral("Source"), QStringLiteral("dir"), QStringLiteral("a:\\")), s.dir_floppy);
    s.dir_root = rootFolder(ini, s.dir_floppy);
    if (s.dir_root.isEmpty() || !QDir::setCurrent(s.dir_root)) throw ConfigError{errore::PathNotFound};
    s.dir_dbase = s.dir_root + QStringLiteral("/dbase");
    s.dir_backup = s.dir_root + QStringLiteral("/backup");
    s.dir_park = s.dir_root + QStringLiteral("/park");
    s.dir_suoni = s.dir_root + QStringLiteral("/suoni");
    s.dir_picture = s.dir_root + QStringLiteral("/picture");
    // The help files are folders of pages in the installation's help folder.
    s.help_manuale = s.dir_root + QStringLiteral("/help/manuale");
    s.help_leggimi = s.dir_root + QStringLiteral("/help/leggimi");
    s.dir_cd = s.dir_sorgente;
    s.dir_video = s.dir_cd + QStringLiteral("/video");

    s.setup_qset = ini.text(setup, QStringLiteral("qset"));
    s.intro_attiva = ini.truth(setup, QStringLiteral("intro"));
    s.modem_collegato = ini.integer(setup, QStringLiteral("conn"));
    s.porta_com = ini.integer(setup, QStringLiteral("com"));
    s.stampante = ini.text(setup, QStringLiteral("printer"));
    if (sceltaStampante()) sceltaStampante()(s.stampante);
    s.stato_finestra = ini.integer(setup, QStringLiteral("desk"));
    s.immagini_desktop = ini.integer(setup, QStringLiteral("yesnoimg"));
    s.suoni_attivi = ini.integer(setup, QStringLiteral("snd"));
    s.chiave_codifica = ini.text(setup, QStringLiteral("chiave"), kChiaveCodifica);

    s.suono_avvio = s.dir_suoni + QStringLiteral("/Tada.Wav");
    s.suono_uscita = s.dir_suoni + QStringLiteral("/Sttng.Wav");

    const QString suoni = QStringLiteral("Suoni");
    s.suono_rubrica = ini.text(suoni, QStringLiteral("rubrica"));
    s.suono_agenda = ini.text(suoni, QStringLiteral("agenda"));
    s.suono_bilancio = ini.text(suoni, QStringLiteral("bilancio"));
    s.suono_editor = ini.text(suoni, QStringLiteral("editor"));
    s.suono_banca = ini.text(suoni, QStringLiteral("banca"));
    s.suono_budget = ini.text(suoni, QStringLiteral("budget"));

    s.file_desktop = s.dir_picture + QStringLiteral("/desk.dib");

    const QString image = QStringLiteral("Image");
    s.immagine_budget = ini.text(image, QStringLiteral("budget"));
    s.immagine_agenda = ini.text(image, QStringLiteral("agenda"));
    s.immagine_bilancio = ini.text(image, QStringLiteral("bilancio"));
    s.immagine_banca = ini.text(image, QStringLiteral("banca"));
    s.immagine_rubrica = ini.text(image, QStringLiteral("rubrica"));

    const QString comm = QStringLiteral("Comm");
    s.comm_stazione = ini.text(comm, QStringLiteral("stazione"));
    s.comm_linea = ini.text(comm, QStringLiteral("linea"));
    s.comm_speed = ini.number(comm, QStringLiteral("speed"));
    s.comm_flusso = ini.integer(comm, QStringLiteral("flusso"));
    s.comm_dati = ini.integer(comm, QStringLiteral("dati"));
    s.comm_stop = ini.integer(comm, QStringLiteral("stop"));
    s.comm_chiamata = ini.text(comm, QStringLiteral("chiamata"));
    s.comm_at = ini.text(comm, QStringLiteral("comAT"));
    s.comm_eco = ini.integer(comm, QStringLiteral("eco"));
    s.comm_parita = ini.text(comm, QStringLiteral("parita"));

    s.segnale = 0;
}

}  // namespace

QString cartella_windows() { return configFolder(); }

QString cartella_installazione() { return dataFolder(); }

QString file_impostazioni() { return cartella_windows() + QLatin1Char('/') + kSettingsFileName; }

QString cartella_installazione_impostata() {
    try {
        const Reader ini(file_impostazioni());
        return rootFolder(ini, floppyFolder(ini));
    } catch (const ConfigError&) {
        // Read before anything is loaded: loadconfig tells an unreadable file when it runs.
        return {};
    }
}

QString percorso_impostazione(const QString& value, const QString& floppy) {
    QString path = value.trimmed();
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    static const QRegularExpression drive(QStringLiteral("^([A-Za-z]):"));
    if (const auto match = drive.match(path); match.hasMatch()) {
        const QChar letter = match.captured(1).at(0).toLower();
        QString base = cartella_installazione();
        if (letter == QLatin1Char('a') || letter == QLatin1Char('b'))
            base = floppy.isEmpty() ? FloppyDrive::defaultFolder() : floppy;
        path = base + QLatin1Char('/') + path.mid(2);
    }
    if (path.isEmpty()) return path;
    return QDir::toNativeSeparators(QDir::cleanPath(path));
}

bool loadconfig() {
    SharedState& s = stato();
    try {
        read(s);
        return true;
    } catch (const ConfigError& e) {
        messaggio_errore_mci(e.numero);
        effetto_sonoro(QStringLiteral("soundba"));
        msgBox(QStringLiteral("Procedura annullata"), msg::Critical,
               QStringLiteral(" Errore di configurazione "));
        termina_programma(1);
        return false;
    }
}

SceltaStampante setSceltaStampante(SceltaStampante choose) {
    return std::exchange(sceltaStampante(), std::move(choose));
}

void scegli_stampante(const QString& deviceName) {
    if (sceltaStampante()) sceltaStampante()(deviceName);
}

void salva_stato_finestra() {
    scrivi_impostazione(QStringLiteral("Setup"), QStringLiteral("desk"),
                        QString::number(stato().stato_finestra));
}

bool scrivi_impostazione(const QString& section, const QString& key, const QString& value) {
    return scrivi_impostazione(file_impostazioni(), section, key, value);
}

bool scrivi_impostazione(const QString& file, const QString& section, const QString& key,
                         const QString& value) {
    try {
        writeProfileString(file, section, key, value);
        return true;
    } catch (const IniError& e) {
        effetto_sonoro(QStringLiteral("MsgInfo"));
        msgBox(QStringList{QStringLiteral("L'impostazione [%1] %2 non è stata registrata.").arg(section, key),
                           e.message(), QStringLiteral("Resta in vigore il valore precedente.")},
               msg::Exclamation, QStringLiteral("Attenzione!"));
        return false;
    }
}

bool scrivi_impostazioni(const QList<ProfileEntry>& entries) {
    try {
        writeProfileStrings(file_impostazioni(), entries);
        return true;
    } catch (const IniError& e) {
        effetto_sonoro(QStringLiteral("MsgInfo"));
        msgBox(QStringList{QStringLiteral("Le impostazioni non sono state registrate."), e.message(),
                           QStringLiteral("Restano in vigore i valori precedenti.")},
               msg::Exclamation, QStringLiteral("Attenzione!"));
        return false;
    }
}

}  // namespace vestaro
