#pragma once

namespace vestaro {

// BASIC error numbers the media and the settings reader report.
namespace errore {
constexpr int Overflow = 6;
constexpr int TypeMismatch = 13;
constexpr int DeviceUnavailable = 68;
constexpr int PathFileAccess = 75;
constexpr int PathNotFound = 76;
constexpr int InvalidDeviceId = 30257;
constexpr int DeviceNotOpen = 30263;
constexpr int DriverLoad = 30266;
constexpr int ActionNotAvailable = 30274;
constexpr int InvalidFileName = 30304;
}  // namespace errore

// The media error box: an exclamation message without a title of its own, its text chosen by the
// error number ("File mancante : Errore  ( n)." for a number without a text of its own).
void messaggio_errore_mci(int numero);

}  // namespace vestaro
