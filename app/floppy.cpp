#include "app/floppy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <filesystem>
#include <system_error>

#include "app/busy_pointer.h"
#include "app/db_utils.h"
#include "app/shared_state.h"
#include "app/sound_effects.h"
#include "platform/runtime/basic.h"
#include "platform/runtime/floppy_drive.h"
#include "platform/ui/messages.h"

namespace vestaro {

namespace {

const QString kTablePattern = QStringLiteral("*.db*");
const QString kAttention = QStringLiteral("Attenzione");
constexpr int kMaxFiles = 60;    // names taken from the folder
constexpr qint64 kMargin = 100;  // bytes a disk keeps free beyond a file (room for the label)

void letEventsRun() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

QByteArray labelText(const QDate& date, int disk, int count) {
    return QStringLiteral("#%1#\r\n%2\r\n%3\r\n")
        .arg(date.toString(QStringLiteral("yyyy-MM-dd")))
        .arg(disk)
        .arg(count)
        .toLatin1();
}

// The ordinary table files of a folder, in name order, at most kMaxFiles.
QFileInfoList tableFiles(const QString& folder) {
    const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(kTablePattern),
                                   QRegularExpression::CaseInsensitiveOption);
    QFileInfoList files;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files, QDir::Name)) {
        if (files.size() == kMaxFiles) break;
        if (match.match(info.fileName()).hasMatch()) files.append(info);
    }
    return files;
}

QStringList lowered(QStringList names) {
    for (QString& name : names) name = name.toLower();
    names.sort();
    return names;
}

// --- Save ------------------------------------------------------------------------------------------

enum class Step { Done, Failed, Cancelled };

// Places the files of one series on the disks, in turn.
class SeriesWriter {
public:
    SeriesWriter(const FloppyDrive& drive, const QDate& date, int count)
        : drive_(drive), date_(date), count_(count) {}

    // Copies one file onto the disk in the drive, or onto another one the user inserts.
    Step place(const QFileInfo& file) {
        if (!drive_.ready()) return Step::Failed;
        if (!labelled_ && !emptyDisk()) return Step::Failed;
        const qint64 size = file.size();
        if (drive_.freeSpace() - size <= kMargin) {
            do {
                if (msgBox(QStringLiteral("Prego inserire un altro disco floppy formattato"),
                           msg::Critical | msg::OkCancel, kAttention) == msg::Cancel)
                    return Step::Cancelled;
                if (!drive_.ready()) return Step::Failed;
                // The disk just written, still in the drive, is kept; any other disk is emptied.
                if (!(labelled_ && sameDisk())) {
                    labelled_ = false;
                    if (!emptyDisk()) return Step::Failed;
                }
            } while (drive_.freeSpace() - size <= kMargin);
        }
        if (!drive_.copyIn(file.absoluteFilePath(), file.fileName())) return Step::Failed;
        if (!labelled_) {
            const QByteArray label = labelText(date_, written_ + 1, count_);
            if (!drive_.write(kLabelFile, label)) return Step::Failed;
            ++written_;
            labelled_ = true;
            lastLabel_ = label;
            onDisk_.clear();
        }
        onDisk_.append(file.fileName());
        return Step::Done;
    }

private:
    // Removes an older series from the disk: its table files and its label.
    bool emptyDisk() const {
        for (const QString& name : drive_.files(kTablePattern)) {
            if (!inside_installation(drive_.find(name)) || !drive_.remove(name)) return false;
        }
        const QString label = drive_.find(kLabelFile);
        return label.isEmpty() || (inside_installation(label) && drive_.remove(kLabelFile));
    }

    // The disk in the drive is the one this series wrote last.
    bool sameDisk() const {
        QFile label(drive_.find(kLabelFile));
        if (!label.open(QIODevice::ReadOnly) || label.readAll() != lastLabel_) return false;
        return lowered(drive_.files(kTablePattern)) == lowered(onDisk_);
    }

    const FloppyDrive& drive_;
    QDate date_;
    int count_;
    int written_ = 0;        // disks labelled so far
    bool labelled_ = false;  // the disk in the drive carries this series' label
    QByteArray lastLabel_;   // the label of the disk written last
    QStringList onDisk_;     // the files placed on it
};

// --- Restore ---------------------------------------------------------------------------------------

struct Label {
    QString date;   // line 1, as written
    int disk = 0;   // line 2
    int count = 0;  // line 3
};

enum class ReadError { None, NotFound, Other };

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
    if (lines.size() < 3) return ReadError::Other;
    bool diskOk = false;
    bool countOk = false;
    label.date = QString::fromLatin1(lines[0]);
    label.disk = lines[1].trimmed().toInt(&diskOk);
    label.count = lines[2].trimmed().toInt(&countOk);
    return diskOk && countOk ? ReadError::None : ReadError::Other;
}

// The series' date from line 1 ("#yyyy-mm-dd#"); invalid when it names none.
QDate labelDate(const QString& line) {
    return QDate(line.mid(1, 4).toInt(), line.mid(6, 2).toInt(), line.mid(9, 2).toInt());
}

// After a failed step: true when the user asks to try it again.
bool retryAfter(ReadError error) {
    const QString text = error == ReadError::NotFound
                             ? QStringLiteral("Il disco floppy inserito non è utilizzato da VESTARO R7")
                             : QStringLiteral("Inserire il disco floppy di Salvataggio");
    if (msgBox(text, msg::Critical | msg::OkCancel, kAttention) == msg::Cancel) return false;
    letEventsRun();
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

bool copyFromDisk(const FloppyDrive& drive, const QString& name, const QString& folder) {
    QFile in(drive.find(name));
    if (!in.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = in.readAll();
    if (in.error() != QFile::NoError) return false;
    QSaveFile out(QDir(folder).filePath(name));
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}

// Moves every staged file over the folder's file of the same name (found ignoring case).
bool moveIntoPlace(const QString& staging, const QString& folder) {
    if (!QDir().mkpath(folder)) return false;
    for (const QString& name : QDir(staging).entryList(QDir::Files)) {
        const QString existing = trova_file(QDir(folder).filePath(name));
        const QString target = existing.isEmpty() ? QDir(folder).filePath(name) : existing;
        if (!inside_installation(target)) return false;
        std::error_code error;
        std::filesystem::rename(QDir(staging).filePath(name).toStdString(), target.toStdString(), error);
        if (error) return false;
    }
    return true;
}

}  // namespace

bool salva_floppy(const QString& folder, const QDate& label, const std::function<void()>& progress) {
    const FloppyDrive drive(stato().dir_floppy);
    const QFileInfoList files = tableFiles(folder);

    effetto_sonoro(QStringLiteral("Pausa"));
    msgBox(QStringLiteral("Prego inserire il disco floppy non protetto da scrittura"), msg::Exclamation,
           QStringLiteral("Salvataggio Database"));

    const int count =
        int(std::count_if(files.begin(), files.end(), [](const QFileInfo& f) { return f.size() > 0; }));
    SeriesWriter writer(drive, label, count);
    for (const QFileInfo& file : files) {
        letEventsRun();
        if (file.size() == 0) continue;
        for (;;) {
            if (progress) progress();
            puntatore_attesa();
            const Step step = writer.place(file);
            if (step == Step::Done) break;
            if (step == Step::Failed) {
                effetto_sonoro(QStringLiteral("MsgInfo"));
                if (msgBox(QStringLiteral("inserisci il disco floppy nel Drive"),
                           msg::Critical | msg::OkCancel, kAttention) == msg::Ok) {
                    letEventsRun();
                    continue;
                }
            }
            puntatore_normale();
            return false;
        }
    }
    puntatore_normale();
    return true;
}

bool carica_floppy(const QString& folder) {
    const FloppyDrive drive(stato().dir_floppy);
    // Staged next to the folder, so that moving into place is a rename on the same file system.
    const QString parent = QFileInfo(QDir::cleanPath(folder)).absolutePath();
    if (!inside_installation(folder) || !inside_installation(parent)) return false;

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

    QStringList names = drive.files(kTablePattern);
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
        for (;;) {
            msgBox(QStringLiteral("Inserire il disco floppy successivo"), msg::Critical, kAttention);
            Label next;
            if (!readLabelAsked(drive, next, false)) return false;
            if (next.date == first.date && next.disk == disk + 1) break;
            msgBox(QStringLiteral("disco floppy non in sequenza"), msg::Critical, kAttention);
        }
        ++disk;
        names = drive.files(kTablePattern);
    }
    return moveIntoPlace(staging.path(), folder);
}

}  // namespace vestaro
