#include "app/floppy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QUuid>

#include "app/busy_pointer.h"
#include "app/db_utils.h"
#include "app/errori.h"
#include "app/passo_lungo.h"
#include "app/ripristino.h"
#include "app/settings.h"
#include "app/shared_state.h"
#include "app/sound_effects.h"
#include "platform/dbase/db_error.h"
#include "platform/dbase/file_replace.h"
#include "platform/runtime/basic.h"
#include "platform/runtime/floppy_drive.h"
#include "platform/ui/messages.h"

namespace vestaro {

namespace {

const QString kTablePattern = QStringLiteral("*.db*");
const QString kAttention = QStringLiteral("Attenzione");
const QString kAnotherDisk = QStringLiteral("Prego inserire un altro disco floppy formattato");
// A disk is counted full when its running sum passes this many bytes.
constexpr qint64 kDiskLimit = 1429999;

bool isTableName(const QString& name) {
    static const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(kTablePattern),
                                          QRegularExpression::CaseInsensitiveOption);
    return match.match(name).hasMatch();
}

// A name a label may list: a table file of the disk's root.
bool listable(const QString& name) {
    return isTableName(name) && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           name.compare(kLabelFile, Qt::CaseInsensitive) != 0;
}

// The line after the file names that ties a disk to its series: "serie=" and 32 hexadecimal digits,
// never a table file's name.
const QString kSeriesPrefix = QStringLiteral("serie=");

bool isSeriesLine(const QString& line) {
    static const QRegularExpression form(QStringLiteral("^serie=[0-9a-f]{32}$"));
    return form.match(line).hasMatch();
}

// The label's three lines as restores read them, then the names of the disk's files and the series.
QByteArray labelText(const QDate& date, int disk, int count, const QStringList& names,
                     const QString& series) {
    QString text = QStringLiteral("#%1#\r\n%2\r\n%3\r\n")
                       .arg(date.toString(QStringLiteral("yyyy-MM-dd")))
                       .arg(disk)
                       .arg(count);
    for (const QString& name : names) text += name + QStringLiteral("\r\n");
    text += kSeriesPrefix + series + QStringLiteral("\r\n");
    return text.toUtf8();
}

// The ordinary table files of a folder that hold something, in name order.
QFileInfoList tableFiles(const QString& folder) {
    QFileInfoList files;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files, QDir::Name)) {
        if (isTableName(info.fileName()) && info.size() > 0) files.append(info);
    }
    return files;
}

// Shows why the drive's folder can hold no series; true when it can.
bool driveAllowed(const QString& folder, const CartelleFloppy& cartelle) {
    QStringList data = cartelle.dati;
    data.append(folder);
    for (const QString& dati : data) {
        if (inside_folder(cartelle.drive, dati) || inside_folder(dati, cartelle.drive)) {
            msgBox(QStringList{QStringLiteral("La cartella del drive floppy ") +
                                   QDir::toNativeSeparators(cartelle.drive),
                               QStringLiteral("è una cartella dei dati, ne contiene una o si trova al "
                                              "suo interno: i suoi file andrebbero persi."),
                               QStringLiteral("Indicare un'altra cartella nella voce floppy della "
                                              "sezione [Setup] del file di configurazione ") +
                                   QDir::toNativeSeparators(file_impostazioni()) + QLatin1Char('.')},
                   msg::Critical, kAttention);
            return false;
        }
    }
    return true;
}

// --- Labels ----------------------------------------------------------------------------------------

struct Label {
    QString date;       // line 1, as written
    int disk = 0;       // line 2
    int count = 0;      // line 3
    QStringList names;  // the lines after: the disk's files (none on an earlier edition's label)
    QString series;     // the last line's identifier of the series (none on an earlier label)
};

enum class ReadError { None, NotFound, Other };

// The series' date from line 1 ("#yyyy-mm-dd#"); invalid when it names none.
QDate labelDate(const QString& line) {
    static const QRegularExpression form(QStringLiteral("^#\\d{4}-\\d{2}-\\d{2}#$"));
    if (!form.match(line).hasMatch()) return {};
    return QDate(line.mid(1, 4).toInt(), line.mid(6, 2).toInt(), line.mid(9, 2).toInt());
}

ReadError readLabel(const FloppyDrive& drive, Label& label) {
    if (!drive.ready()) return ReadError::Other;
    const QString path = drive.find(kLabelFile);
    if (path.isEmpty()) return ReadError::NotFound;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return ReadError::Other;
    QList<QByteArray> lines = file.readAll().split('\n');
    for (QByteArray& line : lines) {
        if (line.endsWith('\r')) line.chop(1);
    }
    while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    if (lines.size() < 3) return ReadError::Other;
    bool diskOk = false;
    bool countOk = false;
    label.date = QString::fromLatin1(lines[0]);
    label.disk = lines[1].trimmed().toInt(&diskOk);
    label.count = lines[2].trimmed().toInt(&countOk);
    label.names.clear();
    label.series.clear();
    qsizetype end = lines.size();
    if (end > 3 && isSeriesLine(QString::fromLatin1(lines[end - 1]))) {
        label.series = QString::fromLatin1(lines[end - 1]).mid(kSeriesPrefix.size());
        --end;
    }
    for (qsizetype i = 3; i < end; ++i) {
        const QString name = QString::fromUtf8(lines[i]);
        // A name that leaves the disk's root or is no table file: no label of ours.
        if (!listable(name)) return ReadError::Other;
        label.names.append(name);
    }
    return diskOk && countOk ? ReadError::None : ReadError::Other;
}

// --- Save ------------------------------------------------------------------------------------------

enum class Step { Done, Failed, Cancelled };

// What a disk about to receive the series allows.
enum class Disk {
    Ready,       // emptied of an earlier series of ours, or never used by one
    Foreign,     // its label is none of ours: nothing may be removed
    OldSeries,   // its label lists no files (an earlier edition's): which are the series' is unknown
    ThisSeries,  // it carries a disk this save wrote earlier
    Kept,        // it carries a series the caller keeps (OpzioniSalvataggio::serie_rifiutate)
    Failed,      // a file could not be removed
};

// Places the files of one series on the disks, in turn.
class SeriesWriter {
public:
    SeriesWriter(const FloppyDrive& drive, const QDate& date, int count, const QStringList& kept)
        : drive_(drive),
          date_(date),
          count_(count),
          series_(QUuid::createUuid().toString(QUuid::Id128)),
          kept_(kept) {}

    const QString& series() const { return series_; }
    // A disk carries this series' label.
    bool written() const { return finished_ > 0 || labelled_; }

    // Copies one file onto the disk in the drive, or onto another one the user inserts.
    Step place(const QFileInfo& file) {
        for (;;) {
            if (!drive_.ready()) return Step::Failed;
            // The disk just written, still in the drive, is kept; any other disk is prepared.
            if (labelled_ && !sameDisk()) leaveDisk();
            if (!labelled_) {
                const Disk disk = prepare();
                if (disk == Disk::Failed) return Step::Failed;
                if (disk != Disk::Ready) {
                    if (msgBox(refusal(disk), msg::Critical | msg::OkCancel, kAttention) == msg::Cancel)
                        return Step::Cancelled;
                    continue;
                }
            }
            if (fits(file)) break;
            if (msgBox(kAnotherDisk, msg::Critical | msg::OkCancel, kAttention) == msg::Cancel)
                return Step::Cancelled;
        }
        // The label names the file before it is copied, so a later save can always remove it.
        QStringList names = onDisk_;
        if (!names.contains(file.fileName())) names.append(file.fileName());
        const QByteArray label = labelText(date_, finished_ + 1, count_, names, series_);
        if (!drive_.write(kLabelFile, label)) return Step::Failed;
        labelled_ = true;
        lastLabel_ = label;
        onDisk_ = names;
        return drive_.copyIn(file.absoluteFilePath(), file.fileName()) ? Step::Done : Step::Failed;
    }

private:
    // Removes an earlier series of ours from the disk: the files its label lists, and the label.
    Disk prepare() const {
        if (drive_.find(kLabelFile).isEmpty()) return Disk::Ready;
        Label label;
        if (readLabel(drive_, label) != ReadError::None || !labelDate(label.date).isValid() || label.disk < 1)
            return Disk::Foreign;
        if (label.series == series_) return Disk::ThisSeries;
        if (!label.series.isEmpty() && kept_.contains(label.series)) return Disk::Kept;
        if (label.names.isEmpty()) return Disk::OldSeries;
        for (const QString& name : label.names) {
            if (!drive_.remove(name)) return Disk::Failed;
        }
        return drive_.remove(kLabelFile) ? Disk::Ready : Disk::Failed;
    }

    static QStringList refusal(Disk disk) {
        switch (disk) {
            case Disk::Foreign:
                return {QStringLiteral("Il disco floppy inserito ha un file ") + kLabelFile +
                            QStringLiteral(" che non è di VESTARO R7."),
                        kAnotherDisk};
            case Disk::OldSeries:
                return {QStringLiteral("Il disco floppy inserito contiene un salvataggio di una versione "
                                       "precedente, che non elenca i propri file."),
                        QStringLiteral("Svuotarlo o inserire un altro disco floppy formattato")};
            case Disk::Kept:
                return {QStringLiteral("Il disco floppy inserito contiene un salvataggio eseguito in questa "
                                       "sessione, che va conservato."),
                        kAnotherDisk};
            default:
                return {QStringLiteral("Il disco floppy inserito fa già parte di questo salvataggio."),
                        kAnotherDisk};
        }
    }

    // The file, and the label grown by its name, find room; a file of another program under that
    // name is never replaced.
    bool fits(const QFileInfo& file) const {
        const QString existing = drive_.find(file.fileName());
        if (!existing.isEmpty() && !onDisk_.contains(file.fileName(), Qt::CaseInsensitive)) return false;
        const qint64 replaced = existing.isEmpty() ? 0 : QFileInfo(existing).size();
        QStringList names = onDisk_;
        if (!names.contains(file.fileName())) names.append(file.fileName());
        const qint64 label = labelText(date_, finished_ + 1, count_, names, series_).size() -
                             (labelled_ ? lastLabel_.size() : 0);
        return file.size() + label <= drive_.freeSpace() + replaced;
    }

    // The disk in the drive carries the label this series wrote last.
    bool sameDisk() const {
        const QString path = drive_.find(kLabelFile);
        if (path.isEmpty()) return false;
        QFile label(path);
        return label.open(QIODevice::ReadOnly) && label.readAll() == lastLabel_;
    }

    void leaveDisk() {
        ++finished_;
        labelled_ = false;
        onDisk_.clear();
    }

    const FloppyDrive& drive_;
    QDate date_;
    int count_;
    QString series_;         // the identifier every disk of this series carries
    QStringList kept_;       // series whose disks are refused
    int finished_ = 0;       // the disks completed
    bool labelled_ = false;  // the disk in the drive carries this series' label
    QByteArray lastLabel_;   // that label
    QStringList onDisk_;     // the files it lists
};

// The series written since the program started.
QStringList& sessionSeries() {
    static QStringList series;
    return series;
}

// --- Restore ---------------------------------------------------------------------------------------

// After a failed step: true when the user asks to try it again.
bool retryAfter(ReadError error) {
    const QString text = error == ReadError::NotFound
                             ? QStringLiteral("Il disco floppy inserito non è utilizzato da VESTARO R7")
                             : QStringLiteral("Inserire il disco floppy di Salvataggio");
    if (msgBox(text, msg::Critical | msg::OkCancel, kAttention) == msg::Cancel) return false;
    pausa_eventi();
    return true;
}

// Reads the label of the disk in the drive, again as long as the user asks; false on Cancel.
bool readLabelAsked(const FloppyDrive& drive, Label& label, bool first) {
    for (;;) {
        ReadError error = readLabel(drive, label);
        if (error == ReadError::None && first && label.disk == 1 && !labelDate(label.date).isValid())
            error = ReadError::Other;
        if (error == ReadError::None) return true;
        if (!retryAfter(error)) return false;
    }
}

// The files a disk of the series gives: those its label lists, else (an earlier edition's label)
// every table file on it.
QStringList seriesFiles(const FloppyDrive& drive, const Label& label) {
    return label.names.isEmpty() ? drive.files(kTablePattern) : label.names;
}

bool copyFromDisk(const FloppyDrive& drive, const QString& name, const QString& folder) {
    QFile in(drive.find(name));
    if (!in.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = in.readAll();
    if (in.error() != QFile::NoError) return false;
    QSaveFile out(QDir(folder).filePath(name));
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}

// Moves every staged file over the folder's file of the same name (found ignoring case).
bool moveIntoPlace(const QString& staging, const QString& folder, const QString& installation) {
    if (!QDir().mkpath(folder)) return false;
    QList<dbase::FileReplacement> files;
    for (const QString& name : QDir(staging).entryList(QDir::Files)) {
        const QString existing = trova_file(QDir(folder).filePath(name));
        const QString target = existing.isEmpty() ? QDir(folder).filePath(name) : existing;
        if (!inside_installation(target, installation)) return false;
        files.append({target, QDir(staging).filePath(name), true, {}});
    }
    // Every table of the series takes its place, or none does.
    try {
        dbase::replaceFiles(files);
    } catch (const dbase::DbError& error) {
        // The folder is as it was; the user is told why before the restore is reported undone.
        avvisa_errore(error);
        return false;
    }
    return true;
}

}  // namespace

CartelleFloppy cartelle_floppy() {
    const SharedState& s = stato();
    CartelleFloppy cartelle{s.dir_floppy, s.dir_root, {}};
    for (const QString& folder :
         {s.dir_dbase, s.dir_backup, s.dir_park, s.dir_root.isEmpty() ? QString() : cartella_storico()}) {
        if (!folder.isEmpty()) cartelle.dati.append(folder);
    }
    return cartelle;
}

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

bool salvataggio_possibile(const QString& folder, const CartelleFloppy& cartelle) {
    if (!driveAllowed(folder, cartelle)) return false;
    if (!tableFiles(folder).isEmpty()) return true;
    msgBox(QStringList{QStringLiteral("La cartella ") + QDir::toNativeSeparators(folder),
                       QStringLiteral("non contiene tabelle da salvare.")},
           msg::Exclamation, QStringLiteral("Salvataggio Database"));
    return false;
}

QStringList serie_della_sessione() { return sessionSeries(); }

Salvataggio salva_floppy(const QString& folder, const CartelleFloppy& cartelle, const QDate& label,
                         const std::function<void()>& progress, const OpzioniSalvataggio& opzioni) {
    if (!salvataggio_possibile(folder, cartelle)) return {};
    const FloppyDrive drive(cartelle.drive);
    const QFileInfoList files = tableFiles(folder);

    effetto_sonoro(QStringLiteral("Pausa"));
    QString prompt = QStringLiteral("Prego inserire il disco floppy non protetto da scrittura");
    if (!opzioni.archivio.isEmpty()) prompt += QStringLiteral(" per l'") + opzioni.archivio;
    msgBox(prompt, msg::Exclamation, QStringLiteral("Salvataggio Database"));

    SeriesWriter writer(drive, label, int(files.size()), opzioni.serie_rifiutate);
    // Registered before its first disk, so that a later save can keep away from every disk of it.
    sessionSeries().append(writer.series());
    const auto failed = [&writer] {
        return Salvataggio{false, {}, writer.written() ? writer.series() : QString()};
    };
    QList<FileSalvato> saved;
    for (const QFileInfo& listed : files) {
        pausa_eventi();
        for (;;) {
            if (progress) progress();
            puntatore_attesa();
            const QFileInfo file(listed.absoluteFilePath());
            const Step step = writer.place(file);
            if (step == Step::Done) {
                saved.append({file.absoluteFilePath(), file.size(), file.lastModified()});
                break;
            }
            if (step == Step::Failed) {
                effetto_sonoro(QStringLiteral("MsgInfo"));
                if (msgBox(QStringLiteral("inserisci il disco floppy nel Drive"),
                           msg::Critical | msg::OkCancel, kAttention) == msg::Ok) {
                    pausa_eventi();
                    continue;
                }
            }
            puntatore_normale();
            return failed();
        }
    }
    puntatore_normale();
    return {true, saved, writer.series()};
}

bool carica_floppy(const QString& folder, const CartelleFloppy& cartelle) {
    if (!driveAllowed(folder, cartelle)) return false;
    const FloppyDrive drive(cartelle.drive);
    // Staged next to the folder, so that moving into place is a rename on the same file system.
    const QString parent = QFileInfo(QDir::cleanPath(folder)).absolutePath();
    if (!inside_installation(folder, cartelle.installation) ||
        !inside_installation(parent, cartelle.installation))
        return false;

    Label first;
    for (;;) {
        msgBox(QStringLiteral("Inserire il primo disco floppy nel drive"), msg::Exclamation, kAttention);
        if (!readLabelAsked(drive, first, true)) return false;
        if (first.disk == 1) break;
        if (msgBox(QStringLiteral("Il disco floppy inserito non è il primo della serie"),
                   msg::Exclamation | msg::OkCancel, kAttention) == msg::Cancel)
            return false;
    }
    stato().data_salvataggio = basic::Format(labelDate(first.date), QStringLiteral("Short Date"));
    if (msgBox(QStringList{QStringLiteral("Il disco floppy inserito contiene il DataBase del salvataggio"),
                           QStringLiteral("eseguito in data: ") + stato().data_salvataggio,
                           QStringLiteral("Vuoi proseguire ?")},
               msg::Question | msg::YesNo, kAttention) != msg::Yes)
        return false;

    QTemporaryDir staging(QDir(parent).filePath(QStringLiteral(".ripristino-XXXXXX")));
    if (!staging.isValid()) return false;

    QStringList names = seriesFiles(drive, first);
    if (names.isEmpty()) return false;
    int disk = 1;
    int copied = 0;
    for (;;) {
        for (const QString& name : names) {
            if (copied == first.count) break;
            while (!copyFromDisk(drive, name, staging.path())) {
                if (!retryAfter(ReadError::Other)) return false;
            }
            ++copied;
        }
        if (copied == first.count) break;
        Label next;
        for (;;) {
            msgBox(QStringLiteral("Inserire il disco floppy successivo"), msg::Critical, kAttention);
            if (!readLabelAsked(drive, next, false)) return false;
            // Two series of one day differ in their identifiers.
            if (next.date == first.date && next.series == first.series && next.disk == disk + 1) break;
            msgBox(QStringLiteral("disco floppy non in sequenza"), msg::Critical, kAttention);
        }
        ++disk;
        names = seriesFiles(drive, next);
    }
    return moveIntoPlace(staging.path(), folder, cartelle.installation);
}

}  // namespace vestaro
