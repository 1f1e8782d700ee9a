#include "app/media_device.h"

namespace vestaro {

bool SilentDevice::command(const QString& name) {
    const QString verb = name.toLower();
    if (verb == QLatin1String("open")) {
        if (!available_ || file_.isEmpty()) return false;
        mode_ = kStopped;
        return true;
    }
    if (verb == QLatin1String("close")) {
        mode_ = kNotOpen;
        return true;
    }
    if (mode_ == kNotOpen) return false;
    if (verb == QLatin1String("play")) {
        mode_ = kPlaying;
        return true;
    }
    if (verb == QLatin1String("stop")) {
        mode_ = kStopped;
        return true;
    }
    return false;
}

namespace {

struct Devices {
    SilentDevice music;
    SilentDevice cd{false};
    SilentDevice video;
    MediaDevice* installedMusic = nullptr;
    MediaDevice* installedCd = nullptr;
    MediaDevice* installedVideo = nullptr;
};

Devices& devices() {
    static Devices all;
    return all;
}

}  // namespace

MediaDevice& mmcontrol1() {
    Devices& d = devices();
    return d.installedMusic ? *d.installedMusic : d.music;
}

MediaDevice& mmcontrol2() {
    Devices& d = devices();
    return d.installedCd ? *d.installedCd : d.cd;
}

MediaDevice& mmvideo() {
    Devices& d = devices();
    return d.installedVideo ? *d.installedVideo : d.video;
}

void setMediaDevices(MediaDevice* music, MediaDevice* cd, MediaDevice* video) {
    Devices& d = devices();
    d.installedMusic = music;
    d.installedCd = cd;
    d.installedVideo = video;
}

void suona_musica(const QString& file) {
    if (file.isEmpty()) return;
    MediaDevice& device = mmcontrol1();
    ferma_dispositivo(device);
    device.setFileName(file);
    if (device.command(QStringLiteral("Open"))) device.command(QStringLiteral("Play"));
}

void ferma_dispositivo(MediaDevice& device) {
    if (device.mode() == MediaDevice::kNotOpen) return;
    device.command(QStringLiteral("Stop"));
    device.command(QStringLiteral("Close"));
}

}  // namespace vestaro
