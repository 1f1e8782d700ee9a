#include "tools/setup/media.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QSaveFile>
#include <functional>
#include <optional>

#include "tools/setup/avi_writer.h"
#include "tools/setup/image_files.h"
#include "tools/setup/media_art.h"
#include "tools/setup/media_sounds.h"
#include "tools/setup/midi_writer.h"
#include "tools/setup/wav_writer.h"

namespace vestaro::setup {

namespace {

const QString kSounds = QStringLiteral("suoni/");
const QString kPictures = QStringLiteral("picture/");
const QString kVideo = QStringLiteral("media/video/");
const QString kMusic = QStringLiteral("media/music/");

constexpr int kClipFrames = 20;
constexpr int kClipFps = 10;

using Maker = std::function<std::optional<QByteArray>()>;

struct Entry {
    QString path;  // relative to the installation folder
    Maker make;
};

struct AreaPicture {
    QString key;
    QString file;
    QString title;
    QColor top;
    QColor bottom;
    art::AreaSymbol symbol;
};

const QList<AreaPicture>& areaPictures() {
    static const QList<AreaPicture> all = {
        {"rubrica", "rubrica.bmp", "Rubrica", QColor(40, 90, 150), QColor(120, 180, 220),
         art::AreaSymbol::Book},
        {"agenda", "agenda.bmp", "Agenda", QColor(120, 40, 60), QColor(220, 140, 120),
         art::AreaSymbol::Calendar},
        {"budget", "budget.bmp", "Budget Familiare", QColor(30, 100, 70), QColor(140, 200, 150),
         art::AreaSymbol::Bars},
        {"bilancio", "bilancio.bmp", "Bilancio Familiare", QColor(110, 80, 30), QColor(220, 190, 120),
         art::AreaSymbol::Scale},
        {"banca", "banca.bmp", "Flussi di Danaro", QColor(50, 50, 110), QColor(150, 140, 210),
         art::AreaSymbol::Coins},
    };
    return all;
}

struct Clip {
    QString file;
    QString title;
    QColor top;
    QColor bottom;
    art::Motion motion;
};

const QList<Clip>& clips() {
    static const QList<Clip> all = {
        {"video1.avi", "VESTARO R7", QColor(20, 40, 90), QColor(60, 120, 180), art::Motion::Across},
        {"video2.avi", "Rubrica", QColor(40, 90, 150), QColor(120, 180, 220), art::Motion::Circle},
        {"video3.avi", "Agenda", QColor(120, 40, 60), QColor(220, 140, 120), art::Motion::Bounce},
        {"video4.avi", "Budget", QColor(30, 100, 70), QColor(140, 200, 150), art::Motion::Rise},
        {"video5.avi", "Bilancio", QColor(110, 80, 30), QColor(220, 190, 120), art::Motion::Zigzag},
        {"video6.avi", "Flussi di Danaro", QColor(50, 50, 110), QColor(150, 140, 210), art::Motion::Spiral},
    };
    return all;
}

Maker bmp(std::function<QImage()> draw) {
    return [draw] { return images::bmpFile(draw()); };
}

Maker ico(std::function<QImage()> draw) {
    return [draw] { return images::icoFile(draw()); };
}

std::vector<Entry> catalog() {
    std::vector<Entry> entries;
    for (const sounds::Effect& effect : sounds::effects()) {
        entries.push_back({kSounds + effect.name + ".Wav", [&effect]() -> std::optional<QByteArray> {
                               return wav::encode(synth::render(effect.tones, wav::kSampleRate));
                           }});
    }

    const auto picture = [&entries](const QString& name, Maker make) {
        entries.push_back({kPictures + name, std::move(make)});
    };
    picture("desk.dib", bmp(art::desktop));
    picture("vtr9.dib", bmp(art::introduction));
    for (const AreaPicture& area : areaPictures())
        picture(area.file,
                bmp([&area] { return art::area(area.title, area.top, area.bottom, area.symbol); }));
    picture("Play_muson.bmp", bmp(art::playButton));
    picture("Stop_on.bmp", bmp([] { return art::stopButton(true); }));
    picture("Stop_mus.bmp", bmp([] { return art::stopButton(false); }));
    picture("check.bmp", bmp(art::check));
    picture("happy.bmp", bmp([] { return art::face(true); }));
    picture("sad.bmp", bmp([] { return art::face(false); }));
    picture("bars.bmp", bmp(art::barChart));
    picture("torta.bmp", bmp(art::pieChart));
    picture("spese.bmp", bmp([] { return art::coinArrow(false); }));
    picture("incassi.bmp", bmp([] { return art::coinArrow(true); }));
    picture("gray_arr.bmp", bmp([] { return art::arrow(QColor(150, 150, 150)); }));
    picture("red_arr.bmp", bmp([] { return art::arrow(QColor(220, 30, 30)); }));
    picture("condiz.bmp", bmp(art::conditions));
    picture("phone.bmp", bmp([] { return art::telephone(QColor(40, 40, 40)); }));
    picture("redphone.bmp", bmp([] { return art::telephone(QColor(210, 30, 30)); }));
    picture("Lanterno.bmp", bmp(art::lantern));
    picture("Help.ico", ico(art::helpPointer));
    picture("Conny.ico", ico([] { return art::connection(true); }));
    picture("ConnN.ico", ico([] { return art::connection(false); }));

    const avi::Codec codec =
        QImageWriter::supportedImageFormats().contains("jpg") ? avi::Codec::Mjpeg : avi::Codec::Raw;
    for (const Clip& clip : clips()) {
        entries.push_back({kVideo + clip.file, [&clip, codec] {
                               return avi::encode(
                                   art::clip(clip.title, clip.top, clip.bottom, clip.motion, kClipFrames),
                                   kClipFps, codec);
                           }});
    }

    for (const sounds::Track& track : sounds::waveTracks()) {
        entries.push_back({kMusic + track.file, [&track]() -> std::optional<QByteArray> {
                               return wav::encode(synth::renderTune(track.tune, wav::kSampleRate));
                           }});
    }
    for (const sounds::Track& track : sounds::midiTracks()) {
        entries.push_back({kMusic + track.file,
                           [&track]() -> std::optional<QByteArray> { return midi::encode(track.tune); }});
    }
    return entries;
}

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

void writeFile(const QString& path, const QByteArray& bytes) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw MediaError(QStringLiteral("Impossibile creare la cartella %1").arg(native(folder)));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw MediaError(QStringLiteral("Impossibile scrivere il file %1").arg(native(path)));
}

}  // namespace

QStringList mediaFiles() {
    QStringList paths;
    for (const Entry& entry : catalog()) paths.append(entry.path);
    return paths;
}

void installMedia(const QString& root) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw MediaError(QStringLiteral("Impossibile disegnare le immagini senza l'interfaccia grafica"));
    const QDir base(root);
    for (const Entry& entry : catalog()) {
        const QString path = base.filePath(entry.path);
        const std::optional<QByteArray> bytes = entry.make();
        if (!bytes) throw MediaError(QStringLiteral("Impossibile preparare il file %1").arg(native(path)));
        writeFile(path, *bytes);
    }
}

const QList<AreaMedia>& areaMedia() {
    static const QList<AreaMedia> all = [] {
        QList<AreaMedia> areas;
        for (const sounds::Track& track : sounds::waveTracks()) {
            if (track.area.isEmpty()) continue;
            AreaMedia area{track.area, kMusic + track.file, {}};
            for (const AreaPicture& picture : areaPictures())
                if (picture.key == track.area) area.picture = kPictures + picture.file;
            areas.append(area);
        }
        return areas;
    }();
    return all;
}

}  // namespace vestaro::setup
