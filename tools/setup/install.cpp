#include "tools/setup/install.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QVariant>

#include "data/tables.h"
#include "platform/dbase/db_error.h"
#include "platform/dbase/dbf_table.h"
#include "platform/runtime/access_code.h"
#include "platform/runtime/cp1252.h"
#include "platform/runtime/folders.h"
#include "platform/runtime/ini.h"
#include "tools/setup/callday.h"
#include "tools/setup/help_pages.h"
#include "tools/setup/media.h"
#include "tools/setup/settings_file.h"

namespace vestaro::setup {

namespace {

// The folders of the installation besides the working database.
const char* const kFolders[] = {"suoni", "picture", "media/video", "media/music", "help"};

// The path of the file of folder whose name equals name ignoring case; empty when there is none.
QString findIgnoringCase(const QString& folder, const QString& name) {
    return findFileIgnoringCase(folder + QLatin1Char('/') + name);
}

// The 31 files of the working database, each table's .dbf first.
QStringList databaseFiles() {
    QStringList files;
    for (const auto& table : data::allTables()) {
        files << QLatin1String(table.file);
        if (table.memoFile) files << QLatin1String(table.memoFile);
    }
    return files;
}

// What an earlier installation left in the two folders.
struct Existing {
    QStringList tables;  // paths of the database files found
    QString settings;    // path of the settings file found, empty when none
    bool complete = false;
    QStringList all() const { return settings.isEmpty() ? tables : tables + QStringList{settings}; }
};

Existing findExisting(const QString& dbase, const QString& configDir) {
    Existing existing;
    bool allTables = true;
    for (const auto& table : data::allTables()) {
        const QString found = findIgnoringCase(dbase, QLatin1String(table.file));
        if (found.isEmpty())
            allTables = false;
        else
            existing.tables << found;
        if (table.memoFile) {
            const QString memo = findIgnoringCase(dbase, QLatin1String(table.memoFile));
            if (!memo.isEmpty()) existing.tables << memo;
        }
    }
    existing.settings = findIgnoringCase(configDir, QLatin1String(kSettingsFileName));
    existing.complete = allTables && !existing.settings.isEmpty();
    return existing;
}

Result result(Result::Status status, const QString& message) { return Result{status, message}; }

// Why a value cannot stand in the settings file as it is; empty when it can.
QString valueProblem(const QString& value) {
    if (value.size() > kProfileValueLength)
        return QStringLiteral("è più lungo di %1 caratteri").arg(kProfileValueLength);
    if (!fitsCp1252(value)) return QStringLiteral("contiene caratteri che il file non può contenere");
    for (const QChar c : value)
        if (!c.isPrint()) return QStringLiteral("contiene caratteri di controllo");
    if (value != value.trimmed() || value.startsWith(QLatin1Char('"')) || value.startsWith(QLatin1Char('\'')))
        return QStringLiteral("inizia o finisce con uno spazio o una virgoletta");
    return {};
}

// True when path, resolved, lies inside root, resolved.
bool isInside(const QString& path, const QString& root) {
    const QString resolvedRoot = QFileInfo(root).canonicalFilePath();
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return !resolvedRoot.isEmpty() && resolved.startsWith(resolvedRoot + QLatin1Char('/'));
}

// Creates every table in folder: all empty but the settings row and the holiday calendar.
void createTables(const QString& folder) {
    using dbase::DbfTable;
    for (const auto& table : data::allTables())
        DbfTable::create(folder + QLatin1Char('/') + QLatin1String(table.file), table.fields());

    const auto tr9fig = DbfTable::open(folder + QLatin1Char('/') + QLatin1String(data::kTr9figFile));
    QList<QVariant> row(data::tr9figFields().size());
    row[data::kTr9figTit] = data::kTr9figFirstTit;
    row[data::kTr9figRiten] = data::kTr9figFirstRiten;
    tr9fig->append(row);
    tr9fig->flush();

    const auto callday = DbfTable::open(folder + QLatin1Char('/') + QLatin1String(data::kCalldayFile));
    for (const CalldayRow& day : calldayRows()) {
        QList<QVariant> values(data::calldayFields().size());
        values[data::kCalldayGgmm] = day.ggmm;
        if (day.festivo) values[data::kCalldayFestivo] = QStringLiteral("Y");
        if (!day.ricorrenza.isEmpty()) values[data::kCalldayRicorrenza] = day.ricorrenza;
        callday->append(values);
    }
    callday->flush();
}

}  // namespace

QString defaultRoot() { return dataFolder(); }

QString defaultConfigDir() { return configFolder(); }

Result install(const Options& options) {
    using Status = Result::Status;
    const QString root =
        QDir::cleanPath(QDir(options.root.isEmpty() ? defaultRoot() : options.root).absolutePath());
    const QString configDir = QDir::cleanPath(
        QDir(options.configDir.isEmpty() ? defaultConfigDir() : options.configDir).absolutePath());
    const QString dbase = root + QLatin1String("/dbase");
    const QString settingsPath = configDir + QLatin1Char('/') + QLatin1String(kSettingsFileName);

    if (QFileInfo(dbase).exists() && !QFileInfo(dbase).isDir())
        return result(Status::InvalidFolder,
                      QStringLiteral("\"%1\" non è una cartella: nessun file è stato scritto.")
                          .arg(QDir::toNativeSeparators(dbase)));

    const Existing existing = findExisting(dbase, configDir);
    if (!existing.all().isEmpty() && !options.force) {
        if (options.ifMissing && existing.complete) {
            // An installation made before the manual existed gets its pages; nothing else changes.
            try {
                installHelp(root, true);
            } catch (const MediaError& error) {
                return result(Status::Failed, error.message());
            }
            return result(Status::Present, {});
        }
        QStringList found;
        if (!existing.tables.isEmpty())
            found << QStringLiteral("%1 file del Database di lavoro in \"%2\"")
                         .arg(existing.tables.size())
                         .arg(QDir::toNativeSeparators(dbase));
        if (!existing.settings.isEmpty())
            found << QStringLiteral("il file delle impostazioni \"%1\"")
                         .arg(QDir::toNativeSeparators(existing.settings));
        return result(
            Status::Refused,
            QStringLiteral("%1 di Vestaro è già presente: %2.\nNessun file è stato modificato. Per "
                           "sostituirla con un'installazione nuova, con tabelle vuote, usare --force.")
                .arg(existing.complete ? QStringLiteral("Un'installazione")
                                       : QStringLiteral("Un'installazione incompleta"),
                     found.join(QStringLiteral(" e "))));
    }

    // Every folder key must read back as written: the program reads at most 79 characters of a value.
    const QList<SettingsEntry> probe = firstRunSettings(root, QString());
    for (const SettingsEntry& entry : probe)
        if (const QString problem = valueProblem(entry.value); !problem.isEmpty())
            return result(
                Status::InvalidFolder,
                QStringLiteral("Il percorso \"%1\" non può essere scritto nel file delle impostazioni: "
                               "%2. Scegliere un'altra cartella con --root. Nessun file è stato scritto.")
                    .arg(entry.value, problem));

    const std::optional<QString> typed = options.accessCode ? options.accessCode() : std::nullopt;
    if (!typed)
        return result(Status::InvalidCode, QStringLiteral("Il Codice d'accesso non è stato confermato.\n"
                                                          "Nessun file è stato scritto."));
    const QString& code = *typed;
    if (code.size() != kAccessCodeLength)
        return result(Status::InvalidCode,
                      QStringLiteral("Il Codice d'accesso deve avere la lunghezza di 6 caratteri.\n"
                                     "Nessun file è stato scritto."));
    if (!isValidAccessCode(code))
        return result(
            Status::InvalidCode,
            QStringLiteral("Il Codice d'accesso può contenere soltanto lettere, cifre, segni e spazi "
                           "di Windows-1252.\nNessun file è stato scritto."));
    const QString hash = hashAccessCode(code);
    if (hash.isEmpty())
        return result(Status::Failed,
                      QStringLiteral("Impossibile calcolare la forma protetta del Codice d'accesso.\n"
                                     "Nessun file è stato scritto."));
    const QList<SettingsEntry> settings = firstRunSettings(root, hash);

    const auto failed = [](const QString& what) {
        return result(Status::Failed,
                      what + QStringLiteral("\nL'installazione non è completa: rieseguirla con --force."));
    };
    for (const QString& folder : {root, dbase, configDir})
        if (!QDir().mkpath(folder))
            return failed(QStringLiteral("Impossibile creare la cartella \"%1\".")
                              .arg(QDir::toNativeSeparators(folder)));
    for (const char* folder : kFolders)
        if (!QDir(root).mkpath(QLatin1String(folder)))
            return failed(
                QStringLiteral("Impossibile creare la cartella \"%1\".")
                    .arg(QDir::toNativeSeparators(root + QLatin1Char('/') + QLatin1String(folder))));

    // The tables are written in a scratch folder of the installation and then moved in, so an
    // interrupted setup never leaves a half-written table in the working database.
    QTemporaryDir scratch(root + QLatin1String("/.setup-XXXXXX"));
    if (!scratch.isValid())
        return failed(QStringLiteral("Impossibile creare una cartella di lavoro in \"%1\".")
                          .arg(QDir::toNativeSeparators(root)));
    try {
        createTables(scratch.path());
    } catch (const dbase::DbError& error) {
        return failed(error.message());
    }

    if (options.force) {
        if (!isInside(dbase, root))
            return failed(
                QStringLiteral("La cartella \"%1\" non è dentro la cartella d'installazione: nessun file "
                               "è stato sostituito.")
                    .arg(QDir::toNativeSeparators(dbase)));
        for (const QString& file : existing.tables)
            if (!QFile::remove(file))
                return failed(QStringLiteral("Impossibile eliminare il file \"%1\".")
                                  .arg(QDir::toNativeSeparators(file)));
    }
    for (const QString& file : databaseFiles())
        if (!QFile::rename(scratch.filePath(file), dbase + QLatin1Char('/') + file))
            return failed(QStringLiteral("Impossibile scrivere il file \"%1\".")
                              .arg(QDir::toNativeSeparators(dbase + QLatin1Char('/') + file)));

    try {
        installMedia(root);
        installHelp(root);
    } catch (const MediaError& error) {
        return failed(error.message());
    }

    QSaveFile file(settingsPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(settingsFileBytes(settings)) < 0 || !file.commit())
        return failed(QStringLiteral("Impossibile scrivere il file delle impostazioni \"%1\".")
                          .arg(QDir::toNativeSeparators(settingsPath)));
    // An old settings file spelled in another case would otherwise stay beside the new one.
    if (!existing.settings.isEmpty() && existing.settings != settingsPath) QFile::remove(existing.settings);

    return result(Status::Installed,
                  QStringLiteral("Vestaro è stato installato in \"%1\".\nFile delle impostazioni: \"%2\".")
                      .arg(QDir::toNativeSeparators(root), QDir::toNativeSeparators(settingsPath)));
}

}  // namespace vestaro::setup
