#!/usr/bin/env bash
# Installs the Debian packages that the build, the program and the tests need.
# Quick when everything is already present.
set -euo pipefail
packages=(
  cmake g++ make
  qt6-base-dev qt6-multimedia-dev qt6-serialport-dev qt6-charts-dev qt6-translations-l10n
  libqt6opengl6-dev libxkbcommon-dev
  # Qt's platform interface, through which the window tests queue input as the window system does
  qt6-base-private-dev
  libsqlite3-dev libssl-dev libgtest-dev libbenchmark-dev
  xvfb xauth fonts-liberation fonts-dejavu-core
  # Qt Multimedia plays through GStreamer: wave, AVI with MJPG and the audio sinks (base, good),
  # MIDI through midiparse and fluidsynth with a General MIDI sound font (bad, timgm6mb-soundfont)
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-libav
  timgm6mb-soundfont
  python3 python3-dbf python3-dbfread poppler-utils
  # The print device hands jobs to CUPS through libcups; the print tests start a scheduler of their
  # own with a queue on cups-pdf
  libcups2-dev cups printer-driver-cups-pdf
  # A second reader of the letters' rich-text files, for their tests
  unrtf
  clang libclang-rt-14-dev llvm clang-format
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
