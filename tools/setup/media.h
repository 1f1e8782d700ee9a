#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>

// The sound, picture, music and video files of an installation, all made by our own code:
//
//   suoni/        the sound effects, name + ".Wav" (PCM 16-bit mono 22050 Hz)
//   picture/      pictures and icons (.bmp, .dib: BMP; .ico)
//   media/video/  the clips video1.avi .. video6.avi (MJPG, uncompressed when Qt has no JPEG writer)
//   media/music/  music tracks (.wav) and MIDI tracks (.mid)
//
// Files carry the spelling the program uses for them ("Tada.Wav", "desk.dib"); the program finds
// them ignoring case.
namespace vestaro::setup {

// A media file or folder that cannot be made or written. what() holds the Italian message (UTF-8),
// which names the file.
class MediaError : public std::runtime_error {
public:
    explicit MediaError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// Every media file of an installation, relative to the installation folder with "/" separators.
QStringList mediaFiles();

// Writes every file of mediaFiles() under root, creating the folders and replacing files of the same
// name (each one atomically). Needs a QGuiApplication (the pictures carry text).
// Throws MediaError at the first file that cannot be written; the files written before it stay.
void installMedia(const QString& root);

// The music and picture an area starts with, for the settings file's [Suoni] and [Image] keys.
struct AreaMedia {
    QString key;      // the area's key in both sections: rubrica, editor, agenda, budget, bilancio, banca
    QString music;    // relative to the installation folder, e.g. "media/music/Preludio.wav"
    QString picture;  // relative to the installation folder; empty for the letters editor
};
const QList<AreaMedia>& areaMedia();

}  // namespace vestaro::setup
