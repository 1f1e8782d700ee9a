#include "app/program_end.h"

#include <cstdlib>
#include <utility>

namespace vestaro {

namespace {

std::function<void(int)>& installed() {
    static std::function<void(int)> action;
    return action;
}

}  // namespace

void termina_programma(int exitCode) {
    if (const auto& action = installed()) {
        action(exitCode);
        return;
    }
    std::exit(exitCode);
}

std::function<void(int)> setTerminaProgramma(std::function<void(int)> action) {
    return std::exchange(installed(), std::move(action));
}

}  // namespace vestaro
