#pragma once

#include <QString>

namespace vestaro {

// A media device driven by command texts, as the main window's music, audio-CD and video controls
// are: "Open" (of the device's file), "Play", "Stop", "Close".
class MediaDevice {
public:
    // Device modes.
    static constexpr int kNotOpen = 524;
    static constexpr int kStopped = 525;
    static constexpr int kPlaying = 526;

    virtual ~MediaDevice() = default;
    virtual int mode() const = 0;
    virtual QString fileName() const = 0;
    virtual void setFileName(const QString& file) = 0;
    // Runs a command; false when the device refused it (the mode is then unchanged).
    virtual bool command(const QString& name) = 0;
};

// A device that keeps its mode by the commands it gets and plays nothing: the stand-in until the
// music player and the video clips drive real players. With available false every "Open" fails,
// as the audio CD's device always does.
class SilentDevice : public MediaDevice {
public:
    explicit SilentDevice(bool available = true) : available_(available) {}
    int mode() const override { return mode_; }
    QString fileName() const override { return file_; }
    void setFileName(const QString& file) override { file_ = file; }
    bool command(const QString& name) override;

private:
    bool available_;
    int mode_ = kNotOpen;
    QString file_;
};

// The main window's devices: MMControl1 (music files), MMControl2 (audio CD), mmvideo (video clips).
MediaDevice& mmcontrol1();
MediaDevice& mmcontrol2();
MediaDevice& mmvideo();
// Installs devices (a null pointer restores the built-in one). The caller keeps ownership.
void setMediaDevices(MediaDevice* music, MediaDevice* cd, MediaDevice* video);

// Starts an area's music file on MMControl1 (the file playing before is stopped and closed).
// An empty name or a device that refuses the file plays nothing.
void suona_musica(const QString& file);

// "Stop" and "Close" to a device that is open (its mode is not kNotOpen); failures ignored.
void ferma_dispositivo(MediaDevice& device);

}  // namespace vestaro
