#include "tools/setup/media.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <cstdint>
#include <memory>
#include <optional>

#include "tests/support/application.h"
#include "tests/support/temp_folder.h"
#include "tools/setup/avi_writer.h"
#include "tools/setup/image_files.h"

namespace vestaro::setup {
namespace {

// Reading of the files, written here independently of the writers.

quint32 le32(const QByteArray& b, qsizetype at) {
    return quint32(uchar(b[at])) | quint32(uchar(b[at + 1])) << 8 | quint32(uchar(b[at + 2])) << 16 |
           quint32(uchar(b[at + 3])) << 24;
}

quint16 le16(const QByteArray& b, qsizetype at) { return quint16(uchar(b[at]) | uchar(b[at + 1]) << 8); }

quint32 be32(const QByteArray& b, qsizetype at) {
    return quint32(uchar(b[at])) << 24 | quint32(uchar(b[at + 1])) << 16 | quint32(uchar(b[at + 2])) << 8 |
           quint32(uchar(b[at + 3]));
}

quint16 be16(const QByteArray& b, qsizetype at) { return quint16(uchar(b[at]) << 8 | uchar(b[at + 1])); }

struct Chunk {
    QByteArray id;
    qsizetype offset;  // of the chunk's data
    quint32 size;
};

// The chunks between begin and end; fails the test when one runs past end.
QList<Chunk> chunks(const QByteArray& b, qsizetype begin, qsizetype end) {
    QList<Chunk> list;
    qsizetype at = begin;
    while (at + 8 <= end) {
        const Chunk chunk{b.mid(at, 4), at + 8, le32(b, at + 4)};
        EXPECT_LE(chunk.offset + chunk.size, end)
            << "chunk " << chunk.id.constData() << " runs past its parent";
        list.append(chunk);
        at = chunk.offset + chunk.size + (chunk.size % 2);
    }
    EXPECT_EQ(at, end) << "trailing bytes";
    return list;
}

std::optional<Chunk> find(const QList<Chunk>& list, const QByteArray& id) {
    for (const Chunk& chunk : list)
        if (chunk.id == id) return chunk;
    return std::nullopt;
}

// A RIFF file's form type and its top-level chunks.
QList<Chunk> riffForm(const QByteArray& b, const QByteArray& form) {
    if (b.size() < 12 || b.left(4) != "RIFF" || b.mid(8, 4) != form) {
        ADD_FAILURE() << "not a RIFF " << form.constData() << " file";
        return {};
    }
    EXPECT_EQ(le32(b, 4), quint32(b.size() - 8)) << "RIFF size";
    return chunks(b, 12, b.size());
}

// Checks a WAV file and returns its length in seconds (0 when it is not valid).
double checkWav(const QByteArray& b) {
    const QList<Chunk> top = riffForm(b, "WAVE");
    const auto fmt = find(top, "fmt ");
    const auto data = find(top, "data");
    if (!fmt || !data) {
        ADD_FAILURE() << "fmt or data chunk missing";
        return 0;
    }
    EXPECT_EQ(fmt->size, 16u);
    EXPECT_EQ(le16(b, fmt->offset), 1) << "PCM";
    EXPECT_EQ(le16(b, fmt->offset + 2), 1) << "mono";
    const quint32 rate = le32(b, fmt->offset + 4);
    EXPECT_EQ(rate, 22050u);
    EXPECT_EQ(le32(b, fmt->offset + 8), rate * 2) << "bytes per second";
    EXPECT_EQ(le16(b, fmt->offset + 12), 2) << "block align";
    EXPECT_EQ(le16(b, fmt->offset + 14), 16) << "bits per sample";
    EXPECT_EQ(data->size % 2, 0u);
    int peak = 0;
    for (qsizetype at = data->offset; at + 1 < data->offset + data->size; at += 2)
        peak = std::max(peak, std::abs(int(std::int16_t(le16(b, at)))));
    EXPECT_GT(peak, 3000) << "silent";
    return double(data->size) / 2 / rate;
}

struct AviInfo {
    quint32 frames = 0;  // from the main header
    int width = 0, height = 0;
    double fps = 0;
    QList<QByteArray> frameData;
};

// Checks an AVI file: headers agree with each other, the index matches the movie chunks one by one.
AviInfo checkAvi(const QByteArray& b) {
    AviInfo info;
    const QList<Chunk> top = riffForm(b, "AVI ");
    if (top.size() < 3 || top[0].id != "LIST" || b.mid(top[0].offset, 4) != "hdrl") {
        ADD_FAILURE() << "hdrl list missing";
        return info;
    }
    const QList<Chunk> header = chunks(b, top[0].offset + 4, top[0].offset + top[0].size);
    const auto avih = find(header, "avih");
    const auto strl = find(header, "LIST");
    if (!avih || !strl || b.mid(strl->offset, 4) != "strl") {
        ADD_FAILURE() << "avih or strl missing";
        return info;
    }
    EXPECT_EQ(avih->size, 56u);
    EXPECT_TRUE(le32(b, avih->offset + 12) & 0x10) << "AVIF_HASINDEX";
    info.frames = le32(b, avih->offset + 16);
    EXPECT_EQ(le32(b, avih->offset + 24), 1u) << "streams";
    info.width = int(le32(b, avih->offset + 32));
    info.height = int(le32(b, avih->offset + 36));

    const QList<Chunk> stream = chunks(b, strl->offset + 4, strl->offset + strl->size);
    const auto strh = find(stream, "strh");
    const auto strf = find(stream, "strf");
    if (!strh || !strf) {
        ADD_FAILURE() << "strh or strf missing";
        return info;
    }
    EXPECT_EQ(b.mid(strh->offset, 4), "vids");
    info.fps = double(le32(b, strh->offset + 24)) / le32(b, strh->offset + 20);
    EXPECT_EQ(le32(b, strh->offset + 32), info.frames) << "stream length";
    EXPECT_EQ(int(le32(b, strf->offset + 4)), info.width);
    EXPECT_EQ(int(le32(b, strf->offset + 8)), info.height);
    EXPECT_EQ(le16(b, strf->offset + 14), 24) << "bits per pixel";

    const Chunk movi = top[1];
    EXPECT_EQ(movi.id, "LIST");
    EXPECT_EQ(b.mid(movi.offset, 4), "movi");
    const QList<Chunk> movie = chunks(b, movi.offset + 4, movi.offset + movi.size);
    const auto idx1 = find(top, "idx1");
    if (!idx1) {
        ADD_FAILURE() << "idx1 missing";
        return info;
    }
    EXPECT_EQ(quint32(movie.size()), info.frames);
    EXPECT_EQ(idx1->size, 16u * info.frames);
    for (qsizetype i = 0; i < movie.size() && 16 * (i + 1) <= idx1->size; ++i) {
        const qsizetype entry = idx1->offset + 16 * i;
        EXPECT_EQ(b.mid(entry, 4), movie[i].id);
        EXPECT_TRUE(le32(b, entry + 4) & 0x10) << "key frame";
        // Offsets count from the "movi" code: the chunk header lies 8 bytes before its data.
        EXPECT_EQ(movi.offset + le32(b, entry + 8), movie[i].offset - 8) << "frame " << i;
        EXPECT_EQ(le32(b, entry + 12), movie[i].size);
        info.frameData.append(b.mid(movie[i].offset, movie[i].size));
    }
    return info;
}

// Checks a format 0 MIDI file event by event; returns the number of notes started.
int checkMidi(const QByteArray& b) {
    if (b.size() < 22 || b.left(4) != "MThd") {
        ADD_FAILURE() << "MThd missing";
        return 0;
    }
    EXPECT_EQ(be32(b, 4), 6u);
    EXPECT_EQ(be16(b, 8), 0) << "format";
    EXPECT_EQ(be16(b, 10), 1) << "tracks";
    EXPECT_GT(be16(b, 12), 0) << "division";
    EXPECT_EQ(b.mid(14, 4), "MTrk");
    const qsizetype end = 22 + be32(b, 18);
    EXPECT_EQ(end, b.size());
    qsizetype at = 22;
    int notes = 0;
    int open = 0;
    uchar status = 0;
    bool ended = false;
    const auto varLength = [&] {
        quint32 value = 0;
        for (int i = 0; i < 4 && at < end; ++i) {
            const uchar byte = uchar(b[at++]);
            value = value << 7 | (byte & 0x7F);
            if (!(byte & 0x80)) break;
        }
        return value;
    };
    while (at < end && !ended) {
        varLength();
        if (uchar(b[at]) & 0x80) status = uchar(b[at++]);
        if (status == 0xFF) {
            const uchar type = uchar(b[at++]);
            const quint32 length = varLength();
            ended = type == 0x2F;
            at += length;
        } else if ((status & 0xF0) == 0x90 || (status & 0xF0) == 0x80) {
            const bool on = (status & 0xF0) == 0x90 && uchar(b[at + 1]) > 0;
            notes += on;
            open += on ? 1 : -1;
            at += 2;
        } else if ((status & 0xF0) == 0xC0) {
            at += 1;
        } else {
            ADD_FAILURE() << "unexpected status " << int(status);
            return notes;
        }
    }
    EXPECT_TRUE(ended) << "end of track";
    EXPECT_EQ(at, end) << "events after the end of track";
    EXPECT_EQ(open, 0) << "notes left sounding";
    return notes;
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class MediaTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        test::application();
        root_ = std::make_unique<test::TempFolder>();
        installMedia(root_->path());
    }
    static void TearDownTestSuite() { root_.reset(); }

    static QByteArray file(const QString& relative) { return readFile(root_->file(relative)); }

    static std::unique_ptr<test::TempFolder> root_;
};

std::unique_ptr<test::TempFolder> MediaTest::root_;

TEST(Media, UnwritableFolderIsReportedNamingIt) {
    test::application();
    test::TempFolder root;
    root.write("suoni", "a file where the folder should be");
    try {
        installMedia(root.path());
        FAIL() << "no error";
    } catch (const MediaError& error) {
        EXPECT_TRUE(error.message().startsWith("Impossibile creare la cartella ")) << error.what();
        EXPECT_TRUE(error.message().endsWith(QDir::toNativeSeparators(root.file("suoni")))) << error.what();
    }
}

TEST_F(MediaTest, EveryListedFileIsWrittenOnceInItsFolder) {
    const QStringList files = mediaFiles();
    ASSERT_FALSE(files.isEmpty());
    QSet<QString> seen;
    qint64 total = 0;
    for (const QString& name : files) {
        EXPECT_FALSE(seen.contains(name.toLower())) << "listed twice: " << name.toStdString();
        seen.insert(name.toLower());
        const QString folder = name.section('/', 0, -2);
        EXPECT_TRUE(folder == "suoni" || folder == "picture" || folder == "media/video" ||
                    folder == "media/music")
            << name.toStdString();
        const QFileInfo info(root_->file(name));
        EXPECT_TRUE(info.isFile()) << name.toStdString();
        total += info.size();
    }
    EXPECT_LT(total, 5 * 1024 * 1024) << "media should stay small";
}

TEST_F(MediaTest, NamesTheProgramComposesArePresent) {
    const QStringList files = mediaFiles();
    QStringList expected = {"suoni/Tada.Wav", "suoni/Sttng.Wav", "picture/desk.dib", "picture/vtr9.dib"};
    for (int i = 1; i <= 6; ++i) expected.append(QString("media/video/video%1.avi").arg(i));
    for (const AreaMedia& area : areaMedia()) {
        expected.append(area.music);
        if (!area.picture.isEmpty()) expected.append(area.picture);
    }
    for (const QString& name : expected) EXPECT_TRUE(files.contains(name)) << name.toStdString();
    QStringList keys;
    for (const AreaMedia& area : areaMedia()) keys.append(area.key);
    EXPECT_EQ(keys, QStringList({"rubrica", "editor", "agenda", "budget", "bilancio", "banca"}));
}

TEST_F(MediaTest, SoundsAreShortDistinctPcmWaves) {
    QSet<QByteArray> contents;
    int effects = 0;
    for (const QString& name : mediaFiles()) {
        if (!name.endsWith(".wav", Qt::CaseInsensitive)) continue;
        SCOPED_TRACE(name.toStdString());
        const QByteArray bytes = file(name);
        const double seconds = checkWav(bytes);
        if (name.startsWith("suoni/")) {
            ++effects;
            EXPECT_GE(seconds, 0.1);
            EXPECT_LE(seconds, 0.6);
        } else {
            EXPECT_GE(seconds, 2.0);
            EXPECT_LE(seconds, 6.0);
        }
        EXPECT_FALSE(contents.contains(bytes)) << "same sound as another file";
        contents.insert(bytes);
    }
    EXPECT_GT(effects, 0);
}

TEST_F(MediaTest, PicturesLoadInTheirOwnFormat) {
    int pictures = 0;
    for (const QString& name : mediaFiles()) {
        if (!name.startsWith("picture/")) continue;
        SCOPED_TRACE(name.toStdString());
        ++pictures;
        const QByteArray bytes = file(name);
        const bool icon = name.endsWith(".ico");
        if (icon)
            EXPECT_EQ(bytes.left(4), QByteArray("\0\0\1\0", 4));
        else
            EXPECT_EQ(bytes.left(2), "BM");
        // Qt takes a ".dib" suffix for a headerless DIB: the program reads pictures by their content.
        QImageReader reader(root_->file(name));
        reader.setDecideFormatFromContent(true);
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
        EXPECT_GE(image.width(), 16);
        EXPECT_GE(image.height(), 16);
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
        EXPECT_GE(colours.size(), 3) << "a blank canvas";
    }
    EXPECT_GT(pictures, 0);
}

TEST_F(MediaTest, ClipsAreIndexedAvisOfDistinctFrames) {
    QSet<QByteArray> firstFrames;
    for (int i = 1; i <= 6; ++i) {
        const QString name = QString("media/video/video%1.avi").arg(i);
        SCOPED_TRACE(name.toStdString());
        const AviInfo clip = checkAvi(file(name));
        EXPECT_EQ(clip.width, 160);
        EXPECT_EQ(clip.height, 120);
        EXPECT_DOUBLE_EQ(clip.fps, 10);
        EXPECT_GE(clip.frames / clip.fps, 1.0);
        EXPECT_LE(clip.frames / clip.fps, 2.0);
        ASSERT_EQ(quint32(clip.frameData.size()), clip.frames);
        QImage first;
        EXPECT_TRUE(first.loadFromData(clip.frameData.first(), "JPG"));
        EXPECT_EQ(first.size(), QSize(160, 120));
        EXPECT_NE(clip.frameData.first(), clip.frameData.last()) << "the picture should move";
        EXPECT_FALSE(firstFrames.contains(clip.frameData.first())) << "same clip as another";
        firstFrames.insert(clip.frameData.first());
    }
}

TEST_F(MediaTest, MidiTracksAreStandardFiles) {
    int tracks = 0;
    for (const QString& name : mediaFiles()) {
        if (!name.endsWith(".mid")) continue;
        SCOPED_TRACE(name.toStdString());
        ++tracks;
        EXPECT_GT(checkMidi(file(name)), 4);
    }
    EXPECT_GT(tracks, 0);
}

TEST(Media, UncompressedClipFramesAreBottomUpBgr) {
    // A frame whose top-left pixel is red and bottom-left pixel blue, 3 pixels wide (rows padded to 12
    // bytes).
    QImage frame(3, 2, QImage::Format_RGB32);
    frame.fill(Qt::white);
    frame.setPixel(0, 0, qRgb(255, 0, 0));
    frame.setPixel(0, 1, qRgb(0, 0, 255));
    const auto bytes = avi::encode({frame, frame}, 5, avi::Codec::Raw);
    ASSERT_TRUE(bytes);
    const AviInfo clip = checkAvi(*bytes);
    EXPECT_EQ(clip.frames, 2u);
    ASSERT_EQ(clip.frameData.size(), 2);
    const QByteArray& data = clip.frameData.first();
    ASSERT_EQ(data.size(), 24);
    EXPECT_EQ(data.left(3), QByteArray("\xFF\0\0", 3)) << "bottom row first: blue as B, G, R";
    EXPECT_EQ(data.mid(12, 3), QByteArray("\0\0\xFF", 3)) << "then the top row: red";
    EXPECT_EQ(data.mid(9, 3), QByteArray(3, '\0')) << "row padding";
}

TEST(Media, OwnIconContainerKeepsPixelsAndTransparency) {
    QImage icon(20, 18, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    icon.setPixel(3, 4, qRgba(10, 200, 30, 255));
    QBuffer buffer;
    buffer.setData(images::icoContainer(icon));
    QImageReader reader(&buffer, "ICO");
    const QImage read = reader.read().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(read.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(read.size(), icon.size());
    EXPECT_EQ(read.pixel(3, 4), qRgba(10, 200, 30, 255));
    EXPECT_EQ(qAlpha(read.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(read.pixel(19, 17)), 0);
}

}  // namespace
}  // namespace vestaro::setup
