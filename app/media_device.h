#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QAudioOutput;
class QMediaPlayer;
class QVideoSink;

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

    // What the device is asked to play: "WaveAudio", "Sequencer", "CDAudio", "AVIVideo".
    QString deviceType() const { return type_; }
    void setDeviceType(const QString& type) { type_ = type; }
    // The window a clip is shown in, from the next "Play" on; null for none (or once it is gone).
    QWidget* display() const { return display_; }
    void setDisplay(QWidget* window) { display_ = window; }
    // The completion notice: while set, called once each time a play reaches its end by itself, after
    // the event that ended it; a stop or a close tells nothing. Empty turns the notice off.
    void setNotify(std::function<void()> done) { notify_ = std::move(done); }
    bool notifies() const { return bool(notify_); }

protected:
    // Tells the completion notice, when one is set; the mode has already left kPlaying.
    void playEnded();

private:
    QString type_;
    QPointer<QWidget> display_;
    std::function<void()> notify_;
};

// A device that keeps its mode by the commands it gets and plays nothing. With available false every
// "Open" fails, as the audio CD's device always does on this platform.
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

// The device over Qt Multimedia: music files and video clips. "Open" finds the file ignoring case
// and fails only when there is none; whether it can be played shows later: a file that cannot be
// decoded stops by itself without a notice. A clip is painted over its display window while the
// device is open, so that the window's own picture shows again once it is closed.
class PlayerDevice : public MediaDevice {
public:
    PlayerDevice();
    ~PlayerDevice() override;
    PlayerDevice(const PlayerDevice&) = delete;
    PlayerDevice& operator=(const PlayerDevice&) = delete;

    int mode() const override { return mode_; }
    QString fileName() const override { return file_; }
    void setFileName(const QString& file) override { file_ = file; }
    bool command(const QString& name) override;

    // How fast a play runs (1 = as recorded); taken when the file has been loaded.
    void setRate(double rate) { rate_ = rate; }
    // The pictures of the open clip shown so far.
    int framesShown() const { return frames_; }

private:
    bool open();
    bool play();
    void close();
    void mediaStatusChanged(int status);
    void showFrame();

    QPointer<QMediaPlayer> player_;
    QAudioOutput* audio_ = nullptr;
    QVideoSink* sink_ = nullptr;
    QPointer<QWidget> view_;  // paints the clip over the display window
    int mode_ = kNotOpen;
    QString file_;
    double rate_ = 1.0;
    int frames_ = 0;
};

// The main window's devices: MMControl1 (music files), MMControl2 (audio CD), mmvideo (video clips).
MediaDevice& mmcontrol1();
MediaDevice& mmcontrol2();
MediaDevice& mmvideo();
// Installs devices (a null pointer restores the built-in one). The caller keeps ownership.
void setMediaDevices(MediaDevice* music, MediaDevice* cd, MediaDevice* video);

// "Stop" and "Close" to a device that is open (its mode is not kNotOpen); failures ignored.
void ferma_dispositivo(MediaDevice& device);

}  // namespace vestaro
