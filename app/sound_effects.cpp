#include "app/sound_effects.h"

#include <QDir>

#include "app/shared_state.h"

namespace vestaro {

namespace {

bool suoni_accesi() { return stato().suoni_attivi == 1; }

}  // namespace

QString file_effetto(const QString& name) {
    QString file = name + QStringLiteral(".Wav");
    file.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(stato().dir_suoni + QLatin1Char('/') + file);
}

void effetto_sonoro(const QString& name, unsigned flags) {
    if (suoni_accesi()) soundService().play(file_effetto(name), flags);
}

void effetto_sonoro_sempre(const QString& name) { soundService().play(file_effetto(name), snd::Async); }

void suona_file(const QString& path, unsigned flags) {
    if (suoni_accesi() && !path.isEmpty()) soundService().play(path, flags);
}

void suona_file_poi(const QString& path, std::function<void()> poi) {
    if (suoni_accesi() && !path.isEmpty())
        soundService().play(path, snd::Sync, std::move(poi));
    else if (poi)
        poi();
}

void silenzia_suoni() { soundService().play(QString(), snd::Async | snd::NoDefault); }

}  // namespace vestaro
